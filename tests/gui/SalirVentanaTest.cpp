// Leaving a saved return after a save, in its real window on a virtual display: a change of the
// payment control (the cheque number typed with the real keys, the kind clicked) or a click on an
// option or check box after Grabar makes Salir ask the real question; Sí stores the change, No
// keeps the stored value; after Grabar with nothing changed Salir asks nothing. Under a window
// manager, lines moved behind box 476 under the same total ask on Salir, the close box and
// Alt+F4; the zone list's blank entry chosen with one Down on a return without a zone asks on
// none of them, two Downs ask; a location code that box 812 refuses, typed and the box not left, is
// refused by the save that Sí starts on each of them, nothing stored. The stored rows are read after
// each leave; pictures of each changed window and of each question stay in the test's working
// folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "details/annexes/frmPerGan.h"
#include "details/registers/frmDetalleSocios.h"
#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/PartesEnVentana.h"
#include "tests/gui/RegistroEnVentana.h"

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

// The reported trial under a window manager (openbox, its own configuration folder): the saved
// return with box 476 at 300, all of it "Ingresos Inafectos"; Grabar; Enter on box 476, the amount
// moved to the other line with the keys and Aceptar, the box still 300. Salir answered Sí stores
// the move; moved back, the title bar's close box answered No keeps it; moved back again, Alt+F4
// answered Sí stores that.
class DistribucionAlSalirEnVentana : public test::RegistroEnVentana {
  protected:
    void SetUp() override {
        RegistroEnVentana::SetUp();
        if (!qt_) return;
        if (!HayXdotool() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            QZ_SIN_HERRAMIENTA() << "openbox and xdotool are needed";
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_->Name()));
        const QString propia = QString::fromStdString((inst.Carpeta() / "wm").string());
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            entorno.insert(QString::fromLatin1(v), propia);
        gestor_.setProcessEnvironment(entorno);
        gestor_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(gestor_.waitForStarted());
        // Running once it names its check window on the root.
        ASSERT_TRUE(test::EventsUntil([&] {
            QProcess p;
            p.setProcessEnvironment(entorno);
            p.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return p.waitForFinished() && p.readAllStandardOutput().contains("window id");
        }));
    }
    void TearDown() override {
        if (gestor_.state() != QProcess::NotRunning) {
            gestor_.terminate();
            if (!gestor_.waitForFinished(10000)) gestor_.kill();
            gestor_.waitForFinished();
        }
        RegistroEnVentana::TearDown();
    }

    // The form's window active, framed and settled.
    void Activa(Frm937& f) {
        QWidget* ventana = qt_->WindowOf(f);
        ASSERT_TRUE(test::Asentada(ventana));
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeWindow() == ventana && ventana->frameGeometry() != ventana->geometry();
        }));
    }
    // Enter on box 476; in its window the amount moved from line `de` to line `a` with the keys,
    // Aceptar clicked. A picture of the window before Aceptar.
    void Mover(Frm937& f, int de, int a, const std::string& foto) {
        AlAbrir<frmPerGan>("frmPerGan", [&](frmPerGan& d) {
            QWidget* ventana = qt_->WindowOf(d);
            EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Otros Ingresos No Gravados"));
            for (auto [i, texto] : {std::pair{de, QString()}, std::pair{a, QStringLiteral("300")}}) {
                QWidget* w = W(d.TxtMonto(i));
                DeclaracionEnVentana::Clic(w);
                ASSERT_TRUE(EventsUntil([&] { return w->hasFocus(); })) << i;
                QTest::keyClick(w, Qt::Key_End);
                while (!qobject_cast<QLineEdit*>(w)->text().isEmpty()) QTest::keyClick(w, Qt::Key_Backspace);
                QTest::keyClicks(w, texto);
                test::Events();
            }
            EXPECT_TRUE(EventsUntil([&] { return d.TxtTotal.Text.get() == "300"; })) << d.TxtTotal.Text.get();
            Foto(foto, ventana);
            Clic(d.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        MostrarPestanas(f.txtValor(476));
        QWidget* caja = W(f.txtValor(476));
        DeclaracionEnVentana::Clic(caja);
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
        const std::size_t antes = abiertos_.size();
        ASSERT_TRUE(TeclasReales("Return"));
        ASSERT_TRUE(EventsUntil(
            [&] { return QApplication::activeModalWidget() == nullptr && abiertos_.size() > antes; }));
        EXPECT_EQ(f.txtValor(476).Text.get(), "300");
    }
    // Grabar clicked and its message answered; then every message answered with `respuesta`,
    // pictures of them named after `fotos`.
    void Grabar(Frm937& f, int respuesta, const std::string& fotos) {
        if (respondedor_) respondedor_->stop();
        mensajes_.clear();
        fotoMensajes_.clear();
        ResponderMensajes();
        MostrarPestanas(f.CmdGrabar);
        Clic(f.CmdGrabar);
        ASSERT_TRUE(
            EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
        ASSERT_FALSE(f.bErrorGrabacion);
        respondedor_->stop();
        mensajes_.clear();
        ResponderMensajes(respuesta);
        fotoMensajes_ = fotos;
    }
    std::string Lineas() {
        std::string r;
        for (const std::string& fila :
             FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('430', '431') "
                     "ORDER BY CASILLA",
                     {kRuc}))
            r += fila;
        return r;
    }

    QProcess gestor_;
};

TEST_F(DistribucionAlSalirEnVentana, AnAmountMovedUnderTheSameTotalIsAskedAboutHoweverTheReturnIsLeft) {
    Frm937& f = GrabadaEnVentana([](Frm937& n) {
        // Balance-sheet amounts below a thousand: a box shown "1,000" is rewritten when entered.
        for (auto [casilla, monto] :
             {std::pair{300, "500"}, {330, "500"}, {331, "300"}, {344, "200"}, {358, "500"}})
            test::Poner(n, casilla, monto);
        n.txtValor(476).Text = "300";  // with the boxes that follow it
        n.Run().gaDistribucion(476, 430) = "300";
    });
    ASSERT_EQ(Lineas(), "430|300|");
    Activa(f);

    // Salir, Sí.
    Grabar(f, vbYes, "Distribucion_salir_pregunta");
    Mover(f, 0, 1, "Distribucion_476_movida");
    Foto("Distribucion_476_aceptada", qt_->ContentOf(f));
    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);  // then the save's own
    EXPECT_EQ(Lineas(), "431|300|");

    // The close box of the title bar, No.
    Frm937& g = Reabrir();
    Activa(g);
    Grabar(g, vbNo, "Distribucion_cierre_pregunta");
    Mover(g, 1, 0, "Distribucion_476_devuelta");
    QWidget* ventana = qt_->WindowOf(g);
    const QRect marco = ventana->frameGeometry();
    const int titulo = ventana->geometry().top() - marco.top();
    ASSERT_GT(titulo, 0);
    ASSERT_TRUE(test::Xdotool(display_->Name(), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                 QString::number(marco.right() - titulo / 2 - 2),
                                                 QString::number(marco.top() + titulo / 2),
                                                 QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(EventsUntil([&] { return !g.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_, std::vector<std::string>{kPregunta});
    EXPECT_EQ(Lineas(), "431|300|");

    // Alt+F4, Sí.
    Frm937& h = Reabrir();
    Activa(h);
    Grabar(h, vbYes, "Distribucion_altf4_pregunta");
    Mover(h, 1, 0, "Distribucion_476_otra_vez");
    Activa(h);
    ASSERT_TRUE(TeclasReales("alt+F4"));
    ASSERT_TRUE(EventsUntil([&] { return !h.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);
    EXPECT_EQ(Lineas(), "430|300|");
}

// The reported trial on a laptop's screen under a window manager (openbox): the saved return with
// box 461 at 5000, shown "5,000", opened again; the tabs "Estados Financieros" and "Estado de
// Gan. y Pérdidas" clicked, which puts the focus on box 461 ("5000"); then Salir, the title bar's
// close box and Alt+F4 in turn ask nothing and leave the stored return as saved, its header's
// date, state and number too. Box 461 typed over then asks, and Sí stores it.
class MiradaEnVentana : public SalirEnVentana {
  protected:
    MiradaEnVentana() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }
    // The form's window active, framed by the window manager and settled.
    void Activa(Frm937& f) {
        QWidget* ventana = qt_->WindowOf(f);
        ASSERT_TRUE(test::Asentada(ventana));
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeWindow() == ventana && ventana->frameGeometry() != ventana->geometry();
        }));
    }
    enum class Salida { Salir, Cierre, AltF4 };
    static std::string Nombre(Salida salida) {
        return salida == Salida::Salir ? "Salir" : salida == Salida::Cierre ? "cierre" : "altf4";
    }
    // Leaves by Salir, the title bar's close box or Alt+F4; waits until the form has gone.
    void Dejar(Frm937& f, Salida salida) {
        if (salida == Salida::Salir) {
            Salir(f);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Pedir(f, salida));
        ASSERT_TRUE(
            EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    }
    // Asks to leave: a real click on Salir or on the title bar's close box, or Alt+F4.
    void Pedir(Frm937& f, Salida salida) {
        QWidget* ventana = qt_->WindowOf(f);
        if (salida == Salida::Salir) {
            MostrarPestanas(f.CmdCancelar);
            QWidget* salir = W(f.CmdCancelar);
            ASSERT_TRUE(ClicReal(salir, salir->rect().center()));
        } else if (salida == Salida::Cierre) {
            const QRect marco = ventana->frameGeometry();
            const int titulo = ventana->geometry().top() - marco.top();
            ASSERT_GT(titulo, 0);
            ASSERT_TRUE(test::Xdotool(
                display_->Name(),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                 QString::number(marco.right() - titulo / 2 - 2), QString::number(marco.top() + titulo / 2),
                 QStringLiteral("click"), QStringLiteral("1")}));
        } else {
            ASSERT_TRUE(TeclasReales("alt+F4"));
        }
    }
    std::string Cabecera() { return Guardado("SELECT fec_pro, estado, cNumero FROM CAB WHERE DOC_ID_D = ?"); }
    // Left without a question: the header and the stored rows as they were.
    void NadaPreguntado(const std::string& cabecera, const std::map<std::string, std::vector<std::string>>& grabado) {
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        EXPECT_EQ(Cabecera(), cabecera);
        EXPECT_EQ(VolcadoGrabado(), grabado) << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));
    }
    // The income statement's tab clicked from the outside in: the focus lands on box 461.
    void Mirar(Frm937& f, const std::string& foto) {
        MostrarPestanas(f.txtValor(461));
        ASSERT_TRUE(EventsUntil([&] { return W(f.txtValor(461))->hasFocus(); }));
        EXPECT_EQ(f.txtValor(461).Text.get(), "5000");
        Foto(foto, qt_->ContentOf(f));
    }
};

TEST_F(MiradaEnVentana, AFocusThatShowsABoxWithoutSeparatorsAsksNothingOnLeaving) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& n) { n.txtValor(461).Text = "5000"; });
    ASSERT_EQ(Det("461"), "5000|");
    // An earlier date, so that a rewritten header shows.
    db().Execute("UPDATE CAB SET fec_pro = '02/01/2011' WHERE DOC_ID_D = ?", {std::string(kRuc)});
    const auto grabado = VolcadoGrabado();
    const std::string cabecera = Cabecera();

    for (Salida salida : {Salida::Salir, Salida::Cierre, Salida::AltF4}) {
        const std::string que = Nombre(salida);
        SCOPED_TRACE(que);
        Frm937& f = Reabrir();
        Activa(f);
        ASSERT_EQ(f.txtValor(461).Text.get(), "5,000");
        Responder(vbYes);  // a question would be answered Sí, as a user who learnt to
        fotoMensajes_ = "Mirada_" + que + "_pregunta";
        Mirar(f, "Mirada_" + que);
        ASSERT_NO_FATAL_FAILURE(Dejar(f, salida));
        NadaPreguntado(cabecera, grabado);
    }

    // Box 461 typed over with the real keys: Salir asks, and Sí stores it.
    Frm937& g = Reabrir();
    Activa(g);
    Responder(vbYes);
    Mirar(g, "Mirada_cambio");
    ASSERT_TRUE(TeclasReales("ctrl+a 6 0 0 0"));
    ASSERT_TRUE(EventsUntil([&] { return g.txtValor(461).Text.get() == "6000"; }))
        << g.txtValor(461).Text.get();
    Salir(g);
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);  // then the save's own
    EXPECT_EQ(Det("461"), "6000|");
}

// The reported trial on a laptop's screen under openbox: a saved return without a zone; the tab
// "Información General" clicked and the zone list clicked; one Down with the real keys chooses its
// blank entry, which gives box 209 two blanks. Salir, the title bar's close box and Alt+F4 in turn
// ask nothing and leave the stored return as saved. Two Downs choose the first zone: Salir asks,
// and Sí stores its code in box 209.
TEST_F(MiradaEnVentana, TheZoneListsBlankEntryChosenWithOneDownAsksNothingOnLeaving) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada();
    ASSERT_EQ(Det("209"), "(none)");
    const auto grabado = VolcadoGrabado();
    const std::string cabecera = Cabecera();
    // Down pressed `veces` on the zone list, clicked first; a picture named `foto`.
    auto abajo = [&](Frm937& f, int veces, const std::string& foto) {
        MostrarPestanas(f.CmbZona);
        auto* combo = qobject_cast<QComboBox*>(W(f.CmbZona));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(f.CmbZona.ListIndex.get(), -1);
        Clic(combo->lineEdit());
        ASSERT_TRUE(EventsUntil([&] { return f.CmbZona.HasFocus() && combo->hasFocus(); }));
        for (int i = 0; i < veces; ++i) ASSERT_TRUE(TeclasReales("Down"));
        ASSERT_TRUE(EventsUntil([&] { return f.CmbZona.ListIndex.get() == veces - 1; }))
            << f.CmbZona.ListIndex.get();
        Foto(foto, qt_->ContentOf(f));
    };

    for (Salida salida : {Salida::Salir, Salida::Cierre, Salida::AltF4}) {
        const std::string que = Nombre(salida);
        SCOPED_TRACE(que);
        Frm937& f = Reabrir();
        Activa(f);
        Responder(vbYes);
        fotoMensajes_ = "Zona_blanco_" + que + "_pregunta";
        ASSERT_NO_FATAL_FAILURE(abajo(f, 1, "Zona_blanco_" + que));
        EXPECT_EQ(f.txtValor(209).Text.get(), "  ");
        ASSERT_NO_FATAL_FAILURE(Dejar(f, salida));
        NadaPreguntado(cabecera, grabado);
    }

    Frm937& g = Reabrir();
    Activa(g);
    Responder(vbYes);
    fotoMensajes_ = "Zona_primera_pregunta";
    ASSERT_NO_FATAL_FAILURE(abajo(g, 2, "Zona_primera"));
    const std::string codigo = Trim(g.txtValor(209).Text.get());
    ASSERT_FALSE(codigo.empty());
    EXPECT_EQ(codigo, Trim(Right(g.CmbZona.List(1), 2)));
    Salir(g);
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);  // then the save's own
    EXPECT_EQ(Det("209"), codigo + "|");
}

// The reported trial on a laptop's screen under openbox: a saved return under the Amazon law, its
// fiscal domicile in zone 2 at location 160701, opened again; a real click into the location box,
// Ctrl+A and 250107 (a location of zone 1) typed, the box not left. A real click on Salir, on the
// title bar's close box and Alt+F4 in turn ask the question; its Sí shows the box's own message,
// and the form stays with 160701 back in the box and the focus in it, nothing stored. Left then by
// Salir, No: DET 812 holds 160701.
TEST_F(MiradaEnVentana, ALocationCodeThatBox812RefusesIsStoredByNoWayOfLeaving) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& g) {
        g.OptLeyAmazonia(1).Value = true;
        g.OptDomFiscal(1).Value = true;
        g.OptZona(1).Value = true;
        g.TxtUbigeo.Text = "160701";
        for (TextBox* t : {&g.TxtOfReg, &g.TxtFicha, &g.TxtFolio, &g.TxtAsiento, &g.TxtActFijAmazonia})
            t->Text = "1";
    });
    ASSERT_EQ(Det("812"), "160701|");
    const auto grabado = VolcadoGrabado();

    for (Salida salida : {Salida::Salir, Salida::Cierre, Salida::AltF4}) {
        const std::string que = Nombre(salida);
        SCOPED_TRACE(que);
        Frm937& f = Reabrir();
        Activa(f);
        MostrarPestanas(f.TxtUbigeo);
        auto* linea = qobject_cast<QLineEdit*>(W(f.TxtUbigeo));
        ASSERT_NE(linea, nullptr);
        ASSERT_TRUE(ClicReal(linea, linea->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtUbigeo.HasFocus() && linea->hasFocus(); }));
        ASSERT_TRUE(TeclasReales("ctrl+a 2 5 0 1 0 7"));
        ASSERT_TRUE(EventsUntil([&] { return f.TxtUbigeo.Text.get() == "250107"; }))
            << f.TxtUbigeo.Text.get();
        Foto("Ubigeo_" + que + "_tecleado", qt_->ContentOf(f));

        Responder(vbYes);
        fotoMensajes_ = "Ubigeo_" + que + "_mensaje";
        ASSERT_NO_FATAL_FAILURE(Pedir(f, salida));
        ASSERT_TRUE(EventsUntil(
            [&] { return mensajes_.size() >= 2 && QApplication::activeModalWidget() == nullptr; }));
        test::Events();
        EXPECT_EQ(mensajes_, (std::vector<std::string>{kPregunta, kUbigeoFueraDeLista}));
        EXPECT_EQ(Det("812"), "160701|");
        EXPECT_EQ(VolcadoGrabado(), grabado)
            << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));
        if (!f.IsLoaded()) {
            ADD_FAILURE() << "the form has gone";
            continue;
        }
        EXPECT_EQ(f.TxtUbigeo.Text.get(), "160701");
        EXPECT_EQ(linea->text().toStdString(), "160701");
        EXPECT_TRUE(EventsUntil([&] { return f.TxtUbigeo.HasFocus() && linea->hasFocus(); }));
        Foto("Ubigeo_" + que + "_rehusado", qt_->ContentOf(f));

        Responder(vbNo);
        Salir(f);
        EXPECT_EQ(Det("812"), "160701|");
    }
}

// The reported trial on a laptop's screen under a window manager (openbox): a saved return with a
// partner typed through its dialog, opened again; the partners' list shown, the partner's row
// clicked, Modificar clicked, and in the dialog Alt+G (Grabar) with nothing changed. Salir then
// asks nothing and the stored return stays as saved, byte for byte. The name typed over in the
// dialog with the real keys is asked about on Salir, and Sí stores it.
class SocioEnVentana : public test::RegistroEnVentana {
  protected:
    SocioEnVentana() { conGestor_ = true; }
    // The form's window active, framed by the window manager and settled.
    void Activa(Frm937& f) {
        QWidget* ventana = qt_->WindowOf(f);
        ASSERT_TRUE(test::Asentada(ventana));
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeWindow() == ventana && ventana->frameGeometry() != ventana->geometry();
        }));
    }
    // The partner's row clicked in the list and Modificar clicked; `pasos` in its dialog, active.
    void Modificar(Frm937& f, const std::function<void(frmDetalleSocios&)>& pasos) {
        ModificarFila<frmDetalleSocios>(f.grdPricipalesSocios, QStringLiteral("40112233"), f.cmdSocios(1),
                                        "frmDetalleSocios", [&](frmDetalleSocios& d) {
                                            EXPECT_EQ(d.TxtAccion(10).Text.get(), "PEREZ ROJAS JUAN");
                                            pasos(d);
                                        });
    }
    std::string Nombre() {
        const std::vector<std::string> f = FilasDe(
            "SELECT des_nom_razon FROM F935SOCIOS WHERE DOC_ID_D = ? AND nro_doc_socio = '40112233'", {kRuc});
        return f.empty() ? std::string("(none)") : f.front();
    }
};

TEST_F(SocioEnVentana, APartnerSavedUnchangedAsksNothingOnLeavingAndANameTypedIsAskedAbout) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    // The partner as its dialog writes it.
    GrabarAprobada([this](Frm937&) {
        Fila("TMPF935SOCIOS", kRuc,
             {{"tipo_socio", "01"},
              {"tipo_doc_socio", 1},
              {"nro_doc_socio", "40112233"},
              {"des_nom_razon", "PEREZ ROJAS JUAN"},
              {"fec_nac_socio", Value(Date{1970, 3, 15})},
              {"cod_pais", ""},
              {"porcentaje", "12.5"},
              {"fec_cosnt_socio", Value(Date{2001, 2, 1})},
              {"cnumero", "000000"}});
    });
    ASSERT_EQ(Nombre(), "PEREZ ROJAS JUAN|");
    const auto grabado = VolcadoGrabado();
    // Salir clicked; waits until the form has gone.
    auto salir = [&](Frm937& d) {
        MostrarPestanas(d.CmdCancelar);
        Clic(d.CmdCancelar);
        ASSERT_TRUE(
            EventsUntil([&] { return !d.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
    };

    Frm937& f = Reabrir();
    Activa(f);
    ResponderMensajes();
    Modificar(f, [&](frmDetalleSocios& d) {
        Foto("Socio_sin_cambio", qt_->WindowOf(d));
        ASSERT_TRUE(TeclasReales("alt+g"));
    });
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    Responder(vbYes);  // a question would be answered Sí, as a user who learnt to
    fotoMensajes_ = "Socio_salir_pregunta";
    salir(f);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(VolcadoGrabado(), grabado) << ::testing::PrintToString(Diferencias(grabado, VolcadoGrabado()));

    // The name typed over: Salir asks, and Sí stores it.
    Frm937& g = Reabrir();
    Activa(g);
    Responder(vbOK);
    Modificar(g, [&](frmDetalleSocios& d) {
        Clic(d.TxtAccion(10));
        ASSERT_TRUE(EventsUntil([&] { return W(d.TxtAccion(10))->hasFocus(); }));
        ASSERT_TRUE(TeclasReales("ctrl+a a n a"));
        ASSERT_TRUE(EventsUntil([&] { return d.TxtAccion(10).Text.get() == "ANA"; }))
            << d.TxtAccion(10).Text.get();
        Foto("Socio_cambio", qt_->WindowOf(d));
        ASSERT_TRUE(TeclasReales("alt+g"));
    });
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    Responder(vbYes);
    fotoMensajes_ = "Socio_cambio_pregunta";
    salir(g);
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), kPregunta);  // then the save's own
    EXPECT_EQ(Nombre(), "ANA|");
}

}  // namespace
}  // namespace qz
