/*
 * Keeps the list of attached forms and the stack of modal ones, and from them decides which form
 * is active. Message boxes, key sending and the return from a modal show all go by that answer.
 * Drawing and waiting are left to virtual hooks, which a derived desktop supplies. Forms are held
 * as plain pointers, so a form must be forgotten before it is destroyed.
 */
#include "platform/forms/Desktop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

std::vector<int> MessageBoxRequest::Answers() const {
    switch (buttons) {
        case vbOKCancel:
            return {vbOK, vbCancel};
        case vbAbortRetryIgnore:
            return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel:
            return {vbYes, vbNo, vbCancel};
        case vbYesNo:
            return {vbYes, vbNo};
        case vbRetryCancel:
            return {vbRetry, vbCancel};
        default:
            return {vbOK};
    }
}

int MessageBoxRequest::DefaultAnswer() const {
    std::vector<int> a = Answers();
    // The button number counts from 1. With vbYesNo, 2 gives index 1, vbNo, while 3 falls outside
    // the list and gives the first answer, vbYes.
    std::size_t i = defaultButton >= 1 ? static_cast<std::size_t>(defaultButton - 1) : 0;
    return i < a.size() ? a[i] : a[0];
}

MessageBoxRequest MakeMessageBox(std::string_view text, int buttons, std::string_view title) {
    MessageBoxRequest r;
    r.text = std::string(text);
    r.title = std::string(title);
    // The argument packs three choices in separate bits: vbYesNo + vbQuestion + vbDefaultButton2
    // is 4 + 32 + 256 = 0x124, which gives buttons 4, icon 0x20 and default button 2.
    r.buttons = buttons & 0x7;
    if (r.buttons > vbRetryCancel) r.buttons = vbOKOnly;
    r.icon = buttons & 0x70;
    r.defaultButton = ((buttons & 0x300) >> 8) + 1;
    return r;
}

Desktop::Desktop() = default;

Desktop::~Desktop() {
    // Forms may outlive the desktop, so none may keep a pointer to it.
    for (Form* f : forms_) f->AttachDesktop(nullptr);
}

// Once answered, the box the focus goes back to is typed over (a refused value typed again); a
// question that a key raised keeps that key as typed where the answer left the box as it was.
int Desktop::MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    const MessageBoxRequest request = MakeMessageBox(prompt, buttons, title);
    if (Form* f = ActiveForm(); f && request.Answers().size() > 1) f->NoteKeyAsked();
    const int answer = ShowMessage(request);
    // The active form is looked up again, since it may have changed while the box was open.
    if (Form* f = ActiveForm()) f->SelectFocusedText();
    return answer;
}

void Desktop::Attach(Form& form) {
    if (form.GetDesktop() && form.GetDesktop() != this) form.GetDesktop()->Forget(form);
    form.AttachDesktop(this);
    if (std::find(forms_.begin(), forms_.end(), &form) == forms_.end()) forms_.push_back(&form);
}

void Desktop::Forget(Form& form) {
    // The hook runs while the form is still listed and attached. A form that already belongs to
    // another desktop is only taken off the lists.
    if (form.GetDesktop() == this) FormForgotten(form);
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
    modal_.erase(std::remove(modal_.begin(), modal_.end(), &form), modal_.end());
    if (form.GetDesktop() == this) form.AttachDesktop(nullptr);
}

void Desktop::ShowModal(Form& form) {
    // The original's error 400.
    if (form.IsModal()) throw std::logic_error("Form " + form.Name() + " is already shown modally");
    // Must be read before the form is attached and pushed, or the form itself could be the answer.
    Form* beneath = ActiveForm();
    Attach(form);
    form.Load();
    if (!form.IsLoaded()) return;
    form.modal_ = true;
    modal_.push_back(&form);
    {
        // A destructor does the cleanup so that it also happens when the show throws. It runs
        // before Reactivate below, and it writes to the form, which must therefore outlive the
        // show.
        struct Pop {
            Desktop* d;
            Form* f;
            ~Pop() {
                f->modal_ = false;
                d->modal_.erase(std::remove(d->modal_.begin(), d->modal_.end(), f), d->modal_.end());
            }
        } pop{this, &form};
        form.ShowInternal();
        // Showing runs the form's own events, which may already have hidden or unloaded it.
        // Waiting then would have nothing to end it.
        if (form.IsLoaded() && form.Visible) RunModal(form);
    }
    // The form beneath becomes the active one again.
    if (beneath && beneath != &form && std::find(forms_.begin(), forms_.end(), beneath) != forms_.end())
        beneath->Reactivate();
}

void Desktop::ShowModeless(Form& form) {
    Attach(form);
    form.Load();
    if (!form.IsLoaded()) return;
    if (form.Visible) return;
    // The hook comes before ShowInternal, so a renderer can have its window ready when the form's
    // show events run.
    ShownModeless(form);
    form.ShowInternal();
}

std::string Desktop::ClipboardGetText() {
    return clipboard_;
}

void Desktop::ClipboardSetText(std::string_view text) {
    clipboard_ = std::string(text);
}

void Desktop::SetMousePointer(int pointer) {
    if (pointer == mousePointer_) return;
    mousePointer_ = pointer;
    MousePointerChanged(pointer);
}

void Desktop::DoEvents() {
    // Works on a copy because events may attach or forget forms. Each form is looked up again
    // before its turn.
    std::vector<Form*> forms = forms_;
    for (Form* f : forms)
        if (std::find(forms_.begin(), forms_.end(), f) != forms_.end()) f->DoEvents();
}

void Desktop::DoEventsFor(Form& /*onTop*/) {
    DoEvents();
}

void Desktop::SendKeys(std::string_view keys) {
    if (!utf8::EqualNoCase(keys, "{TAB}")) return;
    if (Form* f = ActiveForm()) f->SendTab();
}

std::int64_t Desktop::KeyTime() const {
    if (keyTime_) return *keyTime_;
    // The steady clock has no fixed starting point, so these times serve only for measuring
    // intervals.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Form* Desktop::ActiveForm() const {
    if (!modal_.empty()) return modal_.back();
    // Attach adds new forms at the end and leaves a listed form in its place, so the visible form
    // attached last is found first.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if ((*it)->Visible) return *it;
    return nullptr;
}

}  // namespace qz
