// The widgets of each kind of control, and how each follows its control and reports the user.
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>

#include "gui/Accessible.h"
#include "gui/FocusStyle.h"
#include "gui/FormView.h"
#include "gui/KeyMap.h"
#include "gui/OutsideWrite.h"
#include "gui/QtCanvas.h"
#include "platform/text/Utf8.h"

namespace qz::gui {

namespace {

bool Is(std::string_view property, std::string_view name) {
    return property.empty() || property == name;
}

template <class... N>
bool IsAny(std::string_view property, N... names) {
    return property.empty() || ((property == names) || ...);
}

Qt::Alignment VbAlignment(int a) {
    switch (a) {
        case vbRightJustify:
            return Qt::AlignRight | Qt::AlignVCenter;
        case vbCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A text in lines of about `width` characters, broken between words; a text that fits stays as
// it is, and runs of blanks (the original's way of breaking a caption) count as one in one that
// is broken. Lines broken here keep a label's or a column's size fixed, whatever the layout.
QString InLines(const QString& text, int width) {
    if (text.size() <= width || text.contains(QChar('\n'))) return text;
    QStringList lines;
    QString line;
    for (const QString& word : text.simplified().split(QChar(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QChar('\n'));
}

// A column caption: narrow lines, so that the column is not as wide as its caption.
QString HeaderLines(const std::string& caption) {
    return InLines(Q(caption).simplified(), 22);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Shows `items` in a combo by `name` (its visible text); the current entry is the last item whose
// `key` is `chosen`, none when no item has it. The entries are rebuilt only when they changed, so
// that an open list keeps its highlighted entry.
template <class Item, class Name, class Key>
void FillCombo(QComboBox* combo, const std::vector<Item>& items, Name name, Key key,
               const std::string& chosen) {
    QStringList shown;
    int current = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        shown << Q(VisibleText(name(items[i])));
        if (key(items[i]) == chosen) current = static_cast<int>(i);
    }
    bool same = shown.size() == combo->count();
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == shown[i];
    if (!same) {
        combo->clear();
        combo->addItems(shown);
    }
    combo->setCurrentIndex(current);
}

void FillCombo(QComboBox* combo, const std::vector<CatalogueEntry>& entries, const std::string& code) {
    FillCombo(
        combo, entries, [](const CatalogueEntry& e) -> const std::string& { return e.name; },
        [](const CatalogueEntry& e) -> const std::string& { return e.code; }, code);
}

// A list the user picks from, `lines` rows and `extra` pixels high at least; its events belong
// to `cv`.
QListWidget* NewPickList(ControlView& cv, QWidget* parent, int lines, int extra) {
    auto* list = new QListWidget(parent);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setMinimumHeight(QFontMetrics(list->font()).lineSpacing() * lines + extra);
    cv.view().Watch(list, &cv);
    cv.view().Watch(list->viewport(), &cv);
    return list;
}

// A combo box that tells its control before its list drops down (DropDown may fill the list).
// An item chosen in the list (a click, Enter) reaches the widget first, then `activated`: while
// its list closes the widget keeps what it shows, until the control has the choice or, with no
// choice, `afterPopup` shows the control again. Its list does not drop down on a window that a
// modal window blocks (Qt's own ShowMenu and Press of a combo box, for assistive tools).
// The list drops down with the chosen entry highlighted, or the first when none is chosen; then
// the first Down stays on that first entry, which Enter chooses (as a Down on the closed combo
// chooses it), rather than pass over it to the second.
// The wheel never changes a list the user is not in, nor gives it the focus: over it, the wheel
// scrolls what holds it (the page). In the list that has the focus it chooses as the arrow keys
// do; the list dropped down scrolls its entries.
class ModelCombo : public QComboBox {
  public:
    // Its list keeps the entry shown selected, open or closed: a screen reader reads the combo's
    // value there.
    ModelCombo() {
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0)
                view()->setCurrentIndex(model()->index(i, modelColumn(), rootModelIndex()));
            else if (view()->selectionModel())
                view()->selectionModel()->clear();
        });
    }
    std::function<bool()> beforePopup;
    std::function<void()> afterPopup;
    bool Closing() const { return closing_; }
    // The wheel chooses an entry: the edit line shows it before the choice reaches the control.
    bool Choosing() const { return choosing_; }
    void showPopup() override {
        if (BlockedByModal(this) || (beforePopup && !beforePopup())) return;
        QComboBox::showPopup();
        if (!view()->isVisible() || count() == 0) return;
        firstDown_ = currentIndex() < 0;
        const QModelIndex shown =
            model()->index(std::max(currentIndex(), 0), modelColumn(), rootModelIndex());
        view()->setCurrentIndex(shown);
        view()->scrollTo(shown);
        view()->installEventFilter(this);
    }
    void hidePopup() override {
        const bool shown = view()->isVisible();
        closing_ = shown;
        QComboBox::hidePopup();
        if (!shown) return;
        QTimer::singleShot(0, this, [this] {
            closing_ = false;
            if (afterPopup) afterPopup();
        });
    }

  protected:
    void wheelEvent(QWheelEvent* e) override {
        if (!hasFocus()) {
            e->ignore();  // on to the page
            return;
        }
        choosing_ = true;
        QComboBox::wheelEvent(e);
        choosing_ = false;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == view() && e->type() == QEvent::KeyPress && firstDown_) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Down && !(k->modifiers() & Qt::AltModifier)) {
                firstDown_ = false;
                if (view()->currentIndex().row() == 0 && currentIndex() < 0) return true;
            } else if (k->key() != Qt::Key_Down) {
                firstDown_ = false;
            }
        }
        return QComboBox::eventFilter(watched, e);
    }

  private:
    bool closing_ = false;
    bool choosing_ = false;
    bool firstDown_ = false;  // the list dropped down with nothing chosen, no key pressed yet
};

// A combo box of ours: screen readers and automation may give it the focus (gui/Accessible.h).
ModelCombo* NewCombo(QWidget* parent) {
    auto* w = new ModelCombo;
    DescribeCombo(w);
    w->setParent(parent);
    return w;
}

// F4, Alt+Down and Alt+Up drop a list down.
bool OpensList(const QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    return e->key() == Qt::Key_F4 || (alt && (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up));
}

// --- text input --------------------------------------------------------------------------------

// The control that had the form's focus before an assistive tool's input reached another, with
// its caret and selection (or its part, and the widget of that part), to be given it back.
class HeldFocus {
  public:
    explicit HeldFocus(Control* had) : had_(had), widget_(QApplication::focusWidget()) {
        if (auto* text = dynamic_cast<TextEditControl*>(had)) {
            text_ = text->Text.get();
            start_ = text->SelStart;
            length_ = text->SelLength;
        }
        if (auto* parts = dynamic_cast<PartsControl*>(had)) part_ = parts->FocusPart();
    }
    // Back from `written`, as a click on it takes it (Validate and LostFocus of `written` run; a
    // Validate that refuses keeps it there); another part of the same control, as a click on that
    // part. The widget that had it takes it again where it still stands for that part (an option
    // of a group that was not the chosen one). False when the leave check of `written` kept the
    // focus there.
    bool GiveBack(Control& written, FormView& view) const {
        Form* form = written.GetForm();
        if (!had_ || !form || !OnForm(*form)) return true;
        auto* parts = dynamic_cast<PartsControl*>(had_);
        const bool samePart = !parts || part_ < 0 || parts->FocusPart() == part_;
        if (form->ActiveControl() != had_ || !samePart) {
            if (!(parts && part_ >= 0 ? parts->UserFocusPart(part_) : had_->UserFocus(FocusBy::Pointer)))
                return form->ActiveControl() != &written || !had_->CanReceiveFocus();
            auto* text = dynamic_cast<TextEditControl*>(had_);
            if (text && text->HasFocus()) {
                const auto [start, length] = SelectionIn(text->Text.get());
                text->UserSelectText(start, length);
            }
        }
        FocusWidget(view);
        return true;
    }
    // Back to it from wherever the focus went, as a click on it gives it (the control that has
    // the focus then runs its checks first), with its caret and selection where the user left
    // them in its text as it stands (whatever code did to them meanwhile). False when the focus
    // could not go there.
    bool Back(Form& form, FormView& view) const {
        if (!had_ || !OnForm(form)) return false;
        auto* parts = dynamic_cast<PartsControl*>(had_);
        const bool samePart = !parts || part_ < 0 || parts->FocusPart() == part_;
        if (form.ActiveControl() != had_ || !samePart) {
            if (!(parts && part_ >= 0 ? parts->UserFocusPart(part_) : had_->UserFocus(FocusBy::Pointer)))
                return false;
            if (view.dead() || !had_->HasFocus()) return false;
        }
        if (auto* text = dynamic_cast<TextEditControl*>(had_); text && text->HasFocus()) {
            const auto [start, length] = SelectionIn(text->Text.get());
            text->UserSelectText(start, length);
        }
        if (!view.dead()) FocusWidget(view);
        return true;
    }
    // Back from `written` whatever its leave check says (the write is undone: the check has had
    // its say), with the caret and selection as they were in the text as it was.
    void Restore(Control& written, FormView& view) const {
        Form* form = written.GetForm();
        if (!had_ || !form || !OnForm(*form)) return;
        auto* parts = dynamic_cast<PartsControl*>(had_);
        if (form->ActiveControl() != had_ || (parts && part_ >= 0 && parts->FocusPart() != part_))
            form->MoveFocus(had_, true, parts ? part_ : -1);
        auto* text = dynamic_cast<TextEditControl*>(had_);
        if (text && text->HasFocus() && text->Text.get() == text_) {
            text->SelStart.Assign(start_);
            text->SelLength.Assign(length_);
        }
        FocusWidget(view);
    }

  private:
    bool OnForm(const Form& form) const {
        return std::ranges::find(form.Controls(), had_) != form.Controls().end();
    }
    // The widget that had the focus takes it again, where it still stands for the control.
    void FocusWidget(FormView& view) const {
        auto* parts = dynamic_cast<PartsControl*>(had_);
        if (view.dead() || !widget_ || widget_ == QApplication::focusWidget() || !had_->HasFocus() ||
            !widget_->isVisible() || !widget_->isEnabled() || view.ViewOfWidget(widget_) != view.ViewOf(had_))
            return;
        if (parts && (part_ < 0 || parts->FocusPart() != part_)) return;
        FormView::Guard guard(view);
        widget_->setFocus(Qt::OtherFocusReason);
    }
    // Where the caret and selection stand in `now`, the text that the box's rules left it as the
    // focus went and came back (an amount loses its leading zeros when left, and takes its edit
    // form again when entered): before the same characters at the end, or after the same ones at
    // the start; else at the end.
    std::pair<int, int> SelectionIn(const std::string& now) const {
        if (now == text_) return {start_, length_};
        const int was = utf8::Length(text_), len = utf8::Length(now);
        const std::string head = utf8::Mid(text_, 0, start_ + length_);
        const std::string tail = utf8::Mid(text_, start_, was - start_);
        if (now.ends_with(tail)) return {len - (was - start_), length_};
        if (now.starts_with(head)) return {start_, length_};
        return {len, 0};
    }

    Control* had_;
    QPointer<QWidget> widget_;
    std::string text_;
    int start_ = 0, length_ = 0, part_ = -1;
};

// What a tool's write into `control` holds of its window: the focus the user had, and the whole
// form as it was before the first key (its controls' values and the state it keeps with them);
// given back and put back once the write has run (WriteBox::GiveBack, PutBack).
class AroundWrite {
  public:
    AroundWrite(Control& control, FormView& view)
        : control_(control),
          view_(view),
          form_(control.GetForm()),
          before_(form_ ? form_->ActiveControl() : nullptr),
          snapshot_(form_ ? std::make_unique<FormSnapshot>(*form_) : nullptr) {}
    // The control takes the focus (`focus`, as a click gives it; `has`: it holds it). The control
    // the user leaves for it runs its leave check: the user's edit finished, as that click would
    // finish it, so the form is held again once it has run (before the control's GotFocus), or as
    // the check left it when the focus did not come. False when the focus did not come or a window
    // showed as the control took it.
    bool Enter(const std::function<bool()>& focus, const std::function<bool()>& has) {
        if (has() || !form_) return has() || focus();
        std::optional<ModalShown> entering;
        const int id = control_.Subscribe([this, &entering](Control&, std::string_view what) {
            if (what != "Focus" || entering || form_->ActiveControl() != &control_) return;
            snapshot_ = std::make_unique<FormSnapshot>(*form_);
            entering.emplace();
        });
        const bool took = focus();
        control_.Unsubscribe(id);
        left_ = true;
        if (!entering) snapshot_ = std::make_unique<FormSnapshot>(*form_);
        return took && has() && !(entering && entering->Seen());
    }
    bool GiveBack() { return !form_ || before_.GiveBack(control_, view_); }
    // The focus first (the box left runs its LostFocus), then the form as it was, without handlers.
    // Once the user's box was left (Enter), the form as it was then, and the focus back into it as
    // the user left it.
    void PutBack() {
        if (!form_) return;
        if (!left_) before_.Restore(control_, view_);
        snapshot_->Restore();
        before_.Restore(control_, view_);
    }

  private:
    Control& control_;
    FormView& view_;
    Form* form_;
    HeldFocus before_;
    std::unique_ptr<FormSnapshot> snapshot_;
    bool left_ = false;  // the user's box left for the control (Enter)
};

// The edit line (or multi-line edit) of a text control. The widget only shows the model: every
// key, paste road, drop and input-method text goes to the control, whose text and selection the
// widget then shows. The widget's own editing never runs.
class TextInput {
  public:
    TextInput(ControlView& cv, TextEditControl& c) : cv_(cv), c_(c) {}
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    void Attach(QLineEdit* line) {
        line_ = line;
        line->setMaxLength(std::numeric_limits<int>::max());  // MaxLength limits typing, in the model
        line->setDragEnabled(false);
        Listen(line);
    }
    void Attach(QPlainTextEdit* multi) {
        multi_ = multi;
        multi->viewport()->setAcceptDrops(true);
        multi->setUndoRedoEnabled(false);
        Listen(multi);
    }
    QWidget* Widget() const { return line_ ? static_cast<QWidget*>(line_) : multi_; }
    // While it holds, a change the widget made to its own text is left for the owner to settle.
    std::function<bool()> holdRevert;
    // A text that reaches the widget from outside (an assistive tool's EditableText) is typed
    // into the control, later, from the assistive actions' queue (a key may open a modal window;
    // the bus answers the tool once the write has run); otherwise it is undone.
    bool typesOutsideText = false;

    void Sync(std::string_view p) {
        if (!IsAny(p, "Text", "SelStart", "SelLength", "Refresh")) return;
        const QString shown = Shown();
        if (WidgetText() != shown) {
            if (line_)
                line_->setText(shown);
            else
                multi_->setPlainText(shown);
        }
        if (!keepSelection_) ApplySelection();
    }
    // The model's caret and selection shown again: a line edit drops its selection when the focus
    // leaves it, the control keeps it (typing replaces it when the focus comes back by code).
    void ShowSelection() {
        if (!keepSelection_) ApplySelection();
    }
    // The widget took the focus and the control has it (`taken`: the view stopped the event).
    void FocusTaken(const QEvent* e, bool taken) {
        if (e->type() == QEvent::FocusIn && !taken && !cv_.Dead() && c_.HasFocus()) ShowSelection();
    }
    void SetReadOnly(bool ro) {
        if (line_) line_->setReadOnly(ro);
        if (multi_) multi_->setReadOnly(ro);
    }

    bool OnKey(QKeyEvent* e) {
        if (passThrough_) return false;
        int key = e->key();
        if (key == Qt::Key_Menu) {
            ContextMenu(true, Widget()->mapToGlobal(CaretRect().bottomLeft()), CaretRect().bottomLeft());
            return true;
        }
        if (IsNavigationKey(key)) {
            bool mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
            bool vertical =
                key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
            bool native = multi_ ? (mods || vertical) : (mods && !vertical);
            if (native) {
                // KeyDown and KeyUp through the model; the caret and selection move as the
                // widget moves them (the model has no selection by keyboard).
                std::string before = c_.Text;
                keepSelection_ = true;
                c_.UserPressKey(VbKeyCode(key, e->modifiers()), VbShift(e->modifiers()));
                keepSelection_ = false;
                if (cv_.Dead()) return true;
                if (c_.Text.get() != before || !c_.HasFocus()) {
                    cv_.Update("");
                    return true;
                }
                QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
                passThrough_ = true;
                QCoreApplication::sendEvent(Widget(), &copy);
                passThrough_ = false;
                // A read-only multi-line box has no caret of the keyboard's: Ctrl+Home and
                // Ctrl+End take the caret, and the view, to its start and its end all the same.
                if (multi_ && !(multi_->textInteractionFlags() & Qt::TextSelectableByKeyboard) &&
                    e->modifiers() == Qt::ControlModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
                    QTextCursor cur = multi_->textCursor();
                    cur.movePosition(key == Qt::Key_Home ? QTextCursor::Start : QTextCursor::End);
                    multi_->setTextCursor(cur);
                    multi_->ensureCursorVisible();
                }
                PushSelection(true);
                return true;
            }
        }
        return RouteKeyTo(c_, e);
    }

    // Right and middle buttons: the context menu and middle-click paste go through the model.
    // True when the event is consumed here.
    bool OnMouse(QMouseEvent* e) {
        if (e->button() == Qt::RightButton) {
            if (e->type() == QEvent::MouseButtonPress)
                ContextMenu(false, e->globalPosition().toPoint(), e->position().toPoint());
            return true;
        }
        if (e->button() == Qt::MiddleButton) {
            if (e->type() == QEvent::MouseButtonPress) {
                QClipboard* cb = QGuiApplication::clipboard();
                QString text = cb->supportsSelection() ? cb->text(QClipboard::Selection) : QString();
                c_.UserPaste(PasteVia::MiddleClick, U8(text));
                if (!cv_.Dead()) cv_.Update("");
            }
            return true;
        }
        return false;
    }

    // Input-method text, drags and drops; true when the event is consumed here.
    bool OnEvent(QEvent* e) {
        switch (e->type()) {
            case QEvent::InputMethod: {
                auto* im = static_cast<QInputMethodEvent*>(e);
                if (!im->commitString().isEmpty()) c_.UserType(U8(im->commitString()));
                e->accept();
                if (!cv_.Dead()) cv_.Update("");
                return true;
            }
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* d = static_cast<QDropEvent*>(e);
                if (DropAllowed(d))
                    d->acceptProposedAction();
                else
                    d->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                if (DropAllowed(d)) {
                    c_.UserPaste(PasteVia::Drop, U8(d->mimeData()->text()));
                    d->acceptProposedAction();
                    if (!cv_.Dead()) cv_.Update("");
                } else {
                    d->ignore();
                }
                return true;
            }
            case QEvent::ContextMenu:
                return true;  // no menu of the widget's own
            default:
                return false;
        }
    }

    // The context menu: the menu is chosen first, then the road runs through the model (its
    // MouseDown or its KeyDown/KeyUp first, so that a handler can still empty the clipboard).
    // The box, and the menu with it, may go while the menu is open (its window closed by code).
    void ContextMenu(bool keyboard, QPoint global, QPoint local) {
        bool ro = c_.Locked.get() || ReadOnlyStyle();
        bool sel = c_.SelLength > 0;
        bool secret = multi_ == nullptr && line_->echoMode() != QLineEdit::Normal;
        int len = utf8::Length(c_.Text.get());
        const std::weak_ptr<bool> alive(alive_);
        const QPointer<QMenu> menu = new QMenu(Widget());
        menu->setObjectName(QStringLiteral("qzTextMenu"));
        QAction* cut = menu->addAction(QStringLiteral("Cor&tar"));
        cut->setEnabled(sel && !ro && !secret);
        QAction* copy = menu->addAction(QStringLiteral("&Copiar"));
        copy->setEnabled(sel && !secret);
        QAction* paste = menu->addAction(QStringLiteral("&Pegar"));
        paste->setEnabled(!ro && !QGuiApplication::clipboard()->text().isEmpty());
        QAction* del = menu->addAction(QStringLiteral("&Eliminar"));
        del->setEnabled(sel && !ro);
        menu->addSeparator();
        QAction* all = menu->addAction(QStringLiteral("&Seleccionar todo"));
        all->setEnabled(len > 0);
        QAction* chosen = nullptr;
        {
            const MenuLoop loop;
            chosen = menu->exec(global);
        }
        if (menu) menu->deleteLater();  // below, its entries are only compared with the choice
        if (alive.expired() || cv_.Dead()) return;
        float x = static_cast<float>(local.x() * kTwipsPerPixel),
              y = static_cast<float>(local.y() * kTwipsPerPixel);
        if (chosen == paste) {
            c_.UserPaste(keyboard ? PasteVia::ContextMenuKey : PasteVia::RightClickMenu);
            if (!keyboard && !cv_.Dead()) c_.UserMouseUp(vbRightButton, 0, x, y);
        } else {
            if (keyboard)
                c_.UserPressKey(vbKeyContextMenu);
            else if (c_.UserMouseDown(vbRightButton, 0, x, y))
                c_.UserMouseUp(vbRightButton, 0, x, y);
            if (cv_.Dead() || !c_.Reachable()) return;
            Desktop* desk = c_.GetForm() ? c_.GetForm()->GetDesktop() : nullptr;
            if ((chosen == copy || chosen == cut) && desk) desk->ClipboardSetText(c_.SelText());
            if ((chosen == cut || chosen == del) && !c_.Locked) c_.SetSelText({});
            if (chosen == all) c_.UserSelectText(0, len);
        }
        if (!cv_.Dead()) cv_.Update("");
    }

    // Widget -> model: the caret or selection the user made with the mouse or the keyboard, in the
    // widget that has the keyboard focus (`force`: a key of the user's that the view passed on).
    // One that moves in a widget without the focus is not the user's (an assistive tool's caret,
    // selection or write, a line edit dropping its selection as the focus leaves): it takes neither
    // the focus nor the user's keys, and the control keeps its own caret, shown again once the
    // widget takes the focus. The caret that a tool's write of the text the box holds moves in the
    // box the user is in is shown back at once: the user's keys go on where the user left them.
    void PushSelection(bool force = false) {
        if (cv_.Dead() || (cv_.view().syncing && !force)) return;
        if (!force && !Widget()->hasFocus()) return;
        if (!force && OutsideWriteUnderWay()) {
            const FormView::Guard guard(cv_.view());
            ApplySelection();
            return;
        }
        auto [s, e] = WidgetSelection();
        int ms = WidgetToModel(s), me = WidgetToModel(e);
        if (ms == c_.SelStart && me - ms == c_.SelLength) return;
        c_.UserSelectText(ms, me - ms);
        if (!cv_.Dead() && (c_.SelStart != ms || c_.SelLength != me - ms)) cv_.Update("");
    }

  private:
    // The widget's own changes come back to the model (or are undone); its own context menu
    // never shows, and drops reach the filter, which asks the model.
    template <class W>
    void Listen(W* w) {
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        w->setAcceptDrops(true);
        QObject::connect(w, &W::cursorPositionChanged, w, [this] { PushSelection(); });
        QObject::connect(w, &W::selectionChanged, w, [this] { PushSelection(); });
        QObject::connect(w, &W::textChanged, w, [this] { Revert(); });
        // A tool's write where the box takes the keys now (a message or a modal window over its
        // window: no); `done` dropped answers no at once.
        SetOutsideWriter(w, [this, alive = std::weak_ptr<bool>(alive_)](const OutsideCall& call,
                                                                        std::function<void(bool)> done) {
            if (alive.expired() || cv_.Dead() || !typesOutsideText || !TakesOutsideText(Widget())) return;
            WriteLater(call, std::move(done));
        });
    }
    bool ReadOnlyStyle() const {
        auto* combo = dynamic_cast<ComboBox*>(&c_);
        return combo && combo->Style == vbComboDropdownList;
    }
    bool DropAllowed(QDropEvent* d) const {
        return c_.OLEDropMode != 0 && d->mimeData()->hasText() && c_.Reachable() && !c_.Locked;
    }
    // Anything that changed the widget's text behind the model's back is undone (the widget shows
    // the control's text), or, written by an assistive tool where the box takes it, typed later;
    // the widget then shows the control's text again once the change under way has ended (a tool's
    // replace changes a multi-line widget twice, removing then inserting).
    void Revert() {
        if (cv_.Dead() || cv_.view().syncing || (holdRevert && holdRevert())) return;
        if (!typesOutsideText || !TakesOutsideText(Widget())) {
            cv_.Update("Text");
            return;
        }
        WriteLater(OutsideCall::Whole(WidgetText()), {});
        QTimer::singleShot(0, Widget(), [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired() && !cv_.Dead() && WidgetText() != Shown()) cv_.Update("Text");
        });
    }
    // A tool's write typed into the control from the assistive actions' queue, after the actions
    // queued before it; the box shows what it holds until then. What the write asks is worked out
    // when it runs, from the text the box holds then. `done` is told whether the box ended
    // holding it.
    void WriteLater(const OutsideCall& call, std::function<void(bool)> done) {
        Later(Widget(), [this, alive = std::weak_ptr<bool>(alive_), call, done = std::move(done)] {
            if (alive.expired()) return;
            const bool whole = Write(call);
            if (alive.expired()) return;
            if (!cv_.Dead()) cv_.Update("Text");
            if (done) done(whole);
        });
    }
    // The control as the write engine types into it.
    class Box final : public WriteBox {
      public:
        explicit Box(TextInput& in) : in_(in), alive_(in.alive_), around_(in.c_, in.cv_.view()) {}
        bool Ready() const override {
            return !alive_.expired() && !in_.cv_.Dead() && in_.cv_.view().TakesUserInput();
        }
        QString Held() const override { return in_.Shown(); }
        std::string Model() const override { return alive_.expired() ? std::string() : in_.c_.Text.get(); }
        bool Focus() override { return in_.c_.HasFocus() || in_.c_.UserFocus(FocusBy::Pointer); }
        bool Enter() override {
            return around_.Enter([this] { return Focus(); }, [this] { return HasFocus(); });
        }
        bool HasFocus() const override { return in_.c_.HasFocus(); }
        bool Select(int from, int to) override {
            const int start = in_.WidgetToModel(from);
            return in_.c_.UserSelectText(start, in_.WidgetToModel(to) - start);
        }
        void Key(char32_t key) override { in_.c_.UserType(utf8::Encode(key == U'\n' ? U'\r' : key)); }
        void Delete() override { in_.c_.UserPressKey(vbKeyDelete); }
        // The control's rule on its own text (a line break is Enter, CR LF in a multi-line box).
        char32_t KeyRule(char32_t key, const QString& text) const override {
            const auto& rule = in_.c_.KeyRule;
            if (!rule) return key;
            QString t = text;
            if (in_.multi_) t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            const int in = rule(static_cast<int>(key == U'\n' ? U'\r' : key), U8(t));
            if (in <= 0) return 0;
            return key == U'\n' && in == '\r' ? U'\n' : static_cast<char32_t>(in);
        }
        ShownAs Shows() const override { return in_.c_.Shows; }
        QString HoldsOf(const QString& text) const override {
            const auto& holds = in_.c_.HoldsOf;
            return holds ? Q(holds(U8(text))) : text;
        }
        bool HoldsByName() const override { return in_.c_.HoldsByName; }
        bool ChosenWhole() const override { return static_cast<bool>(in_.c_.ChosenWhole); }
        // The control's choice, as one event of its form: what it queues runs before the answer.
        bool Choose(const QString& text) override {
            const auto choose = in_.c_.ChosenWhole;
            bool taken = false;
            InEvent(in_.c_, [&] { taken = choose(U8(text)); });
            return taken;
        }
        int MaxLength() const override { return in_.c_.MaxLength; }
        const MaskedEdit* Mask() const override { return in_.Mask(); }
        bool MultiLine() const override { return in_.multi_ != nullptr; }
        bool GiveBack() override { return around_.GiveBack(); }
        void PutBack() override { around_.PutBack(); }

      private:
        TextInput& in_;
        std::weak_ptr<bool> alive_;
        AroundWrite around_;
    };
    // `call` typed as the user would type it, through the box's own rules (RunOutsideWrite). The
    // focus then goes back to the control of the form that had it, as a click takes it there (the
    // box's Validate and LostFocus run), with its caret and selection: the user's keys stay where
    // the user put them. A disabled or locked box refuses the keys as it refuses the user's. After
    // a question that a key opened, the focus goes back once its window has closed. True when the
    // box ends holding the text asked for; otherwise every box is as before the write.
    bool Write(const OutsideCall& call) {
        if (!c_.GetForm() || !TakesOutsideText(Widget())) return false;
        Box box(*this);
        return RunOutsideWrite(box, call);
    }
    const MaskedEdit* Mask() const {
        auto* m = dynamic_cast<const MaskedEdit*>(&c_);
        return m && !m->Mask->empty() ? m : nullptr;
    }
    QString WidgetText() const { return line_ ? line_->text() : multi_->toPlainText(); }
    // The text as the widget shows it: a multi-line box shows CR LF as one line break.
    QString Shown() const {
        QString t = Q(c_.Text.get());
        if (multi_) t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t;
    }
    QRect CaretRect() const { return Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
    std::pair<int, int> WidgetSelection() const {
        if (line_) {
            if (line_->hasSelectedText()) {
                int s = line_->selectionStart();
                return {s, s + static_cast<int>(line_->selectedText().size())};
            }
            return {line_->cursorPosition(), line_->cursorPosition()};
        }
        QTextCursor cur = multi_->textCursor();
        return {cur.selectionStart(), cur.selectionEnd()};
    }
    void ApplySelection() {
        int start = ModelToWidget(c_.SelStart), end = ModelToWidget(c_.SelStart + c_.SelLength);
        if (WidgetSelection() == std::make_pair(start, end)) return;
        if (line_) {
            if (end > start)
                line_->setSelection(start, end - start);
            else
                line_->setCursorPosition(start);
        } else {
            QTextCursor cur = multi_->textCursor();
            cur.setPosition(start);
            cur.setPosition(end, QTextCursor::KeepAnchor);
            multi_->setTextCursor(cur);
        }
    }
    // Model positions count characters, with CR LF as two; widget positions count UTF-16 units,
    // with a multi-line box's line break as one.
    int ModelToWidget(int cp) const {
        std::u32string t = utf8::Decode(c_.Text.get());
        int units = 0;
        for (int k = 0; k < cp && k < static_cast<int>(t.size()); ++k) units += UnitsAt(t, k);
        return units;
    }
    int WidgetToModel(int pos) const {
        std::u32string t = utf8::Decode(c_.Text.get());
        int units = 0, k = 0;
        for (; k < static_cast<int>(t.size()) && units < pos; ++k) units += UnitsAt(t, k);
        return k;
    }
    // The widget's units for character k: none for the CR of a multi-line box's CR LF.
    int UnitsAt(const std::u32string& t, int k) const {
        if (multi_ && t[k] == U'\r' && k + 1 < static_cast<int>(t.size()) && t[k + 1] == U'\n') return 0;
        return t[k] > 0xFFFF ? 2 : 1;
    }

    ControlView& cv_;
    TextEditControl& c_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    bool keepSelection_ = false;
    bool passThrough_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a text typed later finds it
};

// --- views ---------------------------------------------------------------------------------

class NullView : public ControlView {
  public:
    using ControlView::ControlView;

  protected:
    void Sync(std::string_view) override {}
};

// The view of a control `C` shown by one widget `W`, the one placed in the container's layout.
template <class C, class W>
class WidgetView : public ControlView {
  public:
    WidgetView(FormView& v, C& c, W* w) : ControlView(v, c), c_(c), w_(w) { outer = w; }

  protected:
    // The widget's events belong to this view.
    void WatchWidget() { view().Watch(w_, this); }
    // The widget also takes the focus and the keys.
    void TakeInput() {
        w_->setFocusPolicy(Qt::StrongFocus);
        input = w_;
        WatchWidget();
    }

    C& c_;
    W* w_;
};

class LabelView : public WidgetView<Label, QLabel> {
  public:
    LabelView(FormView& v, Label& c, QWidget* parent) : WidgetView(v, c, new QLabel(parent)) {
        w_->setTextFormat(Qt::PlainText);
        WatchWidget();
    }
    void SetBuddy(QWidget* buddy) override {
        buddy_ = buddy;
        w_->setBuddy(buddy);
        Update("Caption");
    }
    bool ClicksOnRelease() const override { return true; }

  protected:
    void Sync(std::string_view p) override {
        // A long caption (a question) takes several lines, as the original's label of fixed
        // width did, rather than widening the whole window; narrower beside an input.
        if (IsAny(p, "Caption", "WordWrap")) {
            QString text = buddy_ ? Q(c_.Caption.get()) : WithoutMnemonic(Q(c_.Caption.get()));
            w_->setText(c_.WordWrap ? text : InLines(text, buddy_ ? kBesideInput : kAcross));
            w_->setWordWrap(c_.WordWrap);
        }
        if (Is(p, "Alignment")) w_->setAlignment(VbAlignment(c_.Alignment));
        if (Is(p, "BorderStyle"))
            w_->setFrameStyle(c_.BorderStyle ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    }

  private:
    static constexpr int kBesideInput = 60;  // characters in a line
    static constexpr int kAcross = 100;
    QWidget* buddy_ = nullptr;
};

// A multi-line box. One with a horizontal scroll bar, or a read-only one (a notice), asks to be as
// wide as its longest line, so that its window opens wide enough within the screen; a read-only
// one that is still narrower wraps its lines at its width, never hiding the end of a line. A box
// the form places over a run of blanks of one of its lines stands in that gap.
class LinesEdit : public QPlainTextEdit {
  public:
    LinesEdit(bool wraps, QWidget* parent) : QPlainTextEdit(parent), wraps_(wraps) {
        setLineWrapMode(wraps ? WidgetWidth : NoWrap);
        QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { Measure(); });
        QObject::connect(this, &QPlainTextEdit::updateRequest, this, [this] { PlaceHeld(); });
    }
    QSize sizeHint() const override {
        QSize s = QPlainTextEdit::sizeHint();
        if (Wraps()) return s;
        const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return QSize(std::max(s.width(), LineRoom() + bar + 2 * frameWidth()), s.height());
    }
    // Wraps while read-only and too narrow for the longest line, or while editable without a
    // horizontal scroll bar; otherwise scrolls sideways.
    void Rewrap() {
        const LineWrapMode mode =
            Wraps() || (isReadOnly() && viewport()->width() < LineRoom()) ? WidgetWidth : NoWrap;
        if (lineWrapMode() != mode) setLineWrapMode(mode);
        PlaceHeld();
    }
    // `w` shown over the run of blanks of the line `offset` twips below the box's top.
    void Hold(QWidget* w, QPoint offset) {
        held_ = w;
        heldAt_ = offset;
        w->setParent(viewport());
        w->setMinimumSize(0, 0);
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->setFrame(false);  // read as part of the line
        w->show();
        PlaceHeld();
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        Rewrap();
    }
    void changeEvent(QEvent* e) override {
        QPlainTextEdit::changeEvent(e);
        if (e->type() == QEvent::FontChange) Measure();
    }

  private:
    bool Wraps() const { return wraps_ && !isReadOnly(); }
    // The width the longest line takes in the box, its margins and caret included.
    int LineRoom() const {
        return widest_ + 2 * static_cast<int>(std::ceil(document()->documentMargin())) + cursorWidth() + 1;
    }
    void Measure() {
        const QFontMetrics fm(font());
        int widest = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            widest = std::max(widest, fm.horizontalAdvance(b.text()));
        if (widest != widest_) {
            widest_ = widest;
            updateGeometry();
            Rewrap();
        }
        PlaceHeld();
    }
    // The held box over the longest run of blanks of its line, or where the form put it when the
    // line has none.
    void PlaceHeld() {
        if (!held_) return;
        const int lineTwips = std::max(1, fontMetrics().lineSpacing() * kTwipsPerPixel);
        const int n = std::clamp(heldAt_.y() / lineTwips, 0, std::max(0, document()->blockCount() - 1));
        const QTextBlock b = document()->findBlockByNumber(n);
        const QString t = b.text();
        int from = -1, length = 0;
        for (int i = 0; i < t.size();) {
            int j = i;
            while (j < t.size() && t[j] == QChar(' ')) ++j;
            if (j - i > length && j - i >= 2 && j < t.size()) from = i, length = j - i;
            i = j == i ? i + 1 : j;
        }
        const QRectF block = blockBoundingGeometry(b).translated(contentOffset());
        QRect r(heldAt_.x() / kTwipsPerPixel, static_cast<int>(block.top()), held_->sizeHint().width(),
                fontMetrics().lineSpacing());
        if (from >= 0 && b.layout()) {
            const QTextLine line = b.layout()->lineForTextPosition(from);
            const int x1 = static_cast<int>(line.cursorToX(from)),
                      x2 = static_cast<int>(line.cursorToX(from + length));
            r = QRect(static_cast<int>(block.left()) + x1, static_cast<int>(block.top() + line.y()), x2 - x1,
                      static_cast<int>(line.height()));
        }
        const int h = std::max(r.height(), held_->sizeHint().height());
        r.setTop(r.center().y() - h / 2);
        r.setHeight(h);
        if (held_->geometry() != r) held_->setGeometry(r);
    }

    bool wraps_;
    int widest_ = 0;  // pixels
    QPointer<QWidget> held_;
    QPoint heldAt_;  // twips
};

// The length limit that sets a box's width. The elements of an array share one width: that of
// their widest limit, or none when one of them has none (the procedures set limits as the focus
// comes and goes, and a box has the focus when its window is built).
int LayoutLength(const TextEditControl& c) {
    if (c.Index() < 0 || !c.GetForm()) return std::max(c.MaxLength.get(), 0);
    int widest = 0;
    for (const Control* k : c.GetForm()->Controls()) {
        if (k->Index() < 0 || k->Kind() != c.Kind() || k->Name() != c.Name()) continue;
        const int limit = static_cast<const TextEditControl*>(k)->MaxLength;
        if (limit <= 0) return 0;
        widest = std::max(widest, limit);
    }
    return widest;
}

// The control before `c` in its container, past the labels between them, or nullptr.
const Control* ControlBefore(const Control& c) {
    if (!c.Container()) return nullptr;
    const auto& inside = c.Container()->Children();
    auto it = std::ranges::find(inside, &c);
    if (it == inside.end()) return nullptr;
    while (it != inside.begin())
        if ((*--it)->Kind() != ControlKind::Label) return *it;
    return nullptr;
}

class TextView : public ControlView {
  public:
    TextView(FormView& v, TextEditControl& c, QWidget* parent) : ControlView(v, c), c_(c), in_(*this, c) {
        in_.typesOutsideText = true;
        auto* box = dynamic_cast<TextBox*>(&c);
        multi_ = box && box->MultiLine;
        if (multi_) {
            bool hScroll = box->ScrollBars == 1 || box->ScrollBars == 3;
            auto* e = new LinesEdit(!hScroll, parent);
            lines_ = e;
            QFontMetrics fm(e->font());
            e->setMinimumHeight(fm.lineSpacing() * 4 + 2 * e->frameWidth() + 8);
            e->setTabChangesFocus(true);
            e->setVerticalScrollBarPolicy(box->ScrollBars >= 2 ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAsNeeded);
            in_.Attach(e);
            outer = input = e;
            v.Watch(e, this);
            v.Watch(e->viewport(), this);
        } else {
            auto* e = new QLineEdit(parent);
            in_.Attach(e);
            outer = input = e;
            v.Watch(e, this);
            // A box is as wide as the form makes it, or as its longest text with a MaxLength (or a
            // mask).
            int chars = v.LayoutLength(c, LayoutLength(c));
            if (auto* m = dynamic_cast<MaskedEdit*>(&c); m && !m->Mask->empty())
                chars = utf8::Length(m->Text.get());
            if (c.Width != Control::kNotSet) {
                e->setFixedWidth(std::max(c.Width / kTwipsPerPixel, 40));
                fixed_ = true;
            } else if (chars > 0) {
                chars = std::clamp(chars, 2, 40);
                QFontMetrics fm(e->font());
                int w = fm.horizontalAdvance(QString(chars + 1, QChar('W'))) * 3 / 4 + 16;
                e->setFixedWidth(std::max(w, 40));
                fixed_ = true;
            } else {
                e->setMinimumWidth(QFontMetrics(e->font()).horizontalAdvance(QString(20, QChar('x'))));
                if (ReadOnly()) FitBesideList();
            }
        }
        input->setFocusPolicy(Qt::StrongFocus);
    }
    bool FixedWidth() const override { return fixed_; }
    bool Expanding() const override { return multi_; }
    bool Hold(ControlView& over, QPoint offset) override {
        if (!lines_ || !over.outer) return false;
        lines_->Hold(over.outer, offset);
        return true;
    }

    bool OnKey(QKeyEvent* e) override { return in_.OnKey(e); }
    bool OnMouse(QObject* target, QMouseEvent* e) override {
        return in_.OnMouse(e) || ControlView::OnMouse(target, e);
    }
    bool OnEvent(QObject* target, QEvent* e) override {
        if (in_.OnEvent(e)) return true;
        const bool taken = ControlView::OnEvent(target, e);
        in_.FocusTaken(e, taken);
        return taken;
    }

  protected:
    void Sync(std::string_view p) override {
        in_.Sync(p);
        if (Is(p, "Locked")) {
            in_.SetReadOnly(c_.Locked);
            if (lines_) {
                lines_->updateGeometry();  // a read-only box asks for its longest line
                lines_->Rewrap();
            }
        }
        if (!multi_ && !fixed_ && ReadOnly() && IsAny(p, "Text", "Locked", "Enabled")) ShowWholeText();
        if (auto* box = dynamic_cast<TextBox*>(&c_)) {
            if (!multi_ && Is(p, "PasswordChar"))
                static_cast<QLineEdit*>(input)->setEchoMode(box->PasswordChar->empty() ? QLineEdit::Normal
                                                                                       : QLineEdit::Password);
            if (!multi_ && Is(p, "Alignment"))
                static_cast<QLineEdit*>(input)->setAlignment(VbAlignment(box->Alignment));
        }
    }

  private:
    bool ReadOnly() const { return c_.Locked || !c_.Enabled; }
    // The box's width for a text of `pixels`.
    int WidthFor(int pixels) const {
        auto* e = static_cast<QLineEdit*>(input);
        QStyleOptionFrame option;
        option.initFrom(e);
        const QSize text(pixels + 2 * kTextRoom, e->height());
        return e->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, e).width();
    }
    // A read-only box (a description read from a catalogue) widens to the longest text it shows,
    // up to the padding after its first field.
    void ShowWholeText() {
        auto* e = static_cast<QLineEdit*>(input);
        const QString first = e->text().trimmed().split(Padding()).front();
        const int w = WidthFor(e->fontMetrics().horizontalAdvance(first));
        if (w <= e->minimumWidth()) return;
        e->setMinimumWidth(w);
        view().ScheduleFit();
    }
    // A read-only box after a list (with at most labels between) shows the name of the entry
    // chosen: it is as wide as the widest field of the list's entries (fields stand apart by runs
    // of spaces).
    void FitBesideList() {
        const Control* list = ControlBefore(c_);
        if (!list || list->Kind() != ControlKind::ComboBox) return;
        auto* e = static_cast<QLineEdit*>(input);
        int widest = 0;
        for (const ListItem& it : static_cast<const ComboBox*>(list)->Items())
            for (const QString& field : Q(it.text).split(Padding(), Qt::SkipEmptyParts))
                widest = std::max(widest, e->fontMetrics().horizontalAdvance(field));
        if (widest > 0) e->setMinimumWidth(std::max(e->minimumWidth(), WidthFor(widest)));
    }
    // What stands between the fields of a catalogue's entry: a run of spaces.
    static const QRegularExpression& Padding() {
        static const QRegularExpression padding(QStringLiteral("\\s{2,}"));
        return padding;
    }
    static constexpr int kTextRoom = 4;  // pixels beside the text

    TextEditControl& c_;
    TextInput in_;
    LinesEdit* lines_ = nullptr;
    bool multi_ = false;
    bool fixed_ = false;
};

class ComboView : public WidgetView<ComboBox, ModelCombo> {
  public:
    ComboView(FormView& v, ComboBox& c, QWidget* parent) : WidgetView(v, c, NewCombo(parent)), in_(*this, c) {
        editable_ = c.Style != vbComboDropdownList;
        w_->setEditable(editable_);
        w_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        w_->setMinimumContentsLength(8);
        // As wide as its entries up to a limit; the list that drops down shows them whole.
        w_->setMaximumWidth(QFontMetrics(w_->font()).averageCharWidth() * kMaxChars);
        TakeInput();
        if (editable_) {
            w_->setCompleter(nullptr);
            w_->setInsertPolicy(QComboBox::NoInsert);
            in_.Attach(w_->lineEdit());
            in_.typesOutsideText = true;  // an assistive tool's text, typed as keys
            v.Watch(w_->lineEdit(), this);
        }
        w_->beforePopup = [this] {
            bool ok = false;
            Act([&] { ok = c_.UserDropDown(); });
            return ok && !Dead();
        };
        w_->afterPopup = [this] {
            if (!Dead()) Resync();
        };
        if (editable_) in_.holdRevert = [this] { return w_->Closing() || w_->Choosing(); };
        QObject::connect(w_, &QComboBox::activated, w_,
                         [this](int i) { FromUser([&] { c_.UserSelectItem(i); }); });
    }
    bool FixedWidth() const override { return true; }

    bool OnKey(QKeyEvent* e) override {
        if (OpensList(e)) {
            w_->showPopup();
            return true;
        }
        return editable_ ? in_.OnKey(e) : RouteKey(e);
    }
    bool OnMouse(QObject* target, QMouseEvent* e) override {
        if (editable_ && target == w_->lineEdit() && in_.OnMouse(e)) return true;
        return ControlView::OnMouse(target, e);
    }
    bool OnEvent(QObject* target, QEvent* e) override {
        if (editable_ && in_.OnEvent(e)) return true;
        const bool taken = ControlView::OnEvent(target, e);
        if (editable_) in_.FocusTaken(e, taken);
        return taken;
    }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "List")) {
            // Rebuilt only when the entries changed: an open list keeps its highlighted entry.
            QStringList shown;
            for (const ListItem& it : c_.Items()) shown << Q(VisibleText(it.text));
            bool same = shown.size() == w_->count();
            for (int i = 0; same && i < w_->count(); ++i) same = w_->itemText(i) == shown[i];
            if (!same) {
                w_->clear();
                w_->addItems(shown);
            }
            FitEntries();
        }
        if (IsAny(p, "List", "ListIndex", "Text")) {
            if (w_->currentIndex() != c_.ListIndex) w_->setCurrentIndex(c_.ListIndex);
        }
        if (IsAny(p, "List", "DroppedWidth")) {
            int entries =
                w_->view()->sizeHintForColumn(0) + w_->view()->verticalScrollBar()->sizeHint().width();
            w_->view()->setMinimumWidth(std::max(c_.DroppedWidth.get(), entries));
        }
        if (editable_) {
            in_.Sync(p == "List" || p == "ListIndex" ? std::string_view("Text") : p);
            if (Is(p, "Locked")) in_.SetReadOnly(c_.Locked);
        }
    }

  private:
    // At most as wide as its longest entry's visible text needs, up to kMostChars characters; that
    // limit is never below kMaxChars.
    void FitEntries() {
        const QFontMetrics fm(w_->font());
        int widest = 0;
        for (const ListItem& it : c_.Items())
            widest = std::max(widest, fm.horizontalAdvance(Q(VisibleText(it.text))));
        QStyleOptionComboBox option;
        option.initFrom(w_);
        option.editable = editable_;
        const QSize entries(std::min(widest, fm.averageCharWidth() * kMostChars), fm.height());
        const int need = w_->style()->sizeFromContents(QStyle::CT_ComboBox, &option, entries, w_).width();
        w_->setMaximumWidth(std::max(fm.averageCharWidth() * kMaxChars, need));
    }
    static constexpr int kMaxChars = 48;
    static constexpr int kMostChars = 100;
    TextInput in_;
    bool editable_ = false;
};

// A list of items (a list box, a file list): the current row and a double-click on an item
// reach the control.
template <class C>
class ItemListView : public ControlView {
  public:
    ItemListView(FormView& v, C& c, QWidget* parent, int lines, int extra) : ControlView(v, c), c_(c) {
        list_ = NewPickList(*this, parent, lines, extra);
        outer = input = list_;
        QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
            if (row >= 0) FromUser([&] { c_.UserSelectItem(row); });
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem* item) {
            FromUser([&] { c_.UserDblClickItem(list_->row(item)); });
        });
    }
    bool Expanding() const override { return true; }

  protected:
    C& c_;
    QListWidget* list_;
};

class ListView : public ItemListView<ListBox> {
  public:
    ListView(FormView& v, ListBox& c, QWidget* parent) : ItemListView(v, c, parent, 5, 8) {
        QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
            FromUserIf([&] { return c_.MultiSelect != 0; },
                       [&] {
                           for (int i = 0; i < list_->count(); ++i)
                               if (list_->item(i)->isSelected() != c_.Selected(i))
                                   c_.SetSelected(i, list_->item(i)->isSelected());
                       });
        });
    }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "MultiSelect"))
            list_->setSelectionMode(c_.MultiSelect == 1   ? QAbstractItemView::MultiSelection
                                    : c_.MultiSelect == 2 ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::SingleSelection);
        if (Is(p, "List")) {
            list_->clear();
            for (const ListItem& it : c_.Items()) {
                auto* item = new QListWidgetItem(Q(it.text), list_);
                if (c_.Style == 1) item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            }
        }
        if (IsAny(p, "List", "Selected", "ListIndex")) {
            if (list_->currentRow() != c_.ListIndex) list_->setCurrentRow(c_.ListIndex);
            for (int i = 0; i < list_->count(); ++i) {
                QListWidgetItem* item = list_->item(i);
                if (c_.Style == 1)
                    item->setCheckState(c_.Selected(i) ? Qt::Checked : Qt::Unchecked);
                else if (c_.MultiSelect != 0)
                    item->setSelected(c_.Selected(i));
            }
            if (c_.ListIndex < 0) list_->clearSelection();
        }
    }
};

// The widget of an option button or a check box of ours: screen readers and automation see an
// option or a check box, whose Toggle clicks it, so that the choice goes through its control.
template <class W>
W* NewChoice(QWidget* parent) {
    auto* w = new W;
    DescribeChoice(w, std::is_same_v<W, QRadioButton>);
    w->setParent(parent);
    return w;
}

template <class W, class C>
class ChoiceView : public WidgetView<C, W> {
    using WidgetView<C, W>::c_;
    using WidgetView<C, W>::w_;

  public:
    ChoiceView(FormView& v, C& c, QWidget* parent) : WidgetView<C, W>(v, c, NewChoice<W>(parent)) {
        if constexpr (std::is_same_v<W, QRadioButton>)
            w_->setAutoExclusive(false);  // the model keeps the groups
        this->TakeInput();
        QObject::connect(w_, &QAbstractButton::clicked, w_,
                         [this] { this->FromUser([&] { c_.UserClick(); }); });
    }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "Caption")) w_->setText(Q(c_.Caption.get()));
        if (Is(p, "Alignment"))
            w_->setLayoutDirection(c_.Alignment == vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
        if (Is(p, "Value")) {
            if constexpr (std::is_same_v<W, QCheckBox>) {
                w_->setTristate(c_.Value == vbGrayed);
                w_->setCheckState(c_.Value == vbChecked  ? Qt::Checked
                                  : c_.Value == vbGrayed ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
            } else {
                w_->setChecked(c_.Value);
            }
        }
        if (!p.empty() && p != "Value" && p != "Caption") return;
        // Whatever the widget did on its own (a click toggles it) yields to the model.
        if constexpr (std::is_same_v<W, QRadioButton>) w_->setChecked(c_.Value);
    }
};

class ButtonView : public WidgetView<CommandButton, QPushButton> {
  public:
    ButtonView(FormView& v, CommandButton& c, QWidget* parent) : WidgetView(v, c, NewButton(parent)) {
        w_->setAutoDefault(false);
        w_->setMinimumWidth(90);
        TakeInput();
        QObject::connect(w_, &QPushButton::clicked, w_, [this] { FromUser([&] { c_.UserClick(); }, false); });
    }

  protected:
    // Its Press, for screen readers and automation, clicks it as the mouse does.
    static QPushButton* NewButton(QWidget* parent) {
        auto* w = new QPushButton;
        DescribeButton(w);
        w->setParent(parent);
        return w;
    }

    void Sync(std::string_view p) override {
        if (Is(p, "Caption")) w_->setText(Q(c_.Caption.get()));
        if (Is(p, "Default")) w_->setDefault(c_.Default);
        if (Is(p, "Picture") && FileExists(c_.Picture.get())) w_->setIcon(QIcon(Q(c_.Picture.get())));
    }
};

// A frame without border or caption draws nothing of its own and keeps no room for them: only
// what it holds shows.
class FrameBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;
    bool Plain() const { return isFlat() && title().isEmpty(); }
    // After the title or the border changed (the group box sets its margins again then).
    void Remargin() {
        if (Plain()) setContentsMargins(0, 0, 0, 0);
    }
    // Without the room of a title.
    QSize minimumSizeHint() const override {
        return Plain() ? QWidget::minimumSizeHint() : QGroupBox::minimumSizeHint();
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (!Plain()) QGroupBox::paintEvent(e);
    }
    void changeEvent(QEvent* e) override {
        QGroupBox::changeEvent(e);
        Remargin();
    }
};

class FrameView : public WidgetView<Frame, QGroupBox> {
  public:
    FrameView(FormView& v, Frame& c, QWidget* parent) : FrameView(v, c, new FrameBox(parent)) {}
    FrameView(FormView& v, Frame& c, FrameBox* box) : WidgetView(v, c, box), box_(box) { WatchWidget(); }
    QWidget* ChildArea(const Control&) override { return w_; }
    bool ClicksOnRelease() const override { return true; }
    // A frame that holds a list takes the spare height with it.
    bool Expanding() const override {
        for (const Control* child : c_.Children())
            if (ControlView* v = view().ViewOf(child); v && v->Expanding()) return true;
        return false;
    }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "Caption")) w_->setTitle(Q(c_.Caption.get()));
        if (Is(p, "BorderStyle")) w_->setFlat(c_.BorderStyle == 0);
        if (IsAny(p, "Caption", "BorderStyle")) box_->Remargin();
    }

  private:
    FrameBox* box_;
};

// The strip of a tab set's tabs, described to assistive tools. While it has the keyboard focus
// its current tab shows the style's focus frame (FocusStyle shows it in every window).
class TabStrip : public QTabBar {
  public:
    TabStrip() { DescribeTabStrip(this); }
};

// A tab set wants to show its whole row of tabs, within reason; with less room the row scrolls.
class TabsWidget : public QTabWidget {
  public:
    explicit TabsWidget(QWidget* parent) : QTabWidget(parent) { setTabBar(new TabStrip); }
    QSize sizeHint() const override {
        QSize s = QTabWidget::sizeHint();
        int bar = tabBar()->sizeHint().width() +
                  2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        s.setWidth(std::max(s.width(), std::min(bar, kWidestBar)));
        return s;
    }

  private:
    static constexpr int kWidestBar = 1200;  // pixels
};

// A tab page: its controls scroll inside the tab set when the window is lower than they are, so
// that the tab bar and what lies around the tab set stay in view. It asks for the whole height
// of its controls and can be as low as a few lines; never narrower than its controls can be.
class PageScroll : public QScrollArea {
  public:
    explicit PageScroll(QWidget* page) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        setWidget(page);
    }
    QSize sizeHint() const override {
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + Frame();
    }
    QSize minimumSizeHint() const override {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const QSize least = widget()->minimumSizeHint();
        return QSize(least.width() + bar, std::min(least.height(), kLowest * fontMetrics().height())) +
               Frame();
    }

  protected:
    // The controls' sizes changed: the tab set and the window's layout ask this page again.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::event(e);
    }

  private:
    QSize Frame() const { return QSize(2 * frameWidth(), 2 * frameWidth()); }
    static constexpr int kLowest = 6;  // lines of text
};

class TabSetView : public ControlView {
  public:
    TabSetView(FormView& v, TabSet& c, QWidget* parent) : ControlView(v, c), c_(c) {
        tabs_ = new TabsWidget(parent);
        for (int i = 0; i < c.Tabs; ++i) {
            auto* page = new QWidget();
            pages_.push_back(page);
            tabs_->addTab(new PageScroll(page), Q(c.TabCaption(i)));
        }
        tabs_->tabBar()->setFocusPolicy(Qt::StrongFocus);
        // Many tabs scroll in their bar rather than widening the window.
        tabs_->setUsesScrollButtons(true);
        outer = tabs_;
        input = tabs_->tabBar();
        v.Watch(tabs_->tabBar(), this);
        QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int i) {
            if (i >= 0) FromUser([&] { c_.UserSelectTab(i); });
        });
    }
    QWidget* ChildArea(const Control& child) override {
        auto* page = dynamic_cast<const TabPage*>(&child);
        if (!page || page->PageIndex() >= static_cast<int>(pages_.size())) return nullptr;
        return pages_[page->PageIndex()];
    }
    bool Expanding() const override { return true; }
    // A press on another tab selects it through the model, focus included, in one step (the
    // tab set's GotFocus may send the focus on); the bar then shows the model's tab. A press on
    // the tab shown focuses the tab set. The focus the bar takes from the press itself raises
    // nothing: GotFocus runs once, from the press, with the tab it selects.
    bool OnMouse(QObject* target, QMouseEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton &&
            target == tabs_->tabBar()) {
            const int i = tabs_->tabBar()->tabAt(e->position().toPoint());
            if (i >= 0 && i != c_.Tab.get()) {
                FromUser([&] { c_.UserSelectTab(i); });
                if (!Dead()) view().SyncFocus();
                return true;
            }
            if (!c_.HasFocus()) {
                c_.UserFocus();
                if (Dead()) return true;
            }
        }
        return ControlView::OnMouse(target, e);
    }
    bool OnEvent(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason &&
            target == tabs_->tabBar())
            return false;
        return ControlView::OnEvent(target, e);
    }
    // The tab bar reports its current tab alone: the tab widget stands for the control.
    QWidget* AccessibleWidget() const override { return tabs_; }

  protected:
    void Sync(std::string_view p) override {
        if (!IsAny(p, "Tab", "Tabs", "TabCaption", "TabVisible", "TabEnabled", "Caption", "Refresh")) return;
        if (c_.Tabs != static_cast<int>(pages_.size())) {
            view().ScheduleRebuild();  // tabs added at run time
            return;
        }
        for (int i = 0; i < c_.Tabs; ++i) {
            tabs_->setTabText(i, Q(c_.TabCaption(i)));
            tabs_->setTabVisible(i, c_.TabVisible(i));
            tabs_->setTabEnabled(i, c_.TabEnabled(i));
        }
        if (tabs_->currentIndex() != c_.Tab) tabs_->setCurrentIndex(c_.Tab);
    }

  private:
    TabSet& c_;
    QTabWidget* tabs_;
    std::vector<QWidget*> pages_;
};

// The rows of a grid as the table view reads them: cell by cell, only the cells it shows, from
// the grid (the current row from the recordset). Once its view is detached (the form unloaded,
// perhaps gone) it reads nothing of the grid: the table's pending timers may still ask.
class GridModel : public QAbstractTableModel {
  public:
    GridModel(Grid& g, std::weak_ptr<bool> alive, QObject* parent)
        : QAbstractTableModel(parent), g_(g), alive_(std::move(alive)) {}

    // The user typed a new text into a cell.
    std::function<void(int row, int col, std::string text)> onEdit;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!Valid(i)) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(g_.CellText(i.row(), i.column()));
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(VbAlignment(g_.Columns(i.column()).Alignment));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return section >= 0 && section < cols_ && Live() ? HeaderLines(g_.Columns(section).Caption.get())
                                                             : QVariant();
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (Valid(i) && g_.AllowUpdate && !g_.Columns(i.column()).Locked) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& value, int role) override {
        if (!Valid(i) || role != Qt::EditRole || !onEdit) return false;
        onEdit(i.row(), i.column(), U8(value.toString()));
        return true;
    }

    // The grid read its rows again (or its columns changed in number).
    void Reset() {
        beginResetModel();
        rows_ = g_.RowCount();
        cols_ = g_.ColumnCount();
        endResetModel();
    }
    // Texts of the cells changed (value items, formats, captions) but not the rows.
    void Redraw() {
        if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }
    void RowChanged(int r) {
        if (r >= 0 && r < rows_ && cols_ > 0) emit dataChanged(index(r, 0), index(r, cols_ - 1));
    }

  private:
    bool Live() const {
        auto a = alive_.lock();
        return a && *a;
    }
    bool Valid(const QModelIndex& i) const {
        return Live() && i.isValid() && i.row() < rows_ && i.column() < cols_ && i.row() < g_.RowCount() &&
               i.column() < g_.ColumnCount();
    }

    Grid& g_;
    std::weak_ptr<bool> alive_;
    int rows_ = 0;
    int cols_ = 0;
};

// A grid's selection, which the model moves: an assistive action on a cell (Qt's Toggle) on a
// window that a modal window blocks moves nothing, as a click would not. Once its view is detached
// (the table may outlive it) it refuses nothing.
class GridSelection : public QItemSelectionModel {
  public:
    GridSelection(QAbstractItemModel* model, const ControlView& cv, std::weak_ptr<bool> alive, QWidget* table)
        : QItemSelectionModel(model, table), cv_(cv), alive_(std::move(alive)), table_(table) {}
    using QItemSelectionModel::select;
    // Clearing the selection comes here too.
    void select(const QItemSelection& s, QItemSelectionModel::SelectionFlags f) override {
        const auto alive = alive_.lock();
        if (alive && *alive && !cv_.Syncing() && BlockedByModal(table_)) return;
        QItemSelectionModel::select(s, f);
    }

  private:
    const ControlView& cv_;
    std::weak_ptr<bool> alive_;
    const QWidget* table_;
};

// The cells of a grid: while the grid has the keyboard focus its whole current row shows as chosen
// (without it, the row's number in bold and its current cell mark it).
class GridCells : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* table = qobject_cast<const QAbstractItemView*>(option->widget);
        if (table && table->hasFocus() && index.row() == table->currentIndex().row())
            option->state |= QStyle::State_Selected;
    }
};

// A grid's table asks for the width of its columns side by side (within a screen), so that its
// window opens wide enough to show every heading.
class GridTable : public QTableView {
  public:
    explicit GridTable(QWidget* parent = nullptr) : QTableView(parent) {
        setItemDelegate(new GridCells(this));
    }
    QSize sizeHint() const override {
        QSize s = QTableView::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int rowHeads = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
        const int columns = horizontalHeader()->length() + rowHeads + bar + 2 * frameWidth();
        s.setWidth(std::max(s.width(), std::min(columns, kWidest)));
        return s;
    }

  protected:
    // The current row drawn again whole where it changes and when the focus comes or goes.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        if (current.row() != previous.row()) viewport()->update();
    }
    void focusInEvent(QFocusEvent* e) override {
        QTableView::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QTableView::focusOutEvent(e);
        viewport()->update();
    }
    // A double click is the cell's that its first press reached. That press may change the row,
    // and the rows are read again then (the view's own note of the pressed cell goes with them):
    // the cell pressed is noted again, so that the double click still acts on it.
    void mousePressEvent(QMouseEvent* e) override {
        const QModelIndex at = indexAt(e->position().toPoint());
        pressed_ = {at.row(), at.column()};
        readSincePress_ = false;
        QTableView::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (readSincePress_ && at.isValid() && std::pair(at.row(), at.column()) == pressed_) {
            QMouseEvent press(QEvent::MouseButtonPress, e->position(), e->scenePosition(),
                              e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                              e->pointingDevice());
            QTableView::mousePressEvent(&press);
        }
        QTableView::mouseDoubleClickEvent(e);
    }
    void reset() override {
        QTableView::reset();
        readSincePress_ = true;
    }

  private:
    static constexpr int kWidest = 1200;  // pixels
    std::pair<int, int> pressed_{-1, -1};  // the cell the last press reached (row, column)
    bool readSincePress_ = false;          // the rows were read again since
};

// The data-bound grid: rows as the data control reads them, the current row and column as the
// recordset's current record; footers below when the grid shows them.
class GridView : public WidgetView<Grid, QWidget> {
  public:
    GridView(FormView& v, Grid& c, QWidget* parent) : WidgetView(v, c, new QWidget(parent)) {
        auto* lay = new QVBoxLayout(w_);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        caption_ = new QLabel(w_);
        caption_->setAlignment(Qt::AlignCenter);
        lay->addWidget(caption_);
        table_ = new GridTable;
        DescribeGrid(table_);  // as a screen reader reads it
        table_->setParent(w_);
        model_ = new GridModel(c, alive_, table_);
        table_->setModel(model_);
        QItemSelectionModel* plain = table_->selectionModel();
        table_->setSelectionModel(new GridSelection(model_, *this, alive_, table_));
        delete plain;
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setSelectionBehavior(QAbstractItemView::SelectItems);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setFocusPolicy(Qt::StrongFocus);
        table_->setMinimumHeight(QFontMetrics(table_->font()).lineSpacing() * 8);
        table_->horizontalHeader()->setStretchLastSection(true);
        // Column widths from the captions and the first rows, not from every row.
        table_->verticalHeader()->setResizeContentsPrecision(kRowsForWidths);
        lay->addWidget(table_, 1);
        footer_ = new QTableWidget;
        DescribeGrid(footer_);  // its cells show only while the footer shows
        footer_->setParent(w_);
        footer_->setSelectionMode(QAbstractItemView::NoSelection);
        footer_->setRowCount(1);
        footer_->horizontalHeader()->hide();
        footer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        footer_->setFocusPolicy(Qt::NoFocus);
        footer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        footer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        footer_->setFixedHeight(footer_->verticalHeader()->defaultSectionSize() + 2 * footer_->frameWidth());
        // Beside the footer, a blank under the grid's vertical bar: the footer's view is as wide
        // as the grid's, so both scroll sideways as far.
        auto* pie = new QHBoxLayout();
        pie->setSpacing(0);
        pie->addWidget(footer_);
        corner_ = new QWidget(w_);
        corner_->setFixedWidth(0);
        pie->addWidget(corner_);
        lay->addLayout(pie);
        input = table_;
        v.Watch(table_, this);
        v.Watch(table_->viewport(), this);
        QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, table_,
                         [this](const QModelIndex& i) {
                             if (i.isValid()) FromUser([&] { c_.UserSelectCell(i.row(), i.column()); });
                         });
        QObject::connect(table_, &QTableView::doubleClicked, table_, [this](const QModelIndex& i) {
            FromUser([&] { c_.UserDblClickCell(i.row(), i.column()); });
        });
        QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, table_,
                         [this](int col) { FromUser([&] { c_.UserHeadClick(col); }, false); });
        // The edit reaches the model once the editor has closed.
        model_->onEdit = [this](int r, int col, std::string text) {
            FromUser(
                [&] {
                    QMetaObject::invokeMethod(
                        table_,
                        [this, r, col, text] {
                            Act([&] {
                                c_.UserEditCell(r, col, text);
                                Resync();
                            });
                        },
                        Qt::QueuedConnection);
                },
                false);
        };
        QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, footer_,
                         [this](int i, int, int size) { footer_->setColumnWidth(i, size); });
        // The footer's cells under their columns: its row header as wide as the grid's, and
        // scrolled sideways with the grid.
        QObject::connect(table_->verticalHeader(), &QHeaderView::geometriesChanged, footer_, [this] {
            footer_->verticalHeader()->setFixedWidth(table_->verticalHeader()->width());
        });
        QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged,
                         footer_->horizontalScrollBar(), &QScrollBar::setValue);
        QObject::connect(footer_->horizontalScrollBar(), &QScrollBar::rangeChanged, footer_, [this] {
            footer_->horizontalScrollBar()->setValue(table_->horizontalScrollBar()->value());
        });
    }
    bool Expanding() const override { return true; }

    // A grid on a tab not shown fits its columns when it first shows.
    bool OnEvent(QObject* target, QEvent* e) override {
        if (target == table_ && e->type() == QEvent::Show && fitPending_) FitWidths();
        if (target == table_->viewport() && e->type() == QEvent::Resize) FitCorner();
        return ControlView::OnEvent(target, e);
    }

    bool OnKey(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F2 && c_.AllowUpdate && table_->currentIndex().isValid()) {
            table_->edit(table_->currentIndex());
            return true;
        }
        return RouteKey(e);
    }

  protected:
    void Sync(std::string_view p) override {
        if (IsAny(p, "Columns", "Rows", "Recordset", "AllowUpdate", "RecordSelectors", "Refresh"))
            Reload();
        else if (IsAny(p, "Part", "ColumnFooters"))
            Restyle();
        if (IsAny(p, "Row", "Columns", "Rows", "Recordset", "Part", "Refresh")) {
            int r = c_.Row();
            // The current row is read from the recordset: values set in code show at once; the
            // row it leaves shows what was read.
            if (r != shownRow_) model_->RowChanged(shownRow_);
            shownRow_ = r;
            if (r >= 0) {
                model_->RowChanged(r);
                QModelIndex at = model_->index(r, c_.Col());
                if (table_->currentIndex() != at) table_->setCurrentIndex(at);
            } else {
                table_->setCurrentIndex(QModelIndex());
            }
        }
        if (Is(p, "Caption")) {
            caption_->setText(Q(c_.Caption.get()));
            caption_->setVisible(!c_.Caption->empty());
        }
    }

  private:
    static constexpr int kRowsForWidths = 20;

    // The rows read again: the view asks for the cells it shows.
    void Reload() {
        for (int i = static_cast<int>(followed_.size()); i < c_.ColumnCount(); ++i) {
            Follow(c_.Columns(i));
            followed_.push_back(&c_.Columns(i));
        }
        table_->verticalHeader()->setVisible(c_.RecordSelectors);
        footer_->verticalHeader()->setVisible(c_.RecordSelectors);
        footer_->setVerticalHeaderLabels({QString()});
        table_->setEditTriggers(c_.AllowUpdate
                                    ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
        bool columnsChanged = model_->columnCount() != c_.ColumnCount();
        model_->Reset();
        if (columnsChanged || !sized_) fitPending_ = true;
        Restyle();
    }
    // What the columns declare: visible, width, footer; the cells' texts drawn again.
    void Restyle() {
        int cols = c_.ColumnCount();
        footer_->setColumnCount(cols);
        for (int col = 0; col < cols; ++col) {
            GridColumn& gc = c_.Columns(col);
            table_->setColumnHidden(col, !gc.Visible);
            footer_->setColumnHidden(col, !gc.Visible);
            // A width of its own, never narrower than the heading.
            if (gc.Width != Control::kNotSet)
                table_->setColumnWidth(col, std::max(gc.Width / kTwipsPerPixel,
                                                     table_->horizontalHeader()->sectionSizeHint(col)));
            QTableWidgetItem* f = footer_->item(0, col);
            if (!f) footer_->setItem(0, col, f = new QTableWidgetItem());
            f->setText(Q(gc.FooterText.get()));
            f->setTextAlignment(VbAlignment(gc.Alignment));
        }
        footer_->setVisible(c_.ColumnFooters);
        corner_->setVisible(c_.ColumnFooters);
        if (fitPending_ && table_->isVisible()) FitWidths();
        SyncFooterWidths();
        model_->Redraw();
    }
    // Columns without a width of their own take the width of their caption and first rows,
    // once there are rows (not at every refresh: the columns would jump).
    void FitWidths() {
        fitPending_ = false;
        for (int col = 0; col < c_.ColumnCount(); ++col)
            if (c_.Columns(col).Width == Control::kNotSet) table_->resizeColumnToContents(col);
        sized_ = model_->rowCount() > 0;
        SyncFooterWidths();
        table_->updateGeometry();
        view().ScheduleFit();
    }
    void SyncFooterWidths() {
        for (int col = 0; col < c_.ColumnCount(); ++col)
            footer_->setColumnWidth(col, table_->columnWidth(col));
    }
    // The corner as wide as what stands right of the grid's view (its vertical bar) beyond the
    // footer's own frame.
    void FitCorner() {
        const int right = table_->width() - 1 - table_->viewport()->geometry().right();
        const int w = std::max(0, right - footer_->frameWidth());
        if (corner_->maximumWidth() != w) corner_->setFixedWidth(w);
    }

    QLabel* caption_;
    QTableView* table_;
    GridModel* model_;
    QTableWidget* footer_;
    QWidget* corner_;
    std::vector<Control*> followed_;
    bool sized_ = false;       // the widths were fitted to rows
    bool fitPending_ = false;  // to fit once the grid shows
    int shownRow_ = -1;        // the current row as last drawn
};

// The focus frame of a picture box's area, over the sheets inside it. A QFocusFrame: clicks and
// the wheel go through it to the sheet, and screen readers do not list it.
class AreaFrame : public QFocusFrame {
  public:
    explicit AreaFrame(QWidget* area) : QFocusFrame(area) {}
    QColor fill;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        gui::DrawFocusFrame(p, rect(), palette(), fill);
    }
};

// A picture box: what code drew on it (its canvas), its picture, and the controls inside it.
// The surface paints the first two.
//
// The box shows the focus with a frame along its edges, as the other controls do, while it has
// the focus or a sheet inside it that the bars scroll has it (the box and its sheets are one
// area): the frame lies over the sheets.
class PictureSurface : public QWidget {
  public:
    PictureSurface(PictureBox& c, QWidget* parent) : QWidget(parent), c_(c) {
        focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this] { Frame(); });
    }
    // The focus moves while its QWidget part goes away: no more frames from then on.
    ~PictureSurface() override { QObject::disconnect(focusWatch_); }
    // As wide as the sheet shown inside it, when there is one.
    QSize sizeHint() const override {
        return sheetWidth > 0 ? QSize(sheetWidth, minimumHeight()) : QWidget::sizeHint();
    }
    int sheetWidth = 0;         // pixels
    std::weak_ptr<bool> alive;  // its view's: false once the box may be gone

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Back());
        if (FileExists(c_.Picture.get())) p.drawPixmap(0, 0, QPixmap(Q(c_.Picture.get())));
        QtCanvas canvas(p, logicalDpiX(), logicalDpiY());
        c_.Canvas().Replay(canvas);
        if (c_.BorderStyle) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (frame_) frame_->setGeometry(rect());
    }
    // A sheet added later stays under the frame.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ChildAdded && frame_ && frame_->isVisible()) frame_->raise();
        return QWidget::event(e);
    }

  private:
    // The box, while its view stands for it; the focus moves while windows go away too.
    const PictureBox* Box() const {
        const auto a = alive.lock();
        return a && *a ? &c_ : nullptr;
    }
    // The frame shown on this box while its area has the focus, hidden otherwise.
    void Frame() {
        if (!Box() || Area() != this || !AreaFocused()) {
            if (frame_) frame_->hide();
            return;
        }
        if (!frame_) frame_ = new AreaFrame(this);
        frame_->fill = Fill();
        frame_->setGeometry(rect());
        frame_->raise();
        frame_->show();
        frame_->update();
    }
    // The surface of the box whose edges frame the focus: the box the bars scroll, or this one.
    PictureSurface* Area() {
        const PictureBox* box = Box() ? c_.Scrolled() : nullptr;
        if (!box) box = &c_;
        for (QWidget* w = this; w; w = w->parentWidget())
            if (auto* s = dynamic_cast<PictureSurface*>(w); s && &s->c_ == box) return s;
        return nullptr;
    }
    bool AreaFocused() {
        auto* focused = dynamic_cast<PictureSurface*>(QApplication::focusWidget());
        if (!focused) return false;
        return focused == this || (isAncestorOf(focused) && focused->Box() && focused->c_.Scrolled() == &c_);
    }
    QColor Back() const {
        const QColor back = VbColor(c_.BackColor);
        return back.isValid() ? back : palette().color(QPalette::Window);
    }
    // The darkest fill of the area, its own and its shown sheets', so that the frame stands out
    // from each and is one colour all round.
    QColor Fill() const {
        QColor darkest = Back();
        for (QObject* o : children())
            if (auto* s = dynamic_cast<PictureSurface*>(o); s && s->isVisible())
                if (gui::Contrast(s->Back(), Qt::white) > gui::Contrast(darkest, Qt::white))
                    darkest = s->Back();
        return darkest;
    }

    PictureBox& c_;
    AreaFrame* frame_ = nullptr;  // made the first time the area has the focus
    QMetaObject::Connection focusWatch_;
};

class PictureView : public WidgetView<PictureBox, PictureSurface> {
  public:
    PictureView(FormView& v, PictureBox& c, QWidget* parent)
        : WidgetView(v, c, new PictureSurface(c, parent)) {
        w_->alive = alive_;
        TakeInput();
    }
    QWidget* ChildArea(const Control&) override { return w_; }
    bool ClicksOnRelease() const override { return true; }
    // A window onto a sheet larger than the box, placed and moved by code: the more room, the
    // more of the sheet shows.
    bool Expanding() const override {
        for (const Control* k : c_.Children())
            if (PlacedInPicture(*k) && (k->Width > c_.Width || k->Height > c_.Height)) return true;
        return false;
    }
    // The room it is shown with reaches the form (Resize), once the layout has settled.
    bool OnEvent(QObject* target, QEvent* e) override {
        if (target == w_ && e->type() == QEvent::Wheel) return Wheel(static_cast<QWheelEvent*>(e));
        if (target == w_ && e->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                w_,
                [this, alive = std::weak_ptr<bool>(alive_)] {
                    const auto a = alive.lock();
                    if (a && *a && !Dead() && w_->isVisible())
                        Act([&] {
                            c_.UserResize(w_->width() * kTwipsPerPixel, w_->height() * kTwipsPerPixel);
                        });
                },
                Qt::QueuedConnection);
        return ControlView::OnEvent(target, e);
    }

  protected:
    void Sync(std::string_view p) override {
        if (IsAny(p, "Width", "Height")) {
            int w =
                c_.Width == Control::kNotSet ? (c_.Children().empty() ? 160 : 0) : c_.Width / kTwipsPerPixel;
            int h = c_.Height == Control::kNotSet ? (c_.Children().empty() ? 100 : 0)
                                                  : c_.Height / kTwipsPerPixel;
            w_->setMinimumSize(w, h);
        }
        if (IsAny(p, "Width", "Height", "Sheet")) FitSheet();
        w_->update();
    }

  private:
    // Over a box that bars scroll, the wheel moves them by the desktop's lines per step.
    bool Wheel(QWheelEvent* e) {
        if (!c_.Scrolls()) return false;
        const QPoint d = e->angleDelta();
        const bool across = d.y() == 0 && d.x() != 0;
        wheel_ += across ? d.x() : d.y();
        const int steps = wheel_ / QWheelEvent::DefaultDeltasPerStep;
        wheel_ -= steps * QWheelEvent::DefaultDeltasPerStep;
        if (steps != 0)
            FromUser([&] { c_.UserWheel(-steps * QApplication::wheelScrollLines(), across); }, false);
        return true;
    }

    // No wider than the sheet shown inside it, so that the sheet's right edge is the box's.
    void FitSheet() {
        int right = 0;
        for (const Control* k : c_.Children())
            if (PlacedInPicture(*k) && k->Visible && k->Width != Control::kNotSet)
                right = std::max(right, k->Left / kTwipsPerPixel + k->Width / kTwipsPerPixel);
        if (right > 0 && w_->minimumWidth() > right) w_->setMinimumWidth(right);
        if (right == w_->sheetWidth) return;
        w_->sheetWidth = right;
        w_->setMaximumWidth(right > 0 ? right : QWIDGETSIZE_MAX);
        w_->updateGeometry();
    }

    int wheel_ = 0;  // the wheel's turn short of a step
};

class ImageView : public WidgetView<Image, QLabel> {
  public:
    ImageView(FormView& v, Image& c, QWidget* parent) : WidgetView(v, c, new QLabel(parent)) {
        WatchWidget();
    }
    bool ClicksOnRelease() const override { return true; }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "Picture"))
            w_->setPixmap(FileExists(c_.Picture.get()) ? QPixmap(Q(c_.Picture.get())) : QPixmap());
        if (Is(p, "Stretch")) w_->setScaledContents(c_.Stretch);
        if (IsAny(p, "Width", "Height") && c_.Width != Control::kNotSet && c_.Height != Control::kNotSet)
            w_->setFixedSize(c_.Width / kTwipsPerPixel, c_.Height / kTwipsPerPixel);
    }
};

class ProgressView : public WidgetView<ProgressBar, QProgressBar> {
  public:
    ProgressView(FormView& v, ProgressBar& c, QWidget* parent) : WidgetView(v, c, new QProgressBar(parent)) {
        w_->setTextVisible(false);
    }

  protected:
    void Sync(std::string_view p) override {
        if (IsAny(p, "Min", "Max")) w_->setRange(c_.Min, std::max(c_.Min.get(), c_.Max.get()));
        if (IsAny(p, "Min", "Max", "Value")) w_->setValue(c_.Value);
    }
};

class ScrollView : public WidgetView<ScrollBar, QScrollBar> {
  public:
    ScrollView(FormView& v, ScrollBar& c, QWidget* parent)
        : WidgetView(v, c, new QScrollBar(c.Vertical ? Qt::Vertical : Qt::Horizontal, parent)) {
        TakeInput();
        QObject::connect(w_, &QScrollBar::valueChanged, w_,
                         [this](int value) { FromUser([&] { c_.UserScroll(value); }); });
    }

  protected:
    void Sync(std::string_view) override {
        w_->setRange(std::min(c_.Min.get(), c_.Max.get()), std::max(c_.Min.get(), c_.Max.get()));
        w_->setSingleStep(c_.SmallChange);
        w_->setPageStep(c_.LargeChange);
        w_->setValue(c_.Value);
    }
};

class DriveView : public WidgetView<DriveList, ModelCombo> {
  public:
    DriveView(FormView& v, DriveList& c, QWidget* parent) : WidgetView(v, c, NewCombo(parent)) {
        TakeInput();
        QObject::connect(w_, &QComboBox::activated, w_, [this](int i) {
            FromUserIf([&] { return i >= 0 && i < c_.ListCount(); },
                       [&] { c_.UserSelectDrive(c_.List()[i]); });
        });
    }
    bool FixedWidth() const override { return true; }
    bool OnKey(QKeyEvent* e) override {
        if (!OpensList(e)) return RouteKey(e);
        w_->showPopup();
        return true;
    }

  protected:
    void Sync(std::string_view) override {
        auto same = [](const std::string& drive) -> const std::string& { return drive; };
        const int i = c_.ListIndex;
        FillCombo(w_, c_.List(), same, same, i >= 0 && i < c_.ListCount() ? c_.List()[i] : std::string());
    }
};

class DirView : public WidgetView<DirList, QWidget> {
  public:
    DirView(FormView& v, DirList& c, QWidget* parent) : WidgetView(v, c, new QWidget(parent)) {
        auto* lay = new QVBoxLayout(w_);
        lay->setContentsMargins(0, 0, 0, 0);
        path_ = new QLabel(w_);
        list_ = NewPickList(*this, w_, 6, 0);
        lay->addWidget(path_);
        lay->addWidget(list_, 1);
        input = list_;
        QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
            FromUserIf([&] { return row >= 0; }, [&] { c_.UserSelectItem(EntryOf(row)); });
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem* item) {
            FromUser([&] { c_.UserOpen(EntryOf(list_->row(item))); });
        });
    }
    bool Expanding() const override { return true; }

  protected:
    void Sync(std::string_view p) override {
        if (!IsAny(p, "Path", "List", "ListIndex", "Refresh")) return;
        path_->setText(Q(c_.Path.get()));
        // The folder above as "..", then the subfolders; the folder itself is the line above.
        hasParent_ = c_.HasParent();
        QStringList rows;
        if (hasParent_) rows << QStringLiteral("..");
        for (int i = 0; i < c_.ListCount(); ++i)
            rows << Q(std::filesystem::path(c_.List(i)).filename().string());
        QStringList shown;
        for (int r = 0; r < list_->count(); ++r) shown << list_->item(r)->text();
        if (shown != rows) {
            list_->clear();
            list_->addItems(rows);
        }
        const int i = c_.ListIndex;
        const int row = i >= 0 ? i + (hasParent_ ? 1 : 0) : (i == -2 && hasParent_ ? 0 : -1);
        if (list_->currentRow() != row) list_->setCurrentRow(row);
        if (row >= 0) list_->scrollToItem(list_->item(row));
    }

  private:
    // The model's entry of a row: -2 for "..".
    int EntryOf(int row) const { return hasParent_ ? (row == 0 ? -2 : row - 1) : row; }

    QLabel* path_;
    QListWidget* list_;
    bool hasParent_ = false;
};

class FileView : public ItemListView<FileList> {
  public:
    FileView(FormView& v, FileList& c, QWidget* parent) : ItemListView(v, c, parent, 6, 0) {}

  protected:
    void Sync(std::string_view p) override {
        if (IsAny(p, "Path", "Pattern", "List", "Refresh")) {
            list_->clear();
            for (int i = 0; i < c_.ListCount(); ++i) list_->addItem(Q(c_.List(i)));
        }
        if (list_->currentRow() != c_.ListIndex) list_->setCurrentRow(c_.ListIndex);
    }
};

// A row of sunken panels. In the MDI frame it goes into the main window's status bar (with the
// other status rows of the form); in a form's window, along its bottom.
class PanelRow : public QFrame {
  public:
    explicit PanelRow(QWidget* parent) : QFrame(parent) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(2, 1, 2, 1);
        h->setSpacing(3);
    }
    QLabel* AddPanel(int stretch) {
        auto* l = new QLabel(this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        static_cast<QHBoxLayout*>(layout())->addWidget(l, stretch);
        return l;
    }
};

// A status row: in the MDI frame, the main window's status bar shows it.
class PanelRowView : public ControlView {
  public:
    PanelRowView(FormView& v, Control& c, QWidget* parent) : ControlView(v, c) {
        row_ = new PanelRow(parent);
        outer = row_;
    }
    void PlaceInMainWindow(QMainWindow* main) override {
        main->statusBar()->setSizeGripEnabled(false);
        main->statusBar()->addWidget(row_, 1);
    }

  protected:
    PanelRow* row_;
};

class StatusBarView : public PanelRowView {
  public:
    StatusBarView(FormView& v, StatusBar& c, QWidget* parent) : PanelRowView(v, c, parent), c_(c) {
        simple_ = row_->AddPanel(1);
    }

  protected:
    void Sync(std::string_view) override {
        while (static_cast<int>(labels_.size()) < c_.PanelCount()) {
            Panel& panel = c_.Panels(static_cast<int>(labels_.size()) + 1);
            Follow(panel);
            labels_.push_back(row_->AddPanel(panel.AutoSize == 1 ? 1 : 0));
        }
        bool simple = c_.Style == 1;
        bool spring = false;
        for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
            Panel& panel = c_.Panels(i + 1);
            labels_[i]->setText(Q(panel.Text.get()));
            labels_[i]->setAlignment(VbAlignment(panel.Alignment));
            int w = panel.Width != Control::kNotSet ? panel.Width / kTwipsPerPixel
                                                    : panel.MinWidth / kTwipsPerPixel;
            labels_[i]->setMinimumWidth(w);
            labels_[i]->setVisible(!simple && panel.Visible);
            spring = spring || panel.AutoSize == 1;
        }
        // Style 1 shows SimpleText alone; otherwise the row ends in a blank stretch unless a
        // panel springs.
        simple_->setText(simple ? Q(c_.SimpleText.get()) : QString());
        simple_->setVisible(simple);
        static_cast<QHBoxLayout*>(row_->layout())->setStretchFactor(simple_, 1);
        if (!simple && !spring && !filler_) {
            static_cast<QHBoxLayout*>(row_->layout())->addStretch(1);
            filler_ = true;
        }
    }

  private:
    StatusBar& c_;
    QLabel* simple_;
    std::vector<QLabel*> labels_;
    bool filler_ = false;
};

class KrmStatusView : public PanelRowView {
  public:
    KrmStatusView(FormView& v, BarradeEstadoKRM& c, QWidget* parent) : PanelRowView(v, c, parent), c_(c) {
        for (int i = 0; i < 5; ++i) labels_[i] = row_->AddPanel(i == 1 ? 1 : 0);
    }

  protected:
    void Sync(std::string_view) override {
        const Property<std::string>* texts[5] = {&c_.numdoc, &c_.razonsocial, &c_.periodo_ejercicio,
                                                 &c_.formulario, &c_.semana};
        for (int i = 0; i < 5; ++i) {
            labels_[i]->setText(Q(texts[i]->get()));
            labels_[i]->setVisible(!texts[i]->get().empty());
        }
    }

  private:
    BarradeEstadoKRM& c_;
    QLabel* labels_[5] = {};
};

// The keys and the focus that reach a toolbar's buttons (or its bar) go to the form, whose focus
// is on the toolbar then, as the keys of any control; a release does nothing of its own.
class ToolbarKeys : public QObject {
  public:
    ToolbarKeys(ControlView& view, std::weak_ptr<bool> alive, QObject* parent)
        : QObject(parent), view_(view), alive_(std::move(alive)) {}

  protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        const auto alive = alive_.lock();
        if (!alive || !*alive || view_.Dead()) return false;
        switch (e->type()) {
            case QEvent::KeyPress:
                return view_.view().FormKey(static_cast<QKeyEvent*>(e));
            case QEvent::KeyRelease:
                return true;
            case QEvent::FocusIn:
                return view_.OnEvent(target, e);
            default:
                return false;
        }
    }

  private:
    ControlView& view_;
    std::weak_ptr<bool> alive_;
};

// A toolbar: one tab stop, whose focus rests on one of its buttons (the model's FocusButton) and
// shows there; a click on a button does not move the focus.
class ToolbarView : public WidgetView<Toolbar, QToolBar> {
  public:
    ToolbarView(FormView& v, Toolbar& c, QWidget* parent) : WidgetView(v, c, NewBar(parent)) {
        w_->setMovable(false);
        w_->setFocusPolicy(Qt::NoFocus);
        keys_ = new ToolbarKeys(*this, alive_, w_);
        w_->installEventFilter(keys_);
    }
    void PlaceInMainWindow(QMainWindow* main) override { main->addToolBar(Qt::TopToolBarArea, w_); }
    // The button that has the focus, or the bar while that one is not shown (the bar too narrow).
    QWidget* FocusWidget() const override {
        const int b = c_.FocusButton();
        QWidget* button =
            b >= 1 && b <= static_cast<int>(actions_.size()) ? w_->widgetForAction(actions_[b - 1]) : nullptr;
        return button && button->isVisibleTo(w_) ? button : w_;
    }

  protected:
    void Sync(std::string_view p) override {
        auto* images = dynamic_cast<ImageList*>(
            c_.GetForm() ? c_.GetForm()->FindControl(c_.ImageListName.get()) : nullptr);
        while (static_cast<int>(actions_.size()) < c_.ButtonCount()) {
            int index = static_cast<int>(actions_.size()) + 1;
            ToolbarButton& b = c_.Buttons(index);
            Follow(b);
            QAction* a = b.Style == 3 ? w_->addSeparator() : w_->addAction(QString());
            QObject::connect(a, &QAction::triggered, w_,
                             [this, index] { FromUser([&] { c_.UserClickButton(index); }); });
            if (QWidget* button = w_->widgetForAction(a)) {
                button->installEventFilter(keys_);
                button->setAccessibleDescription(AccessibleDescription(b));  // tlbMenu.Buttons(2)
            }
            actions_.push_back(a);
        }
        bool anyIcon = false;
        for (int i = 0; i < static_cast<int>(actions_.size()); ++i) {
            ToolbarButton& b = c_.Buttons(i + 1);
            QAction* a = actions_[i];
            a->setSeparator(b.Style == 3);
            a->setText(Q(b.Caption->empty() ? b.Key.get() : b.Caption.get()));
            a->setToolTip(Q(b.ToolTipText->empty() ? b.Caption.get() : b.ToolTipText.get()));
            std::string icon = images && b.Image > 0 ? images->ImagePath(b.Image) : std::string();
            if (FileExists(icon)) {
                a->setIcon(QIcon(Q(icon)));
                anyIcon = true;
            }
            a->setCheckable(b.Style == 1);
            a->setChecked(b.Value == 1);
            a->setEnabled(b.Enabled);
            a->setVisible(b.Visible && b.Style != 4);
        }
        w_->setToolButtonStyle(anyIcon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        // The keys moved the focus to another button, or its button went: the focus follows.
        if (!p.empty() && c_.HasFocus() && FocusInside()) view().SyncFocus();
    }

  private:
    static QToolBar* NewBar(QWidget* parent) {
        auto* bar = new QToolBar;
        DescribeToolbar(bar);
        bar->setParent(parent);
        return bar;
    }
    bool FocusInside() const {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == w_ || w_->isAncestorOf(f));
    }

    std::vector<QAction*> actions_;
    ToolbarKeys* keys_;
};

// A menu item; the items inside it make its drop-down (their views are made here too).
class MenuView : public ControlView {
  public:
    MenuView(FormView& v, Menu& c, QWidget* parent) : ControlView(v, c), c_(c) {
        bool hasItems = std::any_of(c.Children().begin(), c.Children().end(),
                                    [](Control* k) { return k->Kind() == ControlKind::Menu; });
        if (hasItems) {
            menu_ = new QMenu(parent);
            action_ = menu_->menuAction();
            // The menu's Click comes before its items drop down.
            QObject::connect(menu_, &QMenu::aboutToShow, menu_,
                             [this] { FromUser([&] { c_.UserClick(); }, false); });
            for (Control* k : c.Children())
                if (k->Kind() == ControlKind::Menu) v.Adopt(MakeControlView(v, *k, menu_));
        } else {
            action_ = new QAction(parent);
            QObject::connect(action_, &QAction::triggered, parent,
                             [this] { FromUser([&] { c_.UserClick(); }); });
        }
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
            bar->addAction(action_);
        else if (auto* m = qobject_cast<QMenu*>(parent))
            m->addAction(action_);
    }
    // The item's name is its text; the drop-down of a menu with items carries both too.
    void SyncAccessible() override {
        if (Dead()) return;
        DescribeAction(action_, AccessibleDescription(c_));
        if (menu_) {
            menu_->setAccessibleName(AccessibleName(c_));
            menu_->setAccessibleDescription(AccessibleDescription(c_));
        }
    }

  protected:
    void Sync(std::string_view p) override {
        if (Is(p, "Caption")) {
            // A separator is its line alone: no "-" beside it.
            action_->setSeparator(c_.IsSeparator());
            action_->setText(c_.IsSeparator() ? QString() : Q(c_.Caption.get()));
        }
        if (Is(p, "Enabled")) action_->setEnabled(c_.Enabled);
        if (Is(p, "Visible")) action_->setVisible(c_.Visible);
        if (Is(p, "Checked")) {
            action_->setCheckable(c_.Checked || action_->isCheckable());
            action_->setChecked(c_.Checked);
        }
        if (Is(p, "Shortcut"))
            action_->setShortcut(QKeySequence::fromString(Q(c_.Shortcut.get()), QKeySequence::PortableText));
    }

  private:
    Menu& c_;
    QMenu* menu_ = nullptr;
    QAction* action_ = nullptr;
};

// A control made of parts in a grid (captions in column 0, parts in column 1). Each part is an
// input of its own, tied to its caption for screen readers. The model says which part has the
// focus (PartsControl::FocusPart) and the view gives it to that part's widget: Tab and Shift+Tab
// go to the model, which moves through the parts before it leaves the control, and a part that
// takes the focus (a click, an assistive tool) puts the model's focus there. Other keys go to
// the part's widget, and its changes reach the control as its user actions, which check them.
class PartsView : public ControlView {
  public:
    PartsView(FormView& v, PartsControl& c, QWidget* parent) : ControlView(v, c), parts_(c) {
        box_ = new QWidget(parent);
        grid_ = new QGridLayout(box_);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setColumnStretch(2, 1);
        outer = box_;
    }
    bool OnKey(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return RouteKey(e);
        return false;
    }
    bool OnKeyRelease(QKeyEvent*) override { return false; }
    // The control is the box of its parts; each part is named by its caption.
    QWidget* AccessibleWidget() const override { return box_; }
    QWidget* FocusWidget() const override { return PartWidget(parts_.FocusPart()); }
    bool OnEvent(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) EnterPart(target);
        return false;
    }
    // A left press on a part that has not got the focus yet: consumed when the focus could not
    // move there or the form went away.
    bool OnMouse(QObject* target, QMouseEvent* e) override {
        return e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton && !EnterPart(target);
    }

  protected:
    // The widget of a part, and the part of one of the view's widgets (-1 for none).
    virtual QWidget* PartWidget(int part) const = 0;
    virtual int PartOf(const QObject* w) const = 0;
    // A caption in column 0 of `row`, tied to the part beside it.
    void Caption(int row, const char* text, QWidget* part) {
        auto* label = new QLabel(QString::fromUtf8(text), box_);
        label->setBuddy(part);
        grid_->addWidget(label, row, 0);
        part->setAccessibleName(LabelName(text));
    }
    // The parts show the model; a move of the focus alone redraws nothing.
    virtual void SyncParts(std::string_view property) = 0;
    // After a change of the model the focus follows its part (a Tab between the parts, a part
    // that a choice disabled).
    void Sync(std::string_view property) override {
        if (property != "FocusPart" && property != "Focus") SyncParts(property);
        if (!property.empty() && parts_.HasFocus()) view().SyncFocus();
    }

    // The part of `target` takes the model's focus; false when the model refused it (the
    // widget of the control that has the focus takes it back) or the form went away.
    bool EnterPart(QObject* target) {
        const int part = PartOf(target);
        if (part < 0 || Syncing() || (parts_.HasFocus() && parts_.FocusPart() == part)) return true;
        if (!TakesUserInput()) {
            view().SyncFocus();
            return false;
        }
        Act([&] { parts_.UserFocusPart(part); });
        if (Dead()) return false;
        if (parts_.HasFocus() && parts_.FocusPart() == part) return true;
        view().SyncFocus();
        return false;
    }
    // A list of a part: it drops down once its part has the focus, as a click gives it; never
    // on a window that a modal window blocks.
    ModelCombo* PartList() {
        ModelCombo* list = NewCombo(box_);
        list->beforePopup = [this, list] { return EnterPart(list) && !Dead(); };
        return list;
    }

    PartsControl& parts_;
    QWidget* box_;
    QGridLayout* grid_;
};

// The cheque number's line: what its keys (and input methods) change is the user's typing; any
// other change of its text came from outside it (an assistive tool's EditableText).
class KeyedLine : public QLineEdit {
  public:
    explicit KeyedLine(QWidget* parent) : QLineEdit(parent) {}
    bool ByKeys() const { return byKeys_ > 0; }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        Keys keys(*this);
        QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        Keys keys(*this);
        QLineEdit::inputMethodEvent(e);
    }

  private:
    struct Keys {
        KeyedLine& l;
        explicit Keys(KeyedLine& line) : l(line) { ++l.byKeys_; }
        ~Keys() { --l.byKeys_; }
    };
    int byKeys_ = 0;
};

// The payment-form control: kind of payment, bank and cheque number, and the amount to pay. A
// choice or a text that reaches a part without the part taking the focus first (an assistive
// tool's press, toggle or text) runs as the user's input into that part, and the focus then goes
// back where the user had it.
class PaymentView : public PartsView {
  public:
    PaymentView(FormView& v, FormaDePagoKRM& c, QWidget* parent) : PartsView(v, c, parent), c_(c) {
        cheque_ = NewChoice<QRadioButton>(box_);
        cash_ = NewChoice<QRadioButton>(box_);
        cheque_->setText(QStringLiteral("Cheque"));
        cash_->setText(QStringLiteral("Efectivo"));
        cheque_->setAutoExclusive(false);
        cash_->setAutoExclusive(false);
        bank_ = PartList();
        bank_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        number_ = new KeyedLine(box_);
        number_->setMaxLength(FormaDePagoKRM::kLargoCheque);
        number_->setContextMenuPolicy(Qt::PreventContextMenu);
        number_->setAcceptDrops(false);
        amount_ = new QLabel(box_);
        grid_->addWidget(cheque_, 0, 0);
        grid_->addWidget(cash_, 0, 1);
        Caption(1, "Banco :", bank_);
        grid_->addWidget(bank_, 1, 1);
        Caption(2, "Nº de cheque :", number_);
        grid_->addWidget(number_, 2, 1);
        grid_->addWidget(new QLabel(QStringLiteral("Monto a pagar :"), box_), 3, 0);
        grid_->addWidget(amount_, 3, 1);
        input = cheque_;
        for (QWidget* w : {static_cast<QWidget*>(cheque_), static_cast<QWidget*>(cash_),
                           static_cast<QWidget*>(bank_), static_cast<QWidget*>(number_)})
            v.Watch(w, this);
        auto kind = [this](const char* k) { AndBack([&] { c_.UserChooseKind(k); }); };
        QObject::connect(cheque_, &QRadioButton::clicked, box_, [kind] { kind("C"); });
        QObject::connect(cash_, &QRadioButton::clicked, box_, [kind] { kind("E"); });
        QObject::connect(bank_, &QComboBox::activated, box_, [this](int i) {
            if (!Dead() && i >= 0 && i < static_cast<int>(c_.Bancos().size()))
                AndBack([&] { c_.UserChooseBank(c_.Bancos()[i].code); });
        });
        // Typed: the control takes it (cut to the column's length) or refuses it, and the box shows
        // what it holds. Written by an assistive tool: typed later, from the assistive actions'
        // queue, the box showing the number it holds again once the change has ended.
        QObject::connect(number_, &QLineEdit::textChanged, box_, [this](const QString& t) {
            if (Dead() || Syncing()) return;
            if (number_->ByKeys()) {
                FromUser([&] { c_.UserTypeCheque(U8(t)); });
            } else if (TakesOutsideText(number_)) {
                TypeLater(OutsideCall::Whole(t), {});
                QTimer::singleShot(0, number_, [this, alive = std::weak_ptr<bool>(alive_)] {
                    if (!alive.expired() && !Dead()) Resync();
                });
            } else {
                Resync();
            }
        });
        // A tool's write where the number takes the keys now (a message or a modal window over its
        // window: no); `done` dropped answers no at once.
        SetOutsideWriter(number_, [this](const OutsideCall& call, std::function<void(bool)> done) {
            if (Dead() || !TakesOutsideText(number_)) return;
            TypeLater(call, std::move(done));
        });
    }
    // The arrows move inside the group Cheque/Efectivo and choose, as in an option group.
    bool OnKey(QKeyEvent* e) override {
        const int k = e->key();
        const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
        if (!arrow || e->modifiers() != Qt::NoModifier || !(cheque_->hasFocus() || cash_->hasFocus()))
            return PartsView::OnKey(e);
        FromUser([&] { c_.UserChooseKind(c_.tipopago.get() == "E" ? "C" : "E"); });
        if (!Dead() && c_.HasFocus() && c_.FocusPart() == FormaDePagoKRM::kKindPart) {
            FormView::Guard guard(view());
            Chosen()->setFocus(Qt::OtherFocusReason);  // the focus follows the choice
        }
        return true;
    }
    bool OnMouse(QObject* target, QMouseEvent* e) override {
        return PartsView::OnMouse(target, e) ||
               e->button() == Qt::MiddleButton;  // no middle-click paste into the number
    }

  protected:
    QWidget* PartWidget(int part) const override {
        if (part == FormaDePagoKRM::kBankPart) return bank_;
        if (part == FormaDePagoKRM::kNumberPart) return number_;
        // The group: the option the focus was given (a click, an assistive tool), else the chosen
        // one.
        QWidget* last = box_->window()->focusWidget();
        return last == cheque_ || last == cash_ ? last : Chosen();
    }
    int PartOf(const QObject* w) const override {
        if (w == cheque_ || w == cash_) return FormaDePagoKRM::kKindPart;
        if (w == bank_) return FormaDePagoKRM::kBankPart;
        if (w == number_) return FormaDePagoKRM::kNumberPart;
        return -1;
    }
    void SyncParts(std::string_view) override {
        const std::string& k = c_.tipopago.get();
        cheque_->setChecked(k == "C");
        cash_->setChecked(k == "E");
        FillCombo(bank_, c_.Bancos(), c_.codbanco.get());
        const QString number = Q(c_.nrocheque.get());
        if (number_->text() != number) number_->setText(number);
        amount_->setText(Q(c_.montopagar.get()));
        bank_->setEnabled(k == "C");
        number_->setEnabled(k == "C");
    }

  private:
    QRadioButton* Chosen() const { return c_.tipopago.get() == "E" ? cash_ : cheque_; }

    // A choice made in a part as the user makes it; the focus then goes back to the control (the
    // part, the widget) that had it, also after a modal window that the choice opened has closed.
    // A click or a key has given the part the focus before: nothing to give back then.
    template <class F>
    void AndBack(F&& choose) {
        Form* form = c_.GetForm();
        if (Dead() || Syncing() || !form) return;
        const std::weak_ptr<bool> alive(alive_);
        const HeldFocus before(form->ActiveControl());
        FromUser(choose);
        if (!alive.expired() && !Dead() && TakesUserInput()) before.GiveBack(c_, view());
    }
    // A tool's write into the number typed from the assistive actions' queue, after the actions
    // queued before it; the box shows the number it holds until then. What the write asks is
    // worked out when it runs, from the number then. `done` is told whether the number ended
    // holding it.
    void TypeLater(const OutsideCall& call, std::function<void(bool)> done) {
        Later(number_, [this, alive = std::weak_ptr<bool>(alive_), call, done = std::move(done)] {
            if (alive.expired()) return;
            bool whole = false;
            Act([&] { whole = Write(call); });
            if (alive.expired()) return;
            if (!Dead()) Resync();
            if (done) done(whole);
        });
    }
    // The number as the write engine types into it: each key is the number typed so far, as the
    // control takes it from its line.
    class Number final : public WriteBox {
      public:
        explicit Number(PaymentView& v) : v_(v), alive_(v.alive_), around_(v.c_, v.view()) {}
        bool Ready() const override { return !alive_.expired() && !v_.Dead() && v_.TakesUserInput(); }
        QString Held() const override { return Q(v_.c_.nrocheque.get()); }
        std::string Model() const override {
            return alive_.expired() ? std::string() : v_.c_.nrocheque.get();
        }
        bool Focus() override {
            return (v_.c_.HasFocus() && v_.c_.FocusPart() == FormaDePagoKRM::kNumberPart) ||
                   v_.c_.UserFocusPart(FormaDePagoKRM::kNumberPart);
        }
        bool Enter() override {
            return around_.Enter(
                [this] { return Focus(); },
                [this] { return v_.c_.HasFocus() && v_.c_.FocusPart() == FormaDePagoKRM::kNumberPart; });
        }
        bool HasFocus() const override { return v_.c_.HasFocus(); }
        bool Select(int from, int to) override {
            from_ = from;
            to_ = to;
            return true;
        }
        void Key(char32_t key) override {
            const QString k = QString::fromUcs4(&key, 1), held = Held();
            v_.c_.UserTypeCheque(U8(held.left(from_) + k + held.mid(to_)));
            from_ = to_ = from_ + static_cast<int>(k.size());
        }
        void Delete() override {
            const QString held = Held();
            v_.c_.UserTypeCheque(U8(held.left(from_) + held.mid(to_)));
            to_ = from_;
        }
        // One line: a line break is refused (its length is MaxLength's); it keeps what is typed.
        char32_t KeyRule(char32_t key, const QString&) const override {
            return key == U'\r' || key == U'\n' ? 0 : key;
        }
        int MaxLength() const override { return FormaDePagoKRM::kLargoCheque; }
        bool GiveBack() override { return around_.GiveBack(); }
        void PutBack() override { around_.PutBack(); }

      private:
        PaymentView& v_;
        std::weak_ptr<bool> alive_;
        AroundWrite around_;
        int from_ = 0, to_ = 0;
    };
    // `call` typed into the number as the user types it (RunOutsideWrite). The focus then goes
    // back to the control that had it, with its caret and selection; after a question that a key
    // opened, once its window has closed. True when the number ended holding the text asked for.
    bool Write(const OutsideCall& call) {
        if (!c_.GetForm() || !TakesOutsideText(number_)) return false;
        Number number(*this);
        return RunOutsideWrite(number, call);
    }

    FormaDePagoKRM& c_;
    QRadioButton* cheque_;
    QRadioButton* cash_;
    ModelCombo* bank_;
    KeyedLine* number_;
    QLabel* amount_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a text typed later finds it
};

// The location control: department, province and district.
class UbigeoView : public PartsView {
  public:
    UbigeoView(FormView& v, UbigeoKRM& c, QWidget* parent) : PartsView(v, c, parent), c_(c) {
        const char* captions[3] = {"Departamento :", "Provincia :", "Distrito :"};
        for (int i = 0; i < 3; ++i) {
            combos_[i] = PartList();
            combos_[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combos_[i]->setMinimumContentsLength(16);
            Caption(i, captions[i], combos_[i]);
            grid_->addWidget(combos_[i], i, 1, Qt::AlignLeft);
            v.Watch(combos_[i], this);
            QObject::connect(combos_[i], &QComboBox::activated, box_, [this, i](int row) {
                if (row < 0 || row >= static_cast<int>(shown_[i].size())) return;
                FromUser([&] {
                    std::string code = shown_[i][row].code;
                    if (i == 0) c_.UserChooseDepartamento(code);
                    if (i == 1) c_.UserChooseProvincia(code);
                    if (i == 2) c_.UserChooseDistrito(code);
                });
            });
        }
        input = combos_[0];
    }

  protected:
    QWidget* PartWidget(int part) const override { return combos_[std::clamp(part, 0, 2)]; }
    int PartOf(const QObject* w) const override {
        for (int i = 0; i < 3; ++i)
            if (w == combos_[i]) return i;
        return -1;
    }
    void SyncParts(std::string_view) override {
        shown_[0] = c_.Departamentos();
        shown_[1] = c_.Provincias();
        shown_[2] = c_.Distritos();
        std::string chosen[3] = {c_.Departamento(), c_.Provincia(), c_.codigoubigeo.get()};
        for (int i = 0; i < 3; ++i) FillCombo(combos_[i], shown_[i], chosen[i]);
    }

  private:
    UbigeoKRM& c_;
    ModelCombo* combos_[3] = {};
    std::vector<CatalogueEntry> shown_[3];
};

}  // namespace

std::unique_ptr<ControlView> MakeControlView(FormView& v, Control& c, QWidget* parent) {
    switch (c.Kind()) {
        case ControlKind::Label:
            return std::make_unique<LabelView>(v, static_cast<Label&>(c), parent);
        case ControlKind::TextBox:
        case ControlKind::MaskedEdit:
            return std::make_unique<TextView>(v, static_cast<TextEditControl&>(c), parent);
        case ControlKind::ComboBox:
            return std::make_unique<ComboView>(v, static_cast<ComboBox&>(c), parent);
        case ControlKind::ListBox:
            return std::make_unique<ListView>(v, static_cast<ListBox&>(c), parent);
        case ControlKind::CheckBox:
            return std::make_unique<ChoiceView<QCheckBox, CheckBox>>(v, static_cast<CheckBox&>(c), parent);
        case ControlKind::OptionButton:
            return std::make_unique<ChoiceView<QRadioButton, OptionButton>>(v, static_cast<OptionButton&>(c),
                                                                            parent);
        case ControlKind::CommandButton:
            return std::make_unique<ButtonView>(v, static_cast<CommandButton&>(c), parent);
        case ControlKind::Frame:
            return std::make_unique<FrameView>(v, static_cast<Frame&>(c), parent);
        case ControlKind::TabSet:
            return std::make_unique<TabSetView>(v, static_cast<TabSet&>(c), parent);
        case ControlKind::Grid:
            return std::make_unique<GridView>(v, static_cast<Grid&>(c), parent);
        case ControlKind::PictureBox:
            return std::make_unique<PictureView>(v, static_cast<PictureBox&>(c), parent);
        case ControlKind::Image:
            return std::make_unique<ImageView>(v, static_cast<Image&>(c), parent);
        case ControlKind::ProgressBar:
            return std::make_unique<ProgressView>(v, static_cast<ProgressBar&>(c), parent);
        case ControlKind::ScrollBar:
            return std::make_unique<ScrollView>(v, static_cast<ScrollBar&>(c), parent);
        case ControlKind::DriveList:
            return std::make_unique<DriveView>(v, static_cast<DriveList&>(c), parent);
        case ControlKind::DirList:
            return std::make_unique<DirView>(v, static_cast<DirList&>(c), parent);
        case ControlKind::FileList:
            return std::make_unique<FileView>(v, static_cast<FileList&>(c), parent);
        case ControlKind::StatusBar:
            return std::make_unique<StatusBarView>(v, static_cast<StatusBar&>(c), parent);
        case ControlKind::StatusBarKRM:
            return std::make_unique<KrmStatusView>(v, static_cast<BarradeEstadoKRM&>(c), parent);
        case ControlKind::Toolbar:
            return std::make_unique<ToolbarView>(v, static_cast<Toolbar&>(c), parent);
        case ControlKind::Menu:
            return std::make_unique<MenuView>(v, static_cast<Menu&>(c), parent);
        case ControlKind::FormaDePagoKRM:
            return std::make_unique<PaymentView>(v, static_cast<FormaDePagoKRM&>(c), parent);
        case ControlKind::UbigeoKRM:
            return std::make_unique<UbigeoView>(v, static_cast<UbigeoKRM&>(c), parent);
        default:
            return std::make_unique<NullView>(v, c);
    }
}

std::function<bool()> FormView::KeepUserPlace() {
    auto had = std::make_shared<const HeldFocus>(form_->ActiveControl());
    return [this, alive = std::weak_ptr<bool>(alive_), had] {
        return !alive.expired() && !dead_ && had->Back(*form_, *this);
    };
}

}  // namespace qz::gui
