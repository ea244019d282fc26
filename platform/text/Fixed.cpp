/*
 * Cuts, searches, pads and splits UTF-8 texts by character position. Callers pass character
 * counts; utf8::Offset turns them into byte offsets for string_view, and Len turns byte offsets
 * back into character counts. Arguments are checked before any offset is computed, so a bad count
 * throws instead of cutting at a wrong place. Results are returned as new strings, and no state is
 * kept between calls.
 */
#include "platform/text/Fixed.h"

#include <stdexcept>

#include "platform/text/Utf8.h"

namespace qz {

namespace {

void CheckLength(int length) {
    if (length < 0) throw std::invalid_argument("Invalid procedure call: negative length");
}

}  // namespace

int Len(std::string_view text) { return utf8::Length(text); }

std::string Left(std::string_view text, int length) {
    CheckLength(length);
    return std::string(text.substr(0, utf8::Offset(text, length)));
}

std::string Right(std::string_view text, int length) {
    CheckLength(length);
    const int total = Len(text);
    if (length >= total) return std::string(text);
    return std::string(text.substr(utf8::Offset(text, total - length)));
}

std::string Mid(std::string_view text, int start, int length) {
    if (start < 1) throw std::invalid_argument("Invalid procedure call: start below 1");
    // -1 is the default and means "all the rest", so it must pass this check; -2 and below throw.
    if (length < -1) CheckLength(length);
    const std::size_t from = utf8::Offset(text, start - 1);
    std::string_view rest = text.substr(from);
    if (length == -1) return std::string(rest);
    return std::string(rest.substr(0, utf8::Offset(rest, length)));
}

int InStr(std::string_view text, std::string_view find) {
    return InStr(1, text, find);
}

int InStr(int start, std::string_view text, std::string_view find) {
    if (start < 1) throw std::invalid_argument("Invalid procedure call: start below 1");
    // Tested before the empty `find`, so two empty texts give 0, not `start`.
    if (text.empty()) return 0;
    if (find.empty()) return start;
    const std::size_t from = utf8::Offset(text, start - 1);
    const std::size_t at = text.find(find, from);
    if (at == std::string_view::npos) return 0;
    // `at` is a byte offset, so the characters before it are counted: "b" in "ñab" is found at
    // byte 3, after two characters, which gives 3.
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
    return utf8::UpperText(text);
}

std::string LCase(std::string_view text) {
    return utf8::LowerText(text);
}

std::string Space(int count) {
    CheckLength(count);
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string String(int count, std::string_view character) {
    CheckLength(count);
    if (character.empty()) throw std::invalid_argument("Invalid procedure call: no character");
    // Takes the whole first character, which may be several bytes long.
    const std::string_view one = character.substr(0, utf8::Offset(character, 1));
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
    // Counted in characters, not out.size(): "ñu" is three bytes but gets two blanks at width 4.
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
    // An empty `find` would match at `from` again and again without moving on, so the loop would
    // never end.
    if (find.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    // The search resumes behind the match in the source text, so inserted text is not searched
    // again: "aa" to "b" turns "aaa" into "ba".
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
    // The rest is added even when empty, so "a," gives "a" and "".
    pieces.emplace_back(text.substr(from));
    return pieces;
}

}  // namespace qz
