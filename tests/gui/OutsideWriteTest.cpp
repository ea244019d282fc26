// A screen reader's write into a box, without a screen: the text each call asks of a box (a masked
// box's places as its keys leave them), the one answer to a write (the text as written, the box's
// own display form aside), and the engine typing into a box that filters its keys: a text the box
// cannot hold leaves it exactly as it was and answers no, one past its length or its mask without
// a key typed; a cut puts its text on the clipboard only once its write has been taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/FormView.h"
#include "gui/OutsideWrite.h"
#include "platform/forms/Form.h"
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
// box with MaxLength none longer than it.
TEST_F(OutsideWriteOnADate, TypingOverKeepsWhatTheBoxCanHold) {
    struct Caso {
        const char* held;
        const char* target;
        bool masked;
        int maxLength;
        std::optional<QString> left;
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
        {"12345", "1234567", false, 6, std::nullopt},
        {"12345", "123456", false, 6, "123456"},
        {"1234567", "123456", false, 6, "123456"},  // set longer by code: a delete still goes
        {"", "123,456", false, 6, "123,456"},       // an amount's separators are no characters of it
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.held) + " -> " + c.target);
        EXPECT_EQ(TypedOver(c.held, c.target, c.masked ? &mke_ : nullptr, c.maxLength), c.left);
    }
}

// The answer: the text as written, or the box's own display form of it.
TEST(OutsideWrite, TheBoxHoldsTheTextAsWrittenOrInItsOwnDisplayForm) {
    struct Caso {
        const char* held;
        const char* written;
        bool holds;
    };
    const std::vector<Caso> casos = {
        {"4567890", "4567890", true},
        {"1,000", "1000", true},
        {"1000", "1,000", true},
        {"(500)", "-500", true},
        {"-1,234.50", "-1234.50", true},
        {"ABC", "abc", true},
        {"100050", "1000.50", false},
        {"5", "-5", false},
        {"123", "12a3", false},
        {"1.23", "1.2.3", false},
        {"123", "1,2,3", false},
        {"", "abc", false},
        {"11/20/10__", "1/1/2010", false},
        {"abc", "ABC", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(HoldsAsWritten(c.held, c.written), c.holds) << c.held << " / " << c.written;
}

// A box whose keys take digits only, up to 7 of them (as a phone number's), or that asks no
// question; every key and every change of its text counted.
class Cifras : public WriteBox {
  public:
    explicit Cifras(QString text) : text_(std::move(text)) {}
    bool Ready() const override { return true; }
    QString Held() const override { return text_; }
    std::string Model() const override { return U8(text_); }
    bool Focus() override { return true; }
    bool HasFocus() const override { return true; }
    bool Select(int from, int to) override {
        from_ = from;
        to_ = to;
        return true;
    }
    void Key(char32_t k) override {
        ++keys;
        if (k < U'0' || k > U'9') return;
        Store(text_.left(from_) + QChar(static_cast<char16_t>(k)) + text_.mid(to_));
        from_ = to_ = from_ + 1;
    }
    void Delete() override {
        ++keys;
        Store(text_.left(from_) + text_.mid(to_));
        to_ = from_;
    }
    void Put(const QString& text) override { Store(text); }
    int MaxLength() const override { return 7; }
    void Store(const QString& text) {
        if (text != text_) ++changes;
        text_ = text;
    }
    int keys = 0, changes = 0;

  private:
    QString text_;
    int from_ = 0, to_ = 0;
};

// Each write on the box holding 4567890: taken and answered yes, or the box left exactly as it was
// (its text, a text it held for a while given back) and answered no; past MaxLength, no key.
TEST(OutsideWrite, AWriteTheBoxCannotHoldLeavesItAsItWasAndAnswersNo) {
    struct Caso {
        const char* que;
        OutsideCall call;
        bool whole;
        QString after;
        bool keys;  // any key typed
    };
    const std::vector<Caso> casos = {
        {"digits", {Kind::Whole, "12345"}, true, "12345", true},
        {"letters", {Kind::Whole, "abc"}, false, "4567890", true},
        {"digits then a letter", {Kind::Whole, "12a"}, false, "4567890", true},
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

    struct Letras : Cifras {
        using Cifras::Cifras;
        bool Takes(const QString& text) const override { return !text.isEmpty(); }
    } letras(QStringLiteral("12"));
    clipboard->setText(QStringLiteral("antes"));
    EXPECT_FALSE(RunOutsideWrite(letras, {Kind::Cut, {}, 0, -1}));
    EXPECT_EQ(letras.Held(), "12");
    EXPECT_EQ(clipboard->text(), "antes");
}

}  // namespace
}  // namespace qz::gui
