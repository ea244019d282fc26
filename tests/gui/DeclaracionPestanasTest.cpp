// The return form's tabs and identification boxes in the real window on a virtual display: a tab
// clicked with an answer missing brings the identification tab back with the message, the
// accountant's surname box upper-cases and filters what is typed, and Shift+Insert empties the
// real clipboard; a statement tab clicked warns once. A picture of the identification tab stays
// in the test's working folder of the build, to look at. The keys alone reach every tab: Tab to a
// strip and the arrows, Ctrl+Tab and Ctrl+PageDown, with a picture of the focused strip. On a
// 1366 x 768 screen the tab bars and the buttons stay in view on every tab, with a picture of each;
// under openbox the window keeps its width as every tab is visited.
// The arrows on a focused strip show a tab as a click does: chart 1's liabilities, with a picture.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;

class PestanasEnPantalla : public test::DeclaracionEnVentana {
  protected:
    // A key pressed on the window, as the display delivers it to the focused widget.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Ventana(), tecla, mods);
        test::Events();
    }
    // The strip of `t` has the focus, in the model and on the screen.
    bool EnLaBarra(const TabSet& t) const { return t.HasFocus() && Barra(t)->hasFocus(); }
    bool EnLaCaja(const Control& c) const { return c.HasFocus() && W(c)->hasFocus(); }
};

// From box 300 of "Activo" with the keys alone: Shift+Tab to the financial statements' strip
// (its GotFocus would send the focus back to box 300), the arrows to the trial balance, Tab into
// it. The strip shows where the focus is: a picture of it.
TEST_F(PestanasEnPantalla, TheTrialBalanceIsReachedFromAnAssetBoxWithTheKeysAlone) {
    Frm937& f = NuevaEnVentana();
    f.OptActEco(1).Value = true;  // the trial balance is due: its tab shows
    ResponderMensajes();
    ClicPestana(f.SSTab1, 1);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab3.Tab.get() == 0 && EnLaCaja(f.txtValor(300)); }));

    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab3); }));
    EXPECT_EQ(f.HelpContextID.get(), 1035);  // its GotFocus ran
    for (int tab = 1; tab <= 3; ++tab) {
        Tecla(Qt::Key_Right);
        ASSERT_TRUE(EventsUntil([&] {
            return f.SSTab3.Tab.get() == tab && Barra(f.SSTab3)->currentIndex() == tab;
        })) << tab;
        EXPECT_TRUE(EnLaBarra(f.SSTab3)) << tab;
    }
    EXPECT_EQ(f.SSTab3.Caption.get(), "Balance Comprobación");
    ASSERT_TRUE(EventsUntil([&] { return W(f.grdBalanceAPP)->isVisible(); }));
    EXPECT_EQ(f.HelpContextID.get(), 1036);
    EXPECT_EQ(f.SSTab1.Tab.get(), 1);
    Foto("Frm937_balance_por_teclado", qt_->WindowOf(f));
    Foto("Frm937_barra_con_foco", Barra(f.SSTab3));

    // Tab goes on into the trial balance's page.
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return !f.SSTab3.HasFocus(); }));
    const Control* foco = f.ActiveControl();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(W(*foco)->isVisible()) << foco->FullName();
    const Control* k = foco->Container();
    while (k && k != &f.Frame31) k = k->Container();
    EXPECT_EQ(k, &f.Frame31) << foco->FullName();
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp move the innermost tab set that holds
// the focus. Leaving the identification tab with an answer missing is refused with its message,
// as a click on the tab is.
TEST_F(PestanasEnPantalla, CtrlTabAndCtrlPageKeysMoveTheInnermostTabSetAndItsRefusalsHold) {
    Frm937& f = NuevaEnVentana();
    f.OptActEco(1).Value = true;
    f.OptITF(0).Value = false;  // the ITF question unanswered
    ResponderMensajes();
    Clic(W(f.TxtTelefono));
    ASSERT_TRUE(EventsUntil([&] { return EnLaCaja(f.TxtTelefono); }));

    // In a box of the identification's general data: its tab set moves, the main one stays.
    Tecla(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab2.Tab.get() == 1 && Barra(f.SSTab2)->currentIndex() == 1; }));
    EXPECT_TRUE(EnLaBarra(f.SSTab2));
    Tecla(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab2.Tab.get() == 0 && Barra(f.SSTab2)->currentIndex() == 0; }));
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);

    // On the main strip: leaving the identification is refused with its message.
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab1); }));
    Tecla(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_TRUE(mensajes_.front().starts_with("Debe contestar si ha efectuado el pago")) << mensajes_.front();
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 0 && Barra(f.SSTab1)->currentIndex() == 0; }));
    EXPECT_EQ(f.HelpContextID.get(), 1043);

    // Answered, the keys go on to the financial statements and back; Tab to their strip.
    f.OptITF(0).Value = true;
    test::Events();
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab1); }));
    Tecla(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 1 && Barra(f.SSTab1)->currentIndex() == 1; }));
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab3); }));
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab1); }));
    Tecla(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 0 && Barra(f.SSTab1)->currentIndex() == 0; }));
    EXPECT_EQ(mensajes_.size(), 1u);

    // From box 300, entered with a click on its tab, the financial statements' tabs, each
    // entered as a click enters it: from a box the tab set's GotFocus sends the focus to the
    // tab's first box; the strip that has the focus keeps it.
    Clic(W(f.TxtTelefono));
    ClicPestana(f.SSTab1, 1);
    ASSERT_TRUE(EventsUntil([&] { return EnLaCaja(f.txtValor(300)); }));
    struct Paso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int tab;
        const Control* foco;
    };
    const std::vector<Paso> pasos = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1, &f.txtValor(331)},
        {Qt::Key_Tab, Qt::ControlModifier, 2, &f.txtValor(461)},
        {Qt::Key_Tab, Qt::ControlModifier, 3, &f.SSTab3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, &f.SSTab3},
        {Qt::Key_PageUp, Qt::ControlModifier, 1, &f.SSTab3},
    };
    for (const Paso& p : pasos) {
        Tecla(p.tecla, p.mods);
        ASSERT_TRUE(EventsUntil([&] {
            return f.SSTab3.Tab.get() == p.tab && Barra(f.SSTab3)->currentIndex() == p.tab;
        })) << p.tab;
        EXPECT_TRUE(EventsUntil([&] { return p.foco->HasFocus() && W(*p.foco)->hasFocus(); }))
            << p.tab << " " << p.foco->FullName();
        EXPECT_EQ(f.SSTab1.Tab.get(), 1) << p.tab;
    }
    EXPECT_EQ(mensajes_.size(), 1u);
}

// Chart 1 chosen, the keys alone: Shift+Tab to the main strip, the arrow to "Estados
// Financieros", Tab to its strip and the arrow to "Pasivo y Patrimonio", which shows chart 1's
// liability boxes, as a click on the tabs does; the focus stays on the strips. A picture of it.
TEST_F(PestanasEnPantalla, TheArrowsOnTheStripsShowTheChosenChartsLiabilities) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    ClicPestana(f.SSTab2, 0);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab2); }));
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab1); }));

    Tecla(Qt::Key_Right);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 1 && Barra(f.SSTab1)->currentIndex() == 1; }));
    EXPECT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab1); }));
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return EnLaBarra(f.SSTab3); }));
    Tecla(Qt::Key_Right);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab3.Tab.get() == 1 && Barra(f.SSTab3)->currentIndex() == 1; }));
    EXPECT_EQ(f.SSTab3.Caption.get(), "&Pasivo y Patrimonio");
    EXPECT_TRUE(EventsUntil([&] { return W(f.txtValor(331))->isVisible(); }));
    EXPECT_FALSE(W(f.txtValor(401))->isVisible());
    EXPECT_TRUE(EnLaBarra(f.SSTab3));
    EXPECT_EQ(f.HelpContextID.get(), 1040);
    Foto("Frm937_pasivo_plan1_por_teclado", qt_->WindowOf(f));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

TEST_F(PestanasEnPantalla, ATabClickedWithAnAnswerMissingBringsTheIdentificationTabBack) {
    Frm937& f = NuevaEnVentana();
    f.OptITF(0).Value = false;  // the ITF question unanswered
    ResponderMensajes();
    ClicPestana(f.SSTab1, 2);
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_.size(), 1u);  // the identification tab back checks nothing
    EXPECT_TRUE(mensajes_.front().starts_with("Debe contestar si ha efectuado el pago")) << mensajes_.front();
    ASSERT_TRUE(EventsUntil([&] { return Barra(f.SSTab1)->currentIndex() == 0; }));
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);
    EXPECT_EQ(f.HelpContextID.get(), 1043);
    EXPECT_TRUE(W(f.TxtTelefono)->isVisible());

    // The picture of the identification tab.
    const std::string png = (carpeta_ / "Frm937_identificacion.png").string();
    EXPECT_TRUE(qt_->SaveScreenshot(f, png)) << png;

    // Answered, the tab opens.
    f.OptITF(0).Value = true;
    ClicPestana(f.SSTab1, 2);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 2 && Barra(f.SSTab1)->currentIndex() == 2; }));
    EXPECT_EQ(mensajes_.size(), 1u);
}

TEST_F(PestanasEnPantalla, TheAccountantsSurnameUpperCasesAndFiltersAndShiftInsertEmptiesTheClipboard) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    ClicPestana(f.SSTab1, 5);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 5 && f.SSTab4.Tab.get() == 0; }));
    auto* apellidos = qobject_cast<QLineEdit*>(W(f.TxtNombreA));
    ASSERT_NE(apellidos, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return apellidos->isVisible(); }));
    Clic(apellidos, apellidos->rect().center());
    ASSERT_TRUE(EventsUntil([&] { return apellidos->hasFocus() && f.TxtNombreA.HasFocus(); }));

    testing::Type(apellidos, QStringLiteral("josé ñu-9 x"));
    ASSERT_TRUE(EventsUntil([&] { return apellidos->text() == QStringLiteral("JOS ÑU9 X"); }))
        << apellidos->text().toStdString();
    EXPECT_EQ(f.TxtNombreA.Text.get(), "JOS ÑU9 X");
    EXPECT_TRUE(f.AlgunCambio);

    // Shift+Insert empties the clipboard of the display and pastes nothing; Insert alone keeps it.
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->setText(QStringLiteral("PEGADO"));
    ASSERT_TRUE(EventsUntil([&] { return portapapeles->text() == QStringLiteral("PEGADO"); }));
    QTest::keyClick(apellidos, Qt::Key_Insert);
    test::Events();
    EXPECT_EQ(portapapeles->text(), QStringLiteral("PEGADO"));
    QTest::keyClick(apellidos, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(EventsUntil([&] { return portapapeles->text().isEmpty(); }));
    EXPECT_EQ(apellidos->text(), QStringLiteral("JOS ÑU9 X"));
    EXPECT_EQ(f.TxtNombreA.Text.get(), "JOS ÑU9 X");
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// A mining return under a stability agreement kept in national currency: a click on a
// financial-statement tab warns once, the window's focus coming back from the box raising nothing.
TEST_F(PestanasEnPantalla, TheMiningTabClickedWarnsOnceOfTheInflationAdjustment) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    f.OptConvEstab(1).Value = true;
    f.OptContMonExt(0).Value = true;
    f.OptMineria(1).Value = true;
    f.txtValor(224).Text = "12345678";  // the agreement's order number
    f.txtValor(228).Text = "0";         // no concessions listed
    f.txtValor(238).Text = "0";
    auto quieto = [] { return QApplication::activeModalWidget() == nullptr; };
    ASSERT_TRUE(EventsUntil(quieto));
    ASSERT_TRUE(f.SSTab3.TabVisible(4));
    const std::string aviso = "Debe ingresar la información ajustada por inflación";
    // Messages of the click, once the window is back and nothing more comes.
    auto tras = [&](const std::function<void()>& clic) {
        const std::size_t antes = mensajes_.size();
        clic();
        EXPECT_TRUE(EventsUntil(quieto));
        test::Events();
        EXPECT_TRUE(EventsUntil(quieto));
        return std::vector<std::string>(mensajes_.begin() + static_cast<std::ptrdiff_t>(antes),
                                        mensajes_.end());
    };
    const std::vector<std::string> estados = tras([&] { ClicPestana(f.SSTab1, 1); });
    EXPECT_LE(std::count(estados.begin(), estados.end(), aviso), 1) << ::testing::PrintToString(estados);
    const std::vector<std::string> mineria = tras([&] { ClicPestana(f.SSTab3, 4); });
    EXPECT_EQ(mineria, std::vector<std::string>{aviso});
    EXPECT_EQ(f.SSTab3.Tab.get(), 4);
    EXPECT_EQ(f.HelpContextID.get(), 1039);
    Foto("Frm937_mineria_convenio", qt_->WindowOf(f));
}

// On the commonest laptop screen, 1366 x 768.
class PestanasEnPortatil : public test::DeclaracionEnVentana {
  protected:
    PestanasEnPortatil() { pantalla_ = "1366x768x24"; }

    // The widget shown whole on the screen, not cut by any widget of its window (a scrolled page,
    // the window's scroll area).
    static void ALaVista(QWidget* w, const std::string& que) {
        ASSERT_NE(w, nullptr) << que;
        EXPECT_TRUE(w->isVisible()) << que;
        const QRect pantalla = w->screen()->geometry();
        EXPECT_TRUE(pantalla.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
            << que << " off the screen";
        for (QWidget* a = w->parentWidget(); a && !w->isWindow(); a = a->parentWidget()) {
            EXPECT_TRUE(a->rect().contains(QRect(w->mapTo(a, QPoint(0, 0)), w->size())))
                << que << " cut by a " << a->metaObject()->className();
            if (a->isWindow()) break;
        }
    }

    // On each page of boxes of `t` (every tab shown and enabled, down the tabs inside it): the
    // bars of the tab sets that hold it and the three buttons in view, and a picture.
    void Recorrer(TabSet& t, const std::string& vista) {
        RecorrerPestanas(t, vista, [&](const std::vector<const TabSet*>& barras, const std::string& aqui) {
            for (const TabSet* b : barras) ALaVista(Barra(*b), aqui + " " + b->Name());
            for (const Control* c : {&f_->CmdValidar, &f_->CmdGrabar, &f_->CmdCancelar})
                ALaVista(W(*c), aqui + " " + c->Name());
            Foto(aqui, qt_->WindowOf(*f_));
            ++paginas_;
        });
    }

    int paginas_ = 0;
};

TEST_F(PestanasEnPortatil, OnEveryTabTheTabBarsAndTheButtonsStayInView) {
    Frm937& f = GrabadaEnVentana();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    QWidget* ventana = qt_->WindowOf(f);
    ALaVista(ventana, "the window");
    RecordProperty("ventana",
                   QStringLiteral("%1x%2").arg(ventana->width()).arg(ventana->height()).toStdString());
    ResponderMensajes();

    Recorrer(f.SSTab1, "Frm937_1366x768");
    EXPECT_GE(paginas_, f.SSTab1.Tabs - 1);

    // A box below the shown part of its page scrolls into view when it takes the focus.
    ClicPestana(f.SSTab1, 5);
    f.SSTab4.Tab = 0;
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 5 && f.SSTab4.Tab.get() == 0; }));
    QWidget* caja = W(f.txtValor(291));
    ASSERT_NE(caja->visibleRegion().boundingRect(), caja->rect()) << "already in view";
    f.txtValor(291).SetFocus();
    ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
    ALaVista(caja, "txtValor(291) focused");
    ALaVista(Barra(f.SSTab4), "SSTab4 with txtValor(291) focused");
    Foto("Frm937_1366x768_foco_291", qt_->WindowOf(f));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The same screen under a window manager (openbox), as the returns are tried.
class PestanasBajoGestor : public PestanasEnPortatil {
  protected:
    PestanasBajoGestor() { conGestor_ = true; }
};

// Every tab visited by clicks, down to the pages of boxes: the window keeps the width it showed
// with, inside the screen, and its Salir stays on the screen.
TEST_F(PestanasBajoGestor, VisitingEveryTabKeepsTheWindowsWidthAndItsSalirOnTheScreen) {
    Frm937& f = GrabadaEnVentana();
    QWidget* ventana = qt_->WindowOf(f);
    ASSERT_TRUE(EventsUntil([&] { return ventana->frameGeometry() != ventana->geometry(); }));  // framed
    const QRect pantalla = ventana->screen()->geometry();
    ASSERT_EQ(pantalla, QRect(0, 0, 1366, 768));
    const int ancho = ventana->frameGeometry().width();
    EXPECT_TRUE(pantalla.contains(ventana->frameGeometry())) << ancho;
    ResponderMensajes();
    RecorrerPestanas(f.SSTab1, "Frm937_gestor",
                     [&](const std::vector<const TabSet*>&, const std::string& aqui) {
                         test::Events();
                         EXPECT_EQ(ventana->frameGeometry().width(), ancho) << aqui;
                         EXPECT_TRUE(pantalla.contains(ventana->frameGeometry())) << aqui;
                         ALaVista(W(f.CmdCancelar), aqui + " Salir");
                         ++paginas_;
                     });
    EXPECT_GE(paginas_, f.SSTab1.Tabs - 1);
    Foto("Frm937_gestor_recorrida", ventana);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

}  // namespace
}  // namespace qz
