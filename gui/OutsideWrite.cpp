// An assistive tool's write into a box of ours, typed as the user types it (see OutsideWrite.h).
#include "gui/OutsideWrite.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QRegularExpression>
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
std::optional<QString> TypedInMask(const MaskedEdit& mask, const QString& text, int at, int length,
                                   const QString& keys) {
    std::string now = length > 0 ? mask.Emptied(U8(text), at, length) : U8(text);
    const std::u32string blank =
        QString(Q(mask.Emptied(now, 0, static_cast<int>(now.size())))).toStdU32String();
    std::u32string prompt = Q(mask.PromptChar.get()).toStdU32String();
    const char32_t empty = prompt.empty() ? U'_' : prompt[0];
    const int n = static_cast<int>(blank.size());
    auto literal = [&](int p) { return blank[p] != empty; };
    int p = at;
    for (char32_t c : keys.toStdU32String()) {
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

// An amount's display form back to its plain form: "(1,500)" is -1500.
QString Plain(const QString& s) {
    static const QRegularExpression negative(QStringLiteral(R"(^\(([\d,.]+)\)$)"));
    static const QRegularExpression grouped(QStringLiteral(R"(^-?\d{1,3}(,\d{3})+(\.\d+)?$)"));
    QString t = s;
    if (const QRegularExpressionMatch m = negative.match(t); m.hasMatch())
        t = QLatin1Char('-') + m.captured(1);
    if (grouped.match(t).hasMatch()) t.remove(QLatin1Char(','));
    return t;
}

// After a key of a tool's write opened a modal window (a question) that has closed: the write goes
// on where that key changed the box before the window showed (`before`, `shown`) and the answer left
// the box as the window found it (`now`); where the answer changed it, it stops there.
bool GoesOnAfterQuestion(const std::string& before, const std::string& shown, const std::string& now) {
    return shown != before && now == shown;
}

// The box can hold `asked`, typed over `held`, as written: refused before any key otherwise.
bool Fits(const WriteBox& box, const QString& held, const QString& asked) {
    if (!box.MultiLine() && (asked.contains(QLatin1Char('\n')) || asked.contains(QLatin1Char('\r'))))
        return false;
    if (!box.Takes(asked)) return false;
    const std::optional<QString> typed = TypedOver(held, asked, box.Mask(), box.MaxLength());
    return typed && HoldsAsWritten(*typed, asked);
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

// `asked` typed into the box that showed `shown` (RunOutsideWrite).
bool Typed(WriteBox& box, const QString& shown, const QString& asked) {
    if (!Fits(box, shown, asked)) return false;
    QString had;  // the box's text once it has the focus, before the first key
    bool first = true, stopped = false;
    for (int pass = 0; pass <= static_cast<int>(asked.size()) + 2; ++pass) {
        ModalShown modal([&box] { return box.Model(); });
        auto goOn = [&] { return box.Ready() && !modal.Seen(); };
        if (!box.Focus() || !goOn() || !box.HasFocus()) return false;
        if (first) {
            first = false;
            had = box.Held();
            if (HoldsAsWritten(had, asked)) return true;
            if (!Fits(box, had, asked)) return false;
        }
        std::string keyFrom = box.Model();  // before the last key typed
        TypeDifference(box, asked, goOn, keyFrom);
        if (!modal.Seen()) break;
        if (!box.Ready() || !GoesOnAfterQuestion(keyFrom, modal.TextWhenSeen(), box.Model())) {
            stopped = true;
            break;
        }
    }
    if (!box.Ready()) return false;
    const QString now = box.Held();
    if (HoldsAsWritten(now, asked)) return true;
    // Where a question's answer changed the box, the box stays as the answer left it.
    if (!stopped && now != had) box.Put(had);
    return false;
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
            if (masked) return TypedInMask(*mask, held, Chars(held.left(from)), 0, call.text);
            return QString(held).insert(from, call.text);
        case OutsideCall::Kind::Delete:
        case OutsideCall::Kind::Cut:
            if (masked)
                return Q(mask->Emptied(U8(held), Chars(held.left(from)), Chars(held.mid(from, to - from))));
            return QString(held).remove(from, to - from);
    }
    return std::nullopt;
}

bool HoldsAsWritten(const QString& held, const QString& written) {
    if (held == written) return true;
    const QString h = Plain(held), w = Plain(written);
    return h == w || h == w.toUpper();
}

std::optional<QString> TypedOver(const QString& held, const QString& target, const MaskedEdit* mask,
                                 int maxLength) {
    const Difference d = DifferenceOf(held, target, mask);
    if (mask && !mask->Mask->empty()) {
        const int from = Chars(held.left(d.from)), length = Chars(held.mid(d.from, d.to - d.from));
        if (d.typed.isEmpty()) return Q(mask->Emptied(U8(held), from, length));
        return TypedInMask(*mask, held, from, length, d.typed);
    }
    // The keys put in no more than MaxLength characters (a text set longer by code only shrinks).
    if (maxLength > 0 && !d.typed.isEmpty() && Chars(Plain(target)) > maxLength) return std::nullopt;
    return target;
}

bool RunOutsideWrite(WriteBox& box, const OutsideCall& call) {
    if (!box.Ready()) return false;
    const QString shown = box.Held();
    const std::optional<QString> asked = AskedText(call, shown, box.Mask());
    if (!asked) return false;
    const bool whole = HoldsAsWritten(shown, *asked) || Typed(box, shown, *asked);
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
