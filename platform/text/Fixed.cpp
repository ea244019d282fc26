#include "platform/text/Fixed.h"

#include <stdexcept>

namespace qz {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void CheckLength(int length) {
    if (length < 0) throw std::invalid_argument("Invalid procedure call: negative length");
}

// Byte offset of the character at 0-based index `chars`; text.size() when past the end.
std::size_t ByteOffset(std::string_view text, int chars) {
    std::size_t i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && IsContinuation(text[i])) ++i;
    }
    return i;
}

// Next character of a UTF-8 text, read leniently: a byte that starts no valid sequence is
// returned as its own value with length 1 (and written back unchanged).
struct Char {
    char32_t code;
    std::size_t length;
    bool valid;
};

Char NextChar(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = b0 < 0x80             ? 1
                      : (b0 & 0xE0) == 0xC0 ? 2
                      : (b0 & 0xF0) == 0xE0 ? 3
                      : (b0 & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (len == 0 || i + len > text.size()) return {b0, 1, false};
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if (!IsContinuation(text[i + k])) return {b0, 1, false};
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return {c, len, true};
}

void AppendUtf8(std::string& out, char32_t c) {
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

// Upper and lower case pairs beyond ASCII and the Latin-1 block.
constexpr char32_t kPairs[][2] = {{0x0160, 0x0161}, {0x0152, 0x0153}, {0x017D, 0x017E}, {0x0178, 0x00FF}};

char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    for (const auto& p : kPairs)
        if (c == p[1]) return p[0];
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    for (const auto& p : kPairs)
        if (c == p[0]) return p[1];
    return c;
}

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Char ch = NextChar(text, i);
        if (ch.valid)
            AppendUtf8(out, map(ch.code));
        else
            out += text[i];
        i += ch.length;
    }
    return out;
}

}  // namespace

int Len(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string Left(std::string_view text, int length) {
    CheckLength(length);
    return std::string(text.substr(0, ByteOffset(text, length)));
}

std::string Right(std::string_view text, int length) {
    CheckLength(length);
    const int total = Len(text);
    if (length >= total) return std::string(text);
    return std::string(text.substr(ByteOffset(text, total - length)));
}

std::string Mid(std::string_view text, int start, int length) {
    if (start < 1) throw std::invalid_argument("Invalid procedure call: start below 1");
    if (length < -1) CheckLength(length);
    const std::size_t from = ByteOffset(text, start - 1);
    std::string_view rest = text.substr(from);
    if (length == -1) return std::string(rest);
    return std::string(rest.substr(0, ByteOffset(rest, length)));
}

int InStr(std::string_view text, std::string_view find) {
    return InStr(1, text, find);
}

int InStr(int start, std::string_view text, std::string_view find) {
    if (start < 1) throw std::invalid_argument("Invalid procedure call: start below 1");
    if (text.empty()) return 0;
    if (find.empty()) return start;
    const std::size_t from = ByteOffset(text, start - 1);
    const std::size_t at = text.find(find, from);
    if (at == std::string_view::npos) return 0;
    return Len(text.substr(0, at)) + 1;
}

std::string LTrim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string RTrim(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
    return LTrim(RTrim(text));
}

std::string UCase(std::string_view text) {
    return MapCase(text, ToUpper);
}

std::string LCase(std::string_view text) {
    return MapCase(text, ToLower);
}

std::string Space(int count) {
    CheckLength(count);
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string String(int count, std::string_view character) {
    CheckLength(count);
    if (character.empty()) throw std::invalid_argument("Invalid procedure call: no character");
    const std::string_view one = character.substr(0, ByteOffset(character, 1));
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += one;
    return out;
}

std::string String(int count, char character) {
    return String(count, std::string_view(&character, 1));
}

std::string PadRight(std::string_view text, int width) {
    CheckLength(width);
    std::string out = Left(text, width);
    const int len = Len(out);
    if (len < width) out.append(static_cast<std::size_t>(width - len), ' ');
    return out;
}

std::string PadLeft(std::string_view text, int width) {
    CheckLength(width);
    const int len = Len(text);
    std::string out;
    if (len < width) out.assign(static_cast<std::size_t>(width - len), ' ');
    out += text;
    return out;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(find, from)) != std::string_view::npos; from = at + find.size()) {
        out += text.substr(from, at - from);
        out += with;
    }
    out += text.substr(from);
    return out;
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(delimiter, from)) != std::string_view::npos;
         from = at + delimiter.size())
        pieces.emplace_back(text.substr(from, at - from));
    pieces.emplace_back(text.substr(from));
    return pieces;
}

}  // namespace qz
