// The tables a run of Inskel leaves in a fresh installation, read back through the data layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "InstalacionPrueba.h"
#include "installer/EsquemaDetalle.h"

namespace qz::test {
namespace {

// Checks the schema of one finished installer run by bringing two sources to the same shape:
// layouts typed here as text and fields read from the database both become lists of this name,
// type and width triple. Comparing two such lists covers names, types, text widths and column
// order at once. The fixture runs the installer a single time and keeps the open database for the
// tests that follow. The last test also inserts rows there, while the others look at definitions
// and keys, so what they check does not depend on the order of the tests.
struct Col {
    std::string nombre;
    FieldType tipo;
    int ancho;  // texts only
    // The defaulted comparison takes in nombre, tipo and ancho, so a field added to Col becomes
    // part of the layout checks by itself.
    friend bool operator==(const Col&, const Col&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Col. A
// differing Text(15) column then prints as its name, the number of its type and 15, instead of raw
// bytes.
void PrintTo(const Col& c, std::ostream* os) {
    *os << c.nombre << ":" << static_cast<int>(c.tipo) << ":" << c.ancho;
}

// "tip_doc_d Byte, doc_id_d Text(15), ..." as the layouts are written down. Integer is the
// DDL's 32-bit integer, a Long for the data layer.
std::vector<Col> Layout(const std::string& texto) {
    std::vector<Col> r;
    std::istringstream in(texto);
    std::string nombre, tipo;
    // Words are taken in pairs split at white space, so it does not matter where the string
    // literals of a layout are broken, not even between a column's name and its type.
    while (in >> nombre >> tipo) {
        // The comma between columns sticks to the type word and the last column has none. back()
        // has a character to look at, because a successful >> never yields an empty word.
        if (tipo.back() == ',') tipo.pop_back();
        // Starts as a text of width 0 and is corrected below. For "Text(15)", substr(5) leaves
        // "15)" and stoi stops at the parenthesis, giving 15; other types keep width 0, as Leer
        // also gives them.
        Col c{nombre, FieldType::Text, 0};
        if (tipo == "Byte")
            c.tipo = FieldType::Byte;
        else if (tipo == "Date")
            c.tipo = FieldType::Date;
        else if (tipo == "Integer" || tipo == "Long")
            c.tipo = FieldType::Long;
        else if (tipo == "Double")
            c.tipo = FieldType::Double;
        else if (tipo.rfind("Text(", 0) == 0)
            c.ancho = std::stoi(tipo.substr(5));
        else
            ADD_FAILURE() << "type " << tipo;
        // A type word that is not recognised has already recorded a failure, yet its column is
        // still added, so the columns after it keep their positions in the comparison.
        r.push_back(c);
    }
    return r;
}

std::vector<Col> Leer(const std::vector<FieldInfo>& campos) {
    std::vector<Col> r;
    // The size counts for texts alone. For other types it is replaced by 0, the width Layout
    // leaves them, so whatever size the data layer reports there cannot cause a mismatch.
    for (const auto& f : campos) r.push_back({f.name, f.type, f.type == FieldType::Text ? f.size : 0});
    return r;
}

std::vector<std::string> Nombres(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    // An empty text gives an empty list, which LayoutsAsWrittenDown takes to mean a table without
    // a key.
    for (std::string n; in >> n;) r.push_back(n);
    return r;
}

// One run over a fresh installation, shared by the tests of this file (they only read).
class EsquemaTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once, before the first test of the suite. A run that does not return 0
    // leaves the function at the assertion, with db_ still null.
    static void SetUpTestSuite() {
        instalacion_ = std::make_unique<Instalacion>();
        DesktopGrabador desktop;
        ASSERT_EQ(instalacion_->Ejecutar(desktop), 0);
        db_ = std::make_unique<Database>(instalacion_->Abrir());
    }
    static void TearDownTestSuite() {
        // The connection goes before the installation whose database it has open. Left to static
        // destruction, both would last until the program ends.
        db_.reset();
        instalacion_.reset();
    }
    // Static because the suite's set-up has no fixture object to work on, and pointers because
    // neither object can be built before that set-up runs.
    static std::unique_ptr<Instalacion> instalacion_;
    static std::unique_ptr<Database> db_;
};
std::unique_ptr<Instalacion> EsquemaTest::instalacion_;
std::unique_ptr<Database> EsquemaTest::db_;

// The 27 subjects; all have a sent copy, all but three a working copy.
const char* const kSujetos[] = {
    "F935NODOMIC",  "F935MOV_IME",  "F935MOVDA_IME", "F935CASEF",     "F935ALQUILER", "F935GNDOMRRTA",
    "F935VEHIC",    "F935DETVAR",   "F935RTAFTEEXT", "F935SOCIOS",    "F935MERMAS",   "F935DESMEDROS",
    "F935REGALIAS", "F935PEREXTRA", "F945BALANCE",   "F945ADICDEDUC", "F951CREDITOS", "F951DONAC",
    "F941MINERIA",  "F941HIDROCAR", "F941DISLEG",    "F943ADMINH",    "F943DEMINH",   "F943OTRAS",
    "F943OPERFIN",  "F943DESUSO",   "F943REOEMP",
};
// These three have a saved table and a sent copy but no working copy. The total is therefore 27
// saved, 27 sent and 24 working tables plus the three single ones, which makes 81.
const std::set<std::string> kSinTmp = {"F935NODOMIC", "F935MOV_IME", "F935MOVDA_IME"};

TEST_F(EsquemaTest, AddsThe81TablesAndNothingElse) {
    std::set<std::string> esperadas = {"TMPACTA", "F945BALCUEN", "EFCONTROLNS"};
    for (const std::string s : kSujetos) {
        esperadas.insert(s);
        esperadas.insert("H" + s);
        if (!kSinTmp.contains(s)) esperadas.insert("TMP" + s);
    }
    // Checks the expected list itself: a subject typed twice would collapse in the set and make it
    // smaller than 81.
    ASSERT_EQ(esperadas.size(), 81u);

    // Names taken out of the comparison because they belong to the base installation. A base table
    // that disappeared would not show here, since the names are only subtracted.
    const std::set<std::string> base = {"ACTA", "CAB",  "CLAVES", "CONT",     "DET",   "ERROR",  "HACTA",
                                        "HCAB", "HDET", "PARAM",  "Reportes", "SPOOL", "envio_t"};
    std::set<std::string> agregadas;
    for (const auto& t : db_->TableNames())
        if (!base.contains(t)) agregadas.insert(t);
    // Comparing whole sets reports a missing table as well as an unexpected one.
    EXPECT_EQ(agregadas, esperadas);
    EXPECT_EQ(TablasDelInstalador().size(), 81u);
}

// Every table, column for column and key, as its layout says (which text columns take the
// empty text is the business of the field-property tests).
TEST_F(EsquemaTest, EveryTableMatchesItsLayout) {
    // The reference here is the installer's own list, so a mistake made in that list and carried
    // into the tables would agree with itself. The layouts typed in kLayouts are the independent
    // check.
    for (const auto& def : TablasDelInstalador()) {
        SCOPED_TRACE(def.nombre);
        EXPECT_EQ(Describir(db_->Fields(def.nombre)), Describir(def.campos));
        EXPECT_EQ(db_->PrimaryKey(def.nombre), def.clave);
    }
}

// The columns go through Layout and the key through Nombres, and order counts in both. HF943DESUSO
// shows why: correl is the fifth column of the table but the third of its key. Copies can also
// differ in type, as casilla does: a Byte in F935RTAFTEEXT and a Text(3) in its two copies.
struct CasoLayout {
    const char* tabla;
    const char* columnas;
    const char* clave;  // constraint name, then its columns; "" for no key
};

// Layouts written down as the schema lists them, the exceptions of the copies among them.
const CasoLayout kLayouts[] = {
    {"F935CASEF",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), semana Byte, Casilla Text(3), "
     "tipo_doc Byte, nro_doc Text(15), tipo_des Text(1), des_apellido_p Text(20), des_apellido_m Text(20), "
     "des_nombres Text(20), des_razon Text(40), saldo Text(15), cnumero Text(6)",
     "PK_F935CASEF tip_doc_d doc_id_d periodo formulario semana Casilla tipo_doc nro_doc"},
    {"TMPF935CASEF",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), semana Byte, Casilla Text(3), "
     "tipo_doc Byte, nro_doc Text(15), tipo_des Text(1), des_nom_razon Text(60), des_apellido_p Text(20), "
     "des_apellido_m Text(20), des_nombres Text(20), des_razon Text(40), saldo Text(15), cnumero Text(6)",
     "PK_TMPF935CASEF tip_doc_d doc_id_d periodo formulario semana Casilla tipo_doc nro_doc"},
    {"HF935CASEF",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), semana Byte, correl Text(3), "
     "Casilla Text(3), tipo_doc Byte, nro_doc Text(15), tipo_des Text(1), des_apellido_p Text(20), "
     "des_apellido_m Text(20), des_nombres Text(20), des_razon Text(40), saldo Text(15), cnumero Text(6)",
     "PK_HF935CASEF tip_doc_d doc_id_d periodo formulario semana correl Casilla tipo_doc nro_doc"},
    {"HF935NODOMIC",
     "tip_doc_d Byte, doc_id_d Text(15), Periodo Text(6), formulario Text(4), Semana Byte, Correl Text(3), "
     "tipo_doc Text(15), nro_doc Text(15), Beneficiario Text(25), cod_pais Text(5), direccion Text(30), "
     "No_retencion Text(15), retencion Text(15), mto_retenido Text(15), cnumero Text(6)",
     "PK_HF935NODOMIC tip_doc_d doc_id_d Periodo formulario Semana Correl tipo_doc nro_doc"},
    {"F935RTAFTEEXT",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), casilla Byte, cod_pais "
     "Text(4), "
     "mto_impuesto Text(15), cnumero Text(6)",
     "PK_F935RTAFTEEXT tip_doc_d doc_id_d periodo formulario casilla cod_pais"},
    {"TMPF935RTAFTEEXT",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), casilla Text(3), "
     "cod_pais Text(4), mto_impuesto Text(15), cnumero Text(6)",
     "PK_TMPF935RTAFTEEXT tip_doc_d doc_id_d periodo formulario casilla cod_pais"},
    {"HF935RTAFTEEXT",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), correl Text(3), "
     "casilla Text(3), cod_pais Text(4), mto_impuesto Text(15), cnumero Text(6)",
     "PK_HF935RTAFTEEXT tip_doc_d doc_id_d periodo formulario correl casilla cod_pais"},
    {"TMPF945BALANCE",
     "codigo Text(6), descrip Text(100), saldos_ini_d Text(20), saldos_ini_h Text(20), mov_ejerci_d "
     "Text(20), "
     "mov_ejerci_h Text(20), suma_mayor_d Text(20), suma_mayor_h Text(20), saldo_deudor Text(20), "
     "saldo_acreed Text(20), tran_cance_d Text(20), tran_cance_h Text(20), cuenta_bal_a Text(20), "
     "cuenta_bal_p Text(20), result_nat_p Text(20), result_nat_g Text(20), indica Text(1), cnumero Text(6)",
     ""},
    {"HF943DESUSO",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), correl Text(3), "
     "cod_activo Text(2), num_inf_tecnico Text(15), fec_inf_tecnico Date, tip_documento Byte, "
     "num_documento Text(15), des_nom_razon Text(40), num_colegiatura Text(15), fec_desuso Date, "
     "mto_bien Text(15), cnumero Text(6)",
     "PK_HF943DESUSO tip_doc_d doc_id_d correl periodo formulario cod_activo num_inf_tecnico tip_documento "
     "num_documento"},
    {"TMPF941DISLEG",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), nro_anexo Byte, "
     "num_conc_lote Text(15), mto_tra Text(15), mto_com Text(15), mto_pat Text(15), mto_inv Text(15), "
     "mto_dis Text(15), mto_tot Text(15)",
     "PK_TMPF941DISLEG tip_doc_d doc_id_d periodo formulario nro_anexo num_conc_lote"},
    {"TMPF943OTRAS",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), nro_anexo Byte, "
     "num_conc_lote Text(15), tip_adi_ded Byte, tip_norma Byte, num_norma Text(15), mto_credito Text(15)",
     "PK_TMPF943OTRAS tip_doc_d doc_id_d periodo formulario nro_anexo num_conc_lote tip_adi_ded tip_norma "
     "num_norma"},
    {"F935DESMEDROS",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), num_corr_desm Integer, "
     "ind_destruccion Byte, tip_documento Byte, num_documento Text(15), des_ape_nom Text(40), "
     "id_juzg_paz Text(20), fec_com_zevora Date, fec_destruccion Date, mto_desmedro Text(15), cnumero "
     "Text(6)",
     "PK_F935DESMEDROS tip_doc_d doc_id_d periodo formulario num_corr_desm ind_destruccion tip_documento "
     "num_documento id_juzg_paz"},
    {"TMPACTA",
     "per_pag Text(6), saluti Text(15), compen Text(15), otrcre Text(15), pago_r Text(15), pago_iean "
     "Text(15), "
     "pago_iean_r Text(15), tipo_asist Text(1), factor Double",
     "PK_TMPACTA per_pag tipo_asist"},
    {"F945BALCUEN", "formulario Text(4), plan Text(1), codigo Text(6), descrip Text(100), indica Text(1)",
     "PK_F945BALCUEN formulario plan codigo"},
    {"EFCONTROLNS",
     "tip_doc_d Byte, doc_id_d Text(15), periodo Text(6), formulario Text(4), semana Integer, nomarc "
     "Text(50), "
     "rutarc Text(255), tamarc Long, tab_d Text(50), marca Text(255), cnum Text(20), indice Byte, "
     "num_tuplas Text(15), cnumero Text(6)",
     "PK_EFCONTROLNS tip_doc_d doc_id_d periodo formulario semana nomarc"},
};

TEST_F(EsquemaTest, LayoutsAsWrittenDown) {
    for (const auto& caso : kLayouts) {
        SCOPED_TRACE(caso.tabla);
        // Vectors are compared, so a column out of place fails, and so does a name in other
        // capitals, such as Periodo for periodo.
        EXPECT_EQ(Leer(db_->Fields(caso.tabla)), Layout(caso.columnas));
        const auto clave = db_->PrimaryKey(caso.tabla);
        const auto esperada = Nombres(caso.clave);
        if (esperada.empty()) {
            EXPECT_FALSE(clave.Exists());
        } else {
            // For TMPACTA the first word, PK_TMPACTA, is the constraint name and the remaining
            // per_pag and tipo_asist are the key columns.
            EXPECT_EQ(clave.name, esperada.front());
            EXPECT_EQ(clave.columns, std::vector<std::string>(esperada.begin() + 1, esperada.end()));
        }
    }
}

TEST_F(EsquemaTest, WidthOfMtoDeduc9DiffersOnlyInTheSentCopy) {
    const std::pair<const char*, int> casos[] = {
        {"F943DEMINH", 15}, {"TMPF943DEMINH", 15}, {"HF943DEMINH", 9}};
    for (const auto& [tabla, ancho] : casos) {
        const auto campos = db_->Fields(tabla);
        const auto f = std::find_if(campos.begin(), campos.end(),
                                    [](const FieldInfo& c) { return c.name == "mto_deduc_9"; });
        // Has to stop the test, because the next lines read through f.
        ASSERT_NE(f, campos.end()) << tabla;
        EXPECT_EQ(f->size, ancho) << tabla;
        // In the sent copy the extra correl column stands before this one and moves it one place
        // on, from 14 to 15. The first letter is enough to tell that copy from the other two.
        EXPECT_EQ(f->ordinal, tabla[0] == 'H' ? 15 : 14) << tabla;
    }
}

// The sent copies put correl after semana when the table has it, after formulario otherwise.
TEST_F(EsquemaTest, CorrelStandsAfterSemanaOrFormulario) {
    for (const std::string s : kSujetos) {
        SCOPED_TRACE(s);
        const auto grabada = db_->Fields(s);
        const auto enviada = db_->Fields("H" + s);
        // One column more and no other difference in number. It also guarantees that the position
        // looked at below exists in the sent copy.
        ASSERT_EQ(enviada.size(), grabada.size() + 1);
        // Index 4 is the column right after formulario. Both spellings are accepted because some
        // tables, such as HF935NODOMIC, write Semana and Correl with a capital.
        const bool conSemana = grabada[4].name == "semana" || grabada[4].name == "Semana";
        // F935CASEF has semana at index 4, so correl is expected at 5. F935RTAFTEEXT has casilla
        // there, so correl takes index 4 itself.
        const std::size_t pos = conSemana ? 5 : 4;
        EXPECT_TRUE(enviada[pos].name == "correl" || enviada[pos].name == "Correl");
        EXPECT_EQ(enviada[pos].size, 3);
    }
}

// The types keep the original's ranges and forms.
TEST_F(EsquemaTest, TypesKeepTheirRanges) {
    auto& db = *db_;
    // Turns the outcome of a statement into a number, 0 for success or that of the DbError. A
    // statement that succeeds leaves its row behind, and later checks of this test count on that.
    const auto falla = [&](const std::string& sql, const Params& p) -> int {
        try {
            db.Execute(sql, p);
            return 0;
        } catch (const DbError& e) {
            return e.Number();
        }
    };
    // Text widths.
    EXPECT_EQ(falla("INSERT INTO F945BALCUEN VALUES ('0951','1','1234567','x','A')", {}),
              dberr::kFieldTooSmall);
    // Ten characters against the nine the sent copy allows.
    EXPECT_EQ(
        falla("INSERT INTO HF943DEMINH (tip_doc_d,doc_id_d,periodo,formulario,correl,nro_anexo,num_conc_lote,"
              "mto_deduc_9) VALUES (6,'1','2010','0951','001',1,'L',?)",
              {Value("1234567890")}),
        dberr::kFieldTooSmall);
    // The saved table takes fifteen characters in the same column, exactly its width.
    EXPECT_EQ(falla("INSERT INTO F943DEMINH (tip_doc_d,doc_id_d,periodo,formulario,nro_anexo,num_conc_lote,"
                    "mto_deduc_9) VALUES (6,'1','2010','0951',1,'L',?)",
                    {Value("123456789012345")}),
              0);
    // Byte 0 to 255: a box above 255 cannot be stored in F935RTAFTEEXT.casilla.
    EXPECT_EQ(falla("INSERT INTO F935RTAFTEEXT (tip_doc_d,doc_id_d,periodo,formulario,casilla,cod_pais) "
                    "VALUES (6,'1','2010','0951',256,'9589')",
                    {}),
              dberr::kNumericOverflow);
    // Integer is 32 bits wide.
    const char* desm =
        "INSERT INTO F935DESMEDROS (tip_doc_d,doc_id_d,periodo,formulario,num_corr_desm,ind_destruccion,"
        "tip_documento,num_documento,id_juzg_paz) VALUES (6,'1','2010','0951',?,1,1,'D','J')";
    EXPECT_EQ(falla(desm, {Value(2147483647)}), 0);
    // One above the largest 32-bit value, which was accepted just before. The explicit 64-bit type
    // lets the number reach the data layer unchanged.
    EXPECT_EQ(falla(desm, {Value(std::int64_t{2147483648})}), dberr::kNumericOverflow);
    // Double is stored as REAL; dates in one fixed text form.
    EXPECT_EQ(falla("INSERT INTO TMPACTA (per_pag,tipo_asist,factor) VALUES ('201001','A',0.5)", {}), 0);
    // typeof is SQLite's own report of how the value is stored. The row read is the one just
    // inserted.
    EXPECT_EQ(db.Scalar("SELECT typeof(factor) FROM TMPACTA").Text(), "real");
    EXPECT_EQ(
        falla("INSERT INTO F935REGALIAS (tip_doc_d,doc_id_d,periodo,formulario,tip_documento,num_documento,"
              "fec_contrato) VALUES (6,'1','2010','0951',1,'D',?)",
              {Value(Date{2010, 5, 1})}),
        0);
    // Joining an empty text makes the result an expression without the column's declared type, so
    // the stored text is compared and not a date converted on reading.
    EXPECT_EQ(db.Scalar("SELECT fec_contrato || '' FROM F935REGALIAS").Text(), "2010-05-01 00:00:00");
    // Keys: TMPACTA refuses a repeated month and kind; TMPF945BALANCE has no key.
    EXPECT_EQ(falla("INSERT INTO TMPACTA (per_pag,tipo_asist) VALUES ('201001','A')", {}),
              dberr::kDuplicateKey);
    // The same codigo goes in twice, which a key on that column would refuse.
    EXPECT_EQ(falla("INSERT INTO TMPF945BALANCE (codigo) VALUES ('101')", {}), 0);
    EXPECT_EQ(falla("INSERT INTO TMPF945BALANCE (codigo) VALUES ('101')", {}), 0);
}

}  // namespace
}  // namespace qz::test
