// An assistive tool's write into a box of ours, typed as the user types it (see OutsideWrite.h).
#include "gui/OutsideWrite.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/FormView.h"
#include "platform/forms/TextControls.h"

namespace qz::gui {

namespace {

int Chars(const QString& s) {
    return static_cast<int>(s.toUcs4().size());
}

QString FromUcs4(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

// The units that `was` and `target` share at their start and at their end (the end not counted
// in the start), neither splitting a character.
std::pair<int, int> SameEnds(const QString& was, const QString& target) {
    const int most = static_cast<int>(std::min(was.size(), target.size()));
    int head = 0, tail = 0;
    while (head < most && was[head] == target[head]) ++head;
    if (head > 0 && was[head - 1].isHighSurrogate()) --head;
    while (tail < most - head && was[was.size() - 1 - tail] == target[target.size() - 1 - tail]) ++tail;
    if (tail > 0 && was[was.size() - tail].isLowSurrogate()) --tail;
    return {head, tail};
}

// What the keys change in a box holding `held` to make it `target`: the units [from, to) selected
// and `typed` over them (none: Delete).
struct Difference {
    int from, to;
    QString typed;
};

// In a masked box, a text that only empties places (its prompts, its literals) is a Delete.
Difference DifferenceOf(const QString& held, const QString& target, const MaskedEdit* mask) {
    const auto [head, tail] = SameEnds(held, target);
    Difference d{head, static_cast<int>(held.size()) - tail, target.mid(head, target.size() - head - tail)};
    if (mask && !mask->Mask->empty()) {
        const QString prompt = Q(mask->PromptChar.get()).left(1);
        const QString blank = Q(mask->Emptied(U8(held), 0, Chars(held)));
        const QString shape = blank.mid(d.from, d.typed.size());
        bool empties = d.typed.size() == d.to - d.from;
        for (int k = 0; empties && k < d.typed.size(); ++k)
            empties = d.typed[k] == (prompt.isEmpty() ? QChar('_') : prompt[0]) ||
                      (k < shape.size() && d.typed[k] == shape[k]);
        if (empties) d.typed.clear();
    }
    return d;
}

// `keys` typed into the masked text `text` from its character `at` on, over the `length` characters
// there (their places emptied first), as the keys type them; none when a key does not fit its place
// or falls past the last.
template <class Rule>
std::optional<QString> TypedInMask(const MaskedEdit& mask, const QString& text, int at, int length,
                                   const QString& keys, const Rule& rule) {
    std::string now = length > 0 ? mask.Emptied(U8(text), at, length) : U8(text);
    const std::u32string blank =
        QString(Q(mask.Emptied(now, 0, static_cast<int>(now.size())))).toStdU32String();
    std::u32string prompt = Q(mask.PromptChar.get()).toStdU32String();
    const char32_t empty = prompt.empty() ? U'_' : prompt[0];
    const int n = static_cast<int>(blank.size());
    auto literal = [&](int p) { return blank[p] != empty; };
    int p = at;
    for (char32_t key : keys.toStdU32String()) {
        const char32_t c = rule(key, Q(now));
        if (c == 0) return std::nullopt;
        if (p < n && literal(p) && blank[p] == c) {  // a literal typed steps over its place
            ++p;
            continue;
        }
        while (p < n && literal(p)) ++p;
        if (p >= n) return std::nullopt;
        const std::optional<std::string> typed =
            mask.TypedOver(now, p, 0, U8(FromUcs4(std::u32string(1, c))));
        if (!typed) return std::nullopt;
        now = *typed;
        ++p;
    }
    return Q(now);
}

// An amount's sign and its figures, its separators aside: "(1,500)" and "-1500" are negative 1500.
struct Signed {
    bool negative = false;
    QString figures;
};
Signed SignedOf(const QString& s) {
    Signed a{false, s};
    a.figures.remove(QLatin1Char(','));
    if (a.figures.size() >= 2 && a.figures.startsWith(QLatin1Char('(')) && a.figures.endsWith(QLatin1Char(')'))) {
        a.negative = true;
        a.figures = a.figures.mid(1, a.figures.size() - 2);
    } else if (a.figures.startsWith(QLatin1Char('-'))) {
        a.negative = true;
        a.figures = a.figures.mid(1);
    }
    return a;
}

// An amount as a number's text: its separators aside, a negative one in parentheses with its sign,
// without leading zeros ("(1,500)" is -1500, "007" is 7).
QString AmountOf(const QString& s) {
    const Signed a = SignedOf(s.trimmed());
    int zeros = 0;
    while (zeros + 1 < a.figures.size() && a.figures[zeros] == QLatin1Char('0') && a.figures[zeros + 1].isDigit())
        ++zeros;
    const QString t = a.figures.mid(zeros);
    return a.negative && t != QLatin1String("0") ? QLatin1Char('-') + t : t;
}

// After a key of a tool's write opened a modal window (a question) that has closed: the write goes
// on where that key changed the box before the window showed (`before`, `shown`) and the answer left
// the box as the window found it (`now`); where the answer changed it, it stops there.
bool GoesOnAfterQuestion(const std::string& before, const std::string& shown, const std::string& now) {
    return shown != before && now == shown;
}

// The box, holding `held`, holds `written`: in its own display form, or, in a box that holds a text
// by what it names, where both name the same (WriteBox::HoldsOf).
bool Holds(const WriteBox& box, const QString& held, const QString& written) {
    const ShownAs shows = box.Shows();
    if (HoldsAsWritten(held, written, shows)) return true;
    return box.HoldsByName() &&
           HoldsAsWritten(box.HoldsOf(KeysOf(held, shows)), box.HoldsOf(KeysOf(written, shows)), shows);
}

// The box can take the keys that make `held` into `keys`, and then holds them as written, also once
// it is left: refused before any key otherwise.
bool Fits(const WriteBox& box, const QString& held, const QString& keys) {
    if (!box.MultiLine() && (keys.contains(QLatin1Char('\n')) || keys.contains(QLatin1Char('\r'))))
        return false;
    const std::optional<QString> typed = TypedOver(held, keys, box.Mask(), box.MaxLength(),
                                                   [&box](char32_t k, const QString& t) { return box.KeyRule(k, t); });
    if (!typed) return false;
    if (box.HoldsByName()) return Holds(box, *typed, keys);
    return HoldsAsWritten(*typed, keys, box.Shows()) &&
           HoldsAsWritten(box.HoldsOf(*typed), keys, box.Shows());
}

// The keys that write `keys` into a box holding `held`: in a box that holds by name, a text its
// keys cannot type that names an entry (the list's own visible text) is typed as what it names.
QString KeysNamed(const WriteBox& box, const QString& held, const QString& keys) {
    if (!box.HoldsByName() || Fits(box, held, keys)) return keys;
    const QString named = box.HoldsOf(keys);
    return named.compare(keys.trimmed(), Qt::CaseInsensitive) != 0 ? named : keys;
}

// The characters of the box's text that differ from `target` typed over; `keyFrom` is the
// control's text before the last key.
template <class GoOn>
void TypeDifference(WriteBox& box, const QString& target, const GoOn& goOn, std::string& keyFrom) {
    const Difference d = DifferenceOf(box.Held(), target, box.Mask());
    if (d.typed.isEmpty() && d.from == d.to) return;
    if (!box.Select(d.from, d.to) || !goOn()) return;
    keyFrom = box.Model();
    if (d.typed.isEmpty()) {
        box.Delete();
        return;
    }
    for (char32_t k : d.typed.toStdU32String()) {
        if (!goOn()) return;
        keyFrom = box.Model();
        box.Key(k);
    }
}

// `keys` typed into the box (RunOutsideWrite): false where the box refused the focus or the keys
// once it had the focus (nothing typed then), or a question's answer stopped the write.
bool Typed(WriteBox& box, const QString& asked) {
    if (!box.Enter()) return false;
    QString keys = asked;
    bool first = true;
    for (int pass = 0; pass <= static_cast<int>(keys.size()) + 2; ++pass) {
        ModalShown modal([&box] { return box.Model(); });
        auto goOn = [&] { return box.Ready() && !modal.Seen(); };
        if (!box.Focus() || !goOn() || !box.HasFocus()) return false;
        if (first) {
            // The box's text once it has the focus (its edit form, its length then), before the
            // first key.
            first = false;
            const QString had = box.Held();
            keys = KeysNamed(box, had, keys);
            if (Holds(box, had, keys)) return true;
            if (!Fits(box, had, keys)) return false;
        }
        std::string keyFrom = box.Model();  // before the last key typed
        TypeDifference(box, keys, goOn, keyFrom);
        if (!modal.Seen()) return true;
        if (!box.Ready() || !GoesOnAfterQuestion(keyFrom, modal.TextWhenSeen(), box.Model())) return false;
    }
    return true;
}

}  // namespace

std::optional<QString> AskedText(const OutsideCall& call, const QString& held, const MaskedEdit* mask) {
    const bool masked = mask && !mask->Mask->empty();
    const int size = static_cast<int>(held.size());
    const int from = std::clamp(call.from, 0, size);
    const int to = call.to < 0 ? size : std::clamp(call.to, from, size);
    switch (call.kind) {
        case OutsideCall::Kind::Whole:
            if (masked && call.text.isEmpty()) return Q(mask->Emptied(U8(held), 0, Chars(held)));
            return call.text;
        case OutsideCall::Kind::Insert:
            if (masked)
                return TypedInMask(*mask, held, Chars(held.left(from)), 0, call.text,
                                   [](char32_t k, const QString&) { return k; });
            return QString(held).insert(from, call.text);
        case OutsideCall::Kind::Delete:
        case OutsideCall::Kind::Cut:
            if (masked)
                return Q(mask->Emptied(U8(held), Chars(held.left(from)), Chars(held.mid(from, to - from))));
            return QString(held).remove(from, to - from);
    }
    return std::nullopt;
}

QString KeysOf(const QString& text, ShownAs shows) {
    if (shows != ShownAs::Amount && shows != ShownAs::Deduction) return text;
    const Signed a = SignedOf(text);
    // A deduction is typed as its magnitude: its parentheses are the box's own.
    return a.negative && shows == ShownAs::Amount ? QLatin1Char('-') + a.figures : a.figures;
}

bool HoldsAsWritten(const QString& held, const QString& written, ShownAs shows) {
    if (held == written) return true;
    switch (shows) {
        case ShownAs::Typed:
            return false;
        case ShownAs::UpperCase:
            return held == written.toUpper();
        case ShownAs::Amount:
            return AmountOf(held) == AmountOf(written);
        case ShownAs::Deduction:
            return AmountOf(SignedOf(held.trimmed()).figures) == AmountOf(SignedOf(written.trimmed()).figures);
    }
    return false;
}

std::optional<QString> TypedOver(const QString& held, const QString& target, const MaskedEdit* mask,
                                 int maxLength, const KeyRuleOf& rule) {
    const Difference d = DifferenceOf(held, target, mask);
    auto ruled = [&rule](char32_t k, const QString& now) { return rule ? rule(k, now) : k; };
    if (d.typed.isEmpty() && d.from == d.to) return held;
    if (d.typed.isEmpty() && ruled(U'\b', held) == 0) return std::nullopt;
    if (mask && !mask->Mask->empty()) {
        const int from = Chars(held.left(d.from)), length = Chars(held.mid(d.from, d.to - d.from));
        if (d.typed.isEmpty()) return Q(mask->Emptied(U8(held), from, length));
        return TypedInMask(*mask, held, from, length, d.typed, ruled);
    }
    // Each key over the selection, then after the keys before it, as the box takes it: its rule on
    // the text it holds then, no more than MaxLength characters (a text set longer by code only
    // shrinks).
    QString now = held;
    int from = d.from, to = d.to;
    if (d.typed.isEmpty()) return now.remove(from, to - from);
    for (char32_t k : d.typed.toStdU32String()) {
        const char32_t in = ruled(k, now);
        if (in == 0) return std::nullopt;
        const QString key = FromUcs4(std::u32string(1, in));
        if (maxLength > 0 && Chars(now) - Chars(now.mid(from, to - from)) + 1 > maxLength) return std::nullopt;
        now = now.left(from) + key + now.mid(to);
        from = to = from + static_cast<int>(key.size());
    }
    return now;
}

bool RunOutsideWrite(WriteBox& box, const OutsideCall& call) {
    if (!box.Ready()) return false;
    const QString shown = box.Held();
    const ShownAs shows = box.Shows();
    // Positions count the text as shown; the text asked is then read as the box reads its keys.
    const std::optional<QString> asked = AskedText(call, shown, box.Mask());
    if (!asked) return false;
    // A whole choice is decided by the box before any key: the answer is its own.
    const bool chosen = box.ChosenWhole();
    bool whole = chosen ? box.Choose(*asked) : Holds(box, shown, *asked);
    if (!whole && !chosen) {
        const QString keys = KeysNamed(box, KeysOf(shown, shows), KeysOf(*asked, shows));
        if (!Fits(box, KeysOf(shown, shows), keys)) return false;
        const bool typed = Typed(box, keys);
        const bool back = box.Ready() && box.GiveBack();
        // Decided after the last effect: the keys, any question, the focus given back, the leave
        // check.
        whole = typed && back && box.Ready() && Holds(box, box.Held(), *asked);
        if (!whole && box.Ready()) box.PutBack();
    }
    if (whole && call.kind == OutsideCall::Kind::Cut) {
        const int from = std::clamp(call.from, 0, static_cast<int>(shown.size()));
        const int to = call.to < 0 ? static_cast<int>(shown.size())
                                   : std::clamp(call.to, from, static_cast<int>(shown.size()));
        if (to > from) QGuiApplication::clipboard()->setText(shown.mid(from, to - from));
    }
    return whole;
}

ModalShown::ModalShown(std::function<std::string()> text) : text_(std::move(text)) {
    qApp->installEventFilter(this);
}

ModalShown::~ModalShown() {
    qApp->removeEventFilter(this);
}

bool ModalShown::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() && w->isModal() && !seen_) {
            seen_ = true;
            if (text_) shownWith_ = text_();
        }
    }
    return false;
}

}  // namespace qz::gui
