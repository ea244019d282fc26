// A screen reader's write into a box, without a screen: the text each call asks of a box (a masked
// box's places as its keys leave them), every key asked of the box's key rule, the one answer to a
// write (the text as written in the box's own display form only, decided after the leave check),
// and the engine typing into a box that filters its keys: a text the box cannot hold leaves every
// box exactly as it was and answers no, one its key rule, its length or its mask refuses without a
// key typed; an amount's inserts and deletes count the text as shown; a cut puts its text on the
// clipboard only once its write has been taken; a box that takes a write as a whole choice is asked
// that choice once and never typed into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/Accessible.h"
#include "gui/FormView.h"
#include "gui/OutsideWrite.h"
#include "gui/QtDesktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextControls.h"

namespace qz::gui {
namespace {

using Kind = OutsideCall::Kind;

// A date box masked "##/##/####" on a loaded form.
class OutsideWriteOnADate : public testing::Test {
  protected:
    void SetUp() override {
        f_.Add(mke_, "mkeFecha").Mask = "##/##/####";
        f_.Load();
    }
    Form f_{"f"};
    MaskedEdit mke_;
};

// Whole texts, inserts and deletes on a plain box and on the date box holding 15/03/2010: an insert
// or a delete in the date acts on its places as the keys do (Home then "2" gives 25/03/2010, the
// first two digits selected and Delete give __/03/2010), never shifts them, and an insert that does
// not fit its places is refused.
TEST_F(OutsideWriteOnADate, EachCallAsksTheTextTheKeysWouldLeave) {
    struct Caso {
        const char* que;
        bool masked;
        OutsideCall call;
        std::optional<QString> asked;
    };
    const QString plain = QStringLiteral("4567890"), date = QStringLiteral("15/03/2010");
    const std::vector<Caso> casos = {
        {"whole", false, {Kind::Whole, "abc"}, "abc"},
        {"insert", false, {Kind::Insert, "12", 3}, "456127890"},
        {"insert past the end", false, {Kind::Insert, "1", 40}, "45678901"},
        {"delete", false, {Kind::Delete, {}, 1, 3}, "47890"},
        {"delete to the end", false, {Kind::Delete, {}, 2, -1}, "45"},
        {"cut to the end", false, {Kind::Cut, {}, 0, -1}, ""},
        {"date whole", true, {Kind::Whole, "1/1/2010"}, "1/1/2010"},
        {"date emptied", true, {Kind::Whole, ""}, "__/__/____"},
        {"date insert at its start", true, {Kind::Insert, "2", 0}, "25/03/2010"},
        {"date insert before a literal", true, {Kind::Insert, "2", 2}, "15/23/2010"},
        {"date insert with its literal", true, {Kind::Insert, "1/04", 1}, "11/04/2010"},
        {"date insert of a letter", true, {Kind::Insert, "2a", 0}, std::nullopt},
        {"date insert past its places", true, {Kind::Insert, "12", 9}, std::nullopt},
        {"date delete", true, {Kind::Delete, {}, 0, 2}, "__/03/2010"},
        {"date delete over a literal", true, {Kind::Delete, {}, 1, 4}, "1_/_3/2010"},
        {"date cut to the end", true, {Kind::Cut, {}, 6, -1}, "15/03/____"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        mke_.Text = U8(date);
        EXPECT_EQ(AskedText(c.call, c.masked ? date : plain, c.masked ? &mke_ : nullptr), c.asked);
    }
}

// What the keys leave when a box's text is typed over: a date takes only a text of its places, a
// box with MaxLength none longer than it, and every key is asked of the box's rule on the text as it
// goes (a digits-only box refuses a letter, an upper-casing box turns it, a deletion is a Backspace).
TEST_F(OutsideWriteOnADate, TypingOverKeepsWhatTheBoxCanHold) {
    const KeyRuleOf cifras = [](char32_t k, const QString&) -> char32_t {
        return (k >= U'0' && k <= U'9') || k == U'\b' ? k : 0;
    };
    const KeyRuleOf mayusculas = [](char32_t k, const QString&) -> char32_t {
        return k >= U'a' && k <= U'z' ? k - U'a' + U'A' : k;
    };
    // Refuses a key once the box holds three characters, and every Backspace (an assistant's box).
    const KeyRuleOf hastaTres = [](char32_t k, const QString& t) -> char32_t {
        return k == U'\b' || t.size() >= 3 ? 0 : k;
    };
    struct Caso {
        const char* held;
        const char* target;
        bool masked;
        int maxLength;
        std::optional<QString> left;
        KeyRuleOf rule = {};
    };
    const std::vector<Caso> casos = {
        {"15/03/2010", "16/03/2010", true, 0, "16/03/2010"},
        {"15/03/2010", "25/04/2011", true, 0, "25/04/2011"},
        {"15/03/2010", "__/03/2010", true, 0, "__/03/2010"},
        {"15/03/2010", "1a/03/2010", true, 0, std::nullopt},
        {"15/03/2010", "16/03/20101", true, 0, std::nullopt},
        {"15/03/2010", "15/3/2010", true, 0, "15/_3/2010"},
        {"15/03/2010", "20100315", true, 0, "20/10/0315"},
        {"15/03/2010", "1/1/2010", true, 0, std::nullopt},
        {"15/03/2010", "25/03/2010", true, 0, "25/03/2010", cifras},
        {"15/03/2010", "__/03/2010", true, 0, std::nullopt, hastaTres},
        {"12345", "1234567", false, 6, std::nullopt},
        {"12345", "123456", false, 6, "123456"},
        {"1234567", "123456", false, 6, "123456"},  // set longer by code: a delete still goes
        {"1234567", "1234568", false, 6, std::nullopt},  // but no key goes in past the length
        {"", "123,456", false, 6, std::nullopt},    // every character counts
        {"100", "1000", false, 0, "1000", cifras},
        {"100", "10a0", false, 0, std::nullopt, cifras},
        {"100", "10", false, 0, "10", cifras},
        {"AB", "abc@x", false, 0, "ABC@X", mayusculas},
        {"ab", "abc", false, 0, "abc", hastaTres},
        {"ab", "abcd", false, 0, std::nullopt, hastaTres},
        {"abc", "ab", false, 0, std::nullopt, hastaTres},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.held) + " -> " + c.target);
        EXPECT_EQ(TypedOver(c.held, c.target, c.masked ? &mke_ : nullptr, c.maxLength, c.rule), c.left);
    }
}

// The answer: the text as written, or the box's own display form of it and no other: separators and
// parentheses only for an amount, upper case only for a box that turns letters upper case. The keys
// an amount reads from a text: its digits and sign, separators and parentheses aside.
TEST(OutsideWrite, TheBoxHoldsTheTextAsWrittenInItsOwnDisplayFormOnly) {
    using S = ShownAs;
    struct Caso {
        const char* held;
        const char* written;
        S shows;
        bool holds;
    };
    const std::vector<Caso> casos = {
        {"4567890", "4567890", S::Typed, true},
        {"1,000", "1000", S::Amount, true},
        {"1000", "1,000", S::Amount, true},
        {"10,005", "1,0005", S::Amount, true},
        {"(500)", "-500", S::Amount, true},
        {"(800)", "(800)", S::Amount, true},
        {"(800)", "800", S::Amount, false},
        {"(800)", "800", S::Deduction, true},
        {"(800)", "-800", S::Deduction, true},
        {"(1,800)", "(1800)", S::Deduction, true},
        {"(800)", "700", S::Deduction, false},
        {"-1,234.50", "-1234.50", S::Amount, true},
        {"7", "007", S::Amount, true},
        {"ABC", "abc", S::UpperCase, true},
        {"ABC@X.COM", "abc@x.com", S::Typed, false},
        {"1,000", "1000", S::Typed, false},
        {"1234", "1,234", S::Typed, false},
        {"1234567890", "1,234,567,890", S::Typed, false},
        {"ABC", "abc", S::Amount, false},
        {"100050", "1000.50", S::Amount, false},
        {"5", "-5", S::Amount, false},
        {"123", "12a3", S::Amount, false},
        {"1.23", "1.2.3", S::Amount, false},
        {"", "abc", S::UpperCase, false},
        {"11/20/10__", "1/1/2010", S::Typed, false},
        {"abc", "ABC", S::UpperCase, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(HoldsAsWritten(c.held, c.written, c.shows), c.holds) << c.held << " / " << c.written;
    EXPECT_EQ(KeysOf(QStringLiteral("(1,500)"), S::Amount), "-1500");
    EXPECT_EQ(KeysOf(QStringLiteral("(1,500)"), S::Deduction), "1500");
    EXPECT_EQ(KeysOf(QStringLiteral("-1500"), S::Deduction), "1500");
    EXPECT_EQ(KeysOf(QStringLiteral("1(5)00"), S::Amount), "1(5)00");
    EXPECT_EQ(KeysOf(QStringLiteral("1,0005"), S::Amount), "10005");
    EXPECT_EQ(KeysOf(QStringLiteral("1,234"), S::Typed), "1,234");
}

// A box whose keys take digits only (its key rule, which its Key filters through too), up to 7 of
// them (as a phone number's), or that asks no question; every key and every change of its text
// counted. Its partner is a second box that its first key (or Delete) empties (as an exclusive pair's Sí does);
// its leave check, run as the focus goes back, may refuse (the focus stays) or rewrite the box.
class Cifras : public WriteBox {
  public:
    explicit Cifras(QString text, ShownAs shows = ShownAs::Typed)
        : text_(std::move(text)), had_(text_), shows_(shows) {}
    bool Ready() const override { return true; }
    QString Held() const override { return text_; }
    std::string Model() const override { return U8(text_); }
    bool Focus() override {
        if (shows_ == ShownAs::Amount) Store(KeysOf(text_, shows_));  // its edit form
        return true;
    }
    bool HasFocus() const override { return true; }
    bool Select(int from, int to) override {
        from_ = from;
        to_ = to;
        return true;
    }
    void Key(char32_t k) override {
        ++keys;
        if (KeyRule(k, text_) == 0) return;
        partner.clear();
        Store(text_.left(from_) + QChar(static_cast<char16_t>(k)) + text_.mid(to_));
        from_ = to_ = from_ + 1;
    }
    void Delete() override {
        ++keys;
        partner.clear();
        Store(text_.left(from_) + text_.mid(to_));
        to_ = from_;
    }
    char32_t KeyRule(char32_t k, const QString&) const override {
        return (k >= U'0' && k <= U'9') || k == U'\b' ? k : 0;
    }
    ShownAs Shows() const override { return shows_; }
    int MaxLength() const override { return 7; }
    bool GiveBack() override {
        ++givenBack;
        if (leave) return leave(text_);
        if (shows_ == ShownAs::Amount) Store(QLocale(QLocale::English).toString(text_.toLongLong()));
        return true;
    }
    void PutBack() override {
        ++putBack;
        Store(had_);
        partner = QStringLiteral("777");
    }
    void Store(const QString& text) {
        if (text != text_) ++changes;
        text_ = text;
    }
    int keys = 0, changes = 0, givenBack = 0, putBack = 0;
    QString partner = QStringLiteral("777");
    std::function<bool(QString&)> leave;  // the leave check: false keeps the focus

  private:
    QString text_, had_;
    ShownAs shows_;
    int from_ = 0, to_ = 0;
};

// Each write on the box holding 4567890: taken and answered yes, or every box left exactly as it
// was (its text, the partner that its first key emptied) and answered no; a text with a key the
// box refuses, or past MaxLength, without a key typed.
TEST(OutsideWrite, AWriteTheBoxCannotHoldLeavesEveryBoxAsItWasAndAnswersNo) {
    struct Caso {
        const char* que;
        OutsideCall call;
        bool whole;
        QString after;
        bool keys;  // any key typed
    };
    const std::vector<Caso> casos = {
        {"digits", {Kind::Whole, "12345"}, true, "12345", true},
        {"letters", {Kind::Whole, "abc"}, false, "4567890", false},
        {"digits then a letter", {Kind::Whole, "12a"}, false, "4567890", false},
        {"an amount's separator", {Kind::Whole, "1,234"}, false, "4567890", false},
        {"past its length", {Kind::Whole, "12345678"}, false, "4567890", false},
        {"an eighth digit", {Kind::Insert, "1", 7}, false, "4567890", false},
        {"a line break", {Kind::Whole, "12\n34"}, false, "4567890", false},
        {"its own text", {Kind::Whole, "4567890"}, true, "4567890", false},
        {"deleted to the end", {Kind::Delete, {}, 3, -1}, true, "456", true},
        {"a digit inserted into the full box", {Kind::Insert, "1", 0}, false, "4567890", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Cifras box(QStringLiteral("4567890"));
        EXPECT_EQ(RunOutsideWrite(box, c.call), c.whole);
        EXPECT_EQ(box.Held(), c.after);
        EXPECT_EQ(box.keys > 0, c.keys);
        EXPECT_EQ(box.partner, c.whole && c.keys ? "" : "777");
    }
}

// The answer is decided once, after the focus went back and the box's leave check ran: a check
// that refuses (keeping the text typed, or putting its own back) or rewrites the box otherwise than
// as written answers no, and every box is put back, the partner its first key emptied included.
TEST(OutsideWrite, TheAnswerComesAfterTheLeaveCheckAndAnyOtherEndPutsEveryBoxBack) {
    struct Caso {
        const char* que;
        std::function<bool(QString&)> leave;
        bool whole;
    };
    const std::vector<Caso> casos = {
        {"let go", [](QString&) { return true; }, true},
        {"refused, the text kept", [](QString&) { return false; }, false},
        {"refused, its own text back",
         [](QString& t) {
             t = QStringLiteral("01");
             return false;
         },
         false},
        {"let go, rewritten",
         [](QString& t) {
             t = QStringLiteral("01");
             return true;
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Cifras box(QStringLiteral("07"));
        QString* text = nullptr;
        box.leave = [&](QString& t) {
            text = &t;
            return c.leave(t);
        };
        EXPECT_EQ(RunOutsideWrite(box, OutsideCall::Whole(QStringLiteral("99"))), c.whole);
        EXPECT_EQ(box.givenBack, 1);
        EXPECT_EQ(box.putBack, c.whole ? 0 : 1);
        EXPECT_EQ(box.Held(), c.whole ? "99" : "07");
        EXPECT_EQ(box.partner, c.whole ? "" : "777");
    }
}

// An amount box showing 1,000 (its edit form 1000 once it has the focus, shown with separators once
// left): positions count the text as shown, and the text asked is read as the box reads its keys.
TEST(OutsideWrite, InsertsAndDeletesInAnAmountCountTheTextAsShown) {
    struct Caso {
        const char* que;
        const char* shown;
        OutsideCall call;
        bool whole;
        QString after;
    };
    const std::vector<Caso> casos = {
        {"a digit at the end", "1,000", {Kind::Insert, "5", 5}, true, "10,005"},
        {"the last digit deleted", "1,000", {Kind::Delete, {}, 4, 5}, true, "100"},
        {"a digit at the start", "1,000", {Kind::Insert, "2", 0}, true, "21,000"},
        {"a digit before the separator", "12,345", {Kind::Insert, "9", 2}, true, "129,345"},
        {"the first digit deleted", "4,123", {Kind::Delete, {}, 0, 1}, true, "123"},
        {"the whole text with its separators", "1,000", {Kind::Whole, "2,500"}, true, "2,500"},
        {"a letter", "1,000", {Kind::Insert, "a", 5}, false, "1,000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Cifras box(QString::fromLatin1(c.shown), ShownAs::Amount);
        EXPECT_EQ(RunOutsideWrite(box, c.call), c.whole);
        EXPECT_EQ(box.Held(), c.after);
    }
}

// A cut that the box takes puts the text it took on the clipboard; one it refuses leaves the
// clipboard and the box.
TEST(OutsideWrite, ACutPutsItsTextOnTheClipboardOnlyOnceTaken) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("antes"));
    Cifras box(QStringLiteral("4567890"));
    EXPECT_TRUE(RunOutsideWrite(box, {Kind::Cut, {}, 4, -1}));
    EXPECT_EQ(box.Held(), "4567");
    EXPECT_EQ(clipboard->text(), "890");

    struct SinBorrar : Cifras {
        using Cifras::Cifras;
        char32_t KeyRule(char32_t k, const QString& t) const override {
            return k == U'\b' ? 0 : Cifras::KeyRule(k, t);
        }
    } sinBorrar(QStringLiteral("12"));
    clipboard->setText(QStringLiteral("antes"));
    EXPECT_FALSE(RunOutsideWrite(sinBorrar, {Kind::Cut, {}, 0, -1}));
    EXPECT_EQ(sinBorrar.Held(), "12");
    EXPECT_EQ(sinBorrar.keys, 0);
    EXPECT_EQ(clipboard->text(), "antes");
}

// A code box beside its list (01 DNI, 04 CE, 07 PASAPORTE, shown "07  -  PASAPORTE"), holding 04:
// its keys take letters (upper-cased), digits, blanks and hyphens, 12 of them once it has the focus;
// once left, it holds the code of the entry that its text names, by the code, the start of the name
// or of the entry as the list shows it, and refuses (its code back) a text that names none. A box
// that trims its blanks as it is left, and holds nothing by name, the same keys.
class Codigo : public Cifras {
  public:
    Codigo(bool porNombre, bool deja) : Cifras(QStringLiteral("04")), porNombre_(porNombre) {
        leave = [this, deja](QString& t) {
            if (!deja) return true;  // the user's focus is in the box: nothing leaves it
            if (!porNombre_) {
                t = t.trimmed();
                return true;
            }
            const QString code = HoldsOf(t);
            if (code == t.trimmed() && !kEntradas.contains(code)) {
                t = QStringLiteral("04");
                return false;
            }
            t = code;
            return true;
        };
    }
    char32_t KeyRule(char32_t k, const QString&) const override {
        if (k >= U'a' && k <= U'z') return k - U'a' + U'A';
        const bool pasa = (k >= U'A' && k <= U'Z') || (k >= U'0' && k <= U'9') || k == U' ' || k == U'-';
        return pasa || k == U'\b' ? k : 0;
    }
    void Key(char32_t k) override { Cifras::Key(KeyRule(k, Held())); }
    // Its length comes with the focus, as box 225's edit form does.
    bool Focus() override {
        enfocada_ = true;
        return Cifras::Focus();
    }
    int MaxLength() const override { return enfocada_ ? 12 : 0; }
    ShownAs Shows() const override { return ShownAs::UpperCase; }
    QString HoldsOf(const QString& text) const override {
        const QString t = text.trimmed().toUpper();
        if (!porNombre_) return t;
        for (auto it = kEntradas.begin(); it != kEntradas.end(); ++it)
            if (!t.isEmpty() &&
                (it.key() == t.rightJustified(2, QLatin1Char('0')) || it.value().startsWith(t) ||
                 (it.key() + QStringLiteral("  -  ") + it.value()).startsWith(t)))
                return it.key();
        return t;
    }
    bool HoldsByName() const override { return porNombre_; }

  private:
    inline static const QMap<QString, QString> kEntradas = {
        {QStringLiteral("01"), QStringLiteral("DNI")},
        {QStringLiteral("04"), QStringLiteral("CE")},
        {QStringLiteral("07"), QStringLiteral("PASAPORTE")}};
    bool porNombre_;
    bool enfocada_ = false;
};

// A text that names an entry is held where the box then holds that entry's code, whether the box is
// left (it shows the code) or not (it keeps the text): one answer for one text. A text that names
// none is answered no and put back once the box is left, and held as typed while the user's focus
// keeps it there unchecked (as the user's own keys leave it). A text that the box's keys cannot type
// once it has the focus and that names an entry (the list's own "07  -  PASAPORTE", past its
// length) is typed as the code it names. A text that a box holding nothing by
// name would lose a blank of is answered no before any key, whether or not the box is left; without
// the blank, yes.
TEST(OutsideWrite, ABoxThatHoldsByNameHoldsWhatTheTextNamesWhereverTheFocusIs) {
    struct Caso {
        bool porNombre;
        const char* escrito;
        bool keys;              // any key typed
        const char* dejada;     // the box once the write has run when it is left; none: answered no
        const char* conElFoco;  // the same with the user's focus in it
    };
    const std::vector<Caso> casos = {
        {true, "P", true, "07", "P"},
        {true, "pas", true, "07", "PAS"},
        {true, "1", true, "01", "1"},
        {true, "dni", true, "01", "DNI"},
        {true, "4", false, "04", "04"},
        {true, "ZZ", true, nullptr, "ZZ"},
        // The list's own visible text, which the keys cannot type: the code it names typed.
        {true, "07  -  PASAPORTE", true, "07", "07"},
        {true, "07 - NADA", true, nullptr, "07 - NADA"},
        {false, "CD ", false, nullptr, nullptr},
        {false, " CD", false, nullptr, nullptr},
        {false, "CD", true, "CD", "CD"},
    };
    for (const Caso& c : casos) {
        for (bool deja : {true, false}) {
            SCOPED_TRACE(std::string(c.escrito) + (c.porNombre ? " by name" : " trimmed") +
                         (deja ? ", left" : ", the focus in it"));
            const char* queda = deja ? c.dejada : c.conElFoco;
            Codigo box(c.porNombre, deja);
            EXPECT_EQ(RunOutsideWrite(box, OutsideCall::Whole(QString::fromUtf8(c.escrito))),
                      queda != nullptr);
            EXPECT_EQ(box.Held(), queda ? QString::fromUtf8(queda) : QStringLiteral("04"));
            EXPECT_EQ(box.keys > 0, c.keys);
            EXPECT_EQ(box.putBack, !queda && c.keys ? 1 : 0);
        }
    }
}

// A box that takes a write as a whole choice (ChosenWhole): its choice is asked once, with the whole
// text that the call asks (an insert's or a delete's too), and its answer is the write's; the engine
// neither focuses, types into, gives back nor puts back anything.
TEST(OutsideWrite, ABoxChosenWholeIsAskedOnceWithTheWholeTextAndNeverTyped) {
    struct Eleccion : Cifras {
        using Cifras::Cifras;
        bool ChosenWhole() const override { return true; }
        bool Choose(const QString& text) override {
            asked.push_back(text);
            return answer;
        }
        bool Focus() override {
            ++focused;
            return Cifras::Focus();
        }
        std::vector<QString> asked;
        bool answer = false;
        int focused = 0;
    };
    struct Caso {
        OutsideCall call;
        bool answer;
        QString asked;
    };
    const std::vector<Caso> casos = {
        {OutsideCall::Whole(QStringLiteral("20700002111")), true, QStringLiteral("20700002111")},
        {OutsideCall::Whole(QStringLiteral("letters")), false, QStringLiteral("letters")},
        {OutsideCall::Whole(QStringLiteral("4567890")), false, QStringLiteral("4567890")},
        {{Kind::Insert, QStringLiteral("1"), 7}, true, QStringLiteral("45678901")},
        {{Kind::Delete, {}, 3, -1}, false, QStringLiteral("456")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.asked.toStdString());
        Eleccion box(QStringLiteral("4567890"));
        box.answer = c.answer;
        EXPECT_EQ(RunOutsideWrite(box, c.call), c.answer);
        EXPECT_EQ(box.asked, std::vector<QString>{c.asked});
        EXPECT_EQ(box.keys + box.focused + box.givenBack + box.putBack, 0);
        EXPECT_EQ(box.Held(), "4567890");
    }
}

// The same through a combo box's edit line in its window: a tool's write runs the combo's choice
// once and is answered as the choice says; no KeyPress and no Change of the combo run, whatever the
// answer, and the choice's own Click does.
TEST(OutsideWrite, AComboChosenWholeRunsItsChoiceAndNoneOfItsKeys) {
    Form f("f");
    ComboBox combo;
    TextBox otra;
    f.Add(combo, "cboLista");
    f.Add(otra, "txtOtra");
    combo.AddItem("UNO");
    combo.AddItem("DOS");
    int keys = 0, changes = 0, clicks = 0;
    std::vector<std::string> asked;
    combo.OnKeyPress = [&](int&) { ++keys; };
    combo.OnChange = [&] { ++changes; };
    combo.OnClick = [&] { ++clicks; };
    combo.ChosenWhole = [&](const std::string& text) {
        asked.push_back(text);
        if (text != "DOS") return false;
        combo.ListIndex = 1;
        return true;
    };
    QtDesktop desk;
    desk.ShowModeless(f);
    QApplication::processEvents();
    auto* widget = qobject_cast<QComboBox*>(desk.WidgetOf(combo));
    ASSERT_TRUE(widget && widget->lineEdit());
    const OutsideWrite* write = OutsideWriter(widget->lineEdit());
    ASSERT_NE(write, nullptr);
    for (const std::string text : {"TRES", "DOS"}) {
        SCOPED_TRACE(text);
        std::optional<bool> answer;
        (*write)(OutsideCall::Whole(QString::fromStdString(text)), [&](bool whole) { answer = whole; });
        for (int i = 0; i < 200 && !answer; ++i) QApplication::processEvents();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, text == "DOS");
        EXPECT_EQ(asked.back(), text);
    }
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(keys + changes, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.Text.get(), "DOS");
    EXPECT_EQ(widget->lineEdit()->text(), "DOS");
    f.Unload();
}

}  // namespace
}  // namespace qz::gui
