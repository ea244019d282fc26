/*
 * Holds the items of combo and list boxes and moves the current index for code, mouse and
 * keyboard. A choice goes through SetListIndex, which stores the index, lets IndexChanged bring
 * the text or the selection flags into line, and raises Click last. Edits to the list store the
 * index directly, so they raise no Click. Arrow keys end in MoveIndexByKey and characters in
 * SelectByTyping, which keeps the keys typed so far and the time of the last one between calls.
 */
#include "platform/forms/ListControls.h"

#include <algorithm>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

int NextByTyped(int count, int current, std::u32string_view typed,
                const std::function<std::string(int)>& text) {
    if (count <= 0 || typed.empty()) return -1;
    std::u32string key;
    for (char32_t k : typed) key += utf8::Upper(k);
    // A current index out of range counts as none. From -1 the search below starts at step 1, so
    // the first entry tried is 0.
    const int from = current < 0 || current >= count ? -1 : current;
    // The first entry from `from + first` on whose text begins with `key`.
    auto find = [&](std::u32string_view key, int first) {
        // Takes `count` steps, so each entry is tried once and the modulo wraps at the end. With 5
        // entries, from = 2 and first = 1 the order is 3, 4, 0, 1, 2: the current entry comes
        // last.
        for (int step = from < 0 ? 1 : first, last = step + count; step < last; ++step) {
            const int i = (from + step) % count;
            const std::u32string t = utf8::Decode(text(i));
            // Also keeps t[k] below within the text.
            if (t.size() < key.size()) continue;
            bool starts = true;
            for (std::size_t k = 0; starts && k < key.size(); ++k) starts = utf8::Upper(t[k]) == key[k];
            if (starts) return i;
        }
        return -1;
    };
    if (key.size() == 1) return find(key, 1);
    // Several keys start at the current entry itself, so an entry found by the first key stays
    // chosen while it still matches the longer text.
    const int i = find(key, 0);
    // Only a key made of one repeated character goes on to the single-key search; "12" without a
    // match ends here with -1.
    if (i >= 0 || key.find_first_not_of(key[0]) != std::u32string::npos) return i;
    return find(std::u32string_view(key).substr(0, 1), 1);  // "11" with no entry "11…"
}

int NextByInitial(int count, int current, int keyAscii, const std::function<std::string(int)>& text) {
    if (keyAscii < 32) return -1;
    return NextByTyped(count, current, std::u32string(1, static_cast<char32_t>(keyAscii)), text);
}

std::string VisibleText(std::string_view entry) {
    // Only the part before the gap survives: "ACME", 20 blanks and "07" give "ACME", while 19
    // blanks would keep the "07". An entry that begins with the gap shows nothing.
    const std::size_t gap = entry.find(std::string(kHiddenGap, ' '));
    if (gap != std::string_view::npos) entry = entry.substr(0, gap);
    const std::size_t first = entry.find_first_not_of(' ');
    // Without this return, substr would be given npos as its start and throw for blank text.
    if (first == std::string_view::npos) return {};
    return std::string(entry.substr(first, entry.find_last_not_of(' ') + 1 - first));
}

// --- ListControl ---------------------------------------------------------------------------

template <class Base>
void ListControl<Base>::AddItem(std::string_view text, int index) {
    int count = ListCount();
    int pos = count;
    // A sorted list ignores the index passed in. The scan passes over equal texts, so duplicates
    // stay in the order they were added; it relies on the items already being in order.
    if (Sorted) {
        pos = 0;
        while (pos < count && utf8::CompareNoCase(items_[pos].text, text) <= 0) ++pos;
    } else if (index >= 0) {
        if (index > count) return;  // the original's error 5
        pos = index;
    }
    items_.insert(items_.begin() + pos, ListItem{std::string(text), 0, false});
    newIndex_ = pos;
    // The current item has moved down one place: with ListIndex 2, an insert at 1 makes it 3.
    // Assign skips the setter, so no Click is raised.
    if (ListIndex >= 0 && pos <= ListIndex) ListIndex.Assign(ListIndex + 1);
    this->NotifyChanged("List");
}

template <class Base>
void ListControl<Base>::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    if (index == ListIndex)
        SetIndexSilently(-1);
    else if (index < ListIndex)
        ListIndex.Assign(ListIndex - 1);
    this->NotifyChanged("List");
}

template <class Base>
void ListControl<Base>::Clear() {
    items_.clear();
    newIndex_ = -1;
    // IndexChanged runs even when the index was already -1, so text typed into an editable combo
    // is emptied too.
    SetIndexSilently(-1);
    this->NotifyChanged("List");
}

template <class Base>
std::string ListControl<Base>::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[index].text;
}

template <class Base>
void ListControl<Base>::SetList(int index, std::string_view text) {
    if (index < 0 || index >= ListCount()) return;
    items_[index].text = std::string(text);
    this->NotifyChanged("List");
    // The control holds its own copy of the current item's text, so that copy is refreshed here,
    // without a Click.
    if (index == ListIndex) IndexChanged();
}

template <class Base>
long ListControl<Base>::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) return 0;
    return items_[index].itemData;
}

template <class Base>
void ListControl<Base>::SetItemData(int index, long value) {
    if (index < 0 || index >= ListCount()) return;
    items_[index].itemData = value;
    this->NotifyChanged("ItemData");
}

template <class Base>
int ListControl<Base>::FindExact(std::string_view text) const {
    for (int i = 0; i < ListCount(); ++i)
        if (utf8::EqualNoCase(items_[i].text, text)) return i;
    return -1;
}

template <class Base>
void ListControl<Base>::SetIndexSilently(int v) {
    // The index must be stored first, because the IndexChanged overrides read ListIndex.
    ListIndex.Assign(v);
    IndexChanged();
}

template <class Base>
void ListControl<Base>::SetListIndex(int v) {
    if (v < -1 || v >= ListCount()) return;
    if (v == ListIndex) return;
    SetIndexSilently(v);
    // Raised after IndexChanged, so a Click handler sees the new text and selection.
    InEvent(*this, [&] { this->Raise(this->OnClick); });
}

template <class Base>
bool ListControl<Base>::UserSelectItem(int index) {
    // -1 is accepted and takes the choice away.
    if (!this->Reachable() || this->Locked || index < -1 || index >= ListCount()) return false;
    bool done = false;
    this->GetForm()->Dispatch([&] {
        // Focus comes first: if it is not taken, the index stays as it was and the caller gets
        // false.
        if (!this->TakeFocusForInput()) return;
        SetListIndex(index);
        done = true;
    });
    return done;
}

template <class Base>
std::function<void()> ListControl<Base>::KeepState() {
    // The items are copied into the closure, but the control is held by pointer, so it must
    // outlive the closure. ListIndex is not part of what is kept.
    return [this, items = items_, newIndex = newIndex_] {
        newIndex_ = newIndex;
        auto same = [](const ListItem& a, const ListItem& b) {
            return a.text == b.text && a.itemData == b.itemData && a.selected == b.selected;
        };
        // When nothing differs, observers are not notified.
        if (std::ranges::equal(items_, items, same)) return;
        items_ = items;
        this->NotifyChanged("List");
    };
}

template <class Base>
void ListControl<Base>::SetListIndexByKey(int v) {
    if (Form* form = this->GetForm())
        form->KeysChoose(*this, [&] { SetListIndex(v); });
    else
        SetListIndex(v);
}

template <class Base>
bool ListControl<Base>::MoveIndexByKey(int keyCode) {
    int n = ListCount();
    // An empty or locked list leaves the key unhandled, so an editable combo passes it on to its
    // text.
    if (n == 0 || this->Locked) return false;
    if (keyCode == vbKeyDown) {
        // From -1, Down and Up both choose entry 0. At either end the index stays, which raises no
        // Click, yet the key still counts as handled.
        SetListIndexByKey(ListIndex < n - 1 ? ListIndex + 1 : n - 1);
        return true;
    }
    if (keyCode == vbKeyUp) {
        SetListIndexByKey(ListIndex > 0 ? ListIndex - 1 : 0);
        return true;
    }
    return false;
}

template <class Base>
bool ListControl<Base>::SelectByTyping(int keyAscii) {
    if (this->Locked) return false;
    Desktop* d = this->FormDesktop();
    const std::int64_t at = d ? d->KeyTime() : 0;
    // A new search starts without a desktop, when the clock reads earlier than the last key, or
    // after a pause longer than the interval. A pause of exactly the interval still continues the
    // search.
    if (!d || at < typedAt_ || at - typedAt_ > d->KeyboardInterval()) typed_.clear();
    typed_ += static_cast<char32_t>(keyAscii);
    // Kept even when nothing matches, so the next quick key extends the same text.
    typedAt_ = at;
    const int i =
        NextByTyped(ListCount(), ListIndex, typed_, [this](int k) { return VisibleText(items_[k].text); });
    if (i < 0) return false;
    SetListIndexByKey(i);
    return true;
}

// The member bodies are in this .cpp, so a list control on another base needs its own
// instantiation here to link.
template class ListControl<TextEditControl>;
template class ListControl<Control>;

// --- ComboBox ------------------------------------------------------------------------------

void ComboBox::SetTextByCode(const std::string& text) {
    if (Style == vbComboDropdownList) {
        // Empty text clears the choice without a lookup, even if the list has an empty entry.
        int i = text.empty() ? -1 : FindExact(text);
        if (i >= 0 || text.empty()) SetListIndex(i);
        return;
    }
    TextEditControl::SetTextByCode(text);
}

void ComboBox::IndexChanged() {
    // While this is set, TextStored does no lookup. Otherwise choosing the second of two equal
    // entries could move ListIndex back to the first, which is the one FindExact returns.
    syncing_ = true;
    Text.Assign(List(ListIndex));
    SelStart.Assign(0);
    SelLength.Assign(0);
    syncing_ = false;
}

void ComboBox::TextStored() {
    if (!syncing_) ListIndex.Assign(FindExact(Text.get()));
}

void ComboBox::ChooseTypedEntry() {
    if (Style == vbComboDropdownList || ListIndex >= 0 || Locked) return;
    const std::string typed = VisibleText(Text.get());
    if (typed.empty()) return;
    // Both sides are compared by visible text and the first match wins. Typing "acme" finds "ACME"
    // with a code after the gap, and SetListIndex then replaces the typed text with the whole
    // entry, code included.
    for (int i = 0; i < ListCount(); ++i)
        if (utf8::EqualNoCase(VisibleText(items_[i].text), typed)) {
            SetListIndex(i);
            return;
        }
}

bool ComboBox::UserDropDown() {
    if (!Reachable()) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        if (!TakeFocusForInput()) return;
        Raise(OnDropDown);
        done = true;
    });
    return done;
}

void ComboBox::ApplyKey(int keyAscii) {
    if (Style == vbComboDropdownList) {
        if (keyAscii >= 32)
            SelectByTyping(keyAscii);
        else
            Control::ApplyKey(keyAscii);
        return;
    }
    TextEditControl::ApplyKey(keyAscii);
}

void ComboBox::ApplyKeyDown(int keyCode, int shift) {
    // Arrows move through the list before text editing sees them, in an editable combo too.
    if (MoveIndexByKey(keyCode)) return;
    if (Style != vbComboDropdownList) TextEditControl::ApplyKeyDown(keyCode, shift);
}

void ComboBox::CopyDesignFrom(const Control& other) {
    TextEditControl::CopyDesignFrom(other);
    // `other` must be a ComboBox, as the cast is unchecked. CopyListFrom takes over Sorted only;
    // the items are not copied.
    auto& o = static_cast<const ComboBox&>(other);
    Style = o.Style.get();
    DroppedWidth = o.DroppedWidth.get();
    CopyListFrom(o);
}

// --- ListBox -------------------------------------------------------------------------------

bool ListBox::Selected(int index) const {
    return index >= 0 && index < ListCount() && items_[index].selected;
}

void ListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= ListCount()) return;
    // With single selection the flags follow ListIndex, so selecting goes through its setter and
    // may raise Click.
    if (MultiSelect == 0) {
        if (value) ListIndex = index;
        return;
    }
    if (items_[index].selected == value) return;
    items_[index].selected = value;
    NotifyChanged("Selected");
}

int ListBox::SelCount() const {
    int n = 0;
    for (auto& it : items_) n += it.selected ? 1 : 0;
    return n;
}

void ListBox::IndexChanged() {
    Text.Assign(List(ListIndex));
    // Single selection keeps at most one flag set, the current item's. With MultiSelect the flags
    // are independent of ListIndex and stay untouched.
    if (MultiSelect == 0) {
        for (int i = 0; i < ListCount(); ++i) items_[i].selected = i == ListIndex;
        NotifyChanged("Selected");
    }
}

bool ListBox::UserDblClickItem(int index) {
    if (!UserSelectItem(index)) return false;
    GetForm()->Dispatch([&] { Raise(OnDblClick); });
    return true;
}

void ListBox::ApplyKeyDown(int keyCode, int) {
    MoveIndexByKey(keyCode);
}

void ListBox::ApplyKey(int keyAscii) {
    // Space toggles the current item here; in a standard single-selection list it falls through
    // and counts as a typed character.
    if (keyAscii == vbKeySpace && (Style == 1 || MultiSelect != 0) && ListIndex >= 0) {
        // Copied so that ItemCheck names the toggled item even if ListIndex moves meanwhile.
        int i = ListIndex;
        items_[i].selected = !items_[i].selected;
        NotifyChanged("Selected");
        if (Style == 1) Raise(OnItemCheck, i);
        return;
    }
    if (keyAscii >= 32) {
        SelectByTyping(keyAscii);
        return;
    }
    Control::ApplyKey(keyAscii);
}

void ListBox::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const ListBox&>(other);
    MultiSelect = o.MultiSelect.get();
    Style = o.Style.get();
    Columns = o.Columns.get();
    CopyListFrom(o);
}

}  // namespace qz
