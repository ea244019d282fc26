// The box 103 assistant in its real window on a virtual display of 1366 x 768, opened by Enter
// in box 103 of a saved return shown in its window: Enter on the first line opens the line
// assistant, Temporal is clicked and both bases typed, then both dialogs are accepted. Box 103
// shows the total, DET holds box 520 and TMPF945ADICDEDUC the line. With the real keys (xdotool),
// Tab from line 13 turns the page to line 14 and Shift+Tab back, and a digit on line 14 stores its
// line too. Pictures of both pages and of the line assistant stay in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmAdicDeduc.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class AdicionesEnVentana : public test::RegistroEnVentana {};

TEST_F(AdicionesEnVentana, EnterInBox103OpensTheAssistantWhoseLineAssistantStoresTheFirstLine) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    AlAbrir<FrmAnexo103>("FrmAnexo103", [&](FrmAnexo103& a) {
        QWidget* ventana = qt_->WindowOf(a);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Asistente de Cálculo de Casilla 103"));
        Cabe(a);
        AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
            QWidget* dialogo = qt_->WindowOf(l);
            EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Adiciones - Asistente Casilla 103"));
            Cabe(l);
            Clic(l.ChkElegir(0));
            ASSERT_TRUE(EventsUntil([&] { return l.ChkElegir(0).Value.get() == vbChecked; }));
            Escribir(l.TxtMonto(0), "1500");
            Escribir(l.TxtMonto(1), "1200");
            ASSERT_TRUE(EventsUntil([&] { return l.TxtMonto(2).Text.get() == "300"; }))
                << l.TxtMonto(2).Text.get();
            Foto("frmAdicDeduc", dialogo);
            Clic(l.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        QWidget* linea = W(a.TxtMonto(0));
        ASSERT_NE(linea, nullptr);
        DeclaracionEnVentana::Clic(linea);
        ASSERT_TRUE(EventsUntil([&] { return linea->hasFocus(); }));
        QTest::keyClick(linea, Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] {
            return a.txtTotal.Text.get() == "300" && Dialogo("frmAdicDeduc") == nullptr;
        })) << a.txtTotal.Text.get();
        Foto("FrmAnexo103-1", ventana);

        // The real Tab from line 13 turns the page to line 14, Shift+Tab comes back, Tab again; a
        // digit typed on line 14 opens its line assistant, which stores it.
        if (!HayXdotool()) {
            a.VScroll1.Value = 2;
            ASSERT_TRUE(EventsUntil([&] { return W(a.TxtMonto(13))->isVisible(); }));
            Foto("FrmAnexo103-2", ventana);
            a.VScroll1.Value = 1;
            Clic(a.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
            return;
        }
        QWidget* trece = W(a.TxtMonto(12));
        QWidget* catorce = W(a.TxtMonto(13));
        ASSERT_TRUE(trece && catorce);
        DeclaracionEnVentana::Clic(trece);
        ASSERT_TRUE(EventsUntil([&] { return trece->hasFocus(); }));
        auto enPagina = [&](int pagina, QWidget* caja) {
            return a.VScroll1.Value.get() == pagina && caja->isVisible() && caja->hasFocus() &&
                   a.ActiveControl() == &a.TxtMonto(pagina == 1 ? 12 : 13) &&
                   a.fraPagina1.Visible.get() == (pagina == 1);
        };
        ASSERT_TRUE(TeclasReales("Tab"));
        ASSERT_TRUE(EventsUntil([&] { return enPagina(2, catorce); }))
            << (a.ActiveControl() ? a.ActiveControl()->FullName() : "no control");
        Foto("FrmAnexo103-2", ventana);
        ASSERT_TRUE(TeclasReales("shift+Tab"));
        ASSERT_TRUE(EventsUntil([&] { return enPagina(1, trece); }))
            << (a.ActiveControl() ? a.ActiveControl()->FullName() : "no control");
        ASSERT_TRUE(TeclasReales("Tab"));
        ASSERT_TRUE(EventsUntil([&] { return enPagina(2, catorce); }));
        AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
            Clic(l.ChkElegir(0));
            ASSERT_TRUE(EventsUntil([&] { return l.ChkElegir(0).Value.get() == vbChecked; }));
            Escribir(l.TxtMonto(0), "800");
            Escribir(l.TxtMonto(1), "600");
            ASSERT_TRUE(EventsUntil([&] { return l.TxtMonto(2).Text.get() == "200"; }))
                << l.TxtMonto(2).Text.get();
            Clic(l.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        ASSERT_TRUE(TeclasReales("5"));
        ASSERT_TRUE(EventsUntil([&] {
            return a.txtTotal.Text.get() == "500" && Dialogo("frmAdicDeduc") == nullptr;
        })) << a.txtTotal.Text.get();
        Foto("FrmAnexo103-2-linea14", ventana);
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 103, Qt::Key_Return);
    const bool conTeclas = HayXdotool();
    using Filas = std::vector<std::string>;
    const Filas abiertos = conTeclas ? Filas{"FrmAnexo103", "frmAdicDeduc", "frmAdicDeduc"}
                                     : Filas{"FrmAnexo103", "frmAdicDeduc"};
    EXPECT_EQ(abiertos_, abiertos);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    const std::string total = conTeclas ? "500" : "300";
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(103).Text.get() == total; }))
        << f.txtValor(103).Text.get();
    const Filas casillas = conTeclas ? Filas{"520|300|", "533|200|"} : Filas{"520|300|"};
    EXPECT_EQ(
        FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND (val(CASILLA) BETWEEN 520 AND 546 "
                "OR val(CASILLA) = 590) ORDER BY val(CASILLA)",
                {kRuc}),
        casillas);
    const Filas lineas = conTeclas ? Filas{"103|520|T|1500|1200|300|", "103|533|T|800|600|200|"}
                                   : Filas{"103|520|T|1500|1200|300|"};
    EXPECT_EQ(FilasDe("SELECT anexo, casilla, tipo, mto_base_cont, mto_base_trib, mto_adic_deduc FROM "
                      "TMPF945ADICDEDUC WHERE DOC_ID_D = ? ORDER BY casilla",
                      {kRuc}),
              lineas);
}

}  // namespace
}  // namespace qz
