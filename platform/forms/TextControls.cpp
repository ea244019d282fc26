/*
 * Turns assignments from code, keystrokes and pastes into a new text, caret and selection for
 * labels, text boxes and masked boxes. An edit builds the whole new string first and hands it to
 * StoreText, which writes Text, places the caret and raises OnChange. Positions count characters
 * while the strings are UTF-8, so slicing goes through the utf8 helpers or a decoded copy. A
 * masked box keeps one entry in slots_ for each character of Text and overrides inserting and
 * deleting to fill or blank places instead of shifting text; with no slots it uses the plain
 * behaviour. Assign stores a property value past its setter, which keeps the setters from calling
 * themselves.
 */
#include "platform/forms/TextControls.h"

#include <algorithm>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/text/Utf8.h"

namespace qz {

namespace {
// A masked box's places back as text.
std::string Texto(std::u32string_view t) {
    std::string out;
    for (char32_t c : t) utf8::Append(out, c);
    return out;
}
}  // namespace

// The cast is unchecked, so `other` must really be a Label; the overrides below make the same
// demand for their own class.
void Label::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const Label&>(other);
    Caption = o.Caption.get();
    Alignment = o.Alignment.get();
    AutoSize = o.AutoSize.get();
    WordWrap = o.WordWrap.get();
    BorderStyle = o.BorderStyle.get();
    BackStyle = o.BackStyle.get();
}

// --- TextEditControl -----------------------------------------------------------------------

// Writing the text it already holds changes nothing: caret and selection stay (a key handler
// that rewrites the trimmed text before every key must not move the caret).
void TextEditControl::SetTextByCode(const std::string& text) {
    if (text == Text.get()) return;
    StoreText(text, 0);
}

// The text goes in first because the caret is clamped to its new length: "abc" with caret 5 ends
// at 3. Caret and selection are reset even when the text is the same; only TextStored and OnChange
// depend on a change. Both run last, so they see the final text and caret.
void TextEditControl::StoreText(std::string text, int caret) {
    bool changed = Text.Assign(std::move(text));
    int len = utf8::Length(Text.get());
    SelStart.Assign(std::clamp(caret, 0, len));
    SelLength.Assign(0);
    if (changed) TextStored();
    if (changed) InEvent(*this, [&] { Raise(OnChange); });
}

// Clamping here lets callers pass positions out of range, such as Left at the start, which asks
// for -1 and gets 0. It also drops the selection, so a caller that wants one must set the start
// before the length.
void TextEditControl::SetSelStart(int v) {
    SelStart.Assign(std::clamp(v, 0, utf8::Length(Text.get())));
    SelLength.Assign(0);
}

void TextEditControl::SetSelLength(int v) {
    // Room is measured from the current start: in "hello" with SelStart 3, a length of 10 becomes
    // 2.
    int room = utf8::Length(Text.get()) - SelStart;
    SelLength.Assign(std::clamp(v, 0, room));
}

std::string TextEditControl::SelText() const {
    return utf8::Mid(Text.get(), SelStart, SelLength);
}

// Neither the read-only state nor MaxLength is checked, as this is the road for code. In "abcd"
// with start 1 and length 2, "X" gives "aXd" with the caret at 2. The count passed for the tail is
// the whole length, more than enough to reach the end.
void TextEditControl::SetSelText(std::string_view text) {
    const std::string& t = Text.get();
    int start = SelStart;
    std::string next =
        utf8::Mid(t, 0, start) + std::string(text) + utf8::Mid(t, start + SelLength, utf8::Length(t));
    StoreText(std::move(next), start + utf8::Length(text));
}

bool TextEditControl::UserSelectText(int start, int length) {
    if (!Reachable()) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        // Focus comes first because taking it may change the selection; the one asked for is then
        // set over it. If the focus is refused, nothing is selected and the result stays false.
        if (!TakeFocusForInput()) return;
        SetSelStart(start);
        SetSelLength(length);
        done = true;
    });
    return done;
}

// Counts on the form the selection changes made through the SelStart and SelLength properties.
// Edits and user selection call SetSelStart and SetSelLength directly and so are not counted.
void TextEditControl::NoteSelectionByCode() {
    if (Form* f = GetForm()) ++f->selectionsByCode_;
}

void TextEditControl::SelectAll() {
    SetSelStart(0);
    SetSelLength(utf8::Length(Text.get()));
}

// With empty `chars` this removes the selection, which is how deleting and cutting are done.
void TextEditControl::InsertTyped(std::string_view chars) {
    if (IsReadOnly()) return;
    std::string add(chars);
    if (!IsMultiLine()) {
        std::size_t eol = add.find_first_of("\r\n");
        if (eol != std::string::npos) add.resize(eol);
    }
    const std::string& t = Text.get();
    int len = utf8::Length(t);
    int n = utf8::Length(add);
    if (MaxLength > 0) {
        // The selected characters make room, since they are about to go: MaxLength 5 and "hello"
        // with 2 selected leave room for 2, so "xyz" goes in as "xy".
        int room = MaxLength - (len - SelLength);
        if (room <= 0) return;
        if (n > room) {
            add = utf8::Mid(add, 0, room);
            n = room;
        }
    }
    if (n == 0 && SelLength == 0) return;
    int start = SelStart;
    std::string next = utf8::Mid(t, 0, start) + add + utf8::Mid(t, start + SelLength, len);
    StoreText(std::move(next), start + n);
}

void TextEditControl::DeleteBack() {
    if (IsReadOnly()) return;
    if (SelLength > 0) {
        InsertTyped({});
        return;
    }
    int start = SelStart;
    if (start == 0) return;
    const std::string& t = Text.get();
    // Drops the character before the caret: "abc" with the caret at 2 becomes "ac" with the caret
    // at 1.
    StoreText(utf8::Mid(t, 0, start - 1) + utf8::Mid(t, start, utf8::Length(t)), start - 1);
}

void TextEditControl::DeleteForward() {
    if (IsReadOnly()) return;
    if (SelLength > 0) {
        InsertTyped({});
        return;
    }
    const std::string& t = Text.get();
    int start = SelStart, len = utf8::Length(t);
    if (start >= len) return;
    // The caret stays where it is, since the removed character was after it.
    StoreText(utf8::Mid(t, 0, start) + utf8::Mid(t, start + 1, len), start);
}

void TextEditControl::PasteText(std::string_view text) {
    if (IsReadOnly() || text.empty()) return;
    InsertTyped(text);
}

void TextEditControl::PasteClipboard() {
    Desktop* d = FormDesktop();
    if (!d) return;
    PasteText(d->ClipboardGetText());
}

void TextEditControl::CopySelection() {
    if (Desktop* d = FormDesktop(); d && SelLength > 0) d->ClipboardSetText(SelText());
}

// The control codes with a meaning must be handled before the test below 32, which drops the rest.
void TextEditControl::ApplyKey(int keyAscii) {
    switch (keyAscii) {
        case vbKeyBack:
            DeleteBack();
            return;
        case vbKeyReturn:
            if (IsMultiLine())
                InsertTyped("\r\n");
            else
                Control::ApplyKey(keyAscii);
            return;
        case vbKeyEscape:
            Control::ApplyKey(keyAscii);
            return;
        case 22:
            PasteClipboard();
            return;  // Ctrl+V
        case 3:
            CopySelection();
            return;  // Ctrl+C
        case 24:     // Ctrl+X
            // A read-only box still copies; only the removal needs a writable one.
            CopySelection();
            if (!IsReadOnly() && SelLength > 0) InsertTyped({});
            return;
        default:
            break;
    }
    if (keyAscii < 32) return;
    // The key value is taken as a Unicode code point, so 209 enters Ñ as two bytes but one
    // character.
    InsertTyped(utf8::Encode(static_cast<char32_t>(keyAscii)));
}

void TextEditControl::ApplyKeyDown(int keyCode, int shift) {
    int len = utf8::Length(Text.get());
    switch (keyCode) {
        case vbKeyDelete:
            // Delete cuts whenever Shift is among the modifiers, while Insert below needs exactly
            // Shift or exactly Ctrl.
            if (shift & vbShiftMask) {
                CopySelection();
                if (!IsReadOnly() && SelLength > 0) InsertTyped({});
            } else {
                DeleteForward();
            }
            return;
        case vbKeyInsert:
            if (shift == vbShiftMask) PasteClipboard();
            if (shift == vbCtrlMask) CopySelection();
            return;
        case vbKeyLeft:
            SetSelStart(SelStart - 1);
            return;
        case vbKeyRight:
            // With a selection, Right goes to its end: start 2 and length 3 put the caret at 5.
            // Without one it moves one character.
            SetSelStart(SelStart + (SelLength > 0 ? SelLength : 1));
            return;
        case vbKeyHome:
            SetSelStart(0);
            return;
        case vbKeyEnd:
            SetSelStart(len);
            return;
        default:
            return;
    }
}

void TextEditControl::ApplyShortcut(int keyCode, int shift) {
    if (keyCode == vbKeyA && shift == vbCtrlMask) SelectAll();
}

bool TextEditControl::UserPaste(PasteVia via, std::string_view text) {
    switch (via) {
        case PasteVia::CtrlV:
            // These two roads run as ordinary key presses, so the form's key events can stop them;
            // `text` is not used.
            return UserPressKey(vbKeyV, vbCtrlMask);
        case PasteVia::ShiftInsert:
            return UserPressKey(vbKeyInsert, vbShiftMask);
        default:
            break;
    }
    if (!Reachable()) return false;
    // Refused before Dispatch, so a closed road neither moves the focus nor raises a mouse event.
    if ((via == PasteVia::MiddleClick || via == PasteVia::Drop) && OLEDropMode == 0) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        if (!TakeFocusForInput()) return;
        switch (via) {
            case PasteVia::ContextMenuKey:
                KeySequence(vbKeyContextMenu, 0, 0);
                PasteClipboard();
                break;
            case PasteVia::RightClickMenu:
                Raise(OnMouseDown, vbRightButton, 0, 0.0f, 0.0f);
                PasteClipboard();
                break;
            case PasteVia::MiddleClick:
                Raise(OnMouseDown, vbMiddleButton, 0, 0.0f, 0.0f);
                PasteText(text);
                break;
            default:
                PasteText(text);
                break;
        }
        // Reports that the road was open, not that the text changed: a read-only box also gets
        // here.
        done = true;
    });
    return done;
}

// Text, the selection, KeyRule, HoldsOf, HoldsByName and ChosenWhole are not copied here.
void TextEditControl::CopyDesignFrom(const Control& other) {
    Control::CopyDesignFrom(other);
    auto& o = static_cast<const TextEditControl&>(other);
    MaxLength = o.MaxLength.get();
    OLEDropMode = o.OLEDropMode.get();
    Shows = o.Shows;  // the key rule is the form's to set for each box
}

void TextBox::CopyDesignFrom(const Control& other) {
    TextEditControl::CopyDesignFrom(other);
    auto& o = static_cast<const TextBox&>(other);
    MultiLine = o.MultiLine.get();
    PasswordChar = o.PasswordChar.get();
    Alignment = o.Alignment.get();
    ScrollBars = o.ScrollBars.get();
    BorderStyle = o.BorderStyle.get();
}

// --- MaskedEdit ----------------------------------------------------------------------------

char32_t MaskedEdit::Prompt() const {
    // Only the first character of PromptChar counts; an empty one falls back to the underscore.
    std::u32string p = utf8::Decode(PromptChar.get());
    return p.empty() ? U'_' : p[0];
}

void MaskedEdit::SetMask(const std::string& mask) {
    // Must run before slots_ is cleared, because the old places tell typed characters from
    // literals. "12/03" under "##/##" is kept as "1203" and becomes "12-03" under "##-##", or
    // stays "1203" when the mask is removed.
    std::string clip = ClipText();
    slots_.clear();
    std::u32string m = utf8::Decode(mask);
    int caseMode = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        char32_t c = m[i];
        Slot s;
        switch (c) {
            case U'>':
                // A case mark makes no place of its own; it holds for the placeholders after it
                // until the other mark replaces it.
                caseMode = 1;
                continue;
            case U'<':
                caseMode = -1;
                continue;
            case U'\\':
                // The escaped character is taken whatever it is, so an escaped # is a literal. A
                // backslash at the end of the mask adds no place.
                if (i + 1 < m.size()) {
                    s.literal = true;
                    s.ch = m[++i];
                    slots_.push_back(s);
                }
                continue;
            case U'#':
            case U'9':
            case U'?':
            case U'A':
            case U'a':
            case U'&':
            case U'C':
                s.ch = c;
                s.caseMode = caseMode;
                break;
            default:
                s.literal = true;
                s.ch = c;
                break;
        }
        slots_.push_back(s);
    }
    Mask.Assign(mask);
    StoreText(slots_.empty() ? clip : Fill(clip), 0);
}

// Letters are the ASCII ones and the Latin-1 range from 0xC0 to 0xFF, without the multiplication
// and division signs inside it. Callers apply the place's case mode before asking.
bool MaskedEdit::Fits(const Slot& s, char32_t c) const {
    bool digit = c >= U'0' && c <= U'9';
    bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                  (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
    switch (s.ch) {
        case U'#':
            return digit;
        case U'9':
            return digit || c == U' ';
        case U'?':
            return letter;
        case U'A':
            return letter || digit;
        case U'a':
            return letter || digit || c == U' ';
        default:
            return c >= 32;
    }
}

std::string MaskedEdit::Blank() const {
    std::string out;
    for (const Slot& s : slots_) out += utf8::Encode(s.literal ? s.ch : Prompt());
    return out;
}

// The result has exactly one character for each slot. A character that does not fit is used up and
// leaves its place empty: "1a03" under "##/##" gives "1_/03". Input left over is ignored.
std::string MaskedEdit::Fill(std::string_view text) const {
    std::u32string in = utf8::Decode(text);
    std::size_t k = 0;
    std::string out;
    for (const Slot& s : slots_) {
        if (s.literal) {
            // Literals in the input are optional, so "12/03" and "1203" fill "##/##" alike.
            if (k < in.size() && in[k] == s.ch) ++k;
            out += utf8::Encode(s.ch);
            continue;
        }
        char32_t put = Prompt();
        if (k < in.size()) {
            char32_t c = in[k++];
            if (s.caseMode > 0) c = utf8::Upper(c);
            if (s.caseMode < 0) c = utf8::Lower(c);
            if (c != Prompt() && Fits(s, c)) put = c;
        }
        out += utf8::Encode(put);
    }
    return out;
}

// Empty places leave no gap in the result: "1_/03" gives "103".
std::string MaskedEdit::ClipText() const {
    if (slots_.empty()) return Text.get();
    std::u32string t = utf8::Decode(Text.get());
    std::string out;
    for (std::size_t i = 0; i < slots_.size() && i < t.size(); ++i)
        if (!slots_[i].literal && t[i] != Prompt()) out += utf8::Encode(t[i]);
    return out;
}

void MaskedEdit::SetTextByCode(const std::string& text) {
    if (slots_.empty()) {
        TextEditControl::SetTextByCode(text);
        return;
    }
    // Unlike the plain box, setting the same text again still moves the caret to the start.
    StoreText(text.empty() ? Blank() : Fill(text), 0);
}

void MaskedEdit::InsertTyped(std::string_view chars) {
    if (slots_.empty()) {
        TextEditControl::InsertTyped(chars);
        return;
    }
    if (IsReadOnly()) return;
    std::u32string t = utf8::Decode(Text.get());
    int pos = SelStart;
    char32_t refused = 0;
    int at = -1;
    const bool changed = Type(t, pos, SelLength, utf8::Decode(chars), refused, at);
    if (at >= 0) {
        std::string invalid = utf8::Encode(refused);
        // Raised before the accepted characters are stored, so the handler still sees the old
        // Text.
        Raise(OnValidationError, invalid, at);
    }
    if (changed) StoreText(Texto(t), pos);
}

bool MaskedEdit::Type(std::u32string& t, int& pos, int length, std::u32string_view chars, char32_t& refused,
                      int& at) const {
    // Typing over a selection empties its places first, unless nothing typed fits.
    std::u32string typed = length > 0 ? Emptied(t, pos, length) : t;
    // `t` must hold at least one character for each slot, as the places are written by index.
    const int n = static_cast<int>(slots_.size()), start = pos;
    int p = pos;
    bool any = false;
    at = -1;
    for (char32_t c : chars) {
        // A typed literal steps over its place.
        if (p < n && slots_[p].literal && slots_[p].ch == c) {
            ++p;
            continue;
        }
        while (p < n && slots_[p].literal) ++p;
        // Characters beyond the last place are dropped without counting as refused.
        if (p >= n) break;
        const Slot& s = slots_[p];
        if (s.caseMode > 0) c = utf8::Upper(c);
        if (s.caseMode < 0) c = utf8::Lower(c);
        if (!Fits(s, c)) {
            // The characters accepted before this one are kept. The refused one is reported after
            // its case was turned.
            refused = c;
            at = p;
            break;
        }
        typed[p++] = c;
        any = true;
    }
    while (p < n && slots_[p].literal) ++p;
    // Stepping over a literal counts as a change even when no place was filled: "/" typed at place
    // 2 of "##/##" moves the caret to 3. On false, `t` and `pos` are left untouched, so the
    // selection survives.
    if (!any && p == start) return false;
    t = std::move(typed);
    pos = p;
    return true;
}

std::optional<std::string> MaskedEdit::TypedOver(std::string_view text, int start, int length,
                                                 std::string_view keys) const {
    if (slots_.empty()) return std::nullopt;
    std::u32string t = utf8::Decode(text);
    // Pads a short text with prompts so that Type can index every place.
    t.resize(std::max(t.size(), slots_.size()), Prompt());
    bool changed = false;
    for (char32_t k : utf8::Decode(keys)) {
        char32_t refused = 0;
        int at = -1;
        // Keys go in one at a time, so a refused key is skipped and the next still counts: "1x2"
        // under "##" gives "12", while one paste of it stops at "1_".
        if (!Type(t, start, length, std::u32string_view(&k, 1), refused, at)) continue;
        changed = true;
        // The first key that has an effect uses up the selection; later keys are typed at the
        // caret.
        length = 0;
    }
    if (!changed) return std::nullopt;
    return Texto(t);
}

// Blanks places without shortening the text and leaves literals alone: "12/03" from 1 for 3
// characters gives "1_/_3". The range is cut to the text and the slots.
std::u32string MaskedEdit::Emptied(std::u32string t, int start, int length) const {
    const int end = std::min<int>(start + length, static_cast<int>(std::min(t.size(), slots_.size())));
    for (int i = std::max(start, 0); i < end; ++i)
        if (!slots_[i].literal) t[i] = Prompt();
    return t;
}

std::string MaskedEdit::Emptied(std::string_view text, int start, int length) const {
    return Texto(Emptied(utf8::Decode(text), start, length));
}

std::u32string MaskedEdit::WithoutSelection() const {
    return Emptied(utf8::Decode(Text.get()), SelStart, SelLength);
}

void MaskedEdit::ClearSelection() {
    const int start = SelStart;
    StoreText(Texto(WithoutSelection()), start);
}

void MaskedEdit::DeleteBack() {
    if (slots_.empty()) {
        TextEditControl::DeleteBack();
        return;
    }
    if (IsReadOnly()) return;
    if (SelLength > 0) {
        ClearSelection();
        return;
    }
    // Looks left past literals for a place to blank: in "12/03" with the caret at 3 this is place
    // 1, giving "1_/03" with the caret at 1. The characters to the right do not move.
    int pos = SelStart - 1;
    while (pos >= 0 && slots_[pos].literal) --pos;
    if (pos < 0) return;
    std::u32string t = utf8::Decode(Text.get());
    t[pos] = Prompt();
    StoreText(Texto(t), pos);
}

void MaskedEdit::DeleteForward() {
    if (slots_.empty()) {
        TextEditControl::DeleteForward();
        return;
    }
    if (IsReadOnly()) return;
    if (SelLength > 0) {
        ClearSelection();
        return;
    }
    int pos = SelStart, n = static_cast<int>(slots_.size());
    while (pos < n && slots_[pos].literal) ++pos;
    if (pos >= n) return;
    std::u32string t = utf8::Decode(Text.get());
    t[pos] = Prompt();
    // The caret stays put even when literals were skipped: in "12/03" with the caret at 2, place 3
    // is emptied and the caret remains at 2.
    StoreText(Texto(t), SelStart);
}

void MaskedEdit::CopyDesignFrom(const Control& other) {
    TextEditControl::CopyDesignFrom(other);
    auto& o = static_cast<const MaskedEdit&>(other);
    // PromptChar must come before Mask, because assigning Mask runs SetMask, which draws the empty
    // places with the current prompt.
    PromptChar = o.PromptChar.get();
    Format = o.Format.get();
    Mask = o.Mask.get();
}

}  // namespace qz
