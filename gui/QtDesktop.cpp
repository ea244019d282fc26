#include "gui/QtDesktop.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <stdexcept>

#include "gui/Accessible.h"
#include "gui/FocusStyle.h"
#include "gui/FormView.h"
#include "gui/QtDesktopImpl.h"
#include "platform/forms/Form.h"

namespace qz {

using gui::FormView;
using gui::Q;
using gui::U8;
using gui::WindowKind;

// --- application ---------------------------------------------------------------------------

OwnedApplication::OwnedApplication(std::vector<std::string> args) : args_(std::move(args)) {
    if (args_.empty()) args_.push_back("qz900");
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    argc_ = static_cast<int>(args_.size());
    app_ = std::make_unique<QApplication>(argc_, argv_.data());
}

OwnedApplication::~OwnedApplication() = default;

// --- views ---------------------------------------------------------------------------------

FormView* QtDesktop::Impl::ViewOf(const Form& f) const {
    auto it = views.find(&f);
    if (it == views.end() || it->second.isNull() || it->second->dead()) return nullptr;
    return it->second.data();
}

FormView& QtDesktop::Impl::Open(Form& f, bool modal) {
    if (FormView* v = ViewOf(f)) {
        bool wasModal = v->window() && v->window()->windowModality() == Qt::ApplicationModal;
        if (modal == wasModal || (!modal && v->kind() != WindowKind::Dialog)) return *v;
        CloseView(f, true);  // shown modeless before, modal now (or the reverse): a new window
    }
    WindowKind kind = WindowKind::Dialog;
    if (!modal && f.IsMDIForm)
        kind = WindowKind::MdiFrame;
    else if (!modal && f.MDIChild && frame && frame->mdiArea())
        kind = WindowKind::MdiChild;
    QWidget* parent = nullptr;
    if (kind == WindowKind::Dialog) parent = modal ? ActiveWindow() : (frame ? frame->window() : nullptr);
    auto* v = new FormView(self, f, kind, parent, kind == WindowKind::MdiChild ? frame->mdiArea() : nullptr);
    views[&f] = v;
    if (kind == WindowKind::MdiFrame) frame = v;
    return *v;
}

void QtDesktop::Impl::CloseView(const Form& f, bool formAlive) {
    auto it = views.find(&f);
    if (it == views.end()) return;
    QPointer<FormView> v = it->second;
    views.erase(it);
    if (!v) return;
    if (v == frame) {
        // The children's windows live in the frame's MDI area: they go first.
        std::vector<const Form*> children;
        for (auto& [form, cv] : views)
            if (cv && cv->kind() == WindowKind::MdiChild) children.push_back(form);
        for (const Form* c : children) CloseView(*c, true);
        frame.clear();
    }
    v->Close(formAlive);
}

void QtDesktop::Impl::FormHidden(Form& f) {
    if (&f == runForm && runLoop) runLoop->quit();
    FormView* v = ViewOf(f);
    if (!v) return;
    if (!f.IsLoaded())
        CloseView(f, true);
    else if (v->window())
        v->window()->hide();
}

void QtDesktop::Impl::UserClose(Form& f) {
    if (f.IsMDIForm) {
        if (!f.ControlBox) return;
        std::vector<Form*> children;
        for (auto& [form, cv] : views)
            if (cv && cv->kind() == WindowKind::MdiChild) children.push_back(const_cast<Form*>(form));
        for (Form* c : children)
            if (!c->RequestClose(vbFormMDIForm)) return;
    }
    f.UserClose();
}

// Only a window that is shown and stays: a dialog owned by a window that goes away would go with it.
QWidget* QtDesktop::Impl::ActiveWindow() const {
    auto usable = [this](QWidget* w) {
        if (!w || !w->isVisible()) return false;
        for (auto& [form, v] : views)
            if (v && v->window() == w) return !v->dead();
        return true;
    };
    if (QWidget* m = QApplication::activeModalWidget(); usable(m)) return m;
    if (QWidget* a = QApplication::activeWindow(); usable(a)) return a;
    if (Form* f = self.ActiveForm())
        if (FormView* v = ViewOf(*f)) {
            if (v->kind() == WindowKind::MdiChild && frame) return frame->window();
            if (usable(v->window())) return v->window();
        }
    return frame && usable(frame->window()) ? frame->window() : nullptr;
}

void QtDesktop::Impl::FocusBackToForms() {
    for (auto& [form, v] : views)
        if (v && !v->dead()) v->SyncFocus();
}

void QtDesktop::Impl::BackTo(const QPointer<QWidget>& owner) {
    FocusBackToForms();
    if (owner && owner->isVisible()) owner->activateWindow();
}

// --- desktop -------------------------------------------------------------------------------

// An assistive tool's queued actions wait, as the user's input does, while a DoEvents holds the
// input back from their window.
static void HoldAssistiveActions(const QtDesktop::Impl& d) {
    gui::SetAssistiveGate([&d](const QWidget* window) { return d.TakesInput(window); });
    // The user's place is kept by the view of the innermost form window that holds the focus.
    gui::SetUserPlaceKeeper([&d](QWidget* focus) -> std::function<bool()> {
        for (const QWidget* w = focus; w; w = w->parentWidget())
            for (const auto& [form, v] : d.views)
                if (v && !v->dead() && v->window() == w) return v->KeepUserPlace();
        return {};
    });
}

QtDesktop::QtDesktop() : d_(std::make_unique<Impl>(*this)) {
    if (!QCoreApplication::instance())
        d_->app = std::make_unique<OwnedApplication>(std::vector<std::string>{"qz900"});
    else if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error("QtDesktop needs a QApplication, not a console application");
    QApplication::setQuitOnLastWindowClosed(false);
    gui::ShowFocusPlainly();
    HoldAssistiveActions(*d_);
}

QtDesktop::QtDesktop(AdoptApplication, void* application) : d_(std::make_unique<Impl>(*this)) {
    d_->app.reset(static_cast<OwnedApplication*>(application));
    QApplication::setQuitOnLastWindowClosed(false);
    gui::ShowFocusPlainly();
    HoldAssistiveActions(*d_);
}

QtDesktop::~QtDesktop() {
    gui::SetAssistiveGate({});
    gui::SetUserPlaceKeeper({});
    std::vector<const Form*> forms;
    for (auto& [f, v] : d_->views) forms.push_back(f);
    for (const Form* f : forms) d_->CloseView(*f, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (d_->overrideCursor) QApplication::restoreOverrideCursor();
    d_->overrideCursor = false;
}

void QtDesktop::SetApplicationTitle(std::string title) {
    // Not Qt's application display name: Qt would append it to every window title, and other
    // programs look for the windows by their exact titles.
    d_->title = std::move(title);
}

const std::string& QtDesktop::ApplicationTitle() const {
    return d_->title;
}

namespace {

QString MessageText(const std::string& text) {
    QString t = Q(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

// The buttons as a Spanish system of the time captioned them.
QString AnswerCaption(int answer) {
    switch (answer) {
        case vbOK:
            return QStringLiteral("Aceptar");
        case vbCancel:
            return QStringLiteral("Cancelar");
        case vbAbort:
            return QStringLiteral("&Anular");
        case vbRetry:
            return QStringLiteral("&Reintentar");
        case vbIgnore:
            return QStringLiteral("&Omitir");
        case vbYes:
            return QStringLiteral("&Sí");
        case vbNo:
            return QStringLiteral("&No");
        default:
            return QStringLiteral("?");
    }
}

// "Texto (*.txt)|*.txt|Todos (*.*)|*.*" -> {"Texto (*.[tT][xX][tT])", "Todos (*)"}: letters match
// without regard to case, as on the original file system.
QStringList NameFilters(const std::string& filter) {
    QStringList parts = Q(filter).split(QChar('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        int paren = desc.lastIndexOf(QChar('('));
        if (paren > 0 && desc.endsWith(QChar(')'))) desc = desc.left(paren).trimmed();
        QStringList patterns;
        for (QString p : parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QStringLiteral("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            QString ci;
            for (QChar ch : p) {
                if (ch.isLetter() && ch.toLower() != ch.toUpper())
                    ci += QStringLiteral("[") + QString(ch.toLower()) + QString(ch.toUpper()) +
                          QStringLiteral("]");
                else
                    ci += ch;
            }
            patterns << ci;
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QChar(' ')));
    }
    return out;
}

// A dialog of ours shown over a form's window. The window owns it while it shows: a window that
// goes away meanwhile takes the dialog with it and its exec returns. Never on the stack, where a
// window that deletes its children would free it a second time.
template <class D>
class OverWindow {
  public:
    template <class... A>
    explicit OverWindow(A&&... args) : d_(new D(std::forward<A>(args)...)) {}
    ~OverWindow() { delete d_.data(); }
    OverWindow(const OverWindow&) = delete;
    OverWindow& operator=(const OverWindow&) = delete;
    D* operator->() const { return d_.data(); }
    // Still there (its window did not take it away).
    explicit operator bool() const { return !d_.isNull(); }

  private:
    QPointer<D> d_;
};

std::string RunFileDialog(QtDesktop::Impl& d, const FileDialogRequest& r, bool save) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    OverWindow<QFileDialog> dlg(
        d.ActiveWindow(), Q(r.title.empty() ? (save ? "Guardar como" : "Abrir") : r.title), Q(r.initDir));
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = NameFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg->setNameFilters(filters);
        int i = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dlg->selectNameFilter(filters[i]);
    }
    if (!r.defaultExt.empty()) dlg->setDefaultSuffix(Q(r.defaultExt));
    if (!r.fileName.empty()) dlg->selectFile(Q(r.fileName));
    dlg->setLabelText(QFileDialog::Accept, save ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    dlg->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    const bool accepted = dlg->exec() == QDialog::Accepted && dlg && !dlg->selectedFiles().isEmpty();
    d.BackTo(owner);
    return accepted ? U8(dlg->selectedFiles().first()) : std::string();
}

}  // namespace

int QtDesktop::ShowMessage(const MessageBoxRequest& request) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    OverWindow<QMessageBox> box(d_->ActiveWindow());
    box->setObjectName(QStringLiteral("qzMsgBox"));
    box->setWindowTitle(Q(request.title.empty() ? d_->title : request.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(MessageText(request.text));
    switch (request.icon) {
        case vbCritical:
            box->setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box->setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box->setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box->setIcon(QMessageBox::Information);
            break;
        default:
            box->setIcon(QMessageBox::NoIcon);
            break;
    }
    // One role for all keeps the buttons in the original's order, left to right. Escape and
    // the close box answer Cancel where there is one, OK on an OK-only box, and nothing on
    // Yes/No and Abort/Retry/Ignore boxes (they have no close box either).
    std::vector<int> answers = request.Answers();
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int a : answers) {
        QPushButton* b = box->addButton(AnswerCaption(a), QMessageBox::ActionRole);
        b->setObjectName(QStringLiteral("answer%1").arg(a));
        buttons.emplace_back(b, a);
    }
    std::size_t def = request.defaultButton >= 1 ? static_cast<std::size_t>(request.defaultButton - 1) : 0;
    if (def >= buttons.size()) def = 0;
    box->setDefaultButton(static_cast<QPushButton*>(buttons[def].first));
    for (auto& [b, a] : buttons)
        if (a == vbCancel || answers.size() == 1) box->setEscapeButton(b);
    box->exec();
    d_->BackTo(owner);
    QAbstractButton* clicked = box ? box->clickedButton() : nullptr;
    for (auto& [b, a] : buttons)
        if (b == clicked) return a;
    return request.DefaultAnswer();
}

std::string QtDesktop::InputBox(std::string_view prompt, std::string_view title,
                                std::string_view defaultText) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    OverWindow<QInputDialog> dlg(d_->ActiveWindow());
    dlg->setObjectName(QStringLiteral("qzInputBox"));
    dlg->setWindowTitle(Q(title.empty() ? std::string_view(d_->title) : title));
    dlg->setLabelText(MessageText(std::string(prompt)));
    dlg->setTextValue(Q(defaultText));
    dlg->setOkButtonText(QStringLiteral("Aceptar"));
    dlg->setCancelButtonText(QStringLiteral("Cancelar"));
    const bool accepted = dlg->exec() == QDialog::Accepted && dlg;
    d_->BackTo(owner);
    return accepted ? U8(dlg->textValue()) : std::string();
}

std::string QtDesktop::ShowOpen(const FileDialogRequest& request) {
    return RunFileDialog(*d_, request, false);
}

std::string QtDesktop::ShowSave(const FileDialogRequest& request) {
    return RunFileDialog(*d_, request, true);
}

std::string QtDesktop::ClipboardGetText() {
    return U8(QGuiApplication::clipboard()->text());
}

void QtDesktop::ClipboardSetText(std::string_view text) {
    if (text.empty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(Q(text));
}

void QtDesktop::Beep() {
    QApplication::beep();
}

// Help files open in the program the system gives them; the topic cannot be passed on.
void QtDesktop::ShowHelp(std::string_view helpFile, int) {
    if (helpFile.empty()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(helpFile)));
}

bool QtDesktop::OpenUrl(std::string_view url) {
    QUrl u = QUrl::fromUserInput(Q(url));
    if (!u.isValid() || u.isEmpty()) return false;
    return QDesktopServices::openUrl(u);
}

namespace {

bool IsUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

bool IsKeyInput(QEvent::Type t) {
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::InputMethod;
}

// While DoEvents runs, input that reaches a widget other than through the window system's queue
// (posted or sent events), and the close of a form's window, wait. Once the event under way has
// ended, the input is given in the order it came and before any input that comes after it for
// its window (which waits behind it meanwhile): a key meant for the widget that had the focus to
// the widget that has the focus of its window then (gui::HeldKeyTarget, as a key typed then would
// go), the rest to its target; a close is posted again.
class InputHold : public QObject {
  public:
    explicit InputHold(const QtDesktop::Impl& d) : d_(d) {}

    bool eventFilter(QObject* target, QEvent* e) override {
        if (!target->isWidgetType() || e == giving_) return false;
        auto* w = static_cast<QWidget*>(target);
        bool hold = IsUserInput(e->type());
        if (hold && d_.inputFor && w->window() == d_.inputFor) return false;
        if (d_.doEvents == 0) {
            hold = hold && !Free(w->window(), held_.size());
        } else if (e->type() == QEvent::Close) {
            for (auto& [form, v] : d_.views) hold = hold || (v && v->window() == target);
        }
        if (!hold) return false;
        QWidget* focus = w->window()->focusWidget();
        held_.push_back({target, std::unique_ptr<QEvent>(e->clone()), IsKeyInput(e->type()) && focus == w});
        return true;
    }
    // The last DoEvents has ended: the held input is given once the event under way has ended.
    void Release() {
        if (held_.empty()) return Stop();
        QMetaObject::invokeMethod(
            this, [this] { Give(); }, Qt::QueuedConnection);
    }

  private:
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
        bool toFocus;  // a key for the widget that had the focus: to the one that has it now
    };
    static QWidget* WindowOf(const Held& h) {
        return h.target ? static_cast<QWidget*>(h.target.data())->window() : nullptr;
    }
    // No held event before `at` waits for `window`, and no modal window blocks it.
    bool Free(const QWidget* window, std::size_t at) const {
        if (!window) return true;
        if (gui::BlockedByModal(window) && at < held_.size()) return false;
        for (std::size_t k = 0; k < at && k < held_.size(); ++k)
            if (WindowOf(held_[k]) == window) return false;
        return true;
    }
    void Stop() {
        if (d_.doEvents == 0 && held_.empty()) QCoreApplication::instance()->removeEventFilter(this);
    }
    // Gives the held events that can go now, in order. An event given may start a DoEvents or
    // open a modal window whose loop gives the events for other windows (a nested call); the
    // events for a window that a modal window blocks wait until it has closed.
    void Give() {
        if (d_.doEvents > 0) return;  // its release gives them
        for (;;) {
            std::size_t k = 0;
            while (k < held_.size() && !Free(WindowOf(held_[k]), k)) ++k;
            if (k == held_.size()) break;
            Held h = std::move(held_[k]);
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(k));
            if (!h.target) continue;
            auto* target = static_cast<QWidget*>(h.target.data());
            if (h.event->type() == QEvent::Close) {
                QCoreApplication::postEvent(target, h.event.release());
                continue;
            }
            if (h.toFocus) target = gui::HeldKeyTarget(target->window());
            QEvent* before = giving_;
            giving_ = h.event.get();
            QCoreApplication::sendEvent(target, h.event.get());
            giving_ = before;
            if (d_.doEvents > 0) return;
        }
        // Events for a window behind a modal window: looked at again soon.
        if (!held_.empty()) QTimer::singleShot(kLookAgainMs, this, [this] { Give(); });
        Stop();
    }

    static constexpr int kLookAgainMs = 20;
    const QtDesktop::Impl& d_;
    std::deque<Held> held_;
    QEvent* giving_ = nullptr;  // the held event being given
};

}  // namespace

// Runs the queued Tabs and repaints; what the user does meanwhile (clicks, keys, closing a
// window) waits until the event under way has ended, so that no procedure starts inside another.
void QtDesktop::DoEvents() {
    Desktop::DoEvents();
    d_->Yield(false);
}

int QtDesktop::KeyboardInterval() const {
    return QApplication::keyboardInputInterval();
}

// The same, but input for the window of `onTop` goes through now: its buttons can be pressed
// while the procedure under way yields.
void QtDesktop::DoEventsFor(Form& onTop) {
    Desktop::DoEvents();
    Impl& d = *d_;
    struct Restore {
        Impl& d;
        QPointer<QWidget> before;
        ~Restore() { d.inputFor = before; }
    } restore{d, d.inputFor};
    d.inputFor = WindowOf(onTop);
    d.Yield(d.inputFor != nullptr);
}

void QtDesktop::Impl::Yield(bool userInput) {
    Impl& d = *this;
    if (!d.inputHold) d.inputHold = std::make_unique<InputHold>(d);
    // Installed again, it stays the first filter; it stays installed while it holds input.
    if (d.doEvents++ == 0) QCoreApplication::instance()->installEventFilter(d.inputHold.get());
    struct End {
        Impl& d;
        ~End() {
            if (--d.doEvents != 0) return;
            static_cast<InputHold*>(d.inputHold.get())->Release();
            // Input the window system keeps queued is handled on the loop's next pass.
            if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
        }
    } end{d};
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

int QtDesktop::Run(Form& main) {
    d_->runForm = &main;
    if (!main.IsLoaded() || !main.Visible) ShowModeless(main);
    QEventLoop loop;
    struct Reset {
        Impl& d;
        ~Reset() {
            d.runLoop = nullptr;
            d.runForm = nullptr;
        }
    } reset{*d_};
    d_->runLoop = &loop;
    if (d_->runForm && main.IsLoaded() && main.Visible) loop.exec();
    return 0;
}

void QtDesktop::RunModal(Form& form) {
    const QPointer<QWidget> owner = QApplication::activeWindow();  // takes the keyboard back after
    FormView& v = d_->Open(form, true);
    QPointer<FormView> view(&v);
    v.Show(true);
    QEventLoop loop;
    v.SetModalLoop(&loop);
    struct Reset {
        QPointer<FormView>& v;
        ~Reset() {
            if (v) v->SetModalLoop(nullptr);
        }
    } reset{view};
    QObject::connect(v.window(), &QObject::destroyed, &loop, &QEventLoop::quit);
    if (form.IsLoaded() && form.Visible) loop.exec(QEventLoop::DialogExec);
    if (view && !view->dead()) {
        // The loop ended otherwise than by the form (its window went away): the form hides.
        if (form.IsLoaded() && form.Visible) form.Hide();
        d_->CloseView(form, true);
    }
    d_->BackTo(owner);
}

void QtDesktop::ShownModeless(Form& form) {
    FormView& v = d_->Open(form, false);
    v.Show(false);
}

// The busy cursor is one value, not a stack: set once, restored exactly once.
void QtDesktop::MousePointerChanged(int pointer) {
    if (pointer == vbDefault) {
        if (d_->overrideCursor) QApplication::restoreOverrideCursor();
        d_->overrideCursor = false;
        return;
    }
    QCursor c = pointer == vbHourglass ? QCursor(Qt::WaitCursor) : QCursor(Qt::ArrowCursor);
    if (d_->overrideCursor) {
        QApplication::changeOverrideCursor(c);
    } else {
        QApplication::setOverrideCursor(c);
        d_->overrideCursor = true;
    }
}

void QtDesktop::FormForgotten(Form& form) {
    if (&form == d_->runForm) {
        d_->runForm = nullptr;
        if (d_->runLoop) d_->runLoop->quit();
    }
    d_->CloseView(form, false);
}

QWidget* QtDesktop::WindowOf(const Form& form) const {
    FormView* v = d_->ViewOf(form);
    return v ? v->window() : nullptr;
}

QWidget* QtDesktop::ContentOf(const Form& form) const {
    FormView* v = d_->ViewOf(form);
    return v ? v->content() : nullptr;
}

QWidget* QtDesktop::WidgetOf(const Control& control) const {
    FormView* v = control.GetForm() ? d_->ViewOf(*control.GetForm()) : nullptr;
    gui::ControlView* cv = v ? v->ViewOf(&control) : nullptr;
    return cv ? (cv->input ? cv->input : cv->outer) : nullptr;
}

QWidget* QtDesktop::OuterWidgetOf(const Control& control) const {
    FormView* v = control.GetForm() ? d_->ViewOf(*control.GetForm()) : nullptr;
    gui::ControlView* cv = v ? v->ViewOf(&control) : nullptr;
    return cv ? cv->outer : nullptr;
}

bool QtDesktop::SaveScreenshot(const Form& form, const std::string& pngPath) const {
    QWidget* w = WindowOf(form);
    if (!w) return false;
    return w->grab().save(Q(pngPath), "PNG");
}

}  // namespace qz
