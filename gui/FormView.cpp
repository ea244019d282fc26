#include "gui/FormView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>

#include "gui/Accessible.h"
#include "gui/KeyMap.h"
#include "gui/OutsideWrite.h"
#include "gui/QtDesktop.h"
#include "gui/QtDesktopImpl.h"
#include "platform/text/Utf8.h"

namespace qz::gui {

// --- text helpers --------------------------------------------------------------------------

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string U8(const QString& s) {
    return s.toStdString();
}

int ToUtf16Pos(const QString& s, int codePoints) {
    int i = 0, cp = 0;
    while (i < s.size() && cp < codePoints) {
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
        ++cp;
    }
    return i;
}

int ToCodePointPos(const QString& s, int utf16) {
    int i = 0, cp = 0;
    while (i < s.size() && i < utf16) {
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
        ++cp;
    }
    return cp;
}

QString WithoutMnemonic(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {

// The system colours by their index (&H800000nn&), as the palette's roles.
struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr SystemColour kSystemColours[] = {
    {QPalette::Active, QPalette::Button},           // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active title bar
    {QPalette::Inactive, QPalette::Mid},            // 3 inactive title bar
    {QPalette::Active, QPalette::Window},           // 4 menu bar
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 title bar text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Inactive, QPalette::Window},         // 11 inactive border
    {QPalette::Active, QPalette::Mid},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 gray text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Disabled, QPalette::WindowText},     // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tool tip background
};

}  // namespace

QColor VbColor(int value) {
    if (value == Control::kDefaultColor) return {};
    if (value < 0) {  // a system colour: top bit set, its index in the low byte
        unsigned index = static_cast<unsigned>(value) & 0xFFu;
        if ((static_cast<unsigned>(value) & 0x7FFFFF00u) != 0 || index >= std::size(kSystemColours))
            return {};
        const SystemColour& s = kSystemColours[index];
        return QGuiApplication::palette().color(s.group, s.role);
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// --- ControlView ---------------------------------------------------------------------------

ControlView::ControlView(FormView& view, Control& control) : view_(view), control_(&control) {
    std::weak_ptr<bool> alive = alive_;
    subscription_ = control.Subscribe([this, alive](Control&, std::string_view property) {
        auto a = alive.lock();
        if (a && *a) Update(property);
    });
}

ControlView::~ControlView() {
    *alive_ = false;
}

bool ControlView::Dead() const {
    return !*alive_ || view_.dead() || !view_.HasWindow();
}

bool ControlView::Syncing() const {
    return view_.syncing != 0;
}

void ControlView::Detach(bool controlAlive) {
    if (!*alive_) return;
    *alive_ = false;
    if (!controlAlive) return;
    control_->Unsubscribe(subscription_);
    for (auto& [part, id] : follows_) part->Unsubscribe(id);
    follows_.clear();
}

void ControlView::Follow(Control& part) {
    std::weak_ptr<bool> alive = alive_;
    int id = part.Subscribe([this, alive](Control&, std::string_view) {
        auto a = alive.lock();
        if (a && *a) Update("Part");
    });
    follows_.emplace_back(&part, id);
}

namespace {

bool Is(std::string_view property, std::string_view name) {
    return property.empty() || property == name;
}

template <class... N>
bool IsAny(std::string_view property, N... names) {
    return property.empty() || ((property == names) || ...);
}

QCursor CursorFor(int pointer) {
    switch (pointer) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 9:
            return Qt::SizeHorCursor;
        case vbHourglass:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 99:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

// A control that code places inside a picture box (a sheet moved to scroll it): every control of
// that picture box gives its position.
bool PlacedInPicture(const Control& c) {
    const Control* box = c.Container();
    if (!box || box->Kind() != ControlKind::PictureBox || box->Children().empty()) return false;
    for (const Control* k : box->Children())
        if (k->Left == Control::kNotSet || k->Top == Control::kNotSet) return false;
    return true;
}

void ControlView::Update(std::string_view property) {
    if (Dead()) return;
    FormView::Guard guard(view_);
    if (outer) SyncCommon(property);
    Sync(property);
    if (IsAny(property, "Caption", "TabCaption", "Tab", "ToolTipText", "AccessibleName")) SyncAccessible();
    // Names that read this caption (a tab set's Caption is its current tab's: only its own).
    if (property == "TabCaption" || (property == "Caption" && control_->Kind() != ControlKind::TabSet))
        view_.NamesChanged(*control_);
}

void ControlView::SyncAccessible() {
    QWidget* w = AccessibleWidget();
    if (Dead() || !w) return;
    w->setAccessibleName(AccessibleName(*control_));
    w->setAccessibleDescription(AccessibleDescription(*control_));
}

void ControlView::SyncCommon(std::string_view p) {
    Control& c = *control_;
    if (IsAny(p, "Left", "Top", "Width", "Height") && PlacedInPicture(c)) {
        // The width the form gives wins over a box's own least width.
        if (c.Width != Control::kNotSet && outer->minimumWidth() > c.Width / kTwipsPerPixel)
            outer->setMinimumWidth(c.Width / kTwipsPerPixel);
        outer->setGeometry(
            c.Left / kTwipsPerPixel, c.Top / kTwipsPerPixel,
            c.Width == Control::kNotSet ? outer->sizeHint().width() : c.Width / kTwipsPerPixel,
            c.Height == Control::kNotSet ? outer->sizeHint().height() : c.Height / kTwipsPerPixel);
    }
    // The picture box fits the sheets shown inside it.
    if (IsAny(p, "Left", "Width", "Visible") && PlacedInPicture(c))
        if (ControlView* box = view_.ViewOf(c.Container()); box && box != this) box->Update("Sheet");
    if (Is(p, "Enabled")) outer->setEnabled(c.Enabled);
    if (Is(p, "Visible")) {
        outer->setVisible(c.Visible);
        // On a tab not shown the containers keep the sizes they had: they are told.
        if (!p.empty())
            for (QWidget* w = outer->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                w->updateGeometry();
        if (!p.empty() && c.Visible && c.IsContainer()) view_.ScheduleFit();
    }
    if (Is(p, "ToolTipText")) outer->setToolTip(Q(c.ToolTipText.get()));
    if (Is(p, "BackColor") || Is(p, "ForeColor")) {
        QColor back = VbColor(c.BackColor), fore = VbColor(c.ForeColor);
        if (back.isValid() || fore.isValid()) {
            QPalette pal;
            if (back.isValid()) {
                for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
                    pal.setColor(role, back);
                outer->setAutoFillBackground(true);
            }
            if (fore.isValid())
                for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                    pal.setColor(role, fore);
            outer->setPalette(pal);
        } else {
            outer->setPalette(QPalette());
        }
    }
    if (Is(p, "FontBold") || Is(p, "FontName") || Is(p, "FontSize")) {
        if (c.FontBold || !c.FontName->empty() || c.FontSize.get() > 0) {
            QFont f = QApplication::font();
            if (!c.FontName->empty()) f.setFamily(Q(c.FontName.get()));
            if (c.FontSize.get() > 0) f.setPointSizeF(c.FontSize);
            f.setBold(c.FontBold);
            outer->setFont(f);
        } else if (p.empty() == false) {
            outer->setFont(QFont());
        }
    }
    if (Is(p, "MousePointer")) {
        if (c.MousePointer == vbDefault)
            outer->unsetCursor();
        else
            outer->setCursor(CursorFor(c.MousePointer));
    }
}

// A key as the toolkit delivers it: Tab moves the focus; a character is KeyDown, KeyPress,
// its effect, KeyUp; other keys are KeyDown, their effect, KeyUp.
bool RouteKeyTo(Control& c, QKeyEvent* e) {
    int key = e->key();
    if (IsModifierKey(key)) return true;
    int shift = VbShift(e->modifiers());
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        c.UserPressKey(vbKeyTab, key == Qt::Key_Backtab ? (shift | vbShiftMask) : shift);
        return true;
    }
    QString text = e->text();
    bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !text.isEmpty() && text[0].isPrint()) {
        for (char32_t cp : text.toUcs4()) c.UserKey(static_cast<int>(cp), shift);
        return true;
    }
    int code = VbKeyCode(key, e->modifiers());
    if (code) c.UserPressKey(code, shift);
    return true;
}

namespace {

// A key between tabs (TabSet::KeyStep) while a tab set holds the focus.
bool StepsTabs(const Form& form, const QKeyEvent* e) {
    const bool back = e->key() == Qt::Key_Backtab;
    const int code = back ? vbKeyTab : VbKeyCode(e->key(), e->modifiers());
    const int shift = VbShift(e->modifiers()) | (back ? vbShiftMask : 0);
    return TabSet::KeyStep(code, shift) != 0 && form.TabSetWithFocus();
}

}  // namespace

void ControlView::ReportError(const std::exception& e) {
    view_.ReportError(e);
}

bool ControlView::TakesUserInput() const {
    return view_.TakesUserInput();
}

bool ControlView::RouteKey(QKeyEvent* e) {
    return RouteKeyTo(*control_, e);
}

bool ControlView::OnKey(QKeyEvent* e) {
    return RouteKey(e);
}

bool ControlView::OnMouse(QObject* target, QMouseEvent* e) {
    Control& c = *control_;
    int shift = VbShift(e->modifiers());
    float x = static_cast<float>(e->position().x() * kTwipsPerPixel);
    float y = static_cast<float>(e->position().y() * kTwipsPerPixel);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            int button = VbButton(e->button());
            if (!button) return false;
            if (std::exchange(pressRefused_, false) && button == vbLeftButton && !c.HasFocus()) {
                view_.SyncFocus();
                return true;
            }
            if (!c.UserMouseDown(button, shift, x, y)) return true;
            if (Dead()) return true;
            if (button == vbLeftButton && std::exchange(releaseOwed_, false)) {
                // The user let go while the leave check's message showed: the press goes up once
                // it has been taken, as the user's release would.
                releaseDue_ = true;
                QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_), to = QPointer<QObject>(target),
                                       at = e->position(), global = e->globalPosition()] {
                    if (!alive.lock() || !std::exchange(releaseDue_, false) || !to || Dead()) return;
                    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                   QGuiApplication::keyboardModifiers());
                    QCoreApplication::sendEvent(to, &up);
                });
            }
            if (button == vbLeftButton && c.IsFocusable() && !c.HasFocus()) {
                view_.SyncFocus();  // refused (Validate kept the focus where it was)
                return true;
            }
            if (e->type() == QEvent::MouseButtonDblClick && button == vbLeftButton &&
                (ClicksOnRelease() || c.Kind() == ControlKind::TextBox ||
                 c.Kind() == ControlKind::MaskedEdit))
                c.UserDblClick();
            return button != vbLeftButton;
        }
        case QEvent::MouseButtonRelease: {
            int button = VbButton(e->button());
            if (!button) return false;
            if (button == vbLeftButton) releaseDue_ = false;
            c.UserMouseUp(button, shift, x, y);
            if (Dead()) return true;
            if (button == vbLeftButton && ClicksOnRelease() && outer &&
                outer->rect().contains(e->position().toPoint()))
                c.UserClick();
            return button != vbLeftButton;
        }
        default:
            return false;
    }
}

bool ControlView::OnEvent(QObject* target, QEvent* e) {
    // A button's access key clicks it at once, as the key is taken: the keys typed after it come
    // after its click (Qt would click it a tenth of a second later, behind them).
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous())
        if (auto* button = qobject_cast<QAbstractButton*>(target); button && button == outer) {
            button->click();
            return true;
        }
    if (e->type() == QEvent::FocusIn) {
        if (view_.syncing) return false;
        Control& c = *control_;
        if (!c.IsFocusable() || c.HasFocus()) return false;
        if (!TakesUserInput()) {
            view_.SyncFocus();
        } else {
            // Only a click places the caret; any other focus the window system gives (a
            // shortcut, a window activated or closed over this one) selects a box's text.
            const bool click = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            std::optional<ModalShown> shown;
            if (click) shown.emplace();
            c.UserFocus(click ? FocusBy::Pointer : FocusBy::Program);
            // A message that the leave check showed never swallows the click that caused it: the
            // window system gave the pointer's release to that message, and the press still comes.
            releaseOwed_ = click && shown->Seen() && !Dead() && c.HasFocus() &&
                           !(QGuiApplication::mouseButtons() & Qt::LeftButton);
            if (!Dead() && !c.HasFocus()) {
                view_.SyncFocus();
                // The toolkit gives the focus before it delivers the press: that press comes next.
                if (click) {
                    pressRefused_ = true;
                    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_)] {
                        if (alive.lock()) pressRefused_ = false;
                    });
                }
            }
        }
        // The focus went on meanwhile (refused, or moved by a procedure): the widget does not
        // take it late, which would leave it showing a caret beside the box that has it.
        auto* w = qobject_cast<QWidget*>(target);
        return !w || !w->hasFocus();
    }
    return false;
}

// --- windows -------------------------------------------------------------------------------

namespace {

// Room kept around a control scrolled into view when it takes the focus.
constexpr int kFocusMargin = 8;  // pixels
// A close waiting for a menu's loop to end looks again this often (milliseconds).
constexpr int kPopupGoneMs = 20;

// The client area: lower and narrower than its layout wants only down to the controls' own
// minimum sizes (a tab page then scrolls its controls, a list shows fewer rows, a tab bar scrolls
// its tabs, a box keeps its least width); below those the window's scroll area shows scroll bars
// rather than squeezing the controls.
class ContentWidget : public QWidget {
  public:
    explicit ContentWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
};

template <class Base>
class FormWindow : public Base {
  public:
    template <class... A>
    explicit FormWindow(FormView* view, A&&... args) : Base(std::forward<A>(args)...), view_(view) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (view_ && !view_->dead()) {
            e->ignore();
            view_->UserClose();  // the form decides; an unload hides the window
            return;
        }
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (view_ && !view_->dead()) {
            view_->FormKey(e);
            return;
        }
        Base::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange && view_ && !view_->dead()) view_->WindowStateChanged();
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        if (e->spontaneous() && view_ && !view_->dead())
            view_->UserResized(e->size().width(), e->size().height());
    }
    QPointer<FormView> view_;
};

class FormDialog : public FormWindow<QDialog> {
  public:
    using FormWindow<QDialog>::FormWindow;
    // Escape and the close box reach the form through its keys and UserClose, never here.
    void reject() override {}
    void accept() override {}
};

using FrameWindow = FormWindow<QMainWindow>;
using ChildWindow = FormWindow<QMdiSubWindow>;

// --- automatic layout ------------------------------------------------------------------------

// The rows of a container. The spare height goes to the rows of the controls that take it (lists,
// grids, tab sets) while one of them shows; otherwise to an empty row below the controls, which
// keeps them at the top. A hidden list takes none, and neither does an empty row when the
// container is lower than its controls want (a tab set then gives up its height first).
class RowsLayout : public QGridLayout {
  public:
    using QGridLayout::QGridLayout;
    void AddExpandingRow(int row) {
        expanding_.push_back(row);
        Restretch();
    }
    void SetFillerRow(int row) {
        filler_ = row;
        Restretch();
    }
    // A control shown or hidden invalidates its container's layout.
    void invalidate() override {
        Restretch();
        QGridLayout::invalidate();
    }

  private:
    bool RowShown(int row) const {
        for (int i = 0; i < count(); ++i) {
            int r = 0, c = 0, rs = 0, cs = 0;
            getItemPosition(i, &r, &c, &rs, &cs);
            if (r == row && !itemAt(i)->isEmpty()) return true;
        }
        return false;
    }
    void Restretch() {
        if (restretching_) return;  // setRowStretch invalidates again
        restretching_ = true;
        bool any = false;
        for (int row : expanding_) {
            const bool shown = RowShown(row);
            any = any || shown;
            if (rowStretch(row) != (shown ? 1 : 0)) setRowStretch(row, shown ? 1 : 0);
        }
        if (filler_ >= 0 && rowStretch(filler_) != (any ? 0 : 1)) setRowStretch(filler_, any ? 0 : 1);
        restretching_ = false;
    }

    std::vector<int> expanding_;
    int filler_ = -1;
    bool restretching_ = false;
};

// Column headings over the frames that follow them, of which one shows at a time (pages of
// lines): the first heading over the frame's labels, the second from its inputs' left edge. They
// follow the frame shown, and stand side by side while none shows.
class HeadingsLayout : public QLayout {
  public:
    // A frame of lines: its first label and its first input mark its columns.
    struct Columns {
        QPointer<QWidget> frame, label, input;
    };
    HeadingsLayout(QWidget* parent, std::vector<Columns> frames)
        : QLayout(parent), frames_(std::move(frames)) {
        setContentsMargins(0, 0, 0, 0);
        for (const Columns& c : frames_)
            for (QWidget* w : {c.frame, c.label, c.input})
                if (w) w->installEventFilter(this);
    }
    ~HeadingsLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int i) const override {
        return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
    }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* item = items_[static_cast<std::size_t>(i)];
        items_.erase(items_.begin() + i);
        return item;
    }
    QSize sizeHint() const override {
        QSize s;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const QSize h = item->sizeHint();
            s = QSize(s.width() + (s.width() ? spacing() : 0) + h.width(), std::max(s.height(), h.height()));
        }
        return s;
    }
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        Place();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Place();
                break;
            default:
                break;
        }
        return QLayout::eventFilter(watched, e);
    }

  private:
    void Place() {
        QWidget* row = parentWidget();
        const QRect r = geometry();
        if (!row || !r.isValid()) return;
        // The columns' left edges in the row's coordinates, as the frame shown has them.
        int labels = r.left(), inputs = -1;
        auto x = [row](QWidget* w) {
            return w->mapTo(row->window(), QPoint()).x() - row->mapTo(row->window(), QPoint()).x();
        };
        for (const Columns& c : frames_)
            if (c.frame && c.label && c.input && c.frame->isVisible()) {
                labels = std::max(r.left(), x(c.label));
                inputs = x(c.input);
                break;
            }
        int left = labels;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            QLayoutItem* item = items_[i];
            if (item->isEmpty()) continue;
            const int w = item->sizeHint().width();
            int from = left, to = left + w;
            if (inputs >= 0 && i == 0) to = std::max(to, inputs - spacing());
            if (inputs >= 0 && i == 1) from = std::max(left, inputs);
            from = std::max(r.left(), std::min(from, r.right() + 1 - w));
            to = std::min(std::max(to, from + w), r.right() + 1);
            item->setGeometry(QRect(from, r.top(), to - from, r.height()));
            left = to + spacing();
        }
    }

    std::vector<QLayoutItem*> items_;
    std::vector<Columns> frames_;
};

enum class Role { Skip, Chrome, Label, Input, Button, Choice, Frame, Wide };

Role RoleOf(const Control& c, bool formLevel) {
    switch (c.Kind()) {
        case ControlKind::Form:
        case ControlKind::Menu:
        case ControlKind::ImageList:
        case ControlKind::DataControl:
        case ControlKind::GridColumn:
        case ControlKind::Panel:
        case ControlKind::ToolbarButton:
        case ControlKind::TabPage:
            return Role::Skip;
        case ControlKind::Toolbar:
        case ControlKind::StatusBar:
        case ControlKind::StatusBarKRM:
            return formLevel ? Role::Chrome : Role::Wide;
        case ControlKind::Label:
            return Role::Label;
        case ControlKind::TextBox:
        case ControlKind::MaskedEdit:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::DriveList:
        case ControlKind::DirList:
        case ControlKind::FileList:
        case ControlKind::ProgressBar:
            return Role::Input;
        case ControlKind::ScrollBar:
            return static_cast<const ScrollBar&>(c).Vertical ? Role::Wide : Role::Input;
        case ControlKind::CommandButton:
            return Role::Button;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            return Role::Choice;
        case ControlKind::Frame:
            return Role::Frame;
        default:
            return Role::Wide;
    }
}

// Captions longer than this (a question, a long option) take a row of their own.
constexpr int kShortCaption = 50;  // characters
// Runs of at least so many labelled boxes are laid out in two columns.
constexpr std::size_t kTwoColumnsFrom = 16;

int CaptionLength(const Control& c) {
    PropertyBase* p = c.FindProperty("Caption");
    return p ? utf8::Length(PropValueText(p->Get())) : 0;
}

// A frame small enough to stand beside others: option groups, a few check boxes or fields, with
// short captions.
bool CompactFrame(const Control& frame) {
    if (CaptionLength(frame) > kShortCaption) return false;
    int n = 0;
    for (const Control* c : frame.Children()) {
        if (CaptionLength(*c) > kShortCaption) return false;
        Role r = RoleOf(*c, false);
        if (r == Role::Skip) continue;
        if (r == Role::Wide || r == Role::Frame) return false;
        if (c->Kind() == ControlKind::ListBox || c->Kind() == ControlKind::DirList ||
            c->Kind() == ControlKind::FileList)
            return false;
        if (c->Kind() == ControlKind::TextBox && static_cast<const TextBox*>(c)->MultiLine) return false;
        ++n;
    }
    return n <= 6;
}

// A label of a few characters (a unit such as "%").
constexpr int kUnitCaption = 3;  // characters
bool UnitLabel(const Control& c) {
    return c.Kind() == ControlKind::Label && CaptionLength(c) > 0 && CaptionLength(c) <= kUnitCaption;
}

// A frame without border or caption that holds only a few options: the answers to the question
// of the label before it, which stand beside it.
bool AnswerFrame(const Control& frame) {
    if (frame.Kind() != ControlKind::Frame || static_cast<const Frame&>(frame).BorderStyle != 0 ||
        CaptionLength(frame) > 0 || frame.Children().empty() || frame.Children().size() > 4)
        return false;
    return std::ranges::all_of(frame.Children(),
                               [](const Control* c) { return RoleOf(*c, false) == Role::Choice; });
}

// What a scroll bar of the form moves: a frame (a page of lines) or a picture box (a sheet).
bool Scrollable(const Control& c) {
    return c.Kind() == ControlKind::Frame || c.Kind() == ControlKind::PictureBox;
}

// Frames the form puts at one place (pages of which one shows at a time).
bool SamePlace(const Control& a, const Control& b) {
    return a.Left.get() == b.Left.get() && a.Top.get() == b.Top.get();
}

// The frames or picture boxes that scroll bars move, with the bars beside them: a vertical bar
// along their right edge, a horizontal one along their bottom, each as long as what it moves.
// Frames at one place share it, keeping their size while hidden, so that turning the page moves
// nothing else.
QWidget* Scrolled(QWidget* area, std::span<ControlView* const> run) {
    auto* box = new QWidget(area);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    int rows = 0;
    const Control* last = nullptr;
    std::vector<std::pair<QWidget*, bool>> bars;  // and whether vertical
    for (ControlView* v : run) {
        const Control& c = v->control();
        if (c.Kind() == ControlKind::ScrollBar) {
            bars.emplace_back(v->outer, static_cast<const ScrollBar&>(c).Vertical.get());
            continue;
        }
        if (last && SamePlace(*last, c)) {
            for (QWidget* w : {v->outer, g->itemAtPosition(rows - 1, 0)->widget()}) {
                QSizePolicy policy = w->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                w->setSizePolicy(policy);
            }
            g->addWidget(v->outer, rows - 1, 0);
        } else {
            g->addWidget(v->outer, rows++, 0);
        }
        last = &c;
    }
    for (auto [bar, vertical] : bars) {
        bar->setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                           vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        if (vertical)
            g->addWidget(bar, 0, 1, rows, 1);
        else
            g->addWidget(bar, rows, 0);
    }
    return box;
}

bool SameArray(const Control& a, const Control& b) {
    return a.Index() >= 0 && b.Index() >= 0 && a.Kind() == b.Kind() && a.Name() == b.Name();
}

}  // namespace

// --- FormView ------------------------------------------------------------------------------

FormView::FormView(QtDesktop& desktop, Form& form, WindowKind kind, QWidget* parentWindow, QMdiArea* mdiArea)
    : desktop_(desktop), form_(&form), kind_(kind), mdiArea_(mdiArea) {
    switch (kind) {
        case WindowKind::Dialog: {
            auto* d = new FormDialog(this, parentWindow);
            d->setSizeGripEnabled(false);
            window_ = d;
            break;
        }
        case WindowKind::MdiFrame: {
            auto* w = new FrameWindow(this);
            mdiArea_ = new QMdiArea(w);
            mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            window_ = w;
            break;
        }
        case WindowKind::MdiChild: {
            auto* s = new ChildWindow(this);
            s->setAttribute(Qt::WA_DeleteOnClose, false);
            window_ = s;
            break;
        }
    }
    window_->setObjectName(Q(form.Name()));
    window_->setAccessibleDescription(Q(form.Name()));
    std::weak_ptr<bool> alive = alive_;
    formSub_ = form.Subscribe([this, alive](Control&, std::string_view p) {
        if (auto a = alive.lock(); a && *a && !dead_) SyncForm(p);
    });
    structureSub_ = form.SubscribeStructure([this, alive](Control& c, bool added) {
        auto a = alive.lock();
        if (!a || !*a || dead_) return;
        if (!added) {
            layoutLengths_.erase(&c);
            auto it = byControl_.find(&c);
            if (it != byControl_.end()) {
                it->second->Detach(true);
                if (it->second->outer) it->second->outer->hide();
                byControl_.erase(it);
            }
        }
        ScheduleRebuild();
    });
    Build();
    if (kind == WindowKind::MdiChild) mdiArea_->addSubWindow(window_);
}

FormView::~FormView() {
    *alive_ = false;
    dead_ = true;
    if (window_) delete window_.data();
}

ControlView* FormView::ViewOf(const Control* c) const {
    auto it = byControl_.find(c);
    return it == byControl_.end() ? nullptr : it->second;
}

ControlView* FormView::ViewOfWidget(QObject* w) const {
    auto it = byWidget_.find(w);
    return it == byWidget_.end() ? nullptr : it->second;
}

std::vector<ControlView*> FormView::Views() const {
    std::vector<ControlView*> v;
    for (auto& p : views_)
        if (!p->Dead()) v.push_back(p.get());
    return v;
}

void FormView::NamesChanged(const Control& source) {
    if (dead_) return;
    if (source.Kind() == ControlKind::Label)
        if (const Control* c = DescribedControl(static_cast<const Label&>(source)))
            if (ControlView* v = ViewOf(c)) v->SyncAccessible();
    // A container: every control inside it may take its name from the container's caption.
    std::vector<const Control*> inside(source.Children().begin(), source.Children().end());
    while (!inside.empty()) {
        const Control* c = inside.back();
        inside.pop_back();
        if (ControlView* v = ViewOf(c)) v->SyncAccessible();
        inside.insert(inside.end(), c->Children().begin(), c->Children().end());
    }
}

void FormView::Watch(QWidget* w, ControlView* cv) {
    if (!w) return;
    w->installEventFilter(this);
    byWidget_[w] = cv;
}

ControlView* FormView::Adopt(std::unique_ptr<ControlView> v) {
    ControlView* cv = v.get();
    byControl_[&cv->control()] = cv;
    views_.push_back(std::move(v));
    return cv;
}

void FormView::Build() {
    Guard guard(*this);
    QWidget* body = nullptr;
    if (kind_ == WindowKind::MdiFrame) {
        auto* main = static_cast<QMainWindow*>(window_.data());
        body = new QWidget(main);
        auto* v = new QVBoxLayout(body);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        content_ = new ContentWidget(body);
        v->addWidget(content_);
        v->addWidget(mdiArea_, 1);
        main->setCentralWidget(body);
        LayOut(*form_, content_);
        content_->setVisible(!content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    } else {
        body = new QWidget(window_);
        frameLayout_ = new QVBoxLayout(body);
        frameLayout_->setContentsMargins(0, 0, 0, 0);
        frameLayout_->setSpacing(0);
        scroll_ = new QScrollArea(body);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setFocusPolicy(Qt::NoFocus);
        content_ = new ContentWidget();
        LayOut(*form_, content_);
        scroll_->setWidget(content_);
        frameLayout_->addWidget(scroll_, 1);
        if (kind_ == WindowKind::Dialog) {
            auto* outerLayout =
                window_->layout() ? static_cast<QVBoxLayout*>(window_->layout()) : new QVBoxLayout(window_);
            outerLayout->setContentsMargins(0, 0, 0, 0);
            outerLayout->addWidget(body);
        } else {
            static_cast<QMdiSubWindow*>(window_.data())->setWidget(body);
        }
    }
    chrome_.clear();
    chrome_.push_back(body);
    BuildChrome();
    TrackMouse();
    for (auto& v : views_) v->Update("");
    ForgetSizes();
    SyncForm("");
}

// Sizes worked out while the controls took their state (hidden frames, captions) are not asked
// again on tabs not shown: every widget of the client area forgets them.
void FormView::ForgetSizes() {
    QList<QWidget*> widgets = content_->findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) (*it)->updateGeometry();
    for (QLayout* l : content_->findChildren<QLayout*>()) l->invalidate();
    content_->updateGeometry();
}

void FormView::TrackMouse() {
    for (auto& v : views_)
        if (v->outer) byOuter_[v->outer] = v.get();
    QList<QWidget*> widgets = content_->findChildren<QWidget*>();
    widgets.prepend(content_);
    for (QWidget* w : widgets) {
        if (w->window() != content_->window()) continue;  // a combo's list, a menu...
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

ControlView* FormView::MoverOf(const QWidget* w) const {
    for (auto* widgets : {&byWidget_, &byOuter_})
        if (auto it = widgets->find(w); it != widgets->end()) return it->second;
    return nullptr;
}

bool FormView::Propagated(QObject* target, const QMouseEvent* e) const {
    const QObject* last = lastMouse_.target.data();
    return last && last != target && lastMouse_.type == e->type() && lastMouse_.time == e->timestamp() &&
           lastMouse_.global == e->globalPosition() && target->isWidgetType() && last->isWidgetType() &&
           static_cast<QWidget*>(target)->isAncestorOf(static_cast<const QWidget*>(last));
}

void FormView::Remember(QObject* target, const QMouseEvent* e) {
    lastMouse_ = {target, e->type(), e->timestamp(), e->globalPosition()};
}

// The position is the control's own (its widget's), or the client area's for the form.
void FormView::MouseMoved(QObject* target, QMouseEvent* e) {
    if (!target->isWidgetType()) return;
    Remember(target, e);
    auto* from = static_cast<QWidget*>(target);
    Control* c = nullptr;
    QWidget* owner = nullptr;
    for (QWidget* w = from; w && !c; w = w->parentWidget()) {
        if (ControlView* v = MoverOf(w)) {
            if (v->Dead()) return;
            c = &v->control();
        } else if (w == content_) {
            c = form_;
        } else if (w->isWindow()) {
            return;
        }
        owner = w;
    }
    if (!c || !c->OnMouseMove) return;
    const QPointF at = from->mapTo(owner, e->position());  // `owner` is `from` or holds it
    c->UserMouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()),
                     static_cast<float>(at.x() * kTwipsPerPixel),
                     static_cast<float>(at.y() * kTwipsPerPixel));
}

void FormView::BuildChrome() {
    // Menus: the form's top-level menus make the menu bar.
    std::vector<Control*> menus, bars, statuses;
    for (Control* c : form_->Children()) {
        if (c->Kind() == ControlKind::Menu) menus.push_back(c);
        if (c->Kind() == ControlKind::Toolbar) bars.push_back(c);
        if (c->Kind() == ControlKind::StatusBar || c->Kind() == ControlKind::StatusBarKRM)
            statuses.push_back(c);
    }
    auto* main = kind_ == WindowKind::MdiFrame ? static_cast<QMainWindow*>(window_.data()) : nullptr;
    if (!menus.empty()) {
        QMenuBar* bar = main ? new QMenuBar(main) : new QMenuBar();
        for (Control* m : menus) {
            auto v = MakeControlView(*this, *m, bar);
            byControl_[m] = v.get();
            views_.push_back(std::move(v));
            // Items of a menu become views too, created by the menu view; register them.
        }
        if (main)
            main->setMenuBar(bar);
        else
            frameLayout_->setMenuBar(bar);
    }
    for (Control* b : bars) {
        auto v = MakeControlView(*this, *b, main ? static_cast<QWidget*>(main) : chrome_.front());
        if (main)
            v->PlaceInMainWindow(main);
        else if (v->outer)
            frameLayout_->insertWidget(0, v->outer);
        byControl_[b] = v.get();
        views_.push_back(std::move(v));
    }
    for (Control* s : statuses) {
        auto v = MakeControlView(*this, *s, main ? static_cast<QWidget*>(main) : chrome_.front());
        if (main)
            v->PlaceInMainWindow(main);
        else if (v->outer)
            frameLayout_->addWidget(v->outer);
        if (main && v->outer) chrome_.push_back(v->outer);
        byControl_[s] = v.get();
        views_.push_back(std::move(v));
    }
}

// Rows of the container: a label beside the input that follows it (or beside the run of array
// elements that follows it), runs of array elements in a small grid, runs of buttons in a row at
// the right, runs of check boxes and option buttons in rows, compact frames side by side, and
// everything else (grids, tab sets, large frames) across the whole width.
void FormView::LayOut(Control& container, QWidget* area) {
    bool formLevel = &container == form_;
    std::vector<ControlView*> items;
    for (Control* c : container.Children()) {
        Role role = RoleOf(*c, formLevel);
        if (role == Role::Skip || role == Role::Chrome) continue;
        auto v = MakeControlView(*this, *c, area);
        ControlView* cv = v.get();
        byControl_[c] = cv;
        views_.push_back(std::move(v));
        if (!cv->outer) continue;
        items.push_back(cv);
        if (c->Kind() == ControlKind::TabSet) {
            auto& tabs = static_cast<TabSet&>(*c);
            for (int i = 0; i < tabs.Tabs; ++i) LayOut(tabs.Page(i), cv->ChildArea(tabs.Page(i)));
        } else if (c->IsContainer() && c->Kind() != ControlKind::Grid) {
            if (QWidget* inner = cv->ChildArea(*c)) LayOut(*c, inner);
        }
    }
    // Placed by code: at their positions, the picture box showing what falls inside it.
    if (!items.empty() && PlacedInPicture(items.front()->control())) return;
    // A control the form places inside the area of one before it stands inside that one, when it
    // can hold it (a count over the blank gap of a notice).
    auto within = [](const Control& a, const Control& b) {
        for (int v : {a.Left.get(), a.Top.get(), a.Width.get(), a.Height.get(), b.Left.get(), b.Top.get(),
                      b.Width.get(), b.Height.get()})
            if (v == Control::kNotSet) return false;
        return b.Left >= a.Left && b.Top >= a.Top && b.Left + b.Width <= a.Left + a.Width &&
               b.Top + b.Height <= a.Top + a.Height;
    };
    for (std::size_t j = 1; j < items.size();) {
        const Control& b = items[j]->control();
        bool held = false;
        for (std::size_t i = 0; i < j && !held; ++i) {
            const Control& a = items[i]->control();
            held = within(a, b) && items[i]->Hold(*items[j], QPoint(b.Left - a.Left, b.Top - a.Top));
        }
        if (held)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
        else
            ++j;
    }

    auto* grid = new RowsLayout(area);
    grid->setColumnStretch(1, 1);
    int row = 0;
    std::size_t n = items.size();

    // A run of elements of one array starting at i.
    auto runFrom = [&](std::size_t i, auto accepts) {
        std::size_t j = i + 1;
        while (j < n && SameArray(items[i]->control(), items[j]->control()) && accepts(items[j])) ++j;
        return j;
    };
    auto place = [&](std::size_t from, std::size_t to, int maxColumns, bool alignLeft) -> QWidget* {
        if (to - from == 1) return items[from]->outer;
        auto* box = new QWidget(area);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(0, 0, 0, 0);
        int cols = std::min<int>(maxColumns, static_cast<int>(to - from));
        for (std::size_t k = from; k < to; ++k) {
            int idx = static_cast<int>(k - from);
            g->addWidget(items[k]->outer, idx / cols, idx % cols,
                         alignLeft ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
        }
        return box;
    };
    auto isInput = [](ControlView* v) { return RoleOf(v->control(), false) == Role::Input; };
    // The inputs that share a label's row: a run of one array's elements, or of controls of
    // their own (a combo and a box of which one shows at a time).
    auto labelledRun = [&](std::size_t first) {
        if (items[first]->control().Index() >= 0) return runFrom(first, isInput);
        std::size_t j = first + 1;
        while (j < n && isInput(items[j]) && items[j]->control().Index() < 0) ++j;
        return j;
    };
    auto fieldAlign = [](ControlView* v) {
        return v->FixedWidth() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment();
    };
    // Beside a label, an input keeps its own width unless it takes the spare room (a list, a
    // multi-line box): a box of a few characters does not stretch across the window.
    auto labelledAlign = [](ControlView* v) {
        return v->Expanding() ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignVCenter;
    };
    auto markStretch = [&](ControlView* v) {
        if (v->Expanding()) grid->AddExpandingRow(row);
    };

    // A label with one input of its own width beside it: the end of the pair, or 0.
    auto pairAt = [&](std::size_t i) -> std::size_t {
        if (i + 1 >= n || RoleOf(items[i]->control(), false) != Role::Label || !isInput(items[i + 1]) ||
            items[i + 1]->Expanding() || labelledRun(i + 1) != i + 2)
            return 0;
        return i + 2;
    };
    auto shown = [](std::size_t i, const std::vector<ControlView*>& v) {
        return v[i]->control().Visible.get() && v[i + 1]->control().Visible.get();
    };

    // A frame of lines, each a label and its input: the widgets that mark its two columns.
    auto linesOf = [&](ControlView* frame) -> std::optional<HeadingsLayout::Columns> {
        const auto& inside = frame->control().Children();
        for (std::size_t k = 0; k + 1 < inside.size(); ++k) {
            ControlView* label = ViewOf(inside[k]);
            ControlView* input = ViewOf(inside[k + 1]);
            if (label && input && label->outer && input->outer && RoleOf(*inside[k], false) == Role::Label &&
                isInput(input))
                return HeadingsLayout::Columns{frame->outer, label->outer, input->outer};
        }
        return std::nullopt;
    };
    // Two short labels alone over a frame of lines: its column headings. The end of the pair, or 0.
    auto headingsAt = [&](std::size_t i) -> std::size_t {
        for (std::size_t k = i; k < i + 2; ++k)
            if (k >= n || RoleOf(items[k]->control(), false) != Role::Label ||
                CaptionLength(items[k]->control()) > kShortCaption)
                return 0;
        if (i + 2 >= n || RoleOf(items[i + 2]->control(), false) != Role::Frame || !linesOf(items[i + 2]))
            return 0;
        return i + 2;
    };

    // Frames or picture boxes followed by the scroll bars that move them: the end of the run, or 0.
    auto scrolledAt = [&](std::size_t i) -> std::size_t {
        std::size_t j = i;
        while (j < n && Scrollable(items[j]->control())) ++j;
        if (j == i) return 0;
        std::size_t end = j;
        while (end < n && end - j < 2 && items[end]->control().Kind() == ControlKind::ScrollBar) ++end;
        return end > j ? end : 0;
    };

    for (std::size_t i = 0; i < n;) {
        ControlView* v = items[i];
        Role role = RoleOf(v->control(), false);
        // A long list of boxes with their labels (a financial statement) in two columns, read
        // down the first one, then down the second.
        std::size_t pairsEnd = i, pairsShown = 0;
        while (std::size_t e = pairAt(pairsEnd)) {
            pairsShown += shown(pairsEnd, items) ? 1 : 0;
            pairsEnd = e;
        }
        if (pairsShown >= kTwoColumnsFrom) {
            auto* box = new QWidget(area);
            auto* g = new QGridLayout(box);
            g->setContentsMargins(0, 0, 0, 0);
            g->setVerticalSpacing(2);  // rows close together: long lists fit the screen
            g->setColumnMinimumWidth(2, 2 * g->spacing() + 8);
            g->setColumnStretch(5, 1);
            const std::size_t half = (pairsShown + 1) / 2;
            std::size_t placed = 0;
            int r = 0, col = 0;
            for (std::size_t k = i; k < pairsEnd; k += 2) {
                if (col == 0 && placed == half) {
                    col = 3;
                    r = 0;
                }
                placed += shown(k, items) ? 1 : 0;
                g->addWidget(items[k]->outer, r, col, Qt::AlignLeft | Qt::AlignVCenter);
                g->addWidget(items[k + 1]->outer, r, col + 1, labelledAlign(items[k + 1]));
                items[k]->SetBuddy(items[k + 1]->input ? items[k + 1]->input : items[k + 1]->outer);
                ++r;
            }
            grid->addWidget(box, row++, 0, 1, 2);
            i = pairsEnd;
            continue;
        }
        if (std::size_t end = headingsAt(i)) {
            std::vector<HeadingsLayout::Columns> frames;
            for (std::size_t k = end; k < n && RoleOf(items[k]->control(), false) == Role::Frame; ++k)
                if (auto c = linesOf(items[k])) frames.push_back(*c);
            auto* box = new QWidget(area);
            auto* h = new HeadingsLayout(box, std::move(frames));
            for (std::size_t k = i; k < end; ++k) h->addWidget(items[k]->outer);
            grid->addWidget(box, row++, 0, 1, 2);
            i = end;
            continue;
        }
        if (role == Role::Label && i + 1 < n && RoleOf(items[i + 1]->control(), false) == Role::Frame &&
            AnswerFrame(items[i + 1]->control())) {
            grid->addWidget(v->outer, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            QWidget* answers = items[i + 1]->outer;
            if (answers->layout()) answers->layout()->setContentsMargins(0, 0, 0, 0);
            grid->addWidget(answers, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
            i += 2;
            continue;
        }
        if (role == Role::Label && i + 1 < n && isInput(items[i + 1])) {
            std::size_t end = labelledRun(i + 1);
            QWidget* field = place(i + 1, end, 4, true);
            if (end < n && UnitLabel(items[end]->control()) && (end + 1 >= n || !isInput(items[end + 1]))) {
                // A unit after the input ("%"): beside it.
                auto* box = new QWidget(area);
                auto* h = new QHBoxLayout(box);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(field);
                h->addWidget(items[end]->outer);
                h->addStretch(1);
                field = box;
                ++end;
            }
            grid->addWidget(v->outer, row, 0,
                            Qt::AlignLeft | (items[i + 1]->Expanding() ? Qt::AlignTop : Qt::AlignVCenter));
            grid->addWidget(field, row, 1, end - i == 2 ? labelledAlign(items[i + 1]) : Qt::AlignLeft);
            v->SetBuddy(items[i + 1]->input ? items[i + 1]->input : items[i + 1]->outer);
            markStretch(items[i + 1]);
            ++row;
            i = end;
            continue;
        }
        if (role == Role::Input) {
            std::size_t end = runFrom(i, isInput);
            QWidget* field = place(i, end, 4, true);
            grid->addWidget(field, row, 1, end - i == 1 ? fieldAlign(v) : Qt::AlignLeft);
            markStretch(v);
            ++row;
            i = end;
            continue;
        }
        if (role == Role::Button) {
            std::size_t end = i + 1;
            while (end < n && RoleOf(items[end]->control(), false) == Role::Button) ++end;
            auto* box = new QWidget(area);
            auto* h = new QGridLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            h->setColumnStretch(0, 1);
            constexpr int kPerRow = 6;
            for (std::size_t k = i; k < end; ++k) {
                int idx = static_cast<int>(k - i);
                h->addWidget(items[k]->outer, idx / kPerRow, 1 + idx % kPerRow);
            }
            grid->addWidget(box, row++, 0, 1, 2);
            i = end;
            continue;
        }
        if (role == Role::Choice) {
            std::size_t end = i + 1;
            while (end < n && RoleOf(items[end]->control(), false) == Role::Choice) ++end;
            std::size_t count = end - i;
            int cols = count <= 4 ? static_cast<int>(count) : (count <= 8 ? 2 : 3);
            for (std::size_t k = i; k < end; ++k)
                if (CaptionLength(items[k]->control()) > kShortCaption) cols = 1;
            auto* box = new QWidget(area);
            auto* g = new QGridLayout(box);
            g->setContentsMargins(0, 0, 0, 0);
            for (std::size_t k = i; k < end; ++k) {
                int idx = static_cast<int>(k - i);
                g->addWidget(items[k]->outer, idx / cols, idx % cols, Qt::AlignLeft | Qt::AlignVCenter);
            }
            g->setColumnStretch(cols, 1);
            grid->addWidget(box, row++, 0, 1, 2);
            i = end;
            continue;
        }
        if (std::size_t end = scrolledAt(i)) {
            // A picture onto a sheet is no wider than the sheet, its bar at the sheet's edge.
            const bool sheet = v->control().Kind() == ControlKind::PictureBox && v->Expanding();
            grid->addWidget(Scrolled(area, {items.begin() + static_cast<std::ptrdiff_t>(i),
                                            items.begin() + static_cast<std::ptrdiff_t>(end)}),
                            row, 0, 1, 2, sheet ? Qt::AlignLeft : Qt::Alignment());
            // What the bars scroll takes the spare height as it would alone (a preview's sheet).
            for (std::size_t k = i; k < end; ++k) markStretch(items[k]);
            ++row;
            i = end;
            continue;
        }
        if (role == Role::Frame && CompactFrame(v->control())) {
            std::size_t end = i + 1;
            while (end < n && end - i < 3 && RoleOf(items[end]->control(), false) == Role::Frame &&
                   CompactFrame(items[end]->control()))
                ++end;
            if (end - i == 1) {
                grid->addWidget(v->outer, row++, 0, 1, 2);
            } else {
                auto* box = new QWidget(area);
                auto* h = new QHBoxLayout(box);
                h->setContentsMargins(0, 0, 0, 0);
                for (std::size_t k = i; k < end; ++k) h->addWidget(items[k]->outer, 1, Qt::AlignTop);
                grid->addWidget(box, row++, 0, 1, 2);
            }
            i = end;
            continue;
        }
        // A label alone, a large frame, a tab set, a grid, a picture box...
        grid->addWidget(v->outer, row, 0, 1, 2);
        markStretch(v);
        ++row;
        ++i;
    }
    grid->SetFillerRow(row);
}

void FormView::SyncForm(std::string_view p) {
    if (!window_) return;
    Form& f = *form_;
    Guard guard(*this);
    if (Is(p, "Caption")) {
        window_->setWindowTitle(Q(f.Caption.get()));
        window_->setAccessibleName(Q(f.Caption.get()));
        if (!p.empty()) NamesChanged(f);
    }
    if (Is(p, "Icon") && !f.Icon->empty() && std::filesystem::exists(f.Icon.get()))
        window_->setWindowIcon(QIcon(Q(f.Icon.get())));
    if (Is(p, "Enabled") && content_) content_->setEnabled(f.Enabled);
    if (Is(p, "BackColor") && content_) {
        QColor back = VbColor(f.BackColor);
        if (back.isValid()) {
            QPalette pal = content_->palette();
            pal.setColor(QPalette::Window, back);
            content_->setPalette(pal);
            content_->setAutoFillBackground(true);
        }
    }
    if (Is(p, "MousePointer")) {
        if (f.MousePointer == vbDefault)
            window_->unsetCursor();
        else
            window_->setCursor(CursorFor(f.MousePointer));
    }
    if (p == "ActiveControl") SyncFocus();
    if (p == "Visible") {
        // The desktop decides: a modal show ends, a modeless window hides or closes.
        if (!f.Visible) {
            if (loop_) loop_->quit();
            desktop_.d_->FormHidden(f);
        } else if (shown_ && !window_->isVisible()) {
            window_->show();
        }
    }
    if ((p == "Width" || p == "Height") && shown_ && !syncingSize_) {
        int w = f.Width == Control::kNotSet ? window_->width() : f.Width / kTwipsPerPixel;
        int h = f.Height == Control::kNotSet ? window_->height() : f.Height / kTwipsPerPixel;
        window_->resize(std::max(w, window_->minimumSizeHint().width()),
                        std::max(h, window_->minimumSizeHint().height()));
    }
    if (p == "WindowState" && shown_) {
        if (f.WindowState == 2)
            ShowMaximized();
        else if (f.WindowState == 1)
            window_->showMinimized();
        else
            window_->showNormal();
    }
}

void FormView::ApplyInitialSize() {
    if (kind_ == WindowKind::MdiFrame) {
        window_->resize(1024, 720);
        return;
    }
    window_->ensurePolished();  // size hints as the style will draw the widgets
    if (content_->layout()) content_->layout()->activate();
    QSize want = content_->sizeHint();
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int chromeH = 0;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w->parentWidget() != chrome_.front()) continue;
        if (w == scroll_) continue;
        if (w->isVisibleTo(window_)) chromeH += w->sizeHint().height();
    }
    if (auto* mb = qobject_cast<QMenuBar*>(frameLayout_->menuBar())) chromeH += mb->sizeHint().height();
    int maxW = avail.width() * 95 / 100, maxH = avail.height() * 90 / 100 - chromeH;
    if (kind_ == WindowKind::MdiChild && mdiArea_) {
        // Within the MDI area (the frame's size while the area is not laid out yet).
        QSize area = mdiArea_->viewport()->size();
        if (area.width() < 300 || area.height() < 200) area = mdiArea_->window()->size() - QSize(16, 140);
        maxW = std::max(200, area.width() - 8);
        maxH = std::max(150, area.height() - 40 - chromeH);
    }
    int extent = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Wide enough for the caption in the title bar, with its buttons.
    int titleW =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(window_->windowTitle()) +
        110;
    int w = std::max(want.width(), std::min(titleW, maxW)), h = want.height();
    // At least as wide as the form was made, within the screen: a list's columns show whole.
    if (form_->Width != Control::kNotSet) w = std::max(w, std::min(form_->Width / kTwipsPerPixel, maxW));
    if (h > maxH) {
        h = maxH;
        w += extent;
    }
    if (w > maxW) {
        w = maxW;
        h = std::min(h + extent, std::max(maxH, h));
    }
    // The window's size with the client area at the size wanted; the area may shrink later (the
    // user resizes), showing scroll bars rather than squeezing the controls.
    bounds_ = QSize(maxW, maxH + chromeH);
    scroll_->setMinimumSize(w, h);
    if (QLayout* l = chrome_.front()->layout()) l->activate();
    if (window_->layout()) window_->layout()->activate();
    QSize target = window_->sizeHint();
    scroll_->setMinimumSize(0, 0);
    window_->resize(target);
}

void FormView::Show(bool modal) {
    if (!window_) return;
    if (!shown_) ApplyInitialSize();
    if (kind_ == WindowKind::Dialog) {
        window_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_->ControlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (!modal && form_->BorderStyle == 2) {
                if (form_->MinButton) flags |= Qt::WindowMinimizeButtonHint;
                if (form_->MaxButton) flags |= Qt::WindowMaximizeButtonHint;
            }
        }
        window_->setWindowFlags(flags);
    } else if (kind_ == WindowKind::MdiChild) {
        Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_->ControlBox)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
        window_->setWindowFlags(flags);
    }
    shown_ = true;
    if (form_->WindowState == 2)
        ShowMaximized();
    else
        window_->show();
    if (kind_ == WindowKind::MdiChild && mdiArea_)
        mdiArea_->setActiveSubWindow(static_cast<QMdiSubWindow*>(window_.data()));
    FitToContent();
    window_->raise();
    window_->activateWindow();
    if (QWindow* top = window_->window()->windowHandle())
        connect(top, &QWindow::focusObjectChanged, this, &FormView::FocusMoved, Qt::UniqueConnection);
    SyncFocus();
}

// A top-level window takes the screen's free area first, where no window manager maximises it.
void FormView::ShowMaximized() {
    if (kind_ != WindowKind::MdiChild) {
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (screen) window_->setGeometry(screen->availableGeometry());
    }
    window_->showMaximized();
}

// Once shown (the frame's real size known): grows the window until its client area shows all
// of the controls, within the screen or the MDI area. A window with tabs keeps the width it was
// shown with: a tab's controls that ask for more once it shows (a grid fitting its columns) scroll
// inside its page, rather than widening the window tab by tab.
void FormView::FitToContent() {
    if (!scroll_ || !window_ || window_->isMaximized()) return;
    if (content_->layout()) content_->layout()->activate();
    QSize need = content_->sizeHint(), have = scroll_->viewport()->size();
    if (widthKept_) need.setWidth(0);
    widthKept_ = content_->findChild<QTabWidget*>() != nullptr;
    int dw = std::max(0, need.width() - have.width()), dh = std::max(0, need.height() - have.height());
    if (dw == 0 && dh == 0) return;
    QSize grown = window_->size() + QSize(dw, dh);
    QSize frame = window_->frameGeometry().size() - window_->size();
    window_->resize(std::min(grown.width(), std::max(window_->width(), bounds_.width() - frame.width())),
                    std::min(grown.height(), std::max(window_->height(), bounds_.height() - frame.height())));
}

bool FormView::TakesUserInput() const {
    return !dead_ && window_ && !BlockedByModal(window_) && desktop_.d_->TakesInput(window_);
}

void FormView::FocusMoved(QObject* to) {
    if (syncing || dead_ || !window_ || !to || !ViewOfWidget(to) || !BlockedByModal(window_)) return;
    SyncFocus();
}

void FormView::SyncFocus() {
    if (dead_ || !window_) return;
    Control* active = form_->ActiveControl();
    ControlView* v = active ? ViewOf(active) : nullptr;
    QWidget* w = v ? v->FocusWidget() : nullptr;
    if (!w || w->hasFocus() || !w->isEnabled()) return;
    Guard guard(*this);
    w->setFocus(Qt::OtherFocusReason);
    // Scrolled into view: in its tab page first, then in the window.
    for (QWidget* a = w->parentWidget(); a && a != window_; a = a->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(a)) s->ensureWidgetVisible(w, kFocusMargin, kFocusMargin);
}

void FormView::DetachAll(bool controlsAlive) {
    for (auto& v : views_) v->Detach(controlsAlive);
    for (auto& v : retired_) v->Detach(controlsAlive);
}

void FormView::Close(bool formAlive) {
    if (dead_) return;
    dead_ = true;
    if (loop_) loop_->quit();
    DetachAll(formAlive);
    if (formAlive) {
        form_->Unsubscribe(formSub_);
        form_->UnsubscribeStructure(structureSub_);
    }
    if (window_) window_->hide();
    deleteLater();  // deletes the window: no event of its widgets is under way by then
}

void FormView::ScheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        if (!dead_) Rebuild();
    });
}

int FormView::LayoutLength(const Control& box, int now) {
    return layoutLengths_.try_emplace(&box, now).first->second;
}

void FormView::ScheduleFit() {
    if (fitPending_ || kind_ != WindowKind::Dialog || !shown_) return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        if (!dead_) FitToContent();
    });
}

void FormView::Rebuild() {
    if (!window_) return;
    for (auto& v : views_) {
        v->Detach(true);
        retired_.push_back(std::move(v));
    }
    views_.clear();
    byControl_.clear();
    byWidget_.clear();
    byOuter_.clear();
    if (kind_ == WindowKind::MdiFrame) {
        auto* main = static_cast<QMainWindow*>(window_.data());
        mdiArea_->setParent(main);
        for (QToolBar* tb : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            main->removeToolBar(tb);
            tb->deleteLater();
        }
    } else if (kind_ == WindowKind::Dialog && window_->layout()) {
        window_->layout()->removeWidget(chrome_.front());
    }
    for (QWidget* w : chrome_) {
        w->hide();
        w->deleteLater();
    }
    chrome_.clear();
    frameLayout_ = nullptr;
    scroll_ = nullptr;
    Build();
    SyncFocus();
}

bool FormView::FormKey(QKeyEvent* e) {
    if (dead_) return false;
    try {
        Control* active = form_->ActiveControl();
        if (ControlView* v = active ? ViewOf(active) : nullptr) return v->OnKey(e);
        if (form_->IsLoaded()) RouteKeyTo(*form_, e);
    } catch (const std::exception& ex) {
        ReportError(ex);
    }
    return true;
}

void FormView::UserClose() {
    if (dead_) return;
    // An open menu or list closes first; the window goes once its loop has ended.
    if (PopupsInTheWay()) {
        QTimer::singleShot(kPopupGoneMs, this, [this] { UserClose(); });
        return;
    }
    try {
        desktop_.d_->UserClose(*form_);
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

void FormView::UserResized(int widthPx, int heightPx) {
    if (dead_ || !shown_ || syncing) return;
    syncingSize_ = true;
    try {
        form_->UserResize(widthPx * kTwipsPerPixel, heightPx * kTwipsPerPixel);
    } catch (const std::exception& e) {
        ReportError(e);
    }
    syncingSize_ = false;
}

// Some window managers draw minimize and maximize buttons on every window, whatever its hints
// (openbox does). A dialog whose form offers no such button is put back at once: a modal dialog
// minimized would take the main window with it, out of reach. The form's own WindowState stays.
void FormView::WindowStateChanged() {
    if (dead_ || !window_ || kind_ != WindowKind::Dialog) return;
    Qt::WindowStates refused;
    const Qt::WindowFlags flags = window_->windowFlags();
    if (!(flags & Qt::WindowMinimizeButtonHint) && form_->WindowState != 1) refused |= Qt::WindowMinimized;
    if (!(flags & Qt::WindowMaximizeButtonHint) && form_->WindowState != 2) refused |= Qt::WindowMaximized;
    if (!(window_->windowState() & refused)) return;
    // After the window system's change has run its course.
    QTimer::singleShot(0, window_, [w = window_, refused] {
        if (!w || !(w->windowState() & refused)) return;
        w->setWindowState(w->windowState() & ~refused);
        w->show();
        w->raise();
        w->activateWindow();
    });
}

// The original stopped the program on an error nobody handled; here the user reads it and the
// window goes on, showing the model as it stands.
void FormView::ReportError(const std::exception& e) {
    desktop_.MsgBox(e.what(), vbCritical, desktop_.ApplicationTitle());
    for (auto& v : views_)
        if (!dead_) v->Update("");
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (dead_) return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    auto* me = mouse ? static_cast<QMouseEvent*>(event) : nullptr;
    if (mouse && Propagated(watched, me)) return false;
    try {
        if (type == QEvent::MouseMove) {
            MouseMoved(watched, me);
            return false;
        }
        ControlView* cv = ViewOfWidget(watched);
        if (!cv || cv->Dead()) return false;
        switch (type) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // Stamped by the display when it has a stamp (a list's search by keys typed).
                std::optional<Desktop::KeyPressedAt> at;
                if (key->timestamp() != 0) at.emplace(desktop_, static_cast<std::int64_t>(key->timestamp()));
                // The keys between tabs reach the model whatever the widget does with them.
                if (StepsTabs(*form_, key)) return RouteKeyTo(cv->control(), key);
                return cv->OnKey(key);
            }
            case QEvent::KeyRelease:
                return cv->OnKeyRelease(static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                Remember(watched, me);
                return cv->OnMouse(watched, me);
            default:
                return cv->OnEvent(watched, event);
        }
    } catch (const std::exception& e) {
        ReportError(e);
        return true;
    }
}

}  // namespace qz::gui
