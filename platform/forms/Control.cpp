/*
 * Implements what controls share: property conversion, the container tree, change notices,
 * effective state and the delivery of user input. A container that already has a form places its
 * children, so a tree is built from the form downwards. User actions test Reachable, run inside
 * the form's Dispatch, take the focus where they need it, then raise events and apply the
 * control's effect through virtual methods. Clicks, double clicks and keys also hold a counter
 * that refuses another of them on the same control meanwhile. PartsControl keeps a part number of
 * its own, so focus can move inside it while the form sees one focused control.
 */
#include "platform/forms/Control.h"

#include <cmath>
#include <stdexcept>

#include "platform/forms/Buttons.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

std::string_view KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Form:
            return "Form";
        case ControlKind::Label:
            return "Label";
        case ControlKind::TextBox:
            return "TextBox";
        case ControlKind::MaskedEdit:
            return "MaskedEdit";
        case ControlKind::ComboBox:
            return "ComboBox";
        case ControlKind::ListBox:
            return "ListBox";
        case ControlKind::CheckBox:
            return "CheckBox";
        case ControlKind::OptionButton:
            return "OptionButton";
        case ControlKind::CommandButton:
            return "CommandButton";
        case ControlKind::Frame:
            return "Frame";
        case ControlKind::TabSet:
            return "TabSet";
        case ControlKind::TabPage:
            return "TabPage";
        case ControlKind::PictureBox:
            return "PictureBox";
        case ControlKind::Image:
            return "Image";
        case ControlKind::ProgressBar:
            return "ProgressBar";
        case ControlKind::ScrollBar:
            return "ScrollBar";
        case ControlKind::DriveList:
            return "DriveList";
        case ControlKind::DirList:
            return "DirList";
        case ControlKind::FileList:
            return "FileList";
        case ControlKind::StatusBar:
            return "StatusBar";
        case ControlKind::Panel:
            return "Panel";
        case ControlKind::Menu:
            return "Menu";
        case ControlKind::Toolbar:
            return "Toolbar";
        case ControlKind::ToolbarButton:
            return "ToolbarButton";
        case ControlKind::ImageList:
            return "ImageList";
        case ControlKind::Grid:
            return "Grid";
        case ControlKind::GridColumn:
            return "GridColumn";
        case ControlKind::DataControl:
            return "DataControl";
        // The one kind whose text differs from its enumerator, so code comparing names must use
        // this spelling.
        case ControlKind::StatusBarKRM:
            return "BarradeEstadoKRM";
        case ControlKind::FormaDePagoKRM:
            return "FormaDePagoKRM";
        case ControlKind::UbigeoKRM:
            return "UbigeoKRM";
    }
    // Reached for a value that is no enumerator. The switch has no default label, so compilers can
    // warn when a new kind is not listed.
    return "Control";
}

// --- property values -----------------------------------------------------------------------

std::string PropValueText(const PropValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        // Fifteen significant digits hide binary rounding noise: 0.1 gives "0.1" and 2.0 gives
        // "2", without a decimal point.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

// True counts as -1, not 1, both as a bool and as the text "True" in any case; arithmetic on the
// result must allow for that sign.
double PropValueToDouble(const PropValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? -1 : 0;
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return *d;
    const std::string& s = std::get<std::string>(v);
    if (utf8::EqualNoCase(s, "True")) return -1;
    if (utf8::EqualNoCase(s, "False")) return 0;
    try {
        std::size_t used = 0;
        // stod reads a leading number and ignores the rest, so "12abc" gives 12. It throws for
        // text with no number, such as "" or "abc", and for one out of range; those become 0
        // below.
        double d = std::stod(s, &used);
        return d;
    } catch (...) {
        return 0;
    }
}

int PropValueToInt(const PropValue& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. A bool comes through
    // here too, so true gives -1.
    return static_cast<int>(std::lround(PropValueToDouble(v)));
}

bool PropValueToBool(const PropValue& v) {
    // Anything but zero is true: "0.5" is true, while "0" and text that holds no number are false.
    return PropValueToDouble(v) != 0;
}

PropertyBase::PropertyBase(Control* owner, const char* name) : owner_(owner), name_(name) {
    // The owner keeps a plain pointer, so a property must live as long as its control. Properties
    // register in the order they are constructed, which is the order FindProperty searches.
    owner->props_.push_back(this);
}

void PropertyBase::Changed() {
    owner_->NotifyChanged(name_);
}

// --- tree ----------------------------------------------------------------------------------

Control::Control() = default;
Control::~Control() = default;

std::string Control::FullName() const {
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::Place(Control& child, std::string name, int index) {
    // All three checks come before the first assignment, so a refused child and its container stay
    // as they were. The child's form_ doubles as the mark that it has been placed.
    if (!IsContainer()) throw std::logic_error(FullName() + " cannot hold controls");
    if (!form_) throw std::logic_error("declare " + FullName() + " in its form before its controls");
    if (child.form_) throw std::logic_error(child.FullName() + " is declared twice");
    child.name_ = std::move(name);
    child.index_ = index;
    child.container_ = this;
    // The container stores a pointer and does not own the child; the default destructor deletes no
    // children.
    children_.push_back(&child);
    // Registration comes last, when the child's name, index and container are already filled in.
    form_->Register(child);
}

PropertyBase* Control::FindProperty(std::string_view name) const {
    for (PropertyBase* p : props_)
        if (utf8::EqualNoCase(p->Name(), name)) return p;
    return nullptr;
}

int Control::Subscribe(Observer observer) {
    // Ids start at 1 and are not handed out again after Unsubscribe, so an old id cannot remove a
    // later observer.
    int id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Control::Unsubscribe(int id) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, hence the immediate return. An unknown id falls
            // through the loop without effect.
            observers_.erase(it);
            return;
        }
}

void Control::NotifyChanged(std::string_view property) {
    if (observers_.empty()) return;
    // Observers may subscribe or unsubscribe while being called, which would invalidate a loop
    // over observers_ itself. With the copy, one removed during the round is still called in it,
    // and one added waits for the next change.
    auto copy = observers_;
    for (auto& [id, fn] : copy) fn(*this, property);
}

// --- state ---------------------------------------------------------------------------------

bool Control::IsEffectivelyEnabled() const {
    // The walk includes the form, so disabling the form disables everything on it.
    for (const Control* c = this; c; c = c->container_) {
        if (!c->Enabled) return false;
        if (c->container_ && !c->container_->ChildrenEnabled()) return false;
    }
    return true;
}

bool Control::IsEffectivelyVisible() const {
    // Unlike the enabled test, this walk stops before the form: the form's own Visible does not
    // count, and controls on a hidden form can still be effectively visible.
    for (const Control* c = this; c && c != form_; c = c->container_) {
        if (!c->Visible) return false;
        if (c->container_ && !c->container_->ChildrenShown()) return false;
    }
    return true;
}

bool Control::CanReceiveFocus() const {
    // Does not ask whether the form is loaded; Reachable does, but leaves out whether the control
    // is focusable. User actions combine the two as they need.
    return form_ && IsFocusable() && IsEffectivelyEnabled() && IsEffectivelyVisible();
}

bool Control::Reachable() const {
    return form_ && form_->IsLoaded() && IsEffectivelyEnabled() && IsEffectivelyVisible();
}

bool Control::HasFocus() const {
    return form_ && form_->ActiveControl() == this;
}

Desktop* Control::FormDesktop() const {
    return form_ ? form_->GetDesktop() : nullptr;
}

// --- methods -------------------------------------------------------------------------------

bool Control::SetFocus() {
    if (!form_ || !CanReceiveFocus()) return false;
    // Stays false unless the dispatched action runs and the focus move succeeds; the user actions
    // below report their results in the same way.
    bool ok = false;
    form_->Dispatch([&] { ok = form_->MoveFocus(this); });
    return ok;
}

void Control::Move(int left, int top, int width, int height) {
    // kNotSet means "leave this one alone": Move(100, kNotSet, 300) changes Left and Width and
    // keeps Top and Height. Move therefore cannot reset a value to kNotSet.
    if (left != kNotSet) Left = left;
    if (top != kNotSet) Top = top;
    if (width != kNotSet) Width = width;
    if (height != kNotSet) Height = height;
}

void Control::Refresh() {
    // "Refresh" stands where a property name would, though no value has changed, so observers must
    // not expect to find a property by it.
    NotifyChanged("Refresh");
}

void Control::CopyDesignFrom(const Control& o) {
    // Each value is copied by hand, so a new common property is not carried over until it is added
    // here. Visible, TabIndex, AccessibleName and the event slots are not copied.
    Enabled = o.Enabled.get();
    Locked = o.Locked.get();
    BackColor = o.BackColor.get();
    ForeColor = o.ForeColor.get();
    TabStop = o.TabStop.get();
    Tag = o.Tag.get();
    ToolTipText = o.ToolTipText.get();
    FontBold = o.FontBold.get();
    FontName = o.FontName.get();
    FontSize = o.FontSize.get();
    Left = o.Left.get();
    Top = o.Top.get();
    Width = o.Width.get();
    Height = o.Height.get();
    HelpContextID = o.HelpContextID.get();
    CausesValidation = o.CausesValidation.get();
    MousePointer = o.MousePointer.get();
}

// --- user actions --------------------------------------------------------------------------

namespace {

// The key code of the key that types a character (0 when none is named).
int KeyCodeForChar(int ascii) {
    if (ascii >= 'a' && ascii <= 'z') return ascii - 32;
    if ((ascii >= 'A' && ascii <= 'Z') || (ascii >= '0' && ascii <= '9')) return ascii;
    // Control characters map back to their letter: 3 (Ctrl+C) gives 67, 'C'. Backspace, Tab and
    // Enter are 8, 9 and 13, in the same range, and keep their own codes through the switch.
    if (ascii >= 1 && ascii <= 26 && ascii != 8 && ascii != 9 && ascii != 13) return ascii + 64;
    switch (ascii) {
        case 8:
        case 9:
        case 13:
        case 27:
        case 32:
            return ascii;
        case '.':
            // Punctuation needs its own codes, because a character code can mean another key: '.'
            // is character 46, which as a key code is Delete.
            return 190;
        case ',':
            return 188;
        case '-':
            return 189;
        case '/':
            return 191;
        default:
            // With 0, KeySequence raises no KeyDown or KeyUp but still raises KeyPress, so
            // characters such as 'ñ' can be typed.
            return 0;
    }
}

// The character a key types, 0 for keys that type none.
int CharForKey(int keyCode, int shift) {
    bool ctrl = shift & vbCtrlMask, alt = shift & vbAltMask;
    if (alt) return 0;
    switch (keyCode) {
        case vbKeyBack:
        case vbKeyReturn:
        case vbKeyEscape:
        case vbKeySpace:
            return keyCode;
        default:
            break;
    }
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // The reverse of KeyCodeForChar: Ctrl with 67 ('C') gives 3. Without Ctrl, 67 gives 'C'
        // with Shift and 99, 'c', without.
        if (ctrl) return keyCode - 64;
        return (shift & vbShiftMask) ? keyCode : keyCode + 32;
    }
    // A digit key with Shift or Ctrl yields no character here, so KeySequence treats it as a key
    // with only its own effect.
    if (keyCode >= '0' && keyCode <= '9' && !ctrl && !(shift & vbShiftMask)) return keyCode;
    return 0;
}

}  // namespace

bool Control::TakeFocusForInput() {
    // A control that cannot hold the focus has none to take, so the input goes ahead; this lets
    // keys reach the form itself.
    if (!IsFocusable() || HasFocus()) return true;
    return form_->FocusTo(this, false, -1, FocusBy::Pointer);
}

void Control::RaiseKeyDown(int& keyCode, int shift) {
    // With KeyPreview the form's handler runs first on the same variable: it can change the code
    // for the control, or set 0 to keep it from the control. The test against this avoids raising
    // the event twice when the target is the form. KeyPress and KeyUp follow the same pattern.
    if (form_ != this && form_->KeyPreview) {
        Raise(form_->OnKeyDown, keyCode, shift);
        if (keyCode == 0) return;
    }
    Raise(OnKeyDown, keyCode, shift);
}

void Control::RaiseKeyPress(int& keyAscii) {
    if (form_ != this && form_->KeyPreview) {
        Raise(form_->OnKeyPress, keyAscii);
        if (keyAscii == 0) return;
    }
    Raise(OnKeyPress, keyAscii);
}

void Control::RaiseKeyUp(int& keyCode, int shift) {
    if (form_ != this && form_->KeyPreview) {
        Raise(form_->OnKeyUp, keyCode, shift);
        if (keyCode == 0) return;
    }
    Raise(OnKeyUp, keyCode, shift);
}

// KeyDown; KeyPress and the key's effect for a character (a KeyCode set to 0 in KeyDown does
// not stop the character, as in the original); the key's own effect for other keys (a KeyCode
// set to 0 does stop that); KeyUp.
void Control::KeySequence(int keyCode, int keyAscii, int shift) {
    // The key's own question, if it raises one (Form::KeepKeyAsked).
    class Typing {
      public:
        Typing(Form& f, Control& c) : f_(f), before_(f.BeginKey(c)) {}
        // Runs on every way out, including an exception from a handler, so a key sequence nested
        // inside a handler hands the form back the state that BeginKey returned.
        ~Typing() { f_.keyAsked_ = std::move(before_); }
        Typing(const Typing&) = delete;
        Typing& operator=(const Typing&) = delete;

      private:
        Form& f_;
        Form::KeyAsked before_;
    } typing(*form_, *this);
    // Handlers change copies, so a KeyDown that sets 0 does not suppress KeyUp, which starts again
    // from keyCode. For example, 'a' from UserKey raises KeyDown 65, KeyPress 97, applies 97, then
    // raises KeyUp 65.
    int down = keyCode;
    if (down) RaiseKeyDown(down, shift);
    if (down) ApplyShortcut(down, shift);
    if (keyAscii) {
        int ka = keyAscii;
        RaiseKeyPress(ka);
        if (ka) ApplyKey(ka);
    } else if (down) {
        ApplyKeyDown(down, shift);
    }
    form_->KeepKeyAsked();
    if (keyCode) {
        int up = keyCode;
        RaiseKeyUp(up, shift);
    }
}

bool Control::UserFocus(FocusBy by) {
    // Does not test UserActionUnderWay, so the focus can still move while a click or key procedure
    // of this control is running.
    if (!Reachable() || !IsFocusable()) return false;
    bool ok = false;
    form_->Dispatch([&] { ok = form_->FocusTo(this, false, -1, by); });
    return ok;
}

bool Control::UserClick() {
    if (!Reachable() || UserActionUnderWay()) return false;
    // Counts until the function returns, even by an exception. Its destructor writes to the
    // control, so a handler must not destroy the control during the action.
    UnderWay underWay(*this);
    bool done = false;
    form_->Dispatch([&] {
        if (IsFocusable() && !TakeFocusForInput()) return;
        // The control changes its state first, so the Click handler sees the new value. The action
        // counts as done even when ApplyClick says not to raise Click.
        if (ApplyClick()) Raise(OnClick);
        done = true;
    });
    return done;
}

bool Control::UserDblClick() {
    if (!Reachable() || UserActionUnderWay()) return false;
    UnderWay underWay(*this);
    bool done = false;
    form_->Dispatch([&] {
        if (IsFocusable() && !TakeFocusForInput()) return;
        // ApplyClick is not called here; a double click only raises its event.
        Raise(OnDblClick);
        done = true;
    });
    return done;
}

bool Control::UserKey(int keyAscii, int shift) {
    // Controls that cannot hold the focus refuse keys, except the form itself.
    if (!Reachable() || (!IsFocusable() && form_ != this) || UserActionUnderWay()) return false;
    UnderWay underWay(*this);
    bool done = false;
    form_->Dispatch([&] {
        if (!TakeFocusForInput()) return;
        KeySequence(KeyCodeForChar(keyAscii), keyAscii, shift);
        done = true;
    });
    return done;
}

bool Control::UserType(std::string_view text) {
    bool all = true;
    for (char32_t c : utf8::Decode(text)) {
        // Line feeds are dropped, so "\r\n" types one Enter and a lone "\n" types nothing.
        if (c == U'\n') continue;
        // UserKey stands left of the && so that it runs even after an earlier character was
        // refused; the result still reports that refusal. Empty text returns true.
        all = UserKey(c == U'\r' ? vbKeyReturn : static_cast<int>(c)) && all;
    }
    return all;
}

bool Control::UserPressKey(int keyCode, int shift) {
    if (!Reachable() || (!IsFocusable() && form_ != this) || UserActionUnderWay()) return false;
    UnderWay underWay(*this);
    bool done = false;
    form_->Dispatch([&] {
        // They move the innermost tab set that holds the focus, as a click on that tab would.
        const int step = TabSet::KeyStep(keyCode, shift);
        // A step of 0 skips the search. When no tab set holds the focus, Ctrl+Tab goes on to the
        // Tab test below.
        if (TabSet* tabs = step ? form_->TabSetWithFocus() : nullptr) {
            done = tabs->UserStepTab(step);
            return;
        }
        if (keyCode == vbKeyTab) {
            // Tab leaves before KeySequence, so it raises no KeyDown, KeyPress or KeyUp on the
            // control.
            done = form_->MoveToNextControl(shift & vbShiftMask);
            return;
        }
        if (!TakeFocusForInput()) return;
        KeySequence(keyCode, CharForKey(keyCode, shift), shift);
        done = true;
    });
    return done;
}

bool Control::UserMouseDown(int button, int shift, float x, float y) {
    if (!Reachable()) return false;
    bool done = false;
    form_->Dispatch([&] {
        // Only the left button moves the focus; other buttons raise MouseDown and leave it where
        // it is.
        if (button == vbLeftButton && IsFocusable() && !TakeFocusForInput()) return;
        Raise(OnMouseDown, button, shift, x, y);
        done = true;
    });
    return done;
}

bool Control::UserMouseUp(int button, int shift, float x, float y) {
    if (!Reachable()) return false;
    form_->Dispatch([&] { Raise(OnMouseUp, button, shift, x, y); });
    // True means the control was reachable, whether or not a handler is assigned. Releasing a
    // button does not take the focus.
    return true;
}

bool Control::UserMouseMove(int button, int shift, float x, float y) {
    if (!Reachable()) return false;
    form_->Dispatch([&] { Raise(OnMouseMove, button, shift, x, y); });
    return true;
}

// --- effects -------------------------------------------------------------------------------

void Control::ApplyKey(int keyAscii) {
    if (!form_) return;
    CommandButton* b = nullptr;
    if (keyAscii == vbKeyReturn) b = form_->DefaultButton();
    if (keyAscii == vbKeyEscape) b = form_->CancelButton();
    // A button that is itself the default or cancel button does not press itself from here.
    if (b && b != this) b->PressByKey();
}

void Control::ApplyKeyDown(int, int) {}

bool Control::ApplyClick() {
    return true;
}

// --- controls made of parts ----------------------------------------------------------------

int PartsControl::FocusPart() const {
    // The stored part may have been disabled since it was set, so it is tested on each call. If
    // part 2 no longer takes the focus, the first part that does is returned and part_ stays 2;
    // with none left the answer is 0.
    if (part_ >= 0 && part_ < PartCount() && PartTakesFocus(part_)) return part_;
    int first = NextPart(-1, false);
    return first < 0 ? 0 : first;
}

int PartsControl::NextPart(int part, bool backwards) const {
    // The search starts beside `part`, not on it: -1 forwards begins at part 0, and PartCount()
    // backwards begins at the last part.
    for (int p = backwards ? part - 1 : part + 1; p >= 0 && p < PartCount(); p += backwards ? -1 : 1)
        if (PartTakesFocus(p)) return p;
    return -1;
}

void PartsControl::SetPart(int part) {
    // Setting the same part again sends no notice, so observers hear "FocusPart" for real moves
    // only.
    if (part == part_) return;
    part_ = part;
    NotifyChanged("FocusPart");
}

bool PartsControl::TakeFocusForPart(int part) {
    if (!PartTakesFocus(part)) return false;  // a disabled part takes no input either
    // Coming from another control, the whole focus move goes through the form and carries the part
    // with it; when the control already has the focus, only the part changes.
    if (!HasFocus()) return GetForm()->MoveFocus(this, false, part);
    SetPart(part);
    return true;
}

bool PartsControl::UserFocusPart(int part) {
    // The range is checked before PartTakesFocus, so overrides are not asked from here about a
    // part that does not exist. TakeFocusForPart asks again when the dispatched action runs.
    if (!Reachable() || part < 0 || part >= PartCount() || !PartTakesFocus(part)) return false;
    bool ok = false;
    GetForm()->Dispatch([&] { ok = TakeFocusForPart(part); });
    return ok;
}

}  // namespace qz
