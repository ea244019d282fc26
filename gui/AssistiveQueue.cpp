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

// The window system's key times are milliseconds of 32 bits, which wrap after about 49.7 days:
// how long after `from` the time `t` came, negative when it came before (of two times, the later
// is the one less than half the span ahead).
qint32 KeyTimeSince(quint64 t, quint64 from) {
    return static_cast<qint32>(static_cast<quint32>(t - from));
}

// The window system's times of the user's keys (milliseconds of its own clock): whether the
// user is typing when a window shows.
class UserKeys : public QObject {
  public:
    UserKeys() { qApp->installEventFilter(this); }
    ~UserKeys() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    UserKeys(const UserKeys&) = delete;
    UserKeys& operator=(const UserKeys&) = delete;

    // A key pressed or let go (as the window system delivered it to a window) goes on with the
    // user's typing: the user's last key before it came less than a pause earlier (by the window
    // system's times of the keys), and no click came between.
    bool GoesOn(const QKeyEvent* e) const {
        return typing_ && KeyTimeSince(e->timestamp(), last_) < kPauseMs;
    }
    // The same, the key then the user's last.
    bool Note(const QKeyEvent* e) {
        const bool goesOn = GoesOn(e);
        if (!typing_ || KeyTimeSince(e->timestamp(), last_) > 0) last_ = e->timestamp();
        typing_ = true;
        return goesOn;
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!e->spontaneous() || !o->isWindowType()) return false;
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            Note(static_cast<QKeyEvent*>(e));
        else if (e->type() == QEvent::MouseButtonPress)
            typing_ = false;
        return false;
    }

  private:
    // A pause in the typing this long lets the user read what showed meanwhile.
    static constexpr qint32 kPauseMs = 1000;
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
// that window has closed (typed as it closed, or sent to it again and not back yet): the window is
// gone, and would take them nowhere. They are sent on, in their order, to the window it was opened
// over, as if typed there (held there while an action runs); a key for that window that comes
// while they are on their way follows them.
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
};

// While an assistive action runs on a window: the keys the window system delivers to that window
// meanwhile (a loop that the action yields to) are held back, and given afterwards, in their
// order, to the widget that has that window's focus then (HeldKeyTarget), once the action has given
// the focus back. A window that the action opened (a question, a modal form) takes none of the keys
// the user typed before it showed, nor those that go on with that typing (the user had no time to
// read it): they are held with the others, and the window takes the keys once the user turns to it
// (a key after a pause, a click on it). Other windows (a popup, a window the desktop lets input
// through to) take their keys at once. A question that the action opened gives the keyboard back to
// the window it was opened over as it is answered, before it goes: a key typed as it closes reaches
// that window (held with the others when it is the action's), rather than no window, nor a window
// that a modal one blocks.
class KeysHeld : public QObject, public QAbstractNativeEventFilter {
  public:
    KeysHeld(QWidget* target, UserKeys& keys, KeysToClosed& closed)
        : window_(target ? target->window() : nullptr),
          modal_(QApplication::activeModalWidget()),
          keys_(keys),
          closed_(closed) {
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
        for (std::size_t k = 0; k < held_.size() && window_; ++k)
            QCoreApplication::sendEvent(HeldKeyTarget(window_), held_[k].get());
        held_.clear();
        // Keys that no window took meanwhile: to the window again, after those.
        if (window_ && !rescued_.empty()) Send(static_cast<xcb_window_t>(window_->winId()));
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (!e->spontaneous() || !window_) return false;
        if (t == QEvent::MouseButtonPress && Opened(o)) turned_ = true;
        const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease;
        if ((key || t == QEvent::ShortcutOverride) && o->isWindowType() && Opened(o)) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!HoldsForOpened(k)) {
                if (key) turned_ = true;
                return false;
            }
            if (t == QEvent::ShortcutOverride) {
                e->accept();  // no shortcut of that window runs: the key comes, and is held
            } else {
                keys_.Note(k);
                held_.emplace_back(e->clone());
                const auto typed =
                    std::ranges::find(typedBefore_, Typed{k->timestamp(), t == QEvent::KeyPress});
                if (typed != typedBefore_.end()) typedBefore_.erase(typed);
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
    // that has the keyboard (which holds it, see HoldsForOpened), with the keys that come after it,
    // in their order.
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
        if (kind == XCB_FOCUS_IN) {
            auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER && f->mode != XCB_NOTIFY_MODE_GRAB) focus_ = f->event;
            if (opened && focus_ == opened->winId() && !rescued_.empty()) Send(focus_);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        if (ours) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        const xcb_window_t to = focus_ ? focus_ : k->event;
        if (!(opened && to == window_->winId()) && rescued_.empty() && !sent_.OnTheirWay()) return false;
        rescued_.emplace_back(reinterpret_cast<const char*>(k), static_cast<int>(sizeof(*k)));
        if (opened && focus_ == opened->winId()) Send(focus_);
        return true;
    }

  private:
    struct Typed {
        quint64 time;
        bool press;
        bool operator==(const Typed&) const = default;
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
    // A key for the window the action opened is held while the user has not turned to it, when it
    // was typed before that window had the keyboard or showed, or goes on with the user's typing.
    bool HoldsForOpened(const QKeyEvent* e) const {
        if (std::ranges::find(typedBefore_, Typed{e->timestamp(), e->type() != QEvent::KeyRelease}) !=
            typedBefore_.end())
            return true;
        if (turned_) return false;
        const QWindow* shown = OpenedModal()->windowHandle();
        return !shown || !shown->isExposed() || keys_.GoesOn(e);
    }
    // The keys kept from the window system sent to the window `to`, in their order.
    void Send(xcb_window_t to) {
        for (QByteArray& raw : rescued_) {
            xcb_key_press_event_t k;
            std::memcpy(&k, raw.constData(), sizeof(k));
            typedBefore_.push_back({k.time, (k.response_type & 0x7f) == XCB_KEY_PRESS});
            sent_.Send(x11_, k, to);
        }
        rescued_.clear();
        xcb_flush(x11_);
    }

    QPointer<QWidget> window_, modal_;
    UserKeys& keys_;
    KeysToClosed& closed_;
    bool turned_ = false;  // the user turned to a window the action opened
    std::vector<std::unique_ptr<QEvent>> held_;
    xcb_connection_t* x11_ = nullptr;
    xcb_window_t focus_ = XCB_NONE;    // the window that has the keyboard, once told
    std::deque<QByteArray> rescued_;   // keys kept from the window system, in their order
    KeysSentOn sent_;                  // of those, sent again and not back yet
    std::vector<Typed> typedBefore_;   // sent again to the window the action opened
    QPointer<QMessageBox> answering_;  // the question whose answer gives the keyboard back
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
    UserKeys keys_;
    KeysToClosed closed_;
    // The modal window on top when each action under way started, the latest last.
    std::vector<QPointer<QWidget>> running_;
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
    if (write) new OutsideTextWriter(edit, std::move(write));
}

const OutsideWrite* OutsideWriter(const QWidget* edit) {
    const OutsideTextWriter* writer = edit ? OutsideTextWriter::Of(edit) : nullptr;
    return writer ? &writer->Write() : nullptr;
}

}  // namespace qz::gui
