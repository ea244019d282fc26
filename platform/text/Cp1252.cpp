/*
 * Converts between Windows-1252 bytes and UTF-8 text. Bytes 0x80 to 0x9F go through the table
 * kHigh, indexed when reading and searched when writing, so both directions follow the same
 * mapping; the remaining bytes equal their character numbers.
 */
#include "platform/text/Cp1252.h"

#include <cstdint>
#include <cstring>

#include "platform/text/Utf8.h"

namespace qz {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // U+20AC is found at k = 0 and gives 0x80; U+0085 is not in the table and ends as "?".
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c) return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            utf8::Append(out, kHigh[b - 0x80]);
        else
            utf8::Append(out, b);
    }
    return out;
}

// "?" is both a real character and the answer of ToCp1252 for failure, so it is tested first.
bool HasCp1252Byte(char32_t c) {
    return c == '?' || ToCp1252(c) != '?';
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    AppendCp1252(out, text);
    return out;
}

void AppendCp1252(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t ascii = i;  // the plain ASCII run from i is copied as it is
        // Tests eight bytes at once for a set top bit; the byte loop below then finds the exact
        // end of the run.
        for (std::uint64_t w; ascii + 8 <= text.size(); ascii += 8) {
            std::memcpy(&w, text.data() + ascii, 8);
            if (w & 0x8080808080808080ull) break;
        }
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
        out.append(text.substr(i, ascii - i));
        if (ascii == text.size()) break;
        const utf8::CodePoint cp = utf8::Next(text, ascii);
        out += cp.valid ? ToCp1252(cp.value) : '?';
        i = ascii + cp.length;
    }
}

}  // namespace qz
