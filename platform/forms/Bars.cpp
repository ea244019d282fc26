/*
 * Implements menus, image lists, toolbars, status bars and scroll bars. Toolbars and status bars
 * own their buttons and panels, number them from 1 and announce additions through NotifyChanged.
 * Toolbar clicks by mouse or key meet in the button's UserClick, and the event is raised on the
 * toolbar with the button as argument. Scroll bar input of every sort ends in SetValue, which
 * limits the value and raises OnChange only when it was really assigned.
 */
#include "platform/forms/Bars.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

// The cast is unchecked, so `other` must be a Menu.
void Menu::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const Menu&>(other);
    Caption = o.Caption.get();
    Checked = o.Checked.get();
}

// --- ImageList -----------------------------------------------------------------------------

int ImageList::AddImage(std::string path, std::string key) {
    images_.emplace_back(std::move(key), std::move(path));
    NotifyChanged("ListImages");
    // The new size is also the new image's index, since ImagePath counts from 1.
    return static_cast<int>(images_.size());
}

// An index outside 1 to ImageCount gives an empty path instead of an exception.
std::string ImageList::ImagePath(int index) const {
    if (index < 1 || index > ImageCount()) return {};
    return images_[index - 1].second;
}

std::string ImageList::ImagePath(std::string_view key) const {
    // Keys are not checked for duplicates when added; the earliest match wins.
    for (auto& [k, p] : images_)
        if (utf8::EqualNoCase(k, key)) return p;
    return {};
}

// --- Toolbar -------------------------------------------------------------------------------

Toolbar& ToolbarButton::Owner() const {
    // Unchecked cast: the button's container has to be a Toolbar. AddButton calls Place on each
    // button before handing it out.
    return *static_cast<Toolbar*>(Container());
}

// Styles 3 and 4 are passed over here just as ApplyClick ignores them. A button must also have
// something to show: a caption, a key or an image.
bool ToolbarButton::TakesFocus() const {
    const bool shows = !Caption->empty() || !Key->empty() || Image > 0;
    return Visible && Enabled && Style != 3 && Style != 4 && shows;
}

bool ToolbarButton::ApplyClick() {
    if (Style == 3 || Style == 4) return false;
    // Flips before the event is raised, so the handler already reads the new state. Any value
    // other than 0 turns into 0.
    if (Style == 1) Value = Value == 0 ? 1 : 0;
    Toolbar& bar = Owner();
    Raise(bar.OnButtonClick, *this);
    return false;
}

ToolbarButton& Toolbar::AddButton(std::string caption, std::string key, int style, int image) {
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    buttons_.push_back(std::make_unique<ToolbarButton>());
    ToolbarButton& b = *buttons_.back();
    // Runs after the push, so the size is already this button's index, counted from 1.
    Place(b, Name() + ".Buttons", static_cast<int>(buttons_.size()));
    b.Caption = std::move(caption);
    b.Key = std::move(key);
    b.Style = style;
    b.Image = image;
    NotifyChanged("Buttons");
    return b;
}

ToolbarButton& Toolbar::Buttons(int index) const {
    if (index < 1 || index > ButtonCount())
        throw std::out_of_range(FullName() + ": no button " + std::to_string(index));
    return *buttons_[index - 1];
}

bool Toolbar::UserClickButton(int index) {
    // Checked here because Buttons throws: a click on a button that does not exist just returns
    // false.
    if (index < 1 || index > ButtonCount()) return false;
    return Buttons(index).UserClick();
}

// Searches from the button after `from` in the direction of `step`, wraps round the ends and tries
// `from` itself last. Gives 0 when no button takes the focus or the bar is empty.
int Toolbar::NextFocusButton(int from, int step) const {
    const int n = ButtonCount();
    for (int i = 1; i <= n; ++i) {
        // The remainder can be negative, hence the added n. With 4 buttons, from 1 and step -1: -1
        // becomes 3, which is button 4.
        const int b = ((from - 1 + step * i) % n + n) % n + 1;
        if (Buttons(b).TakesFocus()) return b;
    }
    return 0;
}

// The remembered button may have been hidden or disabled since. Then the first usable one stands
// in, found by stepping on from the last button; focusButton_ itself is left as it was.
int Toolbar::FocusButton() const {
    if (focusButton_ >= 1 && focusButton_ <= ButtonCount() && Buttons(focusButton_).TakesFocus())
        return focusButton_;
    return NextFocusButton(ButtonCount(), 1);
}

void Toolbar::ApplyKeyDown(int keyCode, int) {
    const int n = ButtonCount();
    int to = 0;
    switch (keyCode) {
        case vbKeyRight:
            to = NextFocusButton(FocusButton(), 1);
            break;
        case vbKeyLeft:
            to = NextFocusButton(FocusButton(), -1);
            break;
        case vbKeyHome:
            // Stepping forward from the last button wraps to the first; End does the reverse.
            to = NextFocusButton(n, 1);
            break;
        case vbKeyEnd:
            to = NextFocusButton(1, -1);
            break;
        default:
            return;
    }
    if (to == 0 || to == focusButton_) return;
    focusButton_ = to;
    NotifyChanged("FocusButton");
}

void Toolbar::ApplyKey(int keyAscii) {
    // Space and Return click the focused button and go no further, even when there is none; other
    // keys get the base handling.
    if (keyAscii != vbKeySpace && keyAscii != vbKeyReturn) return Control::ApplyKey(keyAscii);
    if (const int b = FocusButton()) Buttons(b).UserClick();
}

// --- StatusBar -----------------------------------------------------------------------------

Panel& StatusBar::AddPanel(std::string text, int width, std::string key) {
    panels_.push_back(std::make_unique<Panel>());
    Panel& p = *panels_.back();
    Place(p, Name() + ".Panels", static_cast<int>(panels_.size()));
    p.Text = std::move(text);
    p.Key = std::move(key);
    // kNotSet leaves the width a Panel starts with.
    if (width != kNotSet) p.Width = width;
    NotifyChanged("Panels");
    return p;
}

Panel& StatusBar::Panels(int index) const {
    if (index < 1 || index > PanelCount())
        throw std::out_of_range(FullName() + ": no panel " + std::to_string(index));
    return *panels_[index - 1];
}

// --- ScrollBar -----------------------------------------------------------------------------

void ScrollBar::SetValue(int v) {
    // Min may be greater than Max, and std::clamp needs its bounds in order. With Min 100 and Max
    // 0, a value of 120 becomes 100.
    int lo = std::min(Min.get(), Max.get()), hi = std::max(Min.get(), Max.get());
    v = std::clamp(v, lo, hi);
    if (!Value.Assign(v)) return;
    InEvent(*this, [&] { Raise(OnChange); });
}

// True means that the scroll was delivered, not that the value changed: at the end of the range it
// can stay the same.
bool ScrollBar::UserScroll(int value) {
    if (!Reachable()) return false;
    GetForm()->Dispatch([&] { SetValue(value); });
    return true;
}

bool ScrollBar::UserScrollKey(int keyCode) {
    const std::optional<int> v = KeyValue(keyCode);
    // Tests whether the key has a target at all; a target of 0 still scrolls.
    return v && UserScroll(*v);
}

bool ScrollBar::UserScrollLines(int lines) {
    // Negative counts go back. From 50 with SmallChange 10, 3 lines ask for 80.
    return UserScroll(Value + lines * SmallChange);
}

// Gives the target before limiting; SetValue does that. From 95 with LargeChange 10 and Max 100,
// Page Down asks for 105 and ends at 100.
std::optional<int> ScrollBar::KeyValue(int keyCode) const {
    switch (keyCode) {
        case vbKeyDown:
        case vbKeyRight:
            return Value + SmallChange;
        case vbKeyUp:
        case vbKeyLeft:
            return Value - SmallChange;
        case vbKeyPageDown:
            return Value + LargeChange;
        case vbKeyPageUp:
            return Value - LargeChange;
        case vbKeyHome:
            return Min.get();
        case vbKeyEnd:
            return Max.get();
        default:
            return std::nullopt;
    }
}

void ScrollBar::ApplyKeyDown(int keyCode, int) {
    if (const std::optional<int> v = KeyValue(keyCode)) SetValue(*v);
}

// `other` must be a ScrollBar. The current Value is not among the properties copied here.
void ScrollBar::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const ScrollBar&>(other);
    Vertical = o.Vertical.get();
    Min = o.Min.get();
    Max = o.Max.get();
    SmallChange = o.SmallChange.get();
    LargeChange = o.LargeChange.get();
}

}  // namespace qz
