#include "gui/Accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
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
            QMetaObject::invokeMethod(action_.data(), &QAction::trigger, Qt::QueuedConnection);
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

    QStringList actionNames() const override {
        if (BlockedByModal(widget())) return {};
        QStringList names;
        if (widget()->isEnabled()) {
            if (Choice()) names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (BlockedByModal(widget())) return;
        const bool click = name == pressAction() || (Choice() && name == toggleAction());
        if (!click) return QAccessibleWidget::doAction(name);
        if (widget()->isEnabled())
            QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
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
    // The bar's child widgets but its extension button, in the order of its children.
    QList<QWidget*> Items() const {
        QList<QWidget*> items;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && w->objectName() != QLatin1String(kExtensionButton)) items.append(w);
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
        QMetaObject::invokeMethod(
            bar_.data(),
            [bar = bar_, index = index_] {
                if (bar && !BlockedByModal(bar)) bar->setCurrentIndex(index);
            },
            Qt::QueuedConnection);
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

void DescribeTabStrip(QTabBar* bar) {
    InstallFactories();
    bar->setProperty(kTabStripProperty, true);
}

void DescribeToolbar(QToolBar* bar) {
    InstallFactories();
    bar->setProperty(kToolbarProperty, true);
}

bool BlockedByModal(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!w || !modal) return false;
    for (const QWidget* win = w->window(); win;
         win = win->parentWidget() ? win->parentWidget()->window() : nullptr)
        if (win == modal) return false;
    return true;
}

}  // namespace qz::gui
