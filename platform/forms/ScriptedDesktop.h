// Window services for tests (library platform_forms_testing, which links GoogleTest).
//
// Message boxes are recorded and answered from a queue the test fills; a message box with no
// answer queued fails the test, showing its text. A modal show runs the script the test
// registered for that form class (by type or by the form's Name); a form shown modally with
// no script fails the test and is hidden, so the run goes on. File and input dialogs answer
// from queues too. Expectations still queued when the desktop is destroyed fail the test.
//
//     ScriptedDesktop desk;
//     desk.ExpectMsgBox("¿Desea grabar", vbYes);
//     desk.OnModal<FrmUbigeo>([&](FrmUbigeo& f) {
//         f.UbigeoKRM1.codigoubigeo = "150101";
//         f.cmdAccion(0).UserClick();              // may open further modal forms
//     });
//     FrmEjemplo frm;
//     desk.ShowModal(frm);                         // Load, show, then the script of frm if any
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"

namespace qz {

struct MessageBoxRecord : MessageBoxRequest {
    int answer = 0;
};

struct FileDialogRecord {
    bool save = false;
    FileDialogRequest request;
    std::string answer;
};

class ScriptedDesktop : public Desktop {
  public:
    ScriptedDesktop() = default;
    ~ScriptedDesktop() override;

    // --- message boxes ---------------------------------------------------------------------
    // Answers the next message box with `answer`, which must be one of its buttons.
    void ExpectMsgBox(int answer);
    // The same, and the message's text must contain `textPart`.
    void ExpectMsgBox(std::string textPart, int answer);
    // The same, and `whileShown` runs while the message is shown, before it is answered (what
    // another program does meanwhile).
    void ExpectMsgBox(std::string textPart, int answer, std::function<void()> whileShown);
    // OK-only message boxes with no answer queued are answered vbOK instead of failing.
    void AllowUnqueuedOkOnly(bool allow = true) { allowOkOnly_ = allow; }
    const std::vector<MessageBoxRecord>& Messages() const { return messages_; }

    // --- input boxes -----------------------------------------------------------------------
    void ExpectInputBox(std::string answer);
    const std::vector<std::string>& InputPrompts() const { return inputPrompts_; }

    // --- modal forms -----------------------------------------------------------------------
    // The script of the next modal show of a form of class F (exactly F).
    template <class F>
    void OnModal(std::function<void(F&)> script) {
        AddScript(std::type_index(typeid(F)), {}, Wrap(std::move(script)), false);
    }
    // The script of every modal show of F without a one-time script queued.
    template <class F>
    void OnEveryModal(std::function<void(F&)> script) {
        AddScript(std::type_index(typeid(F)), {}, Wrap(std::move(script)), true);
    }
    // By the form's Name, without regard to case.
    void OnModal(std::string formName, std::function<void(Form&)> script);
    void OnEveryModal(std::string formName, std::function<void(Form&)> script);
    // Names of the forms shown modally, in order.
    const std::vector<std::string>& ModalLog() const { return modalLog_; }

    // --- file dialogs ----------------------------------------------------------------------
    void ExpectOpenFile(std::string path);  // the empty text: the user cancels
    void ExpectSaveFile(std::string path);
    const std::vector<FileDialogRecord>& FileDialogs() const { return fileDialogs_; }

    // --- yields of a long procedure ----------------------------------------------------------
    // Runs `action` (say, a click on the form's Salir) at the n-th DoEventsFor from now, n >= 1.
    void OnYield(int n, std::function<void(Form& onTop)> action);
    // DoEventsFor calls so far.
    int Yields() const { return yields_; }
    void DoEventsFor(Form& onTop) override;

    // --- other services, recorded ----------------------------------------------------------
    int Beeps() const { return beeps_; }
    const std::vector<std::pair<std::string, int>>& HelpShown() const { return help_; }
    const std::vector<std::string>& UrlsOpened() const { return urls_; }
    void SetOpenUrlResult(bool ok) { openUrlResult_ = ok; }

    // Fails the test for every expectation not used yet, and forgets them.
    void VerifyAllUsed();

    int ShowMessage(const MessageBoxRequest& request) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override;
    std::string ShowOpen(const FileDialogRequest& request) override;
    std::string ShowSave(const FileDialogRequest& request) override;
    void ShowHelp(std::string_view helpFile, int contextId) override;
    bool OpenUrl(std::string_view url) override;
    void Beep() override { ++beeps_; }

  protected:
    void RunModal(Form& form) override;

  private:
    struct Script {
        std::type_index type = typeid(void);
        std::string name;  // when registered by name
        std::function<void(Form&)> run;
        bool every = false;
    };
    struct Answer {
        std::string textPart;
        int answer = 0;
        std::function<void()> whileShown;
    };
    template <class F>
    static std::function<void(Form&)> Wrap(std::function<void(F&)> script) {
        return [script = std::move(script)](Form& f) { script(static_cast<F&>(f)); };
    }
    void AddScript(std::type_index type, std::string name, std::function<void(Form&)> run, bool every);
    std::string FileAnswer(bool save, const FileDialogRequest& request);

    std::deque<Answer> answers_;
    std::vector<MessageBoxRecord> messages_;
    bool allowOkOnly_ = false;
    std::deque<std::string> inputAnswers_;
    std::vector<std::string> inputPrompts_;
    std::vector<Script> scripts_;
    std::vector<std::string> modalLog_;
    std::deque<std::pair<bool, std::string>> fileAnswers_;
    std::vector<FileDialogRecord> fileDialogs_;
    struct YieldAction {
        int at = 0;
        std::function<void(Form&)> run;
    };
    std::vector<YieldAction> yieldActions_;
    int yields_ = 0;
    int beeps_ = 0;
    std::vector<std::pair<std::string, int>> help_;
    std::vector<std::string> urls_;
    bool openUrlResult_ = true;
};

}  // namespace qz
