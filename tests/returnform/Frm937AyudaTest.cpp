// The two help lines under the tabs: the formula of the box under the pointer, the tax of box
// 113 by the regime, and the entry hint over the form, its tab pages and the other boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Blue marks a formula line and black (vbBlack) an entry hint, so the colour checks tell the two
// kinds of help apart. The value is in blue-green-red order: C0 is the blue part.
constexpr int kAzul = 0xC00000;
const std::string kSoles = "Anotar los importes en nuevos soles sin considerar céntimos.";

class Ayuda : public test::DeclaracionPrueba {
  protected:
    // The base SetUp opens the database that Cabecera writes to. The CAB row goes in before the
    // form is shown, because Forma() asks for an existing return (iAccion 1).
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        f = Forma();
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        SinPestanas(*f);  // the tests reach each box through its tabs
    }
    // The pointer over a box, on the tab that shows it.
    void Sobre(int casilla) {
        TextBox& t = f->txtValor(casilla);
        // Walks outward from the box, since a tab set can itself lie on a page of another: every
        // page on the way is made current and every frame shown.
        for (Control* p = t.Container(); p; p = p->Container()) {
            if (auto* pagina = dynamic_cast<TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
            if (dynamic_cast<Frame*>(p)) p->Visible = true;
        }
        // Enabled whatever state the return's data left the box in, so that the pointer reaches it
        // in each case.
        t.Enabled = true;
        // A fatal failure here ends only this helper; the calling test goes on to its next check.
        ASSERT_TRUE(t.UserMouseMove()) << casilla;
    }
    // Compares both texts character by character, runs of spaces included, and expects one colour
    // for the two lines.
    void Lineas(const std::string& primera, const std::string& segunda, int color) {
        EXPECT_EQ(f->TxtAyuda.Text.get(), primera);
        EXPECT_EQ(f->TxtAyuda1.Text.get(), segunda);
        EXPECT_EQ(f->TxtAyuda.ForeColor.get(), color);
        EXPECT_EQ(f->TxtAyuda1.ForeColor.get(), color);
    }

    // Declared in the derived class, so it is destroyed before the run state and the desktop it
    // was built on.
    std::unique_ptr<Frm937> f;
};

TEST_F(Ayuda, TheFormulaOfEachBox) {
    // Paired boxes share a formula and split its result by sign: if c100 - c101 + c103 - c105
    // gives -500, the help has box 106 at 0 and box 107 carrying the result.
    const std::string neg = "(Si es negativo \u20180\u2019)", pos = "(Si es positivo \u20180\u2019)";
    struct Caso {
        int casilla;
        std::string primera, segunda;
    };
    // The sign note normally takes the second line; boxes 138 and 139 carry it at the end of the
    // first, and box 330 needs both lines for its formula.
    const std::vector<Caso> casos = {
        {100, "c100 = c487", ""},
        {101, "c101 = c489", ""},
        {106, "c106 = c100 - c101 + c103 - c105", neg},
        {107, "c107 = c100 - c101 + c103 - c105", pos},
        {110, "c110 = c106 - c108", neg},
        {111,
         "c111=(c106 \u00f3 cas 107)+MIN(Cas 107,Cas 120))-Tot. saldo P\u00e9rd. al 31/12/2010 Si cas108 >= "
         "cas106",
         "c111 =  - (Total saldo de P\u00e9rdidas al 31/12/2010 - c108)                        Si cas108 < "
         "cas106"},
        {138, "c138 = c504 - c127 - c128 - c129       " + pos, ""},
        {139, "c139 = c504 - c127 - c128 - c129       " + neg, ""},
        {146, "c146 = c505 - c141 - c144 + c145", ""},
        {157, "c157 = c155 - c156", ""},
        {165, "c165 = c565 - c163 + c164", ""},
        {330, "c330=c300+c301+c302+c304-c303+c305+c306+c307+c308+c310+c311+c313+",
         "c314+c315+c316+c317-c328+c325-c326+c327+c329"},
        {342, "c342 = c331 + c332 + c333 + c335 + c336 + c337 + c338 + c339 + c340 + c341", ""},
        {356, "c356 = c344 + c345 + c346 + c347 + c349 +  c348 + c350 + c352 - c353 + c354 - c355", ""},
        {358, "c358 = c342 + c356", ""},
        {463, "c463 = c461 - c462", ""},
        {466, "c466 = c463 - c464", neg},
        {467, "c467 = c463 - c464", pos},
        {470, "c470 = c466 - c467 - c468 - c469", neg},
        {471, "c471 = c466 - c467 - c468 - c469", pos},
        {484, "c484 = c470-c471-c472+c473+c475+c476+c477-c478-c480 + c481 - c483", neg},
        {485, "c485 = c470-c471-c472+c473+c475+c476+c477-c478-c480 + c481 - c483 ", pos},
        {487, "c487 = c484 - c485 - c486", neg},
        {489, "c489 = c484 - c485 - c486", pos},
        {492, "c492 = c487 - c489 - c490", neg},
        {493, "c493 = c487 - c489 - c490", pos},
        {504, "c504 = c113 - c123 - c136 - c134 - c125", neg},
        {505, "c505 = c139 + c142", ""},
        {565, "c565 = c161", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        // Leftover text makes an expected empty second line prove that it was cleared, not merely
        // never written.
        f->TxtAyuda1.Text = "previous";
        Sobre(c.casilla);
        Lineas(c.primera, c.segunda, kAzul);
    }
}

TEST_F(Ayuda, TheTaxLineFollowsTheRegime) {
    auto ninguna = [&](ControlArray<OptionButton>& g) {
        g(0).Value = false;
        g(1).Value = false;
    };
    struct Caso {
        std::string nombre;
        // Run by the loop after its reset, not when the table is built, so each case starts with
        // no regime chosen.
        std::function<void()> regimen;
        std::string linea;
    };
    // Exoneration, stability and domicile are each reached twice, by the stored answer and by the
    // option. The loop does not reset gsTasa, so the last case still runs with 10, which its
    // expected line does not show.
    const std::vector<Caso> casos = {
        {"exonerated by its stored answer", [&] { f->sGrab803 = "1"; }, "c113 = 0"},
        {"exonerated by its option", [&] { f->OptTipoCont(1).Value = true; }, "c113 = 0"},
        {"a stability agreement", [&] { f->sGrab804 = "1"; }, ""},
        {"a stability agreement chosen", [&] { f->OptConvEstab(1).Value = true; }, ""},
        {"not domiciled", [&] { f->sGrab807 = "0"; }, ""},
        {"not domiciled chosen", [&] { f->OptDomiciliado(0).Value = true; }, ""},
        {"the general rate", [&] { run.gsTasa = "30"; }, "c113 = c110 * 30 %"},
        {"another rate", [&] { run.gsTasa = "10"; }, "c113 = c110 * 10 %"},
        {"exoneration before the agreement",
         [&] {
             // An agreement alone leaves the line empty, so "c113 = 0" shows that exoneration is
             // decided first.
             f->sGrab803 = "1";
             f->sGrab804 = "1";
         },
         "c113 = 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Either source of an answer is enough, so both are cleared; a leftover sGrab803 of "1"
        // would give "c113 = 0" in the later cases. An empty sGrab807 still lets the rate show,
        // unlike "0".
        f->sGrab803 = f->sGrab804 = f->sGrab807 = "";
        for (auto* g : {&f->OptTipoCont, &f->OptConvEstab, &f->OptDomiciliado}) ninguna(*g);
        c.regimen();
        f->TxtAyuda1.Text = "previous";
        // The pointer returns to the same box in every case, so the line has to be worked out
        // again on each move.
        Sobre(113);
        Lineas(c.linea, "", kAzul);
    }
}

TEST_F(Ayuda, TheEntryHintOverTheFormItsPagesAndOtherBoxes) {
    // A box without a formula: the soles hint in black, or the obligation on the complementary tab.
    Sobre(106);
    // Coming from box 106, whose lines are blue, the hint must replace the colour as well as the
    // text.
    Sobre(461);
    Lineas(kSoles, "", vbBlack);
    Sobre(208);
    // The hint depends on the main tab's current page, so page 5 is confirmed before its text is
    // expected.
    ASSERT_EQ(f->SSTab1.Tab.get(), 5);
    Lineas("El registro de esta información es de caracter obligatorio",
           "en los conceptos que le correspondan.", vbBlack);

    // Box 610 empties both lines and keeps their colour.
    Sobre(106);
    // Entered once after blue lines and once after black ones, since a single pass could not tell
    // a kept colour from one set anew.
    Sobre(610);
    Lineas("", "", kAzul);
    Sobre(461);
    Sobre(610);
    Lineas("", "", vbBlack);

    // The form, the frames of the tab pages and the rectification frame give the same hint.
    f->SSTab1.Tab = 0;
    f->SSTab2.Tab = 0;
    for (Control* c : std::vector<Control*>{f.get(), &f->Frame17, &f->frame1(2), &f->frame1(8)}) {
        SCOPED_TRACE(c->FullName());
        // Puts a blue formula in the lines first, so a control that gave no hint would fail. It
        // also moves the tabs to box 106's page, which is why the control's own pages are selected
        // again below.
        Sobre(106);
        for (Control* p = c->Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
        ASSERT_TRUE(c->UserMouseMove());
        // The expected hint follows the page that is current after those moves, not the control
        // under the pointer.
        if (f->SSTab1.Tab.get() == 5)
            Lineas("El registro de esta información es de caracter obligatorio",
                   "en los conceptos que le correspondan.", vbBlack);
        else
            Lineas(kSoles, "", vbBlack);
    }
    // Over any other control the lines stay as they were.
    Sobre(106);
    ASSERT_TRUE(f->CmdValidar.UserMouseMove());
    Lineas("c106 = c100 - c101 + c103 - c105", "(Si es negativo \u20180\u2019)", kAzul);
}

}  // namespace
}  // namespace qz
