// The window services a program reaches through its run state: message and input boxes,
// modal and modeless forms, file dialogs, the clipboard, the mouse pointer, help, the browser.
// QtDesktop (gui/) draws them; ScriptedDesktop answers them in tests; ConsoleDesktop serves
// programs that run without windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Constants.h"

namespace qz {

class Form;

// A message box as asked: MsgBox's buttons argument taken apart.
struct MessageBoxRequest {
    std::string text;
    std::string title;
    int buttons = vbOKOnly;  // vbOKOnly .. vbRetryCancel
    int icon = 0;            // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int defaultButton = 1;   // 1 to 3
    // The answers of its buttons, left to right (vbYesNo gives {vbYes, vbNo}).
    std::vector<int> Answers() const;
    // The answer of the default button (the first button when the default names none).
    int DefaultAnswer() const;
};
MessageBoxRequest MakeMessageBox(std::string_view text, int buttons, std::string_view title);

struct FileDialogRequest {
    std::string title;
    std::string filter;  // "Texto (*.txt)|*.txt|Todos (*.*)|*.*"
    int filterIndex = 1;
    std::string initDir;
    std::string fileName;  // proposed name
    std::string defaultExt;
};

class Desktop {
  public:
    Desktop();
    virtual ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // MsgBox(prompt, vbYesNo + vbQuestion + vbDefaultButton2, title) -> vbYes ...
    int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {});
    virtual int ShowMessage(const MessageBoxRequest& request) = 0;
    // InputBox: the text typed, or the empty text when cancelled.
    virtual std::string InputBox(std::string_view prompt, std::string_view title = {},
                                 std::string_view defaultText = {}) = 0;

    // Modal show: attaches the form, loads it (Load), shows it (Resize, Activate, focus to the
    // first control) and returns when the form is hidden or unloaded. A form that unloads
    // itself in its Load is never shown. The form that was active before the show raises
    // Activate again once the event that opened the modal form has ended.
    void ShowModal(Form& form);
    // Modeless show: attaches, loads and shows the form, and returns at once.
    void ShowModeless(Form& form);

    // Common dialogs: the chosen path, or the empty text when cancelled.
    virtual std::string ShowOpen(const FileDialogRequest& request) = 0;
    virtual std::string ShowSave(const FileDialogRequest& request) = 0;

    // The clipboard's text (kept in memory unless the desktop has a real clipboard).
    virtual std::string ClipboardGetText();
    virtual void ClipboardSetText(std::string_view text);
    void ClipboardClear() { ClipboardSetText({}); }

    // Screen.MousePointer. Setting the hourglass twice and the default once restores the
    // pointer: the pointer is one value, not a stack.
    void SetMousePointer(int pointer);
    int MousePointer() const { return mousePointer_; }

    virtual void Beep() {}
    // Help file at a topic (0: its contents).
    virtual void ShowHelp(std::string_view helpFile, int contextId = 0) = 0;
    // Opens a web address in the user's browser; false when it could not.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Lets queued events run (queued Tab keystrokes of every form).
    virtual void DoEvents();
    // The same inside a long procedure that runs under the modal form `onTop`: the user's input
    // reaches that form's controls now (its own exit button can ask the procedure to stop),
    // while input for any other window still waits until the event under way has ended.
    virtual void DoEventsFor(Form& onTop);
    // SendKeys "{TAB}" to the active form; other keys are not supported and do nothing.
    void SendKeys(std::string_view keys);

    // When the key being handled was pressed, in milliseconds: the window system's stamp while
    // it delivers a key (KeyPressedAt), the steady clock otherwise.
    std::int64_t KeyTime() const;
    // Keys typed this close together (milliseconds) go on with a list's search for the entry
    // they begin.
    virtual int KeyboardInterval() const { return 400; }
    // While it lives, the key being delivered was pressed at `ms`.
    class KeyPressedAt {
      public:
        KeyPressedAt(Desktop& d, std::int64_t ms) : d_(d), was_(d.keyTime_) { d.keyTime_ = ms; }
        ~KeyPressedAt() { d_.keyTime_ = was_; }
        KeyPressedAt(const KeyPressedAt&) = delete;
        KeyPressedAt& operator=(const KeyPressedAt&) = delete;

      private:
        Desktop& d_;
        std::optional<std::int64_t> was_;
    };

    // The modal form on top, else the last form shown.
    Form* ActiveForm() const;
    const std::vector<Form*>& Forms() const { return forms_; }

    void Attach(Form& form);
    // Called by a form that goes away (its destructor).
    void Forget(Form& form);

  protected:
    // Runs the modal show until the form is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;
    // A modeless form is now visible (a renderer creates its window).
    virtual void ShownModeless(Form& /*form*/) {}
    virtual void MousePointerChanged(int /*pointer*/) {}
    // The form object is being destroyed: its controls no longer exist; a renderer drops what
    // it keeps for them (windows, widgets, subscriptions are gone with the controls).
    virtual void FormGone(Form& /*form*/) {}
    // The form leaves this desktop (it is destroyed, or attached elsewhere); a renderer drops its
    // window. Called from the form's destructor too, when its controls are already gone.
    virtual void FormForgotten(Form& /*form*/) {}

  private:
    friend class Form;
    std::vector<Form*> forms_;
    std::vector<Form*> modal_;
    std::string clipboard_;
    int mousePointer_ = vbDefault;
    std::optional<std::int64_t> keyTime_;
};

// The hourglass while a procedure runs and the normal pointer when it ends, also when it ends by
// an error. The pointer is one value, not a stack: a guard inside another gives the normal
// pointer back at its own end, as the original's paired settings did. Without a desktop (or
// with `busy` false) it changes nothing until Busy().
class BusyPointer {
  public:
    explicit BusyPointer(Desktop* desktop, bool busy = true) : desktop_(desktop) {
        if (busy) Busy();
    }
    ~BusyPointer() { Release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // The hourglass again (after a message box, say); the end gives the normal pointer back.
    void Busy() {
        if (!desktop_) return;
        desktop_->SetMousePointer(vbHourglass);
        held_ = true;
    }
    // The normal pointer now, before the end (a message box is coming).
    void Release() {
        if (!held_) return;
        held_ = false;
        desktop_->SetMousePointer(vbDefault);
    }

  private:
    Desktop* desktop_;
    bool held_ = false;
};

}  // namespace qz
