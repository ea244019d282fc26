// A form: one class per window of the system. Its controls are data members, declared in its
// constructor inside their containers in reading and tab order; its event procedures are
// member functions named as the original names them, wired in the constructor.
//
//     class FrmEjemplo : public Form {
//     public:
//         Frame fraDatos;
//         Label lblRazon;
//         TextBox txtRazon;
//         ControlArray<CommandButton> cmdAccion{"cmdAccion"};
//
//         FrmEjemplo() : Form("FrmEjemplo") {
//             Caption = "Ejemplo";
//             Add(fraDatos, "fraDatos").Caption = "Datos";
//             fraDatos.Add(lblRazon, "lblRazon").Caption = "Razón social :";
//             fraDatos.Add(txtRazon, "txtRazon").MaxLength = 40;
//             Add(cmdAccion, 0).Caption = "&Aceptar";
//             Add(cmdAccion, 1).Caption = "&Cancelar";
//             OnLoad = [this] { Form_Load(); };
//             txtRazon.OnChange = [this] { txtRazon_Change(); };
//             cmdAccion.Wire(&CommandButton::OnClick, this, &FrmEjemplo::cmdAccion_Click);
//         }
//         void Form_Load();
//         void txtRazon_Change();
//         void cmdAccion_Click(int Index);
//     };
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Control.h"

namespace qz {

class CommandButton;
class TabSet;

class Form : public Control {
  public:
    explicit Form(std::string name);
    ~Form() override;

    ControlKind Kind() const override { return ControlKind::Form; }
    bool IsContainer() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<int> BorderStyle{this, "BorderStyle", 2};  // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog
    Property<bool> ControlBox{this, "ControlBox", true};
    Property<bool> MinButton{this, "MinButton", true};
    Property<bool> MaxButton{this, "MaxButton", true};
    Property<bool> Moveable{this, "Moveable", true};
    Property<bool> ShowInTaskbar{this, "ShowInTaskbar", true};
    Property<int> WindowState{this, "WindowState", 0};  // 0 normal, 1 minimised, 2 maximised
    Property<int> StartUpPosition{this, "StartUpPosition", 0};
    Property<bool> KeyPreview{this, "KeyPreview", false};  // the form's key events come first
    Property<bool> MDIChild{this, "MDIChild", false};
    Property<bool> IsMDIForm{this, "IsMDIForm", false};  // the multiple-document main window
    Property<std::string> Icon{this, "Icon"};
    Property<std::string> Picture{this, "Picture"};

    Event<> OnInitialize;
    Event<> OnLoad;
    Event<> OnActivate;
    Event<> OnDeactivate;
    Event<> OnResize;
    Event<int&> OnUnload;            // (Cancel)
    Event<int&, int> OnQueryUnload;  // (Cancel, UnloadMode)

    // --- life cycle -----------------------------------------------------------------------
    bool IsLoaded() const { return loaded_; }
    // Load: raises Load once; a form unloaded afterwards loads again.
    void Load();
    // Unload: QueryUnload(Cancel, mode), then Unload(Cancel); either may refuse. Hides the form
    // and ends a modal show. Returns whether the form is unloaded.
    bool Unload(int unloadMode = vbFormCode);
    // The form's own way out: the button whose Click leaves it ("&Salir"). A close request is
    // that button pressed, so every way out asks the same questions and runs the same cleanup;
    // a form without one is unloaded by the request through QueryUnload. A button removed from
    // the form stops being its way out.
    void SetExitButton(CommandButton* button) { exitButton_ = button; }
    CommandButton* ExitButton() const { return exitButton_; }
    // A request from outside the form's code to close it: `mode` is vbFormControlMenu (the user)
    // or vbFormMDIForm (its main window closes). Refused while an event of the form has not ended
    // (one of its message boxes or modal forms is open) and while its exit button cannot be
    // pressed. Returns whether the form is unloaded.
    bool RequestClose(int mode);
    // True while the exit button runs for a close request: a question it asks may offer Cancel,
    // which withdraws the request and leaves the form as it was.
    bool ClosingOnRequest() const { return closingOnRequest_; }
    // The user closes the window (close box, window manager, Alt+F4). A form without a control
    // box has no such road: the call is refused, so that only its own buttons close it.
    bool UserClose();
    // Hides the form; a modal show returns.
    void Hide();
    // Show: through the desktop the form is attached to (see Desktop::ShowModal).
    void Show(int modal = vbModeless);
    bool IsModal() const { return modal_; }
    // The user resizes the window: Width and Height, then Resize.
    bool UserResize(int width, int height);

    // --- focus ---------------------------------------------------------------------------
    Control* ActiveControl() const { return active_; }
    // Moves the focus to the next enabled, visible, tab-stop control in tab order (inside
    // enabled, visible containers and the current tab page), wrapping around; an option group
    // is one stop (its chosen button, or its first one when none is chosen), and the parts of a
    // control made of parts are stops of their own, moved through without events. Raises
    // Validate and LostFocus on the old control and GotFocus on the new one. Returns whether
    // the focus moved. A tab set reached so keeps the focus on its strip: its GotFocus cannot send
    // it into the tab it shows.
    bool MoveToNextControl(bool backwards = false);
    // SendKeys "{TAB}": the Tab is queued and moves the focus once the event being handled
    // has ended (at once when no event is being handled).
    void SendTab();
    // Runs the queued events now: a pending Activate (see Reactivate), then the keystrokes.
    void DoEvents();
    // The focusable controls ordered by TabIndex (declaration order for equal TabIndex).
    std::vector<Control*> TabOrder() const;
    // The innermost tab set that holds the focus: the focused tab set itself, or the one whose
    // page holds the focused control; nullptr when none does.
    TabSet* TabSetWithFocus() const;

    // --- controls ------------------------------------------------------------------------
    // Every control of the form in declaration order (array elements loaded at run time last).
    const std::vector<Control*>& Controls() const { return all_; }
    Control* FindControl(std::string_view name, int index = -1) const;  // without regard to case
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;

    // --- desktop ---------------------------------------------------------------------------
    Desktop* GetDesktop() const { return desktop_; }
    void AttachDesktop(Desktop* desktop) { desktop_ = desktop; }

    // Structure observers hear controls added (array elements loaded at run time) and removed.
    using StructureObserver = std::function<void(Control&, bool added)>;
    int SubscribeStructure(StructureObserver observer);
    void UnsubscribeStructure(int id);

    // --- state kept with the controls ---------------------------------------------------------
    // A member of the form that its procedures remember besides its controls (a text checked, a
    // changed mark) and that a later check reads: a snapshot of the form (FormSnapshot) copies it
    // with the controls' values and puts it back with them. The member lives as long as the form.
    template <class T>
    void KeepWithControls(T& member) {
        kept_.push_back(
            [&member]() -> std::function<void()> { return [&member, was = member] { member = was; }; });
    }
    // Each member kept so: called, it copies the member's value now and returns what puts it back.
    using Keep = std::function<std::function<void()>()>;
    const std::vector<Keep>& KeptWithControls() const { return kept_; }

    // Runs f as one event of the form: queued keystrokes run when the outermost one ends.
    template <class F>
    void Dispatch(F&& f) {
        ++depth_;
        try {
            f();
        } catch (...) {
            --depth_;
            throw;
        }
        if (--depth_ == 0) EndOfEvent();
    }

    // Runs `choose`, which sets the ListIndex of `list` chosen by keys on the list itself (typed,
    // or an arrow), as one event: the user goes on choosing there, so while its Click runs, the
    // code cannot move the focus out of the list, and the Tabs it sends are dropped. A Click
    // that leaves the list unable to hold the focus has the last move it asked for made after it.
    void KeysChoose(Control& list, const std::function<void()>& choose);

    // Moves the focus (Validate, LostFocus, GotFocus); nullptr takes it away without events.
    // `validated`: the caller already ran the Validate of the control that has the focus.
    // `part`: the part of a control made of parts that takes the focus (-1: its first).
    bool MoveFocus(Control* to, bool validated = false, int part = -1);

    // Tab leaving `from` forwards (Shift+Tab backwards): a form that shows its controls a page at
    // a time turns the page here and moves the focus into it. True when it did; false lets Tab
    // go on in tab order.
    virtual bool TabTurnsPage(Control& /*from*/, bool /*backwards*/) { return false; }

    // The box that has the focus, a single-line one, has its whole text selected (a message
    // answered over it); with `placed`, only when code placed no caret or selection since
    // SelectionsPlaced() was `placed`.
    void SelectFocusedText();
    void SelectFocusedText(int placed);
    int SelectionsPlaced() const { return selectionsByCode_; }

  private:
    friend class Control;
    friend class Desktop;
    friend class TextEditControl;
    friend class TabSet;
    template <class T>
    friend class ControlArray;

    void Register(Control& c);
    void Remove(Control& c, std::unique_ptr<Control> owned);
    void EndOfEvent();
    bool EligibleForTab(const Control& c, const std::vector<Control*>& order) const;
    bool FocusTo(Control* to, bool validated, int part, FocusBy by);
    bool KeptOnStrip(const Control& to) const;
    // True while keys choose in the list that has the focus and it can keep it (KeysChoose).
    bool KeptInList() const;
    // GotFocus of the control that takes the focus; a tab set with `holdStrip` keeps the focus
    // on its strip meanwhile (see KeptOnStrip).
    void RaiseGotFocus(Control& to, bool holdStrip);
    void NotifyStructure(Control& c, bool added);
    // Shown by a desktop: Visible, Resize, Activate, then the focus to the first control.
    void ShowInternal();
    // A user's key typed into `c` begins (Control::KeySequence); what was held for the key
    // before it is returned, to be given back once this one has ended.
    struct KeyAsked;
    KeyAsked BeginKey(Control& c);
    // A question is asked (Desktop::MsgBox): where a user's key has changed the text of the box
    // that has the focus, the box as the question found it.
    void NoteKeyAsked();
    // Once the key's effect has run: where a question that it raised was answered and the box has
    // the focus still, holding the key's text as the question found it (no code placed a caret
    // since), the caret and selection go back where the key left them: the text a message
    // answered selects is not typed over by the next key.
    void KeepKeyAsked();
    // A modal form shown over this one has closed: Activate is raised again once the event
    // being handled has ended (at once when none is), while the form is loaded and visible.
    void Reactivate();
    void FocusFirst();

    std::vector<Control*> all_;
    Control* active_ = nullptr;
    // A tab set reached with the Tab key, while its GotFocus runs, and the tab it showed then.
    struct HeldStrip {
        const TabSet* tabs = nullptr;
        int tab = -1;
    };
    HeldStrip heldStrip_;
    class Holding;
    // The list whose Click raised by keys is under way, and the control its code last asked the
    // focus for meanwhile.
    Control* keysList_ = nullptr;
    Control* keysAsked_ = nullptr;
    Desktop* desktop_ = nullptr;
    long nextSerial_ = 1;
    int nextTabIndex_ = 0;
    int depth_ = 0;
    int pendingTabs_ = 0;
    bool draining_ = false;
    bool pendingActivate_ = false;
    int selectionsByCode_ = 0;  // how many times code set a box's SelStart or SelLength
    // The control a user's key is typed into while the key's events run, a box's text before the
    // key, and where a question that the key raised found the box: its text, caret and
    // selection, and the selections code had placed then.
    struct KeyAsked {
        Control* control = nullptr;
        std::string before;
        bool asked = false;
        std::string text;
        int start = 0, length = 0, placed = 0;
    };
    KeyAsked keyAsked_;
    bool loaded_ = false;
    bool modal_ = false;
    CommandButton* exitButton_ = nullptr;
    bool closingOnRequest_ = false;
    std::vector<std::unique_ptr<Control>> retired_;
    std::vector<std::pair<int, StructureObserver>> structureObservers_;
    int nextStructureObserver_ = 1;
    std::vector<Keep> kept_;
};

// The whole form as it stands now, to be put back: every property of the form and of each of its
// controls (texts, a list's chosen entry, captions, lengths, Enabled, Locked, Visible, a tab set's
// tab), each control's state that is no property (a list's items, the tabs' captions, visibility
// and state), and the members the form keeps with its controls (Form::KeepWithControls). Put back,
// the values go in past their setters: no event runs, so nothing asks and nothing follows; the
// observers hear each value that changed. The focus is not part of it.
class FormSnapshot {
  public:
    explicit FormSnapshot(Form& form);
    FormSnapshot(const FormSnapshot&) = delete;
    FormSnapshot& operator=(const FormSnapshot&) = delete;

    // Every value that differs from the snapshot's put back, on the controls the form still holds;
    // the members kept with the controls last, over whatever the observers made of the values.
    void Restore() const;

  private:
    struct Kept {
        Control* control;
        std::vector<std::pair<PropertyBase*, PropValue>> values;
        std::function<void()> state;
    };
    static Kept Of(Control& c);
    void RestoreControl(const Kept& k) const;

    Form& form_;
    Kept own_;
    std::vector<Kept> controls_;
    std::vector<std::function<void()>> members_;
};

// Runs f as one event of the control's form, or at once for a control on no form.
template <class F>
void InEvent(Control& c, F&& f) {
    if (Form* form = c.GetForm())
        form->Dispatch(std::forward<F>(f));
    else
        f();
}

}  // namespace qz
