// The non-liability question of the return form in its real window on a virtual display: "Si"
// clicked on its tab closes the tax tabs, the general information tabs and box 144; "No" opens
// them again. The tab bars and the box are read as the window shows them. A picture of the
// answered tab stays in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/EnPantalla.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;

constexpr int kExoneracion = 1;                                       // tab of SSTab2
constexpr int kCasilla = 144;                                         // payments before this return
const std::vector<int> kPestanasImpuesto = {2, 3, 4};                 // of SSTab1
const std::vector<int> kPestanasInformacion = {1, 2, 3, 4, 7, 8, 9};  // of SSTab4

class RegimenesEnVentana : public test::DeclaracionEnVentana {
  protected:
    // The tabs of `t` the window's bar and the form both show enabled, or both disabled.
    ::testing::AssertionResult Pestanas(const TabSet& t, const std::vector<int>& tabs, bool abiertas) {
        QTabBar* barra = Barra(t);
        if (!barra) return ::testing::AssertionFailure() << t.Name() << " has no tab bar";
        for (int i : tabs) {
            if (barra->isTabEnabled(i) != abiertas)
                return ::testing::AssertionFailure() << t.Name() << " tab " << i << " in the window";
            if (t.TabEnabled(i) != abiertas)
                return ::testing::AssertionFailure() << t.Name() << " tab " << i << " in the form";
        }
        return ::testing::AssertionSuccess();
    }

    // Everything the answer opens or closes, in the window and in the form.
    bool Abierto(Frm937& f, bool abierto) {
        auto* caja = qobject_cast<QLineEdit*>(W(f.txtValor(kCasilla)));
        return caja && caja->isEnabled() == abierto && f.txtValor(kCasilla).Enabled.get() == abierto &&
               Pestanas(f.SSTab1, kPestanasImpuesto, abierto) &&
               Pestanas(f.SSTab4, kPestanasInformacion, abierto);
    }
};

TEST_F(RegimenesEnVentana, NonLiableClickedClosesTheTaxTabsAndBox144AndNoOpensThemAgain) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    test::Poner(f, kCasilla, "500");
    auto* caja = qobject_cast<QLineEdit*>(W(f.txtValor(kCasilla)));
    ASSERT_NE(caja, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return caja->text() == QStringLiteral("500"); }))
        << caja->text().toStdString();
    ASSERT_TRUE(Pestanas(f.SSTab1, kPestanasImpuesto, true));
    ASSERT_TRUE(Pestanas(f.SSTab4, kPestanasInformacion, true));
    ASSERT_TRUE(caja->isEnabled());
    ASSERT_NE(f.sGrab217, "1");  // "No" is the default, never clicked

    ClicPestana(f.SSTab2, kExoneracion);
    ASSERT_TRUE(EventsUntil([&] {
        return f.SSTab2.Tab.get() == kExoneracion && Barra(f.SSTab2)->currentIndex() == kExoneracion;
    }));
    auto* no = qobject_cast<QAbstractButton*>(W(f.OptInafectacion(0)));
    auto* si = qobject_cast<QAbstractButton*>(W(f.OptInafectacion(1)));
    ASSERT_NE(no, nullptr);
    ASSERT_NE(si, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return si->isVisible() && si->isEnabled() && no->isChecked(); }));
    EXPECT_EQ(si->text(), QStringLiteral("Si"));
    EXPECT_EQ(si->accessibleDescription(), QStringLiteral("OptInafectacion(1)"));

    // "Si": the tax tabs, the general information tabs and box 144 close; the box empties.
    Clic(si);
    ASSERT_TRUE(EventsUntil([&] { return si->isChecked() && !no->isChecked() && Abierto(f, false); }))
        << Pestanas(f.SSTab1, kPestanasImpuesto, false) << "\n"
        << Pestanas(f.SSTab4, kPestanasInformacion, false);
    EXPECT_TRUE(f.OptInafectacion(1).Value.get());
    EXPECT_FALSE(f.OptInafectacion(0).Value.get());
    EXPECT_EQ(f.sGrab217, "1");
    EXPECT_TRUE(caja->text().isEmpty()) << caja->text().toStdString();
    EXPECT_EQ(f.txtValor(kCasilla).Text.get(), "");
    EXPECT_TRUE(f.AlgunCambio);
    Foto("Frm937_inafecto", qt_->ContentOf(f));

    // A click on the closed income tax tab leaves the identification tab in front.
    ClicPestana(f.SSTab1, 2);
    EXPECT_EQ(Barra(f.SSTab1)->currentIndex(), 0);
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);

    // "No": all of it opens again, the box still empty.
    Clic(no);
    ASSERT_TRUE(EventsUntil([&] { return no->isChecked() && !si->isChecked() && Abierto(f, true); }))
        << Pestanas(f.SSTab1, kPestanasImpuesto, true) << "\n"
        << Pestanas(f.SSTab4, kPestanasInformacion, true);
    EXPECT_TRUE(f.OptInafectacion(0).Value.get());
    EXPECT_FALSE(f.OptInafectacion(1).Value.get());
    EXPECT_EQ(f.sGrab217, "0");
    EXPECT_FALSE(caja->isReadOnly());
    EXPECT_TRUE(caja->text().isEmpty()) << caja->text().toStdString();
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The same answer given with the space bar on the focused "Si": the form's Click closes the same
// tabs and box as the click does.
TEST_F(RegimenesEnVentana, SpaceOnTheFocusedSiAnswersAsTheClick) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    ClicPestana(f.SSTab2, kExoneracion);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab2.Tab.get() == kExoneracion; }));
    auto* si = qobject_cast<QAbstractButton*>(W(f.OptInafectacion(1)));
    ASSERT_NE(si, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return si->isVisible() && si->isEnabled(); }));
    ASSERT_TRUE(f.OptInafectacion(1).SetFocus());
    ASSERT_TRUE(EventsUntil([&] { return si->hasFocus(); }));
    ASSERT_FALSE(f.OptInafectacion(1).Value.get());
    QTest::keyClick(Ventana(), Qt::Key_Space);
    ASSERT_TRUE(EventsUntil([&] { return si->isChecked() && Abierto(f, false); }));
    EXPECT_TRUE(f.OptInafectacion(1).Value.get());
    EXPECT_FALSE(f.OptInafectacion(0).Value.get());
    EXPECT_EQ(f.sGrab217, "1");
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// Box 481 holding 5,000, then the stability agreement: hydrocarbons "Si" clicked closes box 142,
// "No" clicked opens it again as 481 asks; an amount typed into it is stored by Grabar.
TEST_F(RegimenesEnVentana, HydrocarbonsNoAfterSiGivesBox142BackToBox481) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    auto* c142 = qobject_cast<QLineEdit*>(W(f.txtValor(142)));
    ASSERT_NE(c142, nullptr);
    auto vistos = [&] {
        std::string t;
        for (const std::string& m : mensajes_) t += m + "\n";
        return t;
    };
    // The box clicked into, `texto` typed, and the focus taken to the help line below the tabs.
    auto teclear = [&](int casilla, const char* texto) {
        MostrarPestanas(f.txtValor(casilla));
        QWidget* w = W(f.txtValor(casilla));
        Clic(w);
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus(); })) << casilla << " " << vistos();
        QTest::keyClicks(w, QString::fromLatin1(texto));
        Clic(W(f.TxtAyuda));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtAyuda.HasFocus(); })) << casilla << " " << vistos();
    };
    auto responder = [&](const OptionButton& o) {
        MostrarPestanas(o);
        auto* b = qobject_cast<QAbstractButton*>(W(o));
        ASSERT_TRUE(b && EventsUntil([&] { return b->isVisible() && b->isEnabled(); })) << o.FullName();
        Clic(b);
        ASSERT_TRUE(EventsUntil([&] { return b->isChecked() && o.Value.get(); })) << o.FullName();
    };
    teclear(481, "5000");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(f.txtValor(481).Text.get(), "5,000");
    ASSERT_TRUE(EventsUntil([&] { return c142->isEnabled(); }));

    responder(f.OptConvEstab(1));
    ASSERT_FALSE(HasFatalFailure());
    teclear(224, "12345678");
    responder(f.OptContMonExt(0));
    responder(f.OptHidrocarburos(1));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(EventsUntil([&] { return !c142->isEnabled() && !f.txtValor(142).Enabled.get(); }));
    responder(f.OptHidrocarburos(0));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(EventsUntil([&] { return c142->isEnabled() && !c142->isReadOnly(); }));
    EXPECT_TRUE(f.txtValor(142).Enabled.get());
    EXPECT_FALSE(f.txtValor(142).Locked.get());
    responder(f.OptMineria(0));
    ASSERT_FALSE(HasFatalFailure());

    teclear(142, "700");
    ASSERT_FALSE(HasFatalFailure());
    MostrarPestanas(f.txtValor(142));
    Foto("Frm937_casilla142_tras_hidrocarburos_no", qt_->ContentOf(f));
    mensajes_.clear();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(
        db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '142'",
                    {f.sRuc})
            .Text(),
        "700");
}

}  // namespace
}  // namespace qz
