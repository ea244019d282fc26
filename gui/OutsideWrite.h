// An assistive tool's write into a box of ours (EditableText: a whole text, an insert, a delete, a
// cut), typed as the user types it, for every text box and the cheque number (internal to gui/).
// The box takes the text it is asked for only where it can hold that text as written (in its own
// display form); otherwise the whole form is left as it was and the write answers no.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/TextControls.h"

namespace qz::gui {

// What a tool's call asks of a box. Positions count the units of the text the box shows; `to` -1
// is the end of the text.
struct OutsideCall {
    enum class Kind { Whole, Insert, Delete, Cut };
    Kind kind = Kind::Whole;
    QString text;  // the whole text, or the text inserted
    int from = 0;  // where an insert goes, where a delete or a cut starts
    int to = -1;   // where a delete or a cut ends

    static OutsideCall Whole(QString text) { return {Kind::Whole, std::move(text)}; }
};

// The whole text that `call` asks of a box showing `held` (masked by `mask`, or none). In a masked
// box an insert types its characters from its place on, over the places, as the keys type them
// there (a literal typed steps over its own place), and a delete or a cut empties its places; an
// insert one of whose characters does not fit its place, or falls past the last, is refused
// (none). An empty whole text is the mask's empty places.
std::optional<QString> AskedText(const OutsideCall& call, const QString& held, const MaskedEdit* mask);

using ShownAs = TextEditControl::ShownAs;

// The text a box reads from `text` as its keys: an amount's without its thousands separators, a
// negative one in parentheses with its sign ("(1,500)" is typed -1500); a deduction's magnitude
// ("(1,500)" and "-1500" are typed 1500); any other box's as it is.
QString KeysOf(const QString& text, ShownAs shows);

// The one answer to a write: the box, holding `held`, holds `written` in its own display form only.
// An amount: the same number, its separators and parentheses (a negative amount) aside ("1,000" and
// "1000", "(500)" and "-500"); a deduction: the same magnitude ("(500)" holds "500"); a box that
// turns letters upper case: `written` upper case; any other box: exactly `written`.
bool HoldsAsWritten(const QString& held, const QString& written, ShownAs shows);

// A box's key rule (TextEditControl::KeyRule): what a key typed while the box holds `text` puts in,
// 0 when the box refuses it. Empty: every key as it is.
using KeyRuleOf = std::function<char32_t(char32_t key, const QString& text)>;

// What the keys leave in a box that holds `held` when the characters that differ from `target` are
// typed over (Select from the first that differs to the last, then the keys, or Delete when no key
// is left), each asked of `rule` on the text as it goes (a Delete as a Backspace), within
// `maxLength` characters (0: none), on the places of `mask`; none when a key would be refused (by
// the rule, a character its place does not fit, one past the last place or past the length).
std::optional<QString> TypedOver(const QString& held, const QString& target, const MaskedEdit* mask,
                                 int maxLength, const KeyRuleOf& rule = {});

// A box as the engine types into it: the widget's text and positions, the control's keys, and
// the window around it (the focus given back, every box put back).
class WriteBox {
  public:
    virtual ~WriteBox() = default;
    // The box is alive and its window takes the user's input.
    virtual bool Ready() const = 0;
    // The text as the box's widget shows it.
    virtual QString Held() const = 0;
    // The control's own text (a question's window compares it before and after).
    virtual std::string Model() const = 0;
    // The box has the focus, or takes it as a click gives it (its GotFocus may rewrite its text).
    virtual bool Focus() = 0;
    // The box takes the focus as a click gives it, before the write's first key. The box the user
    // leaves for it runs its leave check as that click would run it: the user's own edit finished,
    // whose messages and effects stand (PutBack puts back the form as it was once left). False when
    // the focus did not come or a window showed as the box took it.
    virtual bool Enter() { return Focus(); }
    virtual bool HasFocus() const = 0;
    // The widget's units [from, to) selected, as the user selects them.
    virtual bool Select(int from, int to) = 0;
    // One key typed over the selection (a line break is Enter), Delete pressed on it.
    virtual void Key(char32_t key) = 0;
    virtual void Delete() = 0;
    // The box's own key rule, free of side effects: what `key` typed while the box shows `text`
    // puts in (the key, or the letter upper case), 0 when the box refuses it; a Backspace (8)
    // stands for a deletion.
    virtual char32_t KeyRule(char32_t key, const QString& /*text*/) const { return key; }
    // How the box shows what was typed into it once it is left.
    virtual ShownAs Shows() const { return ShownAs::Typed; }
    // What the box holds, once left, of `text` typed into it (its keys' form), free of side effects;
    // and whether it holds a text where it holds what that text names (TextEditControl::HoldsOf,
    // HoldsByName).
    virtual QString HoldsOf(const QString& text) const { return text; }
    virtual bool HoldsByName() const { return false; }
    // The box takes a write as a whole choice (TextEditControl::ChosenWhole): never typed into.
    virtual bool ChosenWhole() const { return false; }
    // That choice asked of the box once, with the whole text asked; whether it took it, told after
    // its last effect.
    virtual bool Choose(const QString& /*text*/) { return false; }
    // The longest text the keys put in (0: no limit), its mask, whether it holds several lines.
    virtual int MaxLength() const { return 0; }
    virtual const MaskedEdit* Mask() const { return nullptr; }
    virtual bool MultiLine() const { return false; }
    // The focus back where the user had it, as a click takes it there (the box's leave check,
    // Validate and LostFocus, runs); false when that check kept the focus in the box.
    virtual bool GiveBack() { return true; }
    // The whole form as it was before the write's first key: every control's value (texts, a list's
    // choice, labels, lengths, enabled and locked states) and what the form keeps with them, put back
    // without handlers (nothing asks and nothing follows), and the user's focus, caret and selection
    // where they were.
    virtual void PutBack() = 0;
};

// `call` typed into `box`, as the user would type it: the box takes the focus as a click gives it
// (the box the user leaves for it runs its leave check: the user's own edit finished, whose
// messages and effects stand, WriteBox::Enter), then the characters of its text that differ from
// the text asked are typed over, key by key, through the control's key events, filters and
// MaxLength. A text the box cannot hold as written
// (a key its key rule refuses, past MaxLength, refused by its mask, a line break in a one-line box)
// is refused before any key. A key that opened a modal window (a question) is followed by the rest
// once that window has closed, where the answer left the box as that key made it; where the answer
// changed the box, the write stops there. The answer is decided once, after the write's last
// effect (the keys, any question, the focus given back and the box's leave check): true only when
// the leave check let the focus go and the box then holds the text asked for in its own display
// form (HoldsAsWritten), or, in a box that holds a text by what it names, what the text names
// (HoldsOf: "P" in a code box that then shows the passport's "07"), wherever the user's focus was;
// a cut then puts the text it took on the clipboard. A text that the box's leave would make other
// than written (a blank trimmed), in a box that does not hold by name, is refused before any key.
// Any other end puts the whole form back as it was before the first key (PutBack). A box that
// holds by name, given a text its keys cannot type that names an entry of its list (the list's own
// visible text, "07  -  PASAPORTE"), is typed the code that the text names. A box that takes a write
// as a whole choice (ChosenWhole) is never typed into, focused or put back by the engine: its choice
// is asked once with the whole text asked, and the answer is the choice's.
bool RunOutsideWrite(WriteBox& box, const OutsideCall& call);

// While it lives: whether a modal window (a message box, a modal form) showed meanwhile, and what
// `text` gave as the first one showed.
class ModalShown : public QObject {
  public:
    explicit ModalShown(std::function<std::string()> text = {});
    ~ModalShown() override;
    bool Seen() const { return seen_; }
    const std::string& TextWhenSeen() const { return shownWith_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::function<std::string()> text_;
    bool seen_ = false;
    std::string shownWith_;
};

}  // namespace qz::gui
