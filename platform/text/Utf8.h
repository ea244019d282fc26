// UTF-8 in memory: characters (code points) are what positions, lengths and widths count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz::utf8 {

// One character read at byte i. A byte that starts no valid sequence (also overlong forms,
// surrogates, values above U+10FFFF) is returned as its own value, length 1, valid false.
struct CodePoint {
    char32_t value;
    std::size_t length;
    bool valid;
};
CodePoint Next(std::string_view s, std::size_t i);

void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);
// Code points of a text (an invalid byte is taken as its own value).
std::u32string Decode(std::string_view s);

// Number of characters; an invalid byte counts as one character.
int Length(std::string_view s);
// Byte offset of the 0-based character `index`, clamped to the text.
std::size_t Offset(std::string_view s, int index);
// Characters [start, start + count), 0-based and clamped to the text.
std::string Mid(std::string_view s, int start, int count);

// Letter case of ASCII, Latin-1 and the Windows-1252 letters Š Œ Ž Ÿ.
char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
// The text with every letter mapped; invalid bytes are kept as they stand.
std::string UpperText(std::string_view s);
std::string LowerText(std::string_view s);
// Compares without regard to letter case.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qz::utf8
