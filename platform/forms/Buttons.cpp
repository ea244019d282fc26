/*
 * Turns clicks, keys and assignments to Value into state changes and Click events for three kinds
 * of button. An assignment to Value runs the class's SetValue, which stores through Value.Assign,
 * so the setter does not run again, and then raises OnClick inside InEvent. Clicks and the space
 * bar on check boxes and option buttons reach the same SetValue through ApplyClick.
 */
#include "platform/forms/Buttons.h"

#include "platform/forms/Form.h"

namespace qz {

// --- CommandButton -------------------------------------------------------------------------

void CommandButton::PressByKey() {
    // A key that arrives while a user action is still being handled is dropped; underWay marks
    // this one until the Click handlers return.
    if (UserActionUnderWay()) return;
    UnderWay underWay(*this);
    InEvent(*this, [&] { Raise(OnClick); });
}

void CommandButton::SetValue(bool v) {
    // True is never stored, so each later assignment of True clicks again.
    if (!v) return;
    InEvent(*this, [&] { Raise(OnClick); });
}

void CommandButton::ApplyKey(int keyAscii) {
    if (keyAscii == vbKeyReturn || keyAscii == vbKeySpace) {
        Raise(OnClick);
        return;
    }
    Control::ApplyKey(keyAscii);
}

void CommandButton::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const CommandButton&>(other);
    Caption = o.Caption.get();
    Picture = o.Picture.get();
}

// --- CheckBox ------------------------------------------------------------------------------

void CheckBox::SetValue(int v) {
    // Values outside 0 to 2 are stored as unchecked: 3 or -1 becomes 0.
    if (v < vbUnchecked || v > vbGrayed) v = vbUnchecked;
    if (!Value.Assign(v)) return;
    InEvent(*this, [&] { Raise(OnClick); });
}

bool CheckBox::ApplyClick() {
    SetValue(Value == vbUnchecked ? vbChecked : vbUnchecked);
    // False, because SetValue has already raised Click.
    return false;
}

void CheckBox::ApplyKey(int keyAscii) {
    if (keyAscii == vbKeySpace) {
        ApplyClick();
        return;
    }
    Control::ApplyKey(keyAscii);
}

void CheckBox::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const CheckBox&>(other);
    Caption = o.Caption.get();
    Alignment = o.Alignment.get();
}

// --- OptionButton --------------------------------------------------------------------------

std::vector<OptionButton*> OptionButton::Group() const {
    std::vector<OptionButton*> g;
    if (!Container()) return g;
    for (Control* c : Container()->Children())
        if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this) g.push_back(o);
    return g;
}

void OptionButton::SetValue(bool v) {
    if (!v) {
        Value.Assign(false);
        return;
    }
    if (Value) return;
    // The others are cleared through Assign, which skips their Click, and before this one raises
    // its own, so its handlers see a single button chosen.
    for (OptionButton* o : Group()) o->Value.Assign(false);
    Value.Assign(true);
    InEvent(*this, [&] { Raise(OnClick); });
}

bool OptionButton::ApplyClick() {
    SetValue(true);
    return false;
}

void OptionButton::ApplyKey(int keyAscii) {
    if (keyAscii == vbKeySpace) {
        ApplyClick();
        return;
    }
    Control::ApplyKey(keyAscii);
}

void OptionButton::ApplyKeyDown(int keyCode, int) {
    bool forward = keyCode == vbKeyDown || keyCode == vbKeyRight;
    bool back = keyCode == vbKeyUp || keyCode == vbKeyLeft;
    if (!forward && !back) return;
    std::vector<OptionButton*> all;
    for (Control* c : Container()->Children())
        if (auto* o = dynamic_cast<OptionButton*>(c)) all.push_back(o);
    int n = static_cast<int>(all.size()), pos = 0;
    for (int i = 0; i < n; ++i)
        if (all[i] == this) pos = i;
    for (int step = 1; step < n; ++step) {
        // Wraps both ways: with four buttons, going back from position 0 gives (-1 % 4 + 4) % 4 =
        // 3.
        OptionButton* o = all[((forward ? pos + step : pos - step) % n + n) % n];
        if (!o->CanReceiveFocus()) continue;
        // The button is chosen only once the focus has moved to it; if the move is refused, the
        // search ends with the old choice kept.
        if (GetForm()->MoveFocus(o)) o->SetValue(true);
        return;
    }
}

void OptionButton::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const OptionButton&>(other);
    Caption = o.Caption.get();
    Alignment = o.Alignment.get();
}

}  // namespace qz
