// The application's queue of the assistive tools' actions that act later (see Later in
// gui/Accessible.h), and the boxes' rules for the texts those tools write.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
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

// While an assistive action runs on a window: the keys the window system delivers to that window
// meanwhile (a loop that the action yields to) are held back, and given afterwards, in their
// order, to the widget that has that window's focus then (HeldKeyTarget), once the action has given
// the focus back. Another window (a message or a form that the action opened, a popup, a window the
// desktop lets input through to) takes its keys at once.
class KeysHeld : public QObject {
  public:
    explicit KeysHeld(QWidget* target)
        : window_(target ? target->window() : nullptr), modal_(QApplication::activeModalWidget()) {
        qApp->installEventFilter(this);
    }
    ~KeysHeld() override { qApp->removeEventFilter(this); }
    KeysHeld(const KeysHeld&) = delete;
    KeysHeld& operator=(const KeysHeld&) = delete;

    void Give() {
        qApp->removeEventFilter(this);
        for (std::size_t k = 0; k < held_.size() && window_; ++k)
            QCoreApplication::sendEvent(HeldKeyTarget(window_), held_[k].get());
        held_.clear();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::InputMethod) ||
            !e->spontaneous() || !o->isWidgetType() || !window_ ||
            static_cast<QWidget*>(o)->window() != window_ || QApplication::activeModalWidget() != modal_ ||
            QApplication::activePopupWidget())
            return false;
        held_.emplace_back(e->clone());
        return true;
    }

  private:
    QPointer<QWidget> window_, modal_;
    std::vector<std::unique_ptr<QEvent>> held_;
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
        } done{*this, KeysHeld(a.target)};
        a.act();
    }

    std::deque<Action> waiting_;
    // The modal window on top when each action under way started, the latest last.
    std::vector<QPointer<QWidget>> running_;
    QTimer timer_;
};

// A box's rule for the texts a tool writes (SetOutsideTextRule), kept as a child of the box.
class OutsideTextRule : public QObject {
  public:
    OutsideTextRule(QWidget* edit, std::function<bool(const QString&)> takes)
        : QObject(edit), takes_(std::move(takes)) {
        setObjectName(QLatin1String(kName));
    }
    static const OutsideTextRule* Of(const QWidget* edit) {
        return dynamic_cast<const OutsideTextRule*>(
            edit->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    bool Takes(const QString& text) const { return !takes_ || takes_(text); }

  private:
    static constexpr const char* kName = "qzOutsideTextRule";
    std::function<bool(const QString&)> takes_;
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
    Gate() = std::move(open);
}

bool TakesOutsideText(const QWidget* edit) {
    return edit && edit->isVisible() && edit->isEnabled() && !BlockedByModal(edit);
}

void SetOutsideTextRule(QWidget* edit, std::function<bool(const QString& text)> takes) {
    if (!edit) return;
    delete OutsideTextRule::Of(edit);
    new OutsideTextRule(edit, std::move(takes));
}

bool TakesOutsideText(const QWidget* edit, const QString& text) {
    if (!TakesOutsideText(edit)) return false;
    const OutsideTextRule* rule = OutsideTextRule::Of(edit);
    return !rule || rule->Takes(text);
}

}  // namespace qz::gui
