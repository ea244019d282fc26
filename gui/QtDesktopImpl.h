// QtDesktop's state, shared with the form views (internal to gui/).
#pragma once

#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/FormView.h"
#include "gui/QtDesktop.h"

class QEventLoop;

namespace qz {

// A QApplication started by the desktop, with the arguments it keeps references to.
class OwnedApplication {
  public:
    explicit OwnedApplication(std::vector<std::string> args);
    ~OwnedApplication();
    QApplication& App() { return *app_; }

  private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int argc_ = 0;
    std::unique_ptr<QApplication> app_;
};

struct QtDesktop::Impl {
    explicit Impl(QtDesktop& d) : self(d) {}

    QtDesktop& self;
    std::unique_ptr<OwnedApplication> app;
    std::unordered_map<const Form*, QPointer<gui::FormView>> views;
    QPointer<gui::FormView> frame;  // the MDI frame
    std::string title;
    bool overrideCursor = false;
    Form* runForm = nullptr;
    QEventLoop* runLoop = nullptr;
    // DoEvents under way (nested calls count), and the input it holds back until they end.
    int doEvents = 0;
    std::unique_ptr<QObject> inputHold;
    // The window whose input DoEventsFor lets through meanwhile.
    QPointer<QWidget> inputFor;
    void Yield(bool userInput);
    // No DoEvents holds the input back from `window`.
    bool TakesInput(const QWidget* window) const { return doEvents == 0 || (inputFor && window == inputFor); }
    // A modal window has closed: the windows behind take back the focus that their forms keep
    // (an assistive action may have moved the widgets' focus meanwhile).
    void FocusBackToForms();
    // The same, and `owner` (the window the user was in when the modal window opened) takes the
    // keyboard back: without a window manager to give it back, no window would be active, and
    // keys would reach none until a click.
    void BackTo(const QPointer<QWidget>& owner);

    gui::FormView* ViewOf(const Form& f) const;
    // A window for the form: the MDI frame, a child in it, or a window of its own.
    gui::FormView& Open(Form& f, bool modal);
    void CloseView(const Form& f, bool formAlive);
    // The form hid (Visible False): a modeless window hides, or closes when unloaded.
    void FormHidden(Form& f);
    // The user closes a window: the MDI frame unloads its children first.
    void UserClose(Form& f);
    // The window dialogs are shown over.
    QWidget* ActiveWindow() const;
};

}  // namespace qz
