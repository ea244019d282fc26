// The base of every control and of Form: identity (Name, Index), the container tree, the
// common properties, the common events, focus, and the user actions through which a renderer
// (or a test) delivers keystrokes, clicks and focus moves.
//
// A form wires an event to its member function in its constructor:
//     cmdGrabar.OnClick = [this] { cmdGrabar_Click(); };
//     txtRazon.OnKeyPress = [this](int& KeyAscii) { txtRazon_KeyPress(KeyAscii); };
// Control arrays wire every element at once (see ControlArray::Wire).
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Property.h"

namespace qz {

class Form;
class Desktop;
template <class T>
class ControlArray;

// Who gives a control the focus: the program (code, a window opening, a window or message closed
// over it, any focus the window system gives), the Tab key (or Enter as Tab) moving through the
// tab order, or the user's pointer (a click, or input aimed at the control).
enum class FocusBy { Program, TabKey, Pointer };

// An event slot: empty until the form assigns its procedure.
template <class... A>
using Event = std::function<void(A...)>;

enum class ControlKind {
    Form,
    Label,
    TextBox,
    MaskedEdit,
    ComboBox,
    ListBox,
    CheckBox,
    OptionButton,
    CommandButton,
    Frame,
    TabSet,
    TabPage,
    PictureBox,
    Image,
    ProgressBar,
    ScrollBar,
    DriveList,
    DirList,
    FileList,
    StatusBar,
    Panel,
    Menu,
    Toolbar,
    ToolbarButton,
    ImageList,
    Grid,
    GridColumn,
    DataControl,
    StatusBarKRM,
    FormaDePagoKRM,
    UbigeoKRM,
};

std::string_view KindName(ControlKind kind);

// The roads by which a paste reaches a text control (see TextEditControl::UserPaste).
enum class PasteVia { CtrlV, ShiftInsert, ContextMenuKey, RightClickMenu, MiddleClick, Drop };

class Control {
  public:
    // Observers hear every change of a property (by its name) and of state that is not a
    // property ("List", "Tabs", "Focus", "Rows" ... as each control documents).
    using Observer = std::function<void(Control&, std::string_view property)>;

  private:
    // Declared first: the properties below register themselves in props_.
    friend class Form;
    friend class PropertyBase;
    template <class T>
    friend class ControlArray;

    std::string name_;
    int index_ = -1;
    long serial_ = 0;  // creation order within the form
    Form* form_ = nullptr;
    Control* container_ = nullptr;
    std::vector<Control*> children_;
    std::vector<PropertyBase*> props_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserver_ = 1;
    int userActions_ = 0;  // user actions on this control under way

  public:
    // Left, Top, Width and Height hold kNotSet unless the form gives them (twips).
    static constexpr int kNotSet = std::numeric_limits<int>::min();
    // BackColor and ForeColor hold kDefaultColor unless the form gives them.
    static constexpr int kDefaultColor = -1;

    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- identity and tree -------------------------------------------------------------
    virtual ControlKind Kind() const = 0;
    std::string_view KindName() const { return qz::KindName(Kind()); }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }     // -1 outside a control array
    std::string FullName() const;            // "txtValor(5)", "cmdGrabar"
    Form* GetForm() const { return form_; }  // the original's Parent
    Control* Container() const { return container_; }
    const std::vector<Control*>& Children() const { return children_; }
    bool IsPlaced() const { return form_ != nullptr; }
    virtual bool IsContainer() const { return false; }
    // Kinds that can hold the focus (text boxes, buttons, lists...); labels and frames cannot.
    virtual bool IsFocusable() const { return false; }

    // Declares a child inside this container, after the children declared before it; the
    // order of declaration is the reading order and the default tab order.
    template <class C>
    C& Add(C& child, std::string name) {
        static_assert(std::is_base_of_v<Control, C>);
        Place(child, std::move(name), -1);
        return child;
    }
    // Declares element `index` of a control array inside this container.
    template <class C>
    C& Add(ControlArray<C>& array, int index);

    // --- common properties --------------------------------------------------------------
    Property<bool> Enabled{this, "Enabled", true};
    Property<bool> Visible{this, "Visible", true};
    Property<bool> Locked{this, "Locked", false};
    Property<int> BackColor{this, "BackColor", kDefaultColor};
    Property<int> ForeColor{this, "ForeColor", kDefaultColor};
    Property<int> TabIndex{this, "TabIndex", 0};
    Property<bool> TabStop{this, "TabStop", true};
    Property<std::string> Tag{this, "Tag"};
    Property<std::string> ToolTipText{this, "ToolTipText"};
    // The name screen readers read where no caption or label tells the control apart ("" for those).
    Property<std::string> AccessibleName{this, "AccessibleName"};
    Property<bool> FontBold{this, "FontBold", false};
    Property<std::string> FontName{this, "FontName"};
    Property<double> FontSize{this, "FontSize", 0.0};  // 0: the form's font
    Property<int> Left{this, "Left", kNotSet};
    Property<int> Top{this, "Top", kNotSet};
    Property<int> Width{this, "Width", kNotSet};
    Property<int> Height{this, "Height", kNotSet};
    Property<int> HelpContextID{this, "HelpContextID", 0};
    Property<bool> CausesValidation{this, "CausesValidation", true};
    Property<int> MousePointer{this, "MousePointer", vbDefault};

    // --- common events --------------------------------------------------------------------
    Event<> OnClick;
    Event<> OnDblClick;
    Event<> OnGotFocus;
    Event<> OnLostFocus;
    Event<bool&> OnValidate;                    // (Cancel): True keeps the focus here
    Event<int&, int> OnKeyDown;                 // (KeyCode, Shift)
    Event<int&, int> OnKeyUp;                   // (KeyCode, Shift)
    Event<int&> OnKeyPress;                     // (KeyAscii): 0 swallows the key
    Event<int, int, float, float> OnMouseDown;  // (Button, Shift, X, Y)
    Event<int, int, float, float> OnMouseUp;
    Event<int, int, float, float> OnMouseMove;

    // --- methods of code -----------------------------------------------------------------
    // Moves the focus here (Validate, LostFocus, GotFocus). A control that cannot take the
    // focus (disabled, hidden, on a page not shown) keeps it where it is and returns false,
    // where the original raised error 5.
    bool SetFocus();
    bool HasFocus() const;
    void Move(int left, int top = kNotSet, int width = kNotSet, int height = kNotSet);
    void Refresh();  // tells observers to redraw

    // Enabled and visible, together with every container up to the form (a tab page counts
    // as visible only while it is the current tab, as enabled only while its tab is).
    bool IsEffectivelyEnabled() const;
    bool IsEffectivelyVisible() const;
    bool CanReceiveFocus() const;
    // On a loaded form, effectively enabled and visible: the user can reach it.
    bool Reachable() const;

    // --- user actions ---------------------------------------------------------------------
    // What the user does, delivered through the same events the original toolkit raised. A
    // control that is disabled or hidden (itself or a container), or on a form not loaded,
    // receives nothing and the call returns false. A focusable control first takes the focus, as a click or a
    // keystroke into it would (a Validate that cancels stops the action there).
    // `by`: a click by default; the window system's other focus moves come as the program's.
    bool UserFocus(FocusBy by = FocusBy::Pointer);
    bool UserClick();
    bool UserDblClick();
    // A character typed (KeyAscii; letters beyond ASCII are their Unicode code points, which
    // for the letters of the 1252 code page are the original's codes): KeyDown, KeyPress,
    // the control's own effect unless KeyAscii became 0, KeyUp.
    bool UserKey(int keyAscii, int shift = 0);
    // UserKey for each character of a UTF-8 text.
    bool UserType(std::string_view text);
    // A key by its key code (vbKeyDelete, vbKeyTab, vbKeyReturn, vbKeyInsert with
    // vbShiftMask...). Keys that produce a character (Enter, Backspace, Escape, space,
    // Ctrl+letter) also raise KeyPress. Tab moves the focus (Shift+Tab backwards). Ctrl+Tab and
    // Ctrl+PageDown, Ctrl+Shift+Tab and Ctrl+PageUp choose the next or previous tab of the
    // innermost tab set that holds the focus (TabSet::UserStepTab); with none, Ctrl+Tab is a Tab.
    bool UserPressKey(int keyCode, int shift = 0);
    bool UserMouseDown(int button, int shift = 0, float x = 0, float y = 0);
    bool UserMouseUp(int button, int shift = 0, float x = 0, float y = 0);
    bool UserMouseMove(int button = 0, int shift = 0, float x = 0, float y = 0);
    // A click, a double click or a key on this control has not ended yet: its procedure lets
    // events run (a message box, a modal form, DoEvents). A command is not entered again
    // meanwhile: clicks, double clicks and keys on the control are refused until it ends.
    bool UserActionUnderWay() const { return userActions_ > 0; }

    // --- introspection and observers ------------------------------------------------------
    const std::vector<PropertyBase*>& Properties() const { return props_; }
    // The control's state that is no property (a list's items, a tab set's tabs) as it is now:
    // what the returned function puts back, without events (observers hear it). Empty for a
    // control whose properties are its whole state.
    virtual std::function<void()> KeepState() { return {}; }
    PropertyBase* FindProperty(std::string_view name) const;  // without regard to case
    int Subscribe(Observer observer);
    void Unsubscribe(int id);
    void NotifyChanged(std::string_view property);

  protected:
    Control();

    void Place(Control& child, std::string name, int index);

    // The effect of a character that got through KeyPress (a text box inserts it, a check
    // box toggles on the space bar); the base handles Enter and Escape through the form's
    // default and cancel buttons.
    virtual void ApplyKey(int keyAscii);
    // The effect of a key without a character (Delete, arrows, Shift+Insert...).
    virtual void ApplyKeyDown(int keyCode, int shift);
    // The effect of a key that KeyDown let through, whatever KeyPress then does with its
    // character (Ctrl+A selects a box's text past a key filter that refuses control keys).
    virtual void ApplyShortcut(int /*keyCode*/, int /*shift*/) {}
    // The effect of a user click before Click is raised (check boxes toggle, options select).
    // Returns whether Click is then raised by the caller.
    virtual bool ApplyClick();
    // A new element of a control array copies its design settings from an existing one.
    virtual void CopyDesignFrom(const Control& other);
    // Whether children of this container count as visible / enabled (tab pages).
    virtual bool ChildrenShown() const { return true; }
    virtual bool ChildrenEnabled() const { return true; }

    // Raises an event: a copy of the slot runs, so a handler may reassign it.
    template <class... A, class... B>
    static void Raise(const Event<A...>& ev, B&&... args) {
        if (ev) {
            Event<A...> copy = ev;
            copy(std::forward<B>(args)...);
        }
    }

    // Counts a user action on the control while it runs (see UserActionUnderWay).
    class UnderWay {
      public:
        explicit UnderWay(Control& c) : c_(c) { ++c_.userActions_; }
        ~UnderWay() { --c_.userActions_; }
        UnderWay(const UnderWay&) = delete;
        UnderWay& operator=(const UnderWay&) = delete;

      private:
        Control& c_;
    };
    // Gives the focus to a focusable control before input; false when it could not.
    bool TakeFocusForInput();
    // The key sequence of UserKey / UserPressKey.
    void KeySequence(int keyCode, int keyAscii, int shift);
    void RaiseKeyDown(int& keyCode, int shift);
    void RaiseKeyPress(int& keyAscii);
    void RaiseKeyUp(int& keyCode, int shift);
    Desktop* FormDesktop() const;
};

// A control made of parts that are inputs of their own (the payment and the location controls).
// The form's focus stays on the control while it moves between its parts: entering and leaving
// the control raise Validate, LostFocus and GotFocus once, a move between its parts none. Tab
// and Shift+Tab go through its parts in reading order before they leave it; a Tab entering it
// gives the focus to its first part, a Shift+Tab to its last, any other way in to its first.
class PartsControl : public Control {
  public:
    bool IsFocusable() const override { return true; }

    // The parts in reading order, and whether a part takes the focus now (the control may
    // disable some of them).
    virtual int PartCount() const = 0;
    virtual bool PartTakesFocus(int /*part*/) const { return true; }
    // The part that has the focus while the control has it (observers hear "FocusPart").
    int FocusPart() const;
    // The part after (or before) `part` that takes the focus; -1 when none is left.
    int NextPart(int part, bool backwards) const;
    // The user puts the focus on a part (a click into it): the control takes the form's focus
    // first when it has not got it. False when the part does not take the focus now or the
    // focus could not move.
    bool UserFocusPart(int part);

  protected:
    PartsControl() = default;
    // The focus on a part before the user's input into it.
    bool TakeFocusForPart(int part);

  private:
    friend class Form;
    void SetPart(int part);
    int part_ = 0;
};

}  // namespace qz
