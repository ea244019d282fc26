/*
 * Walks UTF-8 text one sequence at a time: SeqLen gives the step, and counting, slicing and
 * decoding all advance by it, so they agree on where each character starts even in malformed
 * input. Case mapping works on code points, so the comparisons decode both texts before folding
 * them.
 */
#include "platform/forms/Utf8.h"

namespace qz::utf8 {
namespace {

// Length in bytes of the sequence starting at s[i]; 1 for an invalid byte.
std::size_t SeqLen(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits choose the length: 0xC3 >> 5 is 6, so 2 bytes. A stray continuation
    // byte such as 0xA9 matches no pattern and gives 1, which keeps the callers' loops moving.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

int Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += SeqLen(s, i)) ++n;
    return n;
}

std::size_t Offset(std::string_view s, int index) {
    std::size_t i = 0;
    for (int k = 0; k < index && i < s.size(); ++k) i += SeqLen(s, i);
    return i;
}

std::string Mid(std::string_view s, int start, int count) {
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    std::size_t a = Offset(s, start);
    // The second Offset counts from a, so its result is relative to a: for "aéb", Mid(1, 1) has a
    // = 1 and b = 1 + 2 = 3.
    std::size_t b = a + Offset(s.substr(a), count);
    return std::string(s.substr(a, b - a));
}

std::string Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = SeqLen(s, i);
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        if (n == 2) cp = c & 0x1F;
        if (n == 3) cp = c & 0x0F;
        if (n == 4) cp = c & 0x07;
        // Each continuation byte adds six low bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
        // = 0xE9.
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // 0xF7 is the division sign, not a letter; 0xFF stays out because 0xFF - 32 is 0xDF, a
    // different letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    std::u32string x = Decode(a), y = Decode(b);
    std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t p = Upper(x[i]), q = Upper(y[i]);
        if (p != q) return p < q ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

}  // namespace qz::utf8
