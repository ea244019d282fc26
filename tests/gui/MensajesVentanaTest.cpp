// The return form's window on a virtual display of 1366 x 768 after and behind its message boxes:
// a box answered by the real Enter key, by a real click on its button or by the Press action over
// AT-SPI gives the keyboard back to the box that had it (the real Tab moves on from it); the
// taxpayer list behind the plan question offers no ShowMenu and drops nothing down. Pictures.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;

class MensajesEnVentana : public test::RegistroAtspi {};

// Box 208 takes the accountant's taxpayer number: a wrong one brings up a message box while the box
// keeps the focus.
TEST_F(MensajesEnVentana, AnsweredMessageBoxGivesTheKeyboardBackToTheBoxBeneath) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    TextBox& caja = f.txtValor(208);
    MostrarPestanas(caja);
    QWidget* w = W(caja);
    QWidget* ventana = qt_->WindowOf(f);
    ASSERT_NE(w, nullptr);

    struct Respuesta {
        const char* como;
        std::function<bool(QPushButton*)> responder;
    };
    const std::vector<Respuesta> respuestas{
        {"Enter", [this](QPushButton*) { return TeclasReales("Return"); }},
        {"click", [this](QPushButton* b) { return ClicReal(b, b->rect().center()); }},
        {"Press", [this](QPushButton* b) { return Pulsar("role=alert", "name=Aceptar", b); }},
    };
    for (const Respuesta& r : respuestas) {
        SCOPED_TRACE(r.como);
        EnVentana(w, QPoint());  // scrolled into view
        ASSERT_TRUE(ClicReal(w, QPoint(4, w->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus() && caja.HasFocus(); }));
        const std::size_t antes = mensajes_.size();
        testing::When([] { return MensajeAbierto() != nullptr && test::Shown(MensajeAbierto()); },
                      [this, &r] {
                          QMessageBox* box = MensajeAbierto();
                          mensajes_.push_back(box->text().toStdString());
                          auto* aceptar = box->findChild<QPushButton*>(QStringLiteral("answer1"));
                          ASSERT_NE(aceptar, nullptr);
                          // The box has the keyboard (its own Enter reaches it).
                          EXPECT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == box; }));
                          EXPECT_TRUE(r.responder(aceptar));
                      });
        // A wrong number typed by real keys: its last digit opens the box.
        std::string teclas = "End";
        for (int i = 0; i < 11; ++i) teclas += " BackSpace";
        ASSERT_TRUE(TeclasReales(teclas + " 1 2 3 4 5 6 7 8 9 0 1"));
        ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() > antes && MensajeAbierto() == nullptr; }));
        EXPECT_EQ(mensajes_.back(), "El RUC no es Válido.");
        // The window beneath is active again, its box has the keyboard, and the real Tab moves on.
        EXPECT_TRUE(EventsUntil([&] {
            return QApplication::activeWindow() == ventana && w->hasFocus() && caja.HasFocus();
        })) << "active window "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                             : std::string("none"));
        Foto(std::string("Frm937_tras_mensaje_") + r.como, ventana);
        ASSERT_TRUE(TeclasReales("Tab"));
        EXPECT_TRUE(EventsUntil([&] {
            Control* ahora = f.ActiveControl();
            return ahora && ahora != &caja && W(*ahora) && W(*ahora)->hasFocus();
        })) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(caja.Text.get(), "12345678901");
    }
}

// The plan question open over the return: the taxpayer list behind it offers no ShowMenu (none
// answers done) and drops nothing down; once answered, the same action drops the list down.
TEST_F(MensajesEnVentana, ShowMenuOnTheTaxpayerListBehindThePlanQuestionOpensNothing) {
    Frm937& f = NuevaEnVentana();
    auto* lista = qobject_cast<QComboBox*>(W(f.CmbRuc));
    ASSERT_NE(lista, nullptr);
    auto desplegar = [&] {
        return Accion("--showmenu", "showed menu ", "Frm937", "description=CmbRuc", lista,
                      QAccessibleActionInterface::showMenuAction());
    };
    testing::When([] { return MensajeAbierto() != nullptr && test::Shown(MensajeAbierto()); },
                  [&, this] {
                      QMessageBox* box = MensajeAbierto();
                      mensajes_.push_back(box->text().toStdString());
                      EXPECT_FALSE(desplegar());
                      test::Events();
                      EXPECT_FALSE(lista->view()->isVisible());
                      EXPECT_EQ(MensajeAbierto(), box);
                      Foto("Frm937_pregunta_plan_lista_cerrada", qt_->WindowOf(f));
                      auto* no = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbNo));
                      ASSERT_NE(no, nullptr);
                      DeclaracionEnVentana::Clic(no);
                  });
    MostrarPestanas(f.OptPlan(2));
    Clic(f.OptPlan(2));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty() && MensajeAbierto() == nullptr; }));
    EXPECT_EQ(mensajes_.front().substr(0, 36), "El Plan Contable seleccionado NO pod");
    EXPECT_FALSE(lista->view()->isVisible());

    MostrarPestanas(f.CmbRuc);
    EXPECT_TRUE(desplegar());
    EXPECT_TRUE(EventsUntil([&] { return lista->view()->isVisible(); }));
    Foto("Frm937_lista_contribuyentes_desplegada", qt_->WindowOf(f));
    lista->hidePopup();
}

}  // namespace
}  // namespace qz
