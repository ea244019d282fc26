// The income-statement chain, the fixed-asset boxes from their movement rows, the balance-sheet
// totals of both charts and the boxes 103, 105 and 108 from their stored line boxes.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

using Casillas = std::map<int, std::string>;
using Calculo = void (Frm937::*)();

// Fixture that keeps one loaded form in `f` and works on it directly: a test puts texts into boxes
// or rows into the database, calls a Calcular method and compares the text left in the output
// boxes. The same form serves every case of a table, so a case has to clear or reset what an
// earlier one may have left behind.
class Estados : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        f = Forma();
        f->Load();
        // A fatal check: a form that did not load ends SetUp here and gtest then skips the test
        // body, so no case works on the boxes of an unloaded form.
        ASSERT_TRUE(f->IsLoaded());
        SinRecalculo(*f);
    }

    // Boxes that `casillas` does not name keep their text, so callers clear the inputs first. The
    // texts go in unformatted, which lets the cases mix "1,000", "1000", "(300)" and "-7" to
    // exercise how amounts are read.
    void Poner(const Casillas& casillas) {
        for (const auto& [c, t] : casillas) f->txtValor(c).Text = t;
    }
    // Both ends are included. The range may span numbers that have no box on the form, hence the
    // question to `Exists` before the access. Output boxes inside the range are emptied as well,
    // so a marker such as "?" has to be set after this call.
    void Vaciar(int desde, int hasta) {
        for (int c = desde; c <= hasta; ++c)
            if (f->txtValor.Exists(c)) f->txtValor(c).Text = "";
    }
    std::string Texto(int c) { return f->txtValor(c).Text.get(); }

    std::unique_ptr<Frm937> f;
};

// ---- income statement ----------------------------------------------------------------------

constexpr int kResultados[] = {463, 466, 467, 470, 471, 484, 485, 487, 489, 492, 493, 100, 101};

// The outputs of a statement whose every stage gives 0, with the given ones in place.
Casillas EnCero(Casillas otras = {}) {
    // The zero depends on the box: the first of a pair shows "0", while its loss partner keeps the
    // parentheses and shows "(0)".
    Casillas c = {{463, "0"},   {466, "0"},   {467, "(0)"}, {470, "0"},   {471, "(0)"},
                  {484, "0"},   {485, "(0)"}, {487, "0"},   {489, "(0)"}, {492, "0"},
                  {493, "(0)"}, {100, "0"},   {101, "(0)"}};
    // Assignment through `[]` replaces a zero already in the map, so a case names just the outputs
    // that differ: `EnCero({{463, "1,000"}})` leaves the other twelve at zero.
    for (const auto& [k, v] : otras) c[k] = v;
    return c;
}

// The six stages run over the same boxes, so an amount travels from 463 down to the last pair. In
// a pair, a gain goes to the first box and the second gets "(0)"; a loss goes in parentheses to
// the second and the first gets "0". With 461 at 100, 464 at (300) and 468 at 50, 467 becomes
// (200) and 471 becomes (250), and that loss reaches 493 unchanged.
TEST_F(Estados, IncomeStatementChain) {
    struct Caso {
        std::string nombre;
        // `esperado` may name a part of the outputs. Those it leaves out are still checked for
        // having been written, but not for their value.
        Casillas entradas, esperado;
    };
    // The case with a sign for each line uses amounts of different sizes, so that a skipped box or
    // a wrong sign shows in the total: 1000 - 10 + 20 + 300 + 4000 + 50000 - 600 - 7 + 80000 - 9 =
    // 134,694 in 484; less 94 is 134,600 in 487; less 34,600 is 100,000 in 492. Boxes 100 and 101
    // follow 487 and 489, not the later pair. Box 463 has no loss partner: 100 less 300 leaves 0,
    // and nothing negative is carried on.
    const std::vector<Caso> casos = {
        {"todo vacío", {}, EnCero()},
        {"ventas netas",
         {{461, "1,000,000"}, {462, "(50,000)"}},
         {{463, "950,000"},
          {466, "950,000"},
          {467, "(0)"},
          {470, "950,000"},
          {471, "(0)"},
          {484, "950,000"},
          {485, "(0)"},
          {487, "950,000"},
          {489, "(0)"},
          {492, "950,000"},
          {493, "(0)"},
          {100, "950,000"},
          {101, "(0)"}}},
        {"descuentos mayores que las ventas", {{461, "100"}, {462, "300"}}, EnCero()},
        {"pérdida bruta restada por su magnitud",
         {{461, "100"}, {464, "(300)"}, {468, "50"}},
         {{463, "100"},
          {466, "0"},
          {467, "(200)"},
          {470, "0"},
          {471, "(250)"},
          {484, "0"},
          {485, "(250)"},
          {487, "0"},
          {489, "(250)"},
          {492, "0"},
          {493, "(250)"},
          {100, "0"},
          {101, "(250)"}}},
        {"cero exacto con r >= 0", {{461, "1,000"}, {464, "1000"}}, EnCero({{463, "1,000"}})},
        {"cero exacto con r > 0",
         {{461, "1,000"}, {468, "200"}, {472, "800"}},
         EnCero({{463, "1,000"}, {466, "1,000"}, {470, "800"}})},
        {"cada línea con su signo",
         {{461, "1000"},
          {472, "(10)"},
          {473, "20"},
          {475, "300"},
          {476, "4,000"},
          {477, "50000"},
          {478, "(600)"},
          {480, "-7"},
          {481, "80,000"},
          {483, "9"},
          {486, "(94)"},
          {490, "(34,600)"}},
         {{463, "1,000"},
          {466, "1,000"},
          {467, "(0)"},
          {470, "1,000"},
          {471, "(0)"},
          {484, "134,694"},
          {485, "(0)"},
          {487, "134,600"},
          {489, "(0)"},
          {492, "100,000"},
          {493, "(0)"},
          {100, "134,600"},
          {101, "(0)"}}},
        {"utilidad antes del impuesto",
         {{461, "12,345"}},
         {{487, "12,345"}, {489, "(0)"}, {100, "12,345"}, {101, "(0)"}, {492, "12,345"}}},
        {"pérdida antes del impuesto",
         {{464, "12345"}},
         {{463, "0"},
          {466, "0"},
          {467, "(12,345)"},
          {470, "0"},
          {471, "(12,345)"},
          {484, "0"},
          {485, "(12,345)"},
          {487, "0"},
          {489, "(12,345)"},
          {492, "0"},
          {493, "(12,345)"},
          {100, "0"},
          {101, "(12,345)"}}},
        {"distribución que deja 0",
         {{461, "1000"}, {486, "1000"}},
         EnCero({{463, "1,000"}, {466, "1,000"}, {470, "1,000"}, {484, "1,000"}})},
        {"impuesto mayor que la utilidad",
         {{461, "1000"}, {490, "1500"}},
         {{487, "1,000"}, {489, "(0)"}, {492, "0"}, {493, "(500)"}}},
    };
    // The order is part of the test: a stage starts from the result of the one before it. Run out
    // of order, it would meet the "?" marker or an empty box instead of an amount.
    const Calculo cadena[] = {&Frm937::Calcular463,     &Frm937::Calcular466y467, &Frm937::Calcular470y471,
                              &Frm937::Calcular484y485, &Frm937::Calcular487y489, &Frm937::Calcular492y493};
    for (const Caso& c : casos) {
        Vaciar(461, 493);
        // The marker is a text no calculation gives, so an output that a stage forgot stands out,
        // where an empty or zero box could pass for a result. It also resets 100 and 101, which
        // lie outside the range just emptied.
        for (int r : kResultados) f->txtValor(r).Text = "?";
        Poner(c.entradas);
        // `->*` needs the raw pointer, since `std::unique_ptr` does not overload that operator.
        for (Calculo calc : cadena) (f.get()->*calc)();
        // Covers the outputs a partial case does not list: the one with more tax than profit names
        // four boxes, and the other nine are checked here.
        for (int r : kResultados) EXPECT_NE(Texto(r), "?") << c.nombre << ": " << r;
        for (const auto& [casilla, texto] : c.esperado)
            EXPECT_EQ(Texto(casilla), texto) << c.nombre << ": " << casilla;
    }
}

// Box 504 is 113 less the five credits, never below 0: 10,000 - 1,000 - 500 - 200 - 300 - 400 =
// 7,600, while 1,000 - 600 - 700 gives 0. With the hydrocarbons option the start is
// `txtTotalHidrocar` and 113 is ignored: 3,000 - 500 = 2,500. With mining alone the box is left
// untouched, whatever the inputs hold.
TEST_F(Estados, SubtotalOfTheCreditsWithoutRefund) {
    struct Caso {
        std::string nombre;
        bool mineria, hidrocarburos;
        std::string totalHidrocar;
        Casillas entradas;
        // `antes` is the text of 504 before the run. It tells a box that was emptied ("5" becomes
        // "") from one that was not written at all ("777" stays "777").
        std::string antes, despues;
    };
    // Empty and zero are different inputs here. With nothing given, or just blanks in 113, the
    // result is an empty box; a single credit of "0" is enough to make it "0". The same holds for
    // the hydrocarbons total: "0" gives "0", none gives "".
    const std::vector<Caso> casos = {
        {"todo vacío", false, false, "", {}, "5", ""},
        {"créditos mayores que el impuesto",
         false,
         false,
         "",
         {{113, "1,000"}, {123, "(600)"}, {125, "700"}},
         "",
         "0"},
        {"cada crédito resta",
         false,
         false,
         "",
         {{113, "10,000"}, {123, "(1,000)"}, {125, "(500)"}, {136, "(200)"}, {134, "(300)"}, {126, "(400)"}},
         "",
         "7,600"},
        {"un crédito en 0 no es vacío", false, false, "", {{126, "0"}}, "", "0"},
        {"impuesto por su valor absoluto", false, false, "", {{113, "(5,000)"}}, "", "5,000"},
        {"blancos son vacío; el total de hidrocarburos no cuenta",
         false,
         false,
         "9,999",
         {{113, "  "}},
         "5",
         ""},
        {"sólo minería: sin cambio", true, false, "3,000", {{113, "1,000"}, {123, "(100)"}}, "777", "777"},
        {"sólo minería y todo vacío: sin cambio", true, false, "", {}, "777", "777"},
        {"hidrocarburos: desde su total",
         false,
         true,
         "3,000",
         {{113, "99,999"}, {123, "(500)"}},
         "",
         "2,500"},
        {"minería e hidrocarburos", true, true, "3,000", {}, "", "3,000"},
        {"hidrocarburos sin total ni créditos", false, true, "", {{113, "99,999"}}, "5", ""},
        {"hidrocarburos con total 0", false, true, "0", {}, "", "0"},
    };
    for (const Caso& c : casos) {
        // Both options are set in each case, index 1 for yes and 0 for no, because the form still
        // carries the answers of the case before.
        f->OptMineria(c.mineria ? 1 : 0).Value = true;
        f->OptHidrocarburos(c.hidrocarburos ? 1 : 0).Value = true;
        f->txtTotalHidrocar.Text = c.totalHidrocar;
        for (int b : {113, 123, 125, 126, 134, 136}) f->txtValor(b).Text = "";
        f->txtValor(504).Text = c.antes;
        Poner(c.entradas);
        f->Calcular504();
        EXPECT_EQ(Texto(504), c.despues) << c.nombre;
    }
}

// ---- fixed-asset movement rows -------------------------------------------------------------

struct Movimiento {
    std::string tabla, casilla, clase;
    // A `Value` rather than a string, so that a case can store a null balance with `Value()`; it
    // counts as 0 in the sum.
    Value saldo;
    // Left empty, the CORREL column is not part of the insert. The cases give it for rows of the
    // two tables whose names begin with H.
    std::string correl = {};
    int semana = 0;
    std::string ruc = kRuc;
    std::string periodo = "2010";
};

// Cost boxes go through `Calcular317417` and depreciation boxes through `Calcular328428`, which
// puts the sum in parentheses, zero included. Both add one balance per class from 1 to 9: the case
// with 1 to 8 and then 1000 gives 36 + 1000 = 1,036. Two rows of the same class are not added;
// weeks 0 and 1 with 100 and 200 give 200.
TEST_F(Estados, FixedAssetBoxesFromTheirMovementRows) {
    struct Caso {
        std::string nombre;
        std::vector<Movimiento> filas;
        bool depreciacion;
        std::string casilla, esperado;
        bool historico = false;
        std::string correl = {};
        std::string ruc = kRuc;
    };
    // `C` holds the cost rows and `D` the depreciation rows of a saved return; `HC` and `HD` are
    // their counterparts for a sent one, read when `bHistorico` is set.
    const std::string C = "F935MOV_IME", D = "F935MOVDA_IME", HC = "HF935MOV_IME", HD = "HF935MOVDA_IME";
    // No row read gives an empty box, while rows with balance 0 give "0" or "(0)". A class such as
    // 0, 10 or X counts as no row, so alone it leaves the box empty. Halves go up, not to the even
    // number: 10.5 gives 11. For a sent return the rows must match `sCorrel`: with "2", the rows
    // of 250 and 50 give 300, and neither the 100 of correlative 1 nor the 999 of the saved table
    // enters.
    const std::vector<Caso> casos = {
        {"sin filas", {}, false, "317", ""},
        {"sin filas, depreciación", {}, true, "328", ""},
        {"saldos en 0", {{C, "317", "1", "0"}, {C, "317", "2", "0"}}, false, "317", "0"},
        {"saldos en 0, depreciación", {{D, "328", "1", "0"}}, true, "328", "(0)"},
        {"clases 1 y 9", {{C, "317", "1", "1500000"}, {C, "317", "9", "250"}}, false, "317", "1,500,250"},
        {"clases 1 y 9, depreciación",
         {{D, "328", "1", "1500000"}, {D, "328", "9", "250"}},
         true,
         "328",
         "(1,500,250)"},
        {"cada clase del 1 al 9",
         {{C, "382", "1", "1"},
          {C, "382", "2", "2"},
          {C, "382", "3", "3"},
          {C, "382", "4", "4"},
          {C, "382", "5", "5"},
          {C, "382", "6", "6"},
          {C, "382", "7", "7"},
          {C, "382", "8", "8"},
          {C, "382", "9", "1000"}},
         false,
         "382",
         "1,036"},
        {"la última fila de una clase",
         {{C, "317", "1", "100", "", 0}, {C, "317", "1", "200", "", 1}},
         false,
         "317",
         "200"},
        {"saldo nulo cuenta 0", {{C, "317", "1", Value()}, {C, "317", "2", "100"}}, false, "317", "100"},
        {"saldo con fracción", {{C, "317", "1", "10.5"}}, false, "317", "11"},
        {"clase fuera de 1 a 9: no es fila leída",
         {{C, "317", "0", "5"}, {C, "317", "10", "7"}, {C, "317", "X", "9"}},
         false,
         "317",
         ""},
        {"clase fuera de 1 a 9 junto a una buena",
         {{C, "317", "10", "7"}, {C, "317", "1", "5"}},
         false,
         "317",
         "5"},
        {"cada casilla lo suyo",
         {{C, "380", "1", "100"}, {C, "381", "1", "200"}, {C, "382", "1", "300"}, {D, "381", "1", "9"}},
         false,
         "381",
         "200"},
        {"cada casilla lo suyo, depreciación",
         {{D, "383", "1", "40"}, {D, "328", "1", "9"}, {C, "383", "1", "9"}},
         true,
         "383",
         "(40)"},
        {"otro contribuyente, periodo o formulario",
         {{C, "317", "1", "5", "", 0, kOtroRuc},
          {C, "317", "2", "6", "", 0, kRuc, "2009"},
          {C, "317", "3", "7"}},
         false,
         "317",
         "7"},
        {"sRuc con blancos",
         {{C, "317", "1", "5"}},
         false,
         "317",
         "5",
         false,
         "",
         std::string(" ") + kRuc + " "},
        {"enviada: sólo su correlativo",
         {{HC, "317", "1", "100", "1"},
          {HC, "317", "1", "250", "2"},
          {HC, "317", "2", "50", "2"},
          {C, "317", "1", "999"}},
         false,
         "317",
         "300",
         true,
         "2"},
        {"enviada, depreciación",
         {{HD, "383", "1", "100", "1"}, {HD, "383", "4", "70", "2"}, {D, "383", "1", "999"}},
         true,
         "383",
         "(70)",
         true,
         "2"},
        {"guardada: nunca la copia enviada", {{HC, "317", "1", "100", "2"}}, false, "317", "", false},
        {"enviada sin filas de su correlativo",
         {{HC, "317", "1", "100", "1"}, {C, "317", "1", "5"}},
         false,
         "317",
         "",
         true,
         "2"},
    };
    for (const Caso& c : casos) {
        // All four tables are emptied, not just the one the case fills, since several cases prove
        // that rows of a neighbouring table are not read.
        for (const char* t : {"F935MOV_IME", "F935MOVDA_IME", "HF935MOV_IME", "HF935MOVDA_IME"})
            db().Execute(std::string("DELETE FROM ") + t);
        for (const Movimiento& m : c.filas) {
            std::string cols =
                            "TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, SEMANA, CASILLA, ClaseAct, SaldoFin",
                        marcas = "6, ?, ?, '0951', ?, ?, ?, ?";
            // The order follows the question marks of `marcas`; the first column and FORMULARIO
            // are literals there and take no parameter.
            Params p{m.ruc, m.periodo, m.semana, m.casilla, m.clase, m.saldo};
            // Column, mark and parameter are appended together; adding one without the others
            // would break the insert.
            if (!m.correl.empty()) {
                cols += ", CORREL";
                marcas += ", ?";
                p.push_back(m.correl);
            }
            db().Execute("INSERT INTO " + m.tabla + " (" + cols + ") VALUES (" + marcas + ")", p);
        }
        // These three fields choose the tables, the correlative and the taxpayer that the
        // calculation reads. They stay on the form, so even a case that uses the defaults has to
        // set them again.
        f->bHistorico = c.historico;
        f->sCorrel = c.correl;
        f->sRuc = c.ruc;
        const int casilla = std::stoi(c.casilla);
        f->txtValor(casilla).Text = "?";
        if (c.depreciacion)
            f->Calcular328428(c.casilla);
        else
            f->Calcular317417(c.casilla);
        EXPECT_EQ(Texto(casilla), c.esperado) << c.nombre;
    }
}

// ---- balance-sheet totals ------------------------------------------------------------------

// Every input of a total: the added ones with 1,000, the subtracted ones with (100).
Casillas Todas(std::initializer_list<int> suman, std::initializer_list<int> restan) {
    // The two amounts make a missing box recognisable: without an added box the total is 1,000
    // short, without a subtracted one it is 100 too high. For 330, 18 added and 3 subtracted boxes
    // give 18,000 - 300 = 17,700.
    Casillas c;
    for (int s : suman) c[s] = "1,000";
    for (int r : restan) c[r] = "(100)";
    return c;
}

// The totals differ in two ways that are easy to lose in a change. With no input, 330, 342, 390
// and 412 stay empty, while 356, 358, 425 and 426 give "0". A negative result is written in
// parentheses, except in 342 and 412, which use a minus sign: 1,000 and (2,234) give "-1,234".
TEST_F(Estados, BalanceSheetTotalsOfBothCharts) {
    struct Caso {
        std::string nombre;
        Casillas entradas;
        std::vector<Calculo> calculos;
        Casillas esperado;
    };
    // Box 326 lowers 330 by its size however it is typed: 2,000 with "500", "(500)" or "-500"
    // gives 1,500. Boxes 358 and 426 instead add their two inputs as they read, so 1,000 and
    // (1,500) give (500). A box of the other chart does not count as an input: with 359 filled,
    // 330 is still empty.
    const std::vector<Caso> casos = {
        // Chart 1.
        {"330 vacío", {}, {&Frm937::Calcular330}, {{330, ""}}},
        {"330 vacío: las casillas del otro plan no cuentan",
         {{359, "5"}},
         {&Frm937::Calcular330},
         {{330, ""}}},
        {"330 con un 0", {{305, "0"}}, {&Frm937::Calcular330}, {{330, "0"}}},
        {"326 tecleado resta", {{300, "2,000"}, {326, "500"}}, {&Frm937::Calcular330}, {{330, "1,500"}}},
        {"326 entre paréntesis resta",
         {{300, "2,000"}, {326, "(500)"}},
         {&Frm937::Calcular330},
         {{330, "1,500"}}},
        {"326 negativo resta", {{300, "2,000"}, {326, "-500"}}, {&Frm937::Calcular330}, {{330, "1,500"}}},
        {"326 solo", {{326, "(500)"}}, {&Frm937::Calcular330}, {{330, "(500)"}}},
        {"330 todas",
         Todas({300, 301, 302, 304, 305, 306, 307, 308, 310, 311, 313, 314, 315, 316, 317, 325, 327, 329},
               {303, 328, 326}),
         {&Frm937::Calcular330},
         {{330, "17,700"}}},
        {"342 vacío", {}, {&Frm937::Calcular342}, {{342, ""}}},
        {"342 todas",
         Todas({331, 332, 333, 335, 336, 337, 338, 339, 340, 341}, {}),
         {&Frm937::Calcular342},
         {{342, "10,000"}}},
        {"342 negativo con signo",
         {{331, "1,000"}, {341, "(2,234)"}},
         {&Frm937::Calcular342},
         {{342, "-1,234"}}},
        {"356 vacío da 0", {}, {&Frm937::Calcular356}, {{356, "0"}}},
        {"356 todas",
         Todas({344, 345, 346, 347, 348, 349, 350, 352, 354}, {353, 355}),
         {&Frm937::Calcular356},
         {{356, "8,800"}}},
        {"356 negativo entre paréntesis", {{353, "1,234"}}, {&Frm937::Calcular356}, {{356, "(1,234)"}}},
        {"358 suma como se lee",
         {{342, "1,000"}, {356, "(1,500)"}},
         {&Frm937::Calcular358},
         {{358, "(500)"}}},
        {"358 vacío da 0", {}, {&Frm937::Calcular358}, {{358, "0"}}},
        {"358 sin pasivo", {{356, "700"}}, {&Frm937::Calcular358}, {{358, "700"}}},
        {"pasivo sin patrimonio",
         {{335, "1,000"}},
         {&Frm937::Calcular342, &Frm937::Calcular356, &Frm937::Calcular358},
         {{342, "1,000"}, {356, "0"}, {358, "1,000"}}},
        // Chart 2.
        {"390 vacío", {{300, "5"}}, {&Frm937::Calcular390}, {{390, ""}}},
        {"390 todas",
         Todas({359, 360, 361, 362, 363, 364, 365, 366, 368, 369, 370, 371, 372,
                373, 374, 375, 377, 378, 379, 380, 381, 382, 384, 385, 388, 389},
               {367, 376, 383, 386, 387}),
         {&Frm937::Calcular390},
         {{390, "25,500"}}},
        {"390 negativo", {{383, "(2,000)"}, {382, "1,000"}}, {&Frm937::Calcular390}, {{390, "(1,000)"}}},
        {"412 vacío", {}, {&Frm937::Calcular412}, {{412, ""}}},
        {"412 todas",
         Todas({401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411}, {}),
         {&Frm937::Calcular412},
         {{412, "11,000"}}},
        {"412 negativo con signo", {{401, "(5)"}}, {&Frm937::Calcular412}, {{412, "-5"}}},
        {"425 vacío da 0", {}, {&Frm937::Calcular425}, {{425, "0"}}},
        {"425 todas",
         Todas({414, 415, 416, 418, 419, 420, 421, 423}, {422, 424}),
         {&Frm937::Calcular425},
         {{425, "7,800"}}},
        {"425 negativo entre paréntesis", {{424, "1,234"}}, {&Frm937::Calcular425}, {{425, "(1,234)"}}},
        {"426 suma como se lee",
         {{412, "1,000"}, {425, "(1,500)"}},
         {&Frm937::Calcular426},
         {{426, "(500)"}}},
        {"426 vacío da 0", {}, {&Frm937::Calcular426}, {{426, "0"}}},
        {"pasivo sin patrimonio, plan 2",
         {{404, "2,000"}},
         {&Frm937::Calcular412, &Frm937::Calcular425, &Frm937::Calcular426},
         {{412, "2,000"}, {425, "0"}, {426, "2,000"}}},
    };
    for (const Caso& c : casos) {
        Vaciar(300, 426);
        // In the cases that run three totals, the first two are outputs and also inputs of the
        // third. They start as "?", so the third can come out right only after the first two have
        // replaced the marker.
        for (const auto& [casilla, texto] : c.esperado)
            if (!c.entradas.count(casilla)) f->txtValor(casilla).Text = "?";
        Poner(c.entradas);
        for (Calculo calc : c.calculos) (f.get()->*calc)();
        for (const auto& [casilla, texto] : c.esperado)
            EXPECT_EQ(Texto(casilla), texto) << c.nombre << ": " << casilla;
    }
}

// ---- boxes from stored line boxes ----------------------------------------------------------

struct Linea {
    std::string casilla, valor;
    std::string correl = {};
    std::string ruc = kRuc;
};

using Banderas = std::array<bool, 6>;  // bHay882, 883, 884, 889, 891, 893

Banderas Leer(const Frm937& f) {
    return {f.bHay882, f.bHay883, f.bHay884, f.bHay889, f.bHay891, f.bHay893};
}

class Anexos : public Estados {
  protected:
    // Empties both tables before storing, so a case sees its own lines and nothing that the set-up
    // or an earlier case put there. The form is not reloaded; the calculations read the rows when
    // they are called.
    void Guardar(const std::vector<Linea>& filas) {
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM HDET");
        for (const Linea& l : filas) Casilla(l.ruc, l.casilla, l.valor, l.correl);
    }
};

TEST_F(Anexos, AdditionsAndDeductionsFromTheirStoredLines) {
    struct Caso {
        std::string nombre;
        std::vector<Linea> filas;
        std::string casilla, esperado;
        bool historico = false;
        std::string correl = {};
    };
    std::vector<Linea> lineas103, lineas105;
    for (int c = 520; c <= 546; ++c) lineas103.push_back({std::to_string(c), "1"});
    lineas103.push_back({"590", "1"});
    for (const char* fuera : {"519", "547", "600"}) lineas103.push_back({fuera, "100"});
    for (int c = 547; c <= 554; ++c) lineas105.push_back({std::to_string(c), "10"});
    lineas105.push_back({"600", "10"});
    for (const char* fuera : {"546", "555", "590"}) lineas105.push_back({fuera, "1000"});

    // Lines keep their stored sign and a negative total shows a minus, not parentheses: 1000 -
    // 2300 gives "-1,300". A line that exists with an empty value gives "0", whereas no line at
    // all empties the box.
    const std::vector<Caso> casos = {
        {"103 sin filas", {}, "103", ""},
        {"590 vacía da 0", {{"590", ""}}, "103", "0"},
        {"líneas con su signo", {{"520", "1000"}, {"546", "-300"}}, "103", "700"},
        {"total negativo con su signo", {{"520", "1000"}, {"521", "-2300"}}, "103", "-1,300"},
        {"cada línea de 103", lineas103, "103", "28"},
        {"cada línea de 105", lineas105, "105", "90"},
        {"105 sin sus líneas", {{"590", "5"}, {"546", "5"}}, "105", ""},
        {"valor con fracción", {{"520", "12.5"}}, "103", "13"},
        {"otro contribuyente", {{"520", "5", "", kOtroRuc}}, "103", ""},
        {"enviada: sólo su correlativo",
         {{"520", "100", "1"}, {"520", "250", "2"}, {"590", "5", "2"}, {"521", "999"}},
         "103",
         "255",
         true,
         "2"},
        {"guardada: nunca HDET", {{"547", "250", "2"}}, "105", "", false},
    };
    for (const Caso& c : casos) {
        Guardar(c.filas);
        f->bHistorico = c.historico;
        f->sCorrel = c.correl;
        const int casilla = std::stoi(c.casilla);
        f->txtValor(casilla).Text = "?";
        f->Calcular103105(c.casilla);
        EXPECT_EQ(Texto(casilla), c.esperado) << c.nombre;
    }
}

// One run of `Calcular108` has three results: box 108 with the compensated amounts in parentheses,
// `TxtTotalSaldo` with the balances and no thousands separator, and the six flags. With 882 at
// 10000 and 886 at 4000 they are "(4,000)", "10000" and a true `bHay882`.
TEST_F(Anexos, CompensatedLossesBalancesAndTheirFlags) {
    struct Caso {
        std::string nombre;
        std::vector<Linea> filas;
        std::string casilla108, saldo;
        Banderas banderas;
        bool historico = false;
        std::string correl = {};
    };
    std::vector<Linea> todas;
    for (const char* s : {"881", "882", "883", "889", "891", "893", "896"}) todas.push_back({s, "1000"});
    todas.push_back({"884", "0"});
    for (const char* c : {"885", "886", "887", "888", "890", "892", "894", "897"}) todas.push_back({c, "10"});

    const std::vector<Caso> casos = {
        {"sin filas", {}, "(0)", "0", {}},
        {"pérdida de 2003",
         {{"882", "10000"}, {"886", "4000"}},
         "(4,000)",
         "10000",
         {true, false, false, false, false, false}},
        {"2002 y 2009 sin bandera",
         {{"881", "500"}, {"896", "700"}, {"885", "100"}, {"897", "50"}},
         "(150)",
         "1200",
         {}},
        {"cada año", todas, "(80)", "7000", {true, true, false, true, true, true}},
        {"895 y las de fuera nunca se leen",
         {{"895", "999"}, {"898", "999"}, {"880", "999"}},
         "(0)",
         "0",
         {}},
        {"enviada: sólo su correlativo",
         {{"889", "300", "2"}, {"890", "30", "2"}, {"891", "5", "1"}, {"893", "7"}},
         "(30)",
         "300",
         {false, false, false, true, false, false},
         true,
         "2"},
        {"guardada: nunca HDET", {{"882", "300", "2"}}, "(0)", "0", {}, false},
    };
    for (const Caso& c : casos) {
        Guardar(c.filas);
        f->bHistorico = c.historico;
        f->sCorrel = c.correl;
        // The flags start true, the opposite of what most cases expect, so a flag that the run
        // does not clear is caught.
        f->bHay882 = f->bHay883 = f->bHay884 = f->bHay889 = f->bHay891 = f->bHay893 = true;
        f->txtValor(108).Text = "?";
        f->TxtTotalSaldo.Text = "?";
        f->Calcular108("108");
        EXPECT_EQ(Texto(108), c.casilla108) << c.nombre;
        EXPECT_EQ(f->TxtTotalSaldo.Text.get(), c.saldo) << c.nombre;
        EXPECT_EQ(Leer(*f), c.banderas) << c.nombre;
    }
}

// The load reads the stored lines once for all the boxes it fills; after it, each run reads
// them again.
TEST_F(Anexos, TheLoadTotalsTheStoredLinesAndLaterRunsReadThemAfresh) {
    // Boxes 103, 105 and 108 are stored as 1, unlike the totals of their lines, so the checks
    // after the load tell a computed total from a stored text.
    Guardar({{"103", "1"}, {"105", "1"}, {"108", "1"}, {"520", "700"}, {"547", "40"}, {"882", "900"},
             {"886", "300"}});
    f = Forma();
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_EQ(Texto(103), "700");
    EXPECT_EQ(Texto(105), "40");
    EXPECT_EQ(Texto(108), "(300)");
    // The lines kept for the load must be dropped when it ends; if they stayed, the runs below
    // would give 700 and (300) again instead of the updated amounts.
    EXPECT_FALSE(f->lineasEnCarga.has_value());

    db().Execute("UPDATE DET SET i_valor = '500' WHERE CASILLA = '520'");
    db().Execute("UPDATE DET SET i_valor = '20' WHERE CASILLA = '886'");
    f->Calcular103105("103");
    f->Calcular108("108");
    EXPECT_EQ(Texto(103), "500");
    EXPECT_EQ(Texto(108), "(20)");
}

TEST_F(Anexos, FlagsFollowTheRowsOfTheLastRun) {
    Guardar({{"882", "100"}, {"893", "200"}});
    f->Calcular108("108");
    // The parentheses around `Banderas{...}` are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(Leer(*f), (Banderas{true, false, false, false, false, true}));
    db().Execute("DELETE FROM DET WHERE CASILLA = '893'");
    EXPECT_TRUE(f->bHay893);  // until the next run
    f->Calcular108("108");
    EXPECT_EQ(Leer(*f), (Banderas{true, false, false, false, false, false}));
    EXPECT_EQ(f->TxtTotalSaldo.Text.get(), "100");
}

}  // namespace
}  // namespace qz
