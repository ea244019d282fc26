// Row counters and the sheet count of a stored return: rows against sheets for every counted
// table, the base totals, the chart of box 870, the donations answer, the chosen copy only,
// and the presence flags.
#include "printout/Contadores.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "printout/Casillas.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Stores rows and box values, runs `ImprimeReporte` on the shared `run` state and compares the
// sheet total it leaves in `giNumHojas`. `Hojas` is the usual way in: its argument decides whether
// the annexes are counted, and a message raised during the printout fails the test. Most cases are
// tables of row counts set just below and just above the point where another sheet starts. The
// database and `run` last for a whole test, so loops empty a table or replace a box before the
// next case. A few tests call the counting functions directly, to tell rows from sheets.
class Contadores : public test::ImpresionPrueba {
  protected:
    // The sheet total of the stored return, as the printout counts it.
    int Hojas(bool conAnexos) {
        run.gbConAnexos = conAnexos;
        // Messages pile up on the desk across calls within one test, so only those added by this
        // printout are reported as failures.
        const std::size_t antes = inst.desk.Messages().size();
        ImprimeReporte(run);
        for (std::size_t i = antes; i < inst.desk.Messages().size(); ++i)
            ADD_FAILURE() << inst.desk.Messages()[i].text;
        return run.giNumHojas;
    }
    void Vaciar(const std::string& tabla) { db().Execute("DELETE FROM " + tabla); }
};

struct CasoFilas {
    std::string tabla;
    std::map<std::string, Value> fijas;
    int filas;
    int hojas;  // added to the return's own sheets
};

TEST_F(Contadores, TheDetailTablesAddTheSheetsOfTheirListsWithoutAnnexes) {
    // The non-domiciled list holds 23 rows on its first sheet and 24 on each later one, so 47 rows
    // still fit two sheets and 48 need a third. The vehicle list holds 23 on each, so its third
    // sheet starts at row 47. The other lists that add sheets break after every 50 rows. Financial
    // operations of kind 3 and reorganization rows of box 279 belong to no list and add nothing.
    const CasoFilas casos[] = {
        {"F935NODOMIC", {}, 1, 1},
        {"F935NODOMIC", {}, 23, 1},
        {"F935NODOMIC", {}, 24, 2},
        {"F935NODOMIC", {}, 47, 2},
        {"F935NODOMIC", {}, 48, 3},
        {"F935VEHIC", {}, 23, 1},
        {"F935VEHIC", {}, 24, 2},
        {"F935VEHIC", {}, 46, 2},
        {"F935VEHIC", {}, 47, 3},
        {"F943DESUSO", {}, 50, 1},
        {"F943DESUSO", {}, 51, 2},
        {"F935PEREXTRA", {}, 51, 2},
        {"F935SOCIOS", {}, 51, 2},
        {"F935MERMAS", {}, 1, 1},
        {"F935MERMAS", {}, 51, 2},
        {"F935DESMEDROS", {}, 51, 2},
        {"F935REGALIAS", {}, 51, 2},
        {"F935ALQUILER", {}, 100, 2},
        {"F935ALQUILER", {}, 101, 3},
        {"F943OPERFIN", {{"ind_tipo_oper", 1}}, 51, 2},
        {"F943OPERFIN", {{"ind_tipo_oper", 2}}, 50, 1},
        {"F943OPERFIN", {{"ind_tipo_oper", 3}}, 5, 0},
        {"F943REOEMP", {{"casilla", "278"}}, 51, 2},
        {"F943REOEMP", {{"casilla", "279"}}, 5, 0},
        {"F935CASEF", {{"Casilla", "301"}}, 60, 0},  // only with annexes
    };
    for (const CasoFilas& c : casos) {
        SCOPED_TRACE(c.tabla + " " + std::to_string(c.filas));
        Filas(c.tabla, c.filas, c.fijas);
        EXPECT_EQ(Hojas(false), kHojasDeclaracion + c.hojas);
        // Without this the rows of one case would add to those of the next one on the same table.
        Vaciar(c.tabla);
    }
}

TEST_F(Contadores, AReturnWithoutRowsHasFiveSheetsAndWithAnnexes16ForChartOneElse18) {
    EXPECT_EQ(Hojas(false), 5);
    EXPECT_EQ(run.giTotalPaginas, 5);
    EXPECT_EQ(Hojas(true), 18);  // box 870 empty
    GrabarCasillas({{"870", "2"}});
    EXPECT_EQ(Hojas(true), 18);
    GrabarCasillas({{"870", "1"}});
    EXPECT_EQ(Hojas(true), 16);
    EXPECT_EQ(Hojas(false), 5);
    // The box is compared as exact text: with a leading blank it no longer selects chart one, and
    // the total returns to 18.
    db().Execute("UPDATE DET SET i_valor = ' 1' WHERE CASILLA = '870'");
    EXPECT_EQ(Hojas(true), 18);
}

TEST_F(Contadores, DonationsAddTheirSheetsOnlyWhenBox819IsOne) {
    const std::pair<std::string, int> respuestas[] = {{"1", 1}, {"0", 0}, {"", 0}, {"11", 0}};
    Filas("F951DONAC", 3);
    for (const auto& [r, hojas] : respuestas) {
        SCOPED_TRACE(r);
        db().Execute("DELETE FROM DET WHERE CASILLA = '819'");
        // The empty answer is tested as a box that has no row at all, not as a row holding an
        // empty text.
        if (!r.empty()) Casilla(kRuc, "819", r);
        EXPECT_EQ(Hojas(false), 5 + hojas);
        // The flag follows the stored rows and not the answer, so it stays true even where box 819
        // keeps the donations from adding a sheet.
        EXPECT_TRUE(run.gbHayDonaciones);
    }
    // The last answer of the loop above was "11", so a row for box 819 exists for this update to
    // change. Were the empty answer last, the update would touch nothing and the counts below
    // would stay at 5.
    db().Execute("UPDATE DET SET i_valor = '1' WHERE CASILLA = '819'");
    for (auto [filas, hojas] : {std::pair{0, 0}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}}) {
        SCOPED_TRACE(filas);
        Vaciar("F951DONAC");
        Filas("F951DONAC", filas);
        EXPECT_EQ(Hojas(false), 5 + hojas);
        EXPECT_EQ(run.gbHayDonaciones, filas > 0);
    }
}

TEST_F(Contadores, TheAnnexListsCountForTheChartOfBox870) {
    struct Caso {
        std::string tabla;
        std::map<std::string, Value> fijas;
        int filas;
        int plan1, plan2;  // sheets added with annexes
    };
    // Boxes 301 and 337 count only under chart one, 361 and 408 only under the other, and 302
    // under neither. Seventy rows of box 103 add nothing to the base total. Hydrocarbon and mining
    // rows take one sheet each and an additions row takes two, while deductions share a sheet by
    // twos and distribution rows by fours: 9 distribution rows give 4 + 4 + 1, three sheets.
    const Caso casos[] = {
        {"F935CASEF", {{"Casilla", "301"}}, 1, 1, 0},
        {"F935CASEF", {{"Casilla", "337"}}, 51, 2, 0},
        {"F935CASEF", {{"Casilla", "361"}}, 50, 0, 1},
        {"F935CASEF", {{"Casilla", "408"}}, 101, 0, 3},
        {"F935CASEF", {{"Casilla", "302"}}, 5, 0, 0},
        {"F935CASEF", {{"Casilla", "103"}}, 70, 0, 0},
        {"F935RTAFTEEXT", {{"casilla", 123}}, 51, 2, 2},
        {"F935RTAFTEEXT", {{"casilla", 124}}, 5, 0, 0},
        {"F951CREDITOS", {{"casilla", "125"}}, 1, 1, 1},
        {"F951CREDITOS", {{"casilla", "136"}}, 51, 2, 2},
        {"F941HIDROCAR", {}, 3, 3, 3},
        {"F941MINERIA", {}, 2, 2, 2},
        {"F943ADMINH", {}, 2, 4, 4},
        {"F943DEMINH", {}, 1, 1, 1},
        {"F943DEMINH", {}, 2, 1, 1},
        {"F943DEMINH", {}, 3, 2, 2},
        {"F943DEMINH", {}, 4, 2, 2},
        {"F941DISLEG", {}, 4, 1, 1},
        {"F941DISLEG", {}, 5, 2, 2},
        {"F941DISLEG", {}, 8, 2, 2},
        {"F941DISLEG", {}, 9, 3, 3},
        {"F943OTRAS", {}, 50, 1, 1},
        {"F943OTRAS", {}, 51, 2, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + " " + std::to_string(c.filas));
        Filas(c.tabla, c.filas, c.fijas);
        db().Execute("DELETE FROM DET WHERE CASILLA = '870'");
        GrabarCasillas({{"870", "1"}});
        EXPECT_EQ(Hojas(true), 16 + c.plan1);
        // The same rows are counted without annexes between the two charts, to show that none of
        // these tables reaches the plain return's total.
        EXPECT_EQ(Hojas(false), 5);
        db().Execute("UPDATE DET SET i_valor = '2' WHERE CASILLA = '870'");
        EXPECT_EQ(Hojas(true), 18 + c.plan2);
        Vaciar(c.tabla);
    }
}

TEST_F(Contadores, ThreeLotsAndTwoAdditionRowsAddThreeAndFourSheets) {
    GrabarCasillas({{"870", "1"}});
    Filas("F941HIDROCAR", 3);
    Filas("F943ADMINH", 2);
    EXPECT_EQ(Hojas(true), 16 + 3 + 4);
    // The two counters differ in unit from the sheets: three lots give 3 and three sheets, but two
    // addition rows give 2 while they take four sheets.
    EXPECT_EQ(CuentaAnexosHidrocarburos(run), 3);
    EXPECT_EQ(CuentaAdicionesMH(run), 2);
}

TEST_F(Contadores, TheListsOfBoxes103And105CountOneSheetWithoutRows) {
    // The counters are called here without `ImprimeReporte`, so the boxes are loaded into `run` by
    // hand first.
    CargaCasillas(run);
    EXPECT_EQ(CuentaAnexoCasilla(run, 103), 1);
    EXPECT_EQ(CuentaAnexoCasilla(run, 105), 1);
    EXPECT_EQ(CuentaAnexoCasilla(run, 301), 0);
    Filas("F935CASEF", 2, {{"Casilla", "301"}});
    Filas("F935CASEF", 1, {{"Casilla", "304"}});
    // Two rows of box 301 share one sheet, and the row of box 304 is left out by the box filter.
    // `CuentaFilas` then returns the rows themselves, 2, for the same box.
    EXPECT_EQ(CuentaAnexoCasilla(run, 301), 1);
    EXPECT_EQ(CuentaFilas(run, "F935CASEF", "VAL(CASILLA) = ?", {Value(301)}), 2);
}

TEST_F(Contadores, ASentReturnCountsOnlyTheRowsOfItsCorrelative) {
    // Both answers are stored before the two sendings so that each sent copy has them; the
    // expected 16 and the donations sheet of "002" depend on that.
    GrabarCasillas({{"870", "1"}, {"819", "1"}});
    Enviar("001");
    Enviar("002");
    for (const char* t : {"F935NODOMIC", "F935VEHIC", "F951DONAC", "F941HIDROCAR", "F943DEMINH"}) {
        Filas(t, 30);  // saved
        Filas(t, 2, {}, "002");
    }
    Filas("F935VEHIC", 24, {}, "001");
    Filas("F941HIDROCAR", 1, {}, "001");
    Filas("F935CASEF", 60, {{"Casilla", "301"}});
    Filas("F935CASEF", 1, {{"Casilla", "301"}}, "001");
    Filas("F935RTAFTEEXT", 1, {{"casilla", "123"}}, "001");

    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    // Copy "001" has 24 vehicle rows, which make two sheets, and no non-domiciled or donation
    // rows. The 30 saved rows and the 2 of "002" must not leak into its count or its flags.
    EXPECT_EQ(Hojas(false), 5 + 2);
    EXPECT_FALSE(run.gbHayNoDomiciliados);
    EXPECT_FALSE(run.gbHayDonaciones);
    EXPECT_TRUE(run.gbHayVehiculos);
    // Beyond the vehicles' two sheets, the annexes add one hydrocarbon lot, one list for box 301
    // and one for box 123. The 60 saved rows of box 301 would have given two.
    EXPECT_EQ(Hojas(true), 16 + 2 + 1 + 1 + 1);
    run.gsCorrel = "002";
    EXPECT_EQ(Hojas(false), 5 + 1 + 1 + 1);
}

TEST_F(Contadores, PrintingWithoutAnnexesStillSetsEveryPresenceFlag) {
    GrabarCasillas({{"819", "0"}});
    for (const char* t : {"F935NODOMIC", "F943DESUSO", "F935PEREXTRA", "F935SOCIOS", "F935MERMAS",
                          "F935DESMEDROS", "F935REGALIAS", "F935ALQUILER", "F935VEHIC", "F951DONAC"})
        Filas(t, 1);
    Filas("F943OPERFIN", 1, {{"ind_tipo_oper", 1}});
    // Both operations go into the same table, so the second gets a row number of its own to keep
    // their keys apart.
    Filas("F943OPERFIN", 1, {{"ind_tipo_oper", 2}, {"correl_cont", 9}});
    Filas("F943REOEMP", 1, {{"casilla", "278"}});
    // Thirteen lists have rows but only twelve add a sheet, because box 819 is "0". The donations
    // flag is still expected among those checked below.
    EXPECT_EQ(Hojas(false), 5 + 12);
    for (bool RunState::*f :
         {&RunState::gbHayNoDomiciliados, &RunState::gbHayDesuso, &RunState::gbHayPerdidasExtraord,
          &RunState::gbHaySocios, &RunState::gbHayMermas, &RunState::gbHayDesmedros, &RunState::gbHayRegalias,
          &RunState::gbHayOperFinAdministradas, &RunState::gbHayOperFinTerceros, &RunState::gbHayAlquileres,
          &RunState::gbHayReorganizacion, &RunState::gbHayVehiculos, &RunState::gbHayDonaciones})
        EXPECT_TRUE(run.*f);

    // The next printout of a return without rows clears them all.
    run.gsRuc = test::kOtroRuc;
    EXPECT_EQ(Hojas(false), 5);
    EXPECT_FALSE(run.gbHayVehiculos);
    EXPECT_FALSE(run.gbHayOperFinTerceros);
    EXPECT_FALSE(run.gbHayDonaciones);
}

TEST(HojasPara, RowsAgainstSheets) {
    struct Caso {
        int filas, primera, siguientes, hojas;
    };
    // The first sheet takes `primera` rows and each later one `siguientes`, and a part-filled
    // sheet counts as whole. For 48 rows, 23 + 24 = 47 leaves one row for a third sheet; zero or
    // negative row counts give no sheet.
    for (const Caso& c : {Caso{0, 50, 50, 0}, Caso{-1, 50, 50, 0}, Caso{1, 50, 50, 1}, Caso{50, 50, 50, 1},
                          Caso{51, 50, 50, 2}, Caso{23, 23, 24, 1}, Caso{24, 23, 24, 2}, Caso{47, 23, 24, 2},
                          Caso{48, 23, 24, 3}, Caso{3, 2, 2, 2}, Caso{9, 4, 4, 3}})
        EXPECT_EQ(HojasPara(c.filas, c.primera, c.siguientes), c.hojas) << c.filas;
    // The running total is held to the 16-bit signed range: 32767 is the last value accepted and
    // one more throws instead of wrapping.
    EXPECT_EQ(SumaHojas(32000, 767), 32767);
    EXPECT_THROW(SumaHojas(32000, 768), OverflowError);
}

}  // namespace
}  // namespace qz
