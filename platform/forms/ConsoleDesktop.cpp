/*
 * Stands in for the window services by writing messages and prompts as single lines to the stream
 * and returning an answer at once, so callers continue without input.
 */
#include "platform/forms/ConsoleDesktop.h"

#include "platform/forms/Form.h"

namespace qz {

namespace {

// One line: line breaks of the text become blanks.
std::string OneLine(std::string_view text) {
    std::string s;
    for (char c : text) {
        // Dropping the carriage return makes a "\r\n" pair one blank instead of two.
        if (c == '\r') continue;
        s += c == '\n' ? ' ' : c;
    }
    return s;
}

}  // namespace

int ConsoleDesktop::ShowMessage(const MessageBoxRequest& request) {
    out_ << (request.title.empty() ? std::string() : OneLine(request.title) + ": ") << OneLine(request.text)
         << std::endl;
    return request.DefaultAnswer();
}

std::string ConsoleDesktop::InputBox(std::string_view prompt, std::string_view title,
                                     std::string_view defaultText) {
    out_ << (title.empty() ? std::string() : OneLine(title) + ": ") << OneLine(prompt) << std::endl;
    return std::string(defaultText);
}

std::string ConsoleDesktop::ShowOpen(const FileDialogRequest&) {
    // An empty path is the "cancelled" answer.
    return {};
}

std::string ConsoleDesktop::ShowSave(const FileDialogRequest&) {
    return {};
}

void ConsoleDesktop::ShowHelp(std::string_view, int) {}

bool ConsoleDesktop::OpenUrl(std::string_view) {
    return false;
}

void ConsoleDesktop::RunModal(Form& form) {
    out_ << "No display to show " << form.Name();
    if (!form.Caption->empty()) out_ << " (\"" << OneLine(form.Caption.get()) << "\")";
    out_ << std::endl;
    // Hiding the form straight away ends the modal call with the form no longer shown, as if it
    // had been closed.
    form.Hide();
}

}  // namespace qz
