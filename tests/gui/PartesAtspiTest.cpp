// The payment control, the location picker's lists, the combo boxes, the boxes and a grid of the
// return form as a screen reader meets them over AT-SPI, on a virtual display: behind a message box
// their lists drop nothing down and their boxes take no text and no focus; "Nº de cheque", as any
// other box, takes the text a screen reader writes (EditableText) as typed keys, and Grabar saves it;
// GrabFocus gives a combo box and the option "Cheque" the focus; the current cell of a grid on a tab not
// shown is neither focused nor showing; a screen reader's text answers at once and is typed afterwards until
// a key opens a modal window. Pictures stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "details/annexes/frmDetalleMineras.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "gui/Accessible.h"
#include "returnform/Frm937.h"
#include "shell/frmUbigeo.h"
#include "tests/gui/PartesEnVentana.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;

class PartesPorAtspi : public test::RegistroAtspi {
  protected:
    void SetUp() override {
        RegistroAtspi::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && !bus_) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
    }

    // The script on the window of description `ventana` with `args`; what it printed, whether or
    // not it ran every action (a refused one ends it).
    std::string Guion(const std::string& ventana, std::vector<std::string> args) {
        args.insert(args.begin(), {"120", ventana});
        test::AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        return script.Said();
    }
    static std::vector<std::string> Estados(const std::string& dicho, const std::string& marca) {
        return test::EstadosDichos(dicho, marca);
    }
    static bool Tiene(const std::vector<std::string>& estados, const char* estado) {
        return std::find(estados.begin(), estados.end(), estado) != estados.end();
    }

    using Pago = test::WidgetsPago;
    Pago WidgetsDelPago(const FormaDePagoKRM& pago) const { return test::WidgetsDelPago(*qt_, pago); }
    std::string ChequeGuardado(const Frm937& f) {
        Recordset cab = db().OpenRecordset(
            "SELECT bcolibrad, nrocheque FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", Params{f.sRuc});
        return cab.Eof() ? std::string("no header") : cab["bcolibrad"].Text() + "/" + cab["nrocheque"].Text();
    }
    // A new return, its messages answered, on the tab "Determinac. de la Deuda" (a saved one has
    // a trial balance whose cells the script would walk before it reaches the payment).
    Frm937& EnLaDeuda() {
        Frm937& f = NuevaEnVentana();
        ResponderMensajes();
        ClicPestana(f.SSTab1, 4);
        EXPECT_TRUE(
            EventsUntil([&] { return f.SSTab1.Tab.get() == 4 && Barra(f.SSTab1)->currentIndex() == 4; }));
        respondedor_->stop();
        return f;
    }
    // Grabar clicked, every message answered.
    void Grabar(Frm937& f) {
        mensajes_.clear();
        ResponderMensajes();
        DeclaracionEnVentana::Clic(W(f.CmdGrabar));
        ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
        ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        respondedor_->stop();
        EXPECT_FALSE(f.bErrorGrabacion);
    }

    const std::string numero_ = "name=Nº de cheque";
};

// A cheque number written as a screen reader writes it (the whole text, then digits added at its
// end) is the control's and Grabar saves it; the focus stays in the bank list. Behind Grabar's message the
// bank list offers no ShowMenu and neither list nor number takes the focus or a text; the return keeps its
// number. A text of forty digits (with or without a line break) is more than its one line of 20
// holds: refused, the number kept; twenty digits are taken, and Grabar saves them. With "Efectivo"
// chosen, the disabled number refuses a text too.
TEST_F(PartesPorAtspi, TheChequeNumberWrittenByAScreenReaderIsSavedAndNothingReachesItBehindAMessage) {
    Frm937& f = EnLaDeuda();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_FALSE(pago.Bancos().empty());
    ASSERT_TRUE(pago.UserChooseKind("C"));
    ASSERT_TRUE(pago.UserChooseBank(pago.Bancos().front().code));
    const std::string banco = pago.Bancos().front().code;
    const Pago w = WidgetsDelPago(pago);
    ASSERT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
    ASSERT_TRUE(EventsUntil([&] { return w.numero->isEnabled() && w.bancos->currentIndex() == 0; }));

    std::string dicho = Guion("Frm937", {"--settext", numero_, "000123", "--inserttext", numero_, "45"});
    EXPECT_TRUE(Dijo(dicho, "set text " + numero_)) << dicho;
    EXPECT_TRUE(Dijo(dicho, "inserted text " + numero_)) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == "00012345"; })) << pago.nrocheque.get();
    EXPECT_EQ(w.numero->text().toStdString(), "00012345");
    // The focus is back in the bank list, where the choice of the bank left it.
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    EXPECT_TRUE(pago.HasFocus());
    EXPECT_EQ(pago.FocusPart(), FormaDePagoKRM::kBankPart);
    EXPECT_TRUE(w.bancos->hasFocus());

    // Behind Grabar's message.
    const std::string lista = "role=combo box & name=Banco";
    std::string detras;
    bool desplegada = true, enfocada = true;
    std::string numeroDetras, mostradoDetras;
    testing::When([] { return MensajeAbierto() != nullptr; },
                  [&, this] {
                      QMessageBox* box = MensajeAbierto();
                      QWidget* antes = qt_->WindowOf(f)->focusWidget();
                      detras = Guion("Frm937", {"--showmenu", lista}) + Guion("Frm937", {"--focus", lista}) +
                               Guion("Frm937", {"--settext", numero_, "99ZZ123"});
                      test::Events();
                      desplegada = w.bancos->view()->isVisible();
                      enfocada = qt_->WindowOf(f)->focusWidget() != antes;
                      numeroDetras = pago.nrocheque.get();
                      mostradoDetras = w.numero->text().toStdString();
                      EXPECT_EQ(MensajeAbierto(), box);
                      Foto("Frm937_pago_tras_mensaje", qt_->WindowOf(f));
                      ResponderMensajes();  // this one and the next ones
                  });
    DeclaracionEnVentana::Clic(W(f.CmdGrabar));
    ASSERT_TRUE(EventsUntil([&] {
        return !detras.empty() && !mensajes_.empty() && QApplication::activeModalWidget() == nullptr;
    }));
    respondedor_->stop();
    EXPECT_TRUE(Dijo(detras, "found " + lista)) << detras;
    EXPECT_TRUE(Dijo(detras, "not showed menu " + lista)) << detras;
    EXPECT_TRUE(Dijo(detras, "not focused " + lista)) << detras;
    EXPECT_TRUE(Dijo(detras, "not set text " + numero_)) << detras;
    EXPECT_FALSE(desplegada);
    EXPECT_FALSE(enfocada);
    EXPECT_EQ(numeroDetras, "00012345");
    EXPECT_EQ(mostradoDetras, "00012345");
    EXPECT_EQ(ChequeGuardado(f), banco + "/00012345");

    // Saved again: the return still holds what its box shows.
    Grabar(f);
    EXPECT_EQ(ChequeGuardado(f), banco + "/00012345");
    EXPECT_EQ(w.numero->text().toStdString(), "00012345");

    // Forty digits and a line break, or forty digits: more than the number's one line of the
    // column's 20 characters holds, refused; it keeps its number. Twenty digits are taken, and
    // Grabar saves them.
    const std::string cuarenta = "1234567890123456789012345678901234567890", veinte = cuarenta.substr(0, 20);
    for (const std::string& largo : {cuarenta + "\n77", cuarenta}) {
        dicho = Guion("Frm937", {"--settext", numero_, largo});
        EXPECT_TRUE(Dijo(dicho, "not set text " + numero_)) << dicho;
        ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        EXPECT_EQ(pago.nrocheque.get(), "00012345");
        EXPECT_EQ(w.numero->text().toStdString(), "00012345");
    }
    dicho = Guion("Frm937", {"--settext", numero_, veinte});
    EXPECT_TRUE(Dijo(dicho, "\nset text " + numero_)) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return pago.nrocheque.get() == veinte; })) << pago.nrocheque.get();
    EXPECT_EQ(w.numero->text().toStdString(), veinte);
    Foto("Frm937_cheque_de_veinte", qt_->ContentOf(f));
    Grabar(f);
    EXPECT_EQ(ChequeGuardado(f), banco + "/" + veinte);

    // "Efectivo": the number's box is disabled and refuses a text.
    ASSERT_TRUE(pago.UserChooseKind("E"));
    ASSERT_TRUE(EventsUntil([&] { return !w.numero->isEnabled(); }));
    dicho = Guion("Frm937", {"--settext", numero_, "99ZZ123"});
    EXPECT_TRUE(Dijo(dicho, "not set text " + numero_)) << dicho;
    test::Events();
    EXPECT_EQ(pago.nrocheque.get(), veinte) << dicho;
    EXPECT_EQ(w.numero->text().toStdString(), veinte);
    Foto("Frm937_pago_efectivo_sin_texto", qt_->ContentOf(f));
}

// A bank toggled as a screen reader toggles an entry of the list (the entry's Toggle action): on
// the list shown and enabled, closed, the bank is chosen as a click chooses it, the focus stays
// where the user had it, and toggling the chosen bank again keeps it; with "Efectivo" chosen (the
// list disabled), on a tab not shown and behind Grabar's message the toggle is answered no and
// nothing changes. In every state the entry that the reader reads chosen is the one the window
// shows and the control holds, and Grabar stores that bank. One script finds the entries once and
// toggles and reads them when the test lets it.
TEST_F(PartesPorAtspi, AToggledBankIsChosenAsAClickChoosesItOrTheToggleIsAnsweredNo) {
    Frm937& f = EnLaDeuda();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    ASSERT_GE(pago.Bancos().size(), 3u);
    ASSERT_TRUE(pago.UserChooseKind("C"));
    ASSERT_TRUE(pago.UserChooseBank(pago.Bancos()[0].code));
    ASSERT_TRUE(pago.UserTypeCheque("4711"));
    const Pago w = WidgetsDelPago(pago);
    ASSERT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
    ASSERT_TRUE(EventsUntil([&] { return w.bancos->isEnabled() && w.bancos->currentIndex() == 0; }));
    DeclaracionEnVentana::Clic(w.numero);
    ASSERT_TRUE(EventsUntil([&] { return w.numero->hasFocus(); }));
    auto entrada = [&](int i) { return "role=list item & name=" + w.bancos->itemText(i).toStdString(); };
    auto cambiarPestana = [&](int tab) {
        ResponderMensajes();
        ClicPestana(f.SSTab1, tab);
        EXPECT_TRUE(
            EventsUntil([&] { return f.SSTab1.Tab.get() == tab && Barra(f.SSTab1)->currentIndex() == tab; }));
        respondedor_->stop();
    };
    struct Caso {
        const char* que;
        int entrada;
        bool elige;
        std::function<void()> antes, despues;
    };
    const std::vector<Caso> casos = {
        {"closed and enabled", 1, true, {}, {}},
        {"the chosen one again", 1, true, {}, {}},
        {"disabled by Efectivo", 2, false,
         [&] {
             ASSERT_TRUE(pago.UserChooseKind("E"));
             ASSERT_TRUE(EventsUntil([&] { return !w.bancos->isEnabled(); }));
         },
         [&] {
             ASSERT_TRUE(pago.UserChooseKind("C"));
             ASSERT_TRUE(EventsUntil([&] { return w.bancos->isEnabled(); }));
         }},
        {"on a tab not shown", 2, false, [&] { cambiarPestana(0); }, [&] { cambiarPestana(4); }},
        {"behind Grabar's message", 2, false, {}, {}},
    };
    // Each case: a toggle, then the states of the first three entries read once the program has
    // done it.
    std::vector<std::filesystem::path> marcas;
    std::vector<std::string> args;
    auto marca = [&] {
        marcas.push_back(carpeta_ / ("lector_" + std::to_string(marcas.size())));
        std::filesystem::remove(marcas.back());  // one left by an earlier run
        return marcas.back().string();
    };
    for (const Caso& c : casos) {
        args.insert(args.end(), {"--when", marca(), "--toggle", entrada(c.entrada), "--when", marca()});
        for (int i = 0; i < 3; ++i) args.insert(args.end(), {"--states", entrada(i)});
    }
    test::AtspiScript script(*bus_, [&] {
        args.insert(args.begin(), {"120", "Frm937"});
        return args;
    }());
    auto lineas = [&](const std::string& empieza) {
        std::size_t k = 0;
        for (auto at = script.Said().find(empieza); at != std::string::npos;
             at = script.Said().find(empieza, at + 1))
            if (at == 0 || script.Said()[at - 1] == '\n') ++k;
        return k;
    };
    // The entries that the reader reads chosen in the last reading ("1": the second).
    auto leidas = [&] {
        std::string elegidas;
        for (int i = 0; i < 3; ++i) {
            const std::string marcaDeLinea = "states " + entrada(i) + " ";
            const auto at = script.Said().rfind(marcaDeLinea);
            const auto estados = test::EstadosDichos(
                at == std::string::npos ? std::string()
                                        : "states=" + script.Said().substr(at + marcaDeLinea.size()),
                "states=");
            if (Tiene(estados, "selected")) elegidas += std::to_string(i);
        }
        return elegidas;
    };
    std::string banco, leido;
    bool detras = false;
    int mostrado = -1;
    QWidget* foco = nullptr;
    auto alternar = [&](std::size_t n) {
        banco = pago.codbanco.get();
        mostrado = w.bancos->currentIndex();
        foco = QApplication::focusWidget();
        std::ofstream{marcas[2 * n]};
        EXPECT_TRUE(EventsUntil(
            [&] { return script.Ended() || lineas("toggled ") + lineas("not toggled ") == n + 1; },
            std::chrono::seconds(150)))
            << script.Said();
        EXPECT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        std::ofstream{marcas[2 * n + 1]};
        EXPECT_TRUE(EventsUntil([&] { return script.Ended() || lineas("states ") == 3 * (n + 1); },
                                std::chrono::seconds(150)))
            << script.Said();
        leido = leidas();
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.que);
        if (c.antes) c.antes();
        ASSERT_FALSE(HasFatalFailure());
        if (n + 1 < casos.size()) {
            alternar(n);
        } else {
            // Behind Grabar's message.
            testing::When([] { return MensajeAbierto() != nullptr; },
                          [&, this] {
                              alternar(n);
                              detras = true;
                              ResponderMensajes();  // this one and the next ones
                          });
            mensajes_.clear();
            DeclaracionEnVentana::Clic(W(f.CmdGrabar));
            ASSERT_TRUE(EventsUntil([&] {
                return detras && !mensajes_.empty() && QApplication::activeModalWidget() == nullptr &&
                       gui::ActionsWaiting() == 0;
            }));
            respondedor_->stop();
            EXPECT_FALSE(f.bErrorGrabacion);
        }
        EXPECT_EQ(lineas(c.elige ? "toggled " : "not toggled "),
                  static_cast<std::size_t>(std::count_if(casos.begin(), casos.begin() + n + 1,
                                                         [&](const Caso& k) { return k.elige == c.elige; })))
            << script.Said();
        if (c.elige) {
            EXPECT_EQ(pago.codbanco.get(), pago.Bancos()[c.entrada].code);
            EXPECT_EQ(w.bancos->currentIndex(), c.entrada);
            EXPECT_EQ(QApplication::focusWidget(), foco);
        } else {
            EXPECT_EQ(pago.codbanco.get(), banco);
            EXPECT_EQ(w.bancos->currentIndex(), mostrado);
        }
        EXPECT_FALSE(w.bancos->view()->isVisible());
        EXPECT_EQ(leido, std::to_string(w.bancos->currentIndex())) << script.Said();
        if (c.despues) c.despues();
        ASSERT_FALSE(HasFatalFailure());
    }
    Foto("Frm937_banco_del_lector", qt_->ContentOf(f));
    ASSERT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
    for (const auto& m : marcas) std::filesystem::remove(m);
    EXPECT_EQ(pago.codbanco.get(), pago.Bancos()[1].code);
    EXPECT_EQ(ChequeGuardado(f), pago.Bancos()[1].code + "/4711");
}

// Any other box takes a screen reader's text as the keys would type it, through its filter and
// MaxLength, only where it holds the text as written: the telephone refuses letters and more than
// its ten digits, and keeps what it held; it takes ten digits. The box shows what the return holds,
// and the focus goes back to the control that had it.
TEST_F(PartesPorAtspi, ABoxTakesAScreenReadersTextThroughItsFilterAndMaxLength) {
    Frm937& f = NuevaEnVentana();
    ASSERT_EQ(f.TxtTelefono.MaxLength.get(), 10);
    auto* caja = qobject_cast<QLineEdit*>(W(f.TxtTelefono));
    ASSERT_NE(caja, nullptr);
    DeclaracionEnVentana::Clic(W(f.txtmail));
    ASSERT_TRUE(EventsUntil([&] { return f.txtmail.HasFocus(); }));
    struct Caso {
        const char* escrito;
        bool tomado;
        const char* queda;
    };
    const std::vector<Caso> casos = {
        {"12AB3456789012", false, ""},
        {"12345678901", false, ""},
        {"1234567890", true, "1234567890"},
        {"12AB34", false, "1234567890"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        const std::string dicho = Guion("Frm937", {"--settext", "description=TxtTelefono", c.escrito});
        EXPECT_TRUE(Dijo(dicho, "found description=TxtTelefono")) << dicho;
        EXPECT_EQ(Dijo(dicho, "not set text description=TxtTelefono"), !c.tomado) << dicho;
        ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        EXPECT_EQ(f.TxtTelefono.Text.get(), c.queda);
        EXPECT_EQ(caja->text().toStdString(), c.queda);
        EXPECT_TRUE(f.txtmail.HasFocus());
        EXPECT_TRUE(W(f.txtmail)->hasFocus());
    }
    EXPECT_TRUE(f.AlgunCambio);
}

// The location picker: behind "Debe seleccionar un ubigeo." each of its three lists offers no
// ShowMenu (none answers done), drops nothing down and chooses nothing. Once it is answered, ShowMenu on the
// provinces drops them down and gives that list the focus, as a click does.
TEST_F(PartesPorAtspi, ShowMenuOnTheLocationListsBehindItsMessageDropsNothingDown) {
    test::UbigeoEnVentana p(run, *qt_);
    ASSERT_TRUE(p.win && p.listas.size() == 3);
    UbigeoKRM& ubigeo = p.u.UbigeoKRM1;
    const auto& listas = p.listas;
    ASSERT_FALSE(ubigeo.Departamentos().empty());
    // A department chosen: the provinces' list has entries to drop down.
    for (const CatalogueEntry& d : ubigeo.Departamentos()) {
        ASSERT_TRUE(ubigeo.UserChooseDepartamento(d.code));
        if (!ubigeo.Provincias().empty()) break;
    }
    ASSERT_TRUE(EventsUntil([&] { return listas[1]->count() > 0; }));
    const std::string nombres[3] = {"Departamento", "Provincia", "Distrito"};
    // A list is named by its label, whatever entry it shows.
    std::vector<std::string> args;
    for (int i = 0; i < 3; ++i)
        args.insert(args.end(), {"--showmenu", "role=combo box & name=" + nombres[i]});

    std::string detras;
    bool alguna = true;
    std::string elegido = "?";
    testing::When([] { return MensajeAbierto() != nullptr; },
                  [&, this] {
                      QMessageBox* box = MensajeAbierto();
                      mensajes_.push_back(box->text().toStdString());
                      // One script a list: a script stops at its first action refused.
                      for (int i = 0; i < 3; ++i)
                          detras += Guion("frmUbigeo", {args[2 * i], args[2 * i + 1]});
                      test::Events();
                      alguna = std::any_of(listas.begin(), listas.end(),
                                           [](QComboBox* l) { return l->view()->isVisible(); });
                      elegido = ubigeo.codigoubigeo.get() + "/" + ubigeo.Provincia();
                      EXPECT_EQ(MensajeAbierto(), box);
                      Foto("frmUbigeo_listas_tras_mensaje", p.win);
                      DeclaracionEnVentana::Clic(box->findChildren<QPushButton*>().value(0));
                  });
    DeclaracionEnVentana::Clic(qt_->WidgetOf(p.u.cmdAccion(0)));
    ASSERT_TRUE(EventsUntil([&] { return !detras.empty() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_.front(), "Debe seleccionar un ubigeo.");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Dijo(detras, "not showed menu " + args[2 * i + 1])) << detras;
    EXPECT_FALSE(alguna);
    EXPECT_EQ(elegido, "/");
    EXPECT_TRUE(p.u.IsLoaded());

    const std::string dicho = Guion("frmUbigeo", {args[2], args[3]});
    EXPECT_TRUE(Dijo(dicho, "showed menu " + args[3])) << dicho;
    EXPECT_TRUE(EventsUntil([&] { return listas[1]->view()->isVisible(); }));
    EXPECT_TRUE(ubigeo.HasFocus());
    EXPECT_EQ(ubigeo.FocusPart(), UbigeoKRM::kProvinciaPart);
    const QRect zona = p.win->frameGeometry().united(listas[1]->view()->window()->geometry());
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()
            ->grabWindow(0, zona.x(), zona.y(), zona.width(), zona.height())
            .save(QString::fromStdString((carpeta_ / "frmUbigeo_provincias_desplegadas.png").string())));
    listas[1]->hidePopup();
    test::Events();
    EXPECT_EQ(ubigeo.codigoubigeo.get(), "");
    p.u.Unload();
    test::Events();
}

// GrabFocus, as a screen reader's "focus this": the taxpayer list takes the focus from a box; the
// option "Cheque" takes it while "Efectivo" stays chosen; the bank list takes it once a cheque is
// chosen. The model's focus moves with it, as for a click.
TEST_F(PartesPorAtspi, GrabFocusGivesTheFocusToTheListsAndToTheOptionAsked) {
    Frm937& f = NuevaEnVentana();
    DeclaracionEnVentana::Clic(W(f.TxtTelefono));
    ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && W(f.TxtTelefono)->hasFocus(); }));
    std::string dicho = Guion("Frm937", {"--focus", "description=CmbRuc"});
    EXPECT_TRUE(Dijo(dicho, "focused description=CmbRuc")) << dicho;
    EXPECT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && W(f.CmbRuc)->hasFocus(); }));

    ResponderMensajes();
    ClicPestana(f.SSTab1, 4);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 4 && Barra(f.SSTab1)->currentIndex() == 4; }));
    respondedor_->stop();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    const Pago w = WidgetsDelPago(pago);
    ASSERT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
    ASSERT_TRUE(pago.UserChooseKind("E"));
    Control* antes = test::Anterior(f, pago);
    ASSERT_NE(antes, nullptr);
    DeclaracionEnVentana::Clic(W(*antes));
    ASSERT_TRUE(EventsUntil([&] { return antes->HasFocus() && W(*antes)->hasFocus(); })) << antes->FullName();

    dicho = Guion("Frm937", {"--focus", "role=radio button & name=Cheque"});
    EXPECT_TRUE(Dijo(dicho, "focused role=radio button & name=Cheque")) << dicho;
    EXPECT_TRUE(EventsUntil([&] {
        return pago.HasFocus() && pago.FocusPart() == FormaDePagoKRM::kKindPart && w.cheque->hasFocus();
    }));
    test::Events();
    EXPECT_TRUE(w.cheque->hasFocus());
    EXPECT_EQ(pago.tipopago.get(), "E");
    EXPECT_TRUE(w.efectivo->isChecked());
    Foto("Frm937_foco_en_cheque", qt_->ContentOf(f));

    ASSERT_TRUE(pago.UserChooseKind("C"));
    DeclaracionEnVentana::Clic(W(*antes));
    ASSERT_TRUE(EventsUntil([&] { return antes->HasFocus() && W(*antes)->hasFocus(); }));
    ASSERT_EQ(w.bancos->currentIndex(), -1);
    dicho = Guion("Frm937", {"--focus", "role=combo box & name=Banco"});
    EXPECT_TRUE(Dijo(dicho, "focused role=combo box & name=Banco")) << dicho;
    EXPECT_TRUE(EventsUntil([&] {
        return pago.HasFocus() && pago.FocusPart() == FormaDePagoKRM::kBankPart && w.bancos->hasFocus();
    }));
    EXPECT_FALSE(w.bancos->view()->isVisible());
}

// The trial balance's grid: its current cell is focused and showing while the grid has the focus
// on its shown tab; with the debt tab shown it is neither (nor is any other cell of it).
TEST_F(PartesPorAtspi, AGridCellOnATabNotShownIsNeitherFocusedNorShowing) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    MostrarPestanas(f.OptActEco(1));
    Clic(f.OptActEco(1));
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab3.TabVisible(3); }));
    MostrarPestanas(f.grdBalanceAPP);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdBalanceAPP));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible() && tabla->model()->rowCount() > 1; }));
    DeclaracionEnVentana::Clic(tabla->viewport(), tabla->visualRect(tabla->model()->index(0, 1)).center());
    ASSERT_TRUE(EventsUntil([&] { return f.grdBalanceAPP.Row() == 0 && tabla->hasFocus(); }));

    const std::string grilla = "description=grdBalanceAPP";
    auto celdas = [&] { return Guion("Frm937", {"--cell", grilla, "0,1", "--cell", grilla, "1,1"}); };
    std::string dicho = celdas();
    std::vector<std::string> actual = Estados(dicho, "cell " + grilla + " 0,1 "),
                             otra = Estados(dicho, "cell " + grilla + " 1,1 ");
    EXPECT_TRUE(Tiene(actual, "focused")) << dicho;
    EXPECT_TRUE(Tiene(actual, "showing")) << dicho;
    EXPECT_FALSE(Tiene(otra, "focused")) << dicho;
    EXPECT_TRUE(Tiene(otra, "showing")) << dicho;

    ClicPestana(f.SSTab1, 4);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 4 && !tabla->isVisible(); }));
    Foto("Frm937_deuda_con_balance_oculto", qt_->ContentOf(f));
    dicho = celdas();
    actual = Estados(dicho, "cell " + grilla + " 0,1 ");
    otra = Estados(dicho, "cell " + grilla + " 1,1 ");
    EXPECT_TRUE(Dijo(dicho, "cell " + grilla + " 0,1 role=table cell")) << dicho;
    for (const auto* estados : {&actual, &otra}) {
        EXPECT_FALSE(Tiene(*estados, "focused")) << dicho;
        EXPECT_FALSE(Tiene(*estados, "showing")) << dicho;
    }
    EXPECT_EQ(f.grdBalanceAPP.Row(), 0);

    // Nor is a row of it chosen there, by the table or by its selection: both answer no; the
    // buttons of a tab not shown offer no Press either.
    dicho = Guion("Frm937", {"--selectrow", grilla, "1"}) + Guion("Frm937", {"--selectcell", grilla, "1,1"});
    EXPECT_TRUE(Dijo(dicho, "not selected row " + grilla)) << dicho;
    EXPECT_TRUE(Dijo(dicho, "not selected cell " + grilla)) << dicho;
    ASSERT_FALSE(W(f.cmdSocios(0))->isVisible());
    EXPECT_FALSE(AccionEnProceso(W(f.cmdSocios(0)), QAccessibleActionInterface::pressAction()));
    test::Events();
    EXPECT_EQ(f.grdBalanceAPP.Row(), 0);
    EXPECT_EQ(gui::ActionsWaiting(), 0);
}

// Texts written over AT-SPI in a burst, without waiting for them to be typed, and Grabar pressed
// right after them: the phone holds the last text written, whole ("1" to "1234" set, then "5",
// "6" and "7" added one at a time at its end), and Grabar, which runs after them, saves it. Box
// 461 the same with amounts.
TEST_F(PartesPorAtspi, TextsWrittenInABurstLeaveTheLastOneWhichGrabarSaves) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    auto casilla = [&](const char* n) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {f.sRuc, n})
            .Text();
    };
    struct Caso {
        TextBox& caja;
        std::vector<std::string> escritos, anadidos;
        const char *casilla, *guardado;
    };
    const std::vector<Caso> casos = {
        {f.TxtTelefono, {"1", "12", "123", "1234"}, {"5", "6", "7"}, "028", "1234567"},
        {f.txtValor(461), {"100000", "250000", "350000"}, {}, "461", "350000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        MostrarPestanas(c.caja);
        const std::string consulta = "description=" + c.caja.FullName();
        std::vector<std::string> args;
        for (const std::string& t : c.escritos) args.insert(args.end(), {"--settext", consulta, t});
        for (const std::string& t : c.anadidos) args.insert(args.end(), {"--inserttext", consulta, t});
        args.insert(args.end(), {"--press", "description=CmdGrabar"});
        mensajes_.clear();
        const std::string dicho = Automatizar("Frm937", args);
        EXPECT_TRUE(Dijo(dicho, "pressed description=CmdGrabar")) << dicho;
        ASSERT_TRUE(EventsUntil([&] {
            return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr &&
                   gui::ActionsWaiting() == 0;
        }));
        EXPECT_FALSE(f.bErrorGrabacion);
        EXPECT_EQ(casilla(c.casilla), c.guardado);
        Foto(std::string("Frm937_rafaga_") + c.casilla, qt_->ContentOf(f));
    }
    EXPECT_EQ(f.TxtTelefono.Text.get(), "1234567");
}

// The first Press of "Estados Financieros" on an opened return loads that tab while it yields to
// the event loop; a Press on Grabar sent right after it waits for it and then saves, as the bridge
// calls both (the walk over the bus to the main tab strip passes every cell of the return).
TEST_F(PartesPorAtspi, TwoPressesInABurstTheTabThenGrabarBothTakeEffect) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    ASSERT_EQ(f.SSTab1.Tab.get(), 0);
    QAccessibleInterface* tira = QAccessible::queryAccessibleInterface(Barra(f.SSTab1));
    ASSERT_NE(tira, nullptr);
    QAccessibleInterface* estados = tira->child(1);
    ASSERT_TRUE(estados && estados->actionInterface());
    ASSERT_EQ(estados->text(QAccessible::Name).toStdString(), "Estados  Financieros");
    mensajes_.clear();
    estados->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(PulsarEnProceso(W(f.CmdGrabar)));
    ASSERT_TRUE(EventsUntil([&] {
        return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr &&
               gui::ActionsWaiting() == 0;
    }));
    EXPECT_EQ(f.SSTab1.Tab.get(), 1);
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_NE(mensajes_.front().find("grabada"), std::string::npos) << mensajes_.front();
    Foto("Frm937_pestana_y_grabar", qt_->ContentOf(f));
}

// A screen reader's text is typed afterwards, key by key; a key that opens a modal window holds the
// rest until that window has closed. Over AT-SPI, "1234" added to the partners' "Porcentaje": the
// message its "3" opens is still open with the write not answered yet, the "4" not typed behind it
// and the box not taking the focus there; once the message is answered the "4" is typed (its own
// message answered too), as keys type it, and the write is answered. "5000" set on box 301 as the
// bus's bridge sets it opens no assistant: a box whose keys open one takes no write.
TEST_F(PartesPorAtspi, AScreenReadersTextGoesOnOnceTheWindowAKeyOpenedHasClosed) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));
    respondedor_->stop();
    const std::string porcentaje = "description=TxtValor(265)";
    std::string dicho, mensaje, enElMensaje, queda, mostrado, foco;
    bool contestadoConElMensaje = true;
    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        auto script = std::make_shared<test::AtspiScript>(
            *bus_, std::vector<std::string>{"120", "frmDetalleSocios", "--inserttext", porcentaje, "1234"});
        testing::When([] { return MensajeAbierto() != nullptr; },
                      [&, script] {
                          QMessageBox* box = MensajeAbierto();
                          mensaje = box->text().toStdString();
                          foco = Guion("frmDetalleSocios", {"--focus", porcentaje});  // behind it
                          enElMensaje = d.TxtValor(265).Text.get();
                          contestadoConElMensaje = script->Ended() || MensajeAbierto() != box;
                          Foto("frmDetalleSocios_porcentaje_mensaje", box);
                          mensajes_.clear();
                          ResponderMensajes();  // the messages of the keys after it
                          DeclaracionEnVentana::Clic(box->findChildren<QPushButton*>().value(0));
                      });
        EXPECT_TRUE(EventsUntil(
            [&] {
                return script->Ended() && !mensaje.empty() &&
                       QApplication::activeModalWidget() == qt_->WindowOf(d) && gui::ActionsWaiting() == 0;
            },
            std::chrono::seconds(150)));
        if (respondedor_) respondedor_->stop();
        test::Events();
        dicho = script->Said();
        queda = d.TxtValor(265).Text.get();
        mostrado = qobject_cast<QLineEdit*>(W(d.TxtValor(265)))->text().toStdString();
        Foto("frmDetalleSocios_porcentaje", qt_->WindowOf(d));
        d.Unload();  // unsaved, without the leave question
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_TRUE(Dijo(dicho, "\ninserted text " + porcentaje)) << dicho;
    EXPECT_FALSE(contestadoConElMensaje) << dicho;
    EXPECT_EQ(mensaje, "El Porcentaje no puede ser mayor a 100%.");
    EXPECT_EQ(enElMensaje, "123");
    EXPECT_TRUE(Dijo(foco, "not focused " + porcentaje)) << foco;
    EXPECT_EQ(mensajes_, std::vector<std::string>{"El Porcentaje no puede ser mayor a 100%."});
    EXPECT_EQ(queda, "1234");
    EXPECT_EQ(mostrado, "1234");

    // Box 301 through its editable text, as the bridge writes a whole text: its keys open its
    // assistant, so it takes no write; nothing opens, and the box shows what it holds again.
    MostrarPestanas(f.txtValor(301));
    QWidget* caja = W(f.txtValor(301));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(caja);
    ASSERT_TRUE(a && a->editableTextInterface() && a->textInterface());
    const std::string tenia = f.txtValor(301).Text.get();
    a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), QStringLiteral("5000"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(EventsUntil([&] {
        return gui::ActionsWaiting() == 0 && qobject_cast<QLineEdit*>(caja)->text().toStdString() == tenia;
    }));
    test::Events();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Dialogo("frmAsisCasillasEF"), nullptr);
    EXPECT_EQ(f.txtValor(301).Text.get(), tenia);
}

// A partner's entry form (Nuevo on "100 Principales socios"), its date 15/03/2010, one call of a
// screen reader at a time: a text its box cannot hold as written is answered no and changes nothing,
// with no message ("1.2.3" and "1234567", past the percentage's six characters, which no key of it
// reaches; "16/03/20101" and "15/03/20101", longer than the date's places); the date takes an insert
// or a delete on its places as its keys do (Home then "2", the first digits selected and Delete),
// never shifting them; the percentage takes "12.5".
TEST_F(PartesPorAtspi, APartnersBoxesTakeAScreenReadersTextOnlyAsWritten) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));
    respondedor_->stop();
    struct Caso {
        std::string caja, llamada, argumento;
        bool tomado;
        std::string queda;
    };
    const std::vector<Caso> casos = {
        {"TxtValor(265)", "--settext", "1.2.3", false, ""},
        {"TxtValor(265)", "--settext", "1234567", false, ""},
        {"TxtValor(265)", "--settext", "12.5", true, "12.5"},
        {"MaskEdBox2", "--settext", "16/03/20101", false, "15/03/2010"},
        {"MaskEdBox2", "--settext", "15/03/20101", false, "15/03/2010"},
        {"MaskEdBox2", "--settext", "1/1/2010", false, "15/03/2010"},
        {"MaskEdBox2", "--inserttextat", "0,1,2", true, "25/03/2010"},
        {"MaskEdBox2", "--deletetext", "0,3", true, "__/03/2010"},
    };
    std::vector<std::string> dichos, quedan, mostrados;
    std::vector<std::vector<std::string>> avisos;
    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        d.MaskEdBox2.Text = "15/03/2010";
        for (const Caso& c : casos) {
            mensajes_.clear();
            ResponderMensajes();
            dichos.push_back(Guion("frmDetalleSocios", {c.llamada, "description=" + c.caja, c.argumento}));
            EXPECT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
            test::Events();
            respondedor_->stop();
            avisos.push_back(mensajes_);
            const Control* caja = d.Controls().front();
            for (const Control* k : d.Controls())
                if (k->FullName() == c.caja) caja = k;
            quedan.push_back(static_cast<const TextEditControl*>(caja)->Text.get());
            mostrados.push_back(qobject_cast<QLineEdit*>(W(*caja))->text().toStdString());
        }
        Foto("frmDetalleSocios_escrito_como_tal", qt_->WindowOf(d));
        d.Unload();  // unsaved, without the leave question
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    ASSERT_EQ(dichos.size(), casos.size());
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.caja + " " + c.llamada + " " + c.argumento);
        EXPECT_TRUE(Dijo(dichos[n], "found description=" + c.caja)) << dichos[n];
        EXPECT_EQ(Dijo(dichos[n], "\nnot "), !c.tomado) << dichos[n];
        EXPECT_EQ(quedan[n], c.queda);
        EXPECT_EQ(mostrados[n], c.queda);
        EXPECT_TRUE(avisos[n].empty()) << avisos[n].size() << " " << avisos[n].front();
    }
}

// The vehicles dialog of a new vehicle (Nuevo on its list): a screen reader writes its share. "150",
// which its keys cap to 100.00, is answered no, leaves the share empty and the dialog unchanged (no
// changed mark). "12.5", which the box shows 12.50 once left, is answered yes whether the user's
// focus is in Placa (the box is left) or in the share box itself (it is not): the same answer for the
// same text. The two vehicles accepted store 12.50.
TEST_F(PartesPorAtspi, AVehiclesShareIsAnsweredTheSameWhereverTheUsersFocusIs) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    ListaAbierta(f.optAutos, f.cmdVehiculos);
    MostrarPestanas(f.grdVehiculos);
    respondedor_->stop();
    struct Vehiculo {
        std::string placa;
        bool focoEnSaldo;  // the user's focus in the share box, else in Placa
    };
    const std::vector<Vehiculo> vehiculos = {{"abc-123", false}, {"xyz-987", true}};
    for (const Vehiculo& v : vehiculos) {
        SCOPED_TRACE(v.placa);
        std::vector<std::string> dichos, quedan;
        std::vector<bool> cambios;
        AlAbrir<frmDetVehiculos>("frmDetVehiculos", [&](frmDetVehiculos& d) {
            const TextBox& foco = v.focoEnSaldo ? d.txtSaldo : d.txtPlaca;
            auto escribir = [&](const std::string& texto) {
                mensajes_.clear();
                ResponderMensajes();
                dichos.push_back(Guion("frmDetVehiculos", {"--settext", "description=txtSaldo", texto}));
                EXPECT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
                test::Events();
                respondedor_->stop();
                EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
                quedan.push_back(d.txtSaldo.Text.get());
                cambios.push_back(d.bCambio);
                EXPECT_TRUE(foco.HasFocus());
            };
            if (!v.focoEnSaldo) {
                Clic(d.txtPlaca);
                ASSERT_TRUE(EventsUntil([&] { return d.txtPlaca.HasFocus(); }));
                ASSERT_FALSE(d.bCambio);
                escribir("150");
            }
            Clic(d.optCategVeh(1));
            Escribir(d.txtPlaca, QString::fromStdString(v.placa));
            Escribir(d.txtMarca, "nissan");
            Clic(foco);
            ASSERT_TRUE(EventsUntil([&] { return foco.HasFocus(); }));
            escribir("12.5");
            Foto("frmDetVehiculos_porcentaje_" + v.placa, qt_->WindowOf(d));
            mensajes_.clear();
            ResponderMensajes();
            Clic(d.cmdAccion(0));
            EXPECT_TRUE(EventsUntil([&] { return d.txtPlaca.Text.get().empty() || !mensajes_.empty(); }));
            EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
            Responder(vbNo);
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            respondedor_->stop();
        });
        AbrirCon(f.cmdVehiculos(0));
        const std::size_t n = v.focoEnSaldo ? 1 : 2;
        ASSERT_EQ(dichos.size(), n);
        if (!v.focoEnSaldo) {
            EXPECT_TRUE(Dijo(dichos[0], "\nnot set text description=txtSaldo")) << dichos[0];
            EXPECT_EQ(quedan[0], "");
            EXPECT_FALSE(cambios[0]);
        }
        EXPECT_TRUE(Dijo(dichos[n - 1], "\nset text description=txtSaldo")) << dichos[n - 1];
        EXPECT_EQ(quedan[n - 1], v.focoEnSaldo ? "12.5" : "12.50");
    }
    EXPECT_EQ(FilasDe("SELECT des_placa, por_deprec FROM TMPF935VEHIC WHERE DOC_ID_D = ? ORDER BY des_placa",
                      {test::kRuc}),
              (std::vector<std::string>{"ABC-123|12.50|", "XYZ-987|12.50|"}));
}

// The same windows under a window manager (openbox) on a laptop's screen.
class PartesBajoGestor : public PartesPorAtspi {
  protected:
    PartesBajoGestor() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }
};

// A saved return that answers mining Sí, with a concession whose Total Activo and Total Patrimonio
// hold 500 (Total Pasivo 0), opened by Modificar, the user's focus in its name: a screen reader
// writes "-500" into each of them, as the keys make it (a minus sign typed into an amount goes in
// front): each write is answered yes with no message, the box shows (500) once left, and Grabar
// stores -500 in both.
TEST_F(PartesBajoGestor, AMinusSignWrittenBeforeAConcessionsAmountIsTakenAsItsKeysTakeIt) {
    Frm937& f = DeclaracionAbierta([&](Frm937& g) {
        g.OptMineria(1).Value = true;
        Fila("TMPF941MINERIA", test::kRuc,
             {{"nro_anexo", 1},
              {"nro_concesion", "C57"},
              {"des_activ_rel", "MINA SUR"},
              {"fec_firma_conv", Value(Date{1998, 2, 1})},
              {"fec_vigen_conv", Value(Date{1998, 3, 1})},
              {"num_plazo_dura", "12"},
              {"mto_tot_activo", "500"},
              {"mto_tot_pasivo", "0"},
              {"mto_tot_patrim", "500"},
              {"mto_vtas_netas", "100000"},
              {"mto_res_utilid", "100000"},
              {"mto_res_perdid", "0"},
              {"mto_tot_renta", "100000"},
              {"mto_tot_perdida", "0"},
              {"mto_rta_neta_im", "100000"},
              {"tasa_imp_renta", "30"},
              {"mto_imp_renta", "30000"},
              {"mto_sld_fa_fis", "30000"},
              {"mto_sld_fa_con", "0"},
              {"cnumero", "000000"}});
    });
    ASSERT_TRUE(f.IsLoaded());
    Activa(qt_->WindowOf(f));
    ResponderMensajes();  // the return form's own notes, as its tabs take the focus
    std::vector<std::string> dichos, quedan;
    ModificarFila<frmDetalleMineras>(
        f.grdMineria, QStringLiteral("C57"), f.cmdMineria(1), "frmDetalleMineras", [&](frmDetalleMineras& d) {
            ASSERT_EQ(d.txtValor(5).Text.get(), "500");
            ASSERT_EQ(d.txtValor(7).Text.get(), "500");
            Clic(d.txtValor(1));
            ASSERT_TRUE(EventsUntil([&] { return d.txtValor(1).HasFocus(); }));
            for (int i : {5, 7}) {
                mensajes_.clear();
                dichos.push_back(
                    Guion("frmDetalleMineras",
                          {"--settext", "description=txtValor(" + std::to_string(i) + ")", "-500"}));
                EXPECT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
                test::Events();
                EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
                quedan.push_back(d.txtValor(i).Text.get());
                EXPECT_TRUE(d.txtValor(1).HasFocus());
            }
            Foto("Mineras_signo_escrito", qt_->WindowOf(d));
            mensajes_.clear();
            Clic(d.CmdGrabar);
            // Refused by a rule, the annex is left unsaved.
            if (!EventsUntil([&] { return !d.IsLoaded(); }, std::chrono::seconds(30))) {
                ADD_FAILURE() << ::testing::PrintToString(mensajes_);
                Responder(vbNo);
                Clic(d.CmdCancelar);
            }
        });
    respondedor_->stop();
    ASSERT_EQ(dichos.size(), 2u);
    for (std::size_t n = 0; n < dichos.size(); ++n) {
        EXPECT_TRUE(Dijo(dichos[n], "\nset text description=txtValor(")) << dichos[n];
        EXPECT_EQ(quedan[n], "(500)");
    }
    EXPECT_EQ(
        FilasDe(
            "SELECT mto_tot_activo, mto_tot_pasivo, mto_tot_patrim FROM TMPF941MINERIA WHERE DOC_ID_D = ?",
            {test::kRuc}),
        std::vector<std::string>{"-500|0|-500|"});
}

}  // namespace
}  // namespace qz
