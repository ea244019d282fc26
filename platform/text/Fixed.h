// The original's string functions, on UTF-8 texts. Lengths and positions count characters,
// never bytes, so fixed-width fields hold as many accented letters as plain ones. Positions are
// 1-based as in the procedures. A negative length or a start below 1 is the original's "invalid
// procedure call" and throws std::invalid_argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Number of characters.
int Len(std::string_view text);

// The first / last `length` characters (the whole text when it is shorter).
std::string Left(std::string_view text, int length);
std::string Right(std::string_view text, int length);

// `length` characters from position `start` (1-based); all the rest when `length` is left out
// (-1); the empty text when `start` is past the end.
std::string Mid(std::string_view text, int start, int length = -1);

// Position (1-based, in characters) of the first `find` in `text` at or after `start`; 0 when
// absent or when `text` is empty. An empty `find` gives `start`. Case counts.
int InStr(std::string_view text, std::string_view find);
int InStr(int start, std::string_view text, std::string_view find);

// Blanks (spaces only, as the original) removed at both ends / the left / the right.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Letter case of the ASCII letters and of the accented letters of code page 1252
// ("ñ" <-> "Ñ", "á" <-> "Á", "š" <-> "Š", "ÿ" <-> "Ÿ"); other characters unchanged.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// `count` blanks; `count` times one character (the first character of `character`).
std::string Space(int count);
std::string String(int count, std::string_view character);
std::string String(int count, char character);

// The text cut or padded with blanks on the right to exactly `width` characters.
std::string PadRight(std::string_view text, int width);
// The text right-aligned in `width` characters: blanks added on the left; a longer text is
// kept whole.
std::string PadLeft(std::string_view text, int width);

// Every `find` replaced by `with`, left to right without overlaps; an empty `find` changes
// nothing.
std::string Replace(std::string_view text, std::string_view find, std::string_view with);

// The pieces between the delimiters ("a,,b" gives "a", "", "b"); the empty text gives no piece;
// an empty delimiter gives the whole text as one piece.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter);

}  // namespace qz
