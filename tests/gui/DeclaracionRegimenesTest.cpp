// The non-liability question of the return form in its real window on a virtual display: "Si"
// clicked on its tab closes the tax tabs, the general information tabs and box 144; "No" opens
// them again. The tab bars and the box are read as the window shows them. A picture of the
// answered tab stays in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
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

}  // namespace
}  // namespace qz
