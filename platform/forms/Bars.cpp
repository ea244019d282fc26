#include "platform/forms/Bars.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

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
    return static_cast<int>(images_.size());
}

std::string ImageList::ImagePath(int index) const {
    if (index < 1 || index > ImageCount()) return {};
    return images_[index - 1].second;
}

std::string ImageList::ImagePath(std::string_view key) const {
    for (auto& [k, p] : images_)
        if (utf8::EqualNoCase(k, key)) return p;
    return {};
}

// --- Toolbar -------------------------------------------------------------------------------

Toolbar& ToolbarButton::Owner() const {
    return *static_cast<Toolbar*>(Container());
}

bool ToolbarButton::ApplyClick() {
    if (Style == 3 || Style == 4) return false;
    if (Style == 1) Value = Value == 0 ? 1 : 0;
    Toolbar& bar = Owner();
    Raise(bar.OnButtonClick, *this);
    return false;
}

ToolbarButton& Toolbar::AddButton(std::string caption, std::string key, int style, int image) {
    buttons_.push_back(std::make_unique<ToolbarButton>());
    ToolbarButton& b = *buttons_.back();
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
    if (index < 1 || index > ButtonCount()) return false;
    return Buttons(index).UserClick();
}

// --- StatusBar -----------------------------------------------------------------------------

Panel& StatusBar::AddPanel(std::string text, int width, std::string key) {
    panels_.push_back(std::make_unique<Panel>());
    Panel& p = *panels_.back();
    Place(p, Name() + ".Panels", static_cast<int>(panels_.size()));
    p.Text = std::move(text);
    p.Key = std::move(key);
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
    int lo = std::min(Min.get(), Max.get()), hi = std::max(Min.get(), Max.get());
    v = std::clamp(v, lo, hi);
    if (!Value.Assign(v)) return;
    InEvent(*this, [&] { Raise(OnChange); });
}

bool ScrollBar::UserScroll(int value) {
    if (!Reachable()) return false;
    GetForm()->Dispatch([&] { SetValue(value); });
    return true;
}

void ScrollBar::ApplyKeyDown(int keyCode, int) {
    switch (keyCode) {
        case vbKeyDown:
        case vbKeyRight:
            SetValue(Value + SmallChange);
            break;
        case vbKeyUp:
        case vbKeyLeft:
            SetValue(Value - SmallChange);
            break;
        case vbKeyPageDown:
            SetValue(Value + LargeChange);
            break;
        case vbKeyPageUp:
            SetValue(Value - LargeChange);
            break;
        case vbKeyHome:
            SetValue(Min);
            break;
        case vbKeyEnd:
            SetValue(Max);
            break;
        default:
            break;
    }
}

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
