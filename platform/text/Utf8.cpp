/*
 * Turns UTF-8 bytes into code points and back, and builds counting, slicing, case mapping and
 * case-blind comparison on top. Next does the decoding: a loop reads one character at a byte
 * position and moves on by its length, which is at least 1, so damaged input cannot stall it.
 * Append is the inverse and writes the bytes. No state is kept between calls.
 */
#include "platform/text/Utf8.h"

namespace qz::utf8 {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Upper and lower case pairs beyond ASCII and the Latin-1 block.
constexpr char32_t kPairs[][2] = {{0x0160, 0x0161}, {0x0152, 0x0153}, {0x017D, 0x017E}, {0x0178, 0x00FF}};

// Rebuilds the text character by character. The valid flag decides the path: passing an invalid
// byte such as 0xE9 through Append would turn it into the two bytes C3 A9.
template <typename Map>
std::string MapText(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const CodePoint cp = Next(s, i);
        if (cp.valid)
            Append(out, map(cp.value));
        else
            out += s[i];
        i += cp.length;
    }
    return out;
}

}  // namespace

// Needs i < s.size(), since the lead byte is read unchecked. Its high bits give the length and its
// low bits start the value: C3 B1 starts with 3, then (3 << 6) | 0x31 gives 0xF1.
CodePoint Next(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min, c;
    if (b0 < 0x80) return {b0, 1, true};
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, c = b0 & 0x07;
    } else {
        return {b0, 1, false};
    }
    // A sequence cut off by the end of the text yields its lead byte alone, and the caller resumes
    // at the next byte.
    if (i + len > s.size()) return {b0, 1, false};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) return {b0, 1, false};
        c = (c << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {b0, 1, false};
    return {c, len, true};
}

// The ranges mirror the min values in Next. 0x20AC takes three bytes: E2, 82, AC. The value is not
// checked here.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const CodePoint cp = Next(s, i);
        out += cp.value;
        i += cp.length;
    }
    return out;
}

int Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += Next(s, i).length) ++n;
    return n;
}

std::size_t Offset(std::string_view s, int index) {
    std::size_t i = 0;
    for (int k = 0; k < index && i < s.size(); ++k) i += Next(s, i).length;
    return i;
}

std::string Mid(std::string_view s, int start, int count) {
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    const std::size_t a = Offset(s, start);
    // Counting from a, instead of from start + count, avoids int overflow for a large count.
    // Mid("año", 1, 1) gives a = 1 and b = 3, the two bytes of ñ.
    const std::size_t b = a + Offset(s.substr(a), count);
    return std::string(s.substr(a, b - a));
}

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, not a letter. 0xFF lies outside the range because its capital,
    // 0x0178, comes from kPairs.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    for (const auto& p : kPairs)
        if (c == p[1]) return p[0];
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    for (const auto& p : kPairs)
        if (c == p[0]) return p[1];
    return c;
}

std::string UpperText(std::string_view s) {
    return MapText(s, Upper);
}
std::string LowerText(std::string_view s) {
    return MapText(s, Lower);
}

// Orders by upper-cased code point, not by alphabet: Z (0x5A) sorts before Ñ (0xD1).
int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {  // two ASCII characters: no sequence to decode
            const char32_t p = Upper(ca), q = Upper(cb);
            if (p != q) return p < q ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const CodePoint x = Next(a, i), y = Next(b, j);
        const char32_t p = Upper(x.value), q = Upper(y.value);
        if (p != q) return p < q ? -1 : 1;
        i += x.length;
        j += y.length;
    }
    // One text has run out with all characters equal so far, so the one with characters left is
    // the greater.
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

}  // namespace qz::utf8
