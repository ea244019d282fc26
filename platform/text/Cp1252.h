// Windows-1252, the code page of every text file the system reads and writes, and UTF-8, the
// form of every text in memory.
#pragma once

#include <string>
#include <string_view>

namespace qz {

// Each byte becomes its character, 0x80-0x9F included ("€" 0x80, "–" 0x96). The five bytes
// that 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, so that any file reads and writes back unchanged.
std::string Cp1252ToUtf8(std::string_view bytes);

// True for a character that has a 1252 byte (one of the 256 that Cp1252ToUtf8 gives).
bool HasCp1252Byte(char32_t c);

// Each character becomes its 1252 byte; a character with no 1252 code, and each byte of an
// invalid UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);
// The same, added at the end of `out`.
void AppendCp1252(std::string& out, std::string_view text);

}  // namespace qz
