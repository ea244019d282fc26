#include "gui/Accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gui/FormView.h"
#include "platform/forms/Forms.h"

namespace qz::gui {

namespace {

constexpr const char* kDescriptionProperty = "qzAccessibleDescription";
// On the widget of a command button, an option button or a check box of ours: the role it reports.
constexpr const char* kButtonRoleProperty = "qzButtonRole";
// On the widget of a combo box of ours.
constexpr const char* kComboProperty = "qzCombo";
// On the table of a grid of ours.
constexpr const char* kGridProperty = "qzGrid";
// On the strip of a tab set of ours.
constexpr const char* kTabStripProperty = "qzTabStrip";
// On the bar of a toolbar of ours.
constexpr const char* kToolbarProperty = "qzToolbar";
// Qt's name for a bar's extension button, which shows the buttons that do not fit.
constexpr const char* kExtensionButton = "qt_toolbar_ext_button";

std::string CaptionOf(const Control& c) {
    if (c.Kind() == ControlKind::TabPage) {
        auto& page = static_cast<const TabPage&>(c);
        return page.Owner().TabCaption(page.PageIndex());
    }
    PropertyBase* p = c.FindProperty("Caption");
    return p ? PropValueText(p->Get()) : std::string();
}

QString CaptionName(const Control& c) {
    return WithoutMnemonic(Q(CaptionOf(c))).trimmed();
}

// Kinds whose own caption names them before any label.
bool Captioned(ControlKind k) {
    switch (k) {
        case ControlKind::Label:
        case ControlKind::CommandButton:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Frame:
        case ControlKind::Menu:
        case ControlKind::TabSet:
            return true;
        default:
            return false;
    }
}

// A box of the return: an element of the text-box array txtValor, numbered by its Index.
bool IsBox(const Control& c) {
    return c.Kind() == ControlKind::TextBox && c.Index() >= 0 && c.Name() == "txtValor";
}

// The controls of a container in tab order.
std::vector<const Control*> InTabOrder(const Control& container) {
    std::vector<const Control*> v(container.Children().begin(), container.Children().end());
    std::stable_sort(v.begin(), v.end(), [](const Control* a, const Control* b) {
        return a->TabIndex.get() < b->TabIndex.get();
    });
    return v;
}

// --- menu items ------------------------------------------------------------------------------

// A menu item of ours as accessibility clients see it: Qt's own view of an action, with the
// description of its control.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    QAccessibleInterface* child(int index) const override {
        QMenu* sub = Submenu();
        return sub && index == 0 ? QAccessible::queryAccessibleInterface(sub) : nullptr;
    }
    int childCount() const override { return Submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && Submenu() && child->object() == Submenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        switch (t) {
            case QAccessible::Name:
                return WithoutMnemonic(action_->text());
            case QAccessible::Description:
                return action_->property(kDescriptionProperty).toString();
            case QAccessible::Accelerator:
                return action_->shortcut().toString(QKeySequence::NativeText);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(owner_))
            r = menu->actionGeometry(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            r = bar->actionGeometry(action_);
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !action_->isVisible() || !owner_->isVisible();
        s.disabled = !action_->isEnabled();
        s.focusable = !action_->isSeparator();
        QAction* active = nullptr;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) active = menu->activeAction();
        if (auto* bar = qobject_cast<QMenuBar*>(owner_)) active = bar->activeAction();
        s.focused = s.selected = s.hotTracked = active == action_;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = Submenu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator() || !action_->isEnabled() || BlockedByModal(owner_)) return {};
        return {Submenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !action_->isEnabled() || BlockedByModal(owner_)) return;
        if (name == pressAction()) {
            // Later, as a button's press: the item may open a modal form, and the caller has its
            // answer now.
            Later(owner_, [action = action_] {
                if (action && action->isEnabled()) action->trigger();
            });
        } else if (name == showMenuAction()) {
            if (QMenu* sub = Submenu(); sub && sub->isVisible())
                sub->hide();
            else if (auto* menu = qobject_cast<QMenu*>(owner_))
                menu->setActiveAction(action_);
            else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
                bar->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QMenu* Submenu() const { return action_ ? action_->menu<QMenu*>() : nullptr; }

    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

// Our menu items (a description given); every other action keeps Qt's own interface.
QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (!action || className != QLatin1String("QAction") || !action->property(kDescriptionProperty).isValid())
        return nullptr;
    for (QObject* o : action->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if ((qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) && w->actions().contains(action))
            return new MenuItemAccessible(action, w);
    }
    return nullptr;
}

// --- buttons ---------------------------------------------------------------------------------

// A command button, an option button or a check box of ours. The option is a QRadioButton without
// auto-exclusivity and the check box a QCheckBox that the model sets back; the role is the
// control's kind. Press (and Toggle on a choice) click the widget as the mouse does, later, so
// that the control's Click (which may open a message box or a modal form) runs after the caller
// has its answer. A window that a modal window blocks offers no action and refuses every one,
// the focus included, as it refuses the mouse.
class ButtonAccessible : public QAccessibleWidget {
  public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (!s.isEmpty()) return s;
        if (t == QAccessible::Name) return WithoutMnemonic(Button()->text());
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton* b = Button();
        s.pressed = b->isDown();
        if (!Choice()) return s;
        s.checkable = true;
        auto* box = qobject_cast<QCheckBox*>(b);
        const bool mixed = box && box->checkState() == Qt::PartiallyChecked;
        s.checkStateMixed = mixed;
        s.checked = b->isChecked() && !mixed;
        return s;
    }

    // A button that does not show (on a tab not shown) offers nothing: a click cannot reach it.
    QStringList actionNames() const override {
        if (BlockedByModal(widget()) || !widget()->isVisible()) return {};
        QStringList names;
        if (widget()->isEnabled()) {
            if (Choice()) names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        const bool click = name == pressAction() || (Choice() && name == toggleAction());
        if (!click) {
            QAccessibleWidget::doAction(name);
            return;
        }
        Later(Button(), [button = QPointer<QAbstractButton>(Button())] {
            if (button) button->click();
        });
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    bool Choice() const { return role() != QAccessible::Button; }
};

// A button of one of our toolbars: a check box while it is a check button.
class ToolButtonAccessible : public ButtonAccessible {
  public:
    explicit ToolButtonAccessible(QToolButton* button) : ButtonAccessible(button, QAccessible::Button) {}
    QAccessible::Role role() const override {
        return static_cast<QAbstractButton*>(widget())->isCheckable() ? QAccessible::CheckBox
                                                                      : QAccessible::Button;
    }
};

bool OnOurToolbar(const QWidget* w) {
    auto* bar = w ? qobject_cast<QToolBar*>(w->parentWidget()) : nullptr;
    return bar && bar->property(kToolbarProperty).toBool();
}

QAccessibleInterface* ButtonFactory(const QString& className, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button) return nullptr;
    if (className == QLatin1String("QToolButton") &&
        button->objectName() != QLatin1String(kExtensionButton) && OnOurToolbar(button))
        return new ToolButtonAccessible(static_cast<QToolButton*>(button));
    if (className != QLatin1String("QRadioButton") && className != QLatin1String("QCheckBox") &&
        className != QLatin1String("QPushButton"))
        return nullptr;
    const QVariant role = button->property(kButtonRoleProperty);
    return role.isValid() ? new ButtonAccessible(button, static_cast<QAccessible::Role>(role.toInt()))
                          : nullptr;
}

// --- toolbars --------------------------------------------------------------------------------

// The bar: its buttons and separators, without its extension button.
class ToolbarAccessible : public QAccessibleWidget {
  public:
    explicit ToolbarAccessible(QToolBar* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

    int childCount() const override { return static_cast<int>(Items().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> items = Items();
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items.at(index))
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(Items().indexOf(static_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* w : Items())
            if (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(w);
        return nullptr;
    }

  private:
    // The bar's child widgets but its extension button and the buttons that show nothing (no
    // caption, no picture: a blank the form keeps), in the order of its children.
    QList<QWidget*> Items() const {
        QList<QWidget*> items;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->objectName() == QLatin1String(kExtensionButton)) continue;
            if (auto* b = qobject_cast<QToolButton*>(w); b && b->text().isEmpty() && b->icon().isNull())
                continue;
            items.append(w);
        }
        return items;
    }
};

QAccessibleInterface* ToolbarFactory(const QString& className, QObject* object) {
    auto* bar = qobject_cast<QToolBar*>(object);
    if (!bar || className != QLatin1String("QToolBar") || !bar->property(kToolbarProperty).toBool())
        return nullptr;
    return new ToolbarAccessible(bar);
}

// --- combo boxes -----------------------------------------------------------------------------

// A combo box of ours, as Qt's own view of a combo box reads it, named by its label (its accessible
// name; the label is also its labelled-by relation, wherever the layout put the label) and valued
// by the visible text of what it shows, with the focus offered: Qt offers no SetFocus on a combo
// box, so that no screen reader or automation could reach a list. A window that a modal window
// blocks takes no focus from here, as it takes none from the mouse.
class ComboAccessible : public QAccessibleWidget {
  public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* edit = Combo()->isEditable() ? Combo()->lineEdit() : nullptr;
        return edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))) ? child(1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return Combo()->isEditable() ? child(1) : nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        if (t == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = Shown();  // no label, no caption around it
        return s;
    }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label)) return found;
        for (const auto& r : found)
            if (r.second & QAccessible::Label) return found;
        for (QLabel* label : widget()->window()->findChildren<QLabel*>())
            if (label->buddy() == widget())
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
                    found.append({iface, QAccessible::Label});
        return found;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view()->isVisible();
        s.editable = Combo()->isEditable();
        return s;
    }

    // A list that cannot drop down (disabled, hidden, behind a modal window) offers no action, so
    // that none answers done while nothing happens.
    QStringList actionNames() const override {
        if (!widget()->isEnabled() || !widget()->isVisible() || BlockedByModal(widget())) return {};
        QStringList names{showMenuAction(), pressAction()};
        if (widget()->focusPolicy() != Qt::NoFocus) names << setFocusAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        if (name == showMenuAction() || name == pressAction()) {
            if (Combo()->view()->isVisible())
                Combo()->hidePopup();
            else
                Combo()->showPopup();
        } else if (name == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    // The entry it shows as the eye sees it (the list's items carry only their visible text).
    QString Shown() const {
        if (!Combo()->isEditable()) return Combo()->currentText();
        return QString::fromStdString(VisibleText(Combo()->lineEdit()->text().toStdString()));
    }
};

// The edit line of a combo box of ours one can type in: its text, as a screen reader reads and
// writes it, is what the eye sees (VisibleText); the codes that an entry keeps after its visible
// text stay hidden, and stay after a text written over the visible part.
class ComboLineAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
  public:
    explicit ComboLineAccessible(QLineEdit* line) : QAccessibleWidget(line, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Visible();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (QAccessibleInterface* combo = parent()) s = combo->text(QAccessible::Name);
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) replaceText(0, characterCount(), text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Line()->isReadOnly();
        s.readOnly = Line()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // The text read.
    QString text(int start, int end) const override { return Visible().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Visible().size()); }
    int cursorPosition() const override { return ToVisible(Line()->cursorPosition()); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(FromVisible(position)); }
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Line()->hasSelectedText()) return;
        *start = ToVisible(Line()->selectionStart());
        *end = ToVisible(Line()->selectionEnd());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Line()->deselect(); }
    void setSelection(int, int start, int end) override {
        Line()->setSelection(FromVisible(start), FromVisible(end) - FromVisible(start));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        int from = 0, to = 0;
        Piece(offset, type, &from, &to);
        return from > 0 && Stepwise(type) ? Piece(from - 1, type, start, end) : None(start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return Piece(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        int from = 0, to = 0;
        Piece(offset, type, &from, &to);
        return to >= 0 && Stepwise(type) ? Piece(to, type, start, end) : None(start, end);
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override {
        return ToVisible(Line()->cursorPositionAt(Line()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // The text written: over the visible part, as the bus's bridge writes a line edit's.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        QString shown = Visible();
        start = std::clamp(start, 0, static_cast<int>(shown.size()));
        end = std::clamp(end, start, static_cast<int>(shown.size()));
        shown.replace(start, end - start, text);
        const QString all = Line()->text();
        const int lead = Lead();
        Line()->setText(all.left(lead) + shown + all.mid(lead + characterCount()));
    }

  private:
    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
    QString Visible() const { return Q(VisibleText(Line()->text().toStdString())); }
    // The blanks before the visible text.
    int Lead() const {
        const QString all = Line()->text();
        int lead = 0;
        while (lead < all.size() && all[lead] == QLatin1Char(' ')) ++lead;
        return Visible().isEmpty() ? 0 : lead;
    }
    int ToVisible(int position) const { return std::clamp(position - Lead(), 0, characterCount()); }
    int FromVisible(int position) const { return Lead() + std::clamp(position, 0, characterCount()); }
    // A character or a word has others before and after it; a line edit's line, sentence or
    // paragraph is its whole text.
    static bool Stepwise(QAccessible::TextBoundaryType type) {
        return type == QAccessible::CharBoundary || type == QAccessible::WordBoundary;
    }
    static QString None(int* start, int* end) {
        *start = *end = -1;
        return {};
    }
    // The character, word or whole text of the visible text at `offset`.
    QString Piece(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const QString shown = Visible();
        const int size = static_cast<int>(shown.size());
        if (offset < 0 || offset > size || (Stepwise(type) && offset == size)) return None(start, end);
        int from = 0, to = size;
        if (type == QAccessible::CharBoundary) {
            from = offset;
            to = offset + 1;
        } else if (type == QAccessible::WordBoundary) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
            words.setPosition(offset + 1);
            from = static_cast<int>(words.toPreviousBoundary());
            words.setPosition(offset);
            to = static_cast<int>(words.toNextBoundary());
            if (from < 0 || to < 0) return None(start, end);
        }
        *start = from;
        *end = to;
        return shown.mid(from, to - from);
    }
};

// An entry of the open list that an assistive tool toggles is chosen as Enter chooses the
// highlighted one: the combo box shows it and the control takes it. Qt's Toggle on an entry
// selects it without making it the list's current entry, which neither the keys nor the mouse
// do (they select the entry they make current): what is chosen and not current then is the tool's.
void ChooseToggledEntries(QComboBox* combo) {
    QAbstractItemView* view = combo->view();
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, combo,
                     [combo](const QItemSelection& chosen) {
                         if (!combo->view()->isVisible() || chosen.indexes().isEmpty()) return;
                         Later(combo->view(), [combo = QPointer<QComboBox>(combo)] {
                             QAbstractItemView* list = combo ? combo->view() : nullptr;
                             if (!list || !list->isVisible()) return;
                             const QModelIndexList rows = list->selectionModel()->selectedIndexes();
                             if (rows.isEmpty() || rows.front() == list->currentIndex()) return;
                             list->setCurrentIndex(rows.front());
                             QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
                             QCoreApplication::sendEvent(list, &enter);
                         });
                     });
}

QAccessibleInterface* ComboFactory(const QString& className, QObject* object) {
    if (auto* line = qobject_cast<QLineEdit*>(object); line && className == QLatin1String("QLineEdit")) {
        auto* owner = qobject_cast<QComboBox*>(line->parentWidget());
        const bool ours = owner && owner->property(kComboProperty).toBool();
        return ours ? new ComboLineAccessible(line) : nullptr;
    }
    auto* combo = qobject_cast<QComboBox*>(object);
    if (!combo || className != QLatin1String("QComboBox") || !combo->property(kComboProperty).toBool())
        return nullptr;
    return new ComboAccessible(combo);
}

// --- grids ------------------------------------------------------------------------------------

// A grid's table lets a row be chosen (its footer does not): enabled, with a selection.
bool GridChoosable(const QTableView* view) {
    return view && view->isEnabled() && view->selectionModel() &&
           view->selectionMode() != QAbstractItemView::NoSelection;
}

// The grid's chosen row is its current one: the row its form's buttons act on.
bool GridRowChosen(const QTableView* view, int row) {
    return GridChoosable(view) && row >= 0 && view->currentIndex().isValid() &&
           view->currentIndex().row() == row;
}

// A place of a grid's table: a cell (row, column), a column heading (-1, column), a row heading
// (row, -1) or the corner between the headings (-1, -1). It reads the table each time, so that a
// place the table no longer has is invalid rather than stale.
class GridPlaceAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
  public:
    GridPlaceAccessible(QTableView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    int Row() const { return row_; }
    int Column() const { return column_; }
    bool IsCell() const { return row_ >= 0 && column_ >= 0; }

    bool isValid() const override {
        if (!view_ || !view_->model()) return false;
        const QAbstractItemModel* m = view_->model();
        return row_ < m->rowCount(view_->rootIndex()) && column_ < m->columnCount(view_->rootIndex());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        if (IsCell()) return Index().data(Qt::DisplayRole).toString();
        if (row_ < 0 && column_ >= 0) return view_->model()->headerData(column_, Qt::Horizontal).toString();
        if (column_ < 0 && row_ >= 0) return view_->model()->headerData(row_, Qt::Vertical).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        if (IsCell()) {
            const QRect r = view_->visualRect(Index());
            return r.isNull() ? r : QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        QHeaderView* header = row_ < 0 ? view_->horizontalHeader() : view_->verticalHeader();
        if (row_ < 0 && column_ < 0) return {};
        const int section = row_ < 0 ? column_ : row_;
        const QPoint zero = header->mapToGlobal(QPoint(0, 0));
        const int at = header->sectionViewportPosition(section), size = header->sectionSize(section);
        return row_ < 0 ? QRect(zero.x() + at, zero.y(), size, header->height())
                        : QRect(zero.x(), zero.y() + at, header->width(), size);
    }
    QAccessible::Role role() const override {
        if (IsCell()) return QAccessible::Cell;
        if (row_ < 0 && column_ >= 0) return QAccessible::ColumnHeader;
        if (column_ < 0 && row_ >= 0) return QAccessible::RowHeader;
        return QAccessible::Pane;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // On the screen: the table shows, and the place lies in the part of it that shows it (a
        // cell in the view under the headings, a heading in its strip).
        const QWidget* area = IsCell()   ? view_->viewport()
                              : row_ < 0 ? static_cast<QWidget*>(view_->horizontalHeader())
                                         : static_cast<QWidget*>(view_->verticalHeader());
        const QRect shown(area->mapToGlobal(QPoint(0, 0)), area->size());
        s.invisible = !view_->isVisible() || !area->isVisible() || !shown.intersects(rect());
        if (!IsCell()) return s;
        const QModelIndex i = Index();
        // Chosen: the current row, the one the form's buttons act on.
        s.selected = GridRowChosen(view_, row_);
        s.focused = view_->hasFocus() && view_->currentIndex() == i;
        if (GridChoosable(view_) && (i.flags() & Qt::ItemIsSelectable)) s.selectable = s.focusable = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (!IsCell()) return nullptr;
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The cell.
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return Headings(-1, column_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return Headings(row_, -1); }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Toggle makes the cell current, as a click does: its row becomes the grid's current row
    // (through the grid's row change), once the call has returned. Not on a window that a modal
    // window blocks.
    QStringList actionNames() const override {
        return isValid() && GridChoosable(view_) && view_->isVisible() && !BlockedByModal(view_)
                   ? QStringList{toggleAction()}
                   : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() && isValid()) ChooseGridCell(view_, row_, column_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QModelIndex Index() const { return view_->model()->index(row_, column_, view_->rootIndex()); }
    QList<QAccessibleInterface*> Headings(int row, int column) const;

    QPointer<QTableView> view_;
    int row_, column_;
};

// The table of a grid: its places in rows, the headings first where the table shows them (the
// order in which the table numbers them in its own focus and selection events).
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {
        ServeTheBusAsWell();  // its Selection
    }
    ~GridAccessible() override { Forget(); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override {
        if (!View()->model()) return 0;
        return (rowCount() + Heads(Qt::Horizontal)) * (columnCount() + Heads(Qt::Vertical));
    }
    QAccessibleInterface* child(int index) const override {
        const int across = columnCount() + Heads(Qt::Vertical);
        if (index < 0 || index >= childCount() || across == 0) return nullptr;
        return Place(index / across - Heads(Qt::Horizontal), index % across - Heads(Qt::Vertical));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* place = dynamic_cast<const GridPlaceAccessible*>(child);
        if (!place || place->parent() != this) return -1;
        return (place->Row() + Heads(Qt::Horizontal)) * (columnCount() + Heads(Qt::Vertical)) +
               place->Column() + Heads(Qt::Vertical);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex i = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? Place(i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex i = View()->currentIndex();
        return View()->hasFocus() && i.isValid() ? Place(i.row(), i.column()) : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && column >= 0 && row < rowCount() && column < columnCount() ? Place(row, column)
                                                                                     : nullptr;
    }
    int columnCount() const override {
        return View()->model() ? View()->model()->columnCount(View()->rootIndex()) : 0;
    }
    int rowCount() const override {
        return View()->model() ? View()->model()->rowCount(View()->rootIndex()) : 0;
    }
    // What is chosen is the current row, whole: the row the form's buttons act on.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QString columnDescription(int column) const override {
        return View()->model() ? View()->model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        return View()->model() ? View()->model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            for (int column = 0; column < columnCount(); ++column) cells << Place(row, column);
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        const int row = View()->currentIndex().row();
        return GridRowChosen(View(), row) ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return GridRowChosen(View(), row); }
    // Choosing a row makes it current, as a click on it does (in the current column); the
    // current row cannot be left without choosing another, nor a column chosen.
    bool selectRow(int row) override {
        const int column = std::max(0, View()->currentIndex().column());
        return ChooseGridCell(View(), row, column);
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // The focus, as a click gives it: not on a window that a modal window blocks, nor to a table
    // that does not show (a tab not shown).
    QStringList actionNames() const override {
        if (BlockedByModal(widget()) || !widget()->isVisible()) return {};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (actionNames().contains(name)) QAccessibleWidget::doAction(name);
    }
    // Rows or columns came or went: the places are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

  private:
    QTableView* View() const { return static_cast<QTableView*>(widget()); }
    // 1 when the table shows the headings of that orientation (column headings: Horizontal).
    int Heads(Qt::Orientation o) const {
        return (o == Qt::Horizontal ? View()->horizontalHeader() : View()->verticalHeader())->isHidden() ? 0
                                                                                                         : 1;
    }
    GridPlaceAccessible* Place(int row, int column) const {
        const QPair<int, int> key(row, column);
        if (QAccessible::Id id = places_.value(key))
            if (auto* known = static_cast<GridPlaceAccessible*>(QAccessible::accessibleInterface(id)))
                return known;
        auto* place = new GridPlaceAccessible(View(), row, column);
        places_.insert(key, QAccessible::registerAccessibleInterface(place));
        return place;
    }
    void Forget() {
        for (QAccessible::Id id : std::as_const(places_)) QAccessible::deleteAccessibleInterface(id);
        places_.clear();
    }

    mutable QHash<QPair<int, int>, QAccessible::Id> places_;
};

QList<QAccessibleInterface*> GridPlaceAccessible::Headings(int row, int column) const {
    auto* grid = dynamic_cast<GridAccessible*>(parent());
    QAccessibleInterface* heading = nullptr;
    if (grid && isValid()) {
        const int across = grid->columnCount() + (view_->verticalHeader()->isHidden() ? 0 : 1);
        const int top = view_->horizontalHeader()->isHidden() ? 0 : 1, left = across - grid->columnCount();
        if ((row < 0 && top) || (column < 0 && left))
            heading = grid->child((row + top) * across + column + left);
    }
    return heading ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
    auto* view = qobject_cast<QTableView*>(object);
    // A grid's footer is a QTableWidget, which Qt would read as its own.
    const bool table = className == QLatin1String("QTableView") || className == QLatin1String("QTableWidget");
    if (!view || !table || !view->property(kGridProperty).toBool()) return nullptr;
    return new GridAccessible(view);
}

// --- tabs ------------------------------------------------------------------------------------

// A tab of a tab set's strip. The current tab is selected, and focused only while the strip has
// the keyboard focus. Press chooses the tab as a click does, later (its Click may show a message
// box); a window that a modal window blocks offers no Press and refuses it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const QString caption = bar_->tabText(index_);
        if (t == QAccessible::Name) return WithoutMnemonic(caption).trimmed();
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        s.selectable = s.focusable = !s.disabled;
        s.selected = index_ == bar_->currentIndex();
        s.focused = s.selected && bar_->hasFocus();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        const QAccessible::State s = state();
        if (s.invalid || s.invisible || s.disabled || BlockedByModal(bar_)) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || actionNames().isEmpty()) return;
        Later(bar_, [bar = bar_, index = index_] {
            if (bar && bar->isTabEnabled(index) && bar->isTabVisible(index)) bar->setCurrentIndex(index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }

  private:
    QPointer<QTabBar> bar_;
    int index_;
};

// The strip: its tabs (TabAccessible), then its two scroll buttons; named by its current tab.
class TabStripAccessible : public QAccessibleWidget {
  public:
    explicit TabStripAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabStripAccessible() override {
        for (QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->count() + 2; }
    QAccessibleInterface* child(int index) const override {
        const int tabs = Bar()->count();
        if (index < 0) return nullptr;
        if (index >= tabs) {
            QToolButton* scroll = ScrollButton(index - tabs);
            return scroll ? QAccessible::queryAccessibleInterface(scroll) : nullptr;
        }
        if (QAccessible::Id id = tabs_.value(index)) return QAccessible::accessibleInterface(id);
        auto* tab = new TabAccessible(Bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (auto* tab = dynamic_cast<const TabAccessible*>(child); tab && tab->parent() == this)
            return tab->Index();
        for (int i = 0; i < 2; ++i)
            if (child->object() && child->object() == ScrollButton(i)) return Bar()->count() + i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int i = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        return Bar()->hasFocus() && Bar()->currentIndex() >= 0 ? child(Bar()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if ((t == QAccessible::Name || t == QAccessible::Accelerator) && Bar()->currentIndex() >= 0)
            return child(Bar()->currentIndex())->text(t);
        return QAccessibleWidget::text(t);
    }

  private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
    QToolButton* ScrollButton(int which) const {
        return Bar()->findChild<QToolButton*>(
            which == 0 ? QStringLiteral("ScrollLeftButton") : QStringLiteral("ScrollRightButton"),
            Qt::FindDirectChildrenOnly);
    }

    mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* TabStripFactory(const QString& className, QObject* object) {
    auto* bar = qobject_cast<QTabBar*>(object);
    if (!bar || className != QLatin1String("QTabBar") || !bar->property(kTabStripProperty).toBool())
        return nullptr;
    return new TabStripAccessible(bar);
}

// Qt forgets the factories when its application ends: asked each time (an installed factory is
// not added again), so that a later application of the process has them too.
void InstallFactories() {
    QAccessible::installFactory(&MenuItemFactory);
    QAccessible::installFactory(&ButtonFactory);
    QAccessible::installFactory(&TabStripFactory);
    QAccessible::installFactory(&ToolbarFactory);
    QAccessible::installFactory(&ComboFactory);
    QAccessible::installFactory(&GridFactory);
    ServeTheBusAsWell();
}

}  // namespace

const Label* DescribingLabel(const Control& c) {
    if (!c.Container()) return nullptr;
    std::vector<const Control*> order = InTabOrder(*c.Container());
    auto it = std::find(order.begin(), order.end(), &c);
    if (it == order.begin() || it == order.end()) return nullptr;
    const Control* before = *(it - 1);
    return before->Kind() == ControlKind::Label ? static_cast<const Label*>(before) : nullptr;
}

const Control* DescribedControl(const Label& label) {
    if (!label.Container()) return nullptr;
    std::vector<const Control*> order = InTabOrder(*label.Container());
    auto it = std::find(order.begin(), order.end(), &label);
    return it == order.end() || it + 1 == order.end() ? nullptr : *(it + 1);
}

QString LabelName(std::string_view caption) {
    QString s = WithoutMnemonic(Q(caption)).trimmed();
    if (s.endsWith(QLatin1Char(':'))) s.chop(1);
    return s.trimmed();
}

QString AccessibleName(const Control& c) {
    if (auto* menu = dynamic_cast<const Menu*>(&c); menu && menu->IsSeparator()) return {};
    if (!c.AccessibleName->empty()) return Q(c.AccessibleName.get()).trimmed();
    const Label* label = c.Kind() == ControlKind::Label ? nullptr : DescribingLabel(c);
    if (IsBox(c)) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", c.Index());
        QString name = QStringLiteral("Casilla ") + QLatin1String(number);
        QString text = label ? LabelName(label->Caption.get()) : QString();
        return text.isEmpty() ? name : name + QLatin1Char(' ') + text;
    }
    if (Captioned(c.Kind())) {
        if (QString own = CaptionName(c); !own.isEmpty()) return own;
    }
    if (label) {
        if (QString text = LabelName(label->Caption.get()); !text.isEmpty()) return text;
    }
    if (QString own = CaptionName(c); !own.isEmpty()) return own;
    if (!c.ToolTipText->empty()) return Q(c.ToolTipText.get()).trimmed();
    for (const Control* k = c.Container(); k; k = k->Container())
        if (QString caption = CaptionName(*k); !caption.isEmpty()) return caption;
    return {};
}

QString AccessibleDescription(const Control& c) {
    return Q(c.FullName());
}

void DescribeAction(QAction* action, const QString& description) {
    InstallFactories();
    action->setProperty(kDescriptionProperty, description);
}

void DescribeChoice(QAbstractButton* button, bool option) {
    InstallFactories();
    button->setProperty(kButtonRoleProperty, option ? QAccessible::RadioButton : QAccessible::CheckBox);
}

void DescribeButton(QAbstractButton* button) {
    InstallFactories();
    button->setProperty(kButtonRoleProperty, QAccessible::Button);
}

void DescribeCombo(QComboBox* combo) {
    InstallFactories();
    combo->setProperty(kComboProperty, true);
    ChooseToggledEntries(combo);
}

void DescribeGrid(QTableView* table) {
    InstallFactories();
    table->setProperty(kGridProperty, true);
    // A table that made its model in its constructor (a QTableWidget) told the screen readers of
    // it then, read by Qt as its own: read again, as ours.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(table);
    if (known && !dynamic_cast<GridAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

void DescribeTabStrip(QTabBar* bar) {
    InstallFactories();
    bar->setProperty(kTabStripProperty, true);
}

void DescribeToolbar(QToolBar* bar) {
    InstallFactories();
    bar->setProperty(kToolbarProperty, true);
}

bool IsDescribedGrid(const QTableView* view) {
    return view && view->property(kGridProperty).toBool();
}

bool ChooseGridCell(QTableView* view, int row, int column) {
    // A table that does not show (a tab not shown) takes no click.
    if (!GridChoosable(view) || !view->isVisible() || BlockedByModal(view) || !view->model()) return false;
    if (!view->model()->index(row, column, view->rootIndex()).isValid()) return false;
    // Later, as a click's row change: it may show a message box, and the caller has its answer.
    Later(view, [table = QPointer<QTableView>(view), row, column] {
        if (!table || !GridChoosable(table) || !table->model()) return;
        const QModelIndex i = table->model()->index(row, column, table->rootIndex());
        if (i.isValid()) table->setCurrentIndex(i);
    });
    return true;
}

QComboBox* ComboOfList(const QObject* list) {
    // The list lies in the combo box's popup, a child of the combo box.
    for (QObject* o = list ? list->parent() : nullptr; o; o = o->parent())
        if (auto* combo = qobject_cast<QComboBox*>(o))
            return combo->view() == list && combo->property(kComboProperty).toBool() ? combo : nullptr;
    return nullptr;
}

bool ChooseComboEntry(QComboBox* combo, int row) {
    auto open = [row](const QComboBox* c) {
        const QModelIndex entry = c->model()->index(row, c->modelColumn(), c->rootModelIndex());
        return c->isEnabled() && c->isVisible() && !BlockedByModal(c) && entry.isValid() &&
               (entry.flags() & Qt::ItemIsEnabled) && (entry.flags() & Qt::ItemIsSelectable);
    };
    if (!combo || !combo->model() || !open(combo)) return false;
    // Later, as a click's choice: the control's Click may show a message box, and the caller has
    // its answer. Only the control changes what the combo box shows.
    Later(combo, [combo = QPointer<QComboBox>(combo), row, open] {
        if (!combo || !combo->model() || !open(combo)) return;
        QAbstractItemView* list = combo->view();
        if (list->isVisible()) {
            list->setCurrentIndex(combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()));
            QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &enter);
            return;
        }
        const QString text = combo->itemText(row);
        emit combo->activated(row);
        if (combo) emit combo->textActivated(text);
    });
    return true;
}

bool BlockedByModal(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!w || !modal) return false;
    for (const QWidget* win = w->window(); win;
         win = win->parentWidget() ? win->parentWidget()->window() : nullptr)
        if (win == modal) return false;
    return true;
}

namespace {
int menuLoops = 0;
}  // namespace

MenuLoop::MenuLoop() {
    ++menuLoops;
}

MenuLoop::~MenuLoop() {
    --menuLoops;
}

bool PopupsInTheWay(const QWidget* keep) {
    const QWidget* kept = keep ? keep->window() : nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == kept) return false;
        popup->close();
        if (QApplication::activePopupWidget() == popup) return true;  // it stays open
    }
    return menuLoops > 0;
}

}  // namespace qz::gui
