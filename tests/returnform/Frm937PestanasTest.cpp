// The tabs of the return form and its window events: the help topic of every tab, the help key,
// the identification check on leaving the identification tab, the chart choice locked, the debt
// boxes on entering the debt tab, the location picker's choice, the focus on activation, the
// status bar and the saved-returns list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "shell/MDIFrm.h"
#include "shell/Viewers.h"
#include "shell/frmUbigeo.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
using test::Rectificar;

// The user chooses the last district of the first province that has districts.
void KrmUbigeo(frmUbigeo& u) {
    UbigeoKRM& k = u.UbigeoKRM1;
    for (const CatalogueEntry& d : k.Departamentos()) {
        k.UserChooseDepartamento(d.code);
        for (const CatalogueEntry& p : k.Provincias()) {
            k.UserChooseProvincia(p.code);
            if (k.Distritos().empty()) continue;
            k.UserChooseDistrito(k.Distritos().back().code);
            return;
        }
    }
    FAIL() << "no district offered";
}

// Every identification answer a return of the income tax needs: "No", chart 1, domiciled.
void Responder(Frm937& f) {
    test::ResponderNo(f);
    f.OptDomiciliado(1).Value = true;
}

class Pestanas : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        // The main window: its status bar and the program's help file.
        principal = std::make_unique<MDIFrm>(run);
        principal->HelpFile = "/ayuda/0951/Dorvane.hlp";
        inst.desk.Attach(*principal);
    }
    void TearDown() override {
        f.reset();
        principal.reset();
    }

    // A new return of kRuc (no saved return), chosen, answered and shown.
    Frm937& Respondida() {
        f = Nueva();
        f->CmbRuc.ListIndex = 0;
        EXPECT_EQ(f->sDeclaracionNueva, "S");
        Responder(*f);
        inst.desk.ShowModeless(*f);
        return *f;
    }
    // A saved or sent return, shown.
    Frm937& Abierta(bool historico = false) {
        if (historico) {
            Cabecera(kRuc, "123456", "001");
            for (auto [c, v] : {std::pair{"871", "0"}, std::pair{"878", "0"}, std::pair{"870", "1"}})
                Casilla(kRuc, c, v, "001");
        } else {
            Cabecera(kRuc);
        }
        f = Forma(kRuc, historico, historico ? "001" : "");
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        return *f;
    }
    // The tab chosen, then the tab set takes the focus (from the buttons below the tabs).
    void Entrar(TabSet& t, int tab) {
        ASSERT_TRUE(f->CmdCancelar.SetFocus());
        t.Tab = tab;
        if (f->SSTab1.Tab == 0 || &t == &f->SSTab1) t.UserFocus();
    }
    // A tab made current without its click handler.
    static void Poner(TabSet& t, int tab) {
        auto clic = std::exchange(t.OnClick, nullptr);
        t.Tab = tab;
        t.OnClick = clic;
    }
    const BarradeEstadoKRM& Barra() const { return principal->BarradeEstadoKRM1; }

    std::unique_ptr<MDIFrm> principal;
    std::unique_ptr<Frm937> f;
};

// ---- help topics ----------------------------------------------------------------------------

TEST_F(Pestanas, EachTabGivesItsHelpTopicByClickAndByFocus) {
    enum Via { Clic, Foco };
    struct Caso {
        std::string tabset;
        int tab;
        Via via;
        int plan;  // 1 first chart, 2 second
        bool enviada;
        int ayuda;
    };
    std::vector<Caso> casos;
    const int sstab1[] = {1043, 1034, 1045, 1032, 1033, 1047, 1046};
    for (int t = 0; t < 7; ++t) casos.push_back({"SSTab1", t, Clic, 1, false, sstab1[t]});
    // The focus of the statements and the complementary tabs goes on to their inner tab sets.
    const int foco1[] = {1043, 1035, 1045, 1032, 1033, 1049};
    for (int t = 0; t < 6; ++t) casos.push_back({"SSTab1", t, Foco, 1, false, foco1[t]});
    for (int t = 0; t < 5; ++t) casos.push_back({"SSTab2", t, Foco, 1, false, 1043});
    for (auto [t, uno, dos] : {std::tuple{0, 1035, 1055},
                               {1, 1040, 1056},
                               {2, 1037, 1037},
                               {3, 1036, 1036},
                               {4, 1039, 1039},
                               {5, 1039, 1039}}) {
        casos.push_back({"SSTab3", t, Clic, 1, false, uno});
        casos.push_back({"SSTab3", t, Clic, 2, false, dos});
        casos.push_back({"SSTab3", t, Foco, 1, false, uno});
        casos.push_back({"SSTab3", t, Foco, 2, false, dos});
    }
    const int sstab4[] = {1049, 1054, 1052, 1042, 1044, 1048, 1031, 1050, 1051, 1053};
    for (int t = 0; t < 10; ++t) {
        casos.push_back({"SSTab4", t, Clic, 1, false, sstab4[t]});
        casos.push_back({"SSTab4", t, Foco, 1, true, sstab4[t]});
    }
    // A sent return: a click on its general data or its non-domiciled list loads that list.
    for (auto [t, ayuda] : {std::pair{0, 1038}, {3, 1036}, {1, 1054}, {9, 1053}})
        casos.push_back({"SSTab4", t, Clic, 1, true, ayuda});
    casos.push_back({"SSTab6", 1, Clic, 1, false, 1050});
    casos.push_back({"SSTab7", 1, Clic, 1, false, 1051});

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabset + " " + std::to_string(c.tab) + (c.via == Clic ? " click" : " focus") +
                     " chart " + std::to_string(c.plan) + (c.enviada ? " sent" : ""));
        if (c.enviada) {
            db().Execute("DELETE FROM HCAB");
            db().Execute("DELETE FROM HDET");
            Abierta(true);
        } else {
            Respondida();
            test::ElegirPlan(*f, c.plan);
        }
        auto& t = *dynamic_cast<TabSet*>(f->FindControl(c.tabset));
        // Its parents current, without their handlers.
        for (Control* p = t.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<TabPage*>(p)) Poner(pagina->Owner(), pagina->PageIndex());
        for (int i = 0; i < t.Tabs; ++i) t.SetTabVisible(i, true);
        ASSERT_TRUE(f->CmdCancelar.SetFocus());
        f->HelpContextID = 0;
        if (c.via == Clic) {
            Poner(t, c.tab == 0 ? 1 : 0);
            t.Tab = c.tab;
        } else {
            Poner(t, c.tab);
            t.UserFocus();  // the handler may move the focus on
        }
        EXPECT_EQ(f->HelpContextID.get(), c.ayuda);
        f.reset();
    }
}

TEST_F(Pestanas, TheHelpKeyOpensTheCurrentTopic) {
    Respondida();
    f->SSTab1.Tab = 2;
    ASSERT_TRUE(f->txtValor(103).UserPressKey(vbKeyF1));
    ASSERT_EQ(inst.desk.HelpShown().size(), 1u);
    EXPECT_EQ(inst.desk.HelpShown()[0], (std::pair<std::string, int>{"/ayuda/0951/Dorvane.hlp", 1045}));
    EXPECT_EQ(f->txtValor(103).Text.get(), "");  // the key types nothing
    f->SSTab1.Tab = 0;
    ASSERT_TRUE(f->TxtTelefono.UserPressKey(vbKeyF1));
    EXPECT_EQ(inst.desk.HelpShown().back().second, 1043);
}

// ---- leaving the identification tab -----------------------------------------------------------

TEST_F(Pestanas, EveryOtherMainTabChecksTheAnswersAndAMissingOneBringsTheIdentificationBack) {
    for (int tab = 1; tab <= 6; ++tab) {
        SCOPED_TRACE(tab);
        Respondida();
        f->OptITF(1).Value = true;   // opens the ITF tab, which its "No" closed
        f->OptITF(1).Value = false;  // unanswered
        const std::size_t antes = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox("Debe contestar si ha efectuado el pago", vbOK);
        ASSERT_TRUE(f->SSTab1.UserSelectTab(tab));
        // One message, the identification tab back with its topic, no second check.
        EXPECT_EQ(inst.desk.Messages().size(), antes + 1);
        EXPECT_EQ(f->SSTab1.Tab.get(), 0);
        EXPECT_EQ(f->HelpContextID.get(), 1043);
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        // Answered, the tab stays (the ITF tab with the answer that keeps it open).
        f->OptITF(tab == 6 ? 1 : 0).Value = true;
        ASSERT_TRUE(f->SSTab1.UserSelectTab(tab));
        EXPECT_EQ(f->SSTab1.Tab.get(), tab);
        EXPECT_EQ(inst.desk.Messages().size(), antes + 1);
    }
    // Going back to the identification tab checks nothing.
    f->OptITF(0).Value = false;
    ASSERT_TRUE(f->SSTab1.UserSelectTab(0));
    EXPECT_EQ(f->HelpContextID.get(), 1043);
}

// A taxpayer refused for its saved return is told so once: every tab chosen or focused after it
// brings the identification back with the focus on the taxpayer, silently, and the taxpayer is
// not taken. A new choice is checked again: another taxpayer is taken, the refused one chosen
// again is told again, once.
TEST_F(Pestanas, ARefusedTaxpayerIsToldOnceAndNoTabTakesIt) {
    const std::string yaExiste = "La declaración que desea registrar ya existe";
    Cabecera(kOtroRuc);
    Respondida();
    auto elegir = [&](const std::string& ruc) {
        for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
            if (f->CmbRuc.List(i).starts_with(ruc)) f->CmbRuc.ListIndex = i;
    };
    auto dichos = [&] {
        return std::count_if(inst.desk.Messages().begin(), inst.desk.Messages().end(),
                             [&](const auto& m) { return m.text.starts_with(yaExiste); });
    };
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        inst.desk.ExpectMsgBox(yaExiste, vbOK);
        elegir(kOtroRuc);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(dichos(), vez);
        for (int tab = 1; tab <= 6; ++tab) {
            SCOPED_TRACE(tab);
            if (!f->SSTab1.TabEnabled(tab)) continue;  // the ITF tab, closed by its "No"
            ASSERT_TRUE(f->SSTab1.UserSelectTab(tab));
            EXPECT_EQ(f->SSTab1.Tab.get(), 0);
            EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
            Poner(f->SSTab1, tab);
            ASSERT_TRUE(f->CmdCancelar.SetFocus());
            f->SSTab1.UserFocus();
            EXPECT_EQ(f->SSTab1.Tab.get(), 0);
            EXPECT_EQ(f->sDeclaracionNueva, "N");
            EXPECT_EQ(f->sRuc, "");
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        }
        EXPECT_EQ(dichos(), vez);
        EXPECT_EQ(f->sRuc, "");

        // Another taxpayer chosen: taken, and the tabs go through.
        elegir(kRuc);
        EXPECT_EQ(f->sDeclaracionNueva, "S");
        EXPECT_EQ(f->sRuc, kRuc);
        ASSERT_TRUE(f->SSTab1.UserSelectTab(3));
        EXPECT_EQ(f->SSTab1.Tab.get(), 3);
        ASSERT_TRUE(f->SSTab1.UserSelectTab(0));
        EXPECT_EQ(dichos(), vez);
    }
}

// A question of another identification page unanswered when the identification is left: the focus
// stays where it was while that is still shown; a box of the page that the message puts behind
// hands the focus to the question.
TEST_F(Pestanas, AnUnansweredQuestionOfAnotherPageTakesTheFocusThatItsPageHid) {
    Respondida();
    f->OptConvEstab(0).Value = false;
    f->OptConvEstab(1).Value = false;
    ASSERT_TRUE(f->OptConvEstab(0).Enabled.get());
    const std::string mensaje = "Indique si tiene o no convenio de estabilidad.";
    const struct {
        Control* estaba;
        Control* queda;
    } casos[] = {{&f->TxtTelefono, &f->OptConvEstab(0)}, {&f->CmdValidar, &f->CmdValidar}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estaba->FullName());
        f->SSTab2.Tab = 0;
        ASSERT_TRUE(c.estaba->SetFocus());
        inst.desk.ExpectMsgBox(mensaje, vbOK);
        f->SSTab1.UserSelectTab(1);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(f->SSTab1.Tab.get(), 0);
        EXPECT_EQ(f->SSTab2.Tab.get(), 1);
        EXPECT_EQ(f->ActiveControl(), c.queda);
    }
}

TEST_F(Pestanas, TheMainTabsFocusChecksTheAnswersOnlyWhenTheIncomeTaxIsDeclared) {
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> rectificacion;
        bool revisa;
    };
    const std::vector<Caso> casos = {
        {"no rectification", [](Frm937& g) { g.OptRectifica(0).Value = true; }, true},
        {"rectification of the income tax",
         [](Frm937& g) {
             Rectificar(g);
             g.ChkRenta.Value = vbChecked;
         },
         true},
        {"rectification of the ITF alone",
         [](Frm937& g) {
             Rectificar(g);
             g.ChkITF.Value = vbChecked;
         },
         false},
        {"rectification unanswered", [](Frm937& g) { g.OptRectifica(0).Value = false; }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Respondida();
        inst.desk.AllowUnqueuedOkOnly();
        c.rectificacion(*f);
        inst.desk.AllowUnqueuedOkOnly(false);
        f->OptITF(0).Value = false;
        Poner(f->SSTab1, 3);
        const std::size_t antes = inst.desk.Messages().size();
        if (c.revisa) inst.desk.ExpectMsgBox("Debe contestar si ha efectuado el pago", vbOK);
        ASSERT_TRUE(f->CmdCancelar.SetFocus());
        f->SSTab1.UserFocus();
        EXPECT_EQ(inst.desk.Messages().size(), antes + (c.revisa ? 1 : 0));
        EXPECT_EQ(f->SSTab1.Tab.get(), c.revisa ? 0 : 3);
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }
}

TEST_F(Pestanas, TheStatementsTabsWarnOfConsolidatedAndUnadjustedFigures) {
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        std::vector<std::string> avisos;
    };
    const std::vector<Caso> casos = {
        {"mining",
         [](Frm937& g) { g.OptMineria(1).Value = true; },
         {"La información ingresada es consolidada sólo para efectos de la presentación y no para la "
          "determinación del Impuesto"}},
        {"hydrocarbons",
         [](Frm937& g) { g.OptHidrocarburos(1).Value = true; },
         {"La información ingresada es consolidada sólo para efectos de la presentación y no para la "
          "determinación del Impuesto"}},
        {"agreement in national currency",
         [](Frm937& g) {
             g.OptConvEstab(1).Value = true;
             g.OptContMonExt(0).Value = true;
         },
         {"Debe ingresar la información ajustada por inflación"}},
        {"neither", [](Frm937&) {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Respondida();
        c.preparar(*f);
        Poner(f->SSTab1, 1);
        Poner(f->SSTab3, 2);
        const std::size_t antes = inst.desk.Messages().size();
        for (const std::string& a : c.avisos) inst.desk.ExpectMsgBox(a, vbOK);
        ASSERT_TRUE(f->CmdCancelar.SetFocus());
        f->SSTab3.UserFocus();
        ASSERT_EQ(inst.desk.Messages().size(), antes + c.avisos.size());
        if (!c.avisos.empty()) {
            EXPECT_EQ(inst.desk.Messages().back().icon,
                      c.nombre.starts_with("agreement") ? vbExclamation : vbInformation);
        }
        EXPECT_EQ(f->ActiveControl(), &f->txtValor(461));
    }
}

TEST_F(Pestanas, ANewReturnsChartLocksOnceTheUserMovesOn) {
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> mover;
        bool bloqueado;
    };
    const std::vector<Caso> casos = {
        {"another main tab", [](Frm937& g) { g.SSTab1.Tab = 3; }, true},
        {"another identification tab", [](Frm937& g) { g.SSTab2.Tab = 1; }, true},
        {"the identification tabs' focus, on a later tab",
         [](Frm937& g) {
             Poner(g.SSTab2, 4);
             g.SSTab2.UserFocus();
         },
         true},
        {"the first identification tab", [](Frm937& g) { g.SSTab2.UserFocus(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Respondida();
        ASSERT_TRUE(f->CmdCancelar.SetFocus());
        c.mover(*f);
        for (Control* ctl : {static_cast<Control*>(&f->FraPlan), static_cast<Control*>(&f->OptPlan(1)),
                             static_cast<Control*>(&f->OptPlan(2))})
            EXPECT_EQ(ctl->Enabled.get(), !c.bloqueado) << ctl->FullName();
    }
    // Without a chart chosen nothing is locked.
    Respondida();
    f->OptPlan(1).Value = false;
    f->BloquearPlan();
    EXPECT_TRUE(f->FraPlan.Enabled.get());
}

// ---- the main strip that has the focus ------------------------------------------------------

// The user's change of tab on the focused main strip shows the tab as a click from a box does,
// the focus left on the strip: the frames of chart 1 on "Estados Financieros", whose inner strip
// then shows chart 1's liabilities.
TEST_F(Pestanas, ATabChosenOnTheFocusedMainStripShowsTheChosenChartsFrames) {
    struct Camino {
        std::string nombre;
        std::function<void(Frm937&)> elegir;
    };
    const std::vector<Camino> caminos = {
        {"Right", [](Frm937& g) { g.SSTab1.UserPressKey(vbKeyRight); }},
        {"Ctrl+Tab", [](Frm937& g) { g.SSTab1.UserPressKey(vbKeyTab, vbCtrlMask); }},
        {"Ctrl+PageDown", [](Frm937& g) { g.SSTab1.UserPressKey(vbKeyPageDown, vbCtrlMask); }},
        {"a click on the tab", [](Frm937& g) { g.SSTab1.UserSelectTab(1); }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        Respondida();
        ASSERT_TRUE(f->SSTab1.SetFocus());
        ASSERT_EQ(f->ActiveControl(), &f->SSTab1);
        c.elegir(*f);
        ASSERT_EQ(f->SSTab1.Tab.get(), 1);
        EXPECT_EQ(f->ActiveControl(), &f->SSTab1);
        EXPECT_EQ(f->HelpContextID.get(), 1034);
        for (auto [marco, visto] : {std::pair{1, true}, {9, false}, {6, true}, {5, false}})
            EXPECT_EQ(f->frame1(marco).Visible.get(), visto) << marco;
        // Into the inner strip with Tab, then its liabilities with the arrow.
        ASSERT_TRUE(f->SSTab1.UserPressKey(vbKeyTab));
        ASSERT_EQ(f->ActiveControl(), &f->SSTab3);
        ASSERT_TRUE(f->SSTab3.UserPressKey(vbKeyRight));
        EXPECT_EQ(f->SSTab3.Tab.get(), 1);
        EXPECT_EQ(f->ActiveControl(), &f->SSTab3);
        EXPECT_TRUE(f->txtValor(331).IsEffectivelyVisible());
        EXPECT_FALSE(f->txtValor(401).IsEffectivelyVisible());
        EXPECT_EQ(f->HelpContextID.get(), 1040);
    }
}

// A missing answer refuses the arrow as it refuses a click: one message, the identification tab
// back with the focus on the answer to give.
TEST_F(Pestanas, AnArrowOnTheFocusedMainStripIsRefusedAsAClick) {
    Respondida();
    f->TxtTelefono.Text = "123";
    ASSERT_TRUE(f->SSTab1.SetFocus());
    const std::size_t antes = inst.desk.Messages().size();
    inst.desk.ExpectMsgBox("Ingrese su número de teléfono o un número de referencia.", vbOK);
    EXPECT_TRUE(f->SSTab1.UserPressKey(vbKeyRight));
    EXPECT_EQ(inst.desk.Messages().size(), antes + 1);
    EXPECT_EQ(f->SSTab1.Tab.get(), 0);
    EXPECT_EQ(f->ActiveControl(), &f->TxtTelefono);
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);

    // Refused with no answer to focus: the strip keeps the focus, the arrows still work.
    f->TxtTelefono.Text = "";
    f->OptITF(1).Value = true;
    f->OptITF(1).Value = false;
    ASSERT_TRUE(f->SSTab1.SetFocus());
    inst.desk.ExpectMsgBox("Debe contestar si ha efectuado el pago", vbOK);
    EXPECT_TRUE(f->SSTab1.UserPressKey(vbKeyRight));
    EXPECT_EQ(inst.desk.Messages().size(), antes + 2);
    EXPECT_EQ(f->SSTab1.Tab.get(), 0);
    EXPECT_EQ(f->ActiveControl(), &f->SSTab1);
    EXPECT_EQ(f->HelpContextID.get(), 1043);
    f->OptITF(0).Value = true;
    EXPECT_TRUE(f->SSTab1.UserPressKey(vbKeyRight));
    EXPECT_EQ(f->SSTab1.Tab.get(), 1);
    EXPECT_EQ(inst.desk.Messages().size(), antes + 2);
}

// ---- entering the debt tab ----------------------------------------------------------------------

TEST_F(Pestanas, EnteringTheDebtTabOpensAndClosesItsBoxes) {
    enum Estado { Abierta_, Cerrada, Vacia };  // Vacia: emptied and closed
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        Estado c137, c141, c145;
        int foco;
    };
    auto saldo = [](const char* c506, const char* c131) {
        return [=](Frm937& g) {
            g.txtValor(506).Text = c506;
            g.txtValor(131).Text = c131;
        };
    };
    auto mineria = [](const char* favor) {
        return [=](Frm937& g) {
            g.OptMineria(1).Value = true;
            g.txtSaldoFavorContrib.Text = favor;
            g.txtSaldoFavorFisco.Text = "0";
        };
    };
    auto hidrocarburos = [](Frm937& g) {
        g.OptHidrocarburos(1).Value = true;
        g.txtTotalHidrocar.Text = "0";
    };
    const std::vector<Caso> casos = {
        {"balance in favour", saldo("(500)", ""), Abierta_, Vacia, Vacia, 137},
        {"balance to pay", saldo("500", ""), Vacia, Abierta_, Abierta_, 141},
        {"no balance", saldo("", ""), Vacia, Vacia, Vacia, 144},
        {"hydrocarbons without a balance", hidrocarburos, Vacia, Abierta_, Vacia, 141},
        {"mining in favour", mineria("400"), Abierta_, Abierta_, Vacia, 137},
        {"mining without a balance", mineria(""), Vacia, Abierta_, Vacia, 141},
    };
    // Each case entered from the buttons below the tabs, then with the arrows on the focused
    // strip, which keeps the focus.
    const std::size_t n = casos.size();
    for (std::size_t k = 0; k < 2 * n; ++k) {
        const Caso& c = casos[k % n];
        const bool flechas = k >= n;
        SCOPED_TRACE(c.nombre + (flechas ? ", with the arrows" : ""));
        Respondida();
        inst.desk.AllowUnqueuedOkOnly();  // the boxes' own notices
        c.preparar(*f);
        inst.desk.AllowUnqueuedOkOnly(false);
        if (flechas) {
            ASSERT_TRUE(f->SSTab1.SetFocus());
            while (f->SSTab1.Tab < 4) ASSERT_TRUE(f->SSTab1.UserPressKey(vbKeyRight));
        } else {
            Entrar(f->SSTab1, 4);
        }
        EXPECT_EQ(f->SSTab1.Tab.get(), 4);
        EXPECT_EQ(f->HelpContextID.get(), 1033);
        for (auto [casilla, estado] : {std::pair{137, c.c137}, {141, c.c141}, {145, c.c145}}) {
            TextBox& t = f->txtValor(casilla);
            EXPECT_EQ(t.Enabled.get(), estado == Abierta_) << casilla;
            EXPECT_EQ(t.BackColor.get(), estado == Abierta_ ? vbWhite : vbButtonFace) << casilla;
            if (estado == Vacia) {
                EXPECT_EQ(t.Text.get(), "") << casilla;
            }
        }
        EXPECT_EQ(f->ActiveControl(), flechas ? static_cast<Control*>(&f->SSTab1) : &f->txtValor(c.foco))
            << (f->ActiveControl() ? f->ActiveControl()->FullName() : "") << " 138 "
            << f->txtValor(138).Text.get() << " 139 " << f->txtValor(139).Text.get();
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }
}

TEST_F(Pestanas, EnteringTheDebtTabOfAnITFOnlyRectificationEmptiesTheIncomeTaxDebt) {
    Respondida();
    inst.desk.AllowUnqueuedOkOnly();
    f->txtValor(506).Text = "(500)";
    Rectificar(*f);
    f->ChkITF.Value = vbChecked;
    inst.desk.AllowUnqueuedOkOnly(false);
    Entrar(f->SSTab1, 4);
    for (int c : {137, 138, 139, 142, 505, 146, 141, 144, 145, 180})
        EXPECT_EQ(f->txtValor(c).Text.get(), "") << c;
    EXPECT_FALSE(f->txtValor(137).Enabled.get());  // left as the rectification closed it
}

// ---- grids ------------------------------------------------------------------------------------

TEST_F(Pestanas, TheNonDomiciledListShowsTheAcceptedTaxpayersRowsWithACountry) {
    Cabecera(kOtroRuc);
    Fila("F935NODOMIC", kRuc, {{"beneficiario", "ZETA LTD"}, {"cod_pais", "9249"}, {"semana", 0}});
    Fila("F935NODOMIC", kRuc, {{"beneficiario", "ALFA INC"}, {"cod_pais", "9249"}, {"semana", 0}});
    Fila("F935NODOMIC", kRuc, {{"beneficiario", "SIN PAIS"}, {"cod_pais", "XXXX"}, {"semana", 0}});
    Fila("F935NODOMIC", kOtroRuc, {{"beneficiario", "DE OTRO"}, {"cod_pais", "9249"}, {"semana", 0}});
    Respondida();
    auto lista = [&] {
        std::vector<std::string> v;
        if (!f->dtaNoDomiciliados.HasRecordset()) return v;
        for (int r = 0; r < f->grdGastos.RowCount(); ++r) v.push_back(f->grdGastos.CellText(r, 0));
        return v;
    };
    Poner(f->SSTab1, 5);
    f->SSTab4.Tab = 3;
    EXPECT_EQ(lista(), (std::vector<std::string>{"ALFA INC", "ZETA LTD"}));
    EXPECT_TRUE(f->cmdNoDomic(0).Default.get());
    EXPECT_EQ(f->HelpContextID.get(), 1042);

    // A refused taxpayer: nothing of another saved return is listed.
    inst.desk.ExpectMsgBox("ya existe", vbOK);
    for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
        if (f->CmbRuc.List(i).starts_with(kOtroRuc)) f->CmbRuc.ListIndex = i;
    Poner(f->SSTab1, 5);
    Poner(f->SSTab4, 0);
    f->SSTab4.Tab = 3;
    EXPECT_EQ(lista(), (std::vector<std::string>{}));

    // A failing statement: its message, an empty list, and the form goes on.
    db().Execute("ALTER TABLE F935NODOMIC RENAME TO F935NODOMIC_X");
    Poner(f->SSTab4, 0);
    inst.desk.ExpectMsgBox("Error Número", vbOK);
    f->SSTab4.Tab = 3;
    EXPECT_EQ(lista(), (std::vector<std::string>{}));
    EXPECT_TRUE(f->IsLoaded());
    db().Execute("ALTER TABLE F935NODOMIC_X RENAME TO F935NODOMIC");
}

// ---- window events ------------------------------------------------------------------------------

TEST_F(Pestanas, TheLocationPickersChoiceReachesTheLocationBox) {
    run.gsUbigeo = "150101";
    Abierta();
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "150101");
    // Aceptar: the chosen code, as soon as the form is active again.
    std::string elegido;
    inst.desk.OnModal<frmUbigeo>([&](frmUbigeo& u) {
        KrmUbigeo(u);
        elegido = u.UbigeoKRM1.codigoubigeo;
        u.cmdAccion(0).UserClick();
    });
    MostrarUbigeo(run);
    ASSERT_FALSE(elegido.empty());
    ASSERT_NE(elegido, "150101");
    EXPECT_EQ(f->TxtUbigeo.Text.get(), elegido);
    // Cancelar: what gsUbigeo then holds.
    run.gsUbigeo = "170101";
    inst.desk.OnModal<frmUbigeo>([](frmUbigeo& u) {
        KrmUbigeo(u);
        u.cmdAccion(1).UserClick();
    });
    MostrarUbigeo(run);
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "170101");
    // The box keeps the global in step, trimmed.
    f->TxtUbigeo.Text = " 190101 ";
    EXPECT_EQ(run.gsUbigeo, "190101");
}

TEST_F(Pestanas, ActivationMovesTheFocusAndShowsTheReturnOnTheStatusBar) {
    // A new return: the taxpayer combo, an empty taxpayer on the bar.
    f = Nueva();
    inst.desk.ShowModeless(*f);
    EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
    EXPECT_EQ(Barra().numdoc.get(), "");
    EXPECT_FALSE(f->SSTab2.TabVisible(5));
    // After a modal form closes, the focus comes back wherever the user was.
    ASSERT_TRUE(f->TxtTelefono.SetFocus());
    inst.desk.OnModal<frmUbigeo>([](frmUbigeo& u) { u.cmdAccion(1).UserClick(); });
    MostrarUbigeo(run);
    EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
    f.reset();

    // A saved return: the phone, and its taxpayer on the bar until something changes.
    Abierta();
    EXPECT_EQ(f->ActiveControl(), &f->TxtTelefono);
    EXPECT_EQ(Barra().numdoc.get(), kRuc);
    EXPECT_EQ(Barra().razonsocial.get(), test::kRazon);
    principal->BarradeEstadoKRM1.numdoc = "otro";
    f->AlgunCambio = true;
    inst.desk.OnModal<frmUbigeo>([](frmUbigeo& u) { u.cmdAccion(1).UserClick(); });
    MostrarUbigeo(run);
    EXPECT_EQ(Barra().numdoc.get(), "otro");
    // A click on the form's surface shows it again.
    ASSERT_TRUE(f->UserClick());
    EXPECT_EQ(Barra().numdoc.get(), kRuc);
    f.reset();
    db().Execute("DELETE FROM CAB");

    // An unchanged sent return: the order number.
    Abierta(true);
    f->AlgunCambio = false;
    inst.desk.OnModal<frmUbigeo>([](frmUbigeo& u) { u.cmdAccion(1).UserClick(); });
    MostrarUbigeo(run);
    EXPECT_EQ(f->ActiveControl(), &f->TxtNumOrdenE(0))
        << (f->ActiveControl() ? f->ActiveControl()->FullName() : "") << f->AlgunCambio;
}

TEST_F(Pestanas, ClosingASavedReturnGivesTheSavedReturnsListItsInputBackWithoutCreatingIt) {
    Form lista("FrmContAbrir");
    inst.desk.Attach(lista);
    lista.Load();
    lista.Enabled = false;
    Abierta();
    f->Unload();
    EXPECT_TRUE(lista.Enabled.get());
    // A new return leaves it alone; with no list open nothing is created.
    lista.Enabled = false;
    f = Nueva();
    f->Unload();
    EXPECT_FALSE(lista.Enabled.get());
    lista.Unload();
    const std::size_t formas = inst.desk.Forms().size();
    f = Forma();
    f->Load();
    f->Unload();
    EXPECT_EQ(inst.desk.Forms().size(), formas);
}

TEST_F(Pestanas, TheMouseOverTheFormAndItsFramesRestoresBothHelpLines) {
    Abierta();
    for (Control* sobre : {static_cast<Control*>(f.get()), static_cast<Control*>(&f->Frame17)}) {
        f->TxtAyuda.Text = "c100 = c487";
        f->TxtAyuda1.Text = "x";
        ASSERT_TRUE(sobre->UserMouseMove());
        EXPECT_EQ(f->TxtAyuda.Text.get(), "Anotar los importes en nuevos soles sin considerar céntimos.");
        EXPECT_EQ(f->TxtAyuda1.Text.get(), "");
        EXPECT_EQ(f->TxtAyuda.ForeColor.get(), vbBlack);
    }
}

}  // namespace
}  // namespace qz
