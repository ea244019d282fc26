// The hydrocarbon lot annex as the user types: the calculation chains, the rules of boxes 17 and
// 23, the loss carry-forward choice, the REI question, key filters and focus formats, and what
// the assistants behind boxes 14, 18 and 19 get and give back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/annexes/AnexoMineroHidro.h"
#include "platform/util/Util.h"
#include "shell/Servicios.h"
#include "tests/details/HidrocarburosPrueba.h"

namespace qz {
namespace {

using test::Apertura;
using test::Foco;
using test::kTituloHidro;

// A script given to Nuevo or Modificar may leave the annex open: Cerrar then presses CmdCancelar
// and answers No if there are changes to ask about. Teclear types as a user and tabs out, so the
// box ends in its display form, while a test that sets Text directly skips the key filter.
class HidroEntrada : public test::HidrocarburosPrueba {};

// ---- calculation chains ------------------------------------------------------------------------

struct CasoCadena {
    const char* nombre;
    std::vector<std::pair<int, std::string>> teclas;  // box, keys typed (then Tab)
    std::map<int, std::string> esperado;
    bool abrirOtros = true;  // the opener allows box 17
};

// Box 8 less 9, plus 10 and 11, less 12 and 13 gives the result, shown in 15 as a profit or in 16
// as a loss: 1,000 - 100 + 50 + 30 - 20 = 960. Box 20 takes off box 17, and box 24 takes off 22
// and 23 without going below 0: 1,000 - 100 = 900, then 900 - 50 = 850. Box 27 is the larger of
// box 26 and the rate in 25 applied to 24, so a minimum of 40,000 stands even in a loss.
TEST_F(HidroEntrada, TypedAmountsFlowThroughTheResultTotalsNetIncomeAndTax) {
    // Halves round up to whole amounts: 1,005 at 30 % is 301.5, giving 302; 1,001 at 30.5 % is
    // 305.305, giving 305; 1,000,005 at 10 % is 100,000.5, giving 100,001.
    const CasoCadena casos[] = {
        {"a loss",
         {{8, "1000"}, {9, "1500"}},
         {{15, "0"}, {16, "(500)"}, {17, ""}, {20, "0"}, {21, "(500)"}, {23, ""}, {24, "0"}, {27, "0"}}},
        {"a loss with a minimum tax",
         {{8, "1000"}, {9, "1500"}, {26, "40000"}},
         {{16, "(500)"}, {24, "0"}, {27, "40,000"}}},
        {"a profit",
         {{8, "100000"}},
         {{15, "100,000"}, {16, "(0)"}, {20, "100,000"}, {21, "(0)"}, {24, "100,000"}, {27, "0"}}},
        {"a profit at 30 %", {{8, "100000"}, {25, "30"}}, {{24, "100,000"}, {25, "30.00"}, {27, "30,000"}}},
        {"the minimum above the tax", {{8, "100000"}, {25, "30"}, {26, "40000"}}, {{27, "40,000"}}},
        {"the minimum below the tax", {{8, "100000"}, {25, "30"}, {26, "20000"}}, {{27, "30,000"}}},
        {"a half goes up", {{8, "1005"}, {25, "30"}}, {{27, "302"}}},
        {"a rate with decimals", {{8, "1001"}, {25, "30.5"}}, {{25, "30.50"}, {27, "305"}}},
        {"an exact product", {{8, "1000005"}, {25, "10"}}, {{27, "100,001"}}},
        {"cost subtracted once", {{8, "5000"}, {9, "1234"}}, {{9, "(1,234)"}, {15, "3,766"}, {24, "3,766"}}},
        {"every input of the result",
         {{8, "1000"}, {9, "100"}, {10, "50"}, {11, "30"}, {13, "20"}},
         {{15, "960"}, {16, "(0)"}, {20, "960"}}},
        {"negative REI subtracts", {{8, "1000"}, {12, "300"}}, {{12, "(300)"}, {15, "700"}}},
        {"other contracts and prior losses",
         {{8, "1000"}, {17, "100"}, {22, "50"}},
         {{17, "(100)"}, {20, "900"}, {21, "(0)"}, {22, "(50)"}, {24, "850"}}},
        {"Amazon investments against the income", {{8, "1000"}, {23, "200"}}, {{23, "(200)"}, {24, "800"}}},
        {"prior losses beyond the income", {{8, "100"}, {22, "500"}}, {{24, "0"}}},
    };
    for (const CasoCadena& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo(
            [&](frmDetalleHidrocarburos& f) {
                for (const auto& [casilla, teclas] : c.teclas) Teclear(f, casilla, teclas);
                f.txtvalor(0).UserFocus();  // the box after the last one typed shows its display form
                for (const auto& [casilla, texto] : c.esperado)
                    EXPECT_EQ(f.txtvalor(casilla).Text.get(), texto) << casilla;
            },
            "0", "1", c.abrirOtros ? "1" : "0");
    }
}

TEST_F(HidroEntrada, ALossClosesBoxes17And23AndAProfitOpensThemAgain) {
    Nuevo([&](frmDetalleHidrocarburos& f) {
        Teclear(f, 8, "1000");
        EXPECT_TRUE(f.txtvalor(23).Enabled.get());
        EXPECT_EQ(f.txtvalor(23).BackColor.get(), vbWhite);
        // Both boxes get an amount first, so that the loss below has something to clear.
        Teclear(f, 17, "100");
        Teclear(f, 23, "100");
        Teclear(f, 9, "2000");  // a loss
        for (int i : {17, 23}) {
            EXPECT_EQ(f.txtvalor(i).Text.get(), "") << i;
            EXPECT_FALSE(f.txtvalor(i).Enabled.get()) << i;
            EXPECT_EQ(f.txtvalor(i).BackColor.get(), vbButtonFace) << i;
        }
        // Box 9 is emptied without keys or Tab: the recalculation follows the text change itself,
        // and the result is again a profit of 1,000.
        f.txtvalor(9).Text = "";
        for (int i : {17, 23}) {
            EXPECT_TRUE(f.txtvalor(i).Enabled.get()) << i;
            EXPECT_EQ(f.txtvalor(i).BackColor.get(), vbWhite) << i;
        }
    });
}

// ---- the loss carry-forward choice ---------------------------------------------------------

struct CasoSistema {
    const char* nombre;
    const char* perdida;  // net sales and cost of sales give box 21
    const char* previas;  // box 22 as typed
    const char* plazo;    // box 4
    const char* vigencia;
    // abierta is the frame and its two options enabled; obligatoria is bobliga, true here only for
    // a loss under a recent agreement with no prior losses.
    bool abierta, obligatoria;
};

// A loss under an agreement dated 31/12/2003 or later opens the choice and makes it obligatory,
// but prior losses beside that loss close it. An older agreement opens it without obligation if
// its term ends in 2010: 30/12/2003 plus 7 years does, plus 6 does not. A date before 1950 keeps
// it closed even when the sum fits, as 1949 + 61 = 2010.
TEST_F(HidroEntrada, TheLossSystemOpensByDatesTermsAndLosses) {
    const CasoSistema casos[] = {
        {"loss, recent agreement", "1000", "", "", "15/06/2005", true, true},
        {"loss, first recent day", "1000", "", "", "31/12/2003", true, true},
        {"loss, older, term ends this year", "1000", "", "7", "30/12/2003", true, false},
        {"loss, older, term ended last year", "1000", "", "6", "30/12/2003", false, false},
        {"loss, before 1950", "1000", "", "61", "31/12/1949", false, false},
        {"loss, 29 February to a common year", "1000", "", "14", "29/02/1996", true, false},
        {"loss, 29 February to a leap year", "1000", "", "12", "29/02/1996", false, false},
        {"loss, no date", "1000", "", "7", "__/__/____", false, false},
        {"loss and prior losses, recent", "1000", "5000", "", "15/06/2005", false, false},
        {"prior losses, older, term ends this year", "0", "5000", "12", "01/03/1998", true, false},
        {"prior losses, older, no term", "0", "5000", "", "01/03/1998", false, false},
        {"prior losses, older, term elsewhere", "0", "5000", "11", "01/03/1998", false, false},
        {"no losses at all", "0", "", "12", "01/03/1998", false, false},
    };
    for (const CasoSistema& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmDetalleHidrocarburos& f) {
            f.txtvalor(4).Text = c.plazo;
            f.txtvalor(22).Text = c.previas;
            f.txtvalor(8).Text = "10000";
            // The cost is the sales plus the wanted loss: 1000 gives 11000 against 10000, and 0
            // breaks even.
            f.txtvalor(9).Text = std::to_string(10000 + std::stoi(c.perdida));
            f.mkeFecVigencia.Text = c.vigencia;
            f.optSistema(1).Value = true;  // a choice made before
            // Called by hand once the inputs stand, so the outcome does not hang on the order of
            // the assignments above.
            f.SistemaPerdida();
            EXPECT_EQ(f.fraSistema.Enabled.get(), c.abierta);
            EXPECT_EQ(f.optSistema(0).Enabled.get(), c.abierta);
            EXPECT_EQ(f.optSistema(1).Enabled.get(), c.abierta);
            EXPECT_EQ(f.optSistema(1).Value.get(), c.abierta);  // kept when open, cleared when closed
            EXPECT_EQ(f.bobliga, c.obligatoria);
        });
    }
}

// A date that does not exist gives an empty text, as do the blank mask and 31/02/2005, which is
// not moved on into March. When the term ends in a leap year, such as 2008, 29 February stays.
TEST_F(HidroEntrada, TheEndOfTermKeepsDayAndMonthAndTurns29FebruaryInto28) {
    EXPECT_EQ(FinDelPlazo("30/12/2003", 7), "30/12/2010");
    EXPECT_EQ(FinDelPlazo("29/02/1996", 14), "28/02/2010");
    EXPECT_EQ(FinDelPlazo("29/02/1996", 12), "29/02/2008");
    EXPECT_EQ(FinDelPlazo("__/__/____", 7), "");
    EXPECT_EQ(FinDelPlazo("31/02/2005", 1), "");
}

// ---- the REI boxes ------------------------------------------------------------------------

// Typed, the question is tested on both annexes.
TEST_F(HidroEntrada, BothReiBoxesLoadWithoutTheQuestion) {
    // The negative amount is stored with its sign and shown in parentheses. No answer to a message
    // box is prepared here, as loading must not ask.
    LoteGuardado("L88", 1, {{"mto_rei_positi", "10"}, {"mto_rei_negati", "-20"}});
    Modificar("L88", [&](frmDetalleHidrocarburos& f) {
        EXPECT_EQ(f.txtvalor(11).Text.get(), "10");
        EXPECT_EQ(f.txtvalor(12).Text.get(), "(20)");
    });
}

// ---- key filters and focus formats ---------------------------------------------------------------

struct CasoTeclas {
    int casilla;
    const char* teclas;
    const char* tecleado;  // the text after the keys
    const char* dejado;    // after leaving the box
    const char* vuelto;    // after coming back to it
};

// Of the amounts tried, boxes 5 and 7 take a minus, wherever it is typed and just once, so 12--
// becomes -12; box 6 drops it. Boxes 9, 13 and 22 hold plain digits but show parentheses on
// leaving, even for 0. Box 25 cuts 1000 to 100, takes one point and, unlike the amounts, keeps its
// two decimals when the focus returns.
TEST_F(HidroEntrada, EachBoxFiltersItsKeysAndChangesFormOnEnteringAndLeaving) {
    const CasoTeclas casos[] = {
        {0, "ab1-ñ 2", "AB12", "AB12", "AB12"},  {1, "lote n-1", "LOTE N1", "LOTE N1", "LOTE N1"},
        {4, "1a23", "12", "12", "12"},           {5, "12-", "-12", "(12)", "-12"},
        {5, "12--", "-12", "(12)", "-12"},       {5, "-12", "-12", "(12)", "-12"},
        {5, "2500", "2500", "2,500", "2500"},    {7, "1500-", "-1500", "(1,500)", "-1500"},
        {6, "12-34", "1234", "1,234", "1234"},   {8, "12a3.4", "1234", "1,234", "1234"},
        {9, "1234", "1234", "(1,234)", "1234"},  {13, "0", "0", "(0)", "0"},
        {22, "5000", "5000", "(5,000)", "5000"}, {26, "40000", "40000", "40,000", "40000"},
        {25, "1000", "100", "100.00", "100.00"}, {25, "12.75", "12.75", "12.75", "12.75"},
        {25, "12..5", "12.5", "12.50", "12.50"}, {25, "30", "30", "30.00", "30.00"},
        {25, "a3", "3", "3.00", "3.00"},
    };
    for (const CasoTeclas& c : casos) {
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.teclas);
        Nuevo([&](frmDetalleHidrocarburos& f) {
            TextBox& caja = f.txtvalor(c.casilla);
            ASSERT_TRUE(caja.UserType(c.teclas));
            EXPECT_EQ(caja.Text.get(), c.tecleado);
            caja.UserPressKey(vbKeyReturn);
            EXPECT_FALSE(caja.HasFocus());
            EXPECT_EQ(caja.Text.get(), c.dejado);
            caja.UserFocus();
            EXPECT_EQ(caja.Text.get(), c.vuelto);
        });
    }
}

// ---- the assistants -------------------------------------------------------------------------------

TEST_F(HidroEntrada, TheDistributionGetsBox14sTextAndAChangedLotItsOwnNumbers) {
    LoteGuardado("L88", 6, {{"mto_dis_le_rta", "-250"}});
    totales["frmPerGan"] = "250";
    Modificar(
        "L88",
        [&](frmDetalleHidrocarburos& f) {
            f.txtvalor(14).UserKey(vbKeyReturn);  // a changed lot runs no duplicate test
            EXPECT_EQ(f.txtvalor(14).Text.get(), "(250)");
        },
        "6");
    // Entering the box shows it as plain digits before the form reads it.
    EXPECT_EQ(aperturas, (std::vector<Apertura>{{"frmPerGan", "6", "L88", "H", "250", 0, 2}}));
}

}  // namespace
}  // namespace qz
