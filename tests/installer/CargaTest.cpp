// The reference data of Inskel's load as data: the parameter operations and their records, the
// chart of accounts, and the reading of the sent-table list file. No database here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "installer/CargaEnvio.h"
#include "installer/CargaParametros.h"
#include "installer/CargaPlanCuentas.h"
#include "platform/text/Fixed.h"
#include "tests/platform/TestFolder.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// Joins the three runs in the order A, B, C, so a search over the result meets the operations in
// that sequence. A new run has to be added to this list too, or the tests that go through Todas()
// will not see it.
std::vector<OperacionParam> Todas() {
    std::vector<OperacionParam> ops;
    for (const auto c : {CorridaParam::A, CorridaParam::B, CorridaParam::C}) {
        const auto corrida = OperacionesParam(c);
        ops.insert(ops.end(), corrida.begin(), corrida.end());
    }
    return ops;
}

// Linear search on catalogue number and argument together, since an argument alone can repeat
// between catalogues. The first match wins, and nullptr means there is none. The pointer goes into
// ops, so the caller must keep that vector alive and unchanged while using it.
const OperacionParam* Buscar(const std::vector<OperacionParam>& ops, std::string_view numero,
                             std::string_view argumento) {
    for (const auto& op : ops) {
        if (op.numero == numero && op.argumento == argumento) return &op;
    }
    return nullptr;
}

// ---- parameter operations ----------------------------------------------------------------------

TEST(CargaParametros, EachRunHasItsWritesUpdatesAndDeletes) {
    struct Caso {
        CorridaParam corrida;
        int grabar, actualizar, borrar;
    };
    const Caso casos[] = {
        {CorridaParam::A, 66, 0, 0}, {CorridaParam::B, 129, 2, 5}, {CorridaParam::C, 19, 0, 1}};
    // Declared outside the loop so that it gathers the keys of all three runs: a code written in A
    // and again in C fails just like one repeated within a single run.
    std::set<std::pair<std::string, std::string>> escritas;
    for (const auto& caso : casos) {
        // Starts empty for each run. Reading a kind that never appeared gives 0 through
        // operator[], which is how the zeros expected for run A are met.
        std::map<TipoOperacion, int> n;
        for (const auto& op : OperacionesParam(caso.corrida)) {
            ++n[op.tipo];
            // Updates count as writes here, so a key may not be both saved and updated. Deletes
            // stay out because they are compared with the finished set below.
            if (op.tipo != TipoOperacion::Borrar) {
                EXPECT_TRUE(escritas.insert({op.numero, op.argumento}).second)
                    << "written twice: " << op.numero << " " << op.argumento;
            }
        }
        EXPECT_EQ(n[TipoOperacion::Grabar], caso.grabar);
        EXPECT_EQ(n[TipoOperacion::Actualizar], caso.actualizar);
        EXPECT_EQ(n[TipoOperacion::Borrar], caso.borrar);
    }
    // No code that a delete removes is written by the load.
    for (const auto& op : Todas()) {
        // This needs a second pass, after escritas is complete: a delete in run B could otherwise
        // miss a write of the same code that comes only in run C.
        if (op.tipo == TipoOperacion::Borrar) {
            EXPECT_FALSE(escritas.count({op.numero, op.argumento})) << op.argumento;
        }
    }
}

TEST(CargaParametros, CataloguesRunInTheirOrder) {
    struct Caso {
        CorridaParam corrida;
        std::vector<std::string> catalogos;  // each catalogue once, in order of first appearance
    };
    const Caso casos[] = {
        {CorridaParam::A, {"996", "992", "845", "880"}},
        {CorridaParam::B,
         {"001", "031", "004", "404", "842", "918", "919", "926", "927", "861", "832", "833", "835", "836",
          "838", "839", "841", "860", "044"}},
        {CorridaParam::C, {"847", "848", "856", "001"}},
    };
    for (const auto& caso : casos) {
        std::vector<std::string> vistos;
        for (const auto& op : OperacionesParam(caso.corrida)) {
            // Only consecutive repeats are collapsed. A catalogue that comes back after another
            // one is therefore listed twice and breaks the comparison, which is what makes this a
            // check of order and not just of presence.
            if (vistos.empty() || vistos.back() != op.numero) vistos.push_back(op.numero);
        }
        // The first location group mixes one province row among its districts.
        if (caso.corrida == CorridaParam::B) {
            // Stops the test before the iterator arithmetic below, which needs at least three
            // entries.
            ASSERT_GE(vistos.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(vistos.begin(), vistos.begin() + 3),
                      (std::vector<std::string>{"001", "031", "001"}));
            // Drops the second "001", so that 001, 031, 001, 004 becomes 001, 031, 004 and can be
            // compared with the plain list. The exact check just above makes sure that nothing
            // else is removed.
            vistos.erase(vistos.begin() + 2);
        }
        EXPECT_EQ(vistos, caso.catalogos);
    }
    // Detail tables: each table, then its sent copy; districts and the 044 order as listed.
    const auto a = OperacionesParam(CorridaParam::A);
    EXPECT_EQ(a[0].argumento, "370");
    EXPECT_EQ(a[1].argumento, "371");
    // Index 61 is the last of the first 62 operations of run A, so this pins the far end of that
    // block as the two lines above pin its start.
    EXPECT_EQ(a[61].argumento, "524");
    std::vector<std::string> grupo2;
    // Each code gets a sign, "-" for a delete and "+" for the rest, so one comparison covers both
    // the order and the kind: "-160111" must stand right before "+160511".
    for (const auto& op : OperacionesParam(CorridaParam::C)) {
        if (op.numero == "001")
            grupo2.push_back((op.tipo == TipoOperacion::Borrar ? "-" : "+") + op.argumento);
    }
    EXPECT_EQ(grupo2,
              (std::vector<std::string>{"+100111", "+250107", "-160111", "+160511", "+230402", "+170204"}));
}

// Every fixed-position record has the full length of its catalogue, trailing blanks included.
TEST(CargaParametros, EveryRecordHasItsCatalogueLength) {
    // Lengths are in characters, not bytes. The 031 record with "MARAÑON" shows it: 25 for the
    // name, a blank, 10 digits, a blank and 10 digits make 47, although the Ñ takes two bytes in
    // UTF-8.
    const std::map<std::string, int> largo = {{"996", 25},  {"001", 80}, {"031", 47},  {"004", 61},
                                              {"044", 130}, {"842", 83}, {"918", 106}, {"919", 71},
                                              {"926", 71},  {"927", 41}, {"404", 11},  {"856", 22}};
    int revisados = 0;
    for (const auto& op : Todas()) {
        if (op.tipo == TipoOperacion::Borrar) {
            // A delete is known by its key alone and must carry no record text, so the length
            // checks do not apply to it.
            EXPECT_TRUE(op.funcion.empty());
            continue;
        }
        EXPECT_LE(Len(op.funcion), 140) << op.numero << " " << op.argumento;
        EXPECT_LE(Len(op.argumento), 11);
        EXPECT_TRUE(op.correlativo.empty() || op.correlativo.size() == 3);
        EXPECT_EQ(op.funcion.find('"'), std::string::npos);
        const auto it = largo.find(op.numero);
        // Catalogues missing from the map, such as 833 or 847, hold free text of varying length.
        // They have passed the general limits above and are not counted in revisados.
        if (it == largo.end()) continue;
        EXPECT_EQ(Len(op.funcion), it->second)
            << op.numero << " " << op.argumento << " [" << op.funcion << "]";
        ++revisados;
    }
    // One term per catalogue, in the order of the map above, 159 in all. Without this total, a
    // catalogue that vanished or changed its number would skip its length check unnoticed. Adding
    // or removing a record of these catalogues means changing its term.
    EXPECT_EQ(revisados, 62 + 15 + 1 + 4 + 18 + 2 + 24 + 8 + 15 + 2 + 7 + 1);
}

TEST(CargaParametros, RecordsReadAsWritten) {
    struct Caso {
        const char* numero;
        const char* argumento;
        // Compared whole, blanks included. Several are built from pieces so that the width can be
        // seen: "HUEPETUHE" is 9 characters, 50 blanks bring it to 59, and the 21 of "0100000000
        // 0000000000" complete the 80 of catalogue 001.
        std::string funcion;
        const char* correlativo;
    };
    const Caso casos[] = {
        {"996", "370", "F935CASEF      R 1000   6", ""},
        {"996", "537", "HF943OTRAS     R 1000  10", ""},
        {"996", "375", "HF935GNDOMRRTA R 1000   6", ""},
        {"996", "473", "HF947HIDROCAR  R 1000   6", ""},
        {"001", "080910", "PICHARI                        0103 03 03 05 ...... 0101   1000000000 0000000000",
         "000"},
        {"001", "211210", "SAN PEDRO DE PUTINA PUNCO      0213 03 03 05 ...... 021101 1000000000 0000000000",
         "000"},
        {"001", "170204", "HUEPETUHE" + std::string(50, ' ') + "0100000000 0000000000", ""},
        {"031", "1607", "DATEM DEL MARAÑON         0100000000 0000000000", "000"},
        {"004", "09", "SCOTIABANK PERU                      SCOTIABANK  15 1 2 3 110", ""},
        {"004", "53", "HSBC BANK PERU S.A.                  HSBC        15 1 2 3 110", ""},
        {"004", "54", "BANCO FALABELLA PERU                 FALABELLA   15 1 2 3 110", ""},
        {"004", "50", "BNP PARIBAS                          BNP PARIBAS 15 1 2 3 110", ""},
        {"044", "1",
         "DOC. NACIONAL DE IDENTIDAD     DNI         2 08 111110 03 "
         "111111111111111111111111110111110111111111011     "
         "                 1 5 1",
         "002"},
        {"044", "97",
         "TRABAJADOR ESPECIAL ONP S.VAL. TRAB. ONP(S)2 08 111110 03 "
         "1111111111111111111111101101100101111001110       "
         "                 1 5 1",
         "000"},
        {"842", "99", "OTROS" + std::string(78, ' '), ""},
        {"842", "16", PadRight("INTERESES CREDITOS EXTERNOS", 70) + "100.00 004.99", ""},
        {"918", "02", PadRight("PARTICIPACION EN LA EMPRESA DEL EXTERIOR - ACCIONES", 105) + "1", ""},
        {"926", "99", PadRight("OTROS", 69) + "11", ""},
        {"927", "01", "EMPRESA EMISORA O SOCIEDAD TITULIZADORA  ", ""},
        {"833", "2", "Decreto Ley ", ""},
        {"838", "1", "Profesional Independiente competente y colegiado", ""},
        {"847", "3", "Empresa industrial ubicada en Zona de Frontera – Ley N° 27158", ""},
        {"880", "0951", "1 20070601 20991231 20070301", "000"},
        {"404", "20040101", "00003200.00", "011"},
        {"404", "20100101", "00003600.00", "000"},
        {"845", "0951 146 CO", "0- +505-141-144+145", ""},
        {"856", "0951", "1.0 07/04/2011     790", ""},
    };
    const auto ops = Todas();
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.numero) + " " + caso.argumento);
        const OperacionParam* op = Buscar(ops, caso.numero, caso.argumento);
        // Has to be an ASSERT, since the next lines dereference op. A missing record thus ends the
        // whole test and the later cases are not tried.
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->funcion, caso.funcion);
        EXPECT_EQ(op->correlativo, caso.correlativo);
    }
    // The readers' positions: district name 1-30, province name 1-25, bank short name 38-49.
    EXPECT_EQ(Trim(Mid(Buscar(ops, "001", "170204")->funcion, 1, 30)), "HUEPETUHE");
    EXPECT_EQ(Trim(Left(Buscar(ops, "031", "1607")->funcion, 25)), "DATEM DEL MARAÑON");
    // Mid counts from 1. The long name is padded to 37 characters, so the short name starts at 38
    // and fills 12; "BNP PARIBAS" has 11, and Trim takes off the one blank left.
    EXPECT_EQ(Trim(Mid(Buscar(ops, "004", "50")->funcion, 38, 12)), "BNP PARIBAS");
    // Columns 46-47 hold a two-digit number, "08" in the record of code 1 above. Column 128 is the
    // third from the end of the 130. A shift of one blank anywhere before them would move both.
    EXPECT_EQ(Mid(Buscar(ops, "044", "6")->funcion, 46, 2), "11");
    EXPECT_EQ(Mid(Buscar(ops, "044", "6")->funcion, 128, 1), "5");
    // Together with the count of two updates in run B, these two lines fix which records are
    // updated: 97 and 98, and no others.
    EXPECT_EQ(Buscar(ops, "044", "97")->tipo, TipoOperacion::Actualizar);
    EXPECT_EQ(Buscar(ops, "044", "98")->tipo, TipoOperacion::Actualizar);
}

// ---- chart of accounts ---------------------------------------------------------------------------

// Letters and blanks, "-", ",", ".", "(", ")", "/", the accented vowels, "ñ" and the en dash: no
// digits and no quote, so that every description goes whole into a trial-balance line.
bool SoloCaracteresDeDescripcion(std::string_view texto) {
    // Kept as strings because in UTF-8 each one takes more than one byte: two for the letters,
    // three for the en dash. Accented capitals are not listed, so a description with "Ñ" is
    // refused.
    static const std::string_view kOtros[] = {"á", "é", "í", "ó", "ú", "ñ", "–"};
    // The step is left out of the loop header because it varies: one byte for a plain character,
    // the whole sequence for one of kOtros. An empty text passes.
    for (std::size_t i = 0; i < texto.size();) {
        const char c = texto[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
            std::string_view(" -,.()/").find(c) != std::string_view::npos) {
            ++i;
            continue;
        }
        // Compares the bytes from i on with each sequence. Near the end substr just returns fewer
        // bytes, so a sequence cut short matches nothing and the text is refused.
        const auto it = std::find_if(std::begin(kOtros), std::end(kOtros),
                                     [&](std::string_view o) { return texto.substr(i, o.size()) == o; });
        if (it == std::end(kOtros)) return false;
        // Skips the whole sequence; stepping a single byte would land in the middle of the
        // character and refuse valid text.
        i += it->size();
    }
    return true;
}

TEST(CargaPlanCuentas, PlansHaveTheirCountsByClassLengthAndKind) {
    // The same rows counted in three ways, so each map must add up to the size of the plan: 313
    // for plan 1 and 1276 for plan 2. A new account changes one entry in each map, and the total
    // at the end of the test.
    struct Caso {
        std::string plan;
        std::map<char, int> porClase;
        std::map<std::size_t, int> porLargo;
        std::map<std::string, int> porTipo;
    };
    const Caso casos[] = {
        {"1",
         {{'0', 10}, {'1', 28}, {'2', 10}, {'3', 71}, {'4', 44}, {'5', 25}, {'6', 77}, {'7', 42}, {'8', 6}},
         {{2, 1}, {3, 289}, {4, 23}},
         {{"1", 188}, {"2", 124}, {"9", 1}}},
        {"2",
         {{'0', 44},
          {'1', 176},
          {'2', 173},
          {'3', 218},
          {'4', 206},
          {'5', 32},
          {'6', 283},
          {'7', 139},
          {'8', 5}},
         {{2, 3}, {3, 121}, {4, 500}, {5, 652}},
         {{"1", 849}, {"2", 426}, {"9", 1}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE("plan " + caso.plan);
        Caso visto{caso.plan, {}, {}, {}};
        for (const Cuenta& c : PlanCuentas()) {
            if (c.plan != caso.plan) continue;
            // Takes the class from the first digit, so a code may not be empty. The maps are
            // compared with their keys, and a class, length or kind that is not expected fails
            // even with a single row.
            ++visto.porClase[c.codigo[0]];
            ++visto.porLargo[c.codigo.size()];
            ++visto.porTipo[std::string(c.indica)];
        }
        EXPECT_EQ(visto.porClase, caso.porClase);
        EXPECT_EQ(visto.porLargo, caso.porLargo);
        EXPECT_EQ(visto.porTipo, caso.porTipo);
    }
    // 313 + 1276. The loop only sees plans 1 and 2, so this is what catches a row filed under any
    // other plan.
    EXPECT_EQ(PlanCuentas().size(), 1589u);
}

TEST(CargaPlanCuentas, CodesAreLeavesWithTheKindOfTheirClass) {
    std::map<std::string, std::set<std::string>> codigos;
    for (const Cuenta& c : PlanCuentas()) {
        SCOPED_TRACE(std::string(c.plan) + " " + std::string(c.codigo));
        // One set per plan: a code may stand in both plans, as 881 does, but only once in each.
        EXPECT_TRUE(codigos[std::string(c.plan)].insert(std::string(c.codigo)).second) << "repeated";
        // The result account is the one exception in each plan. By its first digit it would get
        // "2", so it must be tested before the class rule.
        const bool resultado = (c.plan == "1" && c.codigo == "891") || (c.plan == "2" && c.codigo == "89");
        // Compares the digit as a character: classes '0' to '5' are "1" and the higher ones "2".
        // For example 1041 gives "1" and 6599 gives "2".
        const std::string esperado = resultado ? "9" : (c.codigo[0] <= '5' ? "1" : "2");
        EXPECT_EQ(c.indica, esperado);
        EXPECT_LE(Len(c.descripcion), 100);
        EXPECT_TRUE(SoloCaracteresDeDescripcion(c.descripcion)) << "[" << c.descripcion << "]";
    }
    int enAmbos = 0;
    for (const auto& [plan, cods] : codigos) {
        for (const auto& c : cods) {
            // Tries every proper prefix of the code in its own plan. For 1041 these are 1, 10 and
            // 104; if one of them were an account too, it would be a parent and not a leaf.
            for (std::size_t n = 1; n < c.size(); ++n)
                EXPECT_FALSE(cods.count(c.substr(0, n))) << c << " under a leaf";
            // Counted only while going through plan 1, so that a shared code adds one and not two.
            if (plan == "1") enAmbos += static_cast<int>(codigos["2"].count(c));
        }
    }
    EXPECT_EQ(enAmbos, 69);
}

TEST(CargaPlanCuentas, LoadOrderIsAscendingWithTheLateRowsOfPlanOne) {
    // In load order, not sorted: 001 comes after 3899. These 20 rows close plan 1 and are compared
    // one by one, so the 20 used in the iterators below must follow the size of this list.
    const std::vector<std::string> tardias = {"126", "327", "328",  "3891", "3892", "3899", "001",
                                              "002", "003", "004",  "005",  "011",  "012",  "013",
                                              "014", "015", "6598", "6599", "7598", "7599"};
    std::vector<std::string> plan1, plan2;
    for (const Cuenta& c : PlanCuentas()) {
        if (c.plan == "1") {
            // Holds as long as no row of plan 2 has been seen, so the two plans may not be
            // interleaved.
            EXPECT_TRUE(plan2.empty()) << "plan 1 after plan 2";
            plan1.emplace_back(c.codigo);
        } else {
            plan2.emplace_back(c.codigo);
        }
    }
    // Also guards the end() - 20 below. Of the 313 rows, the first 293 must be in ascending order.
    ASSERT_EQ(plan1.size(), 313u);
    const std::vector<std::string> primeras(plan1.begin(), plan1.end() - 20);
    // The order is that of text, not of numbers: in plan 2 "0111" comes first, and "89" comes
    // after "881" although it is the smaller number.
    EXPECT_TRUE(std::is_sorted(primeras.begin(), primeras.end()));
    EXPECT_EQ(primeras.front(), "101");
    EXPECT_EQ(primeras.back(), "891");
    EXPECT_EQ(std::vector<std::string>(plan1.end() - 20, plan1.end()), tardias);
    EXPECT_TRUE(std::is_sorted(plan2.begin(), plan2.end()));
    EXPECT_EQ(plan2.front(), "0111");
    EXPECT_EQ(plan2.back(), "89");
}

TEST(CargaPlanCuentas, NamedRowsReadAsGiven) {
    struct Caso {
        const char* plan;
        const char* codigo;
        // Compared exactly, oddities included: the leading blank of 89 in plan 2, the final period
        // of 011, "gestion" without its accent, and the en dash of some rows against the hyphen of
        // others. Tidying a text in the chart breaks its case here.
        const char* descripcion;
    };
    const Caso casos[] = {
        {"1", "891", "Resultado del Ejercicio"},
        {"2", "89", " Determinación del resultado del ejercicio"},
        {"1", "45", "Dividendos por pagar"},
        {"2", "04", "Deudoras por el contrario"},
        {"2", "09", "Acreedoras por contra"},
        {"1", "881", "Impuesto a la Renta"},
        {"2", "881", "Impuesto a la renta – Corriente"},
        {"2", "872", "Participación de los trabajadores – Diferida"},
        {"1", "011", "Créditos documentarios por liquidar."},
        {"1", "6599", "Otras cargas diversas de gestion"},
        {"1", "3892", "Participación de los trabajadores - Diferido"},
        {"2", "1041", "Cuentas corrientes en instituciones financieras - Cuentas corrientes operativas"},
    };
    for (const auto& caso : casos) {
        const auto& cuentas = PlanCuentas();
        const auto it = std::find_if(cuentas.begin(), cuentas.end(), [&](const Cuenta& c) {
            // Plan and code are both needed: 881 exists in the two plans with different
            // descriptions.
            return c.plan == caso.plan && c.codigo == caso.codigo;
        });
        ASSERT_NE(it, cuentas.end()) << caso.plan << " " << caso.codigo;
        EXPECT_EQ(it->descripcion, caso.descripcion);
    }
}

// ---- sent-table list file ------------------------------------------------------------------------

class ListaEnvioTest : public ::testing::Test {
  protected:
    // Each test gets its own new folder with an empty TMP below it, so no list written by one test
    // can be read by another.
    void SetUp() override {
        carpeta_ = test::FreshTestFolder("carga-envio");
        fs::create_directories(carpeta_ / "TMP");
    }
    void TearDown() override { fs::remove_all(carpeta_); }

    // Writes the bytes as they stand (Windows-1252, line ends included).
    fs::path Escribir(const std::string& bytes) {
        const fs::path p = carpeta_ / "TMP" / "env951.txt";
        // Binary mode keeps the line ends from being translated, and trunc lets a loop write the
        // same file again for each case. The unnamed stream closes at the end of the statement, so
        // the bytes are on disk before the path is returned.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        return p;
    }

    fs::path carpeta_;
};

TEST_F(ListaEnvioTest, FieldsAreCutAndConverted) {
    // The literal is split after \xD1 because a hex escape takes in every hex digit that follows,
    // and the "A" would become part of it. The byte D1 is Ñ in Windows-1252. The "XXXX" row shows
    // that another code in field 1 does not stop a row from being read.
    const auto p = Escribir(
        "0951| CAB |CAB||1|1|1|2|4|3|6|0|0|\r\n"
        "XXXX|F935VEHIC|  HF935VEHIC |  ext  | 12 |0|255|2.5|4|3|0|-1|5|tail|more\r\n"
        "0951|DET|||3|0|1|2|4|3|0|0|0|\r\n"
        "0951|F\xD1"
        "A|\xD1|x|2.5|3.5|0.4|1|1|1|1|1|1|\r\n");
    const ListaEnvio lista = LeerListaEnvio(p);
    ASSERT_EQ(lista.error, "");
    ASSERT_EQ(lista.lineas.size(), 4u);
    const LineaEnvio& cab = lista.lineas[0];
    // Field 2 loses its outer blanks, and so does field 4 in the next row, while field 3 keeps
    // them.
    EXPECT_EQ(cab.tablaO, "CAB");
    EXPECT_EQ(cab.tablaD, "CAB");
    EXPECT_EQ(cab.tablaExt, "");
    EXPECT_EQ(cab.indice, 1);
    EXPECT_EQ(cab.cEstado, 6);
    const LineaEnvio& vehic = lista.lineas[1];
    EXPECT_EQ(vehic.tablaD, "  HF935VEHIC ");  // taken whole
    EXPECT_EQ(vehic.tablaExt, "ext");
    EXPECT_EQ(vehic.indice, 12);
    EXPECT_EQ(vehic.cTipDocD, 255);
    // Field 8 keeps its decimals, unlike fields 5 to 7, which are bytes from 0 to 255. Field 12
    // also accepts a negative value.
    EXPECT_EQ(vehic.cDocIdD, 2.5);
    EXPECT_EQ(vehic.cEnvio, -1);
    EXPECT_EQ(vehic.cSemana, 5);             // text after the 13th "|" is ignored
    EXPECT_EQ(lista.lineas[2].tablaD, " ");  // an empty field 3 is one blank
    const LineaEnvio& acentos = lista.lineas[3];
    EXPECT_EQ(acentos.tablaO, "FÑA");
    EXPECT_EQ(acentos.tablaD, "Ñ");
    EXPECT_EQ(acentos.indice, 2);  // bytes round half to even
    // 3.5 goes up to 4 while 2.5 above goes down to 2; rounding halves upwards would have given 3
    // there. The two values together tell the rules apart.
    EXPECT_EQ(acentos.obliga, 4);
    EXPECT_EQ(acentos.cTipDocD, 0);
}

// Lines end in CR LF, LF or CR; empty and blank lines are skipped wherever they stand; a list
// without a row is refused like a bad one.
TEST_F(ListaEnvioTest, LineEndsAndEmptyLines) {
    const std::string a = "0951|A|A||1|0|1|2|4|3|0|0|0|";
    const std::string b = "0951|B|B||1|0|1|2|4|3|0|0|0|";
    struct Caso {
        const char* nombre;
        std::string bytes;
        std::size_t lineas;
        const char* error;  // part of the message; empty when the list reads whole
    };
    const Caso casos[] = {
        {"CR LF", a + "\r\n" + b + "\r\n", 2, ""},
        {"LF", a + "\n" + b + "\n", 2, ""},
        {"CR", a + "\r" + b + "\r", 2, ""},
        {"CR CR LF", a + "\r\r\n" + b + "\r\r\n", 2, ""},
        {"mixed", a + "\n" + b + "\r", 2, ""},
        {"empty line between", a + "\r\n\r\n" + b + "\r\n", 2, ""},
        {"blank line between", a + "\r\n   \r\n" + b + "\r\n", 2, ""},
        {"empty lines first and last", "\r\n" + a + "\r\n" + b + "\r\n\r\n\r\n", 2, ""},
        {"last line without an end", a + "\r\n" + b, 2, ""},
        {"empty line before a bad one", a + "\r\n\r\nbroken\r\n", 0, "línea 3: tiene menos de 13 campos"},
        {"empty file", "", 0, ": no tiene ninguna tabla."},
        {"only line ends", "\r\n\r\r\n \n", 0, ": no tiene ninguna tabla."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const fs::path p = Escribir(caso.bytes);
        const ListaEnvio lista = LeerListaEnvio(p);
        // An ASSERT because the two rows are indexed just below.
        ASSERT_EQ(lista.lineas.size(), caso.lineas);
        if (caso.lineas == 2) {
            EXPECT_EQ(lista.lineas[0].tablaO, "A");
            EXPECT_EQ(lista.lineas[1].tablaO, "B");
        }
        if (*caso.error == '\0') {
            EXPECT_EQ(lista.error, "");
        } else {
            // rfind with start 0 can only match at the beginning, so this asks that the message
            // open with "Archivo " and the path.
            EXPECT_EQ(lista.error.rfind("Archivo " + p.string(), 0), 0u) << lista.error;
            EXPECT_NE(lista.error.find(caso.error), std::string::npos) << lista.error;
        }
    }
}

TEST_F(ListaEnvioTest, ABadLineIsNamedWithItsNumberAndNothingIsKept) {
    struct Caso {
        const char* linea;
        const char* motivo;
    };
    // Each row spoils one field. The first has only twelve "|", and the empty text after the last
    // one does not pass for field 13. 256 and -1 fall just outside a byte, and "1e3" shows that
    // exponents are refused.
    const Caso casos[] = {
        {"0951|B|B||1|0|1|2|4|3|0|0|", "menos de 13 campos"},
        {"0951|   |B||1|0|1|2|4|3|0|0|0|", "nombre de la tabla"},
        {"0951|B|B|||0|1|2|4|3|0|0|0|", "campo 5"},
        {"0951|B|B||1|256|1|2|4|3|0|0|0|", "campo 6"},
        {"0951|B|B||1|0|-1|2|4|3|0|0|0|", "campo 7"},
        {"0951|B|B||1|0|1|x|4|3|0|0|0|", "campo 8"},
        {"0951|B|B||1|0|1|2|4|3|0|0|1e3|", "campo 13"},
        {"0951|B|B||1|0|1|2|4|3|0|1.2.3|0|", "campo 12"},
        {"0951|B|B||1|0|1|2| |3|0|0|0|", "campo 9"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const auto p = Escribir(std::string("0951|A|A||1|0|1|2|4|3|0|0|0|\r\n") + caso.linea + "\r\n");
        const ListaEnvio lista = LeerListaEnvio(p);
        EXPECT_TRUE(lista.lineas.empty());
        EXPECT_NE(lista.error.find(p.string()), std::string::npos) << lista.error;
        EXPECT_NE(lista.error.find("línea 2"), std::string::npos) << lista.error;
        EXPECT_NE(lista.error.find(caso.motivo), std::string::npos) << lista.error;
    }
}

TEST_F(ListaEnvioTest, TheFileIsFoundWithoutRegardToLetterCase) {
    Escribir("0951|A|A||1|0|1|2|4|3|0|0|0|\r\n");
    // The system path is handed over with its final slash.
    const std::string sysPath = carpeta_.string() + "/";
    const fs::path p = ArchivoListaEnvio(sysPath);
    // The path must come back spelled as it is on disk, with "TMP" in capitals and the file name
    // in small letters.
    EXPECT_EQ(p, carpeta_ / "TMP" / "env951.txt");
    EXPECT_EQ(LeerListaEnvio(p).lineas.size(), 1u);

    // With the folder gone, the search must still yield a path that can be passed on, and the
    // reader answers with an error naming the file instead of throwing.
    fs::remove_all(carpeta_ / "TMP");
    const ListaEnvio falta = LeerListaEnvio(ArchivoListaEnvio(sysPath));
    EXPECT_TRUE(falta.lineas.empty());
    EXPECT_NE(falta.error.find("env951.txt"), std::string::npos) << falta.error;
}

// The installation's list: every sent copy of a return of this form, and the CONTROL row.
TEST(ListaEnvioInstalacion, ListsTheTablesOfASentReturn) {
    // Reads the real list from the source tree, so QZ_SOURCE_DIR must be defined by the build and
    // point to its root.
    const ListaEnvio lista = LeerListaEnvio(fs::path(QZ_SOURCE_DIR) / "install" / "env951.txt");
    ASSERT_EQ(lista.error, "");
    std::set<std::string> tablas;
    // Repeats have to be caught on insertion, because the set would hide them from the comparison
    // below.
    for (const auto& l : lista.lineas) EXPECT_TRUE(tablas.insert(l.tablaO).second) << l.tablaO;
    const std::set<std::string> esperadas = {
        "CAB",           "DET",           "ACTA",         "CONTROL",       "F935NODOMIC",  "F935MOV_IME",
        "F935MOVDA_IME", "F935CASEF",     "F935ALQUILER", "F935GNDOMRRTA", "F935VEHIC",    "F935DETVAR",
        "F935RTAFTEEXT", "F935SOCIOS",    "F935MERMAS",   "F935DESMEDROS", "F935REGALIAS", "F935PEREXTRA",
        "F945BALANCE",   "F945ADICDEDUC", "F951CREDITOS", "F951DONAC",     "F941MINERIA",  "F941HIDROCAR",
        "F941DISLEG",    "F943ADMINH",    "F943DEMINH",   "F943OTRAS",     "F943OPERFIN",  "F943DESUSO",
        "F943REOEMP"};
    // Exact in both directions: a table added to env951.txt or taken out of it must be changed in
    // esperadas as well.
    EXPECT_EQ(tablas, esperadas);
}

}  // namespace
}  // namespace qz::test
