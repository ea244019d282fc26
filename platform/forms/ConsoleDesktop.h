// Window services of a program without windows: a message box is one line on standard error
// (its title, ": ", its text) answered at once with its default button; an input box answers
// its default text; file dialogs answer "cancelled"; a modal form cannot be shown and is
// hidden at once, with a line saying so. Nothing ever waits for a user.
#pragma once

#include <iostream>
#include <ostream>

#include "platform/forms/Desktop.h"

namespace qz {

class ConsoleDesktop : public Desktop {
  public:
    explicit ConsoleDesktop(std::ostream& out = std::cerr) : out_(out) {}

    int ShowMessage(const MessageBoxRequest& request) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override;
    std::string ShowOpen(const FileDialogRequest& request) override;
    std::string ShowSave(const FileDialogRequest& request) override;
    void ShowHelp(std::string_view helpFile, int contextId) override;
    bool OpenUrl(std::string_view url) override;

  protected:
    void RunModal(Form& form) override;

  private:
    std::ostream& out_;
};

}  // namespace qz
