/*
 * Runs a form's life: it registers controls, raises the load, activation and unload events, and
 * decides which control has the focus. Focus moves go through FocusTo, which looks at active_
 * again after the handlers it raises, because any of them may have moved the focus. Tabs and
 * activations asked for while depth_ is above zero wait in pending fields until EndOfEvent drains
 * them through DoEvents. Several routes remember selectionsByCode_ before running handlers and
 * select a text box's content afterwards only if that count is unchanged. FormSnapshot, at the
 * end, records property values and puts them back.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/forms/Buttons.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextControls.h"
#include "platform/text/Utf8.h"

namespace qz {

// The strip held for the scope; the one held before comes back after it.
class Form::Holding {
  public:
    Holding(HeldStrip& held, HeldStrip now) : held_(held), before_(std::exchange(held, now)) {}
    ~Holding() { held_ = before_; }
    // A copy would put the earlier strip back a second time, at the wrong moment.
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

  private:
    HeldStrip& held_;
    HeldStrip before_;
};

Form::Form(std::string name) {
    name_ = std::move(name);
    // The form is a control too and counts as its own form.
    form_ = this;
    Visible.Assign(false);
}

Form::~Form() {
    if (desktop_) {
        Desktop* d = desktop_;
        d->Forget(*this);
        d->FormGone(*this);
    }
}

void Form::Register(Control& c) {
    c.form_ = this;
    // The serial number settles the order in TabOrder when two controls share a TabIndex, which
    // code may change later.
    c.serial_ = nextSerial_++;
    c.TabIndex.Assign(nextTabIndex_++);
    all_.push_back(&c);
}

void Form::Remove(Control& c, std::unique_ptr<Control> owned) {
    // Children go first, and over a copy, because each inner Remove erases its control from
    // c.children_.
    for (Control* child : std::vector<Control*>(c.children_)) Remove(*child, nullptr);
    if (active_ == &c) active_ = nullptr;
    if (keysAsked_ == &c) keysAsked_ = nullptr;
    if (exitButton_ == &c) exitButton_ = nullptr;
    // Observers are told while the control still has its form and container, but after the form
    // has dropped its own pointers to it.
    NotifyStructure(c, false);
    all_.erase(std::remove(all_.begin(), all_.end(), &c), all_.end());
    if (c.container_) {
        auto& sib = c.container_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &c), sib.end());
    }
    c.container_ = nullptr;
    c.form_ = nullptr;
    // A control removed during an event may be the one whose handler is running, so it is kept
    // alive until EndOfEvent clears retired_. Outside an event it is destroyed on return.
    if (owned && depth_ > 0) retired_.push_back(std::move(owned));
}

void Form::NotifyStructure(Control& c, bool added) {
    // The copy lets an observer subscribe or unsubscribe during the round. One removed midway is
    // still called this time.
    auto copy = structureObservers_;
    for (auto& [id, fn] : copy) fn(c, added);
}

int Form::SubscribeStructure(StructureObserver observer) {
    int id = nextStructureObserver_++;
    structureObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Form::UnsubscribeStructure(int id) {
    std::erase_if(structureObservers_, [id](auto& p) { return p.first == id; });
}

// --- life cycle ----------------------------------------------------------------------------

void Form::Load() {
    if (loaded_) return;
    // Set before the event, so a Load handler that calls Load again returns at once.
    loaded_ = true;
    Dispatch([&] { Raise(OnLoad); });
}

bool Form::Unload(int unloadMode) {
    if (!loaded_) {
        Visible = false;
        return true;
    }
    bool done = false;
    Dispatch([&] {
        int cancel = 0;
        Raise(OnQueryUnload, cancel, unloadMode);
        // Either handler can keep the form open. A refusal here also means that Unload is not
        // raised, and the state below stays as it was.
        if (cancel) return;
        Raise(OnUnload, cancel);
        if (cancel) return;
        done = true;
    });
    if (!done) return false;
    loaded_ = false;
    pendingTabs_ = 0;
    pendingActivate_ = false;
    if (active_) {
        // Closing takes the focus away without Validate or LostFocus.
        active_ = nullptr;
        NotifyChanged("ActiveControl");
    }
    Visible = false;
    return true;
}

bool Form::RequestClose(int mode) {
    if (!loaded_) return true;
    // A request is refused while an event runs or while the exit button is already being pressed
    // for an earlier one.
    if (depth_ > 0 || closingOnRequest_) return false;
    if (!exitButton_) return Unload(mode);
    if (!exitButton_->Reachable() || exitButton_->UserActionUnderWay()) return false;
    closingOnRequest_ = true;
    try {
        // With an exit button, closing means pressing it, so its own Click decides. The result is
        // true only if the form ended up unloaded.
        exitButton_->PressByKey();
    } catch (...) {
        closingOnRequest_ = false;
        throw;
    }
    closingOnRequest_ = false;
    return !loaded_;
}

bool Form::UserClose() {
    if (!ControlBox) return false;
    return RequestClose(vbFormControlMenu);
}

void Form::Hide() {
    Visible = false;
}

void Form::Show(int modal) {
    if (!desktop_) throw std::logic_error("form " + Name() + " has no desktop to show it on");
    if (modal == vbModal)
        desktop_->ShowModal(*this);
    else
        desktop_->ShowModeless(*this);
}

void Form::ShowInternal() {
    Visible = true;
    const int placed = selectionsByCode_;
    Dispatch([&] {
        Raise(OnResize);
        // Resize and Activate handlers may unload or hide the form, so this is tested after each
        // of them. FocusFirst then acts only if no handler has given the focus.
        if (!loaded_ || !Visible) return;
        Raise(OnActivate);
        if (!loaded_ || !Visible) return;
        if (!active_) FocusFirst();
        SelectFocusedText(placed);
    });
}

void Form::Reactivate() {
    pendingActivate_ = true;
    // Within an event the flag waits for EndOfEvent; otherwise Activate follows immediately.
    if (depth_ == 0) EndOfEvent();
}

bool Form::UserResize(int width, int height) {
    if (!loaded_) return false;
    Dispatch([&] {
        Width = width;
        Height = height;
        Raise(OnResize);
    });
    return true;
}

// --- focus ---------------------------------------------------------------------------------

bool Form::MoveFocus(Control* to, bool validated, int part) {
    return FocusTo(to, validated, part, FocusBy::Program);
}

// Runs a list's choice made by keys without letting its Click take the focus away. While keysList_
// is set, FocusTo refuses to leave a list that can still hold the focus and notes the wanted
// control in keysAsked_.
void Form::KeysChoose(Control& list, const std::function<void()>& choose) {
    struct Restore {
        Form& f;
        Control* list;
        Control* asked;
        int tabs;
        // The destructor also covers exceptions and nested calls. If no Tab was waiting and the
        // Click sent one, pendingTabs_ goes from 1 back to 0.
        ~Restore() {
            f.keysList_ = list;
            f.keysAsked_ = asked;
            f.pendingTabs_ = tabs;  // the Tabs the Click sent
        }
    };
    Dispatch([&] {
        Control* asked = nullptr;
        {
            Restore restore{*this, std::exchange(keysList_, &list), std::exchange(keysAsked_, nullptr),
                            pendingTabs_};
            choose();
            asked = keysAsked_;
        }
        // The Click left the list unable to hold the focus: it goes where the Click asked.
        if (asked && active_ == &list && !list.CanReceiveFocus()) MoveFocus(asked);
    });
}

bool Form::KeptInList() const {
    return keysList_ && active_ == keysList_ && keysList_->CanReceiveFocus();
}

void Form::SelectFocusedText(int placed) {
    auto* box = dynamic_cast<TextEditControl*>(active_);
    // A different count means that code placed a selection since `placed` was read, and that
    // selection is left alone.
    if (box && box->SelectsOnFocus() && selectionsByCode_ == placed && box->Reachable()) box->SelectAll();
}

void Form::SelectFocusedText() {
    SelectFocusedText(selectionsByCode_);
}

// Starts a record of the text before the key and returns the previous record, so that the caller
// can put it back after a nested key.
Form::KeyAsked Form::BeginKey(Control& c) {
    KeyAsked now;
    now.control = &c;
    if (auto* box = dynamic_cast<TextEditControl*>(&c)) now.before = box->Text.get();
    return std::exchange(keyAsked_, std::move(now));
}

void Form::NoteKeyAsked() {
    auto* box = dynamic_cast<TextEditControl*>(active_);
    // Only a box whose text has changed since BeginKey is recorded.
    if (!box || box != keyAsked_.control || box->Text.get() == keyAsked_.before) return;
    keyAsked_.asked = true;
    keyAsked_.text = box->Text.get();
    keyAsked_.start = box->SelStart;
    keyAsked_.length = box->SelLength;
    keyAsked_.placed = selectionsByCode_;
}

void Form::KeepKeyAsked() {
    if (!keyAsked_.asked) return;
    // Cleared first, so a record is used once. The selection comes back only if the same box still
    // has the focus with the same text, and code has placed no selection since.
    keyAsked_.asked = false;
    auto* box = dynamic_cast<TextEditControl*>(active_);
    if (box && box == keyAsked_.control && box->Text.get() == keyAsked_.text &&
        selectionsByCode_ == keyAsked_.placed)
        box->UserSelectText(keyAsked_.start, keyAsked_.length);
}

bool Form::FocusTo(Control* to, bool validated, int part, FocusBy by) {
    const bool byTabKey = by == FocusBy::TabKey;
    auto* parts = dynamic_cast<PartsControl*>(to);
    if (to == active_) {
        if (parts && part >= 0) parts->SetPart(part);
        return true;
    }
    if (!to) {
        active_ = nullptr;
        NotifyChanged("ActiveControl");
        return true;
    }
    // These refusals come before any event is raised, so a refused move has no side effects.
    if (to->form_ != this || !to->CanReceiveFocus() || KeptOnStrip(*to)) return false;
    if (KeptInList()) {
        keysAsked_ = to;
        return false;
    }
    Control* from = active_;
    if (auto* combo = dynamic_cast<ComboBox*>(from)) {
        // The typed entry is settled before Validate and LostFocus, so their handlers see the
        // chosen one.
        combo->ChooseTypedEntry();
        if (active_ != from) return active_ == to;  // its Click moved the focus
    }
    // The target decides whether the old control is validated: a button with CausesValidation off
    // can be reached from a box holding a refused value.
    if (from && to->CausesValidation && !validated) {
        bool cancel = false;
        const int placed = selectionsByCode_;
        Raise(from->OnValidate, cancel);
        if (cancel) {
            // A refused value is typed over once the focus stays with it.
            if (active_ == from) SelectFocusedText(placed);
            return false;
        }
        if (active_ != from) return active_ == to;  // the handler moved the focus itself
    }
    // The focus changes before LostFocus runs, so that handler already finds the new control
    // active. If it moves the focus on, the GotFocus part below is skipped for `to`.
    active_ = to;
    if (parts) parts->part_ = part >= 0 ? part : parts->NextPart(-1, false);
    if (from) {
        Raise(from->OnLostFocus);
        from->NotifyChanged("Focus");
    }
    if (active_ == to) {
        to->NotifyChanged("Focus");
        NotifyChanged("ActiveControl");
        // A box that the keyboard or the program gives the focus has its whole text selected
        // once its GotFocus has run (which may rewrite the text), so that typing replaces it; a
        // GotFocus that places the caret or the selection itself has the last word, and a click
        // keeps the caret it places.
        const int placed = selectionsByCode_;
        // A tab set reached with the Tab key keeps the focus on its strip, where the arrows
        // change the tab: its GotFocus cannot send the focus on into the tab it shows.
        RaiseGotFocus(*to, byTabKey);
        if (by != FocusBy::Pointer && active_ == to) SelectFocusedText(placed);
    }
    return active_ == to;
}

void Form::RaiseGotFocus(Control& to, bool holdStrip) {
    auto* strip = holdStrip ? dynamic_cast<const TabSet*>(&to) : nullptr;
    // When nothing is to be held, the present strip is passed again and stays in force, so a
    // nested focus change does not release it.
    Holding holding(heldStrip_, strip ? HeldStrip{strip, strip->Tab.get()} : heldStrip_);
    Raise(to.OnGotFocus);
}

// While a tab set reached with Tab holds the focus, code cannot move it into the tab that the
// tab set showed then; a refusal that brings another tab forward still can.
bool Form::KeptOnStrip(const Control& to) const {
    const TabSet* tabs = heldStrip_.tabs;
    if (!tabs || active_ != tabs || tabs->Tab != heldStrip_.tab) return false;
    // The climb finds the page of this tab set around the target, however deeply nested. With tab
    // 1 held, a control on page 1 is refused and one on page 2 is not.
    for (const Control* k = to.Container(); k; k = k->Container())
        if (auto* page = dynamic_cast<const TabPage*>(k); page && &page->Owner() == tabs)
            return page->PageIndex() == heldStrip_.tab;
    return false;
}

TabSet* Form::TabSetWithFocus() const {
    if (auto* tabs = dynamic_cast<TabSet*>(active_)) return tabs;
    // Climbing from the inside out gives the innermost tab set when they are nested.
    for (Control* k = active_ ? active_->Container() : nullptr; k; k = k->Container())
        if (auto* page = dynamic_cast<TabPage*>(k)) return &page->Owner();
    return nullptr;
}

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order;
    for (Control* c : all_)
        if (c->IsFocusable()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        if (a->TabIndex.get() != b->TabIndex.get()) return a->TabIndex.get() < b->TabIndex.get();
        return a->serial_ < b->serial_;
    });
    return order;
}

// An option group is one tab stop: its chosen button, or its first button when none is chosen.
bool Form::EligibleForTab(const Control& c, const std::vector<Control*>& order) const {
    if (!c.TabStop || !c.CanReceiveFocus()) return false;
    auto* opt = dynamic_cast<const OptionButton*>(&c);
    if (!opt) return true;
    if (opt->Value) return true;
    const OptionButton* first = nullptr;
    for (Control* o : order) {
        auto* other = dynamic_cast<const OptionButton*>(o);
        if (!other || other->Container() != c.Container()) continue;
        // Another chosen button that can take the focus makes this one no stop. A chosen but
        // disabled button does not count, so the group's first usable button takes its place.
        if (other->Value && other->CanReceiveFocus()) return false;
        if (!first && other->TabStop && other->CanReceiveFocus()) first = other;
    }
    return first == opt;
}

// Tab is tried on the parts of the active control first, then on turning a tab page, and only then
// on the form's tab order.
bool Form::MoveToNextControl(bool backwards) {
    if (auto* parts = dynamic_cast<PartsControl*>(active_); parts && parts->CanReceiveFocus()) {
        if (int next = parts->NextPart(parts->FocusPart(), backwards); next >= 0) {
            parts->SetPart(next);
            return true;
        }
    }
    if (active_ && active_->CanReceiveFocus()) {
        Control* from = active_;
        bool turned = false;
        Dispatch([&] { turned = TabTurnsPage(*from, backwards); });
        if (turned) return active_ != from;
    }
    std::vector<Control*> order = TabOrder();
    int n = static_cast<int>(order.size());
    if (n == 0) return false;
    int pos = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == active_) pos = i;
    // Without a current position, forward starts at -1 and reaches 0. Backwards starts at 0 and,
    // with 5 controls, reaches ((0 - 1) % 5 + 5) % 5 = 4, the last one.
    if (pos < 0) pos = backwards ? 0 : -1;
    for (int step = 1; step <= n; ++step) {
        int i = backwards ? ((pos - step) % n + n) % n : (pos + step) % n;
        Control* c = order[i];
        if (c == active_) return false;
        if (!EligibleForTab(*c, order)) continue;
        // Shift+Tab enters a control made of parts at its last part.
        auto* parts = dynamic_cast<PartsControl*>(c);
        int part = parts && backwards ? parts->NextPart(parts->PartCount(), true) : -1;
        bool moved = false;
        Dispatch([&] {
            Holding holding(heldStrip_, HeldStrip{});  // a strip held outside does not hold this key
            moved = FocusTo(c, false, part, FocusBy::TabKey);
        });
        // Only the first eligible control is tried. If Validate refuses, the focus does not skip
        // to a later one.
        return moved;
    }
    return false;
}

void Form::FocusFirst() {
    std::vector<Control*> order = TabOrder();
    for (Control* c : order)
        if (EligibleForTab(*c, order)) {
            MoveFocus(c);
            return;
        }
}

void Form::SendTab() {
    ++pendingTabs_;
    if (depth_ == 0) EndOfEvent();
}

void Form::DoEvents() {
    if (pendingActivate_) {
        // Cleared before the event, so that a request made by the Activate handler is not lost.
        pendingActivate_ = false;
        const int placed = selectionsByCode_;
        if (loaded_ && Visible)
            Dispatch([&] {
                Raise(OnActivate);
                SelectFocusedText(placed);  // the box the focus comes back to
            });
    }
    while (pendingTabs_ > 0 && loaded_) {
        // Lowered before the move, because handlers may send further Tabs, which this loop then
        // also takes.
        --pendingTabs_;
        MoveToNextControl();
    }
}

void Form::EndOfEvent() {
    // The events raised while draining can lead back here; the outer drain does the remaining
    // work.
    if (draining_) return;
    draining_ = true;
    try {
        DoEvents();
    } catch (...) {
        draining_ = false;
        // Tabs left over after an error are dropped, so they cannot move the focus during a later
        // event.
        pendingTabs_ = 0;
        throw;
    }
    pendingTabs_ = 0;
    draining_ = false;
    // Removed controls are destroyed last, once the handlers run by the drain have returned.
    retired_.clear();
}

// --- controls ------------------------------------------------------------------------------

Control* Form::FindControl(std::string_view name, int index) const {
    // Both name and index must match, so members of a control array sharing a name are told apart.
    for (Control* c : all_)
        if (c->Index() == index && utf8::EqualNoCase(c->Name(), name)) return c;
    return nullptr;
}

CommandButton* Form::DefaultButton() const {
    // Among several buttons marked Default, the first registered one that can be reached wins;
    // CancelButton chooses likewise.
    for (Control* c : all_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default && b->Reachable()) return b;
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (Control* c : all_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel && b->Reachable()) return b;
    return nullptr;
}

// --- FormSnapshot --------------------------------------------------------------------------------

FormSnapshot::FormSnapshot(Form& form) : form_(form), own_(Of(form)) {
    for (Control* c : form.Controls()) controls_.push_back(Of(*c));
    for (const Form::Keep& keep : form.KeptWithControls()) members_.push_back(keep());
}

FormSnapshot::Kept FormSnapshot::Of(Control& c) {
    // KeepState supplies a function for state held outside the properties; it may be empty, and
    // RestoreControl runs it after the property values.
    Kept k{&c, {}, c.KeepState()};
    for (PropertyBase* p : c.Properties()) k.values.emplace_back(p, p->Get());
    return k;
}

void FormSnapshot::RestoreControl(const Kept& k) const {
    for (const auto& [p, was] : k.values)
        if (p->Get() != was) p->Restore(was);
    if (k.state) k.state();
}

void FormSnapshot::Restore() const {
    RestoreControl(own_);
    // The snapshot holds plain pointers, so each control is looked up among the present ones
    // before it is used. Removed controls are skipped, and controls added since are left as they
    // are.
    const std::vector<Control*>& now = form_.Controls();
    for (const Kept& k : controls_)
        if (std::ranges::find(now, k.control) != now.end()) RestoreControl(k);
    for (const auto& putBack : members_) putBack();
}

}  // namespace qz
