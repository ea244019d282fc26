// Box 142 of the return form in its real window on a virtual display of 1366 x 768 under a window
// manager (openbox), with the real keys (xdotool): box 481 edited key by key and left by Tab, or
// saved by Alt+G with the focus still in it, keeps box 142 while it keeps an amount, and rubbed out
// closes box 142 with the amount told; the mining and hydrocarbon lists' buttons that change no
// annex row (Nuevo left untouched, Modificar and Eliminar on an empty list) leave box 142 as it
// was. Grabar stores what the window shows. Pictures stay in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "details/annexes/frmDetalleHidrocarburos.h"
#include "details/annexes/frmDetalleMineras.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

// The program's message boxes, noted as each shows.
class MensajesVistos : public QObject {
  public:
    MensajesVistos() { qApp->installEventFilter(this); }
    ~MensajesVistos() override { qApp->removeEventFilter(this); }
    MensajesVistos(const MensajesVistos&) = delete;
    MensajesVistos& operator=(const MensajesVistos&) = delete;
    std::vector<QPointer<QMessageBox>> cajas;
    std::vector<std::string> textos;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("qzMsgBox"))
            if (auto* caja = qobject_cast<QMessageBox*>(o); caja && std::find(cajas.begin(), cajas.end(), caja) == cajas.end()) {
                cajas.push_back(caja);
                textos.push_back(caja->text().toStdString());
            }
        return false;
    }
};

class Casilla142EnVentana : public test::RegistroEnVentana {
  protected:
    Casilla142EnVentana() { conGestor_ = true; }

    std::string Det(const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    }
    // A saved return (`cambio` made before its save) with box 142 = 500, reopened in its window.
    Frm937& Guardada(const std::function<void(Frm937&)>& cambio) {
        for (const char* t : {"CAB", "DET"}) db().Execute(std::string("DELETE FROM ") + t);
        run.desktop = &inst.desk;  // the save without a window
        Frm937& f = DeclaracionAbierta([&](Frm937& a) {
            cambio(a);
            a.txtValor(142).Text = "500";
        });
        EXPECT_EQ(Det("142"), "500");
        Activa(qt_->WindowOf(f));
        return f;
    }
    // The box clicked into: it has the focus.
    void Entrar(const Control& c) {
        MostrarPestanas(c);
        QWidget* w = W(c);
        ASSERT_TRUE(ClicReal(w, w->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus() && c.HasFocus(); })) << c.FullName();
    }
    // Box 142 shown, open, holding 500.
    void Abierta500(Frm937& f) {
        EXPECT_EQ(f.txtValor(142).Text.get(), "500");
        EXPECT_TRUE(f.txtValor(142).Enabled.get());
        EXPECT_TRUE(W(f.txtValor(142))->isEnabled());
    }
    // A saved return with 481 = 1000 and 142 = 500, box 481 clicked into and rubbed out by End and six
    // Backspaces, not left: box 142 untouched so far.
    Frm937& Borrado481() {
        Frm937& f = Guardada([](Frm937& a) { a.txtValor(481).Text = "1000"; });
        Abierta500(f);
        Responder(vbOK);
        Entrar(f.txtValor(481));
        EXPECT_TRUE(TeclasReales("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"));
        EXPECT_TRUE(EventsUntil([&] { return f.txtValor(481).Text.get().empty(); }))
            << f.txtValor(481).Text.get();
        Abierta500(f);
        return f;
    }
    // The messages about box 142.
    long Sobre142() const {
        return std::count_if(mensajes_.begin(), mensajes_.end(),
                             [](const std::string& m) { return m.find("casilla 142") != std::string::npos; });
    }
    // Grabar clicked (or pressed by Alt+G with `alt`), its messages answered, the form left open.
    void Grabar(Frm937& f, bool alt = false) {
        const std::size_t antes = mensajes_.size();
        if (alt)
            ASSERT_TRUE(TeclasReales("alt+g"));
        else
            Clic(f.CmdGrabar);
        ASSERT_TRUE(EventsUntil([&] {
            return mensajes_.size() > antes && QApplication::activeModalWidget() == nullptr &&
                   !f.bErrorGrabacion && mensajes_.back().find("grabada") != std::string::npos;
        })) << ::testing::PrintToString(mensajes_);
    }
};

// Box 481 = 1000 with box 142 = 500: End, Backspace six times, then an amount typed or none, then
// Tab, or Alt+G with the focus still in the box.
TEST_F(Casilla142EnVentana, Box481EditedByKeysKeepsBox142UntilItsAmountIsGone) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* nombre;
        const char* teclas;  // after End and six Backspaces
        bool alt;            // Alt+G in the box, else Tab then Grabar
        const char* c481;    // DET 481 after Grabar
        bool queda;          // box 142 keeps 500
    };
    const Caso casos[] = {
        {"2000_tab", "2 0 0 0 Tab", false, "2000", true},
        {"vacia_tab", "Tab", false, "", false},
        {"2000_alt_g", "2 0 0 0", true, "2000", true},
        {"vacia_alt_g", "", true, "", false},
    };
    const std::string eliminada = std::string(kCasilla142Eliminada) + " (500).";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Frm937& f = Borrado481();  // the keys change nothing of box 142
        ASSERT_TRUE(f.txtValor(481).Text.get().empty());
        if (*c.teclas) ASSERT_TRUE(TeclasReales(c.teclas));
        if (!c.alt) {
            ASSERT_TRUE(EventsUntil([&] {
                return !f.txtValor(481).HasFocus() && QApplication::activeModalWidget() == nullptr &&
                       (c.queda || !mensajes_.empty());
            }));
            EXPECT_EQ(f.txtValor(481).Text.get(), *c.c481 ? "2,000" : "");
            if (c.queda) Abierta500(f);
            EXPECT_EQ(mensajes_, c.queda ? std::vector<std::string>{} : std::vector<std::string>{eliminada});
            Foto(std::string("Casilla142_") + c.nombre, qt_->WindowOf(f));
        }
        Grabar(f, c.alt);
        ASSERT_FALSE(mensajes_.empty());
        EXPECT_EQ(mensajes_.front() == eliminada, !c.queda) << mensajes_.front();
        EXPECT_EQ(std::count(mensajes_.begin(), mensajes_.end(), eliminada), c.queda ? 0 : 1);
        if (!c.queda) {
            EXPECT_EQ(f.txtValor(142).Text.get(), "");
            EXPECT_FALSE(f.txtValor(142).Enabled.get());
        }
        EXPECT_EQ(Det("481"), c.c481);
        EXPECT_EQ(Det("142"), c.queda ? "500" : "");
        f.Unload();
        ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    }
}

// Box 481 = 1000 with box 142 = 500 rubbed out by End and six Backspaces, not left; then a real click
// on Grabar, Validar or Salir: box 142's message shows, and once answered the button clicked does what
// it does: the save stores 481 and 142 empty and says so, the validation says what it found, Salir
// asks, and answered Sí saves and closes the form.
TEST_F(Casilla142EnVentana, AClickThatRaisesBox142sMessageGoesOnAfterIt) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* nombre;
        CommandButton Frm937::*boton;
        const char* sigue;  // in the message that the button's own action shows
        bool graba;         // 481 and 142 stored empty
    };
    const Caso casos[] = {
        {"grabar", &Frm937::CmdGrabar, "grabada", true},
        {"validar", &Frm937::CmdValidar, "inconsistencias", false},
        {"salir", &Frm937::CmdCancelar, "desea guardar los cambios", true},
    };
    const std::string eliminada = std::string(kCasilla142Eliminada) + " (500).";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Frm937& f = Borrado481();
        ASSERT_TRUE(f.txtValor(481).Text.get().empty());
        fotoMensajes_ = std::string("Casilla142_clic_") + c.nombre;
        QWidget* boton = W(f.*c.boton);
        ASSERT_TRUE(ClicReal(boton, boton->rect().center()));
        const bool siguio = EventsUntil(
            [&] {
                return std::ranges::any_of(mensajes_,
                                           [&](const std::string& m) { return m.find(c.sigue) != std::string::npos; }) &&
                       QApplication::activeModalWidget() == nullptr && (c.nombre != std::string("salir") || !f.IsLoaded());
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(siguio) << ::testing::PrintToString(mensajes_);
        ASSERT_FALSE(mensajes_.empty());
        EXPECT_EQ(mensajes_.front(), eliminada);
        EXPECT_EQ(Det("481"), c.graba ? "" : "1000");
        EXPECT_EQ(Det("142"), c.graba ? "" : "500");
        if (f.IsLoaded()) {
            Foto(std::string("Casilla142_clic_") + c.nombre, qt_->WindowOf(f));
            f.AlgunCambio = false;
            f.Unload();
        }
        ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    }
}

// The keyboard only: box 481 rubbed out and not left (box 142's message comes first), or 2000 typed
// into it (no message of box 142), then Alt+G and Return typed at once: the Return answers the
// first message that shows, and the save goes on and stores what the box holds.
TEST_F(Casilla142EnVentana, AReturnTypedWithAltGAnswersTheFirstMessageThatShows) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    struct Caso {
        const char* nombre;
        const char* teclas;  // after End and six Backspaces
        const char* c481;    // DET 481 after the save
        const char* primero;  // the first message, answered by the Return (else the save's first)
    };
    const std::string eliminada = std::string(kCasilla142Eliminada) + " (500).";
    const Caso casos[] = {
        {"vacia", "", "", eliminada.c_str()},
        {"2000", "2 0 0 0", "2000", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Frm937& f = Borrado481();
        ASSERT_TRUE(f.txtValor(481).Text.get().empty());
        if (*c.teclas) {
            ASSERT_TRUE(TeclasReales(c.teclas));
        }
        ASSERT_TRUE(EventsUntil([&] { return f.txtValor(481).Text.get() == (*c.teclas ? "2000" : ""); }));
        respondedor_->stop();
        // The first message is the Return's; one still up 20 s after it showed is answered by a
        // click, for the test to go on. The others are answered by the test.
        mensajes_.clear();
        MensajesVistos vistos;
        bool sinTecla = false;
        QElapsedTimer desde;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QMessageBox* m = test::MensajeAbierto();
            if (!m || m->property("qzVisto").toBool()) return;
            if (!vistos.cajas.empty() && m == vistos.cajas.front()) {
                if (!desde.isValid()) desde.start();
                if (desde.elapsed() < 20000) return;
                sinTecla = true;
                Foto(std::string("Casilla142_alt_g_return_sin_tecla_") + c.nombre, m);
            }
            m->setProperty("qzVisto", true);
            QTest::mouseClick(m->buttons().value(0), Qt::LeftButton);
        });
        vigia.start();
        ASSERT_TRUE(TeclasReales("alt+g Return"));
        EXPECT_TRUE(EventsUntil([&] {
            return !vistos.textos.empty() && vistos.textos.back().find("grabada") != std::string::npos &&
                   QApplication::activeModalWidget() == nullptr;
        })) << ::testing::PrintToString(vistos.textos);
        vigia.stop();
        mensajes_ = vistos.textos;
        EXPECT_FALSE(sinTecla);
        ASSERT_FALSE(mensajes_.empty());
        if (c.primero) {
            EXPECT_EQ(mensajes_.front(), c.primero);
        }
        EXPECT_EQ(std::count(mensajes_.begin(), mensajes_.end(), eliminada), c.primero ? 1 : 0);
        EXPECT_EQ(Det("481"), c.c481);
        EXPECT_EQ(Det("142"), c.primero ? "" : "500");
        Foto(std::string("Casilla142_alt_g_return_") + c.nombre, qt_->WindowOf(f));
        f.AlgunCambio = false;
        f.Unload();
        ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    }
}

// A saved return answered Sí to mining or hydrocarbons, box 142 = 500 and no annex row: the list's
// Nuevo left untouched by the annex's Alt+S, Eliminar and Modificar refused on the empty list. Box
// 142 stays, and Grabar stores 142, 146 and 505 as saved.
TEST_F(Casilla142EnVentana, AnnexButtonsThatChangeNoRowLeaveBox142) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    for (const bool mineria : {true, false}) {
        SCOPED_TRACE(mineria ? "mineria" : "hidrocarburos");
        Frm937& f = Guardada([&](Frm937& a) {
            a.OptConvEstab(1).Value = true;
            a.txtValor(224).Text = "12345678";
            a.OptContMonExt(0).Value = true;
            if (mineria) {
                a.OptHidrocarburos(0).Value = true;
                a.OptMineria(1).Value = true;
                a.txtValor(228).Text = "0";
                a.txtValor(238).Text = "1";
            } else {
                a.OptHidrocarburos(1).Value = true;
                for (int n : {275, 276, 277}) a.txtValor(n).Text = n == 275 ? "1" : "0";
            }
        });
        const std::string c146 = Det("146"), c505 = Det("505");
        EXPECT_EQ(c146, "500");
        EXPECT_EQ(c505, "500");
        Abierta500(f);
        const ControlArray<CommandButton>& botones = mineria ? f.cmdMineria : f.cmdHidrocarburos;
        Responder(vbOK);
        MostrarPestanas(botones(0));  // the tabs' own reminders answered
        Responder(vbOK);

        if (mineria)
            AlAbrir<frmDetalleMineras>("frmDetalleMineras", [&](frmDetalleMineras& d) {
                Activa(qt_->WindowOf(d));
                ASSERT_TRUE(TeclasReales("alt+s"));
                EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            });
        else
            AlAbrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", [&](frmDetalleHidrocarburos& d) {
                Activa(qt_->WindowOf(d));
                ASSERT_TRUE(TeclasReales("alt+s"));
                EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
            });
        AbrirCon(botones(0));
        EXPECT_EQ(Sobre142(), 0);
        Abierta500(f);

        const std::string lista = mineria ? "concesiones" : "lotes";
        for (const int boton : {2, 1}) {
            const std::string rechazo =
                "No existen " + lista + (boton == 2 ? " para eliminar." : " para modificar.");
            SCOPED_TRACE(rechazo);
            const std::size_t antes = mensajes_.size();
            Clic(botones(boton));
            ASSERT_TRUE(EventsUntil([&] {
                return std::find(mensajes_.begin() + antes, mensajes_.end(), rechazo) != mensajes_.end() &&
                       QApplication::activeModalWidget() == nullptr;
            })) << ::testing::PrintToString(mensajes_);
            EXPECT_EQ(Sobre142(), 0);
            Abierta500(f);
        }
        Foto(std::string("Casilla142_anexos_") + (mineria ? "mineria" : "hidrocarburos"), qt_->WindowOf(f));
        Grabar(f);
        EXPECT_EQ(Det("142"), "500");
        EXPECT_EQ(Det("146"), c146);
        EXPECT_EQ(Det("505"), c505);
        f.Unload();
        ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    }
}

}  // namespace
}  // namespace qz
