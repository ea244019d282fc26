/*
 * Implements the containers: which tab of a set is current, and how picture boxes pass keys and
 * the wheel to their scroll bars. Tab changes from code, from the user and from hiding the current
 * tab meet in SetTab, which updates Tab and Caption before raising Click. User choices pass
 * through ChooseTab, which adds the focus handling around it. Pages hold no state of their own
 * about being shown or enabled; they ask the owning tab set.
 */
#include "platform/forms/Containers.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/Bars.h"
#include "platform/forms/Form.h"

namespace qz {

void Frame::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const Frame&>(other);
    Caption = o.Caption.get();
    BorderStyle = o.BorderStyle.get();
}

// --- TabSet --------------------------------------------------------------------------------

bool TabPage::ChildrenShown() const {
    // The second test matters when the last visible tab is hidden: Tab then stays on it, yet its
    // controls must not show.
    return owner_->Tab == pageIndex_ && owner_->TabVisible(pageIndex_);
}

bool TabPage::ChildrenEnabled() const {
    return owner_->TabEnabled(pageIndex_);
}

TabPage& TabSet::AddTab(std::string caption) {
    int i = static_cast<int>(tabs_.size());
    TabInfo t;
    t.caption = std::move(caption);
    t.page = std::make_unique<TabPage>();
    t.page->owner_ = this;
    t.page->pageIndex_ = i;
    tabs_.push_back(std::move(t));
    // The page is allocated on its own, so this reference stays valid when tabs_ grows and moves
    // its entries.
    TabPage& p = *tabs_.back().page;
    Place(p, Name() + ".Page", i);
    // Assign stores the count without running SetTabs, which itself calls AddTab.
    Tabs.Assign(static_cast<int>(tabs_.size()));
    if (i == Tab) Caption.Assign(tabs_[i].caption);
    NotifyChanged("TabCaption");
    return p;
}

// Only grows the set: from two tabs, n = 4 adds "Tab 2" and "Tab 3", while a smaller n changes
// nothing.
void TabSet::SetTabs(int n) {
    while (static_cast<int>(tabs_.size()) < n) AddTab("Tab " + std::to_string(tabs_.size()));
    // Tabs are not removed: their pages hold controls declared on them.
}

TabPage& TabSet::Page(int index) const {
    // Throws where the caption and state getters return a default, since there is no page to refer
    // to.
    if (index < 0 || index >= static_cast<int>(tabs_.size()))
        throw std::out_of_range(FullName() + ": no tab " + std::to_string(index));
    return *tabs_[index].page;
}

std::string TabSet::TabCaption(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return {};
    return tabs_[index].caption;
}

void TabSet::SetTabCaption(int index, std::string caption) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    tabs_[index].caption = std::move(caption);
    if (index == Tab) Caption.Assign(tabs_[index].caption);
    NotifyChanged("TabCaption");
}

bool TabSet::TabVisible(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) && tabs_[index].visible;
}

bool TabSet::TabEnabled(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) && tabs_[index].enabled;
}

void TabSet::SetTabVisible(int index, bool visible) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || tabs_[index].visible == visible) return;
    tabs_[index].visible = visible;
    NotifyChanged("TabVisible");
    if (visible || index != Tab) return;
    int n = static_cast<int>(tabs_.size());
    // Looks right first, then left: with tab 1 of 0 to 3 hidden and 2 already hidden, 3 becomes
    // current. If no tab is visible, Tab keeps its value.
    for (int i = index + 1; i < n; ++i)
        if (tabs_[i].visible) return SetTab(i);
    for (int i = index - 1; i >= 0; --i)
        if (tabs_[i].visible) return SetTab(i);
}

void TabSet::SetTabEnabled(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || tabs_[index].enabled == enabled) return;
    tabs_[index].enabled = enabled;
    NotifyChanged("TabEnabled");
}

std::function<void()> TabSet::KeepState() {
    struct Was {
        std::string caption;
        bool visible, enabled;
    };
    std::vector<Was> was;
    for (const TabInfo& t : tabs_) was.push_back({t.caption, t.visible, t.enabled});
    // The returned function keeps copies of the state but also this pointer, so it must not be
    // called after the tab set is gone. It writes the fields directly, so restoring visibility
    // neither switches tabs nor raises Click.
    return [this, was] {
        // Tabs added since the state was taken are left as they are.
        const std::size_t n = std::min(was.size(), tabs_.size());
        for (std::size_t i = 0; i < n; ++i) {
            TabInfo& t = tabs_[i];
            if (t.caption != was[i].caption) {
                t.caption = was[i].caption;
                NotifyChanged("TabCaption");
            }
            if (t.visible != was[i].visible) {
                t.visible = was[i].visible;
                NotifyChanged("TabVisible");
            }
            if (t.enabled != was[i].enabled) {
                t.enabled = was[i].enabled;
                NotifyChanged("TabEnabled");
            }
        }
    };
}

void TabSet::SetTab(int v) {
    if (v < 0 || v >= static_cast<int>(tabs_.size()) || v == Tab) return;
    int previous = Tab;
    // Tab and Caption are both updated before Click, so a handler sees the new tab and gets the
    // old index as its argument.
    Tab.Assign(v);
    Caption.Assign(tabs_[v].caption);
    InEvent(*this, [&] { Raise(OnClick, previous); });
}

bool TabSet::UserSelectTab(int index) {
    if (!Reachable() || !TabVisible(index) || !TabEnabled(index)) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        // The tab changes first, then the tab set takes the focus, so that its GotFocus sees
        // the new tab; the Validate of the control that had the focus still comes before
        // both, and a Click that sent the focus elsewhere keeps it there.
        Form& form = *GetForm();
        Control* from = form.ActiveControl();
        if (from && from != this && CausesValidation) {
            bool cancel = false;
            Raise(from->OnValidate, cancel);
            // A cancelled Validate leaves the tab unchanged and makes UserSelectTab return false.
            if (cancel) return;
        }
        ChooseTab(index);
        done = true;
        // A Click that refused the tab (brought another back) leaves the focus where it was.
        if (Tab != index) return;
        // When the tab set already had the focus, ChooseTab has dealt with GotFocus, so only a
        // focus coming from elsewhere is moved here.
        if (form.ActiveControl() == from && from != this && CanReceiveFocus()) form.MoveFocus(this, true);
    });
    return done;
}

void TabSet::ChooseTab(int index) {
    Form& form = *GetForm();
    // Taken before SetTab, because a Click handler may move the focus; GotFocus runs only if the
    // strip had the focus before and still has it.
    const bool focused = form.ActiveControl() == this;
    const int before = Tab;
    SetTab(index);
    if (focused && index != before && form.ActiveControl() == this && CanReceiveFocus())
        form.RaiseGotFocus(*this, true);
}

int TabSet::KeyStep(int keyCode, int shift) {
    if (!(shift & vbCtrlMask) || (shift & vbAltMask)) return 0;
    if (keyCode == vbKeyTab) return shift & vbShiftMask ? -1 : 1;
    // Shift reverses only Ctrl+Tab; with PageUp or PageDown it makes the key one that is not
    // taken.
    if (shift & vbShiftMask) return 0;
    return keyCode == vbKeyPageDown ? 1 : keyCode == vbKeyPageUp ? -1 : 0;
}

bool TabSet::UserStepTab(int step) {
    const int next = NextTab(step, true);
    return next >= 0 && UserSelectTab(next);
}

int TabSet::NextTab(int step, bool wrap) const {
    const int n = static_cast<int>(tabs_.size());
    for (int k = 1; k < n; ++k) {
        int i = Tab + k * step;
        // With four tabs, a step of 1 from tab 3 wraps to 0 and a step of -1 from tab 0 wraps to
        // 3. As k stops below n, the current tab is never returned.
        if (wrap) i = (i % n + n) % n;
        if (i < 0 || i >= n) break;
        if (tabs_[i].visible && tabs_[i].enabled) return i;
    }
    return -1;
}

void TabSet::ApplyKeyDown(int keyCode, int) {
    int step = keyCode == vbKeyRight ? 1 : keyCode == vbKeyLeft ? -1 : 0;
    if (step == 0) return;
    // The strip has the focus when it gets this key, so the tab is chosen without the Validate and
    // focus move of UserSelectTab.
    if (int next = NextTab(step, false); next >= 0) ChooseTab(next);
}

// --- PictureBox ----------------------------------------------------------------------------

PictureBox::PictureBox() {
    canvas_.onChange = [this] { NotifyChanged("Drawing"); };
}

bool PictureBox::UserResize(int scaleWidth, int scaleHeight) {
    // Until a size is stored, this compares with Width and Height, so being shown at the design
    // size raises no Resize.
    if (scaleWidth == ScaleWidth() && scaleHeight == ScaleHeight()) return false;
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
    InEvent(*this, [&] { Raise(OnResize); });
    return true;
}

// The box only points to the bars and does not own them, so they must outlive its use of them.
void PictureBox::ScrolledBy(ScrollBar* vertical, ScrollBar* horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
}

const PictureBox* PictureBox::Scrolled() const {
    // Starts at this box and goes outwards; a box counts as soon as it has one of the two bars.
    for (const Control* c = this; c; c = c->Container())
        if (auto* box = dynamic_cast<const PictureBox*>(c); box && (box->vertical_ || box->horizontal_))
            return box;
    return nullptr;
}

bool PictureBox::UserWheel(int lines, bool horizontal) {
    const PictureBox* box = Scrolled();
    ScrollBar* bar = !box ? nullptr : horizontal ? box->horizontal_ : box->vertical_;
    return bar && Reachable() && bar->UserScrollLines(lines);
}

void PictureBox::ApplyKeyDown(int keyCode, int) {
    const PictureBox* box = Scrolled();
    if (!box) return;
    const bool across = keyCode == vbKeyLeft || keyCode == vbKeyRight;
    ScrollBar* bar = across ? box->horizontal_ : box->vertical_;
    if (!bar) return;
    // A page is a screenful less a line, so that the line at the foot stays in view at the top.
    if (keyCode == vbKeyPageDown || keyCode == vbKeyPageUp) {
        // A height of 3000 with a small change of 200 gives a page of 2800; at a height of 300 the
        // difference is 100, so the page is raised to 200 and never falls below one small change.
        const int page = std::max(bar->SmallChange.get(), box->ScaleHeight() - bar->SmallChange.get());
        bar->UserScroll(bar->Value + (keyCode == vbKeyPageDown ? page : -page));
        return;
    }
    // Home and End land here with the vertical bar, as only Left and Right select the horizontal
    // one.
    bar->UserScrollKey(keyCode);
}

void PictureBox::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    // The cast is unchecked, so other must be a PictureBox. The drawing, the bars and the shown
    // size are not copied here.
    auto& o = static_cast<const PictureBox&>(other);
    AutoRedraw = o.AutoRedraw.get();
    Picture = o.Picture.get();
    BorderStyle = o.BorderStyle.get();
    Align = o.Align.get();
    AutoSize = o.AutoSize.get();
}

void Image::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const Image&>(other);
    Picture = o.Picture.get();
    Stretch = o.Stretch.get();
}

}  // namespace qz
