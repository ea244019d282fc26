// Which columns take the empty text after a run, in the three copies; rows kept by the
// relaxation; the position ranges of AjustarCampos.
#include <gtest/gtest.h>

#include <memory>

#include "InstalacionPrueba.h"
#include "installer/EsquemaDetalle.h"
#include "installer/Inskel.h"
#include "installer/PropiedadesCampos.h"

namespace qz::test {
namespace {

// A value for a column that must have one.
Value Relleno(const FieldInfo& f) {
    // Text gets one character, which fits the narrowest width, and types without a case of their
    // own get the number 1, so a type that refuses a number needs a new case here.
    switch (f.type) {
        case FieldType::Text:
            return Value("1");
        case FieldType::Date:
            return Value(Date{2010, 1, 1});
        default:
            return Value(1);
    }
}

// Inserts one row with "" in `columna`, values in the required columns and Null elsewhere;
// 0 when stored, else the error number.
int InsertarVacio(Database& db, const std::string& tabla, const std::string& columna) {
    // The column list, the marks and the values grow together, so the nth mark binds the nth
    // value. For F937REDUIT with des_razon as the column, the lists become doc_id_d and des_razon,
    // two marks, and the values "1" and "".
    std::string cols, marcas;
    Params valores;
    bool hallada = false;
    for (const auto& f : db.Fields(tabla)) {
        const bool esta = f.name == columna;
        hallada |= esta;
        // An optional column is left out and so takes Null. The tested column goes in even when
        // optional, or the insert would prove nothing about it.
        if (!esta && !f.required) continue;
        if (!cols.empty()) {
            cols += ",";
            marcas += ",";
        }
        cols += QuoteIdentifier(f.name);
        marcas += "?";
        valores.push_back(esta ? Value("") : Relleno(f));
    }
    // A name missing from the table gives -1, so a misspelled case cannot pass for a stored row.
    // The match is exact, capitals included.
    if (!hallada) return -1;
    try {
        Transaction tx(db);  // rolled back: every case starts from an empty table
        db.Execute("INSERT INTO " + QuoteIdentifier(tabla) + " (" + cols + ") VALUES (" + marcas + ")",
                   valores);
        return 0;
    } catch (const DbError& e) {
        return e.Number();
    }
}

// One expectation: acepta true wants the insert stored, and false wants the zero-length error
// itself, so a refusal for another reason fails the case.
struct CasoVacio {
    const char* tabla;
    const char* columna;
    bool acepta;
};

// The copies of one table can differ: id_juzg_paz takes the empty text in TMPF935DESMEDROS but not
// in F935DESMEDROS or HF935DESMEDROS. Names must be spelled as in the layout, and the order of
// rows does not matter because each insert is rolled back.
const CasoVacio kCasos[] = {
    // Named fields, saved / working / sent.
    {"F935CASEF", "des_razon", true},
    {"F935CASEF", "saldo", false},
    {"F935CASEF", "nro_doc", false},
    {"TMPF935CASEF", "des_nom_razon", true},
    {"TMPF935CASEF", "des_apellido_m", true},
    {"TMPF935CASEF", "saldo", false},
    {"HF935CASEF", "des_apellido_p", true},
    {"HF935CASEF", "correl", false},
    {"F935VEHIC", "por_deprec", true},
    {"F935VEHIC", "des_marca", false},
    {"TMPF935VEHIC", "anho_adquisic", true},
    {"HF935VEHIC", "por_deprec", true},
    {"HF935VEHIC", "des_marca", false},
    {"F945BALANCE", "indica", true},
    {"F945BALANCE", "saldos_ini_d", false},
    {"HF945BALANCE", "indica", true},
    {"TMPF945BALANCE", "descrip", true},
    {"TMPF945BALANCE", "codigo", false},
    {"TMPF945BALANCE", "saldo_deudor", false},
    {"F945ADICDEDUC", "mto_base_trib", true},
    {"F945ADICDEDUC", "mto_adic_deduc", false},
    {"F951CREDITOS", "tipo", true},
    {"HF951CREDITOS", "mto_credito", false},
    {"TMPF951CREDITOS", "mto_base_cont", true},
    {"F935DETVAR", "monto", true},
    {"HF935DETVAR", "des_razon", true},
    {"TMPF935DETVAR", "nro_ruc", false},
    {"F935SOCIOS", "nro_doc_socio", true},
    {"F935SOCIOS", "des_nom_razon", false},
    {"TMPF935SOCIOS", "cod_pais", true},
    {"F941MINERIA", "mto_act_saldo", true},
    {"F941MINERIA", "mto_sld_fa_fis", false},
    {"TMPF941MINERIA", "num_plazo_dura", true},
    {"HF941MINERIA", "ind_sistema", true},
    {"HF941MINERIA", "des_activ_rel", false},
    {"F941HIDROCAR", "mto_per_ot_cnt", true},
    {"TMPF941HIDROCAR", "mto_imp_renta", true},
    {"HF941HIDROCAR", "nro_lote", false},
    {"F935MERMAS", "num_colegiatura", true},
    {"HF935MERMAS", "num_documento", false},
    {"F935DESMEDROS", "des_ape_nom", true},
    {"F935DESMEDROS", "id_juzg_paz", false},
    {"TMPF935DESMEDROS", "id_juzg_paz", true},
    {"HF935DESMEDROS", "id_juzg_paz", false},
    {"F935PEREXTRA", "ind_hech_delic", true},
    {"F935PEREXTRA", "ind_perd_cub", false},
    {"HF935PEREXTRA", "mto_del_comet", true},
    {"F941DISLEG", "mto_tot", true},
    {"F941DISLEG", "num_conc_lote", false},
    {"TMPF941DISLEG", "mto_tra", true},
    {"HF941DISLEG", "mto_dis", true},
    {"F935NODOMIC", "Beneficiario", false},
    {"HF935NODOMIC", "direccion", false},
    {"F935ALQUILER", "des_nom_razon", false},
    // Position ranges: the working copies reach one field more.
    {"F943ADMINH", "mto_adicion_1", true},
    {"F943ADMINH", "mto_adicion_tot", true},
    {"F943ADMINH", "num_conc_lote", false},
    {"F943ADMINH", "cnumero", false},
    {"HF943ADMINH", "mto_adicion_28", true},
    {"HF943ADMINH", "cnumero", false},
    {"TMPF943ADMINH", "cnumero", true},
    {"F943DEMINH", "mto_deduc_9", true},
    {"F943DEMINH", "cnumero", false},
    {"HF943DEMINH", "mto_deduc_tot", true},
    {"TMPF943DEMINH", "cnumero", true},
    {"F943REOEMP", "des_razon", true},
    {"F943REOEMP", "nro_ruc", false},
    {"HF943REOEMP", "des_nombres", true},
    {"TMPF943REOEMP", "cnumero", true},
    {"F943OPERFIN", "num_documento", true},
    {"F943OPERFIN", "ind_plazo", false},
    {"F943OPERFIN", "cnumero", false},
    {"HF943OPERFIN", "des_nom_razon", true},
    {"TMPF943OPERFIN", "cnumero", true},
    {"F943DESUSO", "des_nom_razon", true},
    {"F943DESUSO", "num_inf_tecnico", false},
    {"F943DESUSO", "mto_bien", false},
    {"HF943DESUSO", "num_colegiatura", true},
    {"HF943DESUSO", "mto_bien", false},
    {"TMPF943DESUSO", "mto_bien", true},
    {"TMPF943DESUSO", "cnumero", false},
    {"F935MOV_IME", "saldoini", true},
    {"F935MOV_IME", "SaldoFin", true},
    {"F935MOV_IME", "cnumero", false},
    {"HF935MOV_IME", "RetOtros", true},
    {"F935MOVDA_IME", "Deprec", true},
    {"HF935MOVDA_IME", "SaldoFin", true},
    {"HF935MOVDA_IME", "cnumero", false},
};

// One run serves the whole list. The exit status is asserted first, since the cases mean nothing
// if the run failed to finish its work.
TEST(PermitirVaciosYAjustarCampos, EmptyTextAcceptedExactlyWhereRelaxed) {
    Instalacion inst;
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    auto db = inst.Abrir();
    for (const auto& c : kCasos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        EXPECT_EQ(InsertarVacio(db, c.tabla, c.columna), c.acepta ? 0 : dberr::kZeroLength);
    }
}

// Tables that were there before the run, with rows, are relaxed in place: rows, keys and
// layout kept. The F937REDUIT tables come from another program and are relaxed when present.
TEST(PermitirVaciosYAjustarCampos, RowsStoredBeforeSurvive) {
    Instalacion inst;
    // A table added here also needs a row inserted below, as the loop after the run expects
    // exactly one in each. It must have an entry in DefinicionTabla.
    const char* const tablas[] = {"F935CASEF", "TMPF935CASEF", "HF935CASEF", "F943DESUSO"};
    {
        // The inner block ends this database object before Ejecutar does its own work on the same
        // installation.
        auto db = inst.Abrir();
        for (const auto t : tablas) {
            const auto def = DefinicionTabla(t);
            db.CreateTable(def->nombre, def->campos, def->clave);
        }
        db.CreateTable("F937REDUIT", {TextField("doc_id_d", 15, true), TextField("des_razon", 40)},
                       {"PK_F937REDUIT", {"doc_id_d"}});
        // No column names are given, so the values must follow the layout's order. The saved copy
        // takes 15; the sent one adds '001' after the fifth value and the working one adds
        // 'Nombre' before 'Perez', 16 each.
        db.Execute(
            "INSERT INTO F935CASEF VALUES (6,'20100000001','2010','0951',0,'101',6,'20100000002','J',"
            "'Perez','Diaz','Ana','Razón S.A.','1500','X')");
        db.Execute(
            "INSERT INTO HF935CASEF VALUES (6,'20100000001','2010','0951',0,'001','101',6,'20100000002','J',"
            "'Perez','Diaz','Ana','Razón S.A.','1500','X')");
        db.Execute(
            "INSERT INTO TMPF935CASEF VALUES (6,'20100000001','2010','0951',0,'101',6,'20100000002','J',"
            "'Nombre','Perez','Diaz','Ana','Razón S.A.','1500',NULL)");
        db.Execute(
            "INSERT INTO F943DESUSO VALUES (6,'20100000001','2010','0951','01','IT-1','2010-03-01 00:00:00',"
            "6,'20100000002','Nombre','C-1','2010-04-01 00:00:00','900','X')");
        db.Execute("INSERT INTO F937REDUIT VALUES ('20100000001','Razón')");
        // The refusal before the run is the baseline: without it, the success after the run would
        // not show that the run changed anything.
        EXPECT_EQ(InsertarVacio(db, "F935CASEF", "des_razon"), dberr::kZeroLength);
    }
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    auto db = inst.Abrir();
    for (const auto t : tablas) {
        SCOPED_TRACE(t);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM " + std::string(t)).AsInt64(), 1);
        // Key and field count are compared with the same definition that built the table, so a
        // relaxation that lost either would show here.
        EXPECT_EQ(db.PrimaryKey(t), DefinicionTabla(t)->clave);
        EXPECT_EQ(db.Fields(t).size(), DefinicionTabla(t)->campos.size());
    }
    EXPECT_EQ(db.Scalar("SELECT des_razon FROM HF935CASEF").Text(), "Razón S.A.");
    EXPECT_EQ(db.Scalar("SELECT fec_desuso FROM F943DESUSO").ToDate(), (Date{2010, 4, 1}));
    EXPECT_EQ(InsertarVacio(db, "F935CASEF", "des_razon"), 0);
    EXPECT_EQ(InsertarVacio(db, "TMPF935CASEF", "des_nom_razon"), 0);
    EXPECT_EQ(InsertarVacio(db, "F943DESUSO", "num_colegiatura"), 0);
    // Relleno puts "1" in doc_id_d, which does not clash with the stored key '20100000001'. The
    // insert is rolled back, so the next query still finds the one original row.
    EXPECT_EQ(InsertarVacio(db, "F937REDUIT", "des_razon"), 0);
    EXPECT_EQ(db.Scalar("SELECT des_razon FROM F937REDUIT").Text(), "Razón");
}

TEST(PermitirVaciosYAjustarCampos, RangeRulesByType) {
    Instalacion inst;
    DesktopGrabador desktop;
    // Inskel is driven directly instead of through Ejecutar, so the rules act on a table laid out
    // for this test. The database must be opened before gdbBase is used.
    Inskel inskel(desktop);
    ASSERT_TRUE(inskel.AbrirBaseDatos(inst.Carpeta().string() + "/"));
    auto& db = inskel.gdbBase;
    // Fields 0 and 5 lie outside the range and act as controls; the four between are a date, a
    // byte, a long and a text, created with Required on.
    db.CreateTable("PRUEBA",
                   {TextField("a", 5, true), NumberField("fecha", FieldType::Date, true),
                    NumberField("octeto", FieldType::Byte, true), NumberField("largo", FieldType::Long, true),
                    TextField("texto", 5, true), TextField("ultimo", 5)});
    AjustarCampos(inskel, "PRUEBA", 1, 2);  // positions 1 to 4
    // This copy is taken after the first adjustment and is also the baseline for the calls below
    // that must change nothing.
    const auto f = db.Fields("PRUEBA");
    EXPECT_TRUE(f[0].required);
    EXPECT_FALSE(f[0].allowZeroLength);
    EXPECT_FALSE(f[1].required);        // date: Required off
    EXPECT_FALSE(f[2].required);        // byte: Required off
    EXPECT_TRUE(f[3].required);         // long: refuses the property, left as it was
    EXPECT_TRUE(f[4].allowZeroLength);  // text: AllowZeroLength on, Required kept
    EXPECT_TRUE(f[4].required);
    EXPECT_FALSE(f[5].allowZeroLength);  // past the range

    // A table shorter than the first position, a missing table, an unlisted table: nothing.
    AjustarCampos(inskel, "PRUEBA", 9, 1);
    AjustarCampos(inskel, "NOEXISTE", 0, 0);
    PermitirVacios(inskel, "PRUEBA");
    // This table was not created in this installation, so the call covers a listed table that is
    // absent.
    PermitirVacios(inskel, "F937REDUIT");
    EXPECT_EQ(db.Fields("PRUEBA"), f);
    EXPECT_TRUE(desktop.mensajes.empty());
}

}  // namespace
}  // namespace qz::test
