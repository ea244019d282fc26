/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions, including input that
 * cannot be converted. Tables pair a UTF-8 text with its expected bytes, and a sweep over the byte
 * values covers the rest of the code page. Unconvertible input yields question marks instead of an
 * error.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

struct Case {
    const char* utf8;
    std::string bytes;
};

TEST(Cp1252, BothWays) {
    const std::vector<Case> cases = {
        {"Conección", "Conecci\xF3n"},
        {"Categoría",
         "Categor\xED"
         "a"},
        {"ñ", "\xF1"},
        {"Ñ", "\xD1"},
        {"–", "\x96"},
        {"€", "\x80"},
        {"—", "\x97"},
        {"“x”", "\x93x\x94"},
        {"Ÿ", "\x9F"},
        {"ÿ", "\xFF"},
        {"\xC2\xA0", "\xA0"},  // no-break space
        {"plain ASCII 123", "plain ASCII 123"},
        {"pPos|300|620|Pérdida de otros contratos – año|False|8|2|",  // runs longer than eight bytes
         "pPos|300|620|P\xE9rdida de otros contratos \x96 a\xF1o|False|8|2|"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
        // Starting from "<" shows that AppendCp1252 adds to the string and keeps what it already
        // held.
        std::string linea = "<";
        AppendCp1252(linea, c.utf8);
        EXPECT_EQ(linea, "<" + std::string(c.bytes)) << c.utf8;
    }
}

TEST(Cp1252, EveryByteReadsAndWritesBack) {
    std::string all;
    // The sweep includes the zero byte and the five bytes without an assigned character, such as
    // 0x81, which must also survive the round trip.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, CharactersWithoutCodeAndBadUtf8BecomeQuestionMarks) {
    const std::vector<Case> cases = {
        {"a€b",
         "a\x80"
         "b"},
        {"日本", "??"},
        {"😀", "?"},
        {"\xC2\x80", "?"},  // U+0080 has no 1252 code
        {"a\xFF"
         "b",
         "a?b"},                  // stray byte
        {"a\xC3", "a?"},          // cut sequence at the end
        {"\xE2\x80z", "??z"},     // cut sequence in the middle
        {"\xC0\xAF", "??"},       // overlong
        {"\xED\xA0\x80", "???"},  // surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
}

}  // namespace
}  // namespace qz
