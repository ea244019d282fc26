// The return form on a virtual display as desktop automation uses it over the accessibility bus
// (AT-SPI): a Yes/No question is a radio button whose Toggle answers it, a check box ticks
// through the model, as the mouse would, the payment control's "Cheque" chooses a cheque whose
// bank and number the keys give, saved by Grabar, and its parts are read with their labels. The
// current tab is selected, and focused only with its strip; a tab's Press is refused behind a
// message box. A saved return left while a text box's menu or a list is open, by Salir pressed
// over AT-SPI or by the window manager's close: the menu closes, the question is Salir's and its
// answer is kept.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/Accessible.h"
#include "gui/QtCanvas.h"
#include "returnform/Frm937.h"
#include "shell/RunState.h"
#include "tests/gui/AtspiBus.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PartesEnVentana.h"
#include "tests/gui/TeclasVistas.h"
#include "tests/platform/system/VirtualDisplay.h"

namespace qz {
namespace {

using test::EventsUntil;

// The return form's window on the test program's accessibility bus: the bus is up, and this
// process's environment names it, before the fixture starts its Qt application.
class DeclaracionPorAtspi : public test::DeclaracionEnVentana {
  protected:
    void SetUp() override {
        if (!test::BusDeAccesibilidadInstalado()) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
        bus_ = test::ProgramBus();
        ASSERT_NE(bus_, nullptr) << "the session bus or the accessibility bus did not start";
        env_ = std::make_unique<test::ProcessEnv>(bus_->QtEnv());
        DeclaracionEnVentana::SetUp();
    }
    void TearDown() override {
        DeclaracionEnVentana::TearDown();
        env_.reset();
    }

    // The script run on the return form's window with `args` (queries and actions); what it
    // printed.
    std::string Automatizar(std::vector<std::string> args) {
        args.insert(args.begin(), {"120", "Frm937"});
        test::AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(script.Succeeded()) << script.Said();
        return script.Said();
    }
    // The states that the script found on `consulta`, as it printed them.
    std::vector<std::string> Estados(const std::string& consulta) {
        return Estados(Automatizar({consulta}), consulta);
    }
    // The same from what a script said.
    static std::vector<std::string> Estados(const std::string& dicho, const std::string& consulta) {
        return test::EstadosDichos(dicho, "found " + consulta + " ");
    }

    // A new return, its messages answered, on the tab "Determinac. de la Deuda".
    Frm937& NuevaEnLaDeuda() {
        Frm937& f = NuevaEnVentana();
        ResponderMensajes();
        ClicPestana(f.SSTab1, 4);
        EXPECT_TRUE(
            EventsUntil([&] { return f.SSTab1.Tab.get() == 4 && Barra(f.SSTab1)->currentIndex() == 4; }));
        return f;
    }

    test::AccessibilityBus* bus_ = nullptr;
    std::unique_ptr<test::ProcessEnv> env_;
};

bool Dijo(const std::string& dicho, const std::string& linea) {
    return dicho.find(linea) != std::string::npos;
}

TEST_F(DeclaracionPorAtspi, ToggleOnTheITFAnswerAnswersTheQuestion) {
    Frm937& f = NuevaEnVentana();
    f.OptITF(0).Value = false;  // the ITF question unanswered
    ResponderMensajes();
    test::Events();

    auto marcada = [](const std::vector<std::string>& estados) {
        return std::find(estados.begin(), estados.end(), "checked") != estados.end();
    };
    EXPECT_FALSE(marcada(Estados("description=OptITF(0)")));
    const std::string dicho = Automatizar({"--toggle", "description=OptITF(0)"});
    EXPECT_TRUE(Dijo(dicho, "found description=OptITF(0) role=radio button name=No description=OptITF(0)"))
        << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=OptITF(0)")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return f.OptITF(0).Value.get(); }));
    EXPECT_FALSE(f.OptITF(1).Value.get());
    EXPECT_TRUE(marcada(Estados("description=OptITF(0)")));
    EXPECT_FALSE(marcada(Estados("description=OptITF(1)")));

    // Leaving the identification tab finds the question answered: the tab opens, nothing said.
    ClicPestana(f.SSTab1, 2);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 2 && Barra(f.SSTab1)->currentIndex() == 2; }));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

TEST_F(DeclaracionPorAtspi, ToggleOnTheIncomeTaxConceptOfARectificationTicksItThroughTheModel) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    f.OptRectifica(1).Value = true;  // its reminder answered
    test::Events();
    ASSERT_TRUE(f.ChkRenta.Enabled.get());
    ASSERT_EQ(f.ChkRenta.Value.get(), vbUnchecked);
    ASSERT_FALSE(f.OptActEco(0).Enabled.get());

    const std::string dicho = Automatizar({"--toggle", "description=ChkRenta"});
    EXPECT_TRUE(Dijo(
        dicho, "found description=ChkRenta role=check box name=Renta 3ra. categoría description=ChkRenta"))
        << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=ChkRenta")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return f.ChkRenta.Value.get() == vbChecked; }));
    // ChkRenta_Click ran: the income-tax questions open again.
    EXPECT_TRUE(f.OptActEco(0).Enabled.get());
    EXPECT_TRUE(f.SSTab1.TabEnabled(1));
    EXPECT_EQ(mensajes_.size(), 1u);  // the reminder only
}

TEST_F(DeclaracionPorAtspi, ToggleOnChequeThenTheKeysGiveABankAndANumberThatGrabarSaves) {
    Frm937& f = NuevaEnLaDeuda();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_EQ(f.SSTab1.Tab.get(), 4);
    ASSERT_EQ(pago.tipopago.get(), "X");

    const std::string dicho = Automatizar({"--toggle", "name=Cheque"});
    EXPECT_TRUE(Dijo(dicho, "found name=Cheque role=radio button name=Cheque")) << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled name=Cheque")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return pago.tipopago.get() == "C"; }));

    // The bank list offers the catalogue; the second bank chosen with the arrow and Enter.
    QWidget* caja = qt_->OuterWidgetOf(pago);
    auto* bancos = caja->findChild<QComboBox*>();
    auto* numero = caja->findChild<QLineEdit*>();
    ASSERT_TRUE(bancos && numero);
    ASSERT_TRUE(EventsUntil([&] { return bancos->isEnabled() && numero->isEnabled(); }));
    ASSERT_GE(pago.Bancos().size(), 2u);
    ASSERT_EQ(bancos->count(), static_cast<int>(pago.Bancos().size()));
    for (int i = 0; i < bancos->count(); ++i)
        EXPECT_EQ(bancos->itemText(i).toStdString(), pago.Bancos()[i].name);
    const std::string banco = pago.Bancos()[1].code;
    Clic(bancos);
    ASSERT_TRUE(EventsUntil([&] { return bancos->view()->isVisible() && bancos->view()->hasFocus(); }));
    for (int i = 0; i < bancos->count() && bancos->view()->currentIndex().row() != 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        test::Events();
    }
    ASSERT_EQ(bancos->view()->currentIndex().row(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(EventsUntil([&] { return pago.codbanco.get() == banco && !bancos->view()->isVisible(); }));

    // The cheque number typed into its box.
    Clic(numero);
    ASSERT_TRUE(EventsUntil([&] { return numero->hasFocus(); }));
    for (char k : std::string("000777")) QTest::keyClick(QApplication::focusWidget(), k);
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == "000777"; }));
    EXPECT_EQ(pago.codbanco.get(), banco);
    Foto("Frm937_pago_cheque", qt_->ContentOf(f));

    mensajes_.clear();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    const Params clave{f.sRuc};
    Recordset cab = db().OpenRecordset("SELECT bcolibrad, nrocheque FROM CAB WHERE DOC_ID_D = ?", clave);
    ASSERT_FALSE(cab.Eof());
    EXPECT_EQ(cab["bcolibrad"].Text(), banco);
    EXPECT_EQ(cab["nrocheque"].Text(), "000777");
    auto casilla = [&](const char* n) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {f.sRuc, n})
            .Text();
    };
    EXPECT_EQ(casilla("599"), "C");
    EXPECT_EQ(casilla("012"), "777");  // a box stored as a number
    EXPECT_EQ(casilla("015"), banco);
}

// As a screen reader reads the payment's parts: the bank list named by its label "Banco", which is
// its labelled-by relation, and the chosen bank's name as the selected item of its list; the
// cheque number's box by its label.
TEST_F(DeclaracionPorAtspi, TheBankListIsReadWithItsLabelAndTheChosenBank) {
    Frm937& f = NuevaEnLaDeuda();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_EQ(f.SSTab1.Tab.get(), 4);
    ASSERT_GE(pago.Bancos().size(), 2u);
    pago.tipopago = "C";
    pago.codbanco = pago.Bancos()[1].code;
    const std::string banco = "role=list item & name=" + pago.Bancos()[1].name;
    const std::string lista = "role=combo box & name=Banco";
    test::Events();

    const std::string dicho = Automatizar({lista, banco, "name=Nº de cheque"});
    EXPECT_TRUE(Dijo(dicho, "found " + lista + " role=combo box name=Banco description=")) << dicho;
    EXPECT_TRUE(Dijo(dicho, "labelled " + lista + " by Banco :\n")) << dicho;
    const std::vector<std::string> elegido = test::EstadosDichos(dicho, "found " + banco + " ");
    EXPECT_TRUE(std::find(elegido.begin(), elegido.end(), "selected") != elegido.end()) << dicho;
    EXPECT_TRUE(Dijo(dicho, "found name=Nº de cheque role=text name=Nº de cheque ")) << dicho;
    EXPECT_TRUE(Dijo(dicho, "labelled name=Nº de cheque by Nº de cheque :\n")) << dicho;
}

bool Tiene(const std::vector<std::string>& estados, const std::string& estado) {
    return std::find(estados.begin(), estados.end(), estado) != estados.end();
}

// The current tab of each tab set is selected; it is focused only while its strip has the focus.
// Over the bus the identification's tabs; the main strip's, which the walk reaches only after
// every page of the form, through its interface in this process, as the bus's bridge reads it.
TEST_F(DeclaracionPorAtspi, TheCurrentTabIsSelectedAndFocusedOnlyWhileItsStripHasTheFocus) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    Clic(W(f.TxtTelefono));
    ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && W(f.TxtTelefono)->hasFocus(); }));
    const std::string datos = "role=page tab & name=Datos generales",
                      exoneracion = "role=page tab & name=Exonerac.y otros benef";
    QAccessibleInterface* principal = QAccessible::queryAccessibleInterface(Barra(f.SSTab1));
    ASSERT_NE(principal, nullptr);
    ASSERT_GE(principal->childCount(), f.SSTab1.Tabs.get());
    QAccessibleInterface* identificacion = principal->child(0);
    ASSERT_EQ(identificacion->role(), QAccessible::PageTab);
    EXPECT_EQ(identificacion->text(QAccessible::Name).toStdString(), "Identificación");
    EXPECT_EQ(principal->indexOfChild(identificacion), 0);
    struct Caso {
        const std::string& consulta;
        bool seleccionada, enfocada;
    };
    auto comprobar = [&](const std::vector<Caso>& casos, const std::string& cuando) {
        const std::string dicho = Automatizar({datos, exoneracion});
        for (const Caso& c : casos) {
            const std::vector<std::string> estados = Estados(dicho, c.consulta);
            EXPECT_EQ(Tiene(estados, "selected"), c.seleccionada) << cuando << " " << c.consulta << "\n"
                                                                  << dicho;
            EXPECT_EQ(Tiene(estados, "focused"), c.enfocada) << cuando << " " << c.consulta << "\n" << dicho;
        }
        EXPECT_TRUE(identificacion->state().selected) << cuando;
        EXPECT_FALSE(identificacion->state().focused) << cuando;
        EXPECT_FALSE(principal->child(1)->state().selected) << cuando;
    };
    comprobar({{datos, true, false}, {exoneracion, false, false}}, "the focus in a box");

    // A click on the shown tab of the identification's strip gives that strip the focus.
    ClicPestana(f.SSTab2, 0);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab2.HasFocus() && Barra(f.SSTab2)->hasFocus(); }));
    comprobar({{datos, true, true}, {exoneracion, false, false}}, "the focus on the strip");
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// Behind a message box the tabs offer no Press and a Press changes nothing; once it is answered,
// Press chooses the tab.
TEST_F(DeclaracionPorAtspi, PressOnATabIsRefusedBehindAMessageBox) {
    Frm937& f = NuevaEnVentana();
    f.OptITF(0).Value = false;  // the ITF question unanswered: leaving the identification is refused
    const std::string exoneracion = "role=page tab & name=Exonerac.y otros benef";
    std::string detras;
    int tabDetras = -1;
    testing::When(
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->objectName() == "qzMsgBox" && box->isVisible();
        },
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            test::AtspiScript script(*bus_, {"120", "Frm937", "--press", exoneracion});
            EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150)))
                << script.Said();
            detras = script.Said();
            test::Events();
            tabDetras = f.SSTab2.Tab.get();
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            Foto("Frm937_pestana_tras_mensaje", box);
            QTest::mouseClick(box->findChildren<QPushButton*>().value(0), Qt::LeftButton);
        });
    ClicPestana(f.SSTab1, 2);
    ASSERT_TRUE(EventsUntil([&] { return !detras.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(Dijo(detras, "found " + exoneracion + " role=page tab")) << detras;
    EXPECT_TRUE(Dijo(detras, "not pressed " + exoneracion)) << detras;
    EXPECT_EQ(tabDetras, 0);
    test::Events();
    EXPECT_EQ(f.SSTab2.Tab.get(), 0);
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);

    const std::string dicho = Automatizar({"--press", exoneracion});
    EXPECT_TRUE(Dijo(dicho, "pressed " + exoneracion)) << dicho;
    EXPECT_TRUE(EventsUntil([&] { return f.SSTab2.Tab.get() == 1 && Barra(f.SSTab2)->currentIndex() == 1; }));
}

// Every way out of a saved return while a menu or a list of its window is open (a text box's menu
// by a right click, the banks' list dropped down): Salir pressed over AT-SPI, the window manager's
// close (WM_DELETE_WINDOW). The menu closes and the window leaves as Salir leaves it: with nothing
// changed nothing is asked; with a cheque number typed since it opened, Salir's question is asked,
// Sí stores the number and No keeps every stored row.
TEST_F(DeclaracionPorAtspi, EveryWayOutWithAMenuOpenClosesItAndLeavesAsSalirDoes) {
    constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
    GrabarAprobada([](Frm937& f) {
        test::Poner(f, 180, "1,000");  // something to pay
        f.FormaDePagoKRM1.tipopago = "C";
        f.FormaDePagoKRM1.codbanco = f.FormaDePagoKRM1.Bancos().front().code;
        f.FormaDePagoKRM1.nrocheque = "555666";
    });
    auto cheque = [this] {
        Recordset rs = db().OpenRecordset("SELECT trim(nrocheque) FROM CAB WHERE DOC_ID_D = ?",
                                          {std::string(test::kRuc)});
        return rs.Eof() ? std::string("(none)") : rs.Field(0).Text();
    };
    // The real right click into a box: its menu.
    auto menuDe = [this](Control& (*caja)(Frm937&)) {
        return [this, caja](Frm937& f) {
            Control& c = caja(f);
            MostrarPestanas(c);
            QWidget* w = W(c);
            EnVentana(w, QPoint());
            return test::Xdotool(display_->Name(), test::PunteroEn(w, w->rect().center()) << "click"
                                                                                          << "3");
        };
    };
    auto telefono = [](Frm937& f) -> Control& { return f.TxtTelefono; };
    auto casilla100 = [](Frm937& f) -> Control& { return f.txtValor(100); };
    // The banks' list dropped down by a real click.
    auto listaDeBancos = [this](Frm937& f) {
        MostrarPestanas(f.FormaDePagoKRM1);
        QWidget* w = test::WidgetsDelPago(*qt_, f.FormaDePagoKRM1).bancos;
        if (!w) return false;
        EnVentana(w, QPoint());
        return ClicReal(w, w->rect().center());
    };
    auto salirPorAtspi = [this](std::unique_ptr<test::AtspiScript>& script) {
        script = std::make_unique<test::AtspiScript>(
            *bus_, std::vector<std::string>{"120", "Frm937", "--press", "description=CmdCancelar"});
    };
    auto cierreDelGestor = [this](std::unique_ptr<test::AtspiScript>&) {
        test::XClient(display_->Name()).Close(static_cast<xcb_window_t>(Ventana()->winId()));
    };
    struct Salida {
        const char* como;
        std::function<bool(Frm937&)> abrir;  // the menu or list
        std::function<void(std::unique_ptr<test::AtspiScript>&)> salir;
        int respuesta;  // to Salir's question; 0: nothing changed, nothing asked
    };
    const std::vector<Salida> salidas = {
        {"the telephone's menu, Salir over AT-SPI, nothing changed", menuDe(telefono), salirPorAtspi, 0},
        {"box 100's menu, the window manager's close, nothing changed", menuDe(casilla100), cierreDelGestor,
         0},
        {"the banks' list, Salir over AT-SPI, nothing changed", listaDeBancos, salirPorAtspi, 0},
        {"the telephone's menu, Salir over AT-SPI, Sí", menuDe(telefono), salirPorAtspi, vbYes},
        {"box 100's menu, the window manager's close, No", menuDe(casilla100), cierreDelGestor, vbNo},
        {"the banks' list, the window manager's close, Sí", listaDeBancos, cierreDelGestor, vbYes},
    };
    ASSERT_TRUE(HayXdotool());
    int numero = 700000;
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.como);
        Frm937& f = Reabrir();
        Responder(s.respuesta ? s.respuesta : vbNo);
        const std::string nuevo = std::to_string(++numero);
        if (s.respuesta) {  // the cheque number typed with the keys
            MostrarPestanas(f.FormaDePagoKRM1);
            const test::WidgetsPago pago = test::WidgetsDelPago(*qt_, f.FormaDePagoKRM1);
            ASSERT_TRUE(pago.numero);
            Clic(pago.numero);
            ASSERT_TRUE(EventsUntil([&] { return pago.numero->hasFocus(); }));
            std::string teclas = "ctrl+a";
            for (char d : nuevo) teclas += std::string(" ") + d;
            ASSERT_TRUE(TeclasReales(teclas));
            ASSERT_TRUE(EventsUntil([&] { return f.FormaDePagoKRM1.nrocheque.get() == nuevo; }));
        }
        const std::string antes = cheque();
        const auto grabadas = VolcadoGrabado();

        // Once the menu or list shows: a picture, then the way out.
        std::unique_ptr<test::AtspiScript> script;
        bool abierto = false;
        testing::When(
            [] {
                QWidget* p = QApplication::activePopupWidget();
                return p && test::Shown(p);
            },
            [&] {
                abierto = true;
                Foto("Salida_con_menu_" + nuevo, QApplication::activePopupWidget());
                s.salir(script);
            });
        ASSERT_TRUE(s.abrir(f));
        ASSERT_TRUE(EventsUntil([&] { return abierto && !f.IsLoaded() && (!script || script->Ended()); }))
            << (script ? script->Said() : "");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (script) {
            EXPECT_TRUE(script->Succeeded()) << script->Said();
        }
        if (s.respuesta == 0) {
            EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        } else {
            ASSERT_FALSE(mensajes_.empty());
            EXPECT_EQ(mensajes_.front(), kPregunta);  // Sí goes on to the save's own messages
        }
        if (s.respuesta == vbYes) {
            EXPECT_EQ(cheque(), nuevo);
        } else {
            EXPECT_EQ(cheque(), antes);
            EXPECT_EQ(VolcadoGrabado(), grabadas);
        }
    }
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// The return form's window on the test program's accessibility bus under openbox or with no window
// manager, on a screen of 1366 x 768, used with the real keys (xdotool) and over AT-SPI.
class DeclaracionAtspiConTeclas : public DeclaracionPorAtspi, public ::testing::WithParamInterface<bool> {
  protected:
    DeclaracionAtspiConTeclas() {
        conGestor_ = GetParam();
        pantalla_ = "1366x768x24";
    }
    // What DET holds for box `n` of the return, "none" without a row.
    std::string Casilla(const Frm937& f, const char* n) {
        Recordset det = db().OpenRecordset(
            "SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?", {f.sRuc, n});
        return det.Eof() ? "none" : det["i_valor"].Text();
    }
    // The phone clicked into at its end and rubbed out with the real keys.
    void VaciarTelefono(Frm937& f) {
        MostrarPestanas(f.TxtTelefono);
        auto* telefono = qobject_cast<QLineEdit*>(W(f.TxtTelefono));
        ASSERT_NE(telefono, nullptr);
        ASSERT_TRUE(ClicReal(telefono, QPoint(telefono->width() - 4, telefono->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && telefono->hasFocus(); }));
        std::string borrar = "End";
        for (int i = 0; i < 12; ++i) borrar += " BackSpace";
        ASSERT_TRUE(TeclasReales(borrar));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.Text.get().empty(); }))
            << f.TxtTelefono.Text.get();
    }
    // ... then typed over.
    void TeclearEnTelefono(Frm937& f, const std::string& digitos) {
        VaciarTelefono(f);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(test::Xdotool(display_->Name(), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                     QStringLiteral("40"), QString::fromStdString(digitos)}));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.Text.get() == digitos; }))
            << f.TxtTelefono.Text.get();
    }
    // The assistive action under way, and the keys held meanwhile given: an action queued after it on
    // the widget `w` has run.
    static void AccionTerminada(QWidget* w) {
        bool corrio = false;
        gui::Later(w, [&corrio] { corrio = true; });
        EXPECT_TRUE(EventsUntil([&] {
            return corrio && gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == nullptr;
        }));
        test::Events();
    }
    // The PDF files of the validation's list in the report folder.
    int PdfsDeLaLista() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(run.gsRutaRpt)) {
            const std::string nombre = e.path().filename().string();
            n += nombre.starts_with("Mens") && nombre.ends_with(".pdf");
        }
        return n;
    }
};

// A saved return whose trial-balance question is left unanswered: its phone clicked into and typed
// over with the real keys, "4567811" 120 ms apart, and Validar pressed over AT-SPI at once; the
// inconsistency viewer opens. Tab and "x" typed at it at once (less than a second after the phone's
// last digit) go nowhere: the viewer keeps its focus, and neither reaches the form once it has closed.
// In the viewer, a key, then Imprimir pressed over AT-SPI at once: the list goes to a PDF in RPT, and
// its message shows; the Return typed at it at once goes nowhere, and of the Returns typed 0.6 s apart
// after it, the first one more than a second after the key answers it: one PDF, one message. The
// viewer's Aceptar closes it: the phone holds every digit, with the focus, and the e-mail box its
// address; Grabar stores that phone and box 580 as it was.
TEST_P(DeclaracionAtspiConTeclas, KeysTypedAtOnceAtTheViewerAndItsPrintMessageActNowhere) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    Frm937& f = GrabadaEnVentana();
    const std::string correo = Casilla(f, "580"), direccion = f.txtmail.Text.get();
    const bool conBalance = f.OptActEco(0).Value.get();
    f.OptActEco(0).Value = false;  // the trial-balance question unanswered: the viewer opens
    f.OptActEco(1).Value = false;
    test::Events();
    run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
    std::filesystem::create_directories(run.gsRutaRpt);
    run.printer = [this](const std::string& impreso) -> std::unique_ptr<Canvas> {
        return QtCanvas::ForPrinter(ArchivoPdf(run.gsRutaRpt, impreso));
    };

    VaciarTelefono(f);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* telefono = W(f.TxtTelefono);

    const auto validar = carpeta_ / "validar";
    const auto imprimir = carpeta_ / "imprimir";
    std::filesystem::remove(validar);
    std::filesystem::remove(imprimir);
    test::AtspiScript guion(
        *bus_, {"120", "Frm937", "--when", validar.string(), "--press", "description=CmdValidar"});
    ASSERT_TRUE(EventsUntil([&] { return guion.Ended() || guion.Said("found description=CmdValidar"); }))
        << guion.Said();
    ASSERT_FALSE(guion.Ended()) << guion.Said();

    test::TeclasVistas teclas;
    test::RespuestaConTeclas enElVisor, alMensaje;
    QWidget* focoAntes = nullptr;
    QWidget* focoDespues = nullptr;
    std::unique_ptr<test::AtspiScript> impresion;
    int mensajes = 0;
    bool visto = false;
    testing::When(
        [] {
            QWidget* m = QApplication::activeModalWidget();
            return m && m->objectName() == "FrmConsist" && test::Shown(m);
        },
        [&] {
            QWidget* visor = QApplication::activeModalWidget();
            visto = true;
            focoAntes = visor->focusWidget();
            enElVisor =
                test::ResponderConTeclas(teclas, display_->Name(), visor,
                                         {QStringLiteral("key"), QStringLiteral("--delay"),
                                          QStringLiteral("120"), QStringLiteral("Tab"), QStringLiteral("x")},
                                         {}, 0);
            test::Events();
            focoDespues = visor->focusWidget();
            Foto(std::string("FrmConsist_teclas_al_momento_") + (GetParam() ? "openbox" : "solo"), visor);
            ASSERT_TRUE(enElVisor.ultima.has_value());

            // In the viewer, a key more than a second after the phone's last digit, then Imprimir.
            impresion = std::make_unique<test::AtspiScript>(
                *bus_, std::vector<std::string>{"120", "FrmConsist", "--when", imprimir.string(), "--press",
                                                "description=cmdImprimir"});
            ASSERT_TRUE(EventsUntil([&] {
                return impresion->Ended() || impresion->Said("found description=cmdImprimir");
            })) << impresion->Said();
            const auto luego = test::TeclasVistas::Cuando(*enElVisor.ultima + 1100, enElVisor.primera);
            EventsUntil([&] { return std::chrono::steady_clock::now() >= luego; });
            testing::When([] { return test::MensajeAbierto() != nullptr; },
                          [&] {
                              QPointer<QMessageBox> m = test::MensajeAbierto();
                              ++mensajes;
                              alMensaje =
                                  test::ResponderConTeclas(teclas, display_->Name(), m,
                                                           {QStringLiteral("key"), QStringLiteral("Return")});
                              if (m && m->isVisible()) m->buttons().value(0)->click();
                              ResponderMensajes();  // none is expected: one would be counted and answered
                          });
            ASSERT_TRUE(TeclasReales("Right"));
            std::ofstream{imprimir};
            ASSERT_TRUE(EventsUntil([&] {
                return impresion->Ended() && mensajes > 0 && test::MensajeAbierto() == nullptr &&
                       gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == visor;
            })) << impresion->Said();
            test::Events();
            mensajes += static_cast<int>(mensajes_.size());
            Foto(std::string("FrmConsist_tras_imprimir_") + (GetParam() ? "openbox" : "solo"), visor);
            for (QWidget* w : visor->findChildren<QWidget*>())
                if (w->accessibleDescription() == "CmdGrabar") QTest::mouseClick(w, Qt::LeftButton);
        });
    ASSERT_TRUE(test::Xdotool(display_->Name(), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                 QStringLiteral("120"), QStringLiteral("4567811")}));
    std::ofstream{validar};
    ASSERT_TRUE(EventsUntil([&] {
        return guion.Ended() && visto && QApplication::activeModalWidget() == nullptr &&
               gui::ActionsWaiting() == 0;
    })) << guion.Said();
    if (respondedor_) respondedor_->stop();
    EXPECT_TRUE(guion.Said("pressed description=CmdValidar")) << guion.Said();
    ASSERT_TRUE(impresion);
    EXPECT_TRUE(impresion->Said("pressed description=cmdImprimir")) << impresion->Said();
    // Tab and x typed at once went nowhere.
    EXPECT_GE(enElVisor.alMomento, 0);
    EXPECT_LT(enElVisor.alMomento, 1000);
    EXPECT_EQ(focoDespues, focoAntes);
    // The Return typed at the print's message at once went nowhere; the first after the second
    // answered it.
    EXPECT_EQ(alMensaje.PrimeraTrasUnSegundo(), "");
    EXPECT_EQ(mensajes, 1);
    EXPECT_EQ(PdfsDeLaLista(), 1);

    test::Events();
    EXPECT_EQ(f.TxtTelefono.Text.get(), "4567811");
    EXPECT_EQ(f.txtmail.Text.get(), direccion);
    EXPECT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && telefono->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    Foto(std::string("Frm937_tras_el_visor_") + (GetParam() ? "openbox" : "solo"), qt_->ContentOf(f));

    f.OptActEco(conBalance ? 0 : 1).Value = true;  // as it was saved
    mensajes_.clear();
    ResponderMensajes();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(Casilla(f, "028"), "4567811");
    EXPECT_EQ(Casilla(f, "580"), correo);
}

// A saved return whose phone is typed over with the real keys ("456781"), Grabar pressed over AT-SPI
// and a key typed after the press, before its message shows (xdotool's keys reach the display as the
// message is about to show): once the save is over the key goes to the phone, where the user was,
// never to Grabar. Return and Space save nothing again (one message; Salir then asks nothing and box
// 028 keeps 456781); "9" lands in the phone, Salir asks, and Sí stores 4567819.
TEST_P(DeclaracionAtspiConTeclas, AKeyTypedAfterAPressBeforeItsMessageGoesToTheBoxTheUserWasIn) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
    struct Caso {
        const char* tecla;
        std::string telefono;  // the phone once the save is over, stored by Salir's Sí
    };
    const std::vector<Caso> casos = {{"Return", "456781"}, {"space", "456781"}, {"9", "4567819"}};
    GrabarAprobada();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.tecla);
        if (f_ && f_->IsLoaded()) {
            f_->AlgunCambio = false;
            f_->Unload();
            test::Events();
        }
        Frm937& f = Reabrir();
        MostrarPestanas(f.TxtTelefono);
        auto* telefono = qobject_cast<QLineEdit*>(W(f.TxtTelefono));
        ASSERT_NE(telefono, nullptr);
        TeclearEnTelefono(f, "456781");
        ASSERT_FALSE(HasFatalFailure());

        const auto marca = carpeta_ / ("grabar_" + std::to_string(n));
        std::filesystem::remove(marca);
        test::AtspiScript guion(
            *bus_, {"120", "Frm937", "--when", marca.string(), "--press", "description=CmdGrabar"});
        ASSERT_TRUE(EventsUntil([&] { return guion.Ended() || guion.Said("found description=CmdGrabar"); }))
            << guion.Said();
        ASSERT_FALSE(guion.Ended()) << guion.Said();
        Responder(vbOK);
        test::TeclasAlMostrarse tecla(display_->Name(),
                                      {QStringLiteral("key"), QString::fromLatin1(c.tecla)});
        std::ofstream{marca};
        ASSERT_TRUE(EventsUntil([&] { return guion.Ended() && guion.Said("pressed description=CmdGrabar"); }))
            << guion.Said();
        AccionTerminada(telefono);
        EXPECT_TRUE(tecla.tecleadas);
        EXPECT_EQ(mensajes_.size(), 1u) << (mensajes_.size() > 1 ? mensajes_[1] : "");
        EXPECT_EQ(f.TxtTelefono.Text.get(), c.telefono);
        EXPECT_EQ(Casilla(f, "028"), "456781");
        Foto(std::string("Frm937_tecla_tras_pulsar_") + std::to_string(n) +
                 (GetParam() ? "_openbox" : "_solo"),
             qt_->ContentOf(f));

        Responder(vbYes);
        Clic(W(f.CmdCancelar));
        ASSERT_TRUE(
            EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
        if (c.telefono == "456781") {
            EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        } else {
            ASSERT_FALSE(mensajes_.empty());
            EXPECT_EQ(mensajes_.front(), kPregunta);
        }
        EXPECT_EQ(Casilla(f, "028"), c.telefono);
        std::filesystem::remove(marca);
    }
}

// A saved return whose phone is typed over with the real keys, Salir pressed over AT-SPI: its question
// is answered Sí by a Return pressed more than a second after the phone's last digit and let go once
// the save's own message shows next. That message is not answered by a Return typed 0.6 s after the
// answering one (whose release does not turn the user to it); a Return typed more than a second after
// that answers it.
TEST_P(DeclaracionAtspiConTeclas, TheReturnThatAnswersAQuestionDoesNotTurnTheUserToTheNextWindow) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
    Frm937& f = GrabadaEnVentana();
    test::TeclasVistas teclas;
    TeclearEnTelefono(f, "456781");
    ASSERT_FALSE(HasFatalFailure());

    const auto marca = carpeta_ / "salir";
    std::filesystem::remove(marca);
    test::AtspiScript guion(
        *bus_, {"120", "Frm937", "--when", marca.string(), "--press", "description=CmdCancelar"});
    ASSERT_TRUE(EventsUntil([&] { return guion.Ended() || guion.Said("found description=CmdCancelar"); }))
        << guion.Said();
    ASSERT_FALSE(guion.Ended()) << guion.Said();

    std::vector<std::string> textos;
    QPointer<QMessageBox> pregunta, siguiente;
    int32_t trasElSi = -1;  // the display's ms from the answering Return to the one typed at once
    bool seguia = false;    // the next window still up after that one
    int32_t trasElSegundo = -1;
    // The last key the display sent so far, pressed.
    auto ultimaPulsada = [&]() -> std::optional<test::TeclasVistas::Suceso> {
        for (auto s = teclas.sucesos.rbegin(); s != teclas.sucesos.rend(); ++s)
            if (s->tipo == test::TeclasVistas::Tipo::Pulsada) return *s;
        return std::nullopt;
    };
    // A key let go came, of those seen from the `desde`th on.
    auto soltadaDesde = [&](std::size_t desde) {
        for (std::size_t k = desde; k < teclas.sucesos.size(); ++k)
            if (teclas.sucesos[k].tipo == test::TeclasVistas::Tipo::Soltada) return true;
        return false;
    };
    // Return typed once the display's time has passed `ms` after the key `desde`; its press as seen.
    auto returnTras = [&](const test::TeclasVistas::Suceso& desde, int ms) {
        const auto luego = test::TeclasVistas::Cuando(desde.tiempo + static_cast<uint32_t>(ms), desde);
        EventsUntil([&] { return std::chrono::steady_clock::now() >= luego; });
        const std::size_t antes = teclas.sucesos.size();
        EXPECT_TRUE(test::Xdotool(display_->Name(), {QStringLiteral("key"), QStringLiteral("Return")}));
        EXPECT_TRUE(EventsUntil([&] { return soltadaDesde(antes); }));
        test::Events();
        return *ultimaPulsada();
    };
    testing::When([] { return test::MensajeAbierto() != nullptr; },
                  [&] {
                      pregunta = test::MensajeAbierto();
                      teclas.Delante();  // ahead of the filters of the press under way
                      textos.push_back(pregunta->text().toStdString());
                      testing::When(
                          [&] {
                              return test::MensajeAbierto() != nullptr &&
                                     test::MensajeAbierto() != pregunta.data();
                          },
                          [&] {
                              siguiente = test::MensajeAbierto();
                              textos.push_back(siguiente->text().toStdString());
                              // Shown on the display and holding the keyboard, as the user sees it
                              // (a busy machine maps it later than the toolkit opens it).
                              EXPECT_TRUE(EventsUntil([&] {
                                  return siguiente && siguiente->isActiveWindow() && siguiente->windowHandle() &&
                                         siguiente->windowHandle()->isExposed();
                              }));
                              // The answering Return let go once the next window shows.
                              const std::size_t antes = teclas.sucesos.size();
                              EXPECT_TRUE(test::Xdotool(display_->Name(),
                                                        {QStringLiteral("keyup"), QStringLiteral("Return")}));
                              EXPECT_TRUE(EventsUntil([&] { return soltadaDesde(antes); }));
                              test::Events();
                              const test::TeclasVistas::Suceso si = *ultimaPulsada();
                              const test::TeclasVistas::Suceso otra = returnTras(si, 600);
                              trasElSi = test::TeclasVistas::Desde(otra.tiempo, si.tiempo);
                              seguia = test::MensajeAbierto() == siguiente.data();
                              Foto(std::string("Frm937_segunda_ventana_") + (GetParam() ? "openbox" : "solo"),
                                   siguiente);
                              if (!seguia) return;
                              const test::TeclasVistas::Suceso tercera = returnTras(otra, 1200);
                              trasElSegundo = test::TeclasVistas::Desde(tercera.tiempo, otra.tiempo);
                              if (siguiente && siguiente->isVisible()) siguiente->buttons().value(0)->click();
                          });
                      // Sí by the Return pressed more than a second after the phone's last digit, held down.
                      const std::optional<test::TeclasVistas::Suceso> ultima = ultimaPulsada();
                      EXPECT_TRUE(ultima.has_value());
                      if (ultima) {
                          const auto luego = test::TeclasVistas::Cuando(ultima->tiempo + 1200, *ultima);
                          EventsUntil([&] { return std::chrono::steady_clock::now() >= luego; });
                          EXPECT_TRUE(test::Xdotool(display_->Name(),
                                                    {QStringLiteral("keydown"), QStringLiteral("Return")}));
                          EXPECT_TRUE(EventsUntil([&] { return !pregunta || !pregunta->isVisible(); },
                                                  std::chrono::seconds(20)));
                      }
                      if (pregunta && pregunta->isVisible()) pregunta->buttons().value(0)->click();
                  });
    std::ofstream{marca};
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }))
        << guion.Said();
    ASSERT_GE(textos.size(), 2u);
    EXPECT_EQ(textos.front(), kPregunta);
    EXPECT_GE(trasElSi, 0);
    EXPECT_LT(trasElSi, 1000);
    EXPECT_TRUE(seguia) << textos[1];
    EXPECT_GE(trasElSegundo, 1000);
    EXPECT_EQ(siguiente, nullptr);  // answered by the Return a second later, and gone
    EXPECT_EQ(Casilla(f, "028"), "456781");
}

INSTANTIATE_TEST_SUITE_P(Gestores, DeclaracionAtspiConTeclas, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace qz
