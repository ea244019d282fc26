/*
 * Checks string functions that count in UTF-8 characters, with positions starting at 1. Lengths,
 * cuts, searches, padding and case changes are run on accented text, where a byte count would give
 * a different answer. Reaching past the end of a text is tolerated, while negative counts and a
 * start below 1 throw std::invalid_argument.
 */
#include "platform/text/Fixed.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qz {
namespace {

TEST(Fixed, CountsCharactersNotBytes) {
    EXPECT_EQ(Len("Categoría"), 9);
    // Seven characters in thirteen bytes: ñ and ú take two each, the dash and the euro sign three
    // each.
    EXPECT_EQ(Len("ñandú–€"), 7);
    EXPECT_EQ(Len(""), 0);

    struct Case {
        std::string got;
        const char* expected;
    };
    // In "Categoría" the r is character 7, so Mid from 7 for 2 gives "rí". A start of 10, one past
    // the end, gives an empty text.
    const std::vector<Case> cases = {
        {Left("Conección", 8), "Conecció"},
        {Left("ñá", 1), "ñ"},
        {Left("ñá", 5), "ñá"},
        {Left("ñá", 0), ""},
        {Right("Categoría", 3), "ría"},
        {Right("Categoría", 20), "Categoría"},
        {Right("Categoría", 0), ""},
        {Mid("Categoría", 7, 2), "rí"},
        {Mid("Categoría", 8), "ía"},
        {Mid("Categoría", 9, 5), "a"},
        {Mid("Categoría", 10), ""},
        {Mid("Categoría", 1, 0), ""},
        {Mid("añb", 2, 1), "ñ"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Fixed, InStr) {
    struct Case {
        int start;
        const char* text;
        const char* find;
        int expected;
    };
    // The result counts from the beginning of the text, not from start: searching "ñañaña" from 2
    // finds "ña" at 3. An empty search text matches at start, except in an empty text, which gives
    // 0.
    const std::vector<Case> cases = {
        {1, "Categoría", "ría", 7}, {1, "ñañaña", "ña", 1}, {2, "ñañaña", "ña", 3}, {1, "abc", "x", 0},
        {1, "abc", "", 1},          {3, "abc", "", 3},      {1, "", "a", 0},        {1, "", "", 0},
        {4, "abc", "c", 0},         {1, "abc", "C", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.text, c.find), c.expected) << c.text << " " << c.find;
    EXPECT_EQ(InStr("a–b", "b"), 3);
}

TEST(Fixed, TrimAndCase) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // blanks only
    EXPECT_EQ(Trim("    "), "");
    // ß has no single-character capital here and stays, while ÿ becomes Ÿ, which lies outside
    // Latin-1.
    EXPECT_EQ(UCase("año ñandú áéíóú ü ç straße ÿ š 1-x"), "AÑO ÑANDÚ ÁÉÍÓÚ Ü Ç STRAßE Ÿ Š 1-X");
    EXPECT_EQ(LCase("AÑO ÑANDÚ ÁÉÍÓÚ Ü Ç × Ÿ Œ"), "año ñandú áéíóú ü ç × ÿ œ");
    // In Latin-1, × and ÷ sit 0x20 apart like a capital and its small letter, so a plain offset
    // would wrongly swap them.
    EXPECT_EQ(UCase("÷"), "÷");
    EXPECT_EQ(UCase("a\xFFz"), "A\xFFZ");  // a stray byte stays as it is
}

TEST(Fixed, FillsAndPads) {
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
    // Only the first character of the given text is repeated.
    EXPECT_EQ(String(3, "ñx"), "ñññ");
    EXPECT_EQ(String(4, '0'), "0000");
    // PadRight gives an exact width and cuts longer text, unlike PadLeft below.
    EXPECT_EQ(PadRight("Categoría", 5), "Categ");
    EXPECT_EQ(PadRight("ñ", 3), "ñ  ");
    EXPECT_EQ(Len(PadRight("Conección", 12)), 12);
    EXPECT_EQ(PadRight("", 2), "  ");
    EXPECT_EQ(PadLeft("ñ", 3), "  ñ");
    EXPECT_EQ(PadLeft("Categoría", 5), "Categoría");  // never cut
    EXPECT_EQ(PadLeft("12", 2), "12");
}

TEST(Fixed, ReplaceAndSplit) {
    EXPECT_EQ(Replace("a,b,,c", ",", ";"), "a;b;;c");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // third remains.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("ñoño", "ñ", "n"), "nono");
    // The outer parentheses keep the macro from treating the commas in the braces as argument
    // separators.
    EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Split("pPos|300|600|", "|"), (std::vector<std::string>{"pPos", "300", "600", ""}));
    // An empty text has no parts at all, whereas a trailing separator, as above, adds an empty
    // last part.
    EXPECT_EQ(Split("", ","), std::vector<std::string>{});
    EXPECT_EQ(Split("abc", ""), std::vector<std::string>{"abc"});
    EXPECT_EQ(Split("a<>b", "<>"), (std::vector<std::string>{"a", "b"}));
}

TEST(Fixed, InvalidCallsThrow) {
    EXPECT_THROW(Mid("abc", 0), std::invalid_argument);
    EXPECT_THROW(Mid("abc", 1, -2), std::invalid_argument);
    EXPECT_THROW(Left("abc", -1), std::invalid_argument);
    EXPECT_THROW(Right("abc", -1), std::invalid_argument);
    EXPECT_THROW(Space(-1), std::invalid_argument);
    EXPECT_THROW(InStr(0, "abc", "a"), std::invalid_argument);
    EXPECT_THROW(String(2, ""), std::invalid_argument);
}

}  // namespace
}  // namespace qz
