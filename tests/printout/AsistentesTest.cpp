// The box assistants' schedules in the file that ImprimeReporte writes with annexes, against
// golden sheets written from the layout tables; the dispatch on the box text, the sheets of
// each call, the saved or sent copy and Null cells.
#include "printout/Asistentes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Sheets of a printout with annexes: the return's five, then those of the assistants of boxes
// 103 to 486 with the two empty lists of 103 and 105 (six).
constexpr int kHoja317 = 11;  // chart "1": 317 and 328 follow
// Chart "1" has two asset sheets, 11 and 12, so box 126 falls on 13, with boxes 128 and 131 after
// it on 14 and 15. Chart "2" has four asset sheets, which moves box 126 to 15.
constexpr int kHoja126Plan1 = 13;

// The row helpers are public, and GrabarCasillas is re-exported as public, because the table in
// TotalsAndAmountsFollowTheirRules calls them from lambdas through an Asistentes&, where protected
// members could not be reached even from a derived test.
class Asistentes : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        ImpresionPrueba::SetUp();
        run.gbConAnexos = true;
    }

  public:
    // One row as the assistants store it: every amount the empty text unless given, the
    // factor Null unless given.
    void Fila(const std::string& tabla, std::map<std::string, Value> columnas,
              const std::string& correl = {}) {
        // Key columns get no default here, so a row never reaches Filas with a blanked key. The
        // names must stay in upper case, since each field name is upper-cased before the lookup.
        static const std::set<std::string> kClave{"TIP_DOC_D", "DOC_ID_D", "PERIODO", "FORMULARIO",
                                                  "CORREL",    "SEMANA",   "CNUMERO"};
        std::map<std::string, Value> fijas;
        for (const auto& f : db().Fields(tabla)) {
            if (kClave.contains(UCase(f.name))) continue;
            fijas[f.name] = f.type == FieldType::Text ? Value("") : Value::Null();
        }
        // The map compares names by case, but a caller may spell a column differently from the
        // table. The default is therefore removed by a case-blind match first; otherwise the same
        // column could be in the map twice, once with the default and once with the given value.
        for (auto& [c, v] : columnas) {
            for (auto it = fijas.begin(); it != fijas.end(); ++it)
                if (UCase(it->first) == UCase(c)) {
                    // Erasing invalidates the iterator, so the loop has to stop here.
                    fijas.erase(it);
                    break;
                }
            fijas[c] = v;
        }
        Filas(tabla, 1, fijas, correl);
    }
    // Stores the row of one asset class in one box's schedule. The class picks the printed line:
    // the opening balance of class 1 is looked up at y 2510, that of class 3 at 3860. An empty
    // correl means the saved return.
    void Clase(const std::string& tabla, const std::string& casilla, int clase,
               std::map<std::string, Value> columnas, const std::string& correl = {}) {
        columnas["casilla"] = casilla;
        columnas["claseact"] = std::to_string(clase);
        Fila(tabla, std::move(columnas), correl);
    }
    // Stores one month, given as year and month in perPag. The kind in tipo decides the sheet: "7"
    // goes to box 126, "4" and "8" to two tables on the sheet of box 128, and "9" to box 131.
    void Mes(const std::string& perPag, const std::string& tipo, std::map<std::string, Value> columnas,
             const std::string& correl = {}) {
        columnas["per_pag"] = perPag;
        columnas["tipo_asist"] = tipo;
        Fila("ACTA", std::move(columnas), correl);
    }
    // Box 870 chooses the asset sheets: "1" prints boxes 317 and 328, "2" prints 380 to 383. The
    // sheet numbers used with this helper hold for chart "1" only.
    void PlanUno() { GrabarCasillas({{"870", "1"}}); }
    using ImpresionPrueba::GrabarCasillas;
};

// ---- Golden sheets

TEST_F(Asistentes, TheCostAndDepreciationSchedulesMatchTheirGoldenSheets) {
    PlanUno();
    Clase("F935MOV_IME", "317", 1, {{"SaldoIni", "250000"}, {"AdiCompMej", "12500"}, {"SaldoFin", "262500"}});
    // The figures balance: 1234567 + 100000 + 50000 + 25000 - 3000 - 1500 = 1405067, the stored
    // closing balance. Keep that when changing an amount, together with the golden sheet.
    Clase("F935MOV_IME", "317", 3,
          {{"SaldoIni", "1234567"},
           {"AdiCompMej", "100000"},
           {"AdiAportes", "50000"},
           {"AdiCosto", "0"},
           {"AdiIncRevVol", "25000"},
           {"AdiOtras", "-3000"},
           {"RetVentas", "-1500"},
           {"RetOtros", "0"},
           {"SaldoFin", "1405067"}});
    // This retirement is stored with a positive sign, unlike the -1500 of class 3, so the sheet
    // covers both. The balance still falls: 3000000 - 2500000 = 500000.
    Clase("F935MOV_IME", "317", 5,
          {{"SaldoIni", "3000000"}, {"RetVentas", "2500000"}, {"SaldoFin", "500000"}});
    // The charges of the year are 8000 + 1200 = 9200, and 80000 + 9200 - 700 gives the closing
    // 88500.
    Clase("F935MOVDA_IME", "328", 2,
          {{"SaldoIni", "80000"},
           {"Deprec", "10"},
           {"CarDPSaldoIni", "8000"},
           {"CarDPCompMej", "1200"},
           {"CarDPTotCarPer", "9200"},
           {"RetVentas", "-700"},
           {"SaldoFin", "88500"}});
    // Stored zeros, as opposed to the empty text of the columns not given.
    Clase("F935MOVDA_IME", "328", 4, {{"SaldoIni", "0"}, {"Deprec", "0"}, {"SaldoFin", "0"}});
    Clase("F935MOVDA_IME", "328", 9,
          {{"SaldoIni", "5000"},
           {"Deprec", "12.5"},
           {"CarDPOtras", "-6000"},
           {"CarDPTotCarPer", "-6000"},
           {"SaldoFin", "-1000"}});
    Imprimir();
    Compara(kHoja317, kHoja317, "asistente_317.prn");
    Compara(kHoja317 + 1, kHoja317 + 1, "asistente_328.prn");
}

TEST_F(Asistentes, TheMonthlySchedulesMatchTheirGoldenSheets) {
    PlanUno();
    // The adjustment boxes agree with box 127: 15000 - 2000 = 13000.
    GrabarCasillas({{"202", "15000"}, {"203", "-2000"}, {"127", "13000"}});
    Mes("201001", "4", {{"saluti", "1000"}, {"compen", "200"}, {"otrcre", "50"}, {"pago_r", "3000"}});
    Mes("201003", "4", {{"pago_r", "2500.5"}});
    Mes("201102", "4", {{"pago_r", "-400"}});
    Mes("201006", "8", {{"saluti", "1234567.49"}});
    Mes("201104", "8", {{"saluti", "800"}});
    Mes("201004", "7", {{"saluti", "10000"}, {"factor", 0.5}});
    Mes("201005", "7", {{"saluti", "-100"}, {"factor", 2.0}});
    // The amount is text with a blank on each side, so this row also covers reading a padded
    // number.
    Mes("201012", "7", {{"saluti", " 2000 "}, {"factor", 1.2345}});
    Mes("201004", "4", {{"saluti", "777"}});  // another kind in a month of box 126
    Mes("201001", "9", {{"saluti", "999"}});  // before March: not listed
    Mes("201003", "9", {{"saluti", "700"}});
    Mes("201104", "9", {{"saluti", "300"}});
    Imprimir();
    Compara(kHoja126Plan1, kHoja126Plan1, "asistente_126.prn");
    Compara(kHoja126Plan1 + 1, kHoja126Plan1 + 1, "asistente_128.prn");
    Compara(kHoja126Plan1 + 2, kHoja126Plan1 + 2, "asistente_131.prn");
}

// ---- Dispatch and sheets

class AsistenteSolo : public Asistentes {
  protected:
    // Calls ImprimeAsistente alone on a file of its own, from giHoja `desde`.
    std::vector<std::string> Llamar(std::string_view casilla, int desde = 3) {
        // Imprimir is not used here, so the boxes have to be loaded before the assistant is
        // called.
        CargaCasillas(run);
        run.giHoja = static_cast<std::int16_t>(desde);
        {
            // The inner block closes and destroys the writer before Lineas reads the file back.
            EscritorReporte e(run, Archivo(), kAnchoDeclaracion);
            Reporte r{run, e, SeccionesDeclaracion()};
            ImprimeAsistente(r, casilla);
            e.Cerrar();
        }
        return Lineas();
    }
};

// The test stores no box 870 itself: sheets of both charts are asked for in turn, so the choice
// rests on the text passed. Starting from giHoja 3, the call must step to 4 and mark its lines
// with 4.
TEST_F(AsistenteSolo, EachBoxOfTheTableWritesOneSheetAndAnyOtherTextNothing) {
    struct Caso {
        std::string casilla;
        std::string titulo;  // at (350, 620) for the fixed assets, at (350, 890) for the others
    };
    const Caso casos[] = {
        {"317", "IX.-  ASISTENTE DE LA CASILLA 317 (MOVIMIENTO DE INMUEBLES, MAQUINARIA Y  EQUIPO)"},
        {"380", "IX.-  ASISTENTE DE LA CASILLA 380 (MOVIMIENTO DE INVERSIONES INMOBILIARIAS)"},
        {"381",
         "IX.-  ASISTENTE DE LA CASILLA 381 (MOVIMIENTO DE ACTIVOS ADQUIRIDOS EN ARRENDAMIENTO FINANCIERO)"},
        {"382", "IX.-  ASISTENTE DE LA CASILLA 382 (MOVIMIENTO DE INMUEBLES, MAQUINARIA Y  EQUIPO)"},
        {"328",
         "X .-  ASISTENTE DE LA CASILLA 328 (MOV. DE LA DEPREC. ACUMULADA INMUEBLES, MAQUINARIA Y  EQUIPO)"},
        {"383",
         "X .-  ASISTENTE DE LA CASILLA 383 (MOV. DE LA DEPREC.INVER.INMOB, ACTIVOS ADQUIRIDOS EN ARREND. "
         "FINANC. E IME ACUM.)"},
        {"126", "XI .-  ASISTENTE DE LA CASILLA 126 "},
        {"128", "XII.-  ASISTENTE DE LA CASILLA 128 (Pagos a cuenta mensuales del Ejercicio)"},
        {"131", "ASISTENTE DE LA CASILLA 131"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        const auto lineas = Llamar(c.casilla, 3);
        EXPECT_EQ(run.giHoja, 4);
        ASSERT_FALSE(lineas.empty());
        EXPECT_EQ(lineas.front(), "pNuevaHoja");
        EXPECT_EQ(Cuenta("pNuevaHoja"), 1);
        for (const std::string& l : lineas) {
            if (l == "pNuevaHoja") continue;
            EXPECT_TRUE(l.ends_with("|4|")) << l;
        }
        const int y = c.casilla[0] == '1' ? 890 : 620;
        EXPECT_EQ(Texto(350, y, 4), c.titulo);
    }
    // The match is exact: a blank, a leading zero or an extra digit is enough to miss, and so are
    // boxes without a sheet of their own. A miss leaves the file empty and giHoja at 7.
    for (const std::string casilla : {" 317", "0317", "317 ", "3170", "", "129", "130", "127", "870"}) {
        SCOPED_TRACE("[" + casilla + "]");
        EXPECT_TRUE(Llamar(casilla, 7).empty());
        EXPECT_EQ(run.giHoja, 7);
    }
}

TEST_F(Asistentes, TheSecondChartPrintsBoxes380To383EachWithItsOwnRows) {
    GrabarCasillas({{"870", "2"}});
    const std::string cajas[] = {"317", "380", "381", "382"};
    // Each box gets its own amount, 1,000 for 317 up to 4,000 for 382, so a sheet that read
    // another box's rows would show it. The rows of 317 and 328 are stored too but must not print
    // under this chart.
    for (std::size_t i = 0; i < std::size(cajas); ++i)
        Clase("F935MOV_IME", cajas[i], 1, {{"SaldoIni", std::to_string(1000 * (i + 1))}});
    Clase("F935MOVDA_IME", "328", 1, {{"SaldoIni", "9000"}});
    Clase("F935MOVDA_IME", "383", 1, {{"SaldoIni", "8000"}});
    Imprimir();
    struct Caso {
        int hoja;
        std::string casilla, saldo;
    };
    const Caso casos[] = {
        {11, "380", "2,000"}, {12, "381", "3,000"}, {13, "382", "4,000"}, {14, "383", "8,000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        EXPECT_NE(Texto(350, 620, c.hoja)->find("CASILLA " + c.casilla + " ("), std::string::npos);
        EXPECT_EQ(Texto(2050, 2510, c.hoja), PadLeft(c.saldo, 14));
        EXPECT_EQ(Texto(4650, 14120, c.hoja), "TOTAL Casilla " + c.casilla);
    }
    EXPECT_NE(Texto(350, 890, 15)->find("CASILLA 126"), std::string::npos);
    // Counting the titles over the whole file, not on one sheet, shows that the sheets of chart
    // "1" are nowhere in it.
    EXPECT_EQ(Cuenta("pPos|350|620|IX.-  ASISTENTE DE LA CASILLA 317"), 0);
    EXPECT_EQ(Cuenta("pPos|350|620|X .-  ASISTENTE DE LA CASILLA 328"), 0);
}

TEST_F(Asistentes, TheSheetsWrittenAreTheSheetsCounted) {
    for (const std::string plan : {"1", "2"}) {
        SCOPED_TRACE(plan);
        BorrarCasillas();
        GrabarCasillas({{"870", plan}});
        Imprimir();
        const int asistentes = (plan == "1" ? 2 : 4) + 3;
        // Chart "1" adds 2 + 3 sheets to the 10 before and ends at 15; chart "2" adds 4 + 3 and
        // ends at 17.
        EXPECT_EQ(run.giHoja, kHoja317 - 1 + asistentes);
        // Sheets are numbered from 0 and the first has no pNuevaHoja line, so the count of those
        // lines equals the last sheet number, and giNumHojas is one more.
        EXPECT_EQ(Cuenta("pNuevaHoja") + 1, run.giHoja + 1);
        EXPECT_EQ(run.giNumHojas, run.giHoja + 1);
    }
}

// ---- Values

TEST_F(Asistentes, TotalsAndAmountsFollowTheirRules) {
    struct Caso {
        std::string nombre;
        std::function<void(Asistentes&)> datos;
        int x, y, hoja;
        std::string texto;
    };
    const Caso casos[] = {
        {"a cost total below zero prints 0",
         [](Asistentes& a) {
             a.Clase("F935MOV_IME", "317", 2, {{"SaldoFin", "-5000"}});
             a.Clase("F935MOV_IME", "317", 7, {{"SaldoFin", "1000"}});
         },
         7550, 14120, 11, PadLeft("0", 19)},
        {"decimals go to whole units, halves away from zero",
         [](Asistentes& a) {
             // By the rule in the name, 1000.5 becomes 1001 and -0.5 becomes -1, which add to
             // 1,000. Rounding both halves upward would give 1,001.
             a.Clase("F935MOV_IME", "317", 1, {{"SaldoFin", "1000.5"}});
             a.Clase("F935MOV_IME", "317", 2, {{"SaldoFin", "-0.5"}});
         },
         7550, 14120, 11, PadLeft("1,000", 19)},
        {"a million retired prints without grouping",
         [](Asistentes& a) {
             a.Clase("F935MOV_IME", "317", 6, {{"RetOtros", "-1234567"}});
         },
         6500, 6750 + 5480, 11, PadLeft("(1234567)", 14)},
        {"an empty rate prints blanks",
         [](Asistentes& a) {
             a.Clase("F935MOVDA_IME", "328", 1, {{"SaldoIni", "5"}});
         },
         3550, 2510, 12, Space(14)},
        {"a depreciation total below zero prints 0",
         [](Asistentes& a) {
             a.Clase("F935MOVDA_IME", "328", 8, {{"SaldoFin", "-1"}});
         },
         7550, 14120, 12, PadLeft("0", 19)},
        {"factor times payment",
         [](Asistentes& a) {
             // 3333 x 0.3333 = 1110.8889, printed as 1,111. July is three lines below April, the
             // first month of this sheet.
             a.Mes("201007", "7", {{"saluti", "3333"}, {"factor", 0.3333}});
         },
         3250, 1970 + 270 * 3, 13, PadLeft("1,111", 14)},
        {"a Null factor counts as 0",
         [](Asistentes& a) {
             a.Mes("201007", "7", {{"saluti", "3333"}});
         },
         3250, 1970 + 270 * 3, 13, PadLeft("0", 14)},
        {"a negative box 126 total prints 0",
         [](Asistentes& a) {
             // The total, 1000 x -1 = -1000, prints as 0. It stands at 1970 + 270 x 9 = 4400,
             // right under the nine months from April to December.
             a.Mes("201009", "7", {{"saluti", "1000"}, {"factor", -1.0}});
         },
         2700, 4400, 13, PadLeft("0", 19)},
        {"a month with decimals adds as printed",
         [](Asistentes& a) {
             // Each amount is rounded before it is added: 1 + 1 + 10 = 12. Adding first would give
             // 11.4 and print 11.
             a.Mes("201101", "4", {{"saluti", "0.5"}, {"compen", "0.5"}});
             a.Mes("201102", "4", {{"otrcre", "10.4"}});
         },
         9300, 6290, 14, PadLeft("12", 19)},
        {"a negative month keeps its sign",
         [](Asistentes& a) {
             a.Mes("201008", "8", {{"saluti", "-2500"}});
         },
         1300, 7910 + 270 * 7, 14, PadLeft("-2,500", 14)},
        {"a negative withholding total prints 0",
         [](Asistentes& a) {
             a.Mes("201008", "8", {{"saluti", "-2500"}});
         },
         770, 12230, 14, PadLeft("0", 19)},
        {"box 127 positive in 16",
         [](Asistentes& a) {
             a.GrabarCasillas({{"204", "1234567"}});
         },
         9000, 13580, 14, PadLeft("1,234,567", 16)},
        {"box 127 negative in 17",
         [](Asistentes& a) {
             a.GrabarCasillas({{"127", "-45"}});
         },
         9000, 13850, 14, PadLeft("(45)", 17)},
        {"the next year's April of box 131",
         [](Asistentes& a) {
             a.Mes("201104", "9", {{"saluti", "5"}});
         },
         1300, 1970 + 270 * 13, 15, PadLeft("5", 14)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rows and boxes of the previous case would change the totals, so both are cleared.
        // PlanUno must come after BorrarCasillas, which removes box 870 as well.
        for (const char* t : {"F935MOV_IME", "F935MOVDA_IME", "ACTA"})
            db().Execute(std::string("DELETE FROM ") + t);
        BorrarCasillas();
        PlanUno();
        c.datos(*this);
        Imprimir();
        EXPECT_EQ(Texto(c.x, c.y, c.hoja), c.texto);
    }
    // The months of the next year are labelled with it.
    EXPECT_EQ(Texto(400, 1970 + 270 * 13, 15), "04-2011");
    EXPECT_EQ(Texto(400, 1970 + 270 * 15, 14), "04-2011");
    EXPECT_EQ(Texto(400, 1970, 13), "04-2010");
}

// ---- Saved or sent copy, Null cells

TEST_F(Asistentes, ASentReturnReadsOnlyItsCorrelativeAndASavedOneNone) {
    // Box 870 is saved before the two Enviar calls so that the sent copies hold the chart as well.
    PlanUno();
    Enviar("001");
    Enviar("002");
    Clase("F935MOV_IME", "317", 1, {{"SaldoIni", "100"}});
    Clase("F935MOV_IME", "317", 1, {{"SaldoIni", "200"}}, "001");
    Clase("F935MOV_IME", "317", 1, {{"SaldoIni", "300"}}, "002");
    // Only correlative "002" has a row for box 328, so the saved printout further down must show
    // blanks there and not 400.
    Clase("F935MOVDA_IME", "328", 1, {{"SaldoIni", "400"}}, "002");
    Mes("201005", "4", {{"saluti", "10"}});
    Mes("201005", "4", {{"saluti", "20"}}, "001");
    Mes("201005", "4", {{"saluti", "30"}}, "002");
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "002";
    Imprimir();
    EXPECT_EQ(Texto(2050, 2510, 11), PadLeft("300", 14));
    EXPECT_EQ(Texto(2050, 2510, 12), PadLeft("400", 14));
    EXPECT_EQ(Texto(1150, 1970 + 270 * 4, 14), PadLeft("30", 14));

    // gsCorrel stays at "002" on purpose: the flag alone must bring back the saved rows.
    run.gbImprimirEnviadas = false;
    Imprimir();
    EXPECT_EQ(Texto(2050, 2510, 11), PadLeft("100", 14));
    EXPECT_EQ(Texto(2050, 2510, 12), Space(14));
    EXPECT_EQ(Texto(1150, 1970 + 270 * 4, 14), PadLeft("10", 14));
}

TEST_F(Asistentes, NullCellsPrintBlanksAndThePrintoutReachesItsEnd) {
    PlanUno();
    // An explicit Null replaces the empty text that Fila would otherwise store.
    Clase("F935MOV_IME", "317", 3,
          {{"SaldoIni", Value::Null()}, {"RetVentas", Value::Null()}, {"SaldoFin", Value::Null()}});
    Clase("F935MOVDA_IME", "328", 3, {{"Deprec", Value::Null()}, {"SaldoFin", Value::Null()}});
    Mes("201004", "7", {{"saluti", Value::Null()}, {"factor", Value::Null()}});
    Mes("201004", "4", {{"saluti", Value::Null()}, {"pago_r", Value::Null()}});
    Mes("201004", "9", {{"saluti", Value::Null()}});
    Imprimir();
    EXPECT_EQ(Texto(2050, 3860, 11), Space(14));
    // Space(14) is a blank cell that was written; nullopt means that nothing was written at this
    // position.
    EXPECT_EQ(Texto(5050, 10610, 11), std::nullopt);  // no retirement of class 3
    EXPECT_EQ(Texto(3550, 3860, 12), Space(14));
    // A Null does not print alike everywhere: the amounts of boxes 126 and 128 checked here show
    // 0, while that of box 131 shows blanks.
    EXPECT_EQ(Texto(1300, 1970, 13), PadLeft("0", 14));
    EXPECT_EQ(Texto(9850, 1970 + 270 * 3, 14), PadLeft("0", 14));
    EXPECT_EQ(Texto(1300, 1970 + 270, 15), Space(14));
    const auto lineas = Lineas();
    // Checked first because size() - 2 would wrap around on a shorter file. The two closing lines
    // show that the printout ran to its end despite the Nulls.
    ASSERT_GE(lineas.size(), 2u);
    EXPECT_TRUE(lineas[lineas.size() - 2].starts_with("<!nHojas!>"));
    EXPECT_TRUE(lineas.back().starts_with("<!Color!>"));
    EXPECT_EQ(run.giHoja, 15);
}

}  // namespace
}  // namespace qz
