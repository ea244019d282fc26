// The additions assistant of a hydrocarbon lot in its real window on a virtual display of
// 1366 x 768, opened as the lot annex opens it while a saved return is shown: an amount typed
// on the last line of page 1, Enter turning to page 2, an amount typed there, Aceptar. The
// working row holds both lines and the total, and the total is handed back. One amount box read
// over AT-SPI by its description. Pictures of both pages stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "details/annexes/AsistenteLote.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class AsistenteLoteEnVentana : public test::RegistroAtspi {
  protected:
    // A new return's lot "L-57" with its additions assistant open in its window: `cuerpo` looks at
    // it, then Cancelar closes it, nothing said.
    void EnLasAdiciones(const std::function<void(DetAdicionesMH&, QWidget*)>& cuerpo) {
        Frm937& f = DeclaracionAbierta();
        ASSERT_TRUE(f.IsLoaded());
        ResponderMensajes();
        AlAbrir<DetAdicionesMH>("DetAdicionesMH", [&](DetAdicionesMH& a) {
            QWidget* ventana = qt_->WindowOf(a);
            Cabe(a);
            cuerpo(a, ventana);
            Clic(a.cmdCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
        });
        AbrirDetalle(run, kRuc, 1, "DetAdicionesMH", "", "", false, "",
                     {Value("1"), Value("L-57"), Value("H")});
        EXPECT_EQ(abiertos_, std::vector<std::string>{"DetAdicionesMH"});
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    }
};

TEST_F(AsistenteLoteEnVentana, EnterOnLine13TurnsThePageAndAceptarStoresTheLotsRow) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    const bool conAtspi = bus_ != nullptr;
    std::string dicho;
    AlAbrir<DetAdicionesMH>("DetAdicionesMH", [&](DetAdicionesMH& a) {
        QWidget* ventana = qt_->WindowOf(a);
        EXPECT_EQ(ventana->windowTitle(),
                  QStringLiteral("Hidrocarburos - Asistente de Cálculo de Adiciones - Anexo 1"));
        Cabe(a);
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(W(a.TxtMonto(12)));
        ASSERT_NE(acc, nullptr);
        EXPECT_TRUE(acc->text(QAccessible::Name).startsWith(QStringLiteral("Parte que exceda el porcentaje")))
            << acc->text(QAccessible::Name).toStdString();
        EXPECT_EQ(acc->text(QAccessible::Description), QStringLiteral("TxtMonto(12)"));
        if (conAtspi) dicho = Automatizar("DetAdicionesMH", {"description=TxtMonto(12)"});

        Escribir(a.TxtMonto(12), "700");
        Foto("DetAdicionesMH-1", ventana);
        QTest::keyClick(W(a.TxtMonto(12)), Qt::Key_Return);
        QWidget* primera2 = W(a.TxtMonto(13));
        ASSERT_TRUE(EventsUntil([&] { return primera2->isVisible() && primera2->hasFocus(); }));
        EXPECT_FALSE(W(a.TxtMonto(0))->isVisible());
        EXPECT_EQ(a.TxtMonto(12).Text.get(), "700");
        QTest::keyClicks(primera2, "300");
        ASSERT_TRUE(EventsUntil([&] { return a.TxtTotal.Text.get() == "1,000"; })) << a.TxtTotal.Text.get();
        Foto("DetAdicionesMH-2", ventana);
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    const Value total = AbrirDetalle(run, kRuc, 1, "DetAdicionesMH", "", "", false, "",
                                     {Value("1"), Value("L-57"), Value("H")});
    EXPECT_EQ(total.Text(), "1000");
    EXPECT_EQ(abiertos_, std::vector<std::string>{"DetAdicionesMH"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    if (conAtspi) {
        EXPECT_TRUE(Dijo(dicho, "found description=TxtMonto(12) role=text name=Parte que exceda")) << dicho;
    }
    EXPECT_EQ(FilasDe("SELECT nro_anexo, num_conc_lote, mto_adicion_1, mto_adicion_13, mto_adicion_14, "
                      "mto_adicion_tot, cnumero FROM TMPF943ADMINH WHERE DOC_ID_D = ?",
                      {kRuc}),
              std::vector<std::string>{"1|L-57||700|300|1000|000000|"});
}

// The heading "Monto" in window coordinates against the amount box `caja`: the word's left and
// right edges and the box's.
struct Columna {
    int palabra, finPalabra, caja, finCaja;
};
Columna SobreLaCaja(const QLabel* titulo, const QWidget* caja) {
    const QString texto = titulo->text();
    const QFontMetrics fm(titulo->font());
    const int blancos = static_cast<int>(texto.size() - texto.trimmed().size());
    const int x = titulo->mapTo(titulo->window(), titulo->contentsRect().topLeft()).x();
    const int desde = x + fm.horizontalAdvance(texto.left(blancos));
    const int cx = caja->mapTo(caja->window(), QPoint()).x();
    return {desde, x + fm.horizontalAdvance(texto), cx, cx + caja->width()};
}

TEST_F(AsistenteLoteEnVentana, TheAmountHeadingStandsOverTheAmountsOnBothPages) {
    EnLasAdiciones([&](DetAdicionesMH& a, QWidget* ventana) {
        auto* monto = qobject_cast<QLabel*>(W(a.lblMonto));
        auto* tipo = qobject_cast<QLabel*>(W(a.lblTipo));
        ASSERT_NE(monto, nullptr);
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(monto->text(), QStringLiteral("      Monto"));
        for (int primera : {0, 13}) {
            QWidget* caja = W(a.TxtMonto(primera));
            ASSERT_TRUE(EventsUntil([&] {
                const Columna c = SobreLaCaja(monto, caja);
                return caja->isVisible() && c.palabra > c.caja && c.finPalabra < c.finCaja;
            })) << primera
                << " heading " << SobreLaCaja(monto, caja).palabra << " box "
                << SobreLaCaja(monto, caja).caja;
            // The concepts' heading stays over the concepts, left of the amounts.
            EXPECT_LT(tipo->mapTo(ventana, QPoint(tipo->width(), 0)).x(), SobreLaCaja(monto, caja).caja);
            EXPECT_EQ(monto->y(), tipo->y());
            Foto("DetAdicionesMH_titulos-" + std::to_string(primera), ventana);
            if (primera == 0) {
                Escribir(a.TxtMonto(12), "");
                QTest::keyClick(W(a.TxtMonto(12)), Qt::Key_Return);
            }
        }
    });
}

// The scroll bar along the right edge of the page it turns, both pages in one place (the window,
// the total and the buttons stay where they were), and every amount box as wide with the focus
// as without it.
TEST_F(AsistenteLoteEnVentana, TheScrollBarStandsBesideThePagesWhichKeepOnePlaceAndTheBoxesTheirWidth) {
    EnLasAdiciones([&](DetAdicionesMH& a, QWidget* ventana) {
        QWidget* barra = W(a.VScroll1);
        ASSERT_NE(barra, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return W(a.TxtMonto(0))->hasFocus(); }));
        const QSize tamano = ventana->size();
        const QRect total = test::EnSuVentana(W(a.TxtTotal)), aceptar = test::EnSuVentana(W(a.CmdGrabar));
        const int ancho = W(a.TxtMonto(1))->width();
        EXPECT_EQ(W(a.TxtMonto(0))->width(), ancho) << "the box with the focus";
        EXPECT_EQ(test::Junto(barra, W(a.fraPagina1), true), "");
        Foto("DetAdicionesMH_barra-1", ventana);

        Escribir(a.TxtMonto(12), "5");
        EXPECT_EQ(W(a.TxtMonto(12))->width(), ancho);
        EXPECT_EQ(W(a.TxtMonto(0))->width(), ancho);
        QTest::keyClick(W(a.TxtMonto(12)), Qt::Key_Return);
        ASSERT_TRUE(
            EventsUntil([&] { return W(a.TxtMonto(13))->isVisible() && W(a.TxtMonto(13))->hasFocus(); }));
        test::Events();
        EXPECT_EQ(ventana->size(), tamano);
        EXPECT_EQ(test::EnSuVentana(W(a.TxtTotal)), total);
        EXPECT_EQ(test::EnSuVentana(W(a.CmdGrabar)), aceptar);
        EXPECT_EQ(test::Junto(barra, W(a.fraPagina2), true), "");
        EXPECT_EQ(W(a.TxtMonto(13))->width(), ancho);
        Foto("DetAdicionesMH_barra-2", ventana);
    });
}

}  // namespace
}  // namespace qz
