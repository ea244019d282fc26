// The window of one form and the widgets of its controls (internal to gui/). Model and widgets
// stay in step both ways: every control view listens to its control and redraws what changed;
// what the user does reaches the model through its user actions (UserKey, UserClick,
// UserFocus, UserPaste...), and the widget then shows what the model decided.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/Forms.h"

class QEventLoop;
class QKeyEvent;
class QMainWindow;
class QMdiArea;
class QMenuBar;
class QMouseEvent;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class QColor;

namespace qz {
class QtDesktop;
}

namespace qz::gui {

class FormView;

// UTF-8 <-> QString, and character positions (the model counts code points, Qt UTF-16 units).
QString Q(std::string_view s);
std::string U8(const QString& s);
int ToUtf16Pos(const QString& s, int codePoints);
int ToCodePointPos(const QString& s, int utf16);
// A caption without its access-key marks ("&Aceptar" -> "Aceptar", "&&" -> "&").
QString WithoutMnemonic(const QString& caption);
// 00BBGGRR -> a colour; a system colour (&H800000nn&: 5 window, 15 button face, 17 gray text...)
// -> the application palette's colour for it; invalid for the default.
QColor VbColor(int value);

inline constexpr int kTwipsPerPixel = 15;

// A control that code places inside a picture box (a sheet moved to scroll it).
bool PlacedInPicture(const Control& c);

// The widgets of one control.
class ControlView {
  public:
    ControlView(FormView& view, Control& control);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& control() const { return *control_; }
    FormView& view() const { return view_; }
    bool Dead() const;
    // The form's view is showing the model: widget signals now are not the user's.
    bool Syncing() const;

    // The widget placed in the container's layout, and the one that takes focus and keys.
    QWidget* outer = nullptr;
    QWidget* input = nullptr;
    // Other widgets whose events belong to this control (a combo's edit line, a viewport...).
    std::vector<QWidget*> extra;
    // The widget that has the focus while the control has it: `input`, or the part that has it.
    virtual QWidget* FocusWidget() const { return input ? input : outer; }
    // Where the children of a container go (frames, picture boxes; tab pages by page).
    virtual QWidget* ChildArea(const Control& /*child*/) { return nullptr; }
    // Text boxes with a MaxLength and similar: kept at their own width, left-aligned in the row.
    virtual bool FixedWidth() const { return false; }
    // Takes the spare height of its container (grids, lists, multi-line boxes, tab sets, a picture
    // box that shows part of a larger sheet).
    virtual bool Expanding() const { return false; }
    // A control the form places inside this one's area (a count over the blank gap of a notice),
    // `offset` twips from its top-left corner: shown inside it; false when this one holds none.
    virtual bool Hold(ControlView& /*over*/, QPoint /*offset*/) { return false; }
    // Labels: the input beside it, which its access key focuses.
    virtual void SetBuddy(QWidget* /*buddy*/) {}
    // Controls that cannot hold the focus but raise Click (labels, frames, images).
    virtual bool ClicksOnRelease() const { return false; }
    // A control the MDI frame shows in its chrome: menu bar, toolbar, status bar.
    virtual void PlaceInMainWindow(QMainWindow* /*window*/) {}
    // The widget that stands for the control to screen readers and automation, and its
    // accessible name and description (gui/Accessible.h).
    virtual QWidget* AccessibleWidget() const { return input ? input : outer; }
    virtual void SyncAccessible();

    // Model -> widget: one property (or state) changed; "" redraws everything.
    void Update(std::string_view property);
    // User -> model. Return true when the event is consumed.
    virtual bool OnKey(QKeyEvent* e);
    // Key releases: consumed where the model takes the keys (a button's Space acts on release).
    virtual bool OnKeyRelease(QKeyEvent* /*e*/) { return true; }
    virtual bool OnMouse(QObject* target, QMouseEvent* e);
    virtual bool OnEvent(QObject* target, QEvent* e);

    // Stops listening; `controlAlive` false when the control is already destroyed.
    void Detach(bool controlAlive);

  protected:
    virtual void Sync(std::string_view property) = 0;
    // Also listens to a part that is a control of its own (grid columns, panels, toolbar
    // buttons): its changes arrive as "Part".
    void Follow(Control& part);
    // Enabled, Visible, colours, fonts, tool tip, pointer: on `outer`.
    void SyncCommon(std::string_view property);
    // Routes a key to the model as the toolkit would deliver it.
    bool RouteKey(QKeyEvent* e);
    // After a user action: the model may have refused it or decided otherwise.
    void Resync() { Update(""); }
    // Runs a user action on the model from a widget's signal. An error thrown by the form's
    // procedures is reported (never thrown through Qt) and the widgets show the model again.
    template <class F>
    void Act(F&& f) {
        if (Dead()) return;
        try {
            f();
        } catch (const std::exception& e) {
            ReportError(e);
            if (!Dead()) Resync();
        }
    }
    // A widget's signal that the user raised (not one from the model's own changes): runs the
    // user action and, unless `resync` is false, shows the model again.
    template <class F>
    void FromUser(F&& f, bool resync = true) {
        FromUserIf([] { return true; }, std::forward<F>(f), resync);
    }
    // The same, only when `when()` holds; it is asked only while the view lives (it may read
    // the control).
    template <class G, class F>
    void FromUserIf(G&& when, F&& f, bool resync = true) {
        if (Dead() || Syncing()) return;
        if (!TakesUserInput()) {  // an assistive action on a blocked window
            Resync();
            return;
        }
        if (!when()) return;
        Act([&] {
            f();
            if (resync) Resync();
        });
    }
    void ReportError(const std::exception& e);
    // FormView::TakesUserInput of its window.
    bool TakesUserInput() const;

    FormView& view_;
    Control* control_;
    // The focus that the pointer's press gave was refused (a Validate): the press that follows
    // at once does not ask again.
    bool pressRefused_ = false;
    // The focus that the pointer's press gave ran a leave check whose window (a message) took the
    // press's release meanwhile: the press that follows is released by the program (releaseOwed_),
    // unless a release comes first (releaseDue_).
    bool releaseOwed_ = false;
    bool releaseDue_ = false;
    int subscription_ = 0;
    std::vector<std::pair<Control*, int>> follows_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<ControlView> MakeControlView(FormView& view, Control& control, QWidget* parent);

// A key as the toolkit delivers it to a control (Tab moves the focus; a character is KeyDown,
// KeyPress, its effect, KeyUp; other keys KeyDown, their effect, KeyUp). Always consumed.
bool RouteKeyTo(Control& c, QKeyEvent* e);

// How a form is shown.
enum class WindowKind { Dialog, MdiFrame, MdiChild };

class FormView : public QObject {
  public:
    FormView(QtDesktop& desktop, Form& form, WindowKind kind, QWidget* parentWindow, QMdiArea* mdiArea);
    ~FormView() override;

    Form& form() const { return *form_; }
    QtDesktop& desktop() const { return desktop_; }
    WindowKind kind() const { return kind_; }
    bool dead() const { return dead_; }
    // The top-level window (QDialog, QMainWindow) or the MDI sub-window.
    QWidget* window() const { return window_; }
    QWidget* content() const { return content_; }
    QMdiArea* mdiArea() const { return mdiArea_; }

    ControlView* ViewOf(const Control* c) const;
    ControlView* ViewOfWidget(QObject* w) const;
    std::vector<ControlView*> Views() const;

    // The QPainter-free parts of a view check this before touching widgets: the window (and the
    // widgets in it) may be gone, deleted with an MDI frame.
    bool HasWindow() const { return !window_.isNull(); }
    // Shows the window (modal as an application-modal dialog).
    void Show(bool modal);
    // Hides the window and stops listening to the form; `formAlive` false from the form's
    // destructor. The window is deleted later, when the events under way have ended.
    void Close(bool formAlive);
    // The modal show's event loop ends when the form hides or unloads.
    void SetModalLoop(QEventLoop* loop) { loop_ = loop; }

    // What the user does reaches the window: no modal window blocks it, and no procedure that
    // lets events run holds its input back (see QtDesktop::DoEvents).
    bool TakesUserInput() const;
    // Gives the widget of the model's active control the focus.
    void SyncFocus();
    // The user's place in the form now, and what gives it back (gui::UserPlaceKeeper).
    std::function<bool()> KeepUserPlace();
    // The focus moved inside the top-level window to `to`: a widget of this form's controls does
    // not take it while a modal window blocks the window (an assistive tool asked for it); the
    // widget of the form's active control has it again.
    void FocusMoved(QObject* to);
    // Rebuilds the controls (array elements loaded or unloaded at run time).
    void ScheduleRebuild();
    // A container shown after the dialog (a page of lines): the dialog grows, within the screen,
    // until it shows whole, once the events under way have ended.
    void ScheduleFit();
    // The length that sets a box's width: `now` at the box's first build, the same at every
    // rebuild after (when a procedure may have changed the limit, as focus handlers do).
    int LayoutLength(const Control& box, int now);

    // While > 0, widget signals come from the model's own changes and are not sent back.
    int syncing = 0;
    struct Guard {
        FormView& v;
        explicit Guard(FormView& view) : v(view) { ++v.syncing; }
        ~Guard() { --v.syncing; }
    };

    // Registers a widget of a control view for the event filter.
    void Watch(QWidget* w, ControlView* cv);
    // Registers a view made by another view (the items of a menu).
    ControlView* Adopt(std::unique_ptr<ControlView> v);
    // Keys that reached the window itself (no control has the focus): to the form.
    bool FormKey(QKeyEvent* e);
    // The user closes the window.
    void UserClose();
    void UserResized(int widthPx, int heightPx);
    // The window system changed the window's state (minimized, maximized, normal).
    void WindowStateChanged();
    // An error of the form's procedures while handling the user: a message box, and the run goes on.
    void ReportError(const std::exception& e);
    // The caption of `source` changed: the accessible names that read it (the control that a
    // label describes, the controls inside a container) follow.
    void NamesChanged(const Control& source);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void BuildContent();
    void BuildChrome();
    void LayOut(Control& container, QWidget* area);
    void CreateViews(Control& container, QWidget* parent);
    void SyncForm(std::string_view property);
    void ApplyInitialSize();
    void FitToContent();
    void ShowMaximized();
    // Mouse moves: every widget of the client area follows the pointer, and a move raises
    // MouseMove on the control under it, or on the form over its empty area.
    void TrackMouse();
    void ForgetSizes();
    void MouseMoved(QObject* target, QMouseEvent* e);
    ControlView* MoverOf(const QWidget* w) const;
    // A mouse event goes up to the parents that do not take it: the copy that reaches a
    // container's widget after a control's widget had it is not the container's.
    bool Propagated(QObject* target, const QMouseEvent* e) const;
    void Remember(QObject* target, const QMouseEvent* e);
    void Rebuild();
    void DetachAll(bool controlsAlive);

    QtDesktop& desktop_;
    Form* form_;
    WindowKind kind_;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<QWidget> window_;
    QWidget* content_ = nullptr;  // the form's client area (in a scroll area)
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* frameLayout_ = nullptr;  // dialog: menu bar, toolbar, scroll area, status bar
    std::vector<std::unique_ptr<ControlView>> views_;
    std::vector<std::unique_ptr<ControlView>> retired_;
    std::unordered_map<const Control*, ControlView*> byControl_;
    std::unordered_map<const Control*, int> layoutLengths_;
    std::unordered_map<const QObject*, ControlView*> byWidget_;
    std::unordered_map<const QObject*, ControlView*> byOuter_;
    struct LastMouse {
        QPointer<QObject> target;
        int type = 0;
        quint64 time = 0;
        QPointF global;
    } lastMouse_;
    std::vector<QWidget*> chrome_;  // menu bar, toolbars, status bars of this build
    int formSub_ = 0;
    int structureSub_ = 0;
    bool dead_ = false;
    // The form's observers may outlive this view when the form is not told (see Close).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool rebuildPending_ = false;
    bool fitPending_ = false;
    bool widthKept_ = false;  // the window has tabs and was fitted once: its width stays
    bool syncingSize_ = false;
    QSize bounds_;  // the largest window that fits the screen (or the MDI area)
    bool shown_ = false;
    QEventLoop* loop_ = nullptr;

    friend class ControlView;
};

}  // namespace qz::gui
