/*
 * Stands in for the user in tests: answers and scripts are queued beforehand, and each box, dialog
 * or modal form shown takes the one that fits. Message, input and file answers are used strictly
 * in the order they were queued, while modal scripts are looked up by form name or type. What was
 * shown is recorded for the test to inspect. A show with nothing queued, or an expectation left
 * over at the end, becomes a test failure, and the code under test still gets a usable result so
 * that it can run on.
 */
#include "platform/forms/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/Utf8.h"

namespace qz {

namespace {

std::string Describe(const MessageBoxRequest& r) {
    std::string s = "\"" + r.text + "\"";
    if (!r.title.empty()) s += " (title \"" + r.title + "\")";
    return s;
}

}  // namespace

ScriptedDesktop::~ScriptedDesktop() {
    // Leftovers are reported to the test running at this moment, so the desktop should be
    // destroyed before that test ends.
    VerifyAllUsed();
}

void ScriptedDesktop::VerifyAllUsed() {
    for (const Answer& a : answers_)
        ADD_FAILURE() << "Expected message box never shown"
                      << (a.textPart.empty() ? std::string() : " (text containing \"" + a.textPart + "\")")
                      << ", answer " << a.answer;
    for (const std::string& a : inputAnswers_)
        ADD_FAILURE() << "Expected input box never shown (answer \"" << a << "\")";
    // Scripts registered for every show may run any number of times, including none, so they are
    // not reported.
    for (const Script& s : scripts_)
        if (!s.every)
            ADD_FAILURE() << "Expected modal show of " << (s.name.empty() ? s.type.name() : s.name)
                          << " never happened";
    for (auto& [save, path] : fileAnswers_)
        ADD_FAILURE() << "Expected " << (save ? "save" : "open") << " dialog never shown (answer \"" << path
                      << "\")";
    // Emptied once reported, so a test can call this midway without the destructor reporting the
    // same leftovers again. Scripts for every show stay registered.
    answers_.clear();
    inputAnswers_.clear();
    std::erase_if(scripts_, [](const Script& s) { return !s.every; });
    fileAnswers_.clear();
    for (const YieldAction& y : yieldActions_)
        ADD_FAILURE() << "Expected action at yield " << y.at << " never ran (" << yields_ << " yields)";
    yieldActions_.clear();
}

void ScriptedDesktop::OnYield(int n, std::function<void(Form& onTop)> action) {
    // Stored as an absolute count: after 3 yields, n = 2 means yield 5. The count goes up before
    // it is compared, so n must be at least 1 for the action to run.
    yieldActions_.push_back({yields_ + n, std::move(action)});
}

void ScriptedDesktop::DoEventsFor(Form& onTop) {
    Desktop::DoEventsFor(onTop);
    ++yields_;
    // Due actions are moved out and their entries erased before any of them runs, because an
    // action may call OnYield or yield again and so change the list being walked.
    std::vector<std::function<void(Form&)>> due;
    for (YieldAction& y : yieldActions_)
        if (y.at == yields_) due.push_back(std::move(y.run));
    std::erase_if(yieldActions_, [this](const YieldAction& y) { return y.at == yields_; });
    for (auto& run : due) run(onTop);
}

// --- message boxes -------------------------------------------------------------------------

void ScriptedDesktop::ExpectMsgBox(int answer) {
    answers_.push_back({{}, answer, {}});
}

void ScriptedDesktop::ExpectMsgBox(std::string textPart, int answer) {
    answers_.push_back({std::move(textPart), answer, {}});
}

void ScriptedDesktop::ExpectMsgBox(std::string textPart, int answer, std::function<void()> whileShown) {
    answers_.push_back({std::move(textPart), answer, std::move(whileShown)});
}

int ScriptedDesktop::ShowMessage(const MessageBoxRequest& request) {
    MessageBoxRecord rec;
    // Copies the request into the base part of the record; the answer is filled in below.
    static_cast<MessageBoxRequest&>(rec) = request;
    std::vector<int> allowed = request.Answers();
    if (answers_.empty()) {
        // This allowance counts only while the queue is empty. Once answers are queued, a box with
        // just an OK button takes one like any other.
        if (allowOkOnly_ && request.buttons == vbOKOnly) {
            rec.answer = vbOK;
        } else {
            ADD_FAILURE() << "Unexpected message box " << Describe(request) << ": no answer queued";
            rec.answer = request.DefaultAnswer();
        }
    } else {
        Answer a = answers_.front();
        // Taken off the queue before whileShown runs, so a box shown from inside that callback
        // gets the next answer. The inner box is then also recorded first, since this one is
        // stored at the end.
        answers_.pop_front();
        if (a.whileShown) a.whileShown();
        // A wrong text is reported, but the queued answer is still used.
        if (!a.textPart.empty() && request.text.find(a.textPart) == std::string::npos)
            ADD_FAILURE() << "Message box " << Describe(request) << " does not contain the expected text \""
                          << a.textPart << "\"";
        // An answer the box has no button for is replaced by the default, so the caller gets only
        // results the box could give.
        if (std::find(allowed.begin(), allowed.end(), a.answer) == allowed.end()) {
            ADD_FAILURE() << "Answer " << a.answer << " is not a button of message box " << Describe(request);
            rec.answer = request.DefaultAnswer();
        } else {
            rec.answer = a.answer;
        }
    }
    messages_.push_back(rec);
    return rec.answer;
}

// --- input boxes ---------------------------------------------------------------------------

void ScriptedDesktop::ExpectInputBox(std::string answer) {
    inputAnswers_.push_back(std::move(answer));
}

std::string ScriptedDesktop::InputBox(std::string_view prompt, std::string_view, std::string_view) {
    // Recorded before the queue is checked, so an unexpected prompt can be inspected too.
    inputPrompts_.emplace_back(prompt);
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected input box \"" << prompt << "\": no answer queued";
        return {};
    }
    std::string a = inputAnswers_.front();
    inputAnswers_.pop_front();
    return a;
}

// --- modal forms ---------------------------------------------------------------------------

void ScriptedDesktop::AddScript(std::type_index type, std::string name, std::function<void(Form&)> run,
                                bool every) {
    scripts_.push_back({type, std::move(name), std::move(run), every});
}

void ScriptedDesktop::OnModal(std::string formName, std::function<void(Form&)> script) {
    // The type is only a filler here, since matching goes by name when there is one. The name must
    // not be empty: the script would then be matched by this type, which no form has.
    AddScript(typeid(void), std::move(formName), std::move(script), false);
}

void ScriptedDesktop::OnEveryModal(std::string formName, std::function<void(Form&)> script) {
    AddScript(typeid(void), std::move(formName), std::move(script), true);
}

void ScriptedDesktop::RunModal(Form& form) {
    modalLog_.push_back(form.Name());
    // An empty name means matching by the form's exact type, so a script for a base class does not
    // fit a derived form. Names are compared without regard to case.
    auto matches = [&](const Script& s) {
        return s.name.empty() ? s.type == std::type_index(typeid(form))
                              : utf8::EqualNoCase(s.name, form.Name());
    };
    std::function<void(Form&)> run;
    // One-time scripts are tried in the first pass and those for every show in the second. With
    // both registered for a form, its first show runs the one-time script and later shows run the
    // other.
    for (int pass = 0; pass < 2 && !run; ++pass)
        for (auto it = scripts_.begin(); it != scripts_.end(); ++it)
            if (it->every == (pass == 1) && matches(*it)) {
                // Copied before the erase, which destroys the stored script and invalidates the
                // iterator; the loop is left at once. The copy also lets the script show further
                // modal forms while it runs.
                run = it->run;
                if (!it->every) scripts_.erase(it);
                break;
            }
    if (!run) {
        ADD_FAILURE() << "Unexpected modal form " << form.Name() << " (\"" << form.Caption.get()
                      << "\"): no script registered for it";
        // Hidden so that the form does not stay on show when no script can close it.
        form.Hide();
        return;
    }
    run(form);
    // A script may close the form by unloading or by hiding it; IsLoaded is asked first, so
    // Visible is read only for a loaded form.
    if (form.IsLoaded() && form.Visible) {
        ADD_FAILURE() << "Modal form " << form.Name()
                      << " is still shown after its script: the script must close it";
        form.Hide();
    }
}

// --- file dialogs and services -------------------------------------------------------------

void ScriptedDesktop::ExpectOpenFile(std::string path) {
    fileAnswers_.emplace_back(false, std::move(path));
}

void ScriptedDesktop::ExpectSaveFile(std::string path) {
    fileAnswers_.emplace_back(true, std::move(path));
}

std::string ScriptedDesktop::FileAnswer(bool save, const FileDialogRequest& request) {
    FileDialogRecord rec{save, request, {}};
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected " << (save ? "save" : "open") << " dialog \"" << request.title
                      << "\": no answer queued";
    } else if (fileAnswers_.front().first != save) {
        // An answer of the wrong kind is used up and the caller gets an empty path. With a save
        // answer queued first, an open dialog fails, and the next dialog meets the answer after
        // it.
        ADD_FAILURE() << "A " << (save ? "save" : "open") << " dialog was shown where an "
                      << (save ? "open" : "save") << " dialog was expected";
        fileAnswers_.pop_front();
    } else {
        rec.answer = fileAnswers_.front().second;
        fileAnswers_.pop_front();
    }
    // Failed dialogs are recorded as well, with an empty answer.
    fileDialogs_.push_back(rec);
    return rec.answer;
}

std::string ScriptedDesktop::ShowOpen(const FileDialogRequest& request) {
    return FileAnswer(false, request);
}

std::string ScriptedDesktop::ShowSave(const FileDialogRequest& request) {
    return FileAnswer(true, request);
}

void ScriptedDesktop::ShowHelp(std::string_view helpFile, int contextId) {
    help_.emplace_back(std::string(helpFile), contextId);
}

bool ScriptedDesktop::OpenUrl(std::string_view url) {
    // Nothing is opened: the address is only recorded, and the result is the one held in
    // openUrlResult_.
    urls_.emplace_back(url);
    return openUrlResult_;
}

}  // namespace qz
