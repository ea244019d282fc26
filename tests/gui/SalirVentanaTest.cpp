// Leaving a saved return after a save, in its real window on a virtual display: a change of the
// payment control (the cheque number typed with the real keys, the kind clicked) or a click on an
// option or check box after Grabar makes Salir ask the real question; Sí stores the change, No
// keeps the stored value; after Grabar with nothing changed Salir asks nothing. The stored rows
// are read after each leave; pictures of each changed window and of each question stay in the
// test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/PartesEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";

class SalirEnVentana : public test::DeclaracionEnVentana {
  protected:
    // The saved return paid by cheque 555666 of the catalogue's first bank, with ITAN and its
    // annex answered Sí and "Gasto" ticked.
    Frm937& ChequeEnVentana() {
        return GrabadaEnVentana([](Frm937& f) {
            f.OptItan(1).Value = true;
            f.OptItanAnexo(1).Value = true;
            f.chkItanPagos(0).Value = vbChecked;
            test::Poner(f, 180, "1,000");
            f.FormaDePagoKRM1.tipopago = "C";
            f.FormaDePagoKRM1.codbanco = f.FormaDePagoKRM1.Bancos().front().code;
            f.FormaDePagoKRM1.nrocheque = "555666";
        });
    }
    // Grabar clicked: its message answered, nothing changed since. The message boxes that follow
    // leave pictures named after `fotos`.
    void Grabar(Frm937& f, const std::string& fotos) {
        MostrarPestanas(f.CmdGrabar);
        Clic(W(f.CmdGrabar));
        ASSERT_TRUE(
            EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
        ASSERT_FALSE(f.bErrorGrabacion);
        ASSERT_FALSE(f.AlgunCambio);
        mensajes_.clear();
        fotoMensajes_ = fotos;
    }
    // Salir clicked; waits until the form has gone.
    void Salir(Frm937& f) {
        MostrarPestanas(f.CmdCancelar);
        Clic(W(f.CmdCancelar));
        ASSERT_TRUE(
            EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    }
    // The first stored row that the query reads, its fields joined by "|".
    std::string Guardado(const std::string& sql) {
        Recordset rs = db().OpenRecordset(sql, {std::string(kRuc)});
        if (rs.Eof()) return "(none)";
        std::string fila;
        for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + "|";
        return fila;
    }
    std::string Cheque() { return Guardado("SELECT bcolibrad, trim(nrocheque) FROM CAB WHERE DOC_ID_D = ?"); }
    std::string Det(const std::string& casilla) {
        return Guardado("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '" + casilla + "'");
    }
};

TEST_F(SalirEnVentana, AChangeAfterGrabarIsAskedAboutOnLeavingAndNothingChangedAsksNothing) {
    Frm937& f = ChequeEnVentana();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_EQ(pago.nrocheque.get(), "555666");
    const std::string banco = pago.Bancos().front().code;
    ASSERT_EQ(Cheque(), banco + "|555666|");

    // The cheque number typed with the keys after Grabar; Salir, Sí: the new number is stored.
    Responder(vbYes);
    Grabar(f, "Salir_cheque_mensaje");
    MostrarPestanas(pago);
    const test::WidgetsPago w = test::WidgetsDelPago(*qt_, pago);
    ASSERT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
    Clic(w.numero);
    ASSERT_TRUE(EventsUntil([&] { return pago.HasFocus() && w.numero->hasFocus(); }));
    if (HayXdotool()) {
        ASSERT_TRUE(TeclasReales("ctrl+a 7 7 7 8 8 8"));
    } else {
        QTest::keyClick(w.numero, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.numero, "777888");
    }
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == "777888"; })) << pago.nrocheque.get();
    Foto("Salir_cheque_tecleado", qt_->ContentOf(f));
    Salir(f);
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);
    EXPECT_EQ(Cheque(), banco + "|777888|");
    EXPECT_EQ(Det("012"), "777888|");

    // The kind clicked to Efectivo after Grabar; Salir, No: still the cheque stored.
    Frm937& g = Reabrir();
    Responder(vbNo);
    Grabar(g, "Salir_efectivo_mensaje");
    MostrarPestanas(g.FormaDePagoKRM1);
    const test::WidgetsPago w2 = test::WidgetsDelPago(*qt_, g.FormaDePagoKRM1);
    ASSERT_TRUE(w2.efectivo);
    Clic(w2.efectivo, QPoint(8, w2.efectivo->height() / 2));  // on its round mark
    ASSERT_TRUE(EventsUntil([&] { return g.FormaDePagoKRM1.tipopago.get() == "E"; }));
    Foto("Salir_efectivo_elegido", qt_->ContentOf(g));
    Salir(g);
    EXPECT_EQ(mensajes_, std::vector<std::string>{kPregunta});
    EXPECT_EQ(Cheque(), banco + "|777888|");
    EXPECT_EQ(Det("599"), "C|");

    // The ITAN check box "Crédito" and the option optIns clicked after Grabar; Salir, Sí: stored.
    Frm937& h = Reabrir();
    Responder(vbYes);
    Grabar(h, "Salir_marcas_mensaje");
    ASSERT_EQ(Det("828"), "0|");
    ASSERT_EQ(Det("661"), "0|");
    MostrarPestanas(h.chkItanPagos(1));
    Clic(W(h.chkItanPagos(1)));
    ASSERT_TRUE(EventsUntil([&] { return h.chkItanPagos(1).Value.get() == vbChecked; }));
    MostrarPestanas(h.optIns(1));
    Clic(W(h.optIns(1)));
    ASSERT_TRUE(EventsUntil([&] { return h.optIns(1).Value.get(); }));
    Foto("Salir_marcas_elegidas", qt_->ContentOf(h));
    Salir(h);
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);
    EXPECT_EQ(Det("828"), "1|");
    EXPECT_EQ(Det("661"), "1|");

    // Grabar with nothing changed since: Salir asks nothing, and the stored rows stay.
    Frm937& k = Reabrir();
    Responder(vbNo);
    Grabar(k, "Salir_sin_cambios_mensaje");
    const auto grabadas = VolcadoGrabado();
    Foto("Salir_sin_cambios", qt_->ContentOf(k));
    Salir(k);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(VolcadoGrabado(), grabadas);
    EXPECT_EQ(Cheque(), banco + "|777888|");
}

}  // namespace
}  // namespace qz
