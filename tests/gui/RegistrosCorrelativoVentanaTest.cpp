// The registers numbered by a correlative in their real windows on a virtual display of
// 1366 x 768, opened by the "Nuevo" button of their lists on a saved return shown in its window.
// Extraordinary losses: the date typed, the three questions answered by clicks and, for the
// useless-action one, by the assistive "toggle" action over AT-SPI, an amount typed, "&Grabar"
// and "&Salir" clicked; the list behind and the working table hold the loss with correlative 1.
// Impairment and financial operations open from their lists and fit; the latter shows its answers
// beside their question and every document type's name whole. Each dialog's picture stays
// in the test's working folder. Under openbox, a new loss left by Alt+S asks once an input holds
// something: the compensation answer alone, Sí or No, but not an amount typed and rubbed out.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>
#include <string>
#include <vector>

#include "details/registers/frmOperacFinancieras.h"
#include "details/registers/frmPerdidasExtraord.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class RegistrosCorrelativoEnVentana : public test::RegistroAtspi {};

TEST_F(RegistrosCorrelativoEnVentana, ALossEnteredInTheRealDialogIsListedAndStoredWithCorrelativeOne) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ListaAbierta(f.OptPerdidaExtraord, f.cmdPerdidasExtraord);
    MostrarPestanas(f.grdPerdidasExtraord);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdPerdidasExtraord));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible(); }));
    ASSERT_EQ(tabla->model()->rowCount(), 0);

    const bool conAtspi = bus_ != nullptr;
    std::string dicho;
    AlAbrir<frmPerdidasExtraord>("frmPerdidasExtraord", [&](frmPerdidasExtraord& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Detalle de Pérdidas Extraordinarias"));
        Cabe(d);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(d.OptPerdExtraorHInutil(0)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::RadioButton);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("No"));
        EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("OptPerdExtraorHInutil(0)"));

        Escribir(d.mkePerdidaExtraord, "15032010");
        Clic(d.OptPerdidaExtraorIndem(1));
        // Useless action "No", as a screen reader answers it: the proven question opens.
        if (conAtspi) {
            dicho = Automatizar("frmPerdidasExtraord", {"--toggle", "description=OptPerdExtraorHInutil(0)"});
        } else {
            Clic(d.OptPerdExtraorHInutil(0));
        }
        EXPECT_TRUE(EventsUntil([&] {
            return d.OptPerdExtraorHInutil(0).Value.get() && d.OptPerdidaExtraorHecho(0).Enabled.get();
        })) << dicho;
        EXPECT_TRUE(d.bCambio);
        Clic(d.OptPerdidaExtraorHecho(0));
        EXPECT_TRUE(EventsUntil([&] { return d.OptPerdidaExtraorHecho(0).Value.get(); }));
        EXPECT_FALSE(d.mkeFecResolJudic.Enabled.get());
        Escribir(d.txtvalor(1), "1,250");
        EXPECT_EQ(d.txtvalor(1).Text.get(), "1250");
        Foto("frmPerdidasExtraord", ventana);

        Clic(d.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return d.mkePerdidaExtraord.Text.get() == "__/__/____"; }));
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_FALSE(d.OptPerdExtraorHInutil(0).Value.get());
        EXPECT_FALSE(d.bCambio);
        Clic(d.CmdCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdPerdidasExtraord(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmPerdidasExtraord"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    std::string fila;
    for (int c = 0; c < tabla->model()->columnCount(); ++c)
        if (!tabla->isColumnHidden(c))
            fila += tabla->model()->index(0, c).data().toString().toStdString() + "|";
    for (const char* celda : {"15/03/2010", "1250"}) EXPECT_NE(fila.find(celda), std::string::npos) << fila;

    EXPECT_EQ(
        FilasDe("SELECT num_corr_perd, fec_perd_extra, ind_perd_cub, ind_hech_inut, ind_hech_delic, "
                "fec_res_judic, ind_ident_juz, mto_caso_fort, mto_del_comet, cNumero FROM TMPF935PEREXTRA "
                "WHERE DOC_ID_D = ?",
                {kRuc}),
        std::vector<std::string>{"1|15/03/2010|1|0|0||||1250|000000|"});

    if (!conAtspi) QZ_SIN_HERRAMIENTA() << "the toggle over AT-SPI: " << test::kSinBusDeAccesibilidad;
    EXPECT_TRUE(Dijo(dicho, "found description=OptPerdExtraorHInutil(0) role=radio button name=No")) << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=OptPerdExtraorHInutil(0)")) << dicho;
}

// The reported trial under a window manager (openbox): a new loss whose only input is the
// compensation answer, Sí or No, clicked with the real pointer, then Alt+S: the question is asked
// either way (Sí is stored as no answer is, yet the new loss holds it), and No leaves nothing
// stored. An amount typed and rubbed out with the real keys leaves nothing to ask about.
class PerdidaBajoGestor : public RegistrosCorrelativoEnVentana {
  protected:
    PerdidaBajoGestor() { conGestor_ = true; }
};

TEST_F(PerdidaBajoGestor, ANewLossAsksOnLeavingOnceAnInputHoldsSomething) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ListaAbierta(f.OptPerdidaExtraord, f.cmdPerdidasExtraord);
    struct Caso {
        const char* nombre;
        int indemnizada;     // the compensation answer clicked: 1 Sí, 0 No; -1 none
        const char* teclas;  // then typed into the first amount
        bool pregunta;
    };
    const Caso casos[] = {
        {"Sí alone", 1, "", true},
        {"No alone", 0, "", true},
        {"an amount typed and rubbed out", -1, "7 BackSpace", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Responder(vbNo);
        fotoMensajes_ = std::string("frmPerdidasExtraord_salir_") + (c.indemnizada == 1 ? "si" : "no");
        AlAbrir<frmPerdidasExtraord>("frmPerdidasExtraord", [&](frmPerdidasExtraord& d) {
            Activa(qt_->WindowOf(d));
            if (c.indemnizada >= 0) {
                QWidget* opcion = W(d.OptPerdidaExtraorIndem(c.indemnizada));
                ASSERT_TRUE(ClicReal(opcion, QPoint(8, opcion->height() / 2)));
                ASSERT_TRUE(EventsUntil([&] { return d.OptPerdidaExtraorIndem(c.indemnizada).Value.get(); }));
            }
            if (*c.teclas) {
                QWidget* monto = W(d.txtvalor(0));
                ASSERT_TRUE(ClicReal(monto, monto->rect().center()));
                ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(0).HasFocus() && monto->hasFocus(); }));
                ASSERT_TRUE(TeclasReales(c.teclas));
                ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(0).Text.get().empty(); }));
            }
            ASSERT_TRUE(TeclasReales("alt+s"));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        AbrirCon(f.cmdPerdidasExtraord(0));
        EXPECT_EQ(
            MensajesDe("Detalle de Pérdidas Extraordinarias"),
            c.pregunta ? std::vector<std::string>{std::string(kPreguntaSalir)} : std::vector<std::string>{});
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935PEREXTRA"), 0);
    }
}

TEST_F(RegistrosCorrelativoEnVentana, TheImpairmentAndOperationsDialogsOpenFromTheirListsAndFit) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    AbrirDeLista(f.OptDesmedros, f.cmdDesmedros, "frmDetalleDesmedros",
                 QStringLiteral("Registro de Detalle de Desmedros"), "CmdCancelar");
    AbrirDeLista(f.OptOperFinAdmin, f.cmdOperAdminis, "frmOperacFinancieras",
                 QStringLiteral("Operacion financiera"), "CmdCancelar");
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The financial operations dialog: the answers "Si" and "No" stand beside their question, with
// no frame drawn around them; the document type's name has room for every type from the opening
// on, so the box keeps one width whichever type is chosen; a box keeps its width with the focus.
TEST_F(RegistrosCorrelativoEnVentana, TheOperationsDialogShowsItsAnswersBesideTheQuestionAndEveryTypeWhole) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ListaAbierta(f.OptOperFinAdmin, f.cmdOperAdminis);

    AlAbrir<frmOperacFinancieras>("frmOperacFinancieras", [&](frmOperacFinancieras& d) {
        QWidget* ventana = qt_->WindowOf(d);
        Cabe(d);
        const QRect pregunta = test::EnSuVentana(W(d.lblPlazo));
        for (int i : {1, 0}) {  // "Si", "No"
            const QRect opcion = test::EnSuVentana(W(d.optPlazoDuracion(i)));
            EXPECT_GT(opcion.left(), pregunta.right()) << i;
            EXPECT_LE(std::abs(opcion.center().y() - pregunta.center().y()), 4) << i;
        }
        auto* marco = qobject_cast<QGroupBox*>(qt_->OuterWidgetOf(d.fraPlazo));
        ASSERT_NE(marco, nullptr);
        // No frame around them: the answers fill it, with no margin for a border.
        EXPECT_TRUE(marco->isFlat());
        EXPECT_LE(marco->height(), W(d.optPlazoDuracion(1))->height() + 2);
        EXPECT_LE(std::abs(test::EnSuVentana(marco).center().y() - pregunta.center().y()), 4);

        EXPECT_EQ(NombresEnteros(d.cboTipoDoc, d.txtDescDoc), "");
        Foto("frmOperacFinancieras", ventana);

        QWidget* numero = W(d.txtNumDoc);
        const int sinFoco = numero->width();
        Escribir(d.txtNumDoc, "123");
        EXPECT_EQ(numero->width(), sinFoco);

        d.Unload();  // unsaved, without the leave question
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdOperAdminis(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmOperacFinancieras"});
}

}  // namespace
}  // namespace qz
