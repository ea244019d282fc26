// Test helper: the user's keys as they reach the program from the display, ahead of the program's
// own filters (put in front of them again by Delante()), with the display's times, and the windows
// that the display showed (exposed) meanwhile, in the one order the display sent them.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/gui/EnPantalla.h"

namespace qz::test {

class TeclasVistas : public QAbstractNativeEventFilter {
  public:
    enum class Tipo { Pulsada, Soltada, Mostrada };
    struct Suceso {
        Tipo tipo;
        uint32_t ventana;                             // the window the key was sent to, or the window shown
        uint32_t tiempo;                              // the display's milliseconds, for a key
        std::chrono::steady_clock::time_point visto;  // when it came here
    };

    TeclasVistas() { Delante(); }
    ~TeclasVistas() override { qApp->removeNativeEventFilter(this); }
    TeclasVistas(const TeclasVistas&) = delete;
    TeclasVistas& operator=(const TeclasVistas&) = delete;

    // Before every filter installed so far (the program's filters of an action under way).
    void Delante() { qApp->installNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const uint8_t tipo = ev->response_type & 0x7f;
        const auto ahora = std::chrono::steady_clock::now();
        if (tipo == XCB_EXPOSE)
            sucesos.push_back({Tipo::Mostrada, reinterpret_cast<xcb_expose_event_t*>(ev)->window, 0, ahora});
        if ((tipo == XCB_KEY_PRESS || tipo == XCB_KEY_RELEASE) && !(ev->response_type & 0x80)) {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
            sucesos.push_back(
                {tipo == XCB_KEY_PRESS ? Tipo::Pulsada : Tipo::Soltada, k->event, k->time, ahora});
        }
        return false;
    }

    // The display's window of `w`.
    static uint32_t Id(const QWidget* w) { return static_cast<uint32_t>(w->window()->winId()); }

    // The display's time of the user's last key (pressed or let go) that came before the window
    // `ventana` first showed.
    std::optional<uint32_t> UltimaAntesDe(uint32_t ventana) const {
        std::optional<uint32_t> ultima;
        for (const Suceso& s : sucesos) {
            if (s.tipo == Tipo::Mostrada && s.ventana == ventana) return ultima;
            if (s.tipo != Tipo::Mostrada) ultima = s.tiempo;
        }
        return std::nullopt;  // it has not showed
    }
    // The user's presses of keys that came after the window `ventana` first showed, in their order.
    std::vector<Suceso> PulsadasTras(uint32_t ventana) const {
        std::vector<Suceso> tras;
        bool mostrada = false;
        for (const Suceso& s : sucesos) {
            mostrada = mostrada || (s.tipo == Tipo::Mostrada && s.ventana == ventana);
            if (mostrada && s.tipo == Tipo::Pulsada) tras.push_back(s);
        }
        return tras;
    }
    // Milliseconds from the display's time `desde` to `t` (negative when before), across the wrap of
    // its 32 bits.
    static int32_t Desde(uint32_t t, uint32_t desde) { return static_cast<int32_t>(t - desde); }
    // The moment of this process's clock at which the display's time reaches `t`, from a key seen
    // here (which came here after it was typed: the moment is not earlier than the display's).
    static std::chrono::steady_clock::time_point Cuando(uint32_t t, const Suceso& visto) {
        return visto.visto + std::chrono::milliseconds(Desde(t, visto.tiempo));
    }

    std::vector<Suceso> sucesos;
};

// What the user's keys did at a window that shows: milliseconds from the user's last key before it
// showed to the first key typed at once, and to each Return typed after them; whether the last of
// those closed it.
struct RespuestaConTeclas {
    std::optional<uint32_t> ultima;  // the display's time of that key
    TeclasVistas::Suceso primera{};  // the first key typed at once, as it came
    int32_t alMomento = -1;
    std::vector<int32_t> returns;
    bool cerro = false;

    // The first Return typed more than a second after the last key before the window showed closed
    // it, and the keys typed at once came less than a second after that key. Empty when so.
    std::string PrimeraTrasUnSegundo() const {
        std::string dicho = "at once " + std::to_string(alMomento) + " ms, Returns at";
        for (int32_t r : returns) dicho += " " + std::to_string(r);
        if (!cerro || alMomento < 0 || alMomento >= 1000 || returns.empty() || returns.back() < 1000)
            return dicho;
        for (std::size_t k = 0; k + 1 < returns.size(); ++k)
            if (returns[k] >= 1000) return dicho;
        return {};
    }
};

// At the window of `w` shown (by an action, the user's last key `teclas` saw before it): the
// keys of `alMomento` (xdotool's commands) typed at once, then Return typed 0.6 s apart until the
// window closes (`returns` at most); `visto` runs once the keys typed at once have come. Run from
// inside the window's loop.
inline RespuestaConTeclas ResponderConTeclas(TeclasVistas& teclas, const std::string& display, QWidget* w,
                                             const QStringList& alMomento,
                                             const std::function<void()>& visto = {}, int returns = 6) {
    RespuestaConTeclas r;
    const QPointer<QWidget> ventana = w->window();  // deleted once closed, for all we know
    const uint32_t id = TeclasVistas::Id(w);
    teclas.Delante();
    const std::optional<uint32_t> ultima = teclas.UltimaAntesDe(id);
    if (!ultima || !Xdotool(display, alMomento)) return r;
    // Each key typed has come once it was let go.
    auto pulsadas = [&] { return teclas.PulsadasTras(id); };
    auto vistaSoltada = [&](const TeclasVistas::Suceso& p) {
        for (const TeclasVistas::Suceso& s : teclas.sucesos)
            if (s.tipo == TeclasVistas::Tipo::Soltada && TeclasVistas::Desde(s.tiempo, p.tiempo) >= 0 &&
                s.visto >= p.visto)
                return true;
        return false;
    };
    if (!EventsUntil([&] { return !pulsadas().empty() && vistaSoltada(pulsadas().back()); })) return r;
    r.ultima = ultima;
    r.primera = pulsadas().front();
    r.alMomento = TeclasVistas::Desde(r.primera.tiempo, *ultima);
    if (visto) visto();
    for (int k = 0; k < returns && ventana && ventana->isVisible(); ++k) {
        const std::vector<TeclasVistas::Suceso> antes = pulsadas();
        const auto luego = antes.back().visto + std::chrono::milliseconds(600);
        EventsUntil([&] { return std::chrono::steady_clock::now() >= luego; });
        if (!Xdotool(display, {QStringLiteral("key"), QStringLiteral("Return")})) return r;
        if (!EventsUntil([&] { return pulsadas().size() > antes.size() && vistaSoltada(pulsadas().back()); }))
            return r;
        Events();
        r.returns.push_back(TeclasVistas::Desde(pulsadas().back().tiempo, *ultima));
        r.cerro = !ventana || !ventana->isVisible();
    }
    return r;
}

// The real keys (xdotool's commands) typed as the program's next message box is about to show, while
// it lives: after the action that opens the box has begun, before the display shows it (no event of
// the program runs meanwhile).
class TeclasAlMostrarse : public QObject {
  public:
    TeclasAlMostrarse(std::string display, QStringList ordenes)
        : display_(std::move(display)), ordenes_(std::move(ordenes)) {
        qApp->installEventFilter(this);
    }
    ~TeclasAlMostrarse() override { qApp->removeEventFilter(this); }
    TeclasAlMostrarse(const TeclasAlMostrarse&) = delete;
    TeclasAlMostrarse& operator=(const TeclasAlMostrarse&) = delete;

    bool tecleadas = false;
    std::string texto;  // the box's

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (tecleadas || e->type() != QEvent::Show || o->objectName() != QStringLiteral("qzMsgBox"))
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(o)) texto = box->text().toStdString();
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral("xdotool"), ordenes_);
        tecleadas = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return false;
    }

  private:
    std::string display_;
    QStringList ordenes_;
};

}  // namespace qz::test
