// The tax and balances of the return form: the rate and tax of box 113 with box 610, the net
// result and taxable income with the debt balances, the balance to pay or in favour, and the tax
// on financial transactions. Each procedure is run on its own, through the form's boxes.
#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Legacy.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;
using test::Marcar;

// Fixture for the form's tests. A test writes boxes with Poner and answers with Elegir and
// Beneficio, calls one or more of the form's procedures, and reads the resulting texts back with
// T. Boxes and controls keep their state between the rows of a table, so a row has to set whatever
// its procedure reads.
class Impuesto : public test::DeclaracionPrueba {
  protected:
    // The order matters: the base class is set up first, then the header of the return is stored,
    // and only then is the form opened, because Abrir expects its load to succeed.
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        f = Abrir();
    }
    // Opens a form on the plain return, or on a second one with its own header and one stored box
    // when `enviada` is true. The load is checked with EXPECT rather than ASSERT because a fatal
    // gtest assertion can't be used in a function that returns a value. SinRecalculo comes after
    // the load, so the load itself runs without it.
    std::unique_ptr<Frm937> Abrir(bool enviada = false) {
        if (enviada) {
            Cabecera(kRuc, "654321", "001");
            Casilla(kRuc, "100", "1000", "001");
        }
        auto forma = Forma(kRuc, enviada, enviada ? "001" : "");
        forma->Load();
        EXPECT_TRUE(forma->IsLoaded());
        SinRecalculo(*forma);
        return forma;
    }

    // The text is compared exactly as shown, so "0", "(0)" and the empty text are three different
    // results.
    std::string T(int casilla) const { return f->txtValor(casilla).Text.get(); }
    // Box texts, written as a load writes them.
    void Poner(std::initializer_list<std::pair<int, std::string>> cajas) {
        // The flag is up only while the texts are written. It has to be down again before a
        // procedure runs, since Calcular146 and Calcular505_138y139 leave their boxes alone while
        // it is set. A test that wants the loading state must therefore raise the flag after its
        // last call to Poner.
        f->bEnCarga = true;
        for (const auto& [c, t] : cajas) f->txtValor(c).Text = t;
        f->bEnCarga = false;
    }
    // Option `i` of a Yes/No group; -1 leaves neither chosen.
    static void Elegir(ControlArray<OptionButton>& grupo, int i) {
        // Both options are cleared first, so that -1 really leaves the group unanswered and no
        // choice survives from the previous row.
        grupo(0).Value = false;
        grupo(1).Value = false;
        if (i >= 0) grupo(i).Value = true;
    }
    // The benefit item whose code is `codigo`; none for the empty code.
    void Beneficio(const std::string& codigo) {
        // The code of an item is the trimmed end of its text, its last ten characters. The index
        // starts at -1, so a code that is not in the list is caught by the assertion instead of
        // leaving the benefit of the previous row chosen. If two items shared a code, the last
        // would win, as the loop doesn't stop at a match.
        ComboBox& cbo = f->cboBeneficiosTrib;
        cbo.ListIndex = -1;
        if (codigo.empty()) return;
        for (int i = 0; i < cbo.ListCount(); ++i)
            if (Trim(Right(cbo.List(i), 10)) == codigo) cbo.ListIndex = i;
        ASSERT_GE(cbo.ListIndex.get(), 0) << codigo;
    }
    // Gives a box a known state before a procedure runs, so that a later check can tell a state
    // the procedure set from one it left alone.
    static void Estado(TextBox& t, bool habilitada, int color, bool bloqueada) {
        t.Enabled = habilitada;
        t.BackColor = color;
        t.Locked = bloqueada;
    }

    // The form under test, owned by the fixture. gtest builds a new fixture for each test, so
    // nothing typed in one test reaches the next.
    std::unique_ptr<Frm937> f;
};

// ---- tax rate and tax ------------------------------------------------------------------------

constexpr int kColorPrevio = 0x123456;  // a colour no rule gives: box 113 left as it was

// The answers, one character per option group in the order of kGrupos: '0' or '1' the option
// chosen, '-' neither.
ControlArray<OptionButton> Frm937::*const kGrupos[] = {
    &Frm937::OptTipoCont,       &Frm937::OptInafectacion, &Frm937::OptConvEstab,
    &Frm937::OptBeneficiosTrib, &Frm937::OptDomiciliado,  &Frm937::OptUbicAmazonia,
    &Frm937::OptLeyAmazonia,    &Frm937::OptDomFiscal,    &Frm937::OptZona,
};

// One row of the rate table. For example, answers "00011----" mean No to the first three groups,
// Yes to the benefits, domiciled, and nothing chosen in the four Amazon groups; held answers
// "--1-" set only sGrab804 to "1". The number that opens most names is the place of the rule in
// the order of precedence.
struct ReglaTasa {
    const char* nombre;
    std::string respuestas;  // as kGrupos
    std::string retenidas;   // sGrab803, sGrab217, sGrab804, sGrab807; '-' empty
    std::string codigo;      // of the chosen benefit
    bool habil201, pestana;  // box 201 enabled; the Amazon tab shown
    std::string c110;
    std::string tasa, c113;
    char caja;  // 'A' open, 'B' locked, 'U' unchanged
    std::string c610;
};

// Box 610 follows from the tax just found. A positive tax is divided by the net sales: 300,000 /
// 6,000,000 gives 0.0500 and 50,000 / 6,000,000 gives 0.0083. A tax of zero takes the fixed
// percentage of CalcularPor instead, and a negative tax leaves the box as it was, as does a tax
// the taxpayer types.
TEST_F(Impuesto, TheFirstRateRuleThatHoldsGivesTheRateTheTaxAndBox610) {
    // Net sales of 6,000,000 divide the tax for the coefficient.
    const std::string m = "1,000,000";
    // The tax is box 110 times the rate, rounded with halves going up: 10 % of 1,000,005 is
    // 100,000.5 and gives 100,001, and 5 % of 50 is 2.5 and gives 3. That last tax is not zero, so
    // its coefficient is still a division, although it shows as 0.0000. Several rows differ from a
    // neighbour in one input only, which pins down the input that decides.
    const ReglaTasa casos[] = {
        {"1 exonerated", "10001----", "----", "", false, true, m, "0", "0", 'B', "0"},
        {"1 held answer", "00001-0--", "1---", "", false, true, m, "0", "0", 'B', "0.020"},
        {"2 not subject", "01001---1", "----", "", false, true, m, "30", "0", 'B', "0.0040"},
        {"2 held, benefit 1 answered No", "00001----", "-1--", "1", false, true, m, "30", "0", 'B', "0.0100"},
        {"3 stability agreement", "00101----", "----", "", false, true, m, "30", "777", 'A', "x"},
        {"3 held agreement", "00001----", "--1-", "", false, true, m, "30", "777", 'A', "x"},
        {"3 other benefit", "00011----", "----", "9", true, true, m, "30", "777", 'A', "x"},
        {"other benefit, box 201 closed", "00011----", "----", "9", false, true, m, "30", "300,000", 'U',
         "0.0500"},
        {"4 non-domiciled", "00000----", "----", "", false, true, m, "30", "777", 'A', "x"},
        {"4 held answer", "00001----", "---0", "", false, true, m, "30", "777", 'A', "x"},
        {"5 agrarian", "00011----", "----", "1", false, true, m, "15", "150,000", 'B', "0.0250"},
        {"5 aquaculture", "00011----", "----", "2", false, true, m, "15", "150,000", 'B', "0.0250"},
        {"6 frontier", "00011----", "----", "3", false, true, m, "10", "100,000", 'B', "0.0167"},
        {"benefit 1 answered No", "0000100--", "----", "1", false, true, m, "30", "300,000", 'B', "0.0500"},
        {"7 no Amazon tab", "000011-11", "----", "", false, false, m, "30", "300,000", 'U', "0.0500"},
        {"8 outside the Amazon", "0000100--", "----", "", false, true, m, "30", "300,000", 'B', "0.0500"},
        {"9 zone 1", "000011-10", "----", "", false, true, m, "10", "100,000", 'B', "0.0167"},
        {"9 by the Amazon law", "000010110", "----", "", false, true, "1,000,005", "10", "100,001", 'B',
         "0.0167"},
        {"9 no income", "000011-10", "----", "", false, true, "", "10", "0", 'B', "0.0070"},
        {"10 zone 2", "00001-111", "----", "", false, true, m, "5", "50,000", 'B', "0.0083"},
        {"10 half a unit", "00001-111", "----", "", false, true, "50", "5", "3", 'B', "0.0000"},
        {"10 no income", "00001-111", "----", "", false, true, "", "5", "0", 'B', "0.0040"},
        {"11 no zone", "000011-1-", "----", "", false, true, m, "30", "300,000", 'U', "0.0500"},
        {"12 domicile elsewhere", "00001-10-", "----", "", false, true, m, "30", "300,000", 'B', "0.0500"},
        {"13 Amazon Si, no domicile", "00001-1--", "----", "", false, true, m, "30", "300,000", 'U',
         "0.0500"},
        {"13 general", "00001----", "----", "", false, true, m, "30", "300,000", 'U', "0.0500"},
        {"13 no income", "00001-0--", "----", "", false, true, "", "30", "0", 'U', "0.020"},
        {"13 frontier answered No", "00001----", "----", "3", false, true, "", "30", "0", 'U', "0.0070"},
        {"13 a loss", "00001----", "----", "", false, true, "-1,000", "30", "-300", 'U', "x"},
    };
    // The starting values are ones no rule writes: "777" in box 113, "x" in box 610, "99" as the
    // rate and an odd colour. Finding one of them afterwards proves that the procedure didn't
    // touch it.
    for (const ReglaTasa& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The position in the string picks the group and the character picks the option, so
        // `respuestas` must have exactly as many characters as kGrupos has entries, in the same
        // order.
        for (std::size_t i = 0; i < std::size(kGrupos); ++i)
            Elegir((*f).*kGrupos[i], c.respuestas[i] == '-' ? -1 : c.respuestas[i] - '0');
        Beneficio(c.codigo);
        // The order of these pointers must match the `retenidas` column. A held answer can bring
        // its rule into force even when the option on screen says otherwise: sGrab803 at "1"
        // exonerates a taxpayer whose OptTipoCont is at 0.
        std::string* retenidas[] = {&f->sGrab803, &f->sGrab217, &f->sGrab804, &f->sGrab807};
        for (int i = 0; i < 4; ++i)
            *retenidas[i] = c.retenidas[i] == '-' ? "" : std::string(1, c.retenidas[i]);
        // With the Amazon tab hidden, the zone answers don't lower the rate: the row of rule 7
        // chooses a zone and a domicile and still pays 30 %, where rules 9 and 10 give 10 % and 5
        // % with the tab shown.
        f->SSTab2.SetTabVisible(3, c.pestana);
        Poner({{110, c.c110}, {113, "777"}, {463, "6,000,000"}, {473, ""}, {475, ""}, {477, ""}, {610, "x"}});
        // Box 201 decides whether a benefit other than 1, 2 or 3 opens box 113 for typing. With
        // the same answers and code "9", an enabled box 201 keeps the 777, while a disabled one
        // leads on to the general 30 %, that is 300,000.
        f->txtValor(201).Enabled = c.habil201;
        Estado(f->txtValor(113), true, kColorPrevio, false);
        run.gsTasa = "99";

        f->Calcular113();
        EXPECT_EQ(run.gsTasa, c.tasa);
        EXPECT_EQ(T(113), c.c113);
        EXPECT_EQ(T(610), c.c610);
        const TextBox& t = f->txtValor(113);
        // Box 113 is closed by locking it and giving it the face colour, not by disabling it, so
        // Enabled stays true under every rule.
        EXPECT_TRUE(t.Enabled.get());
        EXPECT_EQ(t.Locked.get(), c.caja == 'B');
        EXPECT_EQ(t.BackColor.get(), c.caja == 'A' ? vbWhite : c.caja == 'B' ? vbButtonFace : kColorPrevio);
    }
}

// Under both rules the tax is the taxpayer's own figure, so box 113 keeps its 45 although 30 % of
// box 110 would be 300, and box 610 keeps its text. The rate is still set to 30. What varies is
// whether the box becomes unlocked and white.
TEST_F(Impuesto, AnAgreementLeavesTheTaxOfASentReturnAloneWhileANonDomiciledOneOpensIt) {
    struct Caso {
        bool enviada;
        int convEstab, domiciliado;
        bool abierta;
    };
    const Caso casos[] = {
        {false, 1, 1, true},
        {true, 1, 1, false},
        {false, 0, 0, true},
        {true, 0, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "sent " << c.enviada << " agreement " << c.convEstab);
        if (c.enviada && !f->bHistorico) {
            f.reset();
            f = Abrir(true);
        }
        Elegir(f->OptConvEstab, c.convEstab);
        Elegir(f->OptDomiciliado, c.domiciliado);
        // The held answers are cleared because "1" in sGrab804 or "0" in sGrab807 would bring in
        // its rule whatever the options say.
        f->sGrab804.clear();
        f->sGrab807.clear();
        Poner({{110, "1,000"}, {113, "45"}, {610, "x"}});
        // The box starts locked with the face colour, so an open box can only be the work of
        // Calcular113.
        Estado(f->txtValor(113), true, vbButtonFace, true);  // as the load of a sent return leaves it

        f->Calcular113();
        EXPECT_EQ(T(113), "45");
        EXPECT_EQ(T(610), "x");
        EXPECT_EQ(run.gsTasa, "30");
        EXPECT_EQ(f->txtValor(113).Locked.get(), !c.abierta);
        EXPECT_EQ(f->txtValor(113).BackColor.get(), c.abierta ? vbWhite : vbButtonFace);
    }
}

// The stored tax is 5000 in every row. Where the taxpayer types the tax, the load keeps it and
// only formats it as 5,000, with the stored coefficient 1.5. Otherwise it is worked out again: 0
// for the exonerated, and 30 % of 1,000, which is 300, in the general case.
TEST_F(Impuesto, TheLoadWorksOutTheStoredTaxUnlessTheTaxpayerTypesIt) {
    struct Caso {
        std::string respuesta, valor;  // a stored regime answer
        std::string c113, c610, tasa;
        // Three outcomes need an optional: true for open, false for locked, and no value for a row
        // whose rule sets neither, where the lock is not checked at all.
        std::optional<bool> abierta;  // nothing: box 113 as the form's design leaves it
    };
    const Caso casos[] = {
        {"804", "1", "5,000", "1.5", "30", true},  // stability agreement
        {"807", "0", "5,000", "1.5", "30", true},  // non-domiciled
        {"803", "1", "0", "0", "0", false},        // exonerated
        {"", "", "300", "0", "30", std::nullopt},  // general: 30 % of box 110, no income to divide
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // Only the stored boxes are removed. The header stays, so the return can still be loaded,
        // and no regime answer is left over from the previous row.
        db().Execute("DELETE FROM DET");
        Casilla(kRuc, "110", "1000");
        Casilla(kRuc, "113", "5000");
        Casilla(kRuc, "610", "1.5");
        if (!c.respuesta.empty()) Casilla(kRuc, c.respuesta, c.valor);
        // A separate form is used because the load itself is under test here: unlike the one from
        // Abrir, it doesn't go through SinRecalculo.
        auto g = Forma();
        g->Load();
        ASSERT_TRUE(g->IsLoaded());
        EXPECT_EQ(g->txtValor(113).Text.get(), c.c113);
        EXPECT_EQ(g->txtValor(610).Text.get(), c.c610);
        EXPECT_EQ(run.gsTasa, c.tasa);
        if (c.abierta) {
            EXPECT_EQ(g->txtValor(113).Locked.get(), !*c.abierta);
        }
    }
}

// The order that the rows establish is: exonerated or stability agreement gives 0; benefits 1 and
// 2 give 0.0100; benefit 3 gives 0.0070; No to the Amazon law gives 0.020; then option 0 of the
// zone gives 0.0070 and option 1 gives 0.0040; anything else gives 0.020.
TEST_F(Impuesto, CalcularPorTakesTheFirstPercentageThatApplies) {
    struct Caso {
        int tipoCont, convEstab, leyAmazonia, zona;
        std::string codigo, c610;
    };
    // Rows with more than one matching answer settle the precedence. Option 1 of the zone with No
    // to the law gives 0.020, not 0.0040, and adding benefit 1 to those same answers gives 0.0100,
    // so the benefit is looked at before the law and the law before the zone.
    const Caso casos[] = {
        {1, 1, 0, 0, "1", "0"},      {0, 1, 0, 0, "1", "0"},       {0, 0, 0, 1, "", "0.020"},
        {0, 0, 0, 1, "1", "0.0100"}, {0, 0, 1, 1, "2", "0.0100"},  {0, 0, -1, 1, "3", "0.0070"},
        {0, 0, 1, 0, "", "0.0070"},  {0, 0, -1, 1, "9", "0.0040"}, {0, 0, 0, -1, "9", "0.020"},
        {0, 0, -1, -1, "", "0.020"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipoCont << c.convEstab << c.leyAmazonia << c.zona << c.codigo);
        Elegir(f->OptTipoCont, c.tipoCont);
        Elegir(f->OptConvEstab, c.convEstab);
        Elegir(f->OptLeyAmazonia, c.leyAmazonia);
        Elegir(f->OptZona, c.zona);
        Beneficio(c.codigo);
        Poner({{610, "x"}});
        f->CalcularPor();
        EXPECT_EQ(T(610), c.c610);
    }
}

// The divisor adds boxes 463, 473 and 475 by their amounts, without sign: (1,000,000) and
// 1,000,000 make 2,000,000, so a tax of 300,000 gives 0.1500. A divisor of zero gives "0" when
// some box is filled, and the empty text when none is, so there is never a division by zero.
TEST_F(Impuesto, CalcularCoefDividesTheTaxByTheIncomeToFourDecimals) {
    struct Caso {
        int tipoCont;
        std::string c113, c463, c473, c475, c477, distribucion, c610;
    };
    const Caso casos[] = {
        {0, "", "", "", "", "", "500", ""},                     // nothing to divide: empty
        {1, "", "", "", "", "", "", "0"},                       // exonerated
        {0, "300,000", "6,000,000", "", "", "", "", "0.0500"},  //
        {0, "3,125", "100,000", "", "", "", "", "0.0313"},      // 0.03125: half away from zero
        {0, "300,000", "", "(1,000,000)", "1,000,000", "", "", "0.1500"},
        {0, "300,000", "", "", "", "1,000", "", "0"},  // box 477 counts only through its detail
        {0, "300,000", "", "", "", "1,000", "600,000", "0.5000"},
        {0, "5,000,000", "1", "", "", "", "", "5,000,000.0000"},
        {0, "(300)", "1,000", "", "", "", "", "0.3000"},
        {0, "", "1,000", "", "", "", "", "0.0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.c113 + "/" + c.c463 + "/" + c.c477 + "/" + c.distribucion);
        Elegir(f->OptTipoCont, c.tipoCont);
        // The detail of box 477 is held in the run's data, not in the form, so each row writes it,
        // even when empty. With box 477 filled, its detail of 600,000 is the divisor and not the
        // 1,000 in the box; with box 477 empty, a detail of 500 counts for nothing.
        run.gaDistribucion(477, 432) = c.distribucion;
        Poner({{113, c.c113}, {463, c.c463}, {473, c.c473}, {475, c.c475}, {477, c.c477}, {610, "x"}});
        f->CalcularCoef();
        EXPECT_EQ(T(610), c.c610);
    }
}

// Boxes 106 and 107 are emptied only when boxes 100, 101, 103 and 105 are all empty. A "0" counts
// as filled, so any one of them at "0" is enough to keep both results. The value 0 in the list
// stands for the round in which none is filled.
TEST_F(Impuesto, RefrescarPorEmptiesTheNetResultOnlyWithoutItsInputs) {
    for (int lleno : {0, 100, 101, 103, 105}) {
        SCOPED_TRACE(lleno);
        Poner({{100, ""}, {101, ""}, {103, ""}, {105, ""}, {106, "5"}, {107, "(0)"}});
        if (lleno) Poner({{lleno, "0"}});
        f->RefrescarPor();
        EXPECT_EQ(T(106), lleno ? "5" : "");
        EXPECT_EQ(T(107), lleno ? "(0)" : "");
    }
}

// Numbers grouped with "." and a decimal ",": the boxes keep their own pictures.
struct PuntoDeMiles : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
    // The string holds the character with value 3, not the digit: groups of three digits, repeated
    // to the left.
    std::string do_grouping() const override { return "\3"; }
};

// The numbers in the boxes are texts with "," for thousands and "." for decimals. If a conversion
// followed the global C++ locale, 1,000,000 could be read or written in another form, so one run
// of the tax and one of the ITF chain are made under a locale that has the two signs the other way
// round.
TEST_F(Impuesto, ALocaleThatGroupsWithPointsChangesNoBox) {
    // The locale object takes ownership of the facet, so it isn't deleted here. The call returns
    // the previous global locale, which is put back before the results are checked, because the
    // global locale outlives this test.
    const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new PuntoDeMiles));
    Elegir(f->OptTipoCont, 0);
    Poner({{110, "1,000,000"}, {463, "6,000,000"}, {155, "2,500,000"}, {156, "500,000"}});
    f->Calcular113();
    // The order is that of the chain, each step reading boxes filled before it: 2,500,000 -
    // 500,000 = 2,000,000, less 15 % of 2,500,000, which is 375,000, leaves 1,625,000, and a
    // thousandth of that is 1,625. The plain pointer from get() is needed because unique_ptr is
    // not used with the ->* operator.
    for (auto calcular : {&Frm937::Calcular157, &Frm937::Calcular158, &Frm937::Calcular159,
                          &Frm937::Calcular160, &Frm937::Calcular161})
        (f.get()->*calcular)();
    std::locale::global(antes);
    EXPECT_EQ(T(113), "300,000");
    EXPECT_EQ(T(610), "0.0500");
    EXPECT_EQ(T(159), "1,625,000");
    EXPECT_EQ(T(565), "1,625");
}

// ---- net result, taxable income and payable tax ------------------------------------------------

TEST_F(Impuesto, TheNetResultOpensBox120OnlyInALossYear) {
    // Boxes 100, 101, 103 and 105 are added with their signs, and the sum goes to one of two
    // boxes: a gain to box 106, a loss in parentheses to box 107, with the other at zero. So
    // 100,000 + 20,000 - 30,000 gives 90,000 and (0), while 5,000 - 5,001 gives 0 and (1).
    struct Caso {
        std::string c100, c101, c103, c105;
        std::string c106, c107;
        std::optional<bool> abierta120;  // nothing: box 120 untouched
    };
    const Caso casos[] = {
        {"100,000", "", "20,000", "(30,000)", "90,000", "(0)", false},
        {"", "(50,000)", "", "", "0", "(50,000)", true},
        {"10,000", "(10,000)", "", "", "0", "(0)", false},  // nothing earned: not a loss
        {"", "", "5,000", "(5,001)", "0", "(1)", true},
        {"0", "", "", "", "0", "(0)", false},
        {"", "", "", "", "", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.c100 + "/" + c.c101 + "/" + c.c103 + "/" + c.c105);
        Poner(
            {{100, c.c100}, {101, c.c101}, {103, c.c103}, {105, c.c105}, {106, "x"}, {107, "x"}, {120, "7"}});
        // The box starts enabled, unlocked and in a colour no rule gives, so the row without
        // inputs can show that nothing was changed.
        Estado(f->txtValor(120), true, kColorPrevio, false);
        f->Calcular106y107();
        EXPECT_EQ(T(106), c.c106);
        EXPECT_EQ(T(107), c.c107);
        const TextBox& t = f->txtValor(120);
        if (!c.abierta120) {
            EXPECT_EQ(T(120), "7");
            EXPECT_EQ(t.BackColor.get(), kColorPrevio);
        } else {
            // Closing box 120 also empties it, so no exempt income remains when there is no loss;
            // opening it keeps what was typed.
            EXPECT_EQ(T(120), *c.abierta120 ? "7" : "");
            EXPECT_EQ(t.Enabled.get(), *c.abierta120);
            EXPECT_EQ(t.Locked.get(), !*c.abierta120);
            EXPECT_EQ(t.BackColor.get(), *c.abierta120 ? vbWhite : vbButtonFace);
        }

        // Activar120 gives box 120 the same state from the same boxes.
        Poner({{120, "7"}});
        // The state is reset so that the second half can't pass on what Calcular106y107 left
        // behind. `t` is a reference to the same box and therefore shows the new state.
        Estado(f->txtValor(120), true, kColorPrevio, false);
        f->Activar120();
        if (!c.abierta120) {
            EXPECT_EQ(t.BackColor.get(), kColorPrevio);
        } else {
            EXPECT_EQ(t.Enabled.get(), *c.abierta120);
        }
    }
}

// Box 110 is the net income less the losses applied, never below zero: 80,000 - 30,000 = 50,000.
// Box 111 is the loss still to carry. Applying 30,000 of 100,000 leaves (70,000), but with an
// income of only 20,000 no more than that is used and (80,000) remain. In a loss year exempt
// income first reduces the loss: 50,000 - 20,000 = 30,000 is added to the 100,000.
TEST_F(Impuesto, TaxableIncomeAndTheBalanceOfLossesThenTheTax) {
    struct Caso {
        std::string c106, c107, c108, c120, saldo;  // saldo: the stored loss total
        std::string c110, c111;
    };
    const Caso casos[] = {
        {"80,000", "(0)", "(30,000)", "", "100000", "50,000", "(70,000)"},
        {"20,000", "(0)", "(30,000)", "", "100000", "0", "(80,000)"},  // never negative
        {"0", "(50,000)", "(0)", "20,000", "100000", "0", "(130,000)"},
        {"0", "(50,000)", "(0)", "80,000", "100000", "0", "(100,000)"},  // exempt income above the loss
        {"0", "(50,000)", "", "20,000", "", "0", "(30,000)"},
        {"80,000", "(0)", "", "", "100000", "80,000", "(20,000)"},
        {"80,000", "", "(80,000)", "", "80000", "0", "(0)"},
        {"", "", "(30,000)", "", "100000", "0", ""},  // neither a net income nor a loss
        {"0", "(0)", "(0)", "", "", "0", ""},
        {"", "", "", "", "100000", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.c106 + "/" + c.c107 + "/" + c.c108 + "/" + c.c120 + "/" + c.saldo);
        Elegir(f->OptTipoCont, 0);
        Poner(
            {{106, c.c106}, {107, c.c107}, {108, c.c108}, {120, c.c120}, {110, "x"}, {111, "x"}, {113, "x"}});
        f->TxtTotalSaldo.Text = c.saldo;
        f->Calcular110y111();
        EXPECT_EQ(T(110), c.c110);
        // The expected tax is derived from the row's own box 110. FormatText takes out the
        // thousands commas before Val reads the number, and multiplying by 3 before dividing by 10
        // keeps whole amounts free of the error of 0.3 as a binary fraction: 50,000 gives 15,000.
        EXPECT_EQ(T(111), c.c111);
        // The tax follows the final box 110, at 30 %.
        EXPECT_EQ(T(113), FormatNumber(Val(FormatText(c.c110, "###########0")) * 3 / 10, "###,###,###,##0"));
    }
}

// Both balances have the same shape: the first box with its sign, less the amounts of the second
// and third, plus the amount of the fourth, and never below zero. So 10,000 - 1,000 - 2,000 + 500
// = 7,500 whether or not the credits are in parentheses. The result is empty only when all four
// boxes are.
TEST_F(Impuesto, DebtBalancesOfTheIncomeTaxAndTheITFAndTheAmountToPay) {
    struct Caso {
        std::string a, b, c, d;  // 505 or 565; 141 or 143; 144 or 163; 145 or 164
        std::string saldo;
    };
    const Caso casos[] = {
        {"", "", "", "", ""},
        {"10,000", "", "(12,000)", "", "0"},
        {"10,000", "(1,000)", "(2,000)", "500", "7,500"},
        {"1,000", "200", "300", "50", "550"},
        {"(3,000)", "", "", "", "0"},
        {"", "", "", "(500)", "500"},
        {"1,234,567", "", "", "", "1,234,567"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.a + "/" + c.b + "/" + c.c + "/" + c.d);
        Poner({{505, c.a}, {141, c.b}, {144, c.c}, {145, c.d}, {146, "x"}});
        Poner({{565, c.a}, {143, c.b}, {163, c.c}, {164, c.d}, {165, "x"}});
        f->Calcular146();
        f->Calcular165();
        EXPECT_EQ(T(146), c.saldo);
        EXPECT_EQ(T(165), c.saldo);
    }

    // While the form loads only the ITF balance is worked out.
    Poner({{505, "10"}, {565, "20"}, {146, "x"}, {165, "x"}});
    // Raised after Poner, which lowers it at its end. Boxes 143, 163 and 164 are still empty from
    // the last row above, which is why box 165 comes to 20, the whole of box 565.
    f->bEnCarga = true;
    f->Calcular146();
    f->Calcular165();
    f->bEnCarga = false;
    EXPECT_EQ(T(146), "x");
    EXPECT_EQ(T(165), "20");

    struct Pago {
        std::string c180, c181, total;
    };
    // The total is the plain sum of boxes 180 and 181, returned as text. It is empty only when
    // both are; a single "0" gives "0".
    const Pago pagos[] = {
        {"1,500", "", "1,500"}, {"", "", ""}, {"0", "", "0"}, {"1,000,000", "250", "1,000,250"},
        {"", "75", "75"},
    };
    for (const Pago& p : pagos) {
        Poner({{180, p.c180}, {181, p.c181}});
        EXPECT_EQ(f->SaldoDeudaTrib(), p.total) << p.c180 << "/" << p.c181;
    }
}

// ---- balance to pay or in favour ---------------------------------------------------------------

TEST_F(Impuesto, Calcular506TakesTheCreditsWithRefundFromBox504) {
    // Each credit lowers the subtotal by its amount, whatever its sign: 10,000 - 200 - 1,000 -
    // 2,000 - 500 - 300 = 6,000. The result may go below zero and is then written in parentheses,
    // as 1,000 - 3,000 gives (2,000). An empty box 504 counts as 0.
    struct Caso {
        int mineria, hidrocarburos;
        std::string c504, c124, c127, c128, c129, c130;
        std::string c506;
    };
    const Caso casos[] = {
        {0, 0, "", "", "", "", "", "", "0"},
        {0, 0, "(1,000)", "", "", "", "", "", "(1,000)"},
        {0, 0, "10,000", "(200)", "(1,000)", "(2,000)", "(500)", "(300)", "6,000"},
        {0, 0, "1,000", "200", "", "", "", "", "800"},  // a credit counts by its amount
        {0, 0, "1,000", "", "(3,000)", "", "", "", "(2,000)"},
        {1, 0, "10,000", "", "", "", "", "", "x"},  // mining alone: box 506 keeps its text
        {1, 1, "10,000", "", "(1,000)", "", "", "", "9,000"},
        {0, 1, "10,000", "", "", "", "", "", "10,000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.mineria << c.hidrocarburos << " " << c.c504);
        Elegir(f->OptMineria, c.mineria);
        Elegir(f->OptHidrocarburos, c.hidrocarburos);
        Poner({{504, c.c504},
               {124, c.c124},
               {127, c.c127},
               {128, c.c128},
               {129, c.c129},
               {130, c.c130},
               {506, "x"}});
        // The rows with 10,000 in box 504 run with the loading flag up and the others with it
        // down, which shows that, unlike the income tax balance, this subtotal is worked out
        // during a load too.
        f->bEnCarga = c.c504 == "10,000";  // also while loading
        f->Calcular506();
        f->bEnCarga = false;
        EXPECT_EQ(T(506), c.c506);
    }
}

// kAmbos answers Yes to both mining and hydrocarbons; kGeneral answers No to every regime
// question.
enum Regimen { kInafecto, kMineria, kHidrocarburos, kAmbos, kConvenio, kGeneral };
// The rectification answer: income tax and box 144 in play or not.
enum Rectifica { kNoRectifica, kRectificaOtro, kRectificaRenta, kSinRespuesta };

// A row for the split of the balance. In `pagos`, "CEC" means that boxes 141 and 145 end closed
// and emptied and that box 144 ends enabled.
struct CasoSaldo {
    const char* nombre;
    Regimen regimen;
    Rectifica rectifica;
    std::string c506, c131, c137, c142;  // before
    std::string c138, c139, c505;
    std::string r137;   // box 137 afterwards
    bool abierta137;    // enabled afterwards (it starts disabled)
    std::string pagos;  // boxes 141, 144, 145: E enabled, C closed, U untouched (they start disabled)
};

// Answers every regime group, so nothing carries over from the previous row. The held answers
// sGrab217 and sGrab804 are cleared because either could bring back its regime against the option
// chosen. Only the rectification can be left without an answer, for kSinRespuesta.
void PrepararRegimen(Frm937& f, Regimen r, Rectifica rect) {
    auto elegir = [](ControlArray<OptionButton>& g, bool si) { Marcar(g, si ? 1 : 0); };
    elegir(f.OptInafectacion, r == kInafecto);
    elegir(f.OptMineria, r == kMineria || r == kAmbos);
    elegir(f.OptHidrocarburos, r == kHidrocarburos || r == kAmbos);
    elegir(f.OptConvEstab, r == kConvenio);
    f.sGrab217.clear();
    f.sGrab804.clear();
    f.OptRectifica(0).Value = false;
    f.OptRectifica(1).Value = false;
    if (rect == kNoRectifica) Marcar(f.OptRectifica, 0);
    if (rect == kRectificaOtro || rect == kRectificaRenta) Marcar(f.OptRectifica, 1);
    f.ChkRenta.Value = rect == kRectificaRenta ? vbChecked : vbUnchecked;
}

// Box 506 less the amount of box 131 is split in two: what is owed goes to box 139 and what is in
// favour to box 138. So 1,000 - 400 puts 600 in box 139, and 300 - 800 puts (500) in box 138. Box
// 505 is box 139 plus box 142, here 600 + 250 = 850, or just 250 when nothing is owed.
TEST_F(Impuesto, TheBalanceToPayOrInFavourByRegime) {
    const Regimen G = kGeneral, I = kInafecto, C = kConvenio;
    const Rectifica N = kNoRectifica;
    // The choice in box 137 changes only a balance in favour. With 1 it stands whole: -200 - 800
    // gives (1,000). With 2 only a negative box 506 is left, (200), and a positive one leaves
    // zero. In the general case box 137 is emptied and closed when nothing is in favour, while
    // under an agreement it is neither emptied nor opened.
    const CasoSaldo casos[] = {
        // General case: the split, then the choice of box 137.
        {"to pay", G, N, "1,000", "(400)", "1", "250", "0", "600", "850", "", false, "EEE"},
        {"nothing", G, N, "400", "(400)", "2", "250", "0", "0", "250", "", false, "CEC"},
        {"in favour, no choice", G, N, "300", "(800)", "", "250", "(500)", "0", "250", "", true, "CEC"},
        {"in favour, refund", G, N, "300", "(800)", "1", "250", "(500)", "0", "250", "1", true, "CEC"},
        {"in favour, applied", G, N, "300", "(800)", "2", "250", "(0)", "0", "250", "2", true, "CEC"},
        {"negative subtotal, refund", G, N, "(200)", "(800)", "1", "250", "(1,000)", "0", "250", "1", true,
         "CEC"},
        {"negative subtotal, applied", G, N, "(200)", "(800)", "2", "250", "(200)", "0", "250", "2", true,
         "CEC"},
        {"to pay, box 142 empty", G, N, "1,000", "(400)", "", "", "0", "600", "600", "", false, "EEE"},
        // The rectification decides what opens.
        {"rectifies another concept, to pay", G, kRectificaOtro, "1,000", "(400)", "", "250", "0", "600",
         "850", "", false, "UUU"},
        {"rectifies another concept, in favour", G, kRectificaOtro, "300", "(800)", "1", "250", "(500)", "0",
         "250", "1", false, "CUC"},
        {"rectifies the income tax", G, kRectificaRenta, "1,000", "(400)", "", "250", "0", "600", "850", "",
         false, "EEE"},
        {"no rectification answer", G, kSinRespuesta, "1,000", "(400)", "", "250", "0", "600", "850", "",
         false, "UEU"},
        // Not subject: nothing to pay or claim; box 137 kept.
        {"not subject", I, N, "1,000", "(400)", "1", "250", "", "", "250", "1", false, "CCC"},
        {"not subject, box 142 empty", I, N, "1,000", "(400)", "", "", "", "", "0", "", false, "CCC"},
        // Stability agreement: box 137 only chooses the amount.
        {"agreement, to pay", C, N, "1,000", "(400)", "1", "250", "0", "600", "850", "1", false, "EEE"},
        {"agreement, negative subtotal, applied", C, N, "(200)", "(800)", "2", "250", "(200)", "0", "250",
         "2", false, "CEC"},
        {"agreement, applied", C, N, "300", "(800)", "2", "250", "0", "0", "250", "2", false, "CEC"},
        {"agreement, refund", C, N, "300", "(800)", "1", "250", "(500)", "0", "250", "1", false, "CEC"},
        {"agreement, no choice", C, N, "(200)", "(800)", "", "250", "(1,000)", "0", "250", "", false, "CEC"},
        {"agreement, nothing", C, N, "800", "(800)", "", "250", "0", "0", "250", "", false, "CEC"},
    };
    for (const CasoSaldo& c : casos) {
        SCOPED_TRACE(c.nombre);
        PrepararRegimen(*f, c.regimen, c.rectifica);
        Poner({{506, c.c506},
               {131, c.c131},
               {137, c.c137},
               {142, c.c142},
               {138, "x"},
               {139, "x"},
               {505, "x"},
               {141, "9"},
               {144, "9"},
               {145, "9"}});
        // The payment boxes start disabled and hold "9". Enabled tells an opened box from the
        // rest, and the text tells a closed box, which is emptied, from an untouched one, which
        // keeps its 9.
        for (int n : {137, 141, 144, 145}) Estado(f->txtValor(n), false, vbButtonFace, false);

        f->Calcular505_138y139();
        EXPECT_EQ(T(138), c.c138);
        EXPECT_EQ(T(139), c.c139);
        EXPECT_EQ(T(505), c.c505);
        EXPECT_EQ(T(137), c.r137);
        EXPECT_EQ(f->txtValor(137).Enabled.get(), c.abierta137);
        const int pagos[] = {141, 144, 145};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(pagos[i]);
            const TextBox& t = f->txtValor(pagos[i]);
            EXPECT_EQ(t.Enabled.get(), c.pagos[i] == 'E');
            EXPECT_EQ(t.BackColor.get(), c.pagos[i] == 'E' ? vbWhite : vbButtonFace);
            EXPECT_EQ(t.Text.get(), c.pagos[i] == 'C' ? "" : "9");
        }
    }
}

// Box 506 starts at (5,000) on purpose. The procedure must refresh it to 1,000 - 200 = 800 before
// splitting, giving 800 - 300 = 500 to pay or 800 - 900 = (100) in favour. A split of the stale
// figure would put both rows in favour.
TEST_F(Impuesto, HydrocarbonsSplitTheRefreshedSubtotal) {
    // Box 504 is the hydrocarbon total (nothing else deducted); box 506 is stale until refreshed.
    const Regimen H = kHidrocarburos;
    const Rectifica N = kNoRectifica;
    // Box 141 ends enabled in all these rows, also with a balance in favour, where the general
    // case closes it. When the rectification concerns another concept, box 144 stays untouched and
    // box 137 is not opened.
    const CasoSaldo casos[] = {
        {"to pay", H, N, "", "(300)", "1", "250", "0", "500", "750", "", false, "EEE"},
        {"in favour, refund", H, N, "", "(900)", "1", "250", "(100)", "0", "250", "1", true, "EEC"},
        {"in favour, applied", H, N, "", "(900)", "2", "250", "(0)", "0", "250", "2", true, "EEC"},
        {"in favour, not in play", H, kRectificaOtro, "", "(900)", "", "250", "(100)", "0", "250", "", false,
         "EUC"},
    };
    for (const CasoSaldo& c : casos) {
        SCOPED_TRACE(c.nombre);
        PrepararRegimen(*f, c.regimen, c.rectifica);
        f->txtTotalHidrocar.Text = "1,000";
        Poner({{123, ""}, {125, ""}, {126, ""}, {134, ""}, {136, ""}});
        Poner({{504, "1,000"},
               {127, "(200)"},
               {506, "(5,000)"},
               {131, c.c131},
               {137, c.c137},
               {142, c.c142},
               {138, "x"},
               {139, "x"},
               {505, "x"},
               {141, "9"},
               {144, "9"},
               {145, "9"}});
        for (int n : {137, 141, 144, 145}) Estado(f->txtValor(n), false, vbButtonFace, false);

        f->Calcular505_138y139();
        EXPECT_EQ(T(504), "1,000");
        EXPECT_EQ(T(506), "800");
        EXPECT_EQ(T(138), c.c138);
        EXPECT_EQ(T(139), c.c139);
        EXPECT_EQ(T(505), c.c505);
        EXPECT_EQ(T(137), c.r137);
        EXPECT_EQ(f->txtValor(137).Enabled.get(), c.abierta137);
        const int pagos[] = {141, 144, 145};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(pagos[i]);
            EXPECT_EQ(f->txtValor(pagos[i]).Enabled.get(), c.pagos[i] == 'E');
            EXPECT_EQ(f->txtValor(pagos[i]).Text.get(), c.pagos[i] == 'C' ? "" : "9");
        }
    }
}

// Here no split is made: box 138 is the taxpayer's balance plus the ITAN not applied, 1,000 + 500,
// written without thousands commas as 1500, and box 139 is the balance in favour of the treasury.
// Box 505 is still box 139 plus box 142: 2,500 + 250 = 2,750.
TEST_F(Impuesto, MiningTakesBoxes137To139FromItsAnnexTotals) {
    struct Caso {
        Regimen regimen;
        std::string grab137, contribuyente, itan, fisco;  // sGrab137 and the three annex totals
        std::string c137, c138;                           // before
        std::string r137;
        bool abierta137;
        std::string r138, r139, r505;
    };
    // Whether box 137 opens depends on box 138 as it was before the totals are written: (50) opens
    // it, while "0" or an empty text doesn't. A held answer in sGrab137 replaces the text of box
    // 137, and without totals it also lets box 138 be emptied; with no held answer both keep what
    // they had.
    const Caso casos[] = {
        {kMineria, "1", "0", "", "0", "", "(50)", "1", true, "", "0", "250"},
        {kMineria, "1", "1,234,567", "", "2,500", "", "0", "1", false, "1234567", "2,500", "2,750"},
        {kMineria, "2", "1,000", "500", "", "", "(70)", "2", true, "1500", "", "250"},
        {kMineria, "2", "", "", "", "", "(70)", "2", true, "", "", "250"},
        {kMineria, "", "(300)", "", "100", "1", "(70)", "1", true, "(300)", "100", "350"},
        {kMineria, "", "", "", "", "", "(70)", "", true, "(70)", "", "250"},  // 138 keeps its text
        {kMineria, "", "", "", "", "", "0", "", false, "0", "", "250"},
        {kMineria, "1", "", "", "", "", "", "1", false, "", "", "250"},
        // With hydrocarbons the mining totals replace the split (box 506 refreshes to 800).
        {kAmbos, "", "4,000", "", "1,000", "2", "x", "", false, "4000", "1,000", "1,250"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grab137 + "/" + c.contribuyente + "/" + c.itan + "/" + c.fisco + "/" + c.c138);
        PrepararRegimen(*f, c.regimen, kNoRectifica);
        // The held answer and the annex totals are not among the numbered boxes, so they are set
        // directly and in every row.
        f->sGrab137 = c.grab137;
        f->txtSaldoFavorContrib.Text = c.contribuyente;
        f->txtTotalSaldoItanNoAplicado.Text = c.itan;
        f->txtSaldoFavorFisco.Text = c.fisco;
        f->txtTotalHidrocar.Text = "1,000";
        Poner({{504, "1,000"},
               {127, "(200)"},
               {131, "(300)"},
               {137, c.c137},
               {138, c.c138},
               {139, "x"},
               {142, "250"},
               {141, "9"},
               {144, "9"},
               {145, "9"}});
        for (int n : {137, 141, 144, 145}) Estado(f->txtValor(n), false, vbButtonFace, false);

        f->Calcular505_138y139();
        EXPECT_EQ(T(137), c.r137);
        EXPECT_EQ(f->txtValor(137).Enabled.get(), c.abierta137);
        EXPECT_EQ(T(138), c.r138);
        EXPECT_EQ(T(139), c.r139);
        EXPECT_EQ(T(505), c.r505);
        EXPECT_TRUE(f->txtValor(141).Enabled.get());
        if (c.regimen == kMineria) {  // boxes 144 and 145 are not the mining rule's
            EXPECT_FALSE(f->txtValor(144).Enabled.get());
            EXPECT_EQ(T(145), "9");
        }
    }
}

// A recalculation would give 1,000 - 400 = 600 to pay, empty box 137 and open box 141. With the
// loading flag up none of this may happen, or opening a return would overwrite the balance stored
// in it.
TEST_F(Impuesto, WhileTheFormLoadsTheBalanceStaysAsStored) {
    PrepararRegimen(*f, kGeneral, kNoRectifica);
    Poner({{506, "1,000"}, {131, "(400)"}, {137, "1"}, {138, "(5)"}, {139, "7"}, {505, "9"}, {141, "9"}});
    f->txtValor(141).Enabled = false;
    f->bEnCarga = true;
    f->Calcular505_138y139();
    f->bEnCarga = false;
    EXPECT_EQ(T(137), "1");
    EXPECT_EQ(T(138), "(5)");
    EXPECT_EQ(T(139), "7");
    EXPECT_EQ(T(505), "9");
    EXPECT_FALSE(f->txtValor(141).Enabled.get());
}

// ---- tax on financial transactions -------------------------------------------------------------

TEST_F(Impuesto, TheITFChainFromThePaymentsOfTheYear) {
    // One row of the whole chain. Box 157 is box 155 less box 156, not below zero; box 158 is 15 %
    // of box 155; box 159 is their difference, not below zero; box 160 is a thousandth of it in
    // whole units. With 1,000 paid: 1,000, 150, 850, and 0.85 rounded to 1.
    struct Caso {
        std::string c155, c156;
        std::string c157, c158, c159, c160;  // 161 and 565 copy 160
    };
    const Caso casos[] = {
        {"1,000", "", "1,000", "150", "850", "1"},  // 0.85 rounds to 1
        {"30", "", "30", "5", "25", "0"},           // 4.5 rounds away from zero
        {"100", "200", "0", "15", "0", "0"},        // more in cash than paid
        {"2,500,000", "500,000", "2,000,000", "375,000", "1,625,000", "1,625"},
        {"", "500", "0", "", "0", "0"},
        {"3,500", "", "3,500", "525", "2,975", "3"},  // 2.975
        {"", "", "", "", "", ""},
    };
    // Box 565 empties with box 161 (the chain is run again from filled boxes each time).
    Poner({{155, "9"},
           {157, "9"},
           {158, "9"},
           {159, "9"},
           {160, "9"},
           {161, "9"},
           {565, "9"},
           {165, "9"},
           {143, ""},
           {163, ""},
           {164, ""}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.c155 + "/" + c.c156);
        Poner({{155, c.c155}, {156, c.c156}});
        // The calls must keep this order, since each step reads what earlier ones wrote; out of
        // order, a step would work on the figures of the previous row. Calcular165 comes last
        // because it starts from box 565, which Calcular161 fills, and it gives the same amount
        // while boxes 143, 163 and 164 are empty.
        f->Calcular157();
        f->Calcular158();
        f->Calcular159();
        f->Calcular160();
        f->Calcular161();
        f->Calcular165();
        EXPECT_EQ(T(157), c.c157);
        EXPECT_EQ(T(158), c.c158);
        EXPECT_EQ(T(159), c.c159);
        EXPECT_EQ(T(160), c.c160);
        EXPECT_EQ(T(161), c.c160);
        EXPECT_EQ(T(565), c.c160);
        EXPECT_EQ(T(165), c.c160);
    }
}

// Runs each step alone on inputs the chain doesn't reach, such as negative bases. Rounding to the
// even neighbour would turn 2.5 into 2 and 4.5 into 4; the expected 3 and 5 rule that out.
TEST_F(Impuesto, EachITFStepRoundsHalvesAwayAndEmptiesWithItsInputs) {
    struct Caso {
        void (Frm937::*calcular)();
        std::vector<std::pair<int, std::string>> entradas;
        int salida;
        std::string texto;
        std::string c565;  // box 565 afterwards ("x": untouched)
    };
    // Negative amounts are not treated alike: box 158 shows -4.5 as -5, with a minus sign instead
    // of parentheses, while boxes 160 and 161 become empty. Box 156 is subtracted with its sign,
    // so 500 less (500) is 1,000.
    const Caso casos[] = {
        {&Frm937::Calcular158, {{155, "1,000,005"}}, 158, "150,001", "x"},  // 150,000.75
        {&Frm937::Calcular158, {{155, "10"}}, 158, "2", "x"},               // 1.5
        {&Frm937::Calcular158, {{155, "(30)"}}, 158, "-5", "x"},            // -4.5
        {&Frm937::Calcular158, {{155, ""}}, 158, "", "x"},
        {&Frm937::Calcular157, {{155, ""}, {156, ""}}, 157, "", "x"},
        {&Frm937::Calcular157, {{155, "500"}, {156, "(500)"}}, 157, "1,000", "x"},
        {&Frm937::Calcular159, {{157, ""}, {158, ""}}, 159, "", "x"},
        {&Frm937::Calcular159, {{157, "10"}, {158, ""}}, 159, "10", "x"},
        {&Frm937::Calcular160, {{159, "2,500"}}, 160, "3", "x"},
        {&Frm937::Calcular160, {{159, "1,000,500"}}, 160, "1,001", "x"},
        {&Frm937::Calcular160, {{159, "499"}}, 160, "0", "x"},
        {&Frm937::Calcular160, {{159, "(2,500)"}}, 160, "", "x"},
        {&Frm937::Calcular160, {{159, ""}}, 160, "", "x"},
        {&Frm937::Calcular161, {{160, "1,234"}}, 161, "1,234", "1,234"},
        {&Frm937::Calcular161, {{160, "(5)"}}, 161, "", ""},
        {&Frm937::Calcular161, {{160, ""}}, 161, "", ""},  // no tax left: box 565 with it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.salida << " from " << c.entradas.front().second);
        // The inputs are in a vector, which can't be passed as the initializer_list that Poner
        // takes, so the same sequence of raising the flag, writing and lowering it is repeated
        // here.
        f->bEnCarga = true;
        for (const auto& [n, t] : c.entradas) f->txtValor(n).Text = t;
        f->txtValor(c.salida).Text = "x";
        // Box 565 starts as "x" in every row, which shows that only Calcular161 writes it,
        // including when it has to empty it.
        f->txtValor(565).Text = "x";
        f->bEnCarga = false;
        (f.get()->*c.calcular)();
        EXPECT_EQ(T(c.salida), c.texto);
        EXPECT_EQ(T(565), c.c565);
    }
}

}  // namespace
}  // namespace qz
