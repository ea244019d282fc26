// The keys that the program's filters of assistive actions send on, on a virtual display with no
// window manager: a key sent to a question after it was answered goes on to the window the question
// was opened over; a key sent on that its window never takes leaves the later keys of that window
// alone (they come once, as the display sent them, not again).
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gui/Accessible.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/platform/system/VirtualDisplay.h"

namespace qz {
namespace {

using test::EventsUntil;

constexpr uint8_t kTeclaA = 38;  // the key "a" in the display's keyboard map

// The presses of keys that reach a window from the display, before the program's filters see
// them: those the display sent as typed, and those sent again by a program (SendEvent); and the
// keys (pressed or let go) that reach a second window.
class PulsacionesVistas : public QAbstractNativeEventFilter {
  public:
    PulsacionesVistas(xcb_window_t ventana, xcb_window_t otra) : ventana_(ventana), otra_(otra) {
        qApp->installNativeEventFilter(this);
    }
    ~PulsacionesVistas() override { qApp->removeNativeEventFilter(this); }
    PulsacionesVistas(const PulsacionesVistas&) = delete;
    PulsacionesVistas& operator=(const PulsacionesVistas&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const uint8_t tipo = ev->response_type & 0x7f;
        if (tipo != XCB_KEY_PRESS && tipo != XCB_KEY_RELEASE) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        if (k->event == ventana_ && tipo == XCB_KEY_PRESS)
            ++((ev->response_type & 0x80) ? reenviadas : tecleadas);
        if (k->event == otra_) ++aLaOtra;
        return false;
    }
    int tecleadas = 0, reenviadas = 0, aLaOtra = 0;

  private:
    xcb_window_t ventana_, otra_;
};

// The key "a" pressed and let go, sent to the window `a` as a program sends it.
void EnviarTecla(xcb_connection_t* c, xcb_window_t a) {
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (uint8_t tipo : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t k{};
        k.response_type = tipo;
        k.detail = kTeclaA;
        k.time = XCB_CURRENT_TIME;
        k.root = pantalla->root;
        k.event = a;
        k.child = XCB_NONE;
        k.same_screen = 1;
        xcb_send_event(c, false, a, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&k));
    }
    xcb_flush(c);
}

// What the program asked the display to send it of the window `w`.
uint32_t MascaraDe(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const uint32_t mascara = r ? r->your_event_mask : 0;
    std::free(r);
    return mascara;
}
void PonerMascara(xcb_connection_t* c, xcb_window_t w, uint32_t mascara) {
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);
}

// A window with a box, shown and active; an action on the box opens a question over it, and the
// key "a" is sent to the question just before its answer is clicked, so that it comes once the
// question has gone: it goes on to the box. Then the same while the window takes no keys, so that
// the key sent on never comes back: the keys typed into the window afterwards come once each, as
// the display sent them, and land in the box.
TEST(TeclasReenviadas, AKeySentOnThatItsWindowNeverTakesLeavesTheLaterKeysAlone) {
    test::VirtualDisplay pantalla("1366x768x24");
    if (!pantalla.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    test::XcbApplication app(pantalla.Name());
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();

    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    ventana.resize(400, 200);
    ventana.show();
    ventana.activateWindow();
    caja->setFocus();
    ASSERT_TRUE(test::Asentada(&ventana));
    ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == &ventana && caja->hasFocus(); }));
    const auto id = static_cast<xcb_window_t>(ventana.winId());
    const uint32_t mascara = MascaraDe(c, id);
    ASSERT_TRUE(mascara & XCB_EVENT_MASK_KEY_PRESS);

    std::unique_ptr<PulsacionesVistas> vistas;
    for (const bool tomaTeclas : {true, false}) {
        SCOPED_TRACE(tomaTeclas ? "the window takes keys" : "the window takes no keys");
        if (!tomaTeclas)
            PonerMascara(c, id, mascara & ~uint32_t(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE));
        bool respondida = false;
        testing::When(
            [] {
                auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return m && test::Shown(m);
            },
            [&] {
                auto* pregunta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                vistas =
                    std::make_unique<PulsacionesVistas>(id, static_cast<xcb_window_t>(pregunta->winId()));
                EnviarTecla(c, static_cast<xcb_window_t>(pregunta->winId()));
                pregunta->button(QMessageBox::Ok)->click();
                respondida = true;
            });
        gui::Later(caja, [&] {
            QMessageBox pregunta(QMessageBox::Question, QStringLiteral("Pregunta"), QStringLiteral("¿Sí?"),
                                 QMessageBox::Ok, &ventana);
            pregunta.exec();
        });
        ASSERT_TRUE(EventsUntil([&] {
            return respondida && vistas->aLaOtra == 2 && gui::ActionsWaiting() == 0 &&
                   QApplication::activeModalWidget() == nullptr &&
                   (!tomaTeclas || caja->text() == QStringLiteral("a"));
        })) << caja->text().toStdString();
        test::Events();
        EXPECT_EQ(vistas->reenviadas, tomaTeclas ? 1 : 0);  // sent on to the window
        EXPECT_EQ(caja->text(), QStringLiteral("a"));
    }
    PonerMascara(c, id, mascara);
    ASSERT_EQ(MascaraDe(c, id), mascara);
    const int antes = vistas->reenviadas;
    ASSERT_TRUE(test::Xdotool(pantalla.Name(), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                QStringLiteral("40"), QStringLiteral("bcd")}));
    ASSERT_TRUE(EventsUntil([&] { return caja->text() == QStringLiteral("abcd"); }, std::chrono::seconds(30)))
        << caja->text().toStdString();
    test::Events();
    EXPECT_EQ(vistas->tecleadas, 3);
    EXPECT_EQ(vistas->reenviadas, antes);
}

}  // namespace
}  // namespace qz
