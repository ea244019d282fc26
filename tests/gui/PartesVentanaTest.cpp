// Controls made of parts in their real windows on a virtual display, used with the keys alone and
// with one real pointer click: the payment control of the return form (Cheque/Efectivo, Banco,
// Nº de cheque) and the location picker's three lists. Tab and Shift+Tab go through the parts,
// a click into a part gives it the focus, and a cheque typed with the keys is saved by Alt+G; the
// picker opened by a new return's "Ubigeo" button in zone 1 leads to a location that is stored.
// The pictures stay in the test's working folder of the build, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "shell/frmUbigeo.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PartesEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;

class PartesEnPantalla : public test::DeclaracionEnVentana {
  protected:
    using Pago = test::WidgetsPago;
    Pago WidgetsDelPago(const FormaDePagoKRM& pago) const { return test::WidgetsDelPago(*qt_, pago); }
    static Control* Anterior(const Form& f, const Control& c) { return test::Anterior(f, c); }
    // A key pressed in the window that has the focus.
    static void Tecla(QWindow* ventana, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(ventana, k, m);
        test::Events();
    }
    // The model's focus and the widget's agree: on `c` (on its part `parte`) and on `w`.
    template <class C>
    static bool FocoEn(const C& c, int parte, const QWidget* w) {
        return c.HasFocus() && c.FocusPart() == parte && w->hasFocus();
    }
};

// A saved return (paid in cash) paid by cheque instead, with the keys alone from the box before
// the payment control: the chosen "Efectivo" has the focus, an arrow and Space choose "Cheque",
// Tab reaches "Banco", Down chooses its first bank, Tab reaches "Nº de cheque", the digits land
// up to the column's 20 of the 25 typed, and Alt+G saves the header with the bank and the number.
TEST_F(PartesEnPantalla, ASavedReturnIsPaidByChequeWithTheKeysAlone) {
    Frm937& f = GrabadaEnVentana();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_EQ(pago.tipopago.get(), "E");
    ResponderMensajes();
    MostrarPestanas(pago);
    ASSERT_EQ(f.SSTab1.Tab.get(), 4);  // "Determinac. de la Deuda"
    Control* antes = Anterior(f, pago);
    ASSERT_NE(antes, nullptr);
    Clic(W(*antes));
    ASSERT_TRUE(EventsUntil([&] { return antes->HasFocus() && W(*antes)->hasFocus(); })) << antes->FullName();
    const Pago w = WidgetsDelPago(pago);
    ASSERT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
    QWindow* ventana = Ventana();

    Tecla(ventana, Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kKindPart, w.efectivo); }));
    Tecla(ventana, Qt::Key_Up);
    ASSERT_TRUE(EventsUntil([&] { return pago.tipopago.get() == "C" && w.cheque->hasFocus(); }));
    Tecla(ventana, Qt::Key_Space);
    ASSERT_TRUE(EventsUntil([&] { return w.cheque->isChecked() && w.bancos->isEnabled(); }));
    EXPECT_EQ(pago.tipopago.get(), "C");

    Tecla(ventana, Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kBankPart, w.bancos); }));
    ASSERT_FALSE(pago.Bancos().empty());
    const std::string banco = pago.Bancos().front().code;
    Tecla(ventana, Qt::Key_Down);
    ASSERT_TRUE(EventsUntil([&] { return pago.codbanco.get() == banco; })) << pago.codbanco.get();
    EXPECT_EQ(w.bancos->currentText().toStdString(), pago.Bancos().front().name);

    Tecla(ventana, Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kNumberPart, w.numero); }));
    for (Qt::Key k : {Qt::Key_0, Qt::Key_0, Qt::Key_4, Qt::Key_2, Qt::Key_1, Qt::Key_9}) Tecla(ventana, k);
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == "004219"; })) << pago.nrocheque.get();
    EXPECT_EQ(w.numero->text().toStdString(), "004219");
    // 25 digits in all: the number keeps the column's 20.
    const std::string numero = "00421912345678901234";
    for (char d : std::string("1234567890123456789"))
        Tecla(ventana, static_cast<Qt::Key>(Qt::Key_0 + (d - '0')));
    EXPECT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == numero; })) << pago.nrocheque.get();
    EXPECT_EQ(w.numero->text().toStdString(), numero);
    Foto("Frm937_cheque_con_teclas", qt_->ContentOf(f));

    mensajes_.clear();
    Tecla(ventana, Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_FALSE(f.AlgunCambio);
    Recordset cab = db().OpenRecordset(
        "SELECT bcolibrad, nrocheque FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", Params{f.sRuc});
    ASSERT_FALSE(cab.Eof());
    EXPECT_EQ(cab["bcolibrad"].Text(), banco);
    EXPECT_EQ(cab["nrocheque"].Text(), numero);
}

// One real click into "Nº de cheque" while a box has the focus: the number's box has it, and the
// digits typed land there. Shift+Tab then goes back through "Banco" and the chosen "Cheque" to the
// box before the control, Validate and the focus events of the control raised once.
TEST_F(PartesEnPantalla, OneRealClickInTheChequeNumberTakesTheFocusAndShiftTabGoesBackThroughTheParts) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = GrabadaEnVentana();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    pago.tipopago = "C";
    MostrarPestanas(pago);
    Control* antes = Anterior(f, pago);
    ASSERT_NE(antes, nullptr);
    Clic(W(*antes));
    ASSERT_TRUE(EventsUntil([&] { return antes->HasFocus() && W(*antes)->hasFocus(); })) << antes->FullName();
    const Pago w = WidgetsDelPago(pago);
    ASSERT_TRUE(w.cheque && w.bancos && w.numero);
    ASSERT_TRUE(EventsUntil([&] { return w.numero->isEnabled(); }));
    std::vector<std::string> eventos;
    pago.OnGotFocus = [&] { eventos.push_back("GotFocus"); };
    pago.OnLostFocus = [&] { eventos.push_back("LostFocus"); };
    pago.OnValidate = [&](bool&) { eventos.push_back("Validate"); };

    ASSERT_TRUE(ClicReal(w.numero, w.numero->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kNumberPart, w.numero); }))
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
    QWindow* ventana = Ventana();
    for (Qt::Key k : {Qt::Key_7, Qt::Key_7, Qt::Key_0, Qt::Key_1}) Tecla(ventana, k);
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == "7701"; })) << pago.nrocheque.get();
    EXPECT_EQ(w.numero->text().toStdString(), "7701");
    Foto("Frm937_clic_en_numero_de_cheque", qt_->ContentOf(f));

    Tecla(ventana, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kBankPart, w.bancos); }));
    Tecla(ventana, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(pago, FormaDePagoKRM::kKindPart, w.cheque); }));
    Tecla(ventana, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return antes->HasFocus() && W(*antes)->hasFocus(); }));
    EXPECT_EQ(eventos, (std::vector<std::string>{"GotFocus", "Validate", "LostFocus"}));
}

// The location picker with the keys alone: its three lists are reached by Tab, each chosen with
// Down, then its Aceptar; Shift+Tab goes back through the lists.
TEST_F(PartesEnPantalla, TheLocationPickersThreeListsAreReachedByTab) {
    test::UbigeoEnVentana p(run, *qt_);
    ASSERT_TRUE(p.win && p.listas.size() == 3);
    frmUbigeo& u = p.u;
    QWidget* win = p.win;
    QWindow* ventana = win->windowHandle();
    UbigeoKRM& ubigeo = u.UbigeoKRM1;
    const auto& listas = p.listas;
    auto* aceptar = qobject_cast<QPushButton*>(qt_->WidgetOf(u.cmdAccion(0)));
    ASSERT_NE(aceptar, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return FocoEn(ubigeo, 0, listas[0]); }));

    // Forward: each list chosen with Down (the department down to one whose provinces the
    // catalogue holds), the next list filled by the choice.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(EventsUntil([&] { return FocoEn(ubigeo, i, listas[i]) && listas[i]->count() > 0; }));
        do {
            Tecla(ventana, Qt::Key_Down);
        } while (i == 0 && ubigeo.Provincias().empty() && listas[0]->currentIndex() + 1 < listas[0]->count());
        ASSERT_GE(listas[i]->currentIndex(), 0);
        Tecla(ventana, Qt::Key_Tab);
    }
    ASSERT_TRUE(EventsUntil([&] { return u.cmdAccion(0).HasFocus() && aceptar->hasFocus(); }));
    EXPECT_EQ(ubigeo.codigoubigeo->size(), 6u) << ubigeo.codigoubigeo.get();
    EXPECT_EQ(ubigeo.codigoubigeo->substr(0, 4), ubigeo.Provincia());
    Foto("frmUbigeo_con_teclas", win);

    for (int i = 2; i >= 0; --i) {
        Tecla(ventana, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(EventsUntil([&] { return FocoEn(ubigeo, i, listas[i]); })) << i;
    }
    const std::string elegido = ubigeo.codigoubigeo.get();
    Tecla(ventana, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(EventsUntil([&] { return !u.IsLoaded(); }));
    EXPECT_EQ(run.gsUbigeo, elegido);
    test::Events();
}

// The reported trial in a fresh installation on a laptop's screen under openbox: a new return with
// every identification answer No; on "Amazonía y Frontera" the law Sí, the fiscal domicile Sí and
// "Zona 1" clicked, then the "Ubigeo" button. The picker offers the departments of zone 1, and with
// the real keys (Down, Tab) a department, one of its provinces and one of its districts are chosen;
// Alt+A (Aceptar) puts the code in the location box, whose check takes it, and Grabar stores it as
// box 812.
class UbigeoDesdeLaDeclaracion : public PartesEnPantalla {
  protected:
    UbigeoDesdeLaDeclaracion() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }
    // The location picker, loaded and shown, or nullptr.
    frmUbigeo* Selector() const {
        for (Form* f : qt_->Forms())
            if (f->Name() == "frmUbigeo" && f->IsLoaded() && f->Visible.get() &&
                test::Shown(qt_->WindowOf(*f)))
                return dynamic_cast<frmUbigeo*>(f);
        return nullptr;
    }
    // In the picker shown: its departments kept in `departamentos`; the first entry of each list
    // chosen with the real keys (Down, then Tab and Down), the code chosen kept in `elegido`, and
    // Alt+A (Aceptar). A picker left open is closed, as a failure.
    void ElegirConTeclas(frmUbigeo& u, std::vector<std::string>& departamentos, std::string& elegido) {
        UbigeoKRM& k = u.UbigeoKRM1;
        QWidget* win = qt_->WindowOf(u);
        EXPECT_TRUE(test::Asentada(win));
        EXPECT_EQ(win->windowTitle().toStdString(), "Ubigeo Zona 1");
        for (const CatalogueEntry& d : k.Departamentos()) departamentos.push_back(d.code);
        QList<QComboBox*> listas;
        if (QWidget* caja = qt_->OuterWidgetOf(k)) listas = caja->findChildren<QComboBox*>();
        EXPECT_EQ(listas.size(), 3);
        if (listas.size() == 3 &&
            EventsUntil([&] { return QApplication::activeWindow() == win && FocoEn(k, 0, listas[0]); })) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(TeclasReales(i == 0 ? "Down" : "Tab Down")) << i;
                EXPECT_TRUE(
                    EventsUntil([&] { return listas[i]->currentIndex() >= 0; }, std::chrono::seconds(20)))
                    << "list " << i << " offers nothing";
            }
            elegido = k.codigoubigeo.get();
            Foto("Ubigeo_zona1_selector", win);
            if (!elegido.empty()) {
                EXPECT_TRUE(TeclasReales("alt+a"));
                EXPECT_TRUE(EventsUntil([&] { return !u.IsLoaded(); }));
            }
        }
        if (u.IsLoaded()) {
            ADD_FAILURE() << "no location chosen";
            u.Unload();
        }
    }
};

TEST_F(UbigeoDesdeLaDeclaracion, InZone1ThePickerOffersALocationThatIsChosenAndStored) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    for (OptionButton* o : {&f.OptLeyAmazonia(1), &f.OptDomFiscal(1), &f.OptZona(0)}) {
        MostrarPestanas(*o);
        QWidget* w = W(*o);
        ASSERT_TRUE(ClicReal(w, QPoint(8, w->height() / 2))) << o->FullName();  // on its round mark
        ASSERT_TRUE(EventsUntil([&] { return o->Value.get(); })) << o->FullName();
    }
    ASSERT_TRUE(f.CmdZona1.Enabled.get());
    Foto("Ubigeo_zona1_declaracion", qt_->ContentOf(f));

    bool visto = false;
    std::vector<std::string> departamentos;
    std::string elegido;
    qz::testing::When([this] { return Selector() != nullptr; },
                      [&] {
                          visto = true;
                          ElegirConTeclas(*Selector(), departamentos, elegido);
                      });
    QWidget* boton = W(f.CmdZona1);
    ASSERT_TRUE(ClicReal(boton, boton->rect().center()));
    ASSERT_TRUE(EventsUntil(
        [&] { return visto && Selector() == nullptr && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(departamentos, (std::vector<std::string>{"08", "10", "21", "23", "24", "25"}));
    ASSERT_EQ(elegido.size(), 6u) << elegido;
    ASSERT_TRUE(EventsUntil([&] { return f.TxtUbigeo.Text.get() == elegido; })) << f.TxtUbigeo.Text.get();
    EXPECT_TRUE(f.UbigeoEnSuLista());
    Foto("Ubigeo_zona1_elegido", qt_->ContentOf(f));

    mensajes_.clear();
    MostrarPestanas(f.CmdGrabar);
    QWidget* grabar = W(f.CmdGrabar);
    ASSERT_TRUE(ClicReal(grabar, grabar->rect().center()));
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    std::vector<std::string> filas;
    Recordset rs = db().OpenRecordset("SELECT i_valor FROM DET WHERE CASILLA = '812'");
    for (; !rs.Eof(); rs.MoveNext()) filas.push_back(rs.Field(0).Text());
    EXPECT_EQ(filas, std::vector<std::string>{elegido});
}

}  // namespace
}  // namespace qz
