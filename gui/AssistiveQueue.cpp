// The application's queue of the assistive tools' actions that act later (see Later in
// gui/Accessible.h), and the boxes' writers of the texts those tools write.
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gui/Accessible.h"

namespace qz::gui {

namespace {

// While an action waits for its window, the queue looks again this often (milliseconds).
constexpr int kLookAgainMs = 20;

std::function<bool(const QWidget*)>& Gate() {
    static std::function<bool(const QWidget*)> gate;
    return gate;
}

UserPlaceKeeper& Keeper() {
    static UserPlaceKeeper keeper;
    return keeper;
}

// The window system's key times are milliseconds of 32 bits, which wrap after about 49.7 days:
// how long after `from` the time `t` came, negative when it came before (of two times, the later
// is the one less than half the span ahead).
qint32 KeyTimeSince(quint64 t, quint64 from) {
    return static_cast<qint32>(static_cast<quint32>(t - from));
}

// A pause in the user's typing this long lets the user read what showed meanwhile (milliseconds).
constexpr qint32 kPauseMs = 1000;

// Where a key of the user's goes while a window that an assistive action opened (a message, a
// modal form) is open, by when the user typed it (the window system's times of the keys):
//
//   typed                                          goes to
//   before the window showed                       the action's window, into which it was typed:
//                                                  held, and typed once the action has returned
//                                                  into the control the user was in when the
//                                                  action began, wherever the action moved the
//                                                  focus (a pressed button never takes them)
//   while it shows, less than a pause after the    nowhere: the user had no time to read the window
//     user's last key typed before it showed (no
//     click since; a key that went nowhere does
//     not start the pause again)
//   while it shows, later, or once the user        the window
//     clicked on it or on the window it was
//     opened over
//   after it closed                                where the keyboard is then: the window it was
//                                                  opened over (a key that the window system still
//                                                  sends to the closed window goes on there)
//
// A key let go goes where its press went (nowhere when that was another window: a window that showed
// after the press never takes its release, nor does the release turn the user to it); a key never
// acts twice, and a key typed while the window shows never reaches the window below it, whatever
// becomes of the window.
enum class WhenTyped { BeforeShown, WhileShown };
enum class KeyGoes { Below, ToOpened, Nowhere };

// A key typed at `time`, `when`; `last` is the time of the user's last key typed before the window
// showed, none when the user clicked since or the user turned to the window.
KeyGoes WhereKeyGoes(WhenTyped when, std::optional<quint64> last, quint64 time) {
    if (when == WhenTyped::BeforeShown) return KeyGoes::Below;
    if (!last) return KeyGoes::ToOpened;
    const qint32 since = KeyTimeSince(time, *last);
    if (since < 0) return KeyGoes::Below;  // stamped before that key: typed before the window showed
    return since < kPauseMs ? KeyGoes::Nowhere : KeyGoes::ToOpened;
}

// The window system's times of the user's keys (milliseconds of its own clock), as the window
// system delivered them to a window of the program, and the user's clicks.
class UserKeys : public QObject {
  public:
    UserKeys() { qApp->installEventFilter(this); }
    ~UserKeys() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    UserKeys(const UserKeys&) = delete;
    UserKeys& operator=(const UserKeys&) = delete;

    // The time of the user's last key (pressed or let go), none when a click came after it.
    std::optional<quint64> Last() const { return typing_ ? std::optional<quint64>(last_) : std::nullopt; }
    // A key that a filter of ours took (held for the window it was typed into).
    void Note(quint64 time) {
        if (!typing_ || KeyTimeSince(time, last_) > 0) last_ = time;
        typing_ = true;
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!e->spontaneous() || !o->isWindowType()) return false;
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            Note(static_cast<QKeyEvent*>(e)->timestamp());
        else if (e->type() == QEvent::MouseButtonPress)
            typing_ = false;
        return false;
    }

  private:
    bool typing_ = false;
    quint64 last_ = 0;
};

// Keys that a filter of ours sent to a window again (SendEvent), until they come back: each is known
// by the request that sent it, so that a filter takes back its own keys and no other's. The window
// system stamps every event with the last request of ours it had run, and sends events in their
// order: once an event stamped with a key's request or a later one has come, that key has come back
// or never will (its window went), and it is no longer on its way.
class KeysSentOn {
  public:
    // `k` sent to the window `to`, as if typed there.
    void Send(xcb_connection_t* x11, xcb_key_press_event_t k, xcb_window_t to) {
        k.event = to;
        k.child = XCB_NONE;
        const xcb_void_cookie_t request =
            xcb_send_event(x11, false, to, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&k));
        sent_.push_back({static_cast<uint16_t>(request.sequence), k.time, k.detail,
                         static_cast<uint8_t>(k.response_type & 0x7f), to});
    }
    // Every event that comes is told here: true when it is one of these keys come back.
    bool Back(const xcb_generic_event_t* ev) {
        if (sent_.empty()) return false;
        const uint8_t kind = ev->response_type & 0x7f;
        bool back = false;
        if ((ev->response_type & 0x80) && (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE)) {
            auto* k = reinterpret_cast<const xcb_key_press_event_t*>(ev);
            const auto ours = std::ranges::find(sent_, Sent{k->sequence, k->time, k->detail, kind, k->event});
            back = ours != sent_.end();
            if (back) sent_.erase(ours);
        }
        std::erase_if(sent_,
                      [ev](const Sent& s) { return static_cast<int16_t>(ev->sequence - s.request) >= 0; });
        return back;
    }
    bool OnTheirWay() const { return !sent_.empty(); }
    // The keys on their way for which `which(time, pressed)` holds go on their way in `to`'s care.
    template <class Which>
    void Hand(KeysSentOn& to, Which which) {
        for (auto s = sent_.begin(); s != sent_.end();)
            if (which(s->time, s->kind == XCB_KEY_PRESS)) {
                to.sent_.push_back(*s);
                s = sent_.erase(s);
            } else {
                ++s;
            }
    }

  private:
    struct Sent {
        uint16_t request;  // the sequence number of the request that sent it
        xcb_timestamp_t time;
        uint8_t detail, kind;
        xcb_window_t event;
        bool operator==(const Sent&) const = default;
    };
    std::deque<Sent> sent_;  // in their order
};

// Keys that the window system sends to a window that an assistive action opened (a question) once
// that window has closed (typed as it closed, or typed before it showed, sent to it again and not
// back yet): the window is gone, and would take them nowhere. They are sent on, in their order, to
// the window it was opened over, as if typed there (held there while an action runs; the rows
// "before the window showed" and "after it closed" of WhereKeyGoes); a key for that window that
// comes while they are on their way follows them. A key typed while the window showed that was sent
// to it again goes nowhere once it has closed.
class KeysToClosed : public QAbstractNativeEventFilter {
  public:
    KeysToClosed() {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            x11_ = x11->connection();
            qApp->installNativeEventFilter(this);
        }
    }
    ~KeysToClosed() override {
        if (x11_ && qApp) qApp->removeNativeEventFilter(this);
    }
    KeysToClosed(const KeysToClosed&) = delete;
    KeysToClosed& operator=(const KeysToClosed&) = delete;

    // Keys sent again to a window, typed while it showed, that go nowhere if they come back once it
    // has closed.
    KeysSentOn& Lost() { return lost_; }

    // `opened`, shown by an action over `window`.
    void Watch(QWidget* opened, QWidget* window) {
        if (!x11_ || !opened || !window || !opened->isVisible()) return;
        const auto id = static_cast<xcb_window_t>(opened->winId());
        if (std::ranges::any_of(watched_, [&](const Watched& w) { return w.id == id; })) return;
        watched_.push_back({id, opened, window, static_cast<xcb_window_t>(window->winId())});
        if (watched_.size() > kKept) watched_.pop_front();
    }

  protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if (lost_.Back(ev)) return true;
        if (sent_.Back(ev) || watched_.empty()) return false;
        const uint8_t kind = ev->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        const bool sentAgain = ev->response_type & 0x80;
        xcb_window_t to = XCB_NONE;
        for (const Watched& w : watched_)
            if (w.window && (k->event == w.id ? !w.opened || !w.opened->isVisible()
                                              : !sentAgain && sent_.OnTheirWay() && k->event == w.to))
                to = w.to;
        if (to == XCB_NONE) return false;
        xcb_key_press_event_t on;
        std::memcpy(&on, k, sizeof(on));
        sent_.Send(x11_, on, to);
        xcb_flush(x11_);
        return true;
    }

  private:
    struct Watched {
        xcb_window_t id;
        QPointer<QWidget> opened, window;
        xcb_window_t to;
    };
    static constexpr std::size_t kKept = 8;  // the windows opened last
    xcb_connection_t* x11_ = nullptr;
    std::deque<Watched> watched_;
    KeysSentOn sent_;  // sent on, not back yet
    KeysSentOn lost_;
};

// While an assistive action runs on a window: the keys the window system delivers to that window
// meanwhile (a loop that the action yields to) are held back, and given afterwards, in their
// order: the control the user was in when the action began takes the focus back as a click gives
// it (the control that has it then, a pressed button, runs its checks first), with its caret and
// selection where the user left them, and the keys go where the focus is then (HeldKeyTarget), as
// typed keys would, never to the button pressed when the user was elsewhere. The keys for a window
// that the action opened (a question, a modal form) go where WhereKeyGoes says: those typed before
// it showed are held with the others, those typed at it at once go nowhere, and the window takes
// the rest. Other windows (a popup, a window the desktop lets input through to) take their keys at
// once. A question that the action opened gives the keyboard back to the window it was opened over
// as it is answered, before it goes: a key typed as it closes reaches that window (held with the
// others when it is the action's), rather than no window, nor a window that a modal one blocks.
class KeysHeld : public QObject, public QAbstractNativeEventFilter {
  public:
    KeysHeld(QWidget* target, UserKeys& keys, KeysToClosed& closed)
        : window_(target ? target->window() : nullptr),
          target_(target),
          user_(window_ ? HeldKeyTarget(window_) : nullptr),
          modal_(QApplication::activeModalWidget()),
          keys_(keys),
          closed_(closed) {
        if (user_ && Keeper()) place_ = Keeper()(user_);
        qApp->installEventFilter(this);
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            x11_ = x11->connection();
            qApp->installNativeEventFilter(this);
        }
    }
    ~KeysHeld() override {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    KeysHeld(const KeysHeld&) = delete;
    KeysHeld& operator=(const KeysHeld&) = delete;

    void Give() {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
        // Keys typed before such a window showed that no window took meanwhile go to the window
        // again, after the held ones; the others were typed while it showed.
        std::erase_if(rescued_, [](const Rescued& r) { return !r.before; });
        // The user back in place for every key typed while the action ran, whatever became of it
        // meanwhile: held here, kept from the window system, or sent to a window that the action
        // opened and not back yet (it comes back to this window once that has closed).
        const bool typed =
            std::ranges::any_of(held_, [](const auto& e) { return e->type() != QEvent::KeyRelease; }) ||
            std::ranges::any_of(rescued_,
                                [](const Rescued& r) { return (r.key[0] & 0x7f) == XCB_KEY_PRESS; }) ||
            std::ranges::any_of(typedBefore_, &Typed::press);
        if (window_ && typed) UserBack();
        for (std::size_t k = 0; k < held_.size() && window_; ++k) {
            QWidget* to = HeldKeyTarget(window_);
            if (to == target_ && user_ != target_) {
                // The pressed button kept the focus: to the control the user was in, never to it.
                if (!user_ || user_->window() != window_ || !user_->isVisible() || !user_->isEnabled()) break;
                to = user_;
            }
            QCoreApplication::sendEvent(to, held_[k].get());
        }
        held_.clear();
        // Keys sent to a window that the action opened, typed while it showed, not back yet: it has
        // closed, and they go nowhere.
        sent_.Hand(closed_.Lost(),
                   [this](xcb_timestamp_t time, bool press) { return !TypedBefore(time, press); });
        if (window_ && !rescued_.empty()) Send(static_cast<xcb_window_t>(window_->winId()));
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (!e->spontaneous() || !window_) return false;
        if (t == QEvent::MouseButtonPress && Opened(o)) ShownOf(OpenedModal()).turned = true;
        if (t == QEvent::Expose && Opened(o) && OpenedModal()->windowHandle()->isExposed())
            ShownOf(OpenedModal());
        const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease;
        if ((key || t == QEvent::ShortcutOverride) && o->isWindowType() && Opened(o)) {
            auto* k = static_cast<QKeyEvent*>(e);
            const KeyGoes goes = Judged(k);
            if (goes == KeyGoes::ToOpened) {
                if (t == QEvent::KeyPress) ShownOf(OpenedModal()).turned = true;
                return false;
            }
            if (t == QEvent::ShortcutOverride) {
                e->accept();  // no shortcut of that window runs: the key comes, and is held or dropped
            } else if (goes == KeyGoes::Below) {
                keys_.Note(k->timestamp());
                if (Shown* s = ShownFor(OpenedModal());
                    s && (!s->last || KeyTimeSince(k->timestamp(), *s->last) > 0))
                    s->last = k->timestamp();  // typed before it showed, come since
                held_.emplace_back(e->clone());
                const auto typed =
                    std::ranges::find(typedBefore_, Typed{k->timestamp(), t == QEvent::KeyPress});
                if (typed != typedBefore_.end()) typedBefore_.erase(typed);
            } else {
                // Typed before any window that shows later; this one's second stays where it began.
                keys_.Note(k->timestamp());
            }
            return true;
        }
        if ((!key && t != QEvent::InputMethod) || !o->isWidgetType() ||
            static_cast<QWidget*>(o)->window() != window_ || QApplication::activeModalWidget() != modal_ ||
            QApplication::activePopupWidget())
            return false;
        held_.emplace_back(e->clone());
        return true;
    }

    // The window system sends a key to the window that has its keyboard. A key typed into the
    // action's window while the window that the action opened does not have the keyboard yet would
    // reach a window that the new one blocks, which takes no keys: it goes to the new window once
    // that has the keyboard (which holds it when it was typed before it showed, see Judged), with the
    // keys that come after it, in their order.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window_) return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = ev->response_type & 0x7f;
        const bool ours = sent_.Back(ev);
        QWidget* opened = OpenedModal();
        if (opened) {
            closed_.Watch(opened, Owner(opened));
            KeyboardBackOnAnswer(opened);
        }
        if (kind == XCB_EXPOSE) {
            const xcb_window_t w = reinterpret_cast<xcb_expose_event_t*>(ev)->window;
            if (std::ranges::find(exposed_, w) == exposed_.end()) exposed_.push_back(w);
            return false;
        }
        if (kind == XCB_FOCUS_IN) {
            auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER && f->mode != XCB_NOTIFY_MODE_GRAB) focus_ = f->event;
            if (opened && focus_ == opened->winId() && !rescued_.empty()) Send(focus_);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        if (ours) {
            // Typed while a window that the action opened showed, sent to it, and it has closed.
            const bool gone = !opened || k->event != static_cast<xcb_window_t>(opened->winId());
            return gone && !TypedBefore(k->time, kind == XCB_KEY_PRESS);
        }
        const xcb_window_t to = focus_ ? focus_ : k->event;
        if (!(opened && to == window_->winId()) && rescued_.empty() && !sent_.OnTheirWay()) return false;
        const bool before =
            !opened ||
            std::ranges::find(exposed_, static_cast<xcb_window_t>(opened->winId())) == exposed_.end();
        rescued_.push_back(
            {QByteArray(reinterpret_cast<const char*>(k), static_cast<int>(sizeof(*k))), before});
        if (opened && focus_ == opened->winId()) Send(focus_);
        return true;
    }

  private:
    struct Typed {
        quint64 time;
        bool press;
        bool operator==(const Typed&) const = default;
    };
    // A window that the action opened, once it showed: the time of the user's last key typed before
    // it showed, and whether the user turned to it (clicked on it or on the window it was opened
    // over, or a key reached it).
    struct Shown {
        QPointer<QWidget> window;
        std::optional<quint64> last;
        bool turned;
    };
    struct Rescued {
        QByteArray key;  // as the window system sent it
        bool before;     // typed before the window that the action opened showed
    };
    struct Pressed {
        int key;
        quint32 scanCode;
        KeyGoes goes;
        QPointer<QWidget> window;  // the window that the action opened, where it was pressed
    };

    // Once the question `opened` is answered (its button clicked, before it hides), the window it
    // was opened over takes the keyboard: while the question went and until the desktop gave the
    // keyboard back, the window system would send the user's keys to no window of the program.
    void KeyboardBackOnAnswer(QWidget* opened) {
        auto* question = qobject_cast<QMessageBox*>(opened);
        if (!question || question == answering_) return;
        answering_ = question;
        QObject::connect(question, &QMessageBox::buttonClicked, this,
                         [this, owner = QPointer<QWidget>(Owner(question))] {
                             if (!owner || !owner->isVisible() || !x11_) return;
                             xcb_set_input_focus(x11_, XCB_INPUT_FOCUS_PARENT,
                                                 static_cast<xcb_window_t>(owner->winId()), XCB_CURRENT_TIME);
                             xcb_flush(x11_);
                         });
    }
    // The window that `opened` was opened over (the window of its parent): the action's window, or
    // a window that the action opened before (an entry form whose own question this is).
    QWidget* Owner(const QWidget* opened) const {
        QWidget* parent = opened->parentWidget();
        return parent ? parent->window() : window_.data();
    }
    // The user back where they were when the action began (the control, its caret and
    // selection), before the keys typed meanwhile are given.
    void UserBack() {
        if (place_) {
            place_();
            return;
        }
        if (user_ && user_->window() == window_ && user_->isVisible() && user_->isEnabled() &&
            !BlockedByModal(user_) && HeldKeyTarget(window_) != user_)
            user_->setFocus(Qt::MouseFocusReason);  // as a click gives it
    }
    // The modal window on top, which the action opened.
    QWidget* OpenedModal() const {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != modal_ && modal != window_ ? modal : nullptr;
    }
    // `o` is (a widget of, or the window of) the modal window on top, which the action opened.
    bool Opened(const QObject* o) const {
        QWidget* modal = OpenedModal();
        if (!modal || QApplication::activePopupWidget()) return false;
        if (o->isWindowType()) return modal->windowHandle() == o;
        return o->isWidgetType() && static_cast<const QWidget*>(o)->window() == modal;
    }
    Shown* ShownFor(const QWidget* opened) {
        std::erase_if(shown_, [](const Shown& s) { return !s.window; });
        const auto s = std::ranges::find(shown_, opened, [](const Shown& s) { return s.window.data(); });
        return s == shown_.end() ? nullptr : &*s;
    }
    // What is known of the window `opened`, which shows: from now on if it was not known yet (a
    // window opened over one the user turned to is turned to as well).
    Shown& ShownOf(QWidget* opened) {
        if (Shown* s = ShownFor(opened)) return *s;
        const Shown* over = ShownFor(Owner(opened));
        shown_.push_back({opened, keys_.Last(), over && over->turned});
        return shown_.back();
    }
    bool TypedBefore(quint64 time, bool press) const {
        return std::ranges::find(typedBefore_, Typed{time, press}) != typedBefore_.end();
    }
    // Where a key for the window that the action opened goes (WhereKeyGoes); a key let go, where
    // its press went: nowhere when the press went to another window, or when no press of it came
    // while the window showed.
    KeyGoes Judged(const QKeyEvent* e) {
        const bool press = e->type() != QEvent::KeyRelease;
        const auto same = [e](const Pressed& p) {
            return p.key == e->key() && p.scanCode == e->nativeScanCode();
        };
        QWidget* opened = OpenedModal();
        if (!press)
            if (const auto p = std::ranges::find_if(pressed_, same); p != pressed_.end()) {
                const KeyGoes goes = p->goes;
                const bool here = p->window == opened;
                pressed_.erase(p);
                return goes == KeyGoes::ToOpened && !here ? KeyGoes::Nowhere : goes;
            }
        const QWindow* window = opened->windowHandle();
        const bool shown = !TypedBefore(e->timestamp(), press) && window && window->isExposed();
        std::optional<quint64> last;
        if (shown)
            if (const Shown& s = ShownOf(opened); !s.turned) last = s.last;
        const KeyGoes goes =
            WhereKeyGoes(shown ? WhenTyped::WhileShown : WhenTyped::BeforeShown, last, e->timestamp());
        if (!press && shown) return KeyGoes::Nowhere;
        if (e->type() == QEvent::KeyPress) {
            std::erase_if(pressed_, same);
            pressed_.push_back({e->key(), e->nativeScanCode(), goes, opened});
        }
        return goes;
    }
    // The keys kept from the window system sent to the window `to`, in their order.
    void Send(xcb_window_t to) {
        for (const Rescued& r : rescued_) {
            xcb_key_press_event_t k;
            std::memcpy(&k, r.key.constData(), sizeof(k));
            if (r.before) typedBefore_.push_back({k.time, (k.response_type & 0x7f) == XCB_KEY_PRESS});
            sent_.Send(x11_, k, to);
        }
        rescued_.clear();
        xcb_flush(x11_);
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> target_;     // what the action acts on (a button it presses)
    QPointer<QWidget> user_;       // where the user's keys went when the action began
    std::function<bool()> place_;  // gives the user's place back (UserPlaceKeeper)
    QPointer<QWidget> modal_;
    UserKeys& keys_;
    KeysToClosed& closed_;
    std::vector<Shown> shown_;      // the windows the action opened, once they showed
    std::vector<Pressed> pressed_;  // keys for them pressed and not let go yet
    std::vector<std::unique_ptr<QEvent>> held_;
    xcb_connection_t* x11_ = nullptr;
    xcb_window_t focus_ = XCB_NONE;      // the window that has the keyboard, once told
    std::vector<xcb_window_t> exposed_;  // the windows the window system showed meanwhile
    std::deque<Rescued> rescued_;        // keys kept from the window system, in their order
    KeysSentOn sent_;                    // of those, sent again and not back yet
    std::vector<Typed> typedBefore_;     // sent again to the window the action opened
    QPointer<QMessageBox> answering_;    // the question whose answer gives the keyboard back
};

// Keys that the user typed at a window before a modal window that the program opened over it (a
// message, a modal form: the user's own action, a key or a click, opened it) had the keyboard: the
// window system sends them to the window below, which the modal window blocks and which takes no
// keys. They go to the modal window on top, in their order, once it has the keyboard (as on any
// desktop the keys typed while the program was busy reach the window that has the keyboard once it
// shows); a key for that window that comes meanwhile follows them. So do the keys that the window
// system had given the program before the modal window opened, which were still waiting behind the
// input that opened it (typed at once after it): the toolkit drops them once the window is blocked.
// While an assistive action runs, the windows it opens take the keys that WhereKeyGoes gives them,
// and no others.
class KeysToModal : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit KeysToModal(const std::vector<QPointer<QWidget>>& running) : running_(running) {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            x11_ = x11->connection();
            qApp->installNativeEventFilter(this);
            qApp->installEventFilter(this);
        }
    }
    ~KeysToModal() override {
        if (x11_ && qApp) {
            qApp->removeNativeEventFilter(this);
            qApp->removeEventFilter(this);
        }
    }
    KeysToModal(const KeysToModal&) = delete;
    KeysToModal& operator=(const KeysToModal&) = delete;

  protected:
    // The user's input that the toolkit delivers to a window: what the window system gave before
    // it has been delivered, or dropped.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (waiting_.empty() || !e->spontaneous() || !o->isWindowType()) return false;
        const QEvent::Type t = e->type();
        uint8_t kind = 0;
        quint64 time = 0;
        quint32 detail = 0;
        if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride || t == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            kind = t == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
            time = k->timestamp();
            detail = k->nativeScanCode();
        } else if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) {
            kind = t == QEvent::MouseButtonPress ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
            time = static_cast<QInputEvent*>(e)->timestamp();
        } else {
            return false;
        }
        const auto given = std::ranges::find_if(waiting_, [&](const Waiting& w) {
            return w.kind == kind && w.time == static_cast<xcb_timestamp_t>(time) &&
                   (detail == 0 || w.detail == detail);
        });
        if (given != waiting_.end()) waiting_.erase(waiting_.begin(), given + 1);
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = ev->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN) {
            auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER && f->mode != XCB_NOTIFY_MODE_GRAB) focus_ = f->event;
            Blocked();
            SendHeld();
            return false;
        }
        if (kind == XCB_EXPOSE) {
            const xcb_window_t w = reinterpret_cast<xcb_expose_event_t*>(ev)->window;
            if (std::ranges::find(exposed_, w) == exposed_.end()) exposed_.push_back(w);
            if (exposed_.size() > kKept) exposed_.pop_front();
            if (for_ && w == for_->internalWinId()) {
                shown_ = true;
                SendHeld();
            }
            return false;
        }
        if (ev->response_type & 0x80) return false;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
            auto* b = reinterpret_cast<xcb_button_press_event_t*>(ev);
            if (running_.empty()) Given(ev, b->time, 0);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        QWidget* modal = QApplication::activeModalWidget();
        if (!running_.empty() || !modal || !modal->isVisible() || !modal->internalWinId() ||
            QApplication::activePopupWidget()) {
            held_.clear();
            if (running_.empty()) Given(ev, k->time, k->detail);
            return false;
        }
        QWidget* below = Below(k->event);
        if (!below || !below->isVisible() || !BlockedByModal(below)) {
            Given(ev, k->time, k->detail);
            return false;
        }
        Blocked();
        For(modal);
        held_.emplace_back(reinterpret_cast<const char*>(k), static_cast<int>(sizeof(*k)));
        SendHeld();
        return true;
    }

  private:
    // Input of the window system given to the toolkit, which has not delivered it yet.
    struct Waiting {
        QByteArray event;  // as the window system sent it
        uint8_t kind;
        xcb_timestamp_t time;
        uint8_t detail;  // a key's
    };
    static constexpr std::size_t kKept = 64;

    // The program's window `id`, or nullptr.
    static QWidget* Below(xcb_window_t id) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto below = std::ranges::find_if(
            windows, [id](const QWidget* w) { return static_cast<xcb_window_t>(w->internalWinId()) == id; });
        return below == windows.end() ? nullptr : *below;
    }
    void Given(const xcb_generic_event_t* ev, xcb_timestamp_t time, uint8_t detail) {
        waiting_.push_back({QByteArray(reinterpret_cast<const char*>(ev), static_cast<int>(sizeof(xcb_key_press_event_t))),
                            static_cast<uint8_t>(ev->response_type & 0x7f), time, detail});
        if (waiting_.size() > kKept) waiting_.pop_front();
    }
    // The keys given to the toolkit for a window that the modal window on top now blocks, not
    // delivered: the toolkit drops them, and they go to the modal window, before any key held since.
    void Blocked() {
        QWidget* modal = QApplication::activeModalWidget();
        if (waiting_.empty() || !running_.empty() || !modal || !modal->isVisible() || !modal->internalWinId())
            return;
        std::deque<QByteArray> keys;
        for (const Waiting& w : waiting_) {
            if (w.kind != XCB_KEY_PRESS && w.kind != XCB_KEY_RELEASE) continue;
            auto* k = reinterpret_cast<const xcb_key_press_event_t*>(w.event.constData());
            QWidget* below = Below(k->event);
            if (below && below->isVisible() && BlockedByModal(below)) keys.push_back(w.event);
        }
        waiting_.clear();
        if (keys.empty()) return;
        For(modal);
        held_.insert(held_.begin(), keys.begin(), keys.end());
    }
    // The keys held are for `modal` from now on.
    void For(QWidget* modal) {
        if (for_ == modal) return;
        held_.clear();
        shown_ = (modal->windowHandle() && modal->windowHandle()->isExposed()) ||
                 std::ranges::find(exposed_, static_cast<xcb_window_t>(modal->internalWinId())) != exposed_.end();
        for_ = modal;
    }
    // The keys held sent to the modal window they are for, once it shows and has the keyboard.
    void SendHeld() {
        if (held_.empty()) return;
        if (!for_ || for_ != QApplication::activeModalWidget() || !for_->isVisible()) {
            held_.clear();
            return;
        }
        const auto to = static_cast<xcb_window_t>(for_->internalWinId());
        if (focus_ != to || !shown_) return;
        for (const QByteArray& key : held_) {
            xcb_key_press_event_t on;
            std::memcpy(&on, key.constData(), sizeof(on));
            on.event = to;
            on.child = XCB_NONE;
            xcb_send_event(x11_, false, to, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&on));
        }
        held_.clear();
        xcb_flush(x11_);
    }

    const std::vector<QPointer<QWidget>>& running_;  // the assistive actions under way
    xcb_connection_t* x11_ = nullptr;
    xcb_window_t focus_ = XCB_NONE;  // the window that has the keyboard, once told
    QPointer<QWidget> for_;          // the modal window the keys held are for
    bool shown_ = false;             // it showed (the window system exposed it)
    std::deque<QByteArray> held_;    // as the window system sent them, in their order
    std::deque<Waiting> waiting_;    // given to the toolkit, in their order, not delivered yet
    std::deque<xcb_window_t> exposed_;  // the windows the window system showed last
};

class AssistiveQueue : public QObject {
  public:
    AssistiveQueue() : QObject(qApp) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
    }

    static AssistiveQueue& Of() {
        static QPointer<AssistiveQueue> queue;  // one per application, ended with it
        if (!queue) queue = new AssistiveQueue;
        return *queue;
    }

    void Add(QWidget* target, std::function<void()> act) {
        waiting_.push_back({target, std::move(act)});
        Soon(0);
    }
    int Waiting() const { return static_cast<int>(waiting_.size()); }

  private:
    struct Action {
        QPointer<QWidget> target;
        std::function<void()> act;
    };

    void Soon(int ms) {
        if (!timer_.isActive() || timer_.remainingTime() > ms) timer_.start(ms);
    }
    static bool Ready(const Action& a) {
        return !BlockedByModal(a.target) && (!Gate() || Gate()(a.target->window()));
    }
    // The first action that can run now; an action waiting for its window keeps its place, so
    // that the actions on one window run in their order.
    void Run() {
        std::erase_if(waiting_, [](const Action& a) { return !a.target; });
        if (waiting_.empty()) return;
        // The action under way has not returned: the next waits, unless that action opened a
        // modal window whose own loop runs now (the actions it blocks wait all the same).
        if (!running_.empty() && QApplication::activeModalWidget() == running_.back()) {
            Soon(kLookAgainMs);
            return;
        }
        auto next = std::find_if(waiting_.begin(), waiting_.end(), Ready);
        if (next == waiting_.end() || PopupsInTheWay(next->target)) {
            Soon(kLookAgainMs);
            return;
        }
        Action a = std::move(*next);
        waiting_.erase(next);
        running_.push_back(QApplication::activeModalWidget());
        struct Done {
            AssistiveQueue& q;
            KeysHeld keys;
            ~Done() {
                q.running_.pop_back();
                keys.Give();
                if (!q.waiting_.empty()) q.Soon(0);
            }
        } done{*this, KeysHeld(a.target, keys_, closed_)};
        a.act();
    }

    std::deque<Action> waiting_;
    // The modal window on top when each action under way started, the latest last.
    std::vector<QPointer<QWidget>> running_;
    KeysToModal toModal_{running_};  // told after the filters below, which go first
    UserKeys keys_;
    KeysToClosed closed_;
    QTimer timer_;
};

// A box's writer of the texts a tool writes (SetOutsideWriter), kept as a child of the box.
class OutsideTextWriter : public QObject {
  public:
    OutsideTextWriter(QWidget* edit, OutsideWrite write) : QObject(edit), write_(std::move(write)) {
        setObjectName(QLatin1String(kName));
    }
    static const OutsideTextWriter* Of(const QWidget* edit) {
        return dynamic_cast<const OutsideTextWriter*>(
            edit->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    const OutsideWrite& Write() const { return write_; }

  private:
    static constexpr const char* kName = "qzOutsideTextWriter";
    OutsideWrite write_;
};

}  // namespace

void Later(QWidget* target, std::function<void()> act) {
    if (!qApp || !target) return;
    AssistiveQueue::Of().Add(target, std::move(act));
}

int ActionsWaiting() {
    return qApp ? AssistiveQueue::Of().Waiting() : 0;
}

QWidget* HeldKeyTarget(QWidget* window) {
    QWidget* focus = window->isActiveWindow() ? QApplication::focusWidget() : nullptr;
    if (!focus || focus->window() != window) focus = window->focusWidget();
    return focus ? focus : window;
}

void SetUserPlaceKeeper(UserPlaceKeeper keep) {
    Keeper() = std::move(keep);
}

void SetAssistiveGate(std::function<bool(const QWidget* window)> open) {
    if (open && qApp) AssistiveQueue::Of();  // from now on it knows the user's keys
    Gate() = std::move(open);
}

bool TakesOutsideText(const QWidget* edit) {
    return edit && edit->isVisible() && edit->isEnabled() && !BlockedByModal(edit);
}

void SetOutsideWriter(QWidget* edit, OutsideWrite write) {
    if (!edit) return;
    delete OutsideTextWriter::Of(edit);
    if (!write) return;
    new OutsideTextWriter(edit, std::move(write));
    ServeTheBusAsWell();  // the writes reach it through ours
}

const OutsideWrite* OutsideWriter(const QWidget* edit) {
    const OutsideTextWriter* writer = edit ? OutsideTextWriter::Of(edit) : nullptr;
    return writer ? &writer->Write() : nullptr;
}

}  // namespace qz::gui
