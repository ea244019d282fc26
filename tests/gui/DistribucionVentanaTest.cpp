// The legal distribution of income in its real window on a virtual display of 1366 x 768, opened
// by a digit typed into box 486 of a saved return shown in its window: the five amounts typed with
// key events, Aceptar clicked, box 486 showing the total in parentheses, Grabar storing boxes 434
// to 438. One amount box read over AT-SPI by its description. A picture of the window stays in
// the test's working folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "details/annexes/frmPerGan.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class DistribucionEnVentana : public test::RegistroAtspi {};

TEST_F(DistribucionEnVentana, TheFiveAmountsTypedLandInBox486AndGrabarStoresThem) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    const bool conAtspi = bus_ != nullptr;
    std::string dicho;
    const std::vector<QString> montos = {"1", "2", "3", "4", "1500"};
    AlAbrir<frmPerGan>("frmPerGan", [&](frmPerGan& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Distribución Legal de la Renta"));
        Cabe(d);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(d.TxtMonto(2)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name),
                  QStringLiteral("Participación Patrimonial de los Trabajadores"));
        EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("TxtMonto(2)"));
        if (conAtspi) dicho = Automatizar("frmPerGan", {"description=TxtMonto(2)"});

        for (int i = 0; i < frmPerGan::kLineas; ++i) {
            QWidget* w = W(d.TxtMonto(i));
            ASSERT_NE(w, nullptr) << i;
            DeclaracionEnVentana::Clic(w);
            ASSERT_TRUE(EventsUntil([&] { return w->hasFocus(); })) << i;
            QTest::keyClick(w, Qt::Key_End);
            while (!qobject_cast<QLineEdit*>(w)->text().isEmpty()) QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, montos[static_cast<std::size_t>(i)]);
            test::Events();
        }
        QTest::keyClick(W(d.TxtMonto(4)), Qt::Key_Return);
        EXPECT_TRUE(EventsUntil([&] { return d.TxtMonto(4).Text.get() == "1,500"; }));
        EXPECT_EQ(d.TxtTotal.Text.get(), "1,510");
        EXPECT_EQ(qobject_cast<QLineEdit*>(W(d.TxtTotal))->text(), QStringLiteral("1,510"));
        Foto("frmPerGan", ventana);
        Clic(d.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirConDigito(f, 486);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmPerGan"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(486).Text.get() == "(1,510)"; }))
        << f.txtValor(486).Text.get();
    EXPECT_EQ(qobject_cast<QLineEdit*>(W(f.txtValor(486)))->text(), QStringLiteral("(1,510)"));

    Clic(f.CmdGrabar);
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(
        FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND val(CASILLA) BETWEEN 434 AND 438 "
                "ORDER BY CASILLA",
                {kRuc}),
        (std::vector<std::string>{"434|1|", "435|2|", "436|3|", "437|4|", "438|1500|"}));

    if (!conAtspi) QZ_SIN_HERRAMIENTA() << "the box over AT-SPI: " << test::kSinBusDeAccesibilidad;
    EXPECT_TRUE(Dijo(dicho,
                     "found description=TxtMonto(2) role=text name=Participación Patrimonial de los "
                     "Trabajadores"))
        << dicho;
}

}  // namespace
}  // namespace qz
