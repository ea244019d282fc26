// Character positions in UTF-8 texts: the toolkit counts SelStart, SelLength and MaxLength in
// characters, never in bytes.
#pragma once

#include <string>
#include <string_view>

namespace qz::utf8 {

// Number of characters (code points); an invalid byte counts as one character.
int Length(std::string_view s);
// Byte offset of character `index` (clamped to the text).
std::size_t Offset(std::string_view s, int index);
// Characters [start, start + count).
std::string Mid(std::string_view s, int start, int count);
std::string Encode(char32_t cp);
// Code points of a text (an invalid byte is taken as its own value).
std::u32string Decode(std::string_view s);
// Upper and lower case of a letter (ASCII and Latin-1 letters).
char32_t Upper(char32_t c);
char32_t Lower(char32_t c);
// Compares without regard to letter case (ASCII and Latin-1 letters).
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace qz::utf8
