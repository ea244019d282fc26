// The desktop on Qt Widgets: draws any Form as a window from its controls and keeps both in step;
// message and input boxes, file dialogs, the clipboard, the busy cursor, help and the browser.
//
//     int main() {
//         qz::QtDesktop desktop;                   // starts Qt's application when none runs
//         desktop.SetApplicationTitle("Dorvane");  // title of message boxes that give none
//         FrmPrincipal principal;                  // IsMDIForm: the MDI frame
//         return desktop.Run(principal);           // until the main window is unloaded
//     }
//
// A form with IsMDIForm becomes a main window with an MDI area, its menus as the menu bar, its
// toolbar and status bar; forms with MDIChild open inside it. Other forms are windows of their
// own; modal forms are application-modal dialogs whose show returns when the form hides or
// unloads. Closing a window (close box, window manager, Alt+F4) goes through Form::UserClose: a
// form that names its exit button is left through it, and a form without a control box can only
// be left through its own buttons. Closing the main window asks each child the same way first.
#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/Desktop.h"

class QWidget;

namespace qz {

class Control;
class Form;
namespace gui {
class FormView;
}

class QtDesktop : public Desktop {
  public:
    // Uses the running QApplication, or starts one (kept by the desktop) when none runs.
    QtDesktop();
    ~QtDesktop() override;

    // The default title of message and input boxes (the original's App.Title).
    void SetApplicationTitle(std::string title);
    const std::string& ApplicationTitle() const;

    int ShowMessage(const MessageBoxRequest& request) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultText) override;
    std::string ShowOpen(const FileDialogRequest& request) override;
    std::string ShowSave(const FileDialogRequest& request) override;
    std::string ClipboardGetText() override;
    void ClipboardSetText(std::string_view text) override;
    void Beep() override;
    void ShowHelp(std::string_view helpFile, int contextId) override;
    bool OpenUrl(std::string_view url) override;
    void DoEvents() override;
    void DoEventsFor(Form& onTop) override;
    int KeyboardInterval() const override;

    // Shows `main` modeless (an MDI form becomes the MDI frame) and runs the event loop until it
    // is unloaded or hidden. Returns 0.
    int Run(Form& main);

    // The window of a form being shown, and the widgets of its controls: the one that takes the
    // focus and the keys (WidgetOf) and the one placed in the layout (OuterWidgetOf). nullptr when
    // the form is not shown or the control has no widget.
    QWidget* WindowOf(const Form& form) const;
    QWidget* ContentOf(const Form& form) const;
    QWidget* WidgetOf(const Control& control) const;
    QWidget* OuterWidgetOf(const Control& control) const;
    // Saves a picture of a shown form's window as it shows (PNG).
    bool SaveScreenshot(const Form& form, const std::string& pngPath) const;

    struct Impl;

  protected:
    void RunModal(Form& form) override;
    void ShownModeless(Form& form) override;
    void MousePointerChanged(int pointer) override;
    void FormForgotten(Form& form) override;

  private:
    friend class gui::FormView;
    friend std::unique_ptr<Desktop> MakeWindowlessDesktop(std::ostream& err);
    struct AdoptApplication {};
    QtDesktop(AdoptApplication, void* application);
    std::unique_ptr<Impl> d_;
};

// True when a display can show windows: DISPLAY or WAYLAND_DISPLAY is set and, once Qt runs, its
// platform is a real one (not offscreen or minimal).
bool DisplayAvailable();

// The desktop of the programs without windows (Inskel, Verimon, Repluma): message boxes are
// dialogs when a display is there and a QApplication can start on it, else lines on `err`
// (ConsoleDesktop), so that a run never waits for a click that nobody can give.
std::unique_ptr<Desktop> MakeWindowlessDesktop(std::ostream& err = std::cerr);

}  // namespace qz
