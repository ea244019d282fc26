// The return form's tabs and identification boxes in the real window on a virtual display: a tab
// clicked with an answer missing brings the identification tab back with the message, the
// accountant's surname box upper-cases and filters what is typed, and Shift+Insert empties the
// real clipboard. A picture of the identification tab stays in the test's working folder of the
// build, to look at.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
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

class PestanasEnPantalla : public test::DeclaracionEnVentana {};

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

}  // namespace
}  // namespace qz
