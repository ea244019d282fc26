// What screen readers read and desktop automation (AT-SPI) finds on the forms' windows (internal
// to gui/). Every widget of a control carries an accessible name and an accessible description:
//   name         the control's caption (labels, buttons, check boxes, options, frames, tab sets,
//                menu items); for the others, the label that describes it; a box of the return
//                (txtValor(NNN)) is "Casilla NNN" followed by its label where it has one;
//   description  the control's name as the form declares it: "txtValor(461)", "CmdAceptar".
// A form's window: its caption and its class ("Frm937").
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QAbstractButton;
class QAction;
class QComboBox;
class QObject;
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
// caption (a frame, a tab page, the form); a picture-only button by its tool tip first. A name the
// form gives the control for screen readers (AccessibleName: a preview's sheet "Hoja 2 de 5") wins.
QString AccessibleName(const Control& c);
QString AccessibleDescription(const Control& c);

// The window of `w` is blocked by a modal window (a message box, a modal form) that is not itself
// nor a window it owns: the mouse and the keys do not reach it, and neither do assistive actions.
bool BlockedByModal(const QWidget* w);

// The menus and lists that drop down (popups) closed first, as a click outside them closes them,
// unless `keep` is in the one on top (an action on an entry of that menu). True while one is
// still open or the loop of a menu that code runs is still under way: whatever leaves or acts on
// a window waits until it has ended (the window may go with what leaves it).
bool PopupsInTheWay(const QWidget* keep = nullptr);
// While it lives, a menu's own loop runs (QMenu::exec).
class MenuLoop {
  public:
    MenuLoop();
    ~MenuLoop();
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;
};

// The calls of an assistive tool that act later (a press, a toggle, a text written, a row chosen)
// wait in one queue of the application and run from the event loop one after another, in the
// order they arrived, each as a whole: the next starts once the one under way has returned. An
// action on a window that a modal window blocks, or that the desktop holds its input back from
// (SetAssistiveGate), waits until the window takes input again; meanwhile later actions on other
// windows run (those on the modal window itself, so that a tool can answer a message that an
// earlier Press opened, even while that Press waits in it). An action whose widget is gone is
// dropped. The caller answers the tool before `act` runs (a write into a box of ours: once it has
// run, see OutsideWriter), and only where the action can be done.
void Later(QWidget* target, std::function<void()> act);
// Actions that wait in the queue (for tests).
int ActionsWaiting();
// Where a key held back while the program was busy with `window` goes once given: where a key
// typed into that window now would go, the widget that has its focus (the application's focus when
// the window is active), else the window itself. Keys typed into a window never land in another.
QWidget* HeldKeyTarget(QWidget* window);
// Where the desktop holds input back from a window (a DoEvents under way): no queued action runs
// on a window while `open` says no. Empty: every window takes its actions.
void SetAssistiveGate(std::function<bool(const QWidget* window)> open);
// Where the user stands when an assistive action begins, `focus` being the widget that has the
// keyboard in the action's window: the control that has its form's focus, with its caret and
// selection. What it returns gives it back once the action has returned, before the keys typed
// meanwhile reach it: as a click on that control gives the focus (the control that has it then
// runs its checks first), its caret and selection where the user left them in its text as it
// stands; false when the focus could not go there. Set by the desktop for its forms' windows;
// empty (or an empty answer): the widget that had the focus takes it again.
using UserPlaceKeeper = std::function<std::function<bool()>(QWidget* focus)>;
void SetUserPlaceKeeper(UserPlaceKeeper keep);
// A text box's widget (a line edit, a multi-line edit) takes a text from an assistive tool as the
// keys reach it: it shows, is enabled, and no modal window blocks its window. A locked box takes
// it too: its keys may act (an annex box opens its annex), and its control refuses the rest.
bool TakesOutsideText(const QWidget* edit);
// A box of ours that does a tool's write itself: `write` takes what the call asks of the box
// (gui/OutsideWrite.h) and `done`, which it calls once the write has run, as a whole (after the
// tool's writes to that box before it, after any question that its keys raised has been answered
// and after the box's leave check), with whether the box ended holding the text asked for in its
// own display form. A call on a box that does not take a text now (behind a message or a modal
// window, disabled, not shown) is refused at once and never runs; the box shows what it holds
// while a write waits. A `done` dropped without a call (the box refused the write, or went
// first) answers no.
struct OutsideCall;
using OutsideWrite = std::function<void(const OutsideCall& call, std::function<void(bool whole)> done)>;
void SetOutsideWriter(QWidget* edit, OutsideWrite write);
// The writer of a box of ours, or nullptr.
const OutsideWrite* OutsideWriter(const QWidget* edit);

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
// except on a window that a modal window blocks and while it does not show. Its edit line, where
// one can type, reads and writes the visible text too; an entry of its list that a tool toggles
// is chosen as a click chooses it (ChooseComboEntry), or the toggle is refused. Before the widget
// has a parent.
void DescribeCombo(QComboBox* combo);
// The table of a grid: its cells, column and row headings as Qt's own view of a table gives them,
// with each cell's state as it stands on the screen: "showing" only while the table shows and
// the cell lies in its view under the headings, "focused" only while the table has the keyboard
// focus and the cell is its current one (a grid on a tab not shown, or without the focus, claims
// nothing). What it reports chosen is its current row, the one the form's buttons act on: Toggle on
// a cell, and choosing a row through the table, make it current as a click does, once the call has
// returned, and are refused on a window that a modal window blocks, as is the focus. A table
// without a selection (a grid's footer) offers no choice. Before the table has a parent (a
// QTableWidget: right after its construction).
void DescribeGrid(QTableView* table);
// `view` is the table of a grid of ours (DescribeGrid).
bool IsDescribedGrid(const QTableView* view);
// The cell (row, column) of a grid's table made current as a click makes it, once the assistive
// call has returned (the grid's view runs the row change); false when the table refuses it now: a
// window that a modal window blocks, a table without a selection, no such cell.
bool ChooseGridCell(QTableView* view, int row, int column);
// The combo box of ours whose list is `list`, or nullptr.
QComboBox* ComboOfList(const QObject* list);
// The entry `row` of a combo box of ours chosen as a click on it in the list chooses it, once the
// assistive call has returned (an open list closes on it); false when the combo refuses it now:
// disabled, not shown (a tab not shown), on a window that a modal window blocks, no such entry.
bool ChooseComboEntry(QComboBox* combo, int row);
// What Qt's bridge to the accessibility bus does not serve, served over it (gui/AccessibleBus.cpp):
// a grid's table offers the Selection interface, GrabFocus answers false where the focus cannot
// go, an action that an object does not offer now (a window behind a message offers none) answers
// false, and Toggle on an entry of a combo box's list chooses it (ChooseComboEntry) or answers false.
// A write (EditableText) into a box that has a writer (SetOutsideWriter) is handed to it and
// answered once it has run: true when the box ended holding the text written, false otherwise
// (at once for a box behind a message).
// Asked again as widgets are made and when the bridge turns active, it looks once the bridge serves
// the bus.
void ServeTheBusAsWell();
// While the bus serves an assistive tool's write (EditableText) into a box: the caret that the
// write moves in the box is the write's, not the user's.
bool OutsideWriteUnderWay();
// The strip of a tab set: each tab is a "page tab"; the current one is "selected", and "focused"
// only while the strip has the keyboard focus; Press chooses a tab as a click does, once the call
// has returned. Before the strip has a parent.
void DescribeTabStrip(QTabBar* bar);
// A toolbar's bar: each button of the form's is a "push button" ("check box" when it is a check
// button) named by its caption, whose Press (and Toggle) clicks it as the mouse does, once the
// call has returned; the bar's own extension button and a button that shows nothing (no caption,
// no picture) are left out. Before its buttons are added.
void DescribeToolbar(QToolBar* bar);

}  // namespace qz::gui
