// The mining concession annex as the user types: the calculation cascade, each calculation
// alone, the rules of inputs 22 and 36, the loss carry-forward choice, the REI question, key
// filters and focus formats, and what the assistants behind inputs 14, 17 and 18 get and give back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/annexes/AnexoMineroHidro.h"
#include "tests/details/MinerasPrueba.h"

namespace qz {
namespace {

using test::Apertura;
using test::Foco;
using test::kTituloMineras;
using test::Poner;

// Drives the annex dialog as a user would and compares the text each input ends up showing. It
// adds nothing to its base; it only gives these tests a suite of their own. Most tests walk a
// table of cases and open a new dialog for each through Nueva, which runs the script and then
// leaves, answering No if there are changes, so a case inherits no amounts from the one before.
class MinasEntrada : public test::MinerasPrueba {};

// ---- the cascade -------------------------------------------------------------------------------

struct CasoCadena {
    // Goes into the trace, so a failed comparison tells which row of the table it belongs to.
    const char* nombre;
    // A vector, not a map, because order matters: each entry is typed and left before the next, so
    // a later one acts on totals already computed.
    std::vector<std::pair<int, std::string>> teclas;  // input, keys typed (then Tab)
    // Texts in display form, with thousands separators and parentheses for negatives. Inputs not
    // listed are not checked.
    std::map<int, std::string> esperado;
};

// Traced with "credits and ITAN beyond the tax": 1,000 at 10 % gives 100 in input 26; less 300 it
// stops at 0, and less 50 it gives (50) in input 31. With no positive sub-total, the whole 20 of
// input 32 passes to 33, and input 35 ends at -50 - 20 = (70).
TEST_F(MinasEntrada, TypedAmountsFlowThroughEveryComputedInput) {
    // Rounding: 1,001 at 30 % is 300.3, so 300, and 1,005 gives 301.5, so 302. Only 1,000,005 at
    // 10 %, or 100,000.5, tells half away from zero (100,001) from half to even (100,000). In
    // "every input of the result", 1,000 - 100 + 50 + 30 - 20 = 960. A zero in input 35 reads
    // "(0)" when the sub-total exceeds the ITAN, and plain "0" when they are equal or both
    // nothing.
    const CasoCadena casos[] = {
        {"a profit alone",
         {{8, "1000"}},
         {{15, "1,000"},
          {16, "(0)"},
          {19, "1,000"},
          {20, "(0)"},
          {23, "1,000"},
          {26, "0"},
          {31, "0"},
          {33, "0"},
          {34, "0"},
          {35, "0"}}},
        {"a result of exactly 0", {{8, "100"}, {9, "100"}}, {{15, "0"}, {16, "(0)"}, {19, "0"}, {20, "(0)"}}},
        {"a loss with a minimum tax",
         {{8, "100"}, {9, "150"}, {25, "300"}},
         {{15, "0"},
          {16, "(50)"},
          {19, "0"},
          {20, "(50)"},
          {23, "0"},
          {26, "300"},
          {31, "300"},
          {34, "300"},
          {35, "(0)"}}},
        {"tax at 30.00 rounds down", {{8, "1001"}, {24, "30"}}, {{24, "30.00"}, {26, "300"}}},
        {"tax half rounds away from zero", {{8, "1005"}, {24, "30"}}, {{26, "302"}}},
        {"an exact product", {{8, "1000005"}, {24, "10"}}, {{26, "100,001"}}},
        {"the minimum equal to the tax", {{8, "1000"}, {24, "30"}, {25, "300"}}, {{26, "300"}}},
        {"an empty rate takes the minimum", {{8, "1000"}, {25, "40"}}, {{26, "40"}}},
        {"every input of the result",
         {{8, "1000"}, {9, "100"}, {10, "50"}, {11, "30"}, {13, "20"}},
         {{15, "960"}, {16, "(0)"}, {19, "960"}}},
        {"prior losses beyond the income", {{8, "100"}, {21, "500"}}, {{21, "(500)"}, {23, "0"}}},
        {"Amazon against the income", {{8, "1000"}, {22, "200"}}, {{22, "(200)"}, {23, "800"}}},
        {"credits beyond the tax",
         {{8, "1000"}, {24, "10"}, {27, "300"}, {28, "50"}},
         {{26, "100"}, {31, "(50)"}, {33, "0"}, {34, "0"}, {35, "(50)"}}},
        {"credits and ITAN beyond the tax",
         {{8, "1000"}, {24, "10"}, {27, "300"}, {28, "50"}, {32, "20"}},
         {{31, "(50)"}, {33, "20"}, {34, "0"}, {35, "(70)"}}},
        {"ITAN equal to the sub-total",
         {{8, "1000"}, {24, "10"}, {32, "100"}},
         {{31, "100"}, {33, "0"}, {34, "0"}, {35, "0"}}},
        {"ITAN above the sub-total",
         {{8, "1000"}, {24, "10"}, {32, "130"}},
         {{31, "100"}, {33, "30"}, {34, "0"}, {35, "(30)"}}},
        {"ITAN below the sub-total",
         {{8, "1000"}, {24, "10"}, {29, "40"}, {32, "10"}},
         {{31, "60"}, {33, "0"}, {34, "50"}, {35, "(0)"}}},
    };
    for (const CasoCadena& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva([&](frmDetalleMineras& f) {
            for (const auto& [entrada, teclas] : c.teclas) Teclear(f, entrada, teclas);
            // An input holding the focus shows its editing form, without separators or
            // parentheses. Moving to input 0, which no case checks, leaves the others in the
            // display form the table expects.
            f.txtValor(0).UserFocus();
            for (const auto& [entrada, texto] : c.esperado)
                EXPECT_EQ(f.txtValor(entrada).Text.get(), texto) << entrada;
        });
    }
}

struct CasoCalculo {
    const char* nombre;
    // Runs a single calculation of the form, without the ones that would normally precede or
    // follow it.
    std::function<void(frmDetalleMineras&)> calculo;
    std::map<int, std::string> entradas;  // put without their change handling
    std::map<int, std::string> esperado;
};

// Computed inputs such as 15, 19 or 31 are supplied here as plain text, so an error in one
// calculation cannot hide or cause a failure in another. The texts carry their signs in
// parentheses, which the calculations must read back as negatives.
TEST_F(MinasEntrada, EachCalculationAloneReadsItsInputsAndWritesItsOwn) {
    using F = frmDetalleMineras;
    // Totals add signed amounts: 500 + 1,000 - 200 = 1,300 goes to input 19, while -500 + 100 =
    // -400 goes to input 20. The sub-total has its floor midway: 100 - 300 becomes 0, and only
    // then is 20 taken off, giving (20). A rate of 12.55 % on 1,000 is 125.5, hence 126.
    const CasoCalculo casos[] = {
        {"result, a loss",
         [](F& f) { f.Calcular_Util_Perd(); },
         {{8, "100"}, {9, "(150)"}, {14, "(10)"}},
         {{15, "0"}, {16, "(60)"}}},
        {"totals, a profit",
         [](F& f) { f.CalcularTot_RtaImp_Perd(); },
         {{15, "500"}, {17, "1,000"}, {18, "(200)"}},
         {{19, "1,300"}, {20, "(0)"}}},
        {"totals, a loss",
         [](F& f) { f.CalcularTot_RtaImp_Perd(); },
         {{16, "(500)"}, {17, "100"}},
         {{19, "0"}, {20, "(400)"}}},
        {"net income below zero",
         [](F& f) { f.CalcularRenta_Neta_Imponible(); },
         {{19, "100"}, {21, "(300)"}},
         {{23, "0"}}},
        {"tax with decimals of rate",
         [](F& f) { f.CalcularImpuesto_a_la_Renta(); },
         {{23, "1,000"}, {24, "12.55"}},
         {{26, "126"}}},
        {"sub-total never below zero before credits",
         [](F& f) { f.CalcularSub_Total(); },
         {{26, "100"}, {27, "(300)"}, {29, "(20)"}},
         {{31, "(20)"}}},
        {"ITAN, no positive sub-total",
         [](F& f) { f.CalcularSaldo_ITAN(); },
         {{31, "(20)"}, {32, "15"}},
         {{33, "15"}}},
        {"balances, a zero sub-total",
         [](F& f) { f.CalcularSaldo_a_Favor(); },
         {{31, "0"}, {32, "0"}, {33, "0"}},
         {{34, "0"}, {35, "0"}}},
        {"balances, a negative sub-total",
         [](F& f) { f.CalcularSaldo_a_Favor(); },
         {{31, "(20)"}, {32, "15"}, {33, "15"}},
         {{34, "0"}, {35, "(35)"}}},
        {"balances, a positive sub-total",
         [](F& f) { f.CalcularSaldo_a_Favor(); },
         {{31, "20"}, {32, "25"}, {33, "5"}},
         {{34, "0"}, {35, "(5)"}}},
    };
    for (const CasoCalculo& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva([&](frmDetalleMineras& f) {
            // Setting Text normally could start the cascade and fill the expected inputs before
            // the calculation under test runs; Poner avoids that.
            for (const auto& [entrada, texto] : c.entradas) Poner(f.txtValor(entrada), texto);
            c.calculo(f);
            for (const auto& [entrada, texto] : c.esperado)
                EXPECT_EQ(f.txtValor(entrada).Text.get(), texto) << entrada;
        });
    }
}

TEST_F(MinasEntrada, Input22OpensWithATaxableIncomeAndInput36WithAnyReiText) {
    Nueva([&](frmDetalleMineras& f) {
        Teclear(f, 8, "1000");
        // Net sales of 1,000 with no costs leave a positive income, which is what opens input 22.
        EXPECT_TRUE(f.txtValor(22).Enabled.get());
        EXPECT_EQ(f.txtValor(22).BackColor.get(), vbWhite);
        Teclear(f, 22, "100");
        Teclear(f, 9, "2000");  // a loss: 22 emptied and closed
        // Costs of 2,000 against 1,000 turn the income into a loss. Input 36 is closed as well
        // because neither REI input has any text yet.
        test::ComprobarBloqueadas({&f.txtValor(22), &f.txtValor(36)});
        EXPECT_EQ(f.txtValor(22).Text.get(), "");
        Teclear(f, 12, "0");  // "0" counts as text
        EXPECT_TRUE(f.txtValor(36).Enabled.get());
        EXPECT_EQ(f.txtValor(36).BackColor.get(), vbWhite);
        Teclear(f, 36, "55");
        // Assigned rather than typed: emptying the text must close input 36 by itself, without a
        // key or a Tab.
        f.txtValor(12).Text = "";
        test::ComprobarBloqueadas({&f.txtValor(36)});
        EXPECT_EQ(f.txtValor(36).Text.get(), "");
    });
}

// ---- the loss carry-forward choice ---------------------------------------------------------

struct CasoSistema {
    const char* nombre;
    // When true, the dialog is opened for the annex without agreement and `plazo` is not used.
    bool sinConvenio;
    // Must be a number, "0" for no loss, since std::stoi throws on an empty text.
    const char* perdida;  // cost of sales above net sales gives input 20
    const char* previas;  // input 21 as typed
    const char* plazo;    // input 4
    // Day, month and year; the underscores are the mask with nothing entered.
    const char* vigencia;
    // `abierta` is expected of the frame and both options together, `obligatoria` of the form's
    // bobliga flag.
    bool abierta, obligatoria;
};

// Agreements in force from 31/12/2003 count as recent: a loss opens the choice and makes it
// mandatory, whatever the term. For older ones the choice opens, never mandatory, only if the term
// ends in the year of the return. Without agreement, a loss opens it only when there are no prior
// losses.
TEST_F(MinasEntrada, TheLossSystemOpensByAgreementDatesTermsAndLosses) {
    // The return is for 2010: 30/12/2003 plus 7 years ends in 2010 and opens the choice, plus 6
    // ends in 2009 and does not. From 29/02/1996, 14 years reach 2010, which has no 29 February,
    // and must still count. The last case also ends in 2010, yet stays closed because prior losses
    // alone do not open a recent agreement.
    const CasoSistema casos[] = {
        {"without agreement, a loss", true, "500", "", "", "__/__/____", true, true},
        {"without agreement, a loss and prior losses", true, "500", "200", "", "__/__/____", false, false},
        {"without agreement, no loss", true, "0", "", "", "__/__/____", false, false},
        {"loss, first recent day", false, "500", "", "", "31/12/2003", true, true},
        {"loss, recent agreement", false, "500", "", "", "15/06/2005", true, true},
        {"loss, older, term ends in the year", false, "500", "", "7", "30/12/2003", true, false},
        {"loss, older, term ended the year before", false, "500", "", "6", "30/12/2003", false, false},
        {"loss, 29 February to a common year", false, "500", "", "14", "29/02/1996", true, false},
        {"loss, 29 February to a leap year", false, "500", "", "12", "29/02/1996", false, false},
        {"loss, the empty mask", false, "500", "", "7", "__/__/____", false, false},
        {"prior losses, older, term ends in the year", false, "0", "300", "12", "15/05/1998", true, false},
        {"prior losses, older, no term", false, "0", "300", "", "15/05/1998", false, false},
        {"prior losses, recent", false, "0", "300", "5", "31/12/2005", false, false},
    };
    for (const CasoSistema& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nueva(
            [&](frmDetalleMineras& f) {
                if (!c.sinConvenio) f.txtValor(4).Text = c.plazo;
                f.txtValor(21).Text = c.previas;
                f.txtValor(8).Text = "10000";
                // A loss of 500 makes the cost 10,500 against sales of 10,000; "0" makes them
                // equal, so the result is exactly nothing.
                f.txtValor(9).Text = std::to_string(10000 + std::stoi(c.perdida));
                f.mkeFecVigencia.Text = c.vigencia;
                f.optSistema(1).Value = true;  // a choice made before
                // Called once everything is in place, so the checks below reflect the complete set
                // of inputs and not a state halfway through filling them.
                f.SistemaPerdida();
                EXPECT_EQ(f.Frasistema.Enabled.get(), c.abierta);
                EXPECT_EQ(f.optSistema(0).Enabled.get(), c.abierta);
                EXPECT_EQ(f.optSistema(1).Enabled.get(), c.abierta);
                EXPECT_EQ(f.optSistema(1).Value.get(), c.abierta);  // kept when open, cleared when closed
                EXPECT_EQ(f.bobliga, c.obligatoria);
            },
            "0", c.sinConvenio);
    }
}

// ---- the REI inputs ------------------------------------------------------------------------

// Typed, the question is tested on both annexes.
TEST_F(MinasEntrada, BothReiInputsOpenInput36AndClearWithoutTheQuestion) {
    Nueva([&](frmDetalleMineras& f) {  // a zero asks nothing
        Teclear(f, 11, "10");
        Teclear(f, 12, "0");
        EXPECT_TRUE(f.txtValor(36).Enabled.get());
    });
    Nueva([&](frmDetalleMineras& f) {  // both filled when saved: clearing asks nothing
        // Remembers how many messages there were, so that only those raised from here on are
        // compared.
        const std::size_t desde = inst.desk.Messages().size();
        // Every other rule has to pass, or its message would show up among those expected to be
        // none.
        ConcesionValida(f);
        // Poner fills both REI inputs without their change handling, which reproduces the state of
        // both being filled at once; typing the second would bring up the question.
        Poner(f.txtValor(11), "10");
        Poner(f.txtValor(12), "(5)");
        f.CmdGrabar.UserClick();
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        EXPECT_EQ(f.txtValor(12).Text.get(), "");
    });
}

// ---- key filters and focus formats ---------------------------------------------------------------

struct CasoTeclas {
    int entrada;
    const char* teclas;
    const char* tecleado;  // the text after the keys
    const char* dejado;    // after leaving the input
    const char* vuelto;    // after coming back to it
    int largo;             // its length limit then
};

// A minus typed last moves to the front and a second one is ignored, so "1500--" stays "-1500";
// input 6 drops it altogether. Inputs 9, 21 and 29 take plain digits and show them in parentheses,
// which go away on return. The rate keeps its two decimals even while being edited.
TEST_F(MinasEntrada, EachInputFiltersItsKeysAndChangesFormOnEnteringAndLeaving) {
    const CasoTeclas casos[] = {
        {0, "ab-1ñ", "AB1", "AB1", "AB1", 15},
        {1, "mina sur", "MINA SUR", "MINA SUR", "MINA SUR", 40},
        {4, "1a23", "12", "12", "12", 2},
        {5, "-", "-", "0", "0", 12},
        {5, "1500-", "-1500", "(1,500)", "-1500", 12},
        {5, "1500--", "-1500", "(1,500)", "-1500", 12},
        {5, "2500", "2500", "2,500", "2500", 12},
        {7, "250-", "-250", "(250)", "-250", 12},
        {6, "12-34", "1234", "1,234", "1234", 12},
        {9, "1500", "1500", "(1,500)", "1500", 12},
        {9, "0", "0", "(0)", "0", 12},
        {21, "5000", "5000", "(5,000)", "5000", 12},
        {25, "40000", "40000", "40,000", "40000", 12},
        {29, "300", "300", "(300)", "300", 12},
        {32, "300", "300", "300", "300", 12},
        {24, "1234", "123", "123.00", "123.00", 6},
        {24, "12.5.", "12.5", "12.50", "12.50", 6},
        {24, "30", "30", "30.00", "30.00", 6},
    };
    for (const CasoTeclas& c : casos) {
        SCOPED_TRACE(std::to_string(c.entrada) + " " + c.teclas);
        Nueva([&](frmDetalleMineras& f) {
            TextBox& caja = f.txtValor(c.entrada);
            // A failed assertion returns from this lambda only, so Nueva still closes the dialog
            // and the next case runs.
            ASSERT_TRUE(caja.UserType(c.teclas));
            EXPECT_EQ(caja.Text.get(), c.tecleado);
            // Return leaves the input just as Tab does.
            caja.UserPressKey(vbKeyReturn);
            EXPECT_FALSE(caja.HasFocus());
            EXPECT_EQ(caja.Text.get(), c.dejado);
            caja.UserFocus();
            EXPECT_EQ(caja.Text.get(), c.vuelto);
            // Read after coming back, because the display form can be longer than what may be
            // typed: the limit has to fit the editing form again.
            EXPECT_EQ(caja.MaxLength.get(), c.largo);
        });
    }
    Nueva([&](frmDetalleMineras& f) {  // an empty input shows nothing and keeps its limit
        f.txtValor(9).UserFocus();
        f.txtValor(9).UserPressKey(vbKeyTab);
        // Empty is kept apart from a typed 0, which would leave "(0)" in this same input.
        EXPECT_EQ(f.txtValor(9).Text.get(), "");
        EXPECT_EQ(f.txtValor(9).MaxLength.get(), 12);
    });
}

// ---- the assistants -------------------------------------------------------------------------------

TEST_F(MinasEntrada, ADigitOnARegisteredConcessionOpensAndTheSameTotalRaisesNothing) {
    ConcesionGuardada("C88", 6, {{"mto_adiciones", "250"}, {"mto_dis_le_rta", "-40"}});
    totales["DetAdicionesMH"] = "250";
    totales["frmPerGan"] = "40";
    Modificar(
        "C88",
        [&](frmDetalleMineras& f) {  // a changed concession runs no duplicate test
            // A marker no calculation could produce: recomputing the totals would overwrite input
            // 19, so its survival proves that nothing ran.
            Poner(f.txtValor(19), "marca");
            // The digit opens the assistant instead of being written, so input 17 still reads 250
            // afterwards.
            f.txtValor(17).UserKey('5');
            EXPECT_EQ(f.txtValor(19).Text.get(), "marca");  // the same text: nothing recomputed
            EXPECT_EQ(f.txtValor(17).Text.get(), "250");
            f.txtValor(14).UserKey(vbKeyReturn);
            EXPECT_EQ(f.txtValor(14).Text.get(), "(40)");
        },
        "6");
    // Both the order and the keys handed over count: annex 6 and code C88 each time, and for
    // frmPerGan also the amount of input 14 as 40, without its sign.
    EXPECT_EQ(aperturas, (std::vector<Apertura>{{"DetAdicionesMH", "6", "C88", "M", "", -1, -1},
                                                {"frmPerGan", "6", "C88", "M", "40", 0, 2}}));
}

}  // namespace
}  // namespace qz
