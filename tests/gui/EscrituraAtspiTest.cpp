// Texts that a screen reader writes over AT-SPI into the boxes of "Estados Financieros > Activo",
// on a virtual display: each box holds exactly the text written, whatever it showed before (an
// amount formatted with its separators, a text selected, nothing), and Grabar stores it; the keys
// the user types meanwhile into the box that has the focus stay in that box, and the box written
// is formatted as it is left. On "Determinac. de la Deuda" the payment control's parts take a
// screen reader's text and choice the same way, the focus left where the user had it, and a write
// that can do nothing is answered no. A caret, a selection, an empty insert or a box's own text set
// on another box (box 139, a base of the box 103 line assistant) never takes the user's keys. The
// stored rows are read after Grabar. A write whose key raises a question (an exclusive pair) ends as
// its answer says, and is answered once it has run. Pictures stay in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/registers/frmDetalleSocios.h"
#include "gui/Accessible.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "tests/gui/PartesEnVentana.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

// The DET value stored for `casilla`, "none" when no row holds it.
std::string GuardadaONinguna(const std::map<std::string, std::string>& guardadas, int casilla) {
    const std::string k = std::to_string(casilla);
    return guardadas.contains(k) ? guardadas.at(k) : "none";
}

// The question that a box of an exclusive pair asks when its partner holds a value.
std::string PreguntaExcluyentes(int casilla, int pareja) {
    return "Las casillas " + std::to_string(casilla) + " y " + std::to_string(pareja) +
           " son excluyentes.\n¿Desea registrar información en la casilla " + std::to_string(casilla) + "?.";
}

using test::EventsUntil;

class EscrituraPorAtspi : public test::RegistroAtspi {
  protected:
    void SetUp() override {
        RegistroAtspi::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && !bus_) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
    }

    // A new return, its messages answered, on "Estados Financieros > Activo".
    Frm937& EnElActivo() {
        Frm937& f = NuevaEnVentana();
        ResponderMensajes();
        MostrarPestanas(f.txtValor(311));
        EXPECT_TRUE(EventsUntil([&] { return W(f.txtValor(311))->isVisible(); }));
        respondedor_->stop();
        return f;
    }
    QLineEdit* Caja(Frm937& f, int casilla) { return qobject_cast<QLineEdit*>(W(f.txtValor(casilla))); }
    std::string Muestra(Frm937& f, int casilla) { return Caja(f, casilla)->text().toStdString(); }
    // The user clicks into the box; it has the focus, in the model and on the screen.
    void ClicEn(Frm937& f, int casilla) {
        DeclaracionEnVentana::Clic(Caja(f, casilla));
        ASSERT_TRUE(EventsUntil([&] {
            return f.txtValor(casilla).HasFocus() && Caja(f, casilla)->hasFocus();
        })) << casilla;
    }
    // The user clicks into the box and types `digitos` with the keys.
    void Teclear(Frm937& f, int casilla, const std::string& digitos) {
        ClicEn(f, casilla);
        for (char k : digitos) QTest::keyClick(QApplication::focusWidget(), k);
        ASSERT_TRUE(EventsUntil([&] { return f.txtValor(casilla).Text.get() == digitos; }))
            << casilla << " " << f.txtValor(casilla).Text.get();
    }
    // Grabar clicked, its messages answered.
    void Grabar(Frm937& f) {
        mensajes_.clear();
        ResponderMensajes();
        DeclaracionEnVentana::Clic(W(f.CmdGrabar));
        ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
        ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        respondedor_->stop();
        EXPECT_FALSE(f.bErrorGrabacion) << mensajes_.front();
    }
    // The return's stored boxes: box -> value.
    std::map<std::string, std::string> Guardadas(const Frm937& f) {
        std::map<std::string, std::string> filas;
        Recordset det = db().OpenRecordset(
            "SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010'", Params{f.sRuc});
        for (; !det.Eof(); det.MoveNext()) filas[det["CASILLA"].Text()] = det["i_valor"].Text();
        return filas;
    }
    // The script run on the return form's window with `args`; it runs while the test goes on.
    std::unique_ptr<test::AtspiScript> Guion(std::vector<std::string> args) {
        args.insert(args.begin(), {"120", "Frm937"});
        return std::make_unique<test::AtspiScript>(*bus_, args);
    }
    // The script's `args` on the return form's window (or the window `ventana`, its form's class),
    // run to its end; what it printed.
    std::string Correr(std::vector<std::string> args) { return CorrerEn("Frm937", std::move(args)); }
    std::string CorrerEn(const std::string& ventana, std::vector<std::string> args) {
        args.insert(args.begin(), {"120", ventana});
        test::AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        return script.Said();
    }
    // A new return on "Determinac. de la Deuda", paid by cheque of the first bank (the focus is left
    // in the bank list); the payment's widgets.
    test::WidgetsPago PagoConCheque(Frm937& f) {
        ResponderMensajes();
        MostrarPestanas(f.txtValor(180));
        EXPECT_TRUE(EventsUntil([&] { return W(f.txtValor(180))->isVisible(); }));
        respondedor_->stop();
        FormaDePagoKRM& pago = f.FormaDePagoKRM1;
        EXPECT_TRUE(pago.UserChooseKind("C"));
        EXPECT_TRUE(!pago.Bancos().empty() && pago.UserChooseBank(pago.Bancos().front().code));
        const test::WidgetsPago w = test::WidgetsDelPago(*qt_, pago);
        EXPECT_TRUE(w.cheque && w.efectivo && w.bancos && w.numero);
        EXPECT_TRUE(EventsUntil([&] { return w.numero && w.numero->isEnabled(); }));
        return w;
    }
    // The header's bank and cheque number as Grabar stored them.
    std::string ChequeGuardado(const Frm937& f) {
        Recordset cab = db().OpenRecordset(
            "SELECT bcolibrad, nrocheque FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", Params{f.sRuc});
        return cab.Eof() ? std::string("no header") : cab["bcolibrad"].Text() + "/" + cab["nrocheque"].Text();
    }
    // The saved return opened again on the tab of box 180, its opening messages answered.
    Frm937& ReabrirEnDeuda() {
        Frm937& f = Reabrir();
        ResponderMensajes();
        MostrarPestanas(f.txtValor(180));
        EXPECT_TRUE(EventsUntil([&] { return Caja(f, 180)->isVisible(); }));
        respondedor_->stop();
        return f;
    }
    // The return form shown unloaded without a question; the scripted desktop back.
    void Cerrar() {
        if (!f_) return;
        f_->AlgunCambio = false;
        f_->Unload();
        f_.reset();
        run.desktop = &inst.desk;
    }
    // The return's boxes as saved now set aside, and put back in place of those saved later (the
    // return as first saved, for the next case).
    void ApartarCasillas() {
        db().Execute("CREATE TEMP TABLE guardada_DET AS SELECT * FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010'",
                     Params{Value(test::kRuc)});
    }
    // The saved box `casilla` holding `valor`, as a return saved with it.
    void Guardada(const std::string& casilla, const std::string& valor) {
        const Value ruc(test::kRuc);
        db().Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                     Params{ruc, Value(casilla)});
        db().Execute("INSERT INTO DET SELECT TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, ?, ?, '01', cNumero FROM DET "
                     "WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '180'",
                     Params{Value(casilla), Value(valor), ruc});
    }
    void CasillasApartadas() {
        db().Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010'", Params{Value(test::kRuc)});
        db().Execute("INSERT INTO DET SELECT * FROM guardada_DET");
    }
    // The saved return opened again on the tab of `c`, the messages of its opening answered and
    // forgotten.
    Frm937& ReabrirEn(const std::function<const Control&(Frm937&)>& c) {
        Frm937& f = Reabrir();
        ResponderMensajes();
        MostrarPestanas(c(f));
        EXPECT_TRUE(EventsUntil([&] { return W(c(f))->isVisible(); }));
        test::Events();
        respondedor_->stop();
        mensajes_.clear();
        return f;
    }
    static std::string Consulta(int casilla) {
        return "description=txtValor(" + std::to_string(casilla) + ")";
    }
    const std::string numero_ = "name=Nº de cheque";

    // A saved return paid by cheque 555666 of bank 09 (the first bank where there is none), with the
    // tax on transactions (box 181 to pay 500 besides box 180); the bank's code.
    std::string GrabarConCheque() {
        std::string banco;
        GrabarAprobada([&](Frm937& g) {
            g.OptITF(1).Value = true;
            test::Poner(g, 181, "500");
            FormaDePagoKRM& p = g.FormaDePagoKRM1;
            p.tipopago = "C";
            for (const auto& b : p.Bancos())
                if (b.code == "09" || banco.empty()) banco = b.code;
            p.codbanco = banco;
            p.nrocheque = "555666";
        });
        return banco;
    }

    // The user's `teclas` typed with the real keys, half a second apart, while the script, held by
    // `marca`, acts 0.3 s after the typing started; returns once both have ended, the assistive
    // actions have run and `caja` holds more characters than the keys.
    void TeclasYAccion(const std::string& teclas, const std::filesystem::path& marca,
                       test::AtspiScript& script, const TextEditControl& caja) {
        const auto inicio = std::chrono::steady_clock::now();
        std::unique_ptr<QProcess> usuario = EmpezarTeclas(teclas, 500);
        EventsUntil(
            [&] { return std::chrono::steady_clock::now() - inicio >= std::chrono::milliseconds(300); });
        std::ofstream{marca};
        ASSERT_TRUE(
            EventsUntil([&] { return usuario->state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
        EXPECT_EQ(usuario->exitCode(), 0);
        ASSERT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(script.Succeeded()) << script.Said();
        EXPECT_TRUE(EventsUntil([&] {
            return gui::ActionsWaiting() == 0 && caja.Text.get().size() > teclas.size();
        })) << caja.Text.get();
        test::Events();
    }

    // The script on the window `ventana` (its form's class) with its actions `acciones` held until
    // the file `marca` exists: returned once it has found its objects and waits (or has ended).
    std::unique_ptr<test::AtspiScript> GuionEnEspera(const std::string& ventana,
                                                     const std::filesystem::path& marca,
                                                     std::vector<std::string> acciones) {
        std::filesystem::remove(marca);
        const std::string consulta = acciones.size() > 1 ? acciones[1] : std::string();
        acciones.insert(acciones.begin(), {"120", ventana, "--when", marca.string()});
        auto script = std::make_unique<test::AtspiScript>(*bus_, acciones);
        EventsUntil([&] { return script->Ended() || script->Said("found " + consulta); },
                    std::chrono::seconds(150));
        return script;
    }

    // Real keys typed on the display (xdotool), one after another `pausa` milliseconds apart,
    // while the program goes on.
    bool TeclasDelUsuario(const std::string& teclas, int pausa = 40) {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_->Name()));
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                            QString::number(pausa), QString::fromStdString(teclas)});
        if (!EventsUntil([&] { return p.state() == QProcess::NotRunning; }, std::chrono::seconds(60)))
            return false;
        test::Events();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // The same, started now: the keys go on while the test does (the process ends with them).
    std::unique_ptr<QProcess> EmpezarTeclas(const std::string& teclas, int pausa) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_->Name()));
        p->setProcessEnvironment(entorno);
        p->start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                             QString::number(pausa), QString::fromStdString(teclas)});
        EXPECT_TRUE(p->waitForStarted(60000));
        return p;
    }
};

// Each box written as a screen reader writes a whole text (EditableText's SetTextContents): the
// amounts that the box shows formatted, an empty box, and the box that has the focus with part of
// its text selected. Every text is written in one burst while the focus stays in box 327, which
// keeps it with its selection until its own text is written; the boxes left show their amounts
// formatted, and Grabar stores each amount as written.
TEST_F(EscrituraPorAtspi, EachBoxHoldsTheTextWrittenWhateverItShowedAndGrabarStoresIt) {
    Frm937& f = EnElActivo();
    struct Caso {
        int casilla;
        std::string tecleado, mostrado, escrito, formateado;
    };
    const std::vector<Caso> casos = {
        {311, "1234567", "1,234,567", "1234567", "1,234,567"},
        {313, "2000", "2,000", "2000", "2,000"},
        {314, "5000", "5,000", "500", "500"},
        {315, "9991", "9,991", "9991", "9,991"},
        {316, "", "", "4321", "4,321"},
    };
    for (const Caso& c : casos)
        if (!c.tecleado.empty()) Teclear(f, c.casilla, c.tecleado);
    // Box 327 keeps the focus, "234" of its "123456" selected.
    Teclear(f, 327, "123456");
    for (const Caso& c : casos) EXPECT_EQ(Muestra(f, c.casilla), c.mostrado) << c.casilla;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(327).SelText() == "234"; })) << f.txtValor(327).SelText();
    Foto("Frm937_activo_antes_de_escribir", qt_->ContentOf(f));

    std::vector<std::string> args;
    for (const Caso& c : casos) args.insert(args.end(), {"--settext", Consulta(c.casilla), c.escrito});
    {
        auto script = Guion(args);
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
        for (const Caso& c : casos) EXPECT_TRUE(Dijo(script->Said(), "set text " + Consulta(c.casilla)));
    }
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    test::Events();
    // The focus and the selection are still the user's.
    EXPECT_EQ(f.txtValor(327).SelText(), "234");
    EXPECT_TRUE(f.txtValor(327).HasFocus());
    EXPECT_TRUE(Caja(f, 327)->hasFocus());
    EXPECT_EQ(Caja(f, 327)->selectedText().toStdString(), "234");
    for (const Caso& c : casos) EXPECT_EQ(Muestra(f, c.casilla), c.formateado) << c.casilla;

    // Box 327 written over its selection, while it has the focus.
    {
        auto script = Guion({"--settext", Consulta(327), "777"});
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
    }
    ASSERT_TRUE(EventsUntil([&] {
        return gui::ActionsWaiting() == 0 && f.txtValor(327).Text.get() == "777";
    })) << f.txtValor(327).Text.get();
    EXPECT_TRUE(f.txtValor(327).HasFocus());
    EXPECT_EQ(Muestra(f, 327), "777");
    Foto("Frm937_activo_escrito", qt_->ContentOf(f));

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    for (const Caso& c : casos) {
        auto it = guardadas.find(std::to_string(c.casilla));
        ASSERT_NE(it, guardadas.end()) << c.casilla;
        EXPECT_EQ(it->second, c.escrito) << c.casilla;
    }
    ASSERT_TRUE(guardadas.contains("327"));
    EXPECT_EQ(guardadas.at("327"), "777");
    EXPECT_EQ(Muestra(f, 327), "777");  // left for Grabar: formatted, the same digits
}

// The user clicks into box 311 and types with the real keys while a screen reader writes box 327
// and then, in a burst, boxes 313, 326 and 327: every key lands in box 311, each box written holds
// its text as it shows it, and Grabar changes nothing else of the stored return than those boxes and
// their total.
TEST_F(EscrituraPorAtspi, TheUsersKeysStayInTheBoxWithTheFocusWhileAScreenReaderWritesOthers) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = EnElActivo();
    Grabar(f);
    const std::map<std::string, std::string> antes = Guardadas(f);
    ASSERT_FALSE(antes.empty());

    ClicEn(f, 311);
    ASSERT_TRUE(TeclasDelUsuario("9"));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(311).Text.get() == "9"; })) << f.txtValor(311).Text.get();
    {
        auto script = Guion({"--settext", Consulta(327), "12"});
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
    }
    ASSERT_TRUE(TeclasDelUsuario("4"));  // the text written may still wait in the queue
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    test::Events();
    EXPECT_EQ(f.txtValor(311).Text.get(), "94");
    EXPECT_EQ(f.txtValor(327).Text.get(), "12");
    EXPECT_TRUE(f.txtValor(311).HasFocus());
    EXPECT_TRUE(Caja(f, 311)->hasFocus());
    Foto("Frm937_activo_teclas_y_lector", qt_->ContentOf(f));

    // A burst: the script writes while the keys are typed.
    {
        auto script = Guion({"--settext", Consulta(313), "5000", "--settext", Consulta(326), "70",
                             "--settext", Consulta(327), "3", "--settext", Consulta(327), "12"});
        ASSERT_TRUE(TeclasDelUsuario("123"));
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
    }
    ASSERT_TRUE(TeclasDelUsuario("5"));
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    test::Events();
    EXPECT_EQ(f.txtValor(311).Text.get(), "941235");
    EXPECT_EQ(f.txtValor(313).Text.get(), "5,000");
    EXPECT_EQ(f.txtValor(326).Text.get(), "(70)");  // an amortization, left: shown as a deduction
    EXPECT_EQ(f.txtValor(327).Text.get(), "12");
    EXPECT_TRUE(f.txtValor(311).HasFocus());
    Foto("Frm937_activo_rafaga_y_teclas", qt_->ContentOf(f));

    Grabar(f);
    std::map<std::string, std::string> despues = Guardadas(f), esperadas = antes;
    esperadas["311"] = "941235";
    esperadas["313"] = "5000";
    esperadas["326"] = "-70";
    esperadas["327"] = "12";
    esperadas["330"] = "946177";  // the total of the assets: 941235 + 5000 - 70 + 12
    EXPECT_EQ(despues, esperadas);
}

// The issue's trial: payment by cheque; the user clicks into box 180 and types "123456" with the
// real keys, a quarter of a second apart, while a screen reader writes "999" into "Nº de cheque":
// every key lands in box 180, the number holds "999", the focus stays in box 180, and Grabar
// stores both.
TEST_F(EscrituraPorAtspi, TheUsersKeysStayInBox180WhileAScreenReaderWritesTheChequeNumber) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    const test::WidgetsPago w = PagoConCheque(f);
    ASSERT_FALSE(HasFailure());
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    const std::string banco = pago.codbanco.get();

    ClicEn(f, 180);
    ASSERT_TRUE(TeclasDelUsuario("12", 250));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(180).Text.get() == "12"; }))
        << f.txtValor(180).Text.get();
    {
        // The write goes while the keys are typed; more keys after it is answered.
        auto script = Guion({"--settext", numero_, "999"});
        ASSERT_TRUE(TeclasDelUsuario("34", 250));
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
        EXPECT_TRUE(Dijo(script->Said(), "set text " + numero_)) << script->Said();
    }
    ASSERT_TRUE(TeclasDelUsuario("56", 250));
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    test::Events();
    EXPECT_EQ(f.txtValor(180).Text.get(), "123456");
    EXPECT_EQ(pago.nrocheque.get(), "999");
    EXPECT_EQ(w.numero->text().toStdString(), "999");
    EXPECT_TRUE(f.txtValor(180).HasFocus());
    EXPECT_TRUE(Caja(f, 180)->hasFocus());
    EXPECT_EQ(pago.tipopago.get(), "C");
    Foto("Frm937_deuda_teclas_y_cheque_del_lector", qt_->ContentOf(f));

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    ASSERT_TRUE(guardadas.contains("180"));
    EXPECT_EQ(guardadas.at("180"), "123456");
    ASSERT_TRUE(guardadas.contains("012"));
    EXPECT_EQ(guardadas.at("012"), "999");
    EXPECT_EQ(ChequeGuardado(f), banco + "/999");
    Foto("Frm937_deuda_cheque_grabado", qt_->ContentOf(f));
}

// The trial above at every moment of the typing, over one return: the user clicks into a box and
// types "123456" with the real keys, a quarter of a second apart, while a screen reader writes "999"
// into another box, the write reaching the program before the first key is taken, between keys, or
// with every key already sent and none taken yet (the program answers nothing meanwhile). Both ways:
// the user in box 180 and the reader in "Nº de cheque", and the user in "Nº de cheque" (a part of
// the payment control) and the reader in box 180. The keys stay in their order in the user's box,
// its caret after them and the focus there; the box written holds "999"; Grabar stores both. One
// script finds both boxes once and writes each case's text when the test lets it.
TEST_F(EscrituraPorAtspi, TheUsersKeysKeepTheirOrderAndPlaceWheneverAScreenReaderWrites) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    const test::WidgetsPago w = PagoConCheque(f);
    ASSERT_FALSE(HasFailure());
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    TextBox& caja = f.txtValor(180);
    const std::string banco = pago.codbanco.get();
    enum class Cuando { AntesDeTeclear, TrasDosTeclas, TrasCincoTeclas, TeclasEnCamino };
    struct Caso {
        const char* que;
        bool enElCheque;  // the user types into "Nº de cheque", the reader writes box 180
        Cuando cuando;
    };
    const std::vector<Caso> casos = {
        {"box 180, written before the first key", false, Cuando::AntesDeTeclear},
        {"box 180, written after two keys", false, Cuando::TrasDosTeclas},
        {"box 180, written after five keys", false, Cuando::TrasCincoTeclas},
        {"box 180, written with the keys on their way", false, Cuando::TeclasEnCamino},
        {"cheque, written after two keys", true, Cuando::TrasDosTeclas},
        {"cheque, written with the keys on their way", true, Cuando::TeclasEnCamino},
    };
    std::vector<std::filesystem::path> marcas;
    std::vector<std::string> args;
    for (const Caso& c : casos) {
        marcas.push_back(carpeta_ / ("escribir_" + std::to_string(marcas.size())));
        std::filesystem::remove(marcas.back());  // one left by an earlier run
        args.insert(args.end(), {"--when", marcas.back().string(), "--settext",
                                 c.enElCheque ? Consulta(180) : numero_, "999"});
    }
    auto script = Guion(args);
    const std::string teclas = "123456";
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.que);
        auto tecleado = [&] { return c.enElCheque ? pago.nrocheque.get() : caja.Text.get(); };
        auto escrito = [&] { return c.enElCheque ? caja.Text.get() : pago.nrocheque.get(); };
        auto conElFoco = [&] {
            return c.enElCheque ? pago.HasFocus() && pago.FocusPart() == FormaDePagoKRM::kNumberPart &&
                                      w.numero->hasFocus()
                                : caja.HasFocus() && Caja(f, 180)->hasFocus();
        };
        // Both boxes emptied; the user clicks into theirs; the script waits to write.
        caja.Text = "";
        pago.nrocheque = "";
        DeclaracionEnVentana::Clic(c.enElCheque ? static_cast<QWidget*>(w.numero) : Caja(f, 180));
        ASSERT_TRUE(EventsUntil([&] { return conElFoco() && tecleado().empty() && escrito().empty(); }));
        const std::string destino = c.enElCheque ? Consulta(180) : numero_;
        ASSERT_TRUE(EventsUntil([&] { return script->Ended() || script->Said("found " + destino); },
                                std::chrono::seconds(150)))
            << script->Said();
        ASSERT_FALSE(script->Ended()) << script->Said();
        auto escribir = [&] { std::ofstream{marcas[n]}; };
        std::unique_ptr<QProcess> usuario;
        switch (c.cuando) {
            case Cuando::AntesDeTeclear:
                escribir();
                usuario = EmpezarTeclas(teclas, 250);
                break;
            case Cuando::TrasDosTeclas:
            case Cuando::TrasCincoTeclas: {
                const std::string hasta = c.cuando == Cuando::TrasDosTeclas ? "12" : "12345";
                usuario = EmpezarTeclas(teclas, 250);
                ASSERT_TRUE(EventsUntil([&] { return tecleado() == hasta; }, std::chrono::seconds(60)))
                    << tecleado();
                escribir();
                break;
            }
            case Cuando::TeclasEnCamino:
                // Every key sent, and the write, while the program takes nothing.
                usuario = EmpezarTeclas(teclas, 20);
                escribir();
                ASSERT_TRUE(usuario->waitForFinished(60000));
                break;
        }
        ASSERT_TRUE(
            EventsUntil([&] { return usuario->state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
        EXPECT_EQ(usuario->exitCode(), 0);
        // The script's answer for this case, then the queue done.
        auto escritos = [&] {
            std::size_t k = 0;
            for (auto at = script->Said().find("set text "); at != std::string::npos;
                 at = script->Said().find("set text ", at + 1))
                ++k;
            return k;
        };
        ASSERT_TRUE(
            EventsUntil([&] { return script->Ended() || escritos() == n + 1; }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_FALSE(Dijo(script->Said(), "not set text")) << script->Said();
        ASSERT_TRUE(EventsUntil([&] {
            return gui::ActionsWaiting() == 0 && tecleado().size() >= teclas.size() && escrito() == "999";
        })) << tecleado()
            << " " << escrito();
        test::Events();
        EXPECT_EQ(tecleado(), teclas);
        EXPECT_EQ(escrito(), "999");
        EXPECT_TRUE(conElFoco());
        if (c.enElCheque) {
            EXPECT_EQ(w.numero->cursorPosition(), 6);
        } else {
            EXPECT_EQ(caja.SelStart, 6);
            EXPECT_EQ(Caja(f, 180)->cursorPosition(), 6);
        }
        EXPECT_EQ(pago.tipopago.get(), "C");
        if (HasFailure()) Foto("Frm937_deuda_teclas_en_orden_" + std::to_string(n), qt_->ContentOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        const std::string en180 = c.enElCheque ? "999" : teclas, cheque = c.enElCheque ? teclas : "999";
        EXPECT_EQ(guardadas.contains("180") ? guardadas.at("180") : "none", en180);
        EXPECT_EQ(guardadas.contains("012") ? guardadas.at("012") : "none", cheque);
        EXPECT_EQ(ChequeGuardado(f), banco + "/" + cheque);
    }
    ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150))) << script->Said();
    EXPECT_TRUE(script->Succeeded()) << script->Said();
    for (const auto& m : marcas) std::filesystem::remove(m);
    Foto("Frm937_deuda_teclas_en_orden", qt_->ContentOf(f));
}

// The same windows under a window manager (openbox) on a laptop's screen.
class EscrituraBajoGestor : public EscrituraPorAtspi {
  protected:
    // The saved return opened again on the tab of Apellidos and box 212, the messages of its
    // opening answered and none after; Apellidos's line edit in `linea`, none where the wait failed.
    Frm937& AbiertaEnApellidos(QLineEdit*& linea) {
        Frm937& f = Reabrir();
        auto* edit = qobject_cast<QLineEdit*>(W(f.TxtNombreA));
        ResponderMensajes();
        MostrarPestanas(f.TxtNombreA);
        const bool visible =
            edit && EventsUntil([&] { return edit->isVisible() && Caja(f, 212)->isVisible(); });
        respondedor_->stop();
        linea = visible ? edit : nullptr;
        return f;
    }
    EscrituraBajoGestor() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }
    // A new return of kRuc (every identification question answered No), kept where the forms
    // reach it, with a line of 1500 less 1200 in box 103's assistant and 4567890 typed into
    // Teléfono, where the user's focus stays; the messages answered from now on.
    Frm937& NuevaConLinea103() {
        Frm937& f = NuevaEnVentana();
        run.gfrmDeclaracion = std::move(f_);
        ResponderMensajes();
        Linea103(f, "1500", "1200", "300");
        MostrarPestanas(f.TxtTelefono);
        Escribir(f.TxtTelefono, QStringLiteral("4567890"));
        EXPECT_TRUE(
            EventsUntil([&] { return f.TxtTelefono.Text.get() == "4567890" && f.TxtTelefono.HasFocus(); }));
        return f;
    }
    // `texto` written over AT-SPI into the edit line of the taxpayer list, the messages it raised
    // kept in `mensajes_`; whether it was answered yes.
    bool EscribirRuc(const std::string& texto) {
        const std::string linea = "role=text & name=RUC & description=";
        mensajes_.clear();
        const std::string dicho = Correr({"--settext", linea, texto});
        EXPECT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        EXPECT_TRUE(Dijo(dicho, "found " + linea)) << dicho;
        return Dijo(dicho, "\nset text " + linea);
    }
};

// A saved return whose box 180 holds 0, paid by cheque 555666 of bank 09, opened again (as
// Modificar opens it), on "Determinac. de la Deuda": the user clicks once into box 180 (nothing
// selected) and types "123456" with the real keys, a quarter of a second apart, while a screen
// reader writes "999" into "Nº de cheque", once the box shows at least "12" or "12345", or 0.3 or
// 0.6 s after the typing started. The box drops its 0 as it is left for the number and takes its edit
// form again as the focus comes back: the keys after the write follow the ones before, the caret
// after them; Grabar stores both. Each case on the return as first saved.
TEST_F(EscrituraBajoGestor, TheKeysAfterAWriteFollowTheOnesBeforeInABoxThatHeldZero) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* que;
        std::size_t tras;  // the write once the box shows at least this many keys, or
        int ms;            // this long after the typing started
    };
    const std::vector<Caso> casos = {
        {"written after two keys", 2, 0},
        {"written after five keys", 5, 0},
        {"written 0.3 s after the typing started", 0, 300},
        {"written 0.6 s after the typing started", 0, 600},
    };
    const std::string banco = GrabarConCheque();
    const std::string teclas = "123456";
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.que);
        Cerrar();
        if (n > 0) {  // the return as saved first
            const Params clave{Value(test::kRuc)};
            db().Execute(
                "UPDATE DET SET i_valor = '0' WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '180'",
                clave);
            db().Execute(
                "UPDATE DET SET i_valor = '555666' WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = "
                "'012'",
                clave);
            db().Execute("UPDATE CAB SET nrocheque = '555666' WHERE DOC_ID_D = ? AND PERIODO = '2010'",
                         clave);
        }
        Frm937& f = ReabrirEnDeuda();
        FormaDePagoKRM& pago = f.FormaDePagoKRM1;
        TextBox& caja = f.txtValor(180);
        ASSERT_TRUE(Caja(f, 180)->isVisible());
        ASSERT_EQ(caja.Text.get(), "0");
        ASSERT_EQ(pago.tipopago.get(), "C");
        ASSERT_EQ(pago.nrocheque.get(), "555666");
        const test::WidgetsPago w = test::WidgetsDelPago(*qt_, pago);
        ASSERT_TRUE(w.numero && w.numero->isEnabled());

        // The script finds the number and waits; one real click into the box.
        const auto marca = carpeta_ / "escribir_cheque";
        std::filesystem::remove(marca);
        auto script = Guion({"--when", marca.string(), "--settext", numero_, "999"});
        ASSERT_TRUE(EventsUntil([&] { return script->Ended() || script->Said("found " + numero_); },
                                std::chrono::seconds(150)))
            << script->Said();
        ASSERT_FALSE(script->Ended()) << script->Said();
        ASSERT_TRUE(ClicReal(Caja(f, 180), Caja(f, 180)->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && Caja(f, 180)->hasFocus(); }));
        ASSERT_EQ(caja.SelLength, 0);

        const auto inicio = std::chrono::steady_clock::now();
        std::unique_ptr<QProcess> usuario = EmpezarTeclas(teclas, 250);
        if (c.ms == 0)  // the keys typed beside the 0: at least that many (more may come between two looks)
            ASSERT_TRUE(
                EventsUntil([&] { return caja.Text.get().size() >= 1 + c.tras; }, std::chrono::seconds(60)))
                << caja.Text.get();
        else
            EventsUntil(
                [&] { return std::chrono::steady_clock::now() - inicio >= std::chrono::milliseconds(c.ms); });
        std::ofstream{marca};
        ASSERT_TRUE(
            EventsUntil([&] { return usuario->state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
        EXPECT_EQ(usuario->exitCode(), 0);
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        EXPECT_TRUE(script->Succeeded()) << script->Said();
        ASSERT_TRUE(EventsUntil([&] {
            return gui::ActionsWaiting() == 0 && pago.nrocheque.get() == "999" &&
                   caja.Text.get().size() >= teclas.size();
        })) << caja.Text.get()
            << " " << pago.nrocheque.get();
        test::Events();
        // The 0 stays before the keys, or went as the box was left.
        const std::string texto = caja.Text.get();
        EXPECT_EQ(texto.substr(texto.find_first_not_of('0')), teclas);
        EXPECT_EQ(caja.SelStart, static_cast<int>(texto.size()));
        EXPECT_EQ(Caja(f, 180)->cursorPosition(), static_cast<int>(texto.size()));
        EXPECT_TRUE(caja.HasFocus() && Caja(f, 180)->hasFocus());
        EXPECT_EQ(w.numero->text().toStdString(), "999");
        EXPECT_EQ(pago.tipopago.get(), "C");
        Foto("Frm937_deuda_180_desde_cero_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(guardadas.contains("180") ? guardadas.at("180") : "none", teclas);
        EXPECT_EQ(guardadas.contains("012") ? guardadas.at("012") : "none", "999");
        EXPECT_EQ(ChequeGuardado(f), banco + "/999");
        std::filesystem::remove(marca);
    }
}

// A saved return whose box 211 (C.P.C. Nro.) holds 12345, opened again, on "Información Complement. >
// Información General": the user clicks at the end of the accountant's Apellidos and types "DE LA
// CRUZ" with the real keys, 120 ms apart; 0.3 s after the typing started a screen reader writes "77"
// into box 212, which asks "Las casillas 212 y 211 son excluyentes...". None of the user's keys
// answers it: those typed before it showed land in Apellidos, in order, and those typed at it, all
// less than a second after them, go nowhere; once the typing is over it still asks, and is answered
// No, by the screen reader or by the user's Alt+N after a pause. Box 211 keeps 12345, box 212 is
// empty, and the focus and caret stay at the end of Apellidos: the next key typed after the answer
// lands there. Grabar stores just that.
TEST_F(EscrituraBajoGestor, AQuestionRaisedByAWriteTakesNoneOfTheKeysTypedIntoAnotherBox) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* que;
        bool porTecla;  // answered by the user's real Alt+N, else by the screen reader's press
    };
    const std::vector<Caso> casos = {{"answered by the screen reader", false},
                                     {"answered by the user's Alt+N after a pause", true}};
    GrabarAprobada([](Frm937& g) { test::Poner(g, 211, "12345"); });
    std::vector<Params> primeras;  // the rows of boxes 211, 212 and 815 as saved
    for (Recordset det = db().OpenRecordset("SELECT * FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND "
                                            "CASILLA IN ('211', '212', '815')",
                                            Params{Value(test::kRuc)});
         !det.Eof(); det.MoveNext()) {
        Params fila;
        for (int k = 0; k < 8; ++k) fila.push_back(det.Field(k));
        primeras.push_back(fila);
    }
    ASSERT_EQ(primeras.size(), 1u);
    const std::string teclas = "DE LA CRUZ";
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.que);
        if (f_) {
            Cerrar();
            // The boxes as saved first.
            db().Execute(
                "DELETE FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA IN "
                "('211', '212', '815')",
                Params{Value(test::kRuc)});
            for (const Params& fila : primeras)
                db().Execute("INSERT INTO DET VALUES (?, ?, ?, ?, ?, ?, ?, ?)", fila);
        }
        QLineEdit* linea = nullptr;
        Frm937& f = AbiertaEnApellidos(linea);
        ASSERT_NE(linea, nullptr);
        TextBox& apellidos = f.TxtNombreA;
        mensajes_.clear();
        ASSERT_EQ(f.txtValor(211).Text.get(), "12345");
        ASSERT_EQ(apellidos.Text.get(), "");

        const auto marca = carpeta_ / "escribir_212";
        std::filesystem::remove(marca);
        auto script = Guion({"--when", marca.string(), "--settext", Consulta(212), "77"});
        ASSERT_TRUE(EventsUntil([&] { return script->Ended() || script->Said("found " + Consulta(212)); },
                                std::chrono::seconds(150)))
            << script->Said();
        ASSERT_FALSE(script->Ended()) << script->Said();
        ASSERT_TRUE(ClicReal(linea, QPoint(linea->width() - 4, linea->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return apellidos.HasFocus() && linea->hasFocus(); }));

        // While the question shows: once the typing is over it still asks, and is answered No.
        std::unique_ptr<QProcess> usuario;
        bool visto = false, seguia = false;
        testing::When(
            [] { return MensajeAbiertoCon(QStringLiteral("excluyentes")) != nullptr; },
            [&] {
                QMessageBox* pregunta = MensajeAbierto();
                visto = true;
                EXPECT_EQ(pregunta->text().toStdString(),
                          "Las casillas 212 y 211 son excluyentes.\n¿Desea registrar información en la "
                          "casilla 212?.");
                EXPECT_TRUE(EventsUntil([&] { return usuario && usuario->state() == QProcess::NotRunning; },
                                        std::chrono::seconds(60)));
                test::Events();
                seguia = MensajeAbierto() == pregunta;
                if (!seguia) return;
                Foto("Frm937_excluyentes_pregunta_" + std::to_string(n), pregunta);
                if (c.porTecla)
                    EXPECT_TRUE(
                        test::Xdotool(display_->Name(), {QStringLiteral("sleep"), QStringLiteral("1.5"),
                                                         QStringLiteral("key"), QStringLiteral("alt+n")}));
                else
                    EXPECT_TRUE(
                        Pulsar("role=alert", "name=No",
                               pregunta->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbNo))));
            });
        const auto inicio = std::chrono::steady_clock::now();
        usuario = EmpezarTeclas(teclas, 120);
        EventsUntil(
            [&] { return std::chrono::steady_clock::now() - inicio >= std::chrono::milliseconds(300); });
        std::ofstream{marca};
        ASSERT_TRUE(EventsUntil(
            [&] {
                return visto && MensajeAbierto() == nullptr && usuario->state() == QProcess::NotRunning &&
                       gui::ActionsWaiting() == 0;
            },
            std::chrono::seconds(120)))
            << apellidos.Text.get() << " " << f.txtValor(212).Text.get();
        EXPECT_EQ(usuario->exitCode(), 0);
        // Still asking once the typing was over: no key of the user's answered it.
        EXPECT_TRUE(seguia) << apellidos.Text.get() << " " << f.txtValor(212).Text.get() << " "
                            << f.txtValor(211).Text.get();
        ASSERT_TRUE(EventsUntil([&] { return script->Ended(); }, std::chrono::seconds(150)))
            << script->Said();
        test::Events();
        // The keys typed before the question showed (0.3 s in, at least one), and none after them.
        const std::string antes = apellidos.Text.get();
        EXPECT_TRUE(!antes.empty() && teclas.starts_with(antes)) << antes;
        EXPECT_EQ(f.txtValor(211).Text.get(), "12345");
        EXPECT_EQ(f.txtValor(212).Text.get(), "");
        // The focus and caret where the user left them, once the window has the keyboard again;
        // the user's next key lands there.
        ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == qt_->WindowOf(f); }));
        test::Events();
        const int fin = static_cast<int>(antes.size());
        EXPECT_EQ(f.ActiveControl(), &apellidos)
            << (f.ActiveControl() ? f.ActiveControl()->FullName() : "none");
        EXPECT_EQ(QApplication::focusWidget(), linea);
        EXPECT_EQ(apellidos.SelStart, fin);
        EXPECT_EQ(linea->cursorPosition(), fin);
        Foto("Frm937_excluyentes_apellidos_" + std::to_string(n), qt_->WindowOf(f));
        ASSERT_TRUE(TeclasDelUsuario("S"));
        EXPECT_TRUE(
            EventsUntil([&] { return apellidos.Text.get().size() > antes.size(); }, std::chrono::seconds(20)))
            << apellidos.Text.get() << " " << f.txtValor(211).Text.get();
        EXPECT_EQ(apellidos.Text.get(), antes + "S");
        EXPECT_EQ(f.txtValor(211).Text.get(), "12345");

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(guardadas.contains("211") ? guardadas.at("211") : "none", "12345");
        EXPECT_EQ(guardadas.contains("815") ? guardadas.at("815") : "none", antes + "S");
        EXPECT_FALSE(guardadas.contains("212")) << guardadas.at("212");
        std::filesystem::remove(marca);
    }
}

// With nothing typed, the focus on the option "Efectivo" while a cheque is chosen (another part
// of the payment control): the number written by a screen reader is the control's and the focus
// stays on "Efectivo". A toggle of "Efectivo" from box 180 chooses it and leaves the focus in box
// 180, with its caret. Writes that can do nothing are answered no: a digit added to a number that
// holds its 20, and any text once the number is disabled by "Efectivo"; the number is kept.
TEST_F(EscrituraPorAtspi, AScreenReadersChoiceOrTextInThePaymentLeavesTheFocusWhereTheUserHadIt) {
    Frm937& f = NuevaEnVentana();
    const test::WidgetsPago w = PagoConCheque(f);
    ASSERT_FALSE(HasFailure());
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    const std::string efectivo = "role=radio button & name=Efectivo";
    std::string dicho = Correr({"--focus", efectivo});
    ASSERT_TRUE(Dijo(dicho, "focused " + efectivo)) << dicho;
    ASSERT_TRUE(EventsUntil([&] {
        return pago.HasFocus() && pago.FocusPart() == FormaDePagoKRM::kKindPart && w.efectivo->hasFocus();
    }));

    dicho = Correr({"--settext", numero_, "999"});
    EXPECT_TRUE(Dijo(dicho, "set text " + numero_)) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0 && pago.nrocheque.get() == "999"; }))
        << pago.nrocheque.get();
    test::Events();
    EXPECT_TRUE(pago.HasFocus());
    EXPECT_EQ(pago.FocusPart(), FormaDePagoKRM::kKindPart);
    EXPECT_TRUE(w.efectivo->hasFocus());
    EXPECT_EQ(pago.tipopago.get(), "C");
    Foto("Frm937_deuda_foco_en_efectivo", qt_->ContentOf(f));

    // Twenty characters: one more added can do nothing.
    const std::string veinte = "12345678901234567890";
    dicho = Correr({"--settext", numero_, veinte, "--inserttext", numero_, "5"});
    EXPECT_TRUE(Dijo(dicho, "set text " + numero_)) << dicho;
    EXPECT_TRUE(Dijo(dicho, "not inserted text " + numero_)) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0; }));
    EXPECT_EQ(pago.nrocheque.get(), veinte);
    EXPECT_TRUE(w.efectivo->hasFocus());

    // "Efectivo" toggled while the user is in box 180, its caret after "12" of "1234".
    ClicEn(f, 180);
    for (char k : std::string("1234")) QTest::keyClick(QApplication::focusWidget(), k);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_TRUE(
        EventsUntil([&] { return f.txtValor(180).Text.get() == "1234" && f.txtValor(180).SelStart == 2; }));
    dicho = Correr({"--toggle", efectivo});
    EXPECT_TRUE(Dijo(dicho, "toggled " + efectivo)) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return gui::ActionsWaiting() == 0 && pago.tipopago.get() == "E"; }));
    test::Events();
    EXPECT_TRUE(f.txtValor(180).HasFocus());
    EXPECT_TRUE(Caja(f, 180)->hasFocus());
    EXPECT_EQ(f.txtValor(180).SelStart, 2);
    EXPECT_EQ(Caja(f, 180)->cursorPosition(), 2);
    ASSERT_TRUE(EventsUntil([&] { return !w.numero->isEnabled(); }));

    dicho = Correr({"--settext", numero_, "777"});
    EXPECT_TRUE(Dijo(dicho, "not set text " + numero_)) << dicho;
    test::Events();
    EXPECT_EQ(gui::ActionsWaiting(), 0);
    EXPECT_EQ(pago.nrocheque.get(), veinte);
    EXPECT_TRUE(f.txtValor(180).HasFocus());
    QTest::keyClick(QApplication::focusWidget(), '9');
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(180).Text.get() == "12934"; }))
        << f.txtValor(180).Text.get();
    Foto("Frm937_deuda_efectivo_del_lector", qt_->ContentOf(f));
}

// A saved return whose boxes 180 and 139 hold 0, paid by cheque 555666 of bank 09 (box 181 holds
// 500), opened again on
// "Determinac. de la Deuda": the user clicks once into box 180 (the caret after its 0) and types
// "123456" with the real keys, half a second apart; 0.3 s after the typing started a screen reader
// acts on box 139, whose caret is not at its end: its own text "0" written again, an empty text
// inserted, its caret set, its text selected. None takes the focus: every key lands in box 180,
// box 139 keeps its 0, and Grabar stores 180 = 123456 and box 139 as before. Each case on the
// return as first saved.
TEST_F(EscrituraBajoGestor, AScreenReadersActionOnAnotherBoxLeavesTheUsersKeysWhereTheyAre) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* que;
        std::vector<std::string> accion;  // the script's, on box 139
    };
    const std::string casilla139 = Consulta(139);
    const std::vector<Caso> casos = {
        {"its own text written", {"--settext", casilla139, "0"}},
        {"an empty text inserted", {"--inserttext", casilla139, ""}},
        {"its caret set", {"--setcaret", casilla139, "1"}},
        {"its text selected", {"--selecttext", casilla139, "0,1"}},
    };
    GrabarConCheque();
    // The return's rows as first saved, put back before each case.
    const Params clave{Value(test::kRuc)};
    for (const std::string tabla : {"DET", "CAB"})
        db().Execute("CREATE TEMP TABLE guardada_" + tabla + " AS SELECT * FROM " + tabla +
                         " WHERE DOC_ID_D = ? AND PERIODO = '2010'",
                     clave);
    const std::string teclas = "123456";
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.que);
        Cerrar();
        for (const std::string tabla : {"DET", "CAB"}) {
            db().Execute("DELETE FROM " + tabla + " WHERE DOC_ID_D = ? AND PERIODO = '2010'", clave);
            db().Execute("INSERT INTO " + tabla + " SELECT * FROM guardada_" + tabla);
        }
        Frm937& f = ReabrirEnDeuda();
        TextBox& caja = f.txtValor(180);
        TextBox& otra = f.txtValor(139);
        ASSERT_TRUE(EventsUntil([&] { return Caja(f, 180)->isVisible() && Caja(f, 139)->isVisible(); }));
        ASSERT_EQ(caja.Text.get(), "0");
        ASSERT_EQ(otra.Text.get(), "0");
        ASSERT_EQ(f.FormaDePagoKRM1.tipopago.get(), "C");
        ASSERT_EQ(f.FormaDePagoKRM1.nrocheque.get(), "555666");
        const std::map<std::string, std::string> antes = Guardadas(f);

        const auto marca = carpeta_ / "accion_139";
        auto script = GuionEnEspera("Frm937", marca, c.accion);
        ASSERT_FALSE(script->Ended()) << script->Said();
        ASSERT_TRUE(ClicReal(Caja(f, 180), Caja(f, 180)->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && Caja(f, 180)->hasFocus(); }));
        ASSERT_EQ(caja.SelStart, 1);
        ASSERT_EQ(caja.SelLength, 0);
        ASSERT_EQ(Caja(f, 139)->cursorPosition(), 0);  // not at its end

        ASSERT_NO_FATAL_FAILURE(TeclasYAccion(teclas, marca, *script, caja));
        EXPECT_EQ(caja.Text.get(), "0" + teclas);
        EXPECT_EQ(otra.Text.get(), "0");
        EXPECT_EQ(Caja(f, 139)->text().toStdString(), "0");
        EXPECT_TRUE(caja.HasFocus() && Caja(f, 180)->hasFocus());
        EXPECT_EQ(caja.SelStart, static_cast<int>(teclas.size()) + 1);
        EXPECT_EQ(Caja(f, 180)->cursorPosition(), static_cast<int>(teclas.size()) + 1);
        Foto("Frm937_deuda_139_del_lector_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(guardadas.contains("180") ? guardadas.at("180") : "none", teclas);
        EXPECT_EQ(guardadas.contains("139") ? guardadas.at("139") : "none",
                  antes.contains("139") ? antes.at("139") : "none");
        std::filesystem::remove(marca);
    }
}

// The box 103 assistant of a saved return: its first line's assistant, Temporal with Base contable
// 5000 and Base tributaria 0, accepted and opened again. The user clicks into Base tributaria
// before its 0 and types "123456" with the real keys, half a second apart, while a screen reader
// writes "5000", Base contable's own text, into Base contable 0.3 s after the typing started. The
// keys stay in Base tributaria (1234560), Base contable keeps 5000, and the line, box 103 and, after
// Grabar, DET 103 hold the amount of those bases.
TEST_F(EscrituraBajoGestor, AScreenReadersWriteOfABaseItsOwnTextLeavesTheKeysInTheOtherBase) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    const std::string teclas = "123456";
    const auto marca = carpeta_ / "escribir_base";
    AlAbrir<FrmAnexo103>("FrmAnexo103", [&](FrmAnexo103& a) {
        QWidget* linea = W(a.TxtMonto(0));
        ASSERT_NE(linea, nullptr);
        // Enter on the first line opens its assistant; its amount is back once it has closed.
        auto abrirLinea = [&](const std::function<bool()>& cerrada) {
            DeclaracionEnVentana::Clic(linea);
            ASSERT_TRUE(EventsUntil([&] { return linea->hasFocus(); }));
            QTest::keyClick(linea, Qt::Key_Return);
            ASSERT_TRUE(EventsUntil([&] { return Dialogo("frmAdicDeduc") == nullptr && cerrada(); }))
                << a.TxtMonto(0).Text.get();
        };
        AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
            Clic(l.ChkElegir(0));
            ASSERT_TRUE(EventsUntil([&] { return l.ChkElegir(0).Value.get() == vbChecked; }));
            Escribir(l.TxtMonto(0), "5000");
            Escribir(l.TxtMonto(1), "0");
            Clic(l.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        abrirLinea([&] { return !a.TxtMonto(0).Text.get().empty(); });

        AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
            TextEditControl& contable = l.TxtMonto(0);
            TextEditControl& tributaria = l.TxtMonto(1);
            auto* cajaContable = qobject_cast<QLineEdit*>(W(contable));
            auto* cajaTributaria = qobject_cast<QLineEdit*>(W(tributaria));
            ASSERT_TRUE(cajaContable && cajaTributaria);
            ASSERT_EQ(contable.Text.get(), "5000");
            ASSERT_EQ(tributaria.Text.get(), "0");
            auto script =
                GuionEnEspera("frmAdicDeduc", marca, {"--settext", "description=TxtMonto(0)", "5000"});
            ASSERT_FALSE(script->Ended()) << script->Said();
            ASSERT_TRUE(ClicReal(cajaTributaria, QPoint(2, cajaTributaria->height() / 2)));
            ASSERT_TRUE(EventsUntil([&] { return tributaria.HasFocus() && cajaTributaria->hasFocus(); }));
            ASSERT_EQ(tributaria.Text.get(), "0");
            ASSERT_EQ(tributaria.SelStart, 0);
            ASSERT_NE(cajaContable->cursorPosition(), 4);  // not at its end

            ASSERT_NO_FATAL_FAILURE(TeclasYAccion(teclas, marca, *script, tributaria));
            EXPECT_EQ(tributaria.Text.get(), teclas + "0");
            EXPECT_EQ(contable.Text.get(), "5000");
            EXPECT_TRUE(tributaria.HasFocus() && cajaTributaria->hasFocus());
            Foto("frmAdicDeduc_base_del_lector", qt_->WindowOf(l));
            Clic(l.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
        });
        const std::string antes = a.txtTotal.Text.get();
        abrirLinea([&] { return a.txtTotal.Text.get() != antes; });
        EXPECT_EQ(a.txtTotal.Text.get(), "1,229,560");
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 103, Qt::Key_Return);
    respondedor_->stop();
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"FrmAnexo103", "frmAdicDeduc", "frmAdicDeduc"}));
    EXPECT_EQ(FilasDe("SELECT tipo, mto_base_cont, mto_base_trib, mto_adic_deduc FROM TMPF945ADICDEDUC WHERE "
                      "DOC_ID_D = ? AND anexo = '103' ORDER BY casilla",
                      {test::kRuc}),
              std::vector<std::string>{"T|5000|1234560|1229560|"});
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(103).Text.get() == "1,229,560"; }))
        << f.txtValor(103).Text.get();
    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(guardadas.contains("103") ? guardadas.at("103") : "none", "1229560");
    std::filesystem::remove(marca);
}

// The user clicks into box 180 of a saved return, before the 0 it holds, and a screen reader writes
// "0", the box's own text, into it: the caret stays before the 0 with the focus, the keys typed
// next go there, and Grabar stores them.
TEST_F(EscrituraBajoGestor, AScreenReadersWriteOfTheUsersBoxOwnTextLeavesItsCaret) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarConCheque();
    Frm937& f = ReabrirEnDeuda();
    TextBox& caja = f.txtValor(180);
    ASSERT_TRUE(Caja(f, 180)->isVisible());
    ASSERT_EQ(caja.Text.get(), "0");
    ASSERT_TRUE(ClicReal(Caja(f, 180), QPoint(2, Caja(f, 180)->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && Caja(f, 180)->hasFocus(); }));
    ASSERT_EQ(caja.SelStart, 0);

    const std::string dicho = Correr({"--settext", Consulta(180), "0"});
    EXPECT_TRUE(Dijo(dicho, "set text " + Consulta(180))) << dicho;
    ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
    test::Events();
    EXPECT_EQ(caja.Text.get(), "0");
    EXPECT_EQ(caja.SelStart, 0);
    EXPECT_EQ(Caja(f, 180)->cursorPosition(), 0);
    EXPECT_TRUE(caja.HasFocus() && Caja(f, 180)->hasFocus());
    ASSERT_TRUE(TeclasDelUsuario("12", 250));
    EXPECT_TRUE(EventsUntil([&] { return caja.Text.get().size() == 3; })) << caja.Text.get();
    EXPECT_EQ(caja.Text.get(), "120");
    EXPECT_EQ(caja.SelStart, 2);

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(guardadas.contains("180") ? guardadas.at("180") : "none", "120");
}

// A saved return whose box 211 (C.P.C. Nro.) holds 12345 and box 353 holds 500, opened again on the
// tab of the box written, nothing typed: a screen reader writes "77" into box 212 or "1000" into box
// 352, whose first character asks whether the pair's other box is to be emptied. The question is
// answered by the screen reader from another process, or by the user's keys after a pause (Enter for
// Sí, Alt+N for No). Sí: the box holds the whole text, the other box is emptied, the write is answered
// yes; No: the other box keeps its amount, the box written is empty, the write is answered no. The
// focus is back where it was; Grabar stores just that. Each case on the return as first saved.
TEST_F(EscrituraBajoGestor, AWriteThatRaisesAnExclusivePairsQuestionEndsAsItsAnswerSays) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Par {
        int casilla, pareja;
        std::string escrito, mostrado;   // the text written, as the box shows it once left
        std::string otra, otraGuardada;  // what the other box shows, and holds as saved
    };
    const Par cpc{212, 211, "77", "77", "12345", "12345"}, pasivo{352, 353, "1000", "1,000", "(500)", "-500"};
    struct Caso {
        const char* que;
        Par par;
        bool si;        // answered Sí, else No
        bool porTecla;  // by the user's keys after a pause, else by the screen reader
    };
    const std::vector<Caso> casos = {
        {"212, Sí by the screen reader", cpc, true, false},     {"212, Sí by Enter", cpc, true, true},
        {"212, No by the screen reader", cpc, false, false},    {"212, No by Alt+N", cpc, false, true},
        {"352, Sí by the screen reader", pasivo, true, false},  {"352, Sí by Enter", pasivo, true, true},
        {"352, No by the screen reader", pasivo, false, false}, {"352, No by Alt+N", pasivo, false, true},
    };
    GrabarAprobada([](Frm937& g) {
        test::Poner(g, 211, "12345");
        test::Poner(g, 353, "500");
    });
    ApartarCasillas();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        const Par& p = c.par;
        SCOPED_TRACE(c.que);
        Cerrar();
        CasillasApartadas();
        Frm937& f = Reabrir();
        ResponderMensajes();
        MostrarPestanas(f.txtValor(p.casilla));
        ASSERT_TRUE(
            EventsUntil([&] { return Caja(f, p.casilla)->isVisible() && Caja(f, p.pareja)->isVisible(); }));
        respondedor_->stop();
        mensajes_.clear();
        ASSERT_EQ(f.txtValor(p.pareja).Text.get(), p.otra);
        ASSERT_EQ(f.txtValor(p.casilla).Text.get(), "");
        const Control* antes = f.ActiveControl();

        bool visto = false;
        testing::When([] { return MensajeAbiertoCon(QStringLiteral("excluyentes")) != nullptr; },
                      [&] {
                          QMessageBox* pregunta = MensajeAbierto();
                          visto = true;
                          EXPECT_EQ(pregunta->text().toStdString(), PreguntaExcluyentes(p.casilla, p.pareja));
                          Foto("Frm937_escrito_pregunta_" + std::to_string(n), pregunta);
                          if (c.porTecla)
                              EXPECT_TRUE(test::Xdotool(
                                  display_->Name(),
                                  {QStringLiteral("sleep"), QStringLiteral("1.5"), QStringLiteral("key"),
                                   c.si ? QStringLiteral("Return") : QStringLiteral("alt+n")}));
                          else
                              EXPECT_TRUE(Pulsar("role=alert", c.si ? "name=Sí" : "name=No",
                                                 pregunta->findChild<QPushButton*>(
                                                     QStringLiteral("answer%1").arg(c.si ? vbYes : vbNo))));
                      });
        auto script = Guion({"--settext", Consulta(p.casilla), p.escrito});
        ASSERT_TRUE(EventsUntil(
            [&] {
                return script->Ended() && visto && MensajeAbierto() == nullptr && gui::ActionsWaiting() == 0;
            },
            std::chrono::seconds(150)))
            << script->Said();
        test::Events();
        // The write's answer: yes once the box holds the whole text.
        const std::string escrito = "set text " + Consulta(p.casilla);
        EXPECT_EQ(Dijo(script->Said(), "\n" + escrito), c.si) << script->Said();
        EXPECT_EQ(Dijo(script->Said(), "not " + escrito), !c.si) << script->Said();
        EXPECT_EQ(f.txtValor(p.casilla).Text.get(), c.si ? p.mostrado : "");
        EXPECT_EQ(f.txtValor(p.pareja).Text.get(), c.si ? "" : p.otra);
        EXPECT_EQ(Muestra(f, p.casilla), c.si ? p.mostrado : "");
        EXPECT_EQ(f.ActiveControl(), antes) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "none");
        Foto("Frm937_escrito_respondido_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        auto fila = [&](int casilla) { return GuardadaONinguna(guardadas, casilla); };
        EXPECT_EQ(fila(p.casilla), c.si ? p.escrito : "none");
        EXPECT_EQ(fila(p.pareja), c.si ? "none" : p.otraGuardada);
    }
}

// A saved return opened again on the tab of an exclusive pair (every pair of the form, both ways, in
// its chart), the other box of the pair holding an amount or a number: the user clicks into the
// empty box and types "1234" with the real keys, 150 ms apart. The "1" asks "Las casillas ... son
// excluyentes..."; the keys typed before it showed are dropped. Enter answers Sí: the other box is
// emptied and the "1" stays as typed, the caret just after it and nothing selected, so the "234"
// the user types on follow it. Alt+N answers No: the box typed into is empty and the other box,
// which takes the focus, keeps its text, selected. Grabar stores just that.
TEST_F(EscrituraBajoGestor, TheKeyThatAskedAnExclusivePairsQuestionStaysAsTypedOnceSiKeepsIt) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        int casilla, pareja, plan;  // the chart that shows the pair
        std::string otra;           // what the other box holds
        std::string guardada;       // box `casilla` as stored once "1234" is typed into it and Sí kept it,
                                    // or the other box as stored once No kept it
        bool si = true;             // answered Sí by Enter, else No by Alt+N
    };
    const std::vector<Caso> casos = {
        {211, 212, 1, "5678", "1234"},        {212, 211, 1, "5678", "1234"},
        {352, 353, 1, "500", "1234"},         {353, 352, 1, "500", "-1234"},
        {354, 355, 1, "300", "1234"},         {355, 354, 1, "300", "-1234"},
        {421, 422, 2, "500", "1234"},         {422, 421, 2, "500", "-1234"},
        {423, 424, 2, "300", "1234"},         {424, 423, 2, "300", "-1234"},
        {481, 483, 1, "500", "1234"},         {483, 481, 1, "500", "-1234"},
        {211, 212, 1, "5678", "5678", false}, {353, 352, 1, "500", "500", false},
    };
    GrabarAprobada();
    ApartarCasillas();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(std::to_string(c.casilla) + (c.si ? " Sí" : " No"));
        Cerrar();
        CasillasApartadas();
        Frm937& f = Reabrir();
        TextBox& caja = f.txtValor(c.casilla);
        TextBox& otra = f.txtValor(c.pareja);
        ResponderMensajes();
        if (c.plan == 2) f.OptPlan(2).Value = true;
        MostrarPestanas(caja);
        ASSERT_TRUE(
            EventsUntil([&] { return Caja(f, c.casilla)->isVisible() && Caja(f, c.pareja)->isVisible(); }));
        test::Events();
        respondedor_->stop();
        mensajes_.clear();
        test::Poner(f, c.pareja, c.otra);  // as the return loaded it
        ASSERT_EQ(caja.Text.get(), "");
        QLineEdit* linea = Caja(f, c.casilla);
        DeclaracionEnVentana::EnVentana(linea, linea->rect().center());
        ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && linea->hasFocus(); }));

        std::unique_ptr<QProcess> usuario;
        bool visto = false;
        testing::When(
            [] { return MensajeAbiertoCon(QStringLiteral("excluyentes")) != nullptr; },
            [&] {
                QMessageBox* pregunta = MensajeAbierto();
                visto = true;
                EXPECT_EQ(pregunta->text().toStdString(), PreguntaExcluyentes(c.casilla, c.pareja));
                // The keys typed on are over, the question still asks and has the keyboard.
                EXPECT_TRUE(EventsUntil([&] { return usuario && usuario->state() == QProcess::NotRunning; },
                                        std::chrono::seconds(60)));
                EXPECT_TRUE(
                    EventsUntil([&] { return MensajeAbierto() == pregunta && pregunta->isActiveWindow(); }));
                Foto("Frm937_excluyente_tecleado_pregunta_" + std::to_string(n), pregunta);
                EXPECT_TRUE(TeclasReales(c.si ? "Return" : "alt+n"));
            });
        usuario = EmpezarTeclas("1234", 150);
        TextBox& enfocada = c.si ? caja : otra;
        QLineEdit* lineaEnfocada = Caja(f, c.si ? c.casilla : c.pareja);
        ASSERT_TRUE(EventsUntil(
            [&] {
                return visto && MensajeAbierto() == nullptr && usuario->state() == QProcess::NotRunning &&
                       enfocada.HasFocus() && lineaEnfocada->hasFocus() &&
                       QApplication::activeWindow() == qt_->WindowOf(f);
            },
            std::chrono::seconds(120)))
            << caja.Text.get() << " " << otra.Text.get();
        EXPECT_EQ(usuario->exitCode(), 0);
        test::Events();
        if (c.si) {
            // The key that asked stays as typed: the caret after it, nothing selected.
            EXPECT_EQ(caja.Text.get(), "1");
            EXPECT_EQ(otra.Text.get(), "");
            EXPECT_EQ(caja.SelStart, 1);
            EXPECT_EQ(caja.SelLength, 0);
            EXPECT_EQ(linea->cursorPosition(), 1);
            EXPECT_FALSE(linea->hasSelectedText());
            ASSERT_TRUE(TeclasDelUsuario("234", 150));
            EXPECT_TRUE(EventsUntil([&] { return caja.Text.get().ends_with('4'); }, std::chrono::seconds(20)))
                << caja.Text.get();
            EXPECT_EQ(caja.Text.get(), "1234");
        } else {
            // The other box keeps its text, selected, and has the focus.
            EXPECT_EQ(caja.Text.get(), "");
            EXPECT_EQ(otra.SelStart, 0);
            EXPECT_EQ(otra.SelLength, static_cast<int>(otra.Text.get().size()));
            EXPECT_EQ(lineaEnfocada->selectedText().toStdString(), otra.Text.get());
        }
        Foto("Frm937_excluyente_tecleado_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        auto fila = [&](int casilla) { return GuardadaONinguna(guardadas, casilla); };
        EXPECT_EQ(fila(c.casilla), c.si ? c.guardada : "none");
        EXPECT_EQ(fila(c.pareja), c.si ? "none" : c.guardada);
    }
}

// A saved return whose box 211 holds 12345, opened again on "Información General": the user clicks
// at the end of the accountant's Apellidos and types 14 letters with the real keys, 50 ms apart; at
// the first of them a screen reader writes "77" into box 212, and answers its question No from
// another process as soon as it shows, while the keys go on. The keys typed before the question
// showed and those typed once it was answered land in Apellidos, in their order, each once; those
// typed at it, less than a second after the keys before it, go nowhere. Box 211 keeps 12345 and box
// 212 stays empty. Several rounds: the answer comes at another moment of the typing each time.
// Grabar stores Apellidos and box 211 as they are.
TEST_F(EscrituraBajoGestor, AKeyTypedAsAScreenReaderAnswersItsWritesQuestionIsKept) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& g) { test::Poner(g, 211, "12345"); });
    QLineEdit* linea = nullptr;
    Frm937& f = AbiertaEnApellidos(linea);
    ASSERT_NE(linea, nullptr);
    TextBox& apellidos = f.TxtNombreA;
    const std::string teclas = "DELACRUZYROSAS";
    const auto marca = carpeta_ / "escribir_212_deprisa";
    for (int ronda = 0; ronda < 6; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        apellidos.Text = "";
        ASSERT_EQ(f.txtValor(211).Text.get(), "12345");
        ASSERT_EQ(f.txtValor(212).Text.get(), "");
        std::filesystem::remove(marca);
        auto escritura = Guion({"--when", marca.string(), "--settext", Consulta(212), "77"});
        ASSERT_TRUE(
            EventsUntil([&] { return escritura->Ended() || escritura->Said("found " + Consulta(212)); },
                        std::chrono::seconds(150)))
            << escritura->Said();
        ASSERT_FALSE(escritura->Ended()) << escritura->Said();
        // The answer, from its own process, pressed as soon as the question shows.
        test::AtspiScript respuesta(*bus_, {"120", "role=alert", "--press", "name=No"});
        ASSERT_TRUE(ClicReal(linea, QPoint(linea->width() - 4, linea->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return apellidos.HasFocus() && linea->hasFocus(); }));

        std::unique_ptr<QProcess> usuario = EmpezarTeclas(teclas, 50);
        // Paced by the next round a little later into the typing.
        const auto inicio = std::chrono::steady_clock::now();
        EventsUntil([&] {
            return std::chrono::steady_clock::now() - inicio >= std::chrono::milliseconds(20 * ronda);
        });
        std::ofstream{marca};
        ASSERT_TRUE(EventsUntil(
            [&] {
                return usuario->state() == QProcess::NotRunning && respuesta.Ended() && escritura->Ended() &&
                       MensajeAbierto() == nullptr && gui::ActionsWaiting() == 0;
            },
            std::chrono::seconds(150)))
            << respuesta.Said() << escritura->Said();
        EXPECT_EQ(usuario->exitCode(), 0);
        EXPECT_TRUE(respuesta.Succeeded()) << respuesta.Said();
        test::Events();
        // The typed letters with one run taken out: those typed while the question showed.
        const std::string quedo = apellidos.Text.get();
        bool sinUnTramo = false;
        for (std::size_t k = 0; k <= quedo.size() && k <= teclas.size(); ++k)
            sinUnTramo = sinUnTramo || (teclas.starts_with(quedo.substr(0, k)) &&
                                        teclas.ends_with(quedo.substr(k)) && quedo.size() <= teclas.size());
        EXPECT_TRUE(sinUnTramo) << quedo;
        EXPECT_EQ(f.txtValor(211).Text.get(), "12345");
        EXPECT_EQ(f.txtValor(212).Text.get(), "");
        EXPECT_TRUE(apellidos.HasFocus() && linea->hasFocus());
        if (HasFailure()) {
            Foto("Frm937_excluyentes_deprisa_" + std::to_string(ronda), qt_->WindowOf(f));
            break;
        }
    }
    std::filesystem::remove(marca);
    Foto("Frm937_excluyentes_deprisa", qt_->WindowOf(f));
    const std::string tecleado = apellidos.Text.get();
    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(guardadas.contains("815") ? guardadas.at("815") : "none", tecleado.empty() ? "none" : tecleado);
    EXPECT_EQ(guardadas.contains("211") ? guardadas.at("211") : "none", "12345");
    EXPECT_FALSE(guardadas.contains("212")) << guardadas.at("212");
}

// A saved return with a reorganisation on 15/03/2010, opened again on the tab of its date box (box
// 239, masked "##/##/####"), one call of a screen reader at a time: a whole text is taken only when
// the box ends holding exactly that text, so one its places cannot hold as written ("x", "1/1/2010",
// "15/3/2010", "20100315", "1a/03/2010") is answered no and leaves the date, which Grabar stores as
// before. An insert or a delete acts on the places as the keys do, never shifting them: "2" inserted
// at the start is Home then "2" (25/03/2010), the first two digits deleted are selected and Delete
// (__/03/2010); a letter inserted is refused. An empty text empties the places, and Grabar stores no
// date.
TEST_F(EscrituraBajoGestor, AWriteThatTheDateBoxsMaskRefusesLeavesTheDate) {
    GrabarAprobada([](Frm937& g) {
        g.OptReorganizacion(1).Value = true;
        g.mkeFechaReorganiza.Text = "15/03/2010";
    });
    Frm937& f = Reabrir();
    MaskedEdit& fecha = f.mkeFechaReorganiza;
    auto* caja = qobject_cast<QLineEdit*>(W(fecha));
    ASSERT_NE(caja, nullptr);
    ResponderMensajes();
    MostrarPestanas(fecha);
    ASSERT_TRUE(EventsUntil([&] { return caja->isVisible(); }));
    respondedor_->stop();
    ASSERT_EQ(fecha.Text.get(), "15/03/2010");
    ASSERT_TRUE(fecha.Enabled.get());
    ASSERT_EQ(Guardadas(f)["239"], "20100315");

    const std::string consulta = "description=mkeFechaReorganiza";
    struct Caso {
        std::string llamada, argumento;  // the script's option and its argument
        bool tomado;                     // answered yes
        const char* muestra;
        const char* guardado;
    };
    const std::vector<Caso> casos = {
        {"--settext", "x", false, "15/03/2010", "20100315"},
        {"--settext", "ab", false, "15/03/2010", "20100315"},
        {"--settext", "1/1/2010", false, "15/03/2010", "20100315"},
        {"--settext", "1a/03/2010", false, "15/03/2010", "20100315"},
        {"--settext", "15/3/2010", false, "15/03/2010", "20100315"},
        {"--settext", "20100315", false, "15/03/2010", "20100315"},
        {"--inserttextat", "0,1,2", true, "25/03/2010", "20100325"},
        {"--inserttextat", "0,1,a", false, "25/03/2010", "20100325"},
        {"--settext", "15/03/2010", true, "15/03/2010", "20100315"},
        {"--deletetext", "0,2", true, "__/03/2010", "201003__"},
        {"--settext", "", true, "__/__/____", "none"},
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.llamada + " " + c.argumento);
        const std::string dicho = Correr({c.llamada, consulta, c.argumento});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        EXPECT_TRUE(Dijo(dicho, "found " + consulta)) << dicho;
        EXPECT_EQ(Dijo(dicho, "\nnot "), !c.tomado) << dicho;
        EXPECT_EQ(fecha.Text.get(), c.muestra);
        EXPECT_EQ(caja->text().toStdString(), c.muestra);
        Foto("Frm937_fecha_239_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(guardadas.contains("239") ? guardadas.at("239") : "none", c.guardado);
    }
}

// A saved return whose telephone is 4567890, with a reorganisation and box 212 (C.P.C. Nro.) empty,
// one call of a screen reader at a time: a text its box cannot hold as written changes nothing and
// is answered no, and Grabar stores the return as before: the telephone keeps its number against
// "abc" and "12a", box 354 (a liability with no partner value) and box 345 stay empty against
// "1000.50", "-5" and "12a3", the accountant's RUC (box 208, full) takes no twelfth digit. An amount
// written with or without its thousands separator is taken and stored. A delete to the end (-1)
// deletes to the end, an insert takes as many characters as its length says, and a cut puts its text
// on the clipboard once its write was taken.
TEST_F(EscrituraBajoGestor, AWriteItsBoxCannotHoldAsWrittenChangesNothingAndAnswersNo) {
    GrabarAprobada([](Frm937& g) {
        g.TxtTelefono.Text = "4567890";
        test::Poner(g, 208, "10456789019");
    });
    Frm937& f = Reabrir();
    ResponderMensajes();
    MostrarPestanas(f.TxtTelefono);
    respondedor_->stop();
    const std::map<std::string, std::string> antes = Guardadas(f);
    ASSERT_EQ(antes.count("028"), 1u);
    ASSERT_EQ(antes.at("028"), "4567890");
    ASSERT_EQ(antes.count("208"), 1u);
    ASSERT_EQ(antes.count("354") + antes.count("345"), 0u);

    struct Caso {
        const Control* caja;
        std::string casilla;  // as DET stores it
        std::string llamada, argumento;
        bool tomado;
        std::string guardado;  // none: not stored
    };
    const std::string telefono = "4567890";
    const std::vector<Caso> casos = {
        {&f.TxtTelefono, "028", "--settext", "abc", false, telefono},
        {&f.TxtTelefono, "028", "--settext", "12a", false, telefono},
        {&f.txtValor(354), "354", "--settext", "1000.50", false, "none"},
        {&f.txtValor(354), "354", "--settext", "-5", false, "none"},
        {&f.txtValor(354), "354", "--settext", "12a3", false, "none"},
        {&f.txtValor(345), "345", "--settext", "1000.50", false, "none"},
        {&f.txtValor(345), "345", "--settext", "-5", false, "none"},
        {&f.txtValor(345), "345", "--settext", "12a3", false, "none"},
        {&f.txtValor(208), "208", "--inserttextat", "11,1,5", false, "10456789019"},
        {&f.txtValor(354), "354", "--settext", "1,000", true, "1000"},
        {&f.txtValor(345), "345", "--settext", "2000", true, "2000"},
        {&f.TxtTelefono, "028", "--inserttextat", "0,2,98765", true, "984567890"},
        {&f.TxtTelefono, "028", "--deletetext", "4,-1", true, "9845"},
        {&f.TxtTelefono, "028", "--cuttext", "2,-1", true, "98"},
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.casilla + " " + c.llamada + " " + c.argumento);
        ResponderMensajes();
        MostrarPestanas(*c.caja);
        ASSERT_TRUE(EventsUntil([&] { return W(*c.caja)->isVisible(); }));
        respondedor_->stop();
        const auto* caja = static_cast<const TextEditControl*>(c.caja);
        const std::string tenia = caja->Text.get();
        QGuiApplication::clipboard()->setText(QStringLiteral("nada"));
        mensajes_.clear();
        ResponderMensajes();
        const std::string consulta = "description=" + c.caja->FullName();
        const std::string dicho = Correr({c.llamada, consulta, c.argumento});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        respondedor_->stop();
        EXPECT_TRUE(Dijo(dicho, "found " + consulta)) << dicho;
        EXPECT_EQ(Dijo(dicho, "\nnot "), !c.tomado) << dicho;
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        if (!c.tomado) {
            EXPECT_EQ(caja->Text.get(), tenia);
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                  c.llamada == "--cuttext" ? tenia.substr(2) : "nada");
        Foto("Frm937_no_cabe_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(guardadas.contains(c.casilla) ? guardadas.at(c.casilla) : "none", c.guardado);
    }
}

// A saved return whose box 212 holds 777, opened again on its tab, box 211 empty: a screen reader
// sends two writes of "5" into box 211 back to back on one connection, both reaching the program
// before the first runs, and each question that a "5" raises is answered No. Each write is answered
// only once it has itself run: none before the first question has been answered, the second only
// after its own question; both no. Box 211 stays empty and 212 keeps 777, which Grabar stores.
// (A write that reaches the program once the first's question shows is answered no at once, as on
// any box behind a message: CallsOnABoxBehindAMessageAreAnsweredNoAtOnceAndNeverRun. When the second
// arrives is the bus's timing, so an action of the test's own holds the queue until both wait.)
TEST_F(EscrituraBajoGestor, AWriteIsAnsweredOnlyOnceTheWritesBeforeItOnItsBoxHaveRun) {
    GrabarAprobada([](Frm937& g) { test::Poner(g, 212, "777"); });
    Frm937& f = Reabrir();
    ResponderMensajes();
    MostrarPestanas(f.txtValor(211));
    ASSERT_TRUE(EventsUntil([&] { return Caja(f, 211)->isVisible() && Caja(f, 212)->isVisible(); }));
    respondedor_->stop();
    ASSERT_EQ(f.txtValor(212).Text.get(), "777");
    ASSERT_EQ(f.txtValor(211).Text.get(), "");

    bool ambasEsperan = false;
    gui::Later(Caja(f, 211), [&] { ambasEsperan = EventsUntil([] { return gui::ActionsWaiting() == 2; }); });
    auto script = Guion({"--settexttwice", Consulta(211), "5"});
    // At each question: what the script has printed once it has sent both writes (at the first) or
    // once the first has been answered (at the second); then No, and the next question awaited.
    std::vector<std::string> dichoAlPreguntar;
    std::function<void()> responder = [&] {
        testing::When([] { return MensajeAbiertoCon(QStringLiteral("excluyentes")) != nullptr; },
                      [&] {
                          QMessageBox* pregunta = MensajeAbierto();
                          const std::string antes =
                              dichoAlPreguntar.empty() ? "sent 2 writes" : "write 1 answered";
                          // Ended() takes what the script printed so far.
                          EventsUntil([&] { return script->Ended() || script->Said(antes); });
                          script->Ended();
                          dichoAlPreguntar.push_back(script->Said());
                          Foto("Frm937_dos_escrituras_" + std::to_string(dichoAlPreguntar.size()), pregunta);
                          if (dichoAlPreguntar.size() < 2) responder();
                          pregunta->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbNo))->click();
                      });
    };
    responder();
    ASSERT_TRUE(EventsUntil(
        [&] { return script->Ended() && MensajeAbierto() == nullptr && gui::ActionsWaiting() == 0; },
        std::chrono::seconds(150)))
        << script->Said();
    test::Events();
    const std::string dicho = script->Said();
    ASSERT_TRUE(ambasEsperan) << dicho;
    ASSERT_EQ(dichoAlPreguntar.size(), 2u) << dicho;
    EXPECT_FALSE(Dijo(dichoAlPreguntar[0], " answered ")) << dichoAlPreguntar[0];
    EXPECT_TRUE(Dijo(dichoAlPreguntar[1], "write 1 answered False")) << dichoAlPreguntar[1];
    EXPECT_FALSE(Dijo(dichoAlPreguntar[1], "write 2 answered")) << dichoAlPreguntar[1];
    EXPECT_TRUE(Dijo(dicho, "write 1 answered False")) << dicho;
    EXPECT_TRUE(Dijo(dicho, "write 2 answered False")) << dicho;
    EXPECT_EQ(f.txtValor(211).Text.get(), "");
    EXPECT_EQ(f.txtValor(212).Text.get(), "777");
    Foto("Frm937_dos_escrituras", qt_->WindowOf(f));

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(guardadas.contains("212") ? guardadas.at("212") : "none", "777");
    EXPECT_FALSE(guardadas.contains("211")) << guardadas.at("211");
}

// A saved return whose box 353 holds 500 (shown "(500)") and box 212 holds 777, opened again on the
// tab of the box written, every question answered Sí as a hasty user answers it: a text with a key
// its box's rule refuses ("1000.50" and "0." into box 352, whose keys are digits; "A@1" into box
// 211, whose keys are a code's), or that the box cannot hold as written ("CD " and " CD" into box
// 211, which drops its blanks at either end), is answered no before any key, so that no question of
// the exclusive pair shows, and every box keeps what it held, the pair's other box included; Grabar
// stores them as first saved. "0." also with box 352 holding 100 beside box 353's -700. Each case on
// the return as first saved.
TEST_F(EscrituraBajoGestor, AWriteWithAKeyItsBoxRefusesAsksNothingAndLeavesThePairsOtherBox) {
    struct Caso {
        int casilla, pareja;
        std::string escrito;
        bool ambas;                 // box 352 stored with 100, box 353 with -700
        std::string tenia, otra;    // what both boxes show
        std::string guardada, otraGuardada;
    };
    const std::vector<Caso> casos = {
        {352, 353, "1000.50", false, "", "(500)", "none", "-500"},
        {352, 353, "0.", true, "100", "(700)", "100", "-700"},
        {211, 212, "A@1", false, "", "777", "none", "777"},
        // Keys the box takes, but not as written: its keys drop a leading blank, leaving it trims.
        {211, 212, "CD ", false, "", "777", "none", "777"},
        {211, 212, " CD", false, "", "777", "none", "777"},
    };
    GrabarAprobada([](Frm937& g) {
        test::Poner(g, 353, "500");
        test::Poner(g, 212, "777");
    });
    ApartarCasillas();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.escrito);
        Cerrar();
        CasillasApartadas();
        if (c.ambas) {
            Guardada("353", "-700");
            Guardada("352", "100");
        }
        Frm937& f = ReabrirEn([&](Frm937& g) -> const Control& { return g.txtValor(c.casilla); });
        ASSERT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        ASSERT_EQ(f.txtValor(c.pareja).Text.get(), c.otra);
        ResponderMensajes(vbYes);
        const std::string dicho = Correr({"--settext", Consulta(c.casilla), c.escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        respondedor_->stop();
        EXPECT_TRUE(Dijo(dicho, "not set text " + Consulta(c.casilla))) << dicho;
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.size() << " " << mensajes_.front();
        EXPECT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        EXPECT_EQ(f.txtValor(c.pareja).Text.get(), c.otra);
        EXPECT_EQ(Muestra(f, c.pareja), c.otra);
        Foto("Frm937_tecla_rehusada_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(GuardadaONinguna(guardadas, c.casilla), c.guardada);
        EXPECT_EQ(GuardadaONinguna(guardadas, c.pareja), c.otraGuardada);
    }
}

// A saved return whose representative's document is a DNI (box 225 "01", box 226 "4011223") in zone
// 07 (box 209), opened again on their tab: the user clicks at the end of box 226 (or of box 208, the
// accountant's RUC "1045678901", beside a whole DNI) and a screen reader writes a code that names no entry of its list
// into box 225 or box 209. Typing it is the box's business; leaving it, as the focus goes back, its
// list refuses it with its message: the write is answered no (once the message is answered), the
// box keeps its code, and the user's focus and caret are back at the end of the box the user
// clicked, where the user's next real key lands. Grabar stores the codes as before and the box the
// user typed into with its key.
TEST_F(EscrituraBajoGestor, AWriteThatItsBoxsListRefusesOnLeavingAnswersNoAndTheUsersKeyGoesOnWhereItWas) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string tipo = "El tipo de documento ingresado no pertenece a la lista.";
    const std::string zona = "La zona ingresada no pertenece a la lista.";
    struct Caso {
        int casilla;  // written
        std::string escrito;
        int usuario;  // the box the user clicked
        std::string mensaje, tenia;
    };
    const std::vector<Caso> casos = {
        {225, "99", 226, tipo, "01"},
        {225, "77", 226, tipo, "01"},
        {209, "99", 226, zona, "07"},
        {225, "02", 208, tipo, "01"},
    };
    GrabarAprobada();
    Guardada("225", "01");
    Guardada("209", "07");
    ApartarCasillas();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.escrito);
        Cerrar();
        CasillasApartadas();
        // The box the user clicks lacks its last digit, the other one is whole.
        Guardada("226", c.usuario == 226 ? "4011223" : "40112233");
        Guardada("208", c.usuario == 208 ? "1045678901" : "10456789019");
        Frm937& f = ReabrirEn([&](Frm937& g) -> const Control& { return g.txtValor(c.casilla); });
        TextBox& usuario = f.txtValor(c.usuario);
        const std::string tecleado = usuario.Text.get();
        ASSERT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        QLineEdit* linea = Caja(f, c.usuario);
        ASSERT_TRUE(ClicReal(linea, QPoint(linea->width() - 4, linea->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] {
            return usuario.HasFocus() && linea->hasFocus() && usuario.SelStart == static_cast<int>(tecleado.size());
        })) << usuario.SelStart;
        fotoMensajes_ = "Frm937_lista_rehusa_" + std::to_string(n);
        ResponderMensajes();
        const std::string dicho = Correr({"--settext", Consulta(c.casilla), c.escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        respondedor_->stop();
        fotoMensajes_.clear();
        EXPECT_TRUE(Dijo(dicho, "not set text " + Consulta(c.casilla))) << dicho;
        EXPECT_EQ(mensajes_, std::vector<std::string>{c.mensaje});
        EXPECT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        EXPECT_EQ(Muestra(f, c.casilla), c.tenia);
        // The user's focus and caret where the click left them; the next key lands there.
        EXPECT_TRUE(usuario.HasFocus() && linea->hasFocus());
        EXPECT_EQ(usuario.SelStart, static_cast<int>(tecleado.size()));
        EXPECT_EQ(usuario.SelLength, 0);
        EXPECT_EQ(linea->cursorPosition(), static_cast<int>(tecleado.size()));
        ASSERT_TRUE(TeclasDelUsuario(c.usuario == 226 ? "7" : "9"));
        EXPECT_TRUE(EventsUntil([&] { return usuario.Text.get().size() > tecleado.size(); })) << usuario.Text.get();
        EXPECT_EQ(usuario.Text.get(), tecleado + (c.usuario == 226 ? "7" : "9"));
        EXPECT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        Foto("Frm937_lista_rehusa_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(GuardadaONinguna(guardadas, 225), "01");
        EXPECT_EQ(GuardadaONinguna(guardadas, 209), "07");
        EXPECT_EQ(GuardadaONinguna(guardadas, c.usuario), tecleado + (c.usuario == 226 ? "7" : "9"));
    }
}

// A saved return with box 481 = 1000 and box 142 = 500, opened again on "Estado de Gan. y Pérdidas":
// the user clicks into box 481 and rubs it out with End and six Backspaces (the box not left), then
// a screen reader writes "300" into box 483. The write's focus move leaves box 481 as the user's own
// click would: box 142's message tells its 500 removed, once, and that stands; the write goes on
// into box 483 (a deduction, shown in parentheses) and is answered yes, the focus back in box 481.
// A second write asks nothing. Grabar stores box 483 and neither 481 nor 142.
TEST_F(EscrituraBajoGestor, AWriteIntoAnotherBoxFinishesTheUsersEditAndItsMessageStands) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& g) {
        g.txtValor(481).Text = "1000";
        g.txtValor(142).Text = "500";
    });
    Frm937& f = ReabrirEn([](Frm937& g) -> const Control& { return g.txtValor(481); });
    ASSERT_EQ(GuardadaONinguna(Guardadas(f), 142), "500");
    ASSERT_EQ(f.txtValor(142).Text.get(), "500");
    TextBox& c481 = f.txtValor(481);
    QLineEdit* linea = Caja(f, 481);
    ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return c481.HasFocus() && linea->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"));
    ASSERT_TRUE(EventsUntil([&] { return c481.Text.get().empty(); })) << c481.Text.get();
    ASSERT_EQ(f.txtValor(142).Text.get(), "500");

    for (const char* escrito : {"300", "400"}) {
        SCOPED_TRACE(escrito);
        mensajes_.clear();
        fotoMensajes_ = std::string("Frm937_142_escritura_") + escrito;
        ResponderMensajes();
        const std::string dicho = Correr({"--settext", Consulta(483), escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        respondedor_->stop();
        fotoMensajes_.clear();
        EXPECT_TRUE(Dijo(dicho, "\nset text " + Consulta(483))) << dicho;
        const std::vector<std::string> esperados =
            std::string(escrito) == "300"
                ? std::vector<std::string>{std::string(kCasilla142Eliminada) + " (500)."}
                : std::vector<std::string>{};
        EXPECT_EQ(mensajes_, esperados);
        // A deduction, shown in parentheses.
        EXPECT_EQ(f.txtValor(483).Text.get(), "(" + std::string(escrito) + ")");
        EXPECT_EQ(Muestra(f, 483), "(" + std::string(escrito) + ")");
        // What the message told stands: box 481 empty, box 142 without its 500.
        EXPECT_EQ(c481.Text.get(), "");
        EXPECT_EQ(f.txtValor(142).Text.get(), "");
        EXPECT_TRUE(c481.HasFocus() && linea->hasFocus());
    }
    Foto("Frm937_142_escritura", qt_->WindowOf(f));

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(GuardadaONinguna(guardadas, 483), "-400");
    EXPECT_EQ(GuardadaONinguna(guardadas, 481), "none");
    EXPECT_EQ(GuardadaONinguna(guardadas, 142), "none");
}

// A saved return with zone 07 in box 209: the user clicks into box 209 and types "99" over its code
// with the real keys (the box not left), then a screen reader writes "12345678" into box 226. The
// write's focus move runs box 209's leave check, the user's own: its message shows once and the
// zone's code is back, which stands; the focus stays in box 209, so the write is answered no and
// box 226 keeps its number. Grabar stores zone 07.
TEST_F(EscrituraBajoGestor, AWriteIntoAnotherBoxThatTheUsersBoxRefusesToLeaveLeavesWhatItsMessageTold) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada();
    Guardada("209", "07");
    Guardada("226", "40112233");
    Frm937& f = ReabrirEn([](Frm937& g) -> const Control& { return g.txtValor(209); });
    TextBox& zona = f.txtValor(209);
    ASSERT_EQ(zona.Text.get(), "07");
    QLineEdit* linea = Caja(f, 209);
    ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return zona.HasFocus() && linea->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("ctrl+a"));
    ASSERT_TRUE(TeclasDelUsuario("99"));
    ASSERT_TRUE(EventsUntil([&] { return zona.Text.get() == "99"; })) << zona.Text.get();

    mensajes_.clear();
    fotoMensajes_ = "Frm937_209_rehusa_salir";
    ResponderMensajes();
    const std::string dicho = Correr({"--settext", Consulta(226), "12345678"});
    ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
    test::Events();
    respondedor_->stop();
    fotoMensajes_.clear();
    EXPECT_TRUE(Dijo(dicho, "not set text " + Consulta(226))) << dicho;
    EXPECT_EQ(mensajes_, std::vector<std::string>{"La zona ingresada no pertenece a la lista."});
    // What the message told stands: the zone's code back, the focus in its box.
    EXPECT_EQ(zona.Text.get(), "07");
    EXPECT_EQ(Muestra(f, 209), "07");
    EXPECT_TRUE(zona.HasFocus() && linea->hasFocus());
    EXPECT_EQ(f.txtValor(226).Text.get(), "40112233");
    Foto("Frm937_209_rehusa_salir", qt_->WindowOf(f));

    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(GuardadaONinguna(guardadas, 209), "07");
    EXPECT_EQ(GuardadaONinguna(guardadas, 226), "40112233");
}

// A saved return under the Amazon law, its fiscal domicile in zone 2 at location 160703, opened
// again on its tab. Box 812 takes the user's digits only ("99x9999" typed over its code with the
// real keys is 999999); left by Tab, a code of no location of zone 2 is refused with its message,
// the code it held back and the focus kept. With the user in "Oficina Registral", a screen
// reader's "AB 1" is answered no before any key and with no message; "999999" and "080910" (a
// location of zone 1) are answered no after the message, the box keeping its code; "160705" is
// taken. Grabar stores it.
TEST_F(EscrituraBajoGestor, ALocationCodeTypedOrWrittenIsTakenOnlyFromItsZonesList) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& g) {
        g.OptLeyAmazonia(1).Value = true;
        g.OptDomFiscal(1).Value = true;
        g.OptZona(1).Value = true;
        g.TxtUbigeo.Text = "160703";
        for (TextBox* t : {&g.TxtOfReg, &g.TxtFicha, &g.TxtFolio, &g.TxtAsiento, &g.TxtActFijAmazonia})
            t->Text = "1";
    });
    Frm937& f = ReabrirEn([](Frm937& g) -> const Control& { return g.TxtUbigeo; });
    ASSERT_EQ(GuardadaONinguna(Guardadas(f), 812), "160703");
    TextBox& ubigeo = f.TxtUbigeo;
    ASSERT_EQ(ubigeo.Text.get(), "160703");
    auto* linea = qobject_cast<QLineEdit*>(W(ubigeo));
    ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return ubigeo.HasFocus() && linea->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("ctrl+a"));
    ASSERT_TRUE(TeclasDelUsuario("99x9999"));
    ASSERT_TRUE(EventsUntil([&] { return ubigeo.Text.get() == "999999"; })) << ubigeo.Text.get();
    mensajes_.clear();
    fotoMensajes_ = "Frm937_ubigeo_tecleado";
    ResponderMensajes();
    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty() && MensajeAbierto() == nullptr; }));
    test::Events();
    respondedor_->stop();
    fotoMensajes_.clear();
    EXPECT_EQ(mensajes_, std::vector<std::string>{kUbigeoFueraDeLista});
    EXPECT_EQ(ubigeo.Text.get(), "160703");
    EXPECT_EQ(linea->text().toStdString(), "160703");
    EXPECT_TRUE(ubigeo.HasFocus() && linea->hasFocus());

    auto* oficina = qobject_cast<QLineEdit*>(W(f.TxtOfReg));
    ASSERT_TRUE(ClicReal(oficina, oficina->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return f.TxtOfReg.HasFocus() && oficina->hasFocus(); }));
    struct Caso {
        std::string escrito;
        bool tomado, mensaje;
    };
    const std::vector<Caso> casos = {
        {"AB 1", false, false},
        {"999999", false, true},
        {"080910", false, true},
        {"160705", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        const std::string tenia = ubigeo.Text.get();
        mensajes_.clear();
        ResponderMensajes();
        const std::string dicho = Correr({"--settext", "description=TxtUbigeo", c.escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        respondedor_->stop();
        EXPECT_EQ(Dijo(dicho, "\nset text description=TxtUbigeo"), c.tomado) << dicho;
        EXPECT_EQ(mensajes_,
                  c.mensaje ? std::vector<std::string>{kUbigeoFueraDeLista} : std::vector<std::string>{});
        EXPECT_EQ(ubigeo.Text.get(), c.tomado ? c.escrito : tenia);
        EXPECT_EQ(linea->text().toStdString(), ubigeo.Text.get());
        EXPECT_EQ(run.gsUbigeo, ubigeo.Text.get());
        EXPECT_TRUE(f.TxtOfReg.HasFocus() && oficina->hasFocus());
    }
    Foto("Frm937_ubigeo", qt_->WindowOf(f));

    // "250107" (a location of zone 1) typed with the real keys, the box not left, and Salir pressed
    // by a screen reader: its question's Sí shows the box's message, and the form stays with the
    // code held before back in the box, nothing stored.
    ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return ubigeo.HasFocus() && linea->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("ctrl+a"));
    ASSERT_TRUE(TeclasDelUsuario("250107"));
    ASSERT_TRUE(EventsUntil([&] { return ubigeo.Text.get() == "250107"; })) << ubigeo.Text.get();
    const auto grabado = VolcadoGrabado();
    Responder(vbYes);
    fotoMensajes_ = "Frm937_ubigeo_salir_atspi";
    const std::string dicho = Correr({"--press", "description=CmdCancelar"});
    EXPECT_TRUE(Dijo(dicho, "pressed description=CmdCancelar")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() >= 2 && MensajeAbierto() == nullptr; }));
    test::Events();
    respondedor_->stop();
    fotoMensajes_.clear();
    EXPECT_EQ(mensajes_,
              (std::vector<std::string>{"¿La declaración ha sido modificada, desea guardar los cambios?",
                                        kUbigeoFueraDeLista}));
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(ubigeo.Text.get(), "160705");
    EXPECT_EQ(VolcadoGrabado(), grabado) << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));

    Grabar(f);
    EXPECT_EQ(GuardadaONinguna(Guardadas(f), 812), "160705");
}

// A saved return whose representative's document is 04 (box 225) number 12345678 (box 226), with no
// zone or zone 15 (box 209), opened again on their tab; the user clicks at the end of box 226 and a
// screen reader writes into box 225 or 209 a text that names an entry of its list ("P", "PAS" and
// "dni" by its name, "1" by its code, "07  -  PASAPORTE" and a zone's name as their list shows them,
// which the box's keys cannot type): the write is answered yes with no message, the box shows the
// entry's code and its list that entry, and box 226 follows the new document type as the user's own
// keys would make it (emptied, taking a DNI's eight digits of the nine the user then types). A text
// that names no entry is answered no after the list's message, and leaves the box, its list, the
// label that keeps the type, box 226 and its length as they were. Grabar stores what the window
// shows.
TEST_F(EscrituraBajoGestor, ACodeBoxTakesATextThatNamesAnEntryOfItsListAndGrabarStoresIt) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        int casilla;
        std::string escrito, tenia;  // box 225 or 209 before the write
        bool tomado;
        std::string queda;      // the box and the code of its list's entry
        std::string tecleado;   // then typed into box 226 with the real keys
        std::string documento;  // box 226 then, and stored
    };
    const std::vector<Caso> casos = {
        {225, "P", "04", true, "07", "", ""},
        {225, "PAS", "04", true, "07", "", ""},
        {225, "dni", "04", true, "01", "876543219", "87654321"},
        {225, "1", "06", true, "01", "876543219", "87654321"},
        {209, "1", "", true, "01", "", "12345678"},
        {209, "1", "15", true, "01", "", "12345678"},
        {225, "ZZ", "04", false, "04", "", "12345678"},
        // The list's own visible text of an entry.
        {225, "07  -  PASAPORTE", "04", true, "07", "", ""},
        {209,
         Trim(Mid(db().Scalar("SELECT funcion FROM PARAM WHERE numero = '030' AND argumento = '01'").Text(),
                  1, 25)),
         "15", true, "01", "", "12345678"},
    };
    GrabarAprobada();
    ApartarCasillas();
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.escrito + " over \"" + c.tenia + "\"");
        Cerrar();
        CasillasApartadas();
        Guardada("225", c.casilla == 225 ? c.tenia : "04");
        Guardada("226", "12345678");
        db().Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '209'",
                     Params{Value(test::kRuc)});
        if (c.casilla == 209 && !c.tenia.empty()) Guardada("209", c.tenia);
        Frm937& f = ReabrirEn([&](Frm937& g) -> const Control& { return g.txtValor(c.casilla); });
        ComboBox& lista = c.casilla == 225 ? f.cboTipDocRepLegal : f.CmbZona;
        auto codigoDeLista = [&] {
            const std::string e = lista.ListIndex >= 0 ? lista.List(lista.ListIndex) : std::string();
            return Trim(c.casilla == 225 ? Left(e, 2) : Right(e, 2));
        };
        ASSERT_EQ(f.txtValor(c.casilla).Text.get(), c.tenia);
        ASSERT_EQ(codigoDeLista(), c.tenia);
        TextBox& documento = f.txtValor(226);
        ASSERT_EQ(documento.Text.get(), "12345678");
        const std::string tipo = f.lblocul.Caption.get();
        QLineEdit* linea = Caja(f, 226);
        ASSERT_TRUE(ClicReal(linea, QPoint(linea->width() - 4, linea->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return documento.HasFocus() && linea->hasFocus(); }));
        const int largo = documento.MaxLength;
        fotoMensajes_ = "Frm937_lista_nombra_" + std::to_string(n);
        ResponderMensajes();
        const std::string dicho = Correr({"--settext", Consulta(c.casilla), c.escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
        test::Events();
        respondedor_->stop();
        fotoMensajes_.clear();
        EXPECT_TRUE(Dijo(dicho, "\nset text " + Consulta(c.casilla)) == c.tomado) << dicho;
        EXPECT_EQ(mensajes_.empty(), c.tomado) << (mensajes_.empty() ? "" : mensajes_.front());
        EXPECT_EQ(f.txtValor(c.casilla).Text.get(), c.queda);
        EXPECT_EQ(Muestra(f, c.casilla), c.queda);
        EXPECT_EQ(codigoDeLista(), c.queda);
        EXPECT_TRUE(documento.HasFocus() && linea->hasFocus());
        if (c.casilla == 225) {
            EXPECT_EQ(f.lblocul.Caption.get(), c.tomado ? c.queda : tipo);
        }
        if (!c.tomado) {
            EXPECT_EQ(documento.MaxLength.get(), largo);
        }
        if (!c.tecleado.empty()) {
            ASSERT_TRUE(TeclasDelUsuario(c.tecleado));
            EXPECT_TRUE(EventsUntil([&] { return documento.Text.get() == c.documento; }))
                << documento.Text.get();
        }
        EXPECT_EQ(documento.Text.get(), c.documento);
        Foto("Frm937_lista_nombra_" + std::to_string(n), qt_->WindowOf(f));

        Grabar(f);
        const std::map<std::string, std::string> guardadas = Guardadas(f);
        EXPECT_EQ(GuardadaONinguna(guardadas, 225), c.casilla == 225 ? c.queda : "04");
        EXPECT_EQ(GuardadaONinguna(guardadas, 226), c.documento.empty() ? "none" : c.documento);
        if (c.casilla == 209) {
            EXPECT_EQ(GuardadaONinguna(guardadas, 209), c.queda);
        }
    }
}

// A saved return paid by cheque whose e-mail is ABC@X.COM, one call of a screen reader at a time:
// each write is answered yes only when the box then holds the text in its own display form, which
// is the text as written for every box but an amount's and an upper-case code's. The e-mail keeps
// the lower case typed, and so does the cheque number; the cheque number "1,234" is its own text,
// and "1234" after it too, which Grabar stores; the telephone and box 226 (a document number) take
// no amount's separators: answered no, before any key, each keeping its number.
TEST_F(EscrituraBajoGestor, AWriteIsTakenOnlyAsTheBoxShowsWhatIsTypedIntoIt) {
    GrabarConCheque();
    const Params clave{Value(test::kRuc)};
    db().Execute("UPDATE DET SET i_valor = 'ABC@X.COM' WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '580'",
                 clave);
    db().Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA IN ('581', '582')", clave);
    db().Execute("UPDATE DET SET i_valor = 'AB12' WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '012'", clave);
    db().Execute("UPDATE CAB SET nrocheque = 'AB12' WHERE DOC_ID_D = ? AND PERIODO = '2010'", clave);
    Frm937& f = Reabrir();
    ResponderMensajes();
    MostrarPestanas(f.txtmail);
    respondedor_->stop();
    ASSERT_EQ(f.txtmail.Text.get(), "ABC@X.COM");
    ASSERT_EQ(f.FormaDePagoKRM1.nrocheque.get(), "AB12");
    const std::string telefono = f.TxtTelefono.Text.get(), documento = f.txtValor(226).Text.get();
    ASSERT_FALSE(telefono.empty());
    struct Caso {
        std::function<const Control&()> caja;
        std::string consulta, escrito;
        bool tomado;
        std::function<std::string()> queda;
        std::string quedaria;
    };
    auto cheque = [&] { return f.FormaDePagoKRM1.nrocheque.get(); };
    auto texto = [](const TextEditControl& t) { return [&t] { return t.Text.get(); }; };
    const std::vector<Caso> casos = {
        {[&]() -> const Control& { return f.txtmail; }, "description=txtmail", "abc@x.com", true, texto(f.txtmail),
         "abc@x.com"},
        {[&]() -> const Control& { return f.FormaDePagoKRM1; }, numero_, "ab12", true, cheque, "ab12"},
        {[&]() -> const Control& { return f.FormaDePagoKRM1; }, numero_, "1,234", true, cheque, "1,234"},
        {[&]() -> const Control& { return f.FormaDePagoKRM1; }, numero_, "1234", true, cheque, "1234"},
        {[&]() -> const Control& { return f.TxtTelefono; }, "description=TxtTelefono", "1,234,567,890", false,
         texto(f.TxtTelefono), telefono},
        {[&]() -> const Control& { return f.txtValor(226); }, Consulta(226), "87,654,321", false, texto(f.txtValor(226)),
         documento},
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.consulta + " " + c.escrito);
        ResponderMensajes();
        MostrarPestanas(c.caja());
        ASSERT_TRUE(EventsUntil([&] { return W(c.caja())->isVisible(); }));
        test::Events();
        mensajes_.clear();
        const std::string dicho = Correr({"--settext", c.consulta, c.escrito});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        respondedor_->stop();
        EXPECT_EQ(Dijo(dicho, "\nnot set text"), !c.tomado) << dicho;
        EXPECT_EQ(Dijo(dicho, "\nset text"), c.tomado) << dicho;
        EXPECT_EQ(c.queda(), c.quedaria);
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        Foto("Frm937_como_se_muestra_" + std::to_string(n), qt_->WindowOf(f));
    }
    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(GuardadaONinguna(guardadas, 580), "abc@x.com");
    EXPECT_EQ(guardadas.contains("012") ? guardadas.at("012") : "none", "1234");
    EXPECT_EQ(guardadas.contains("028") ? guardadas.at("028") : "none", telefono);
    EXPECT_EQ(GuardadaONinguna(guardadas, 226), documento);
    EXPECT_EQ(ChequeGuardado(f).substr(ChequeGuardado(f).find('/') + 1), "1234");
}

// A partner's entry form (Nuevo on "100 Principales socios"), its Porcentaje 12.50 and its date
// 25/03/2010, the user's focus in the name: "12,345" and "1,000" written into the Porcentaje are
// answered no at once, with no message, the Porcentaje kept. "3" inserted at the start of the date
// (35/03/2010) raises "La Fecha no es Válida."; while that message is open, eight more calls on the
// date are each answered no at once and never run: the date shows what it holds all along, no other
// message follows once it is answered, and the date holds what the first write typed.
TEST_F(EscrituraBajoGestor, CallsOnABoxBehindAMessageAreAnsweredNoAtOnceAndNeverRun) {
    Frm937& f = DeclaracionAbierta();
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));
    respondedor_->stop();
    const std::string porcentaje = "description=TxtValor(265)", fecha = "description=MaskEdBox2";
    std::vector<std::string> dichos, quedan, avisos;
    std::string primera, detras, alFinal, mostradoAlFinal;
    bool detrasContestadas = false, siempreElSuyo = true;
    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        Activa(qt_->WindowOf(d));
        d.TxtValor(265).Text = "12.50";
        d.MaskEdBox2.Text = "25/03/2010";
        TextBox& nombre = d.TxtAccion(10);  // the name
        Clic(nombre);
        ASSERT_TRUE(EventsUntil([&] { return nombre.HasFocus() && W(nombre)->hasFocus(); }));
        auto* caja = qobject_cast<QLineEdit*>(W(d.MaskEdBox2));
        mensajes_.clear();
        ResponderMensajes();
        for (const char* escrito : {"12,345", "1,000"}) {
            dichos.push_back(CorrerEn("frmDetalleSocios", {"--settext", porcentaje, escrito}));
            EXPECT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; }));
            test::Events();
            quedan.push_back(d.TxtValor(265).Text.get());
        }
        respondedor_->stop();
        avisos = mensajes_;

        // Eight calls held until the message shows.
        const auto marca = carpeta_ / "detras_del_mensaje";
        auto script = GuionEnEspera("frmDetalleSocios", marca,
                                    {"--inserttextat", fecha, "0,1,1", "--inserttextat", fecha, "0,1,5",
                                     "--settext", fecha, "15/03/2010", "--deletetext", fecha, "0,2",
                                     "--inserttextat", fecha, "3,1,0", "--settext", fecha, "1503",
                                     "--cuttext", fecha, "0,-1", "--inserttextat", fecha, "6,1,2"});
        ASSERT_FALSE(script->Ended()) << script->Said();
        testing::When([] { return MensajeAbiertoCon(QStringLiteral("Fecha")) != nullptr; },
                      [&] {
                          QMessageBox* box = MensajeAbierto();
                          std::ofstream{marca};
                          detrasContestadas = EventsUntil(
                              [&] {
                                  siempreElSuyo = siempreElSuyo && caja->text().toStdString() == d.MaskEdBox2.Text.get();
                                  return script->Ended();
                              },
                              std::chrono::seconds(20));
                          detrasContestadas = detrasContestadas && MensajeAbierto() == box;
                          Foto("frmDetalleSocios_fecha_mensaje", box);
                          mensajes_.clear();
                          ResponderMensajes();  // any message after it
                          DeclaracionEnVentana::Clic(box->findChildren<QPushButton*>().value(0));
                      });
        primera = CorrerEn("frmDetalleSocios", {"--inserttextat", fecha, "0,1,39"});
        ASSERT_TRUE(EventsUntil(
            [&] { return script->Ended() && gui::ActionsWaiting() == 0 && MensajeAbierto() == nullptr; },
            std::chrono::seconds(150)));
        test::Events();
        if (respondedor_) respondedor_->stop();
        detras = script->Said();
        alFinal = d.MaskEdBox2.Text.get();
        mostradoAlFinal = caja->text().toStdString();
        Foto("frmDetalleSocios_detras_del_mensaje", qt_->WindowOf(d));
        std::filesystem::remove(marca);
        d.Unload();  // unsaved, without the leave question
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    for (const std::string& dicho : dichos) EXPECT_TRUE(Dijo(dicho, "not set text " + porcentaje)) << dicho;
    EXPECT_EQ(quedan, (std::vector<std::string>{"12.50", "12.50"}));
    EXPECT_TRUE(avisos.empty()) << avisos.size() << " " << avisos.front();
    EXPECT_TRUE(Dijo(primera, "inserted text " + fecha)) << primera;
    EXPECT_TRUE(detrasContestadas) << detras;
    EXPECT_TRUE(siempreElSuyo);
    EXPECT_EQ(std::count(detras.begin(), detras.end(), '\n') > 8, true) << detras;
    for (const char* hecho : {"inserted text", "set text", "deleted text", "cut text"})
        EXPECT_FALSE(Dijo(detras, std::string("\n") + hecho + " " + fecha)) << detras;
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.size() << " " << mensajes_.front();
    EXPECT_EQ(alFinal, "35/03/2010");
    EXPECT_EQ(mostradoAlFinal, "35/03/2010");
}

// A new return on "Estados Financieros > Activo": box 303, whose keys open its assistant, takes no
// write: "1500" is answered no at once and opens nothing; two writes sent back to back are both
// answered no, the box showing what it holds while they wait, and no assistant opens.
TEST_F(EscrituraBajoGestor, ABoxWhoseKeysOpenItsAssistantTakesNoWrite) {
    Frm937& f = EnElActivo();
    ASSERT_TRUE(EventsUntil([&] { return Caja(f, 303)->isVisible(); }));
    const std::string tenia = f.txtValor(303).Text.get();
    int asistentes = 0;
    std::function<void()> cerrar = [&] {
        testing::When([this] { return Dialogo("frmAsisCasillasEF") != nullptr; },
                      [&] {
                          ++asistentes;
                          cerrar();
                          Clic(static_cast<frmAsisCasillasEF*>(Dialogo("frmAsisCasillasEF"))->cmdAccion(3));
                      });
    };
    cerrar();
    const std::string uno = Correr({"--settext", Consulta(303), "1500"});
    EXPECT_TRUE(Dijo(uno, "not set text " + Consulta(303))) << uno;
    auto script = Guion({"--settexttwice", Consulta(303), "1500"});
    bool siempreElSuyo = true;
    ASSERT_TRUE(EventsUntil(
        [&] {
            siempreElSuyo = siempreElSuyo && Muestra(f, 303) == f.txtValor(303).Text.get();
            return script->Ended() && gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == nullptr;
        },
        std::chrono::seconds(150)))
        << script->Said();
    test::Events();
    const std::string dos = script->Said();
    EXPECT_TRUE(Dijo(dos, "write 1 answered False")) << dos;
    EXPECT_TRUE(Dijo(dos, "write 2 answered False")) << dos;
    EXPECT_TRUE(siempreElSuyo);
    EXPECT_EQ(asistentes, 0);
    EXPECT_EQ(f.txtValor(303).Text.get(), tenia);
    EXPECT_EQ(Muestra(f, 303), tenia);
    Foto("Frm937_303_sin_escritura", qt_->WindowOf(f));
}

// A new return on "Estados Financieros > Pasivo y Patrimonio": inserts and deletes on box 354 count
// the characters as the box shows them, separators included, and the text asked is read as the box
// reads typed keys: "5" inserted at the end of "1,000" asks 10005, shown 10,005; the last digit
// deleted asks 100. Box 353, which shows its amounts in parentheses, takes "(800)" over "(700)" as
// -800. Every write is answered yes; Grabar stores the last amounts.
TEST_F(EscrituraBajoGestor, InsertsAndDeletesInAnAmountCountTheTextAsShown) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    MostrarPestanas(f.txtValor(354));
    ASSERT_TRUE(EventsUntil([&] { return Caja(f, 354)->isVisible(); }));
    respondedor_->stop();
    struct Caso {
        int casilla;
        std::string antes;  // written first
        std::string llamada, argumento;
        std::string muestra;
    };
    const std::vector<Caso> casos = {
        {354, "1000", "--inserttextat", "5,1,5", "10,005"}, {354, "1000", "--deletetext", "4,5", "100"},
        {354, "12345", "--inserttextat", "6,1,6", "123,456"}, {354, "12345", "--inserttextat", "4,1,9", "123,945"},
        {354, "12345", "--deletetext", "5,6", "1,234"},      {354, "4123", "--inserttextat", "5,1,7", "41,237"},
        {354, "4123", "--deletetext", "0,1", "123"},        {354, "1000", "--inserttextat", "0,1,2", "21,000"},
        {353, "(700)", "--settext", "(800)", "(800)"},      {353, "", "--settext", "(700)", "(700)"},
    };
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(std::to_string(c.casilla) + " " + c.antes + " " + c.llamada + " " + c.argumento);
        if (!c.antes.empty()) {
            const std::string primero = Correr({"--settext", Consulta(c.casilla), c.antes});
            EXPECT_TRUE(Dijo(primero, "\nset text " + Consulta(c.casilla))) << primero;
        }
        const std::string dicho = Correr({c.llamada, Consulta(c.casilla), c.argumento});
        ASSERT_TRUE(EventsUntil([] { return gui::ActionsWaiting() == 0; }));
        test::Events();
        EXPECT_FALSE(Dijo(dicho, "\nnot ")) << dicho;
        EXPECT_EQ(f.txtValor(c.casilla).Text.get(), c.muestra);
        EXPECT_EQ(Muestra(f, c.casilla), c.muestra);
    }
    Foto("Frm937_importes_como_se_muestran", qt_->WindowOf(f));
    Grabar(f);
    const std::map<std::string, std::string> guardadas = Guardadas(f);
    EXPECT_EQ(GuardadaONinguna(guardadas, 354), "21000");
    EXPECT_EQ(GuardadaONinguna(guardadas, 353), "-700");
}

// A new return of kRuc with a line of box 103's assistant and a phone; a screen reader writes into
// the taxpayer list's edit line the number of a taxpayer of the list without a return. The write is
// answered yes once the taxpayer is taken as a click on its entry takes it, and the window and the
// database agree: the list, the name and the status of the window are the new taxpayer's, box 103
// is empty, and nothing of kRuc's unsaved return is left (its line, DET 520, its header). Grabar
// stores the new taxpayer's return without box 103 and without DET 520. A picture after the write.
TEST_F(EscrituraBajoGestor, ATaxpayerWrittenIntoTheListIsTakenWholeAndTheDatabaseAgreesWithTheWindow) {
    const std::string otro = "20700002111";
    Frm937& f = NuevaConLinea103();
    ASSERT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '520'", {test::kRuc}),
              std::vector<std::string>{"300|"});
    EXPECT_TRUE(EscribirRuc(otro));
    EXPECT_EQ(mensajes_, std::vector<std::string>{});
    EXPECT_EQ(f.sRuc, otro);
    EXPECT_TRUE(f.CmbRuc.Text.get().starts_with(otro)) << f.CmbRuc.Text.get();
    EXPECT_EQ(f.txtValor(103).Text.get(), "");
    EXPECT_EQ(f.TxtTelefono.Text.get(), "4567890");
    for (const char* tabla : {"TMPF945ADICDEDUC", "DET", "CAB"})
        EXPECT_EQ(Filas("SELECT count(*) FROM " + std::string(tabla) + " WHERE DOC_ID_D = ?", {test::kRuc}),
                  0)
            << tabla;
    Foto("Frm937_contribuyente_escrito", qt_->WindowOf(f));

    MostrarPestanas(f.CmdGrabar);
    Grabar(f);
    EXPECT_EQ(FilasDe("SELECT CASILLA FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('103', '520')", {otro}),
              std::vector<std::string>{});
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '028'", {otro}),
              std::vector<std::string>{"4567890|"});
}

// A new return of kRuc (every identification question answered No) with a line of 1500 less 1200
// in box 103's assistant and 4567890 typed into Teléfono, where the user's focus stays; kOtroRuc has
// a saved return. A screen reader writes into the edit line of the taxpayer list (CmbRuc): a number
// that names no taxpayer of the list, then kOtroRuc's entry as the list shows it ("RUC  name"), are
// each answered no, the second after "La declaración que desea registrar ya existe..." once, and
// change nothing: the window, the form's remembered answers, every row of the database. Grabar then
// stores kRuc's return with box 103 and its line (DET 520). A taxpayer of the list without a
// return, written by its number, is then taken as a click on its entry takes it: answered yes with
// no message, the list, the name and the return are its own, box 103 empty; Salir and Sí store
// its return. The tabs open after the refusals as before. Pictures after each write.
TEST_F(EscrituraBajoGestor, TheTaxpayerListTakesAWriteAsAWholeChoiceDecidedBeforeAnyKey) {
    const std::string yaExiste =
        "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
        "contribuyente.";
    const std::string sinDeclaracion = "20700002111";
    Cabecera(test::kOtroRuc);
    Frm937& f = NuevaConLinea103();
    ASSERT_EQ(f.sRuc, test::kRuc);
    auto* combo = qobject_cast<QComboBox*>(W(f.CmbRuc));
    ASSERT_NE(combo, nullptr);
    int otra = -1;
    for (int i = 0; i < f.CmbRuc.ListCount(); ++i)
        if (f.CmbRuc.List(i).starts_with(test::kOtroRuc)) otra = i;
    ASSERT_GE(otra, 0);
    auto ventana = [&] {
        return std::vector<std::string>{f.CmbRuc.Text.get(),
                                        combo->currentText().toStdString(),
                                        f.TxtRazon.Text.get(),
                                        f.sDeclaracionNueva,
                                        f.sRuc,
                                        f.sRucTomada,
                                        f.bRechazoDicho ? "told" : "not told",
                                        f.txtValor(103).Text.get(),
                                        f.TxtTelefono.Text.get(),
                                        f.ActiveControl() ? f.ActiveControl()->FullName() : "no focus"};
    };
    auto escribir = [&](const std::string& texto) { return EscribirRuc(texto); };

    struct Rehusado {
        std::string escrito, mensaje;
    };
    const std::vector<Rehusado> rehusados = {
        {"20999999991", ""},
        {VisibleText(f.CmbRuc.List(otra)), yaExiste},
    };
    for (std::size_t n = 0; n < rehusados.size(); ++n) {
        const Rehusado& r = rehusados[n];
        SCOPED_TRACE(r.escrito);
        const std::vector<std::string> antes = ventana();
        const auto base = Volcado();
        EXPECT_FALSE(escribir(r.escrito));
        EXPECT_EQ(mensajes_,
                  r.mensaje.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.mensaje});
        EXPECT_EQ(ventana(), antes);
        EXPECT_TRUE(Volcado() == base) << ::testing::PrintToString(Diferencias(base, Volcado()));
        Foto("Frm937_contribuyente_rehusado_" + std::to_string(n), qt_->WindowOf(f));
    }

    // The tabs open as before.
    mensajes_.clear();
    ClicPestana(f.SSTab1, 2);
    EXPECT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 2; }));
    EXPECT_EQ(mensajes_, std::vector<std::string>{});
    ClicPestana(f.SSTab1, 0);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 0; }));

    MostrarPestanas(f.CmdGrabar);
    Grabar(f);
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('103', '520') "
                      "ORDER BY val(CASILLA)",
                      {test::kRuc}),
              (std::vector<std::string>{"103|300|", "520|300|"}));
    EXPECT_EQ(FilasDe("SELECT casilla, mto_adic_deduc FROM F945ADICDEDUC WHERE DOC_ID_D = ?", {test::kRuc}),
              std::vector<std::string>{"520|300|"});

    MostrarPestanas(f.TxtTelefono);
    EXPECT_TRUE(escribir(sinDeclaracion));
    EXPECT_EQ(mensajes_, std::vector<std::string>{});
    EXPECT_EQ(f.sRuc, sinDeclaracion);
    EXPECT_EQ(f.sRucTomada, sinDeclaracion);
    EXPECT_EQ(f.sDeclaracionNueva, "S");
    EXPECT_TRUE(f.CmbRuc.Text.get().starts_with(sinDeclaracion)) << f.CmbRuc.Text.get();
    EXPECT_EQ(Trim(f.TxtRazon.Text.get()), Trim(Mid(f.CmbRuc.Text.get(), 16, 50)));
    EXPECT_EQ(f.txtValor(103).Text.get(), "");
    Foto("Frm937_contribuyente_tomado", qt_->WindowOf(f));

    // Salir and Sí store the return of the taxpayer taken.
    Responder(vbYes);
    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded(); }));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), "¿La declaración ha sido modificada, desea guardar los cambios?");
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", {sinDeclaracion}), 1);
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '028'", {sinDeclaracion}),
              std::vector<std::string>{"4567890|"});
}

}  // namespace
}  // namespace qz
