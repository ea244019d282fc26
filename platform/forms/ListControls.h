// Combo boxes and list boxes: a list of items (text and ItemData) with a current ListIndex.
//
// Rules: setting ListIndex raises Click when it changes (in code too, as the original does);
// an index outside -1 .. ListCount-1 is ignored (the original raised error 380). AddItem keeps
// ListIndex on its item; RemoveItem of the current item and Clear leave no item chosen,
// without events. List(i) of a missing item is the empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/TextControls.h"

namespace qz {

// The entry whose text begins with the keys typed one soon after another (`typed`), without
// regard to case, going round: from the current entry on (-1 for none), from the next one for a
// single key. A key typed again and again goes on to the next entry with that initial when no
// entry begins with all of them ("00" finds "00 - OTROS"; "11" with no "11…" finds the next
// entry that starts with 1). -1 when no entry does.
int NextByTyped(int count, int current, std::u32string_view typed,
                const std::function<std::string(int)>& text);
// The first entry after `current` whose text begins with the character typed.
int NextByInitial(int count, int current, int keyAscii, const std::function<std::string(int)>& text);

// What a combo's entry shows: its text before the first run of kHiddenGap or more blanks, without
// the blanks around it. Entries are padded with blanks and carry codes after them, out of sight,
// which the code reads back from the entry's text; the drop-down's items, the closed combo, its
// width and what a screen reader reads show only this ("" for an entry of blanks alone).
inline constexpr int kHiddenGap = 20;
std::string VisibleText(std::string_view entry);

struct ListItem {
    std::string text;
    long itemData = 0;
    bool selected = false;
};

template <class Base>
class ListControl : public Base {
  public:
    Property<int> ListIndex{this, "ListIndex", -1,
                            [](Control& c, const int& v) { static_cast<ListControl&>(c).SetListIndex(v); }};
    Property<bool> Sorted{this, "Sorted", false};

    void AddItem(std::string_view text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    int NewIndex() const { return newIndex_; }  // where the last AddItem put its item
    std::string List(int index) const;
    void SetList(int index, std::string_view text);
    long ItemData(int index) const;
    void SetItemData(int index, long value);
    const std::vector<ListItem>& Items() const { return items_; }
    // The first item whose text equals `text` without regard to case, or -1.
    int FindExact(std::string_view text) const;

    // The user chooses an item (from the drop-down or the list): focus, then ListIndex (Click).
    // A Click of an entry chosen so may move the focus on.
    bool UserSelectItem(int index);
    // The items as they are now (FormSnapshot).
    std::function<void()> KeepState() override;

  protected:
    // ListIndex changed (any road): the combo shows the item's text.
    virtual void IndexChanged() {}
    void SetListIndex(int v);
    void SetIndexSilently(int v);
    // Up and Down move through the list.
    bool MoveIndexByKey(int keyCode);
    // The item whose visible text starts with the keys typed within the desktop's keyboard
    // interval of each other, this one last (NextByTyped).
    bool SelectByTyping(int keyAscii);
    void CopyListFrom(const ListControl& other) { Sorted = other.Sorted.get(); }

    std::vector<ListItem> items_;
    int newIndex_ = -1;

  private:
    // ListIndex set to `v` by a key on the list (typed, or an arrow): the user may go on choosing
    // there, so its Click keeps the focus in the list (Form::KeysChoose).
    void SetListIndexByKey(int v);

    std::u32string typed_;      // the keys of the search under way
    std::int64_t typedAt_ = 0;  // when its last key was pressed (Desktop::KeyTime)
};

class ComboBox : public ListControl<TextEditControl> {
  public:
    ControlKind Kind() const override { return ControlKind::ComboBox; }

    // vbComboDropdown (editable, the default), vbComboSimple, vbComboDropdownList (choose only).
    Property<int> Style{this, "Style", vbComboDropdown};
    // Width of the opened list in pixels (the unit of the window system's combo messages);
    // 0 leaves it as wide as the box.
    Property<int> DroppedWidth{this, "DroppedWidth", 0};
    Event<> OnDropDown;

    // The user opens the drop-down list (DropDown).
    bool UserDropDown();
    // What the closed combo shows: the visible text of its text (the chosen entry's).
    std::string ShownText() const { return VisibleText(Text.get()); }
    bool SelectsOnFocus() const override { return Style != vbComboDropdownList; }
    // Left by the focus with the visible text of an entry typed (its codes hidden after it, so
    // that the text is not the entry's), the combo that can be typed into chooses that entry, as
    // the list would (Click).
    void ChooseTypedEntry();

  protected:
    // Text in code: a drop-down list chooses the item with that text (Click), and ignores a
    // text that is not in the list (the original raised error 383); an editable combo takes
    // the text (Change) and points ListIndex at the item with that text, or -1, without Click.
    void SetTextByCode(const std::string& text) override;
    bool IsReadOnly() const override { return Locked || Style == vbComboDropdownList; }
    void IndexChanged() override;
    void TextStored() override;
    void ApplyKey(int keyAscii) override;
    void ApplyKeyDown(int keyCode, int shift) override;
    void CopyDesignFrom(const Control& other) override;

  private:
    bool syncing_ = false;
};

class ListBox : public ListControl<Control> {
  public:
    ControlKind Kind() const override { return ControlKind::ListBox; }
    bool IsFocusable() const override { return true; }

    // The current item's text; setting it chooses the item with that text.
    Property<std::string> Text{this, "Text", {}, [](Control& c, const std::string& v) {
                                   auto& l = static_cast<ListBox&>(c);
                                   int i = l.FindExact(v);
                                   if (i >= 0) l.ListIndex = i;
                               }};
    Property<int> MultiSelect{this, "MultiSelect", 0};  // 0 none, 1 simple, 2 extended
    Property<int> Style{this, "Style", 0};              // 0 standard, 1 check boxes
    Property<int> Columns{this, "Columns", 0};
    Event<int> OnItemCheck;  // (Item)

    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;

    // The user double-clicks an item: it is chosen (Click), then DblClick.
    bool UserDblClickItem(int index);

  protected:
    void IndexChanged() override;
    void ApplyKeyDown(int keyCode, int shift) override;
    void ApplyKey(int keyAscii) override;
    void CopyDesignFrom(const Control& other) override;
};

}  // namespace qz
