// Labels, text boxes and masked edit boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"

namespace qz {

class Label : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::Label; }

    Property<std::string> Caption{this, "Caption"};
    Property<int> Alignment{this, "Alignment", vbLeftJustify};
    Property<bool> AutoSize{this, "AutoSize", false};
    Property<bool> WordWrap{this, "WordWrap", false};
    Property<int> BorderStyle{this, "BorderStyle", 0};
    Property<int> BackStyle{this, "BackStyle", 1};  // 0 transparent, 1 opaque

  protected:
    void CopyDesignFrom(const Control& other) override;
};

// What text boxes, masked edit boxes and the edit part of combo boxes share: Text, the
// selection, MaxLength and Change.
//
// Rules: setting Text raises Change only when the text changes (in code too) and puts the
// caret at the start; MaxLength limits what the user types or pastes, never text set in code,
// and setting it never cuts the text. Positions and lengths count characters, not bytes.
class TextEditControl : public Control {
  public:
    bool IsFocusable() const override { return true; }

    Property<std::string> Text{this, "Text", {}, [](Control& c, const std::string& v) {
                                   static_cast<TextEditControl&>(c).SetTextByCode(v);
                               }};
    // Setting SelStart empties the selection; both are clamped to the text.
    Property<int> SelStart{this, "SelStart", 0, [](Control& c, const int& v) {
                               auto& t = static_cast<TextEditControl&>(c);
                               t.NoteSelectionByCode();
                               t.SetSelStart(v);
                           }};
    Property<int> SelLength{this, "SelLength", 0, [](Control& c, const int& v) {
                                auto& t = static_cast<TextEditControl&>(c);
                                t.NoteSelectionByCode();
                                t.SetSelLength(v);
                            }};
    Property<int> MaxLength{this, "MaxLength", 0};  // 0: no limit
    // 0 none (the original's default): drops and middle-click pastes are refused; 2 accepts them.
    Property<int> OLEDropMode{this, "OLEDropMode", 0};

    Event<> OnChange;

    // The box's own key rule: what its KeyPress handler lets into the box of a character typed
    // while it holds `text` (the character, or a letter turned upper case), 0 when it refuses it.
    // Free of side effects: an assistive tool's write asks it of every key of its text before it
    // types any. The form sets it and its KeyPress handler filters through the same function; a
    // box whose keys open a window that gives its value (an assistant) refuses every key here.
    // Empty: the box takes every character.
    std::function<int(int keyAscii, const std::string& text)> KeyRule;
    // How the box shows what was typed into it once it is left: as typed, as an amount ("1000"
    // shown "1,000", "-700" shown "(700)"), as a deduction (an amount in parentheses whatever its
    // sign: "700" shown "(700)"), or with its letters upper case.
    enum class ShownAs { Typed, Amount, Deduction, UpperCase };
    ShownAs Shows = ShownAs::Typed;
    // What the box holds, once left, of a text typed into it (in the form of its keys): what its
    // leave makes of it (its blanks trimmed, a number in its picture, the code of the list entry
    // that the text names). Free of side effects, like KeyRule. Empty: the text as typed.
    std::function<std::string(const std::string& text)> HoldsOf;
    // The box holds a text typed into it where it holds what that text names (HoldsOf), as a code
    // box holds "07" for "P", the passport's entry, or a percentage 12.50 for "12.5". Otherwise a
    // text that its leave would rewrite (a trailing blank trimmed) is not held as typed.
    bool HoldsByName = false;
    // How the box takes an assistive tool's write. Empty: typed key by key through its events, and
    // the form put back where it does not end as written. Set: chosen whole, for a box whose
    // handlers reach past the form (the database, another window, the run state): the handler is
    // given the whole text asked, before any key, and chooses what it names as the user's own
    // choice would (its checks, its messages); it returns whether it took it, after its last
    // effect, and leaves everything as it was when it did not. No key is typed into such a box by
    // a write, and no KeyPress or Change of it runs but those its choice raises.
    std::function<bool(const std::string& text)> ChosenWhole;

    std::string SelText() const;
    // Replaces the selection in code (no MaxLength), raising Change.
    void SetSelText(std::string_view text);

    // The user pastes. Each road raises what the original raised before its paste, and the
    // text pasted is the clipboard's as it stands afterwards, so a form that empties the
    // clipboard in those events (or swallows KeyAscii 22) pastes nothing:
    //   CtrlV           KeyDown(vbKeyV, vbCtrlMask), KeyPress(22), paste, KeyUp
    //   ShiftInsert     KeyDown(vbKeyInsert, vbShiftMask), paste (refused when KeyCode set 0), KeyUp
    //   ContextMenuKey  KeyDown(93), KeyUp, then the menu's Paste
    //   RightClickMenu  MouseDown(vbRightButton), then the menu's Paste
    //   MiddleClick     MouseDown(vbMiddleButton), then `text`, only when OLEDropMode is set
    //   Drop            `text`, only when OLEDropMode is set
    // The pasted text respects Locked and MaxLength; a single-line box takes its first line.
    // Returns whether the road was open (the control reachable and the road allowed).
    bool UserPaste(PasteVia via, std::string_view text = {});
    // The user selects text with the mouse or the keyboard (characters).
    bool UserSelectText(int start, int length);
    // Selects the whole text (Ctrl+A, a box that the keyboard or the program gives the focus).
    void SelectAll();
    // Whether the focus given by the keyboard or by the program (Tab, a window opening, a message
    // answered, a refused value, code) selects the whole text, so that typing replaces it: single-
    // line boxes, masked edits and the edit line of an editable combo do; a multi-line box keeps
    // its caret. A click keeps the caret it places.
    virtual bool SelectsOnFocus() const { return false; }

  protected:
    virtual void SetTextByCode(const std::string& text);
    // Stores the text with the caret at `caret`; raises Change when the text changed.
    void StoreText(std::string text, int caret);
    // Called when a new text is stored, before Change is raised.
    virtual void TextStored() {}
    virtual bool IsMultiLine() const { return false; }
    virtual bool IsReadOnly() const { return Locked; }
    // Replaces the selection with typed or pasted characters, within MaxLength.
    virtual void InsertTyped(std::string_view chars);
    virtual void DeleteBack();
    virtual void DeleteForward();
    void PasteClipboard();
    void PasteText(std::string_view text);
    void CopySelection();

    void ApplyKey(int keyAscii) override;
    void ApplyKeyDown(int keyCode, int shift) override;
    void ApplyShortcut(int keyCode, int shift) override;
    void CopyDesignFrom(const Control& other) override;

  private:
    void SetSelStart(int v);
    void SetSelLength(int v);
    void NoteSelectionByCode();
};

class TextBox : public TextEditControl {
  public:
    ControlKind Kind() const override { return ControlKind::TextBox; }

    Property<bool> MultiLine{this, "MultiLine", false};
    Property<std::string> PasswordChar{this, "PasswordChar"};
    Property<int> Alignment{this, "Alignment", vbLeftJustify};
    Property<int> ScrollBars{this, "ScrollBars", 0};  // 0 none, 1 horizontal, 2 vertical, 3 both
    Property<int> BorderStyle{this, "BorderStyle", 1};

    bool SelectsOnFocus() const override { return !MultiLine; }

  protected:
    bool IsMultiLine() const override { return MultiLine; }
    void CopyDesignFrom(const Control& other) override;
};

// The masked edit box: with a Mask ("##/##/####"), Text always holds the literals and a
// prompt character in each empty place ("__/__/____"); typing fills the places in order,
// refusing characters that do not fit. Placeholders: # digit, 9 digit or blank, ? letter,
// A letter or digit, a letter, digit or blank, & and C any character; > and < turn what follows
// to upper / lower case, \ makes the next character a literal. Without a Mask it is a text box.
// Text set in code fills the places in order from the characters given (literals in the
// given text are skipped where they match); characters that do not fit leave their place empty.
class MaskedEdit : public TextEditControl {
  public:
    ControlKind Kind() const override { return ControlKind::MaskedEdit; }

    Property<std::string> Mask{
        this, "Mask", {}, [](Control& c, const std::string& v) { static_cast<MaskedEdit&>(c).SetMask(v); }};
    Property<std::string> PromptChar{this, "PromptChar", "_"};
    Property<std::string> Format{this, "Format"};

    // The characters typed into the places, without literals and prompts.
    std::string ClipText() const;
    // What the box would hold after `keys` typed one by one over `text`, its characters from `start`
    // on `length` long selected, as typing puts them in the places (the box's events aside); none
    // when no key would change it. None without a mask.
    std::optional<std::string> TypedOver(std::string_view text, int start, int length,
                                         std::string_view keys) const;
    // `text` with the places of its characters from `start` on, `length` long, emptied.
    std::string Emptied(std::string_view text, int start, int length) const;
    // The user typed a character that the mask refuses: (InvalidText, StartPosition).
    Event<std::string&, int&> OnValidationError;

    bool SelectsOnFocus() const override { return true; }
    // The places of its mask as they are now (FormSnapshot puts Mask back past its setter).
    std::function<void()> KeepState() override {
        return [this, places = slots_] { slots_ = places; };
    }

  protected:
    void SetTextByCode(const std::string& text) override;
    void InsertTyped(std::string_view chars) override;
    void DeleteBack() override;
    void DeleteForward() override;
    void CopyDesignFrom(const Control& other) override;

  private:
    struct Slot {
        bool literal = false;
        char32_t ch = 0;   // the literal, or the placeholder code
        int caseMode = 0;  // 1 upper, -1 lower
    };
    void SetMask(const std::string& mask);
    std::vector<Slot> slots_;
    char32_t Prompt() const;
    bool Fits(const Slot& s, char32_t c) const;
    std::string Fill(std::string_view text) const;
    std::string Blank() const;
    // The text with the places of the selection emptied (their prompt back).
    std::u32string WithoutSelection() const;
    std::u32string Emptied(std::u32string t, int start, int length) const;
    // `chars` typed into `t` at `pos`, over a selection `length` long (whose places empty first,
    // unless nothing typed fits); `pos` then after them. False when nothing changes. The first
    // character that its place refuses ends the typing: `refused`, with its place in `at` (else -1).
    bool Type(std::u32string& t, int& pos, int length, std::u32string_view chars, char32_t& refused,
              int& at) const;
    // Stores the text with the selection's places emptied and the caret at its start.
    void ClearSelection();
};

}  // namespace qz
