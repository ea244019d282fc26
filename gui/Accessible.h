// What screen readers read and desktop automation (AT-SPI) finds on the forms' windows (internal
// to gui/). Every widget of a control carries an accessible name and an accessible description:
//   name         the control's caption (labels, buttons, check boxes, options, frames, tab sets,
//                menu items); for the others, the label that describes it; a box of the return
//                (txtValor(NNN)) is "Casilla NNN" followed by its label where it has one;
//   description  the control's name as the form declares it: "txtValor(461)", "CmdAceptar".
// A form's window: its caption and its class ("Frm937").
#pragma once

#include <QString>
#include <string_view>

class QAbstractButton;
class QAction;
class QComboBox;
class QTableView;
class QTabBar;
class QToolBar;
class QWidget;

namespace qz {
class Control;
class Label;
}  // namespace qz

namespace qz::gui {

// The label that describes a control: among the controls of its container in tab order
// (TabIndex, then declaration order), the one just before it, when that one is a label. It is
// the original's rule for a label's access key, and the label laid out beside the control.
const Label* DescribingLabel(const Control& c);
// The control that a label describes (the inverse of DescribingLabel), or nullptr.
const Control* DescribedControl(const Label& label);

// A label's caption as the name of what it describes: without access-key marks, blanks and a
// closing colon ("&Razón social :" -> "Razón social").
QString LabelName(std::string_view caption);

// A control without a caption and without a label is named by the nearest container that has a
// caption (a frame, a tab page, the form); a picture-only button by its tool tip first.
QString AccessibleName(const Control& c);
QString AccessibleDescription(const Control& c);

// The window of `w` is blocked by a modal window (a message box, a modal form) that is not itself
// nor a window it owns: the mouse and the keys do not reach it, and neither do assistive actions.
bool BlockedByModal(const QWidget* w);

// A menu item: its action reports `description` (its name is the action's text); the items of
// QMenus and QMenuBars read both through an accessible interface of ours.
void DescribeAction(QAction* action, const QString& description);

// The widget of an option button (`option`) or a check box: it reports the role "radio button" or
// "check box" with its state (checkable, checked, mixed when grayed), and its Toggle and Press
// actions click it as the mouse does, once the accessibility call has returned. Before the widget
// has a parent: Qt keeps the first interface it makes for a widget.
void DescribeChoice(QAbstractButton* button, bool option);
// The same for a command button's widget: role "push button", its Press clicks it.
void DescribeButton(QAbstractButton* button);
// The widget of a combo box of ours: role "combo box", named by its label (also its labelled-by
// relation), its value the visible text of the entry it shows (VisibleText), its list as child;
// ShowMenu and Press drop the list down or close it (the widget refuses to drop it down on a
// blocked window), and it takes the focus when asked for it (SetFocus), as a click gives it,
// except on a window that a modal window blocks.
// Before the widget has a parent.
void DescribeCombo(QComboBox* combo);
// The table of a grid: its cells, column and row headings as Qt's own view of a table gives them,
// with each cell's state as it stands on the screen: "showing" only while the table shows and
// the cell lies in its view, "focused" only while the table has the keyboard focus and the cell
// is its current one (a grid on a tab not shown, or without the focus, claims nothing). Toggle on
// a cell selects it through the table's selection. Before the table has a parent.
void DescribeGrid(QTableView* table);
// The strip of a tab set: each tab is a "page tab"; the current one is "selected", and "focused"
// only while the strip has the keyboard focus; Press chooses a tab as a click does, once the call
// has returned. Before the strip has a parent.
void DescribeTabStrip(QTabBar* bar);
// A toolbar's bar: each button of the form's is a "push button" ("check box" when it is a check
// button) named by its caption, whose Press (and Toggle) clicks it as the mouse does, once the
// call has returned; the bar's own extension button is left out. Before its buttons are added.
void DescribeToolbar(QToolBar* bar);

}  // namespace qz::gui
