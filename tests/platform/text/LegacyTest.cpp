/*
 * Checks number and date formatting by picture, the reading of numbers and dates from text, and
 * rounding to whole numbers or decimals. Two rounding rules live side by side: the pictures and
 * RoundHalfAway move halves away from zero, while CInt and CLng move them to the even neighbour.
 * FormatText ties the parts together by reading a text as a number or date, depending on the
 * picture, and formatting the result. Text it cannot read comes back unchanged, the parsers return
 * nullopt, and numbers out of range throw OverflowError.
 */
#include "platform/text/Legacy.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace qz {
namespace {

struct NumberCase {
    double value;
    const char* picture;
    const char* expected;
};

TEST(FormatNumber, PicturesInUse) {
    // A "0" prints a digit even when it is a leading or trailing zero, while "#" leaves it out:
    // 0.5 with "###.#0" gives ".50", and 5 with "#.##" gives "5." because the point stays. A comma
    // among the digit places turns on grouping by thousands for the whole number. Semicolons
    // separate sections for positive, negative and zero values. A negative section replaces the
    // sign, so -1234 prints as "(1,234)", whereas a single section gets "-" in front of
    // everything.
    const std::vector<NumberCase> cases = {
        {1234, "###,###,###,##0", "1,234"},
        {1234567890123, "###,###,###,##0", "1,234,567,890,123"},
        {999999999999, "###,###,###,##0", "999,999,999,999"},
        {0, "###,###,###,##0", "0"},
        {12, "###,###,###,##0", "12"},
        {-1234, "###,###,###,##0", "-1,234"},
        {1234567, "#####,###,###,##0", "1,234,567"},  // any number of "," groups alike
        {1234, "(###,###,###,##0)", "(1,234)"},
        {0, "(###,###,###,##0)", "(0)"},
        {-1234, "(###,###,###,##0)", "-(1,234)"},  // one section: "-" before everything
        {1234, "###,###,###,##0;(###,###,###,##0)", "1,234"},
        {-1234, "###,###,###,##0;(###,###,###,##0)", "(1,234)"},
        {0, "###,###,###,##0;(###,###,###,##0)", "0"},
        {1234, "###########0", "1234"},
        {-1234, "###########0", "-1234"},
        {0, "###########0", "0"},
        {0, "#############", ""},
        {-1234, "#############", "-1234"},
        {5, "##0.00", "5.00"},
        {12.5, "##0.00", "12.50"},
        {0.5, "##0.00", "0.50"},
        {100, "##0.#0", "100.00"},
        {12.5, "##0.#0", "12.50"},
        {0, "##0.#0", "0.00"},
        {7.25, "###.#0", "7.25"},
        {0.5, "###.#0", ".50"},
        {5, "0#", "05"},
        {12, "0#", "12"},
        {0, "0#", "00"},
        {5, "#0", "5"},
        {0, "#0", "0"},
        {6, "00", "06"},
        {123, "00", "123"},  // the leftmost place takes the extra digits
        {12, "000000", "000012"},
        {1234567, "############,###", "1,234,567"},
        {1234567.891, "###,###,###,###.#0", "1,234,567.89"},
        {0, "###,###,###,###.#0", ".00"},
        {1234, "#############;(####,###,###,##0)", "1234"},
        {-1234, "#############;(####,###,###,##0)", "(1,234)"},
        {0, "#############;(####,###,###,##0)", ""},
        {5, "##", "5"},
        {5, "#.##", "5."},
        {5, ".00", "5.00"},
        {-5, "0;", "-5"},             // empty negative section: the first one, with the sign
        {0, "0;(0);\"nil\"", "nil"},  // third section for zero
        {-0.4, "0;(0)", "0"},         // rounds to zero: no sign, first section
        {-0.4, "0", "0"},
        // the empty picture prints the number as it stands
        {12.5, "", "12.5"},
        {0.1 + 0.2, "", "0.3"},
        {-0.001, "", "-0.001"},
        {1234567, "", "1234567"},
        {1e20, "", "100000000000000000000"},
        {0, "", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.picture), c.expected) << c.value << " with " << c.picture;
        // A NumberPicture built from the same text must give the same result as the one-call
        // function.
        EXPECT_EQ(NumberPicture(c.picture).Format(c.value), c.expected)
            << c.value << " read once: " << c.picture;
    }
}

TEST(FormatNumber, RoundsHalvesAwayFromZeroOnTheDecimalText) {
    // Rounding works on the decimal digits, not on the binary value, so 1.005 gives "1.01"
    // although the double lies slightly below it. A carry can lengthen the number: 99999999999.5
    // becomes a one followed by eleven zeros.
    const std::vector<NumberCase> cases = {
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.5, "0", "-1"},
        {1234.5, "###,###,###,##0", "1,235"},
        {1234.49, "#,##0", "1,234"},
        {2.675, "0.00", "2.68"},  // the double is 2.67499999..., its decimal text 2.675
        {1.005, "0.00", "1.01"},
        {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},
        {999.995, "#,##0.00", "1,000.00"},  // the carry runs through the groups
        {-1234.5, "###,###,###,##0;(###,###,###,##0)", "(1,235)"},
        {0.1 + 0.2, "0.00", "0.30"},
        {99999999999.5, "###########0", "100000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.picture), c.expected) << c.value << " with " << c.picture;
}

TEST(FormatNumber, NotFiniteIsAnOverflow) {
    // Infinity and NaN have no digits to place in a picture, so they throw.
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::infinity(), "0"), OverflowError);
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "0"), OverflowError);
}

// Shared by the number and the date picture tests, since FormatText accepts both kinds.
struct TextCase {
    const char* text;
    const char* picture;
    const char* expected;
};

TEST(FormatText, BoxTexts) {
    // Parentheses around a number mean negative, so "(1,234)" is read as -1234 before the picture
    // applies. An empty text stays empty even where the picture would print a zero, while "0"
    // counts as a number and prints as the picture says. The whole text has to be a number: a
    // leading or trailing comma, an open parenthesis or trailing letters leave it as it was.
    const std::vector<TextCase> cases = {
        {"(1,234)", "###########0", "-1234"},
        {"(1,234)", "#############", "-1234"},
        {"1,234", "###########0", "1234"},
        {"1234", "###,###,###,##0", "1,234"},
        {"-1234", "###,###,###,##0;(###,###,###,##0)", "(1,234)"},
        {"(1,234)", "###,###,###,##0", "-1,234"},
        {" 1,234 ", "###########0", "1234"},
        {"+12", "###########0", "12"},
        {"(0)", "###########0", "0"},
        {"0", "#############", ""},
        {"0", "###", ""},
        {"12.5", "##0.00", "12.50"},
        {"12.50", "###########0", "13"},
        {"2.5", "###########0", "3"},
        {".5", "0.00", "0.50"},
        {"5", "0#", "05"},
        {"", "###########0", ""},
        {"", "(###,###,###,##0)", ""},
        // texts that are not numbers come back unchanged
        {"abc", "###########0", "abc"},
        {"   ", "###########0", "   "},
        {"12abc", "###########0", "12abc"},
        {"1.2.3", "###########0", "1.2.3"},
        {",123", "###########0", ",123"},
        {"1,", "###########0", "1,"},
        {"(12", "###########0", "(12"},
        {"-", "###########0", "-"},
        {"__/__/____", "###########0", "__/__/____"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(c.text, c.picture), c.expected) << '"' << c.text << "\" with " << c.picture;
        EXPECT_EQ(NumberPicture(c.picture).FormatText(c.text), c.expected)
            << '"' << c.text << "\" read once: " << c.picture;
    }
}

TEST(FormatText, BoxValueConventionReadsTheNumber) {
    // The number of a box: formatted with "###########0", then its leading number.
    const std::vector<std::pair<const char*, double>> cases = {
        {"1,234", 1234}, {"(1,234)", -1234}, {"", 0}, {"-5", -5}, {"999,999,999,999", 999999999999},
    };
    // Val alone stops at the comma and would read "1,234" as 1 and "(1,234)" as 0. Formatting
    // first removes the grouping and turns the parentheses into a sign: "(1,234)" becomes "-1234",
    // then -1234. An empty text stays empty and reads as 0.
    for (const auto& [text, number] : cases) EXPECT_EQ(Val(FormatText(text, "###########0")), number) << text;
}

struct ValCase {
    const char* text;
    double expected;
};

TEST(Val, LeadingNumber) {
    // Val reads as far as the text makes a number and ignores the rest, giving 0 when nothing
    // fits. Blanks, tabs and line ends are skipped even between digits, so " 12 34" is 1234 and "-
    // 5" is -5. Commas, a second point and an exponent letter end the number: "1.2.3" gives 1.2
    // and "1e3" gives 1.
    const std::vector<ValCase> cases = {
        {"123", 123}, {"  123", 123},   {" 12 34", 1234},
        {"1,234", 1}, {"(1,234)", 0},   {"", 0},
        {"abc", 0},   {"12abc", 12},    {"-5", -5},
        {"+5", 5},    {"- 5", -5},      {"12.5", 12.5},
        {".5", 0.5},  {"1.2.3", 1.2},   {"--5", 0},
        {"-", 0},     {".", 0},         {"\t7\n", 7},
        {"0012", 12}, {"2.675", 2.675}, {"123456789012", 123456789012.0},
        {"1e3", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
}

// Unlike Val, this takes the whole text or nothing, so a caller can tell an empty text from a
// zero.
TEST(ParseNumericText, AcceptsAndRefuses) {
    EXPECT_EQ(ParseNumericText("(1,234)"), -1234.0);
    EXPECT_EQ(ParseNumericText("1,234,567.5"), 1234567.5);
    EXPECT_EQ(ParseNumericText(" - 12 "), -12.0);
    EXPECT_EQ(ParseNumericText(""), std::nullopt);
    EXPECT_EQ(ParseNumericText("  "), std::nullopt);
    EXPECT_EQ(ParseNumericText("()"), std::nullopt);
    // Grouping commas belong before the decimal point, so one after it is refused.
    EXPECT_EQ(ParseNumericText("1.2,3"), std::nullopt);
    // Four hundred nines exceed the range of a double, which gives nullopt and not infinity.
    EXPECT_EQ(ParseNumericText(std::string(400, '9')), std::nullopt);
}

struct RoundCase {
    double value;
    int expected;
};

TEST(CIntCLng, HalvesToEven) {
    // A half goes to the even neighbour, so 2.5 and 1.5 both give 2. The values fit CInt's range
    // of -32768 to 32767, which lets both functions share the table. The range applies after
    // rounding: -32768.5 rounds to -32768 and is accepted.
    const std::vector<RoundCase> cases = {
        {0.5, 0},    {1.5, 2},   {2.5, 2},         {3.5, 4},           {-0.5, 0},
        {-1.5, -2},  {-2.5, -2}, {1234.5, 1234},   {1235.5, 1236},     {2.4999, 2},
        {2.5001, 3}, {-2.6, -3}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The lowest int is written as a difference because the literal 2147483648 does not fit an
    // int.
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
}

TEST(CIntCLng, OverflowOutOfRange) {
    // 32767.5 rounds to the even 32768 and -32768.6 to -32769, each one step outside the range.
    for (double v : {32767.5, 32768.0, -32768.6, -40000.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(CInt(v), OverflowError) << v;
    for (double v : {2147483647.5, -2147483648.6, 1e10}) EXPECT_THROW(CLng(v), OverflowError) << v;
    // This value overflows CInt above but fits CLng.
    EXPECT_EQ(CLng(32768.0), 32768);
}

TEST(RoundHalfAway, Decimals) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Here 2.5 gives 3, where CInt gives 2. A negative number of decimals acts as zero: 12.345
    // with -1 gives 12, not 10. The comparison treats 0.0 and -0.0 as equal, so the -0.4 case does
    // not check the sign of the zero.
    const std::vector<Case> cases = {
        {0.5, 0, 1},       {1.5, 0, 2},      {2.5, 0, 3},      {-2.5, 0, -3},
        {1234.5, 0, 1235}, {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-1.005, 2, -1.01},
        {1.004, 2, 1.0},   {-0.4, 0, 0},     {12.345, -1, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.expected) << c.value;
}

TEST(Dates, Validity) {
    EXPECT_TRUE(IsValidDate(2008, 2, 29));
    EXPECT_FALSE(IsValidDate(2010, 2, 29));
    // Century years are leap years only when divisible by 400, so 2000 has a 29 February and 1900
    // below does not.
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2010, 4, 31));
    EXPECT_FALSE(IsValidDate(2010, 13, 1));
    EXPECT_FALSE(IsValidDate(2010, 0, 1));
    EXPECT_FALSE(IsValidDate(2010, 1, 0));
}

TEST(Dates, ParseDayFirst) {
    struct Case {
        const char* text;
        std::optional<Date> expected;
    };
    // The day comes first unless the text starts with a four-digit year. "12/13/2010" is refused
    // rather than read as month first. Two-digit years fall in either century: 08 is 2008 and 45
    // is 1945. Both separators have to match, a time may follow with or without seconds, and
    // anything else after the date makes the whole text invalid.
    const std::vector<Case> cases = {
        {"29/02/2008", Date{2008, 2, 29}},
        {"1/2/2008", Date{2008, 2, 1}},
        {"01-02-2008", Date{2008, 2, 1}},
        {" 31/12/2010 ", Date{2010, 12, 31}},
        {"31/12/2010 13:45", Date{2010, 12, 31, 13, 45, 0}},
        {"31/12/2010 23:59:58", Date{2010, 12, 31, 23, 59, 58}},
        {"01/02/08", Date{2008, 2, 1}},
        {"01/02/45", Date{1945, 2, 1}},
        {"2008-02-29", Date{2008, 2, 29}},
        {"29/02/2010", std::nullopt},
        {"__/__/____", std::nullopt},
        {"  /  /    ", std::nullopt},
        {"", std::nullopt},
        {"31/04/2010", std::nullopt},
        {"12/13/2010", std::nullopt},
        {"29/02/2008x", std::nullopt},
        {"29/02-2008", std::nullopt},
        {"29/02/2008 24:00", std::nullopt},
        {"29/02/2008 garbage", std::nullopt},
        {"20080229", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateDMY(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Dates, Pictures) {
    // Month 2 and minute 5 differ on purpose, so a mix-up between the two meanings of "mm" shows
    // in the result.
    const Date d{2008, 2, 9, 7, 5, 3};
    // "mm" means the month, except next to hours or seconds, where it means minutes: "dd/mm/yyyy"
    // prints 02, but "hh:mm:ss" and "mm:ss" print 05. "nn" stands for minutes. A single "y" is the
    // day of the year: 31 days of January plus 9 gives 40.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"dd/mm/yyyy", "09/02/2008"},
        {"yyyymmdd", "20080209"},
        {"ddmmyyyy", "09022008"},
        {"yyyymm", "200802"},
        {"hh:mm:ss", "07:05:03"},
        {"hh:nn:ss", "07:05:03"},
        {"d/m/yy", "9/2/08"},
        {"h:m", "7:5"},
        {"mm:ss", "05:03"},
        {"DD/MM/YYYY", "09/02/2008"},
        {"y", "40"},
    };
    for (const auto& [picture, expected] : cases) EXPECT_EQ(FormatDate(d, picture), expected) << picture;
}

TEST(Dates, FormatTextWithDatePictures) {
    // The text is read day first and then printed through the picture, so "1/2/2008" becomes
    // "01/02/2008". A text that is not a valid date is returned as it came, including an unfilled
    // entry mask.
    const std::vector<TextCase> cases = {
        {"29/02/2008", "yyyymmdd", "20080229"},
        {"1/2/2008", "dd/mm/yyyy", "01/02/2008"},
        {"29/02/2008 13:04:05", "hh:mm:ss", "13:04:05"},
        {"29/02/2010", "yyyymmdd", "29/02/2010"},  // no such date: unchanged
        {"__/__/____", "yyyymmdd", "__/__/____"},
        {"", "dd/mm/yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.text, c.picture), c.expected) << '"' << c.text << "\" with " << c.picture;
    // The kind of picture decides whether the text is read as a date or as a number.
    EXPECT_TRUE(IsDatePicture("dd/mm/yyyy"));
    EXPECT_FALSE(IsDatePicture("###,##0"));
    EXPECT_FALSE(IsDatePicture("00"));
}

TEST(Dates, IsoRoundTrip) {
    const Date d{2008, 2, 29, 13, 4, 5};
    EXPECT_EQ(DateToIso(d), "2008-02-29 13:04:05");
    EXPECT_EQ(DateFromIso("2008-02-29 13:04:05"), d);
    // A missing time means midnight.
    EXPECT_EQ(DateFromIso("2008-02-29"), (Date{2008, 2, 29}));
    EXPECT_EQ(DateFromIso("2008-02-29T13:04:05"), d);
    // A default Date is 30 December 1899 at midnight, not a row of zeros.
    EXPECT_EQ(DateToIso(Date{}), "1899-12-30 00:00:00");
    // The ISO form is strict: two-digit month and day, a real date and time, and nothing after
    // them.
    for (const char* bad :
         {"2010-02-29", "29/02/2008", "2008-2-29", "2008-02-29 25:00:00", "2008-02-29x", ""})
        EXPECT_EQ(DateFromIso(bad), std::nullopt) << bad;
}

TEST(Dates, Clock) {
    // The clock gives a different value on each run, so the test checks properties that hold at
    // any moment.
    const Date now = Now();
    EXPECT_TRUE(IsValidDate(now.year, now.month, now.day));
    const Date today = Today();
    // Today carries the date with its time at midnight; the sum covers the three time fields at
    // once.
    EXPECT_EQ(today.hour + today.minute + today.second, 0);
}

}  // namespace
}  // namespace qz
