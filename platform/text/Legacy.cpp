/*
 * Turns texts into numbers and dates and prints them back through pictures. A number picture is
 * cut into sections, each parsed into tokens and place counts; a value then becomes decimal
 * digits, is rounded on those digits and is laid out token by token. Rounding works on digit
 * strings rather than on binary fractions, which is why RoundHalfAway and the pictures agree on
 * halves. Date texts are split into fields that must pass IsValidDate before a Date is returned.
 * Parsers report unusable text with an empty optional, while Val, CInt, CLng and FormatNumber
 * throw OverflowError for numbers out of range.
 */
#include "platform/text/Legacy.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace qz {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks that Val skips anywhere in the number: space, tab and line feed.
bool IsValBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a plain decimal text ("123", "12.5", ".5") without sign; throws OverflowError when the
// number does not fit a double.
double ParsePlainDecimal(const std::string& digits) {
    // Puts a digit in front of a leading point, so ".5" is read as "0.5". RoundHalfAway relies on
    // this too, since its whole part is empty for values below 1.
    std::string text = digits.empty() || digits.front() == '.' ? "0" + digits : digits;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) throw OverflowError();
    (void)ptr;
    return value;
}

// The absolute value of a number as decimal digits: the shortest text that reads back as the
// same double, so 2.675 is "2" and "675" rather than the binary neighbour 2.67499999...
struct Decimal {
    std::string whole;     // integer digits, no leading zeros ("" for zero)
    std::string fraction;  // fraction digits
};

// The value must be finite, because an infinity would come out as letters instead of digits;
// RoundHalfAway and Sections::Format test for that first. The sign is dropped here, so callers
// have to put it back.
Decimal ToDecimal(double value) {
    // Fixed notation needs up to 309 digits for the largest double and a little more for the
    // tiniest fractions, so 512 bytes are enough.
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    Decimal d;
    if (ec != std::errc()) return d;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    // Without leading zeros 0.5 has an empty whole part. IsZero depends on that, and so does a "#"
    // place, which prints nothing for a missing digit.
    d.whole = whole;
    if (point != std::string_view::npos) d.fraction = text.substr(point + 1);
    return d;
}

// Rounds to the given number of fraction digits, halves away from zero.
void RoundDecimal(Decimal& d, int decimals) {
    const auto places = static_cast<std::size_t>(decimals);
    // A shorter fraction is left as it is, not filled up with zeros; FormatAbs does the filling.
    if (d.fraction.size() <= places) return;
    // The first dropped digit alone decides, since halves go away from zero: 2.675 to two places
    // drops the "5" and goes up.
    const bool up = d.fraction[places] >= '5';
    d.fraction.resize(places);
    if (!up) return;
    // Whole and fraction are joined so that a carry can run across the point: 2.675 has become "2"
    // and "67", joined "267", which turns into "268" and is split again into "2" and "68".
    std::string digits = d.whole + d.fraction;
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            break;
        }
    }
    // The carry ran past the first digit: 9.99 to one place goes from "99" to "00" and then "100",
    // split as "10" and "0". For 0.5 to no places the digits are empty and become "1".
    if (i < 0) digits.insert(digits.begin(), '1');
    d.whole = digits.substr(0, digits.size() - places);
    d.fraction = digits.substr(digits.size() - places);
    while (!d.whole.empty() && d.whole.front() == '0') d.whole.erase(0, 1);
}

// Asked after rounding, so that a small negative value does not come out as a negative zero.
bool IsZero(const Decimal& d) {
    if (!d.whole.empty()) return false;
    for (char c : d.fraction)
        if (c != '0') return false;
    return true;
}

// The number with at most 15 significant digits, in plain notation: what an empty picture
// prints (2.5 as "2.5", 0.1 + 0.2 as "0.3").
std::string GeneralText(double value) {
    if (value == 0) return "0";
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits; this rounding is
    // what turns 0.1 + 0.2 into 0.3.
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    if (ec != std::errc()) return "0";
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading "+", which to_chars writes for exponents from 0 up.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    // The exponent places the point among the digits. 0.05 has digits "5" and exponent -2, giving
    // "0." + "0" + "5"; 1200 has "12" and 3, giving "12" + "00"; 12.5 has "125" and 1, giving "12"
    // + "." + "5".
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        out += digits + std::string(exponent + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return out;
}

// Halves to the even neighbour. x - floor(x) is exact for every finite double.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double diff = value - below;
    if (diff > 0.5) return below + 1;
    if (diff < 0.5) return below;
    // Exactly halfway: 2.5 has the even 2 below it and stays there, 3.5 has 3 below it and goes to
    // 4. For -2.5 the floor is -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// ---- number pictures ----

struct PictureToken {
    enum Kind { kDigit, kPoint, kLiteral } kind;
    char placeholder = 0;  // '#' or '0' for digits
    std::string text;      // literals
};

// One parsed section of a picture. The place counts are gathered while parsing because FormatAbs
// must know how many whole places follow before it prints the first one. For "##0.#0" they are
// wholePlaces 3, minWhole 1, fractionPlaces 2 and minFraction 2.
struct Section {
    std::vector<PictureToken> tokens;
    int wholePlaces = 0;     // digit places before the point
    int minWhole = 0;        // places from the leftmost "0" to the point
    int fractionPlaces = 0;  // digit places after the point
    int minFraction = 0;     // places up to the last "0" after the point
    bool grouping = false;
};

// Splits a picture at the ";" that are not inside quotes or escaped.
std::vector<std::string_view> SplitSections(std::string_view picture) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\\') {
            // Steps over the escaped character, so neither "\;" nor an escaped quote has its
            // special meaning here.
            ++i;
        } else if (!quoted && c == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

Section ParseSection(std::string_view text) {
    Section s;
    s.tokens.reserve(text.size());
    bool afterPoint = false;
    // Adjoining literal pieces are merged into one token.
    auto literal = [&s](std::string piece) {
        if (!s.tokens.empty() && s.tokens.back().kind == PictureToken::kLiteral)
            s.tokens.back().text += piece;
        else
            s.tokens.push_back({PictureToken::kLiteral, 0, std::move(piece)});
    };
    int firstZero = -1;  // index among the whole places
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#' || c == '0') {
            s.tokens.push_back({PictureToken::kDigit, c, {}});
            if (afterPoint) {
                ++s.fractionPlaces;
                // The last "0" wins, so every place up to it is forced: "#0#" after the point
                // gives 2.
                if (c == '0') s.minFraction = s.fractionPlaces;
            } else {
                // Only the first "0" is remembered, as each place to its right is forced as well:
                // "0#" gives minWhole 2, while "#0" gives 1.
                if (c == '0' && firstZero < 0) firstZero = s.wholePlaces;
                ++s.wholePlaces;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({PictureToken::kPoint, 0, {}});
        } else if (c == ',' && !afterPoint && s.wholePlaces > 0) {
            // A "," after a digit place turns grouping on; it prints nothing where it stands.
            s.grouping = true;
        } else if (c == '"') {
            std::size_t end = text.find('"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            if (end == std::string_view::npos) end = text.size();
            literal(std::string(text.substr(i + 1, end - i - 1)));
            i = end;
        } else if (c == '\\' && i + 1 < text.size()) {
            // A backslash at the very end has nothing to escape and falls through to the next
            // branch, which prints it.
            literal(std::string(1, text[++i]));
        } else {
            literal(std::string(1, c));
        }
    }
    if (firstZero >= 0) s.minWhole = s.wholePlaces - firstZero;
    return s;
}

// Prints the absolute value of a number with one section.
std::string FormatAbs(const Decimal& rounded, const Section& s) {
    std::string whole = rounded.whole;
    if (static_cast<int>(whole.size()) < s.minWhole) whole.insert(0, s.minWhole - whole.size(), '0');
    std::string fraction = rounded.fraction;
    // Fills up with zeros to the picture's places; the next step drops those behind the last
    // forced place. With "#.##" the value 5 gets "00", loses both and prints "5.".
    fraction.resize(static_cast<std::size_t>(s.fractionPlaces), '0');
    while (static_cast<int>(fraction.size()) > s.minFraction && fraction.back() == '0') fraction.pop_back();

    const int len = static_cast<int>(whole.size());
    std::string out;
    auto putWholeDigits = [&](int from, int to) {  // whole[from, to)
        for (int i = from; i < to; ++i) {
            out += whole[i];
            // A comma follows a digit when the number of whole digits still to come is a multiple
            // of 3 but not 0: in 1234567 after the 1 (six left) and after the 4 (three left).
            if (s.grouping && i < len - 1 && (len - 1 - i) % 3 == 0) out += ',';
        }
    };
    int place = 0;          // whole place being printed, left to right
    int fractionPlace = 0;  // fraction place being printed
    bool wholeDone = false;
    for (const PictureToken& t : s.tokens) {
        switch (t.kind) {
            case PictureToken::kDigit:
                if (fractionPlace > 0 || wholeDone) {
                    if (fractionPlace < static_cast<int>(fraction.size())) out += fraction[fractionPlace];
                    // Counts the place even when its digit was dropped, so later places still line
                    // up with their own digits.
                    ++fractionPlace;
                } else {
                    // The leftmost place takes every digit the picture has no place for.
                    const int fromRight = s.wholePlaces - 1 - place;  // 0 for the last place
                    // Aligns digits and places at the right. With "##" and 12345, place 0 gets
                    // index 3 and prints "1234", then place 1 prints "5". With 5 alone, place 0
                    // gets index -1 and prints nothing.
                    const int index = len - 1 - fromRight;
                    if (place == 0)
                        putWholeDigits(0, index + 1);
                    else if (index >= 0)
                        putWholeDigits(index, index + 1);
                    ++place;
                }
                break;
            case PictureToken::kPoint:
                if (s.wholePlaces == 0) putWholeDigits(0, len);  // ".00" still shows the whole part
                wholeDone = true;
                out += '.';
                break;
            case PictureToken::kLiteral:
                out += t.text;
                break;
        }
    }
    if (s.wholePlaces == 0 && !wholeDone)
        putWholeDigits(0, len);  // no digit places: number after the literals
    return out;
}

// ---- dates ----

bool IsDateLetter(char c) {
    switch (c) {
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 'n':
        case 'N':
        case 's':
        case 'S':
            return true;
        default:
            return false;
    }
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Pad(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

int DayOfYear(const Date& d) {
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // A month outside 1 to 12 counts as January, which keeps the index inside the table. In a leap
    // year 1 March is 59 + 1 + 1 = 61.
    int n = kBefore[(d.month >= 1 && d.month <= 12) ? d.month - 1 : 0] + d.day;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (leap && d.month > 2) ++n;
    return n;
}

// Reads 1 to maxDigits digits; nothing for any other text.
std::optional<int> ReadNumber(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
    // The length is checked before the digits are added up; callers ask for at most 4 digits, so
    // `n` cannot overflow.
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "h:mm" or "h:mm:ss".
bool ParseTime(std::string_view text, Date& date) {
    std::size_t c1 = text.find(':');
    if (c1 == std::string_view::npos) return false;
    std::size_t c2 = text.find(':', c1 + 1);
    auto h = ReadNumber(text.substr(0, c1), 1, 2);
    auto m = ReadNumber(
        text.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1), 1, 2);
    std::optional<int> s = 0;
    if (c2 != std::string_view::npos) s = ReadNumber(text.substr(c2 + 1), 1, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return false;
    date.hour = *h;
    date.minute = *m;
    date.second = *s;
    return true;
}

}  // namespace

double Val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsValBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string number;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsValBlank(c)) continue;
        if (IsDigit(c)) {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number, so "-" and "." give 0.
    if (!digits) return 0.0;
    const double value = ParsePlainDecimal(number);
    // Adding 0.0 turns a negative zero into plain zero, so "-0" gives 0.
    return negative ? -value + 0.0 : value;
}

std::int16_t CInt(double value) {
    // NaN has to be caught here: it compares false with both limits and would pass the range
    // check.
    if (!std::isfinite(value)) throw OverflowError();
    const double r = RoundHalfEven(value);
    // The check follows the rounding and precedes the cast, because casting a double outside the
    // target range is undefined. 32767.4 is accepted, while 32767.5 rounds to 32768 and throws.
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw OverflowError();
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
    if (!std::isfinite(value)) throw OverflowError();
    const double r = RoundHalfEven(value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw OverflowError();
    return static_cast<std::int32_t>(r);
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    Decimal d = ToDecimal(value);
    RoundDecimal(d, decimals);
    // Returns plain zero before the sign is applied, so -0.4 gives 0 and not -0.
    if (IsZero(d)) return 0.0;
    const double r = ParsePlainDecimal(d.whole + (d.fraction.empty() ? "" : "." + d.fraction));
    return value < 0 ? -r : r;
}

std::optional<double> ParseNumericText(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    // One character cannot be both "(" and ")", so there are at least two here and the length
    // below cannot wrap. A sign inside the parentheses is refused by the loop: "(-5)" is no
    // number.
    if (s.front() == '(' && s.back() == ')') {
        negative = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    } else if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s = TrimBlanks(s.substr(1));
    }
    std::string number;
    bool point = false;
    bool digits = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
            // Looks at both neighbours but not at group sizes, so "1,23" reads as 123 while "1,,2"
            // and ",5" are refused.
            number += c;
        } else if (c == ',' && !point && i > 0 && IsDigit(s[i - 1]) && i + 1 < s.size() &&
                   IsDigit(s[i + 1])) {
            // grouping comma between digits of the whole part
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double value = 0;
    try {
        value = ParsePlainDecimal(number);
    } catch (const OverflowError&) {
        // Too large a number counts as text that is no number, so FormatText hands it back
        // unchanged instead of throwing.
        return std::nullopt;
    }
    return negative ? -value + 0.0 : value;
}

// The parsed picture behind NumberPicture. FormatNumber builds one on the stack for a single use,
// while NumberPicture keeps one for many values. Nothing changes after construction, and the
// tokens own their text, so the picture passed in need not outlive it.
struct NumberPicture::Sections {
    explicit Sections(std::string_view picture) : general(picture.empty()) {
        if (general) return;
        const std::vector<std::string_view> parts = SplitSections(picture);
        // An empty section counts as absent, so "0;;" prints negative values with the first
        // section and a "-".
        hasNegative = parts.size() >= 2 && !parts[1].empty();
        hasZero = parts.size() >= 3 && !parts[2].empty();
        positive = ParseSection(parts[0]);
        if (hasNegative) negative = ParseSection(parts[1]);
        if (hasZero) zero = ParseSection(parts[2]);
    }

    std::string Format(double value) const {
        if (!std::isfinite(value)) throw OverflowError();
        if (general) return GeneralText(value);
        const bool isNegative = value < 0;
        // The section is chosen by the sign before rounding, because each section may have its own
        // number of decimals.
        const Section& section = isNegative && hasNegative ? negative : positive;
        Decimal d = ToDecimal(value);
        RoundDecimal(d, section.fractionPlaces);
        // With "0.00;(0.00)" the value -0.004 is rounded by the negative section but prints
        // "0.00". The empty Decimal leaves the zeros to the section's forced places, so a zero
        // section of literals alone prints just those literals.
        if (IsZero(d)) {
            // A value that rounds to zero prints as zero: first (or zero) section, no sign.
            return FormatAbs(Decimal{}, hasZero ? zero : positive);
        }
        std::string out = FormatAbs(d, section);
        // One-section picture: the sign goes in front of the whole output, literals included, so
        // "(#,##0)" prints minus 1234 as "-(1,234)". The callers give such pictures absolute values.
        if (isNegative && !hasNegative) out.insert(0, 1, '-');
        return out;
    }

    bool general;  // the empty picture
    bool hasNegative = false, hasZero = false;
    Section positive, negative, zero;
};

NumberPicture::NumberPicture(std::string_view picture) : sections_(std::make_unique<Sections>(picture)) {}
// Defined here because unique_ptr needs the complete Sections type to delete it, and the header
// only declares that type.
NumberPicture::~NumberPicture() = default;

std::string NumberPicture::Format(double value) const {
    return sections_->Format(value);
}

std::string NumberPicture::FormatText(std::string_view text) const {
    if (text.empty()) return {};
    if (auto number = ParseNumericText(text)) return Format(*number);
    return std::string(text);
}

std::string FormatNumber(double value, std::string_view picture) {
    return NumberPicture::Sections(picture).Format(value);
}

// Needs at least one date letter, so the empty picture and "-" count as number pictures.
bool IsDatePicture(std::string_view picture) {
    bool letter = false;
    for (char c : picture) {
        if (IsDateLetter(c)) {
            letter = true;
        } else if (c != '/' && c != '-' && c != ':' && c != ' ' && c != '.') {
            return false;
        }
    }
    return letter;
}

std::string FormatText(std::string_view text, std::string_view picture) {
    if (text.empty()) return {};
    // The date test comes first, since a picture such as "dd/mm" would otherwise be printed as
    // literals around a number.
    if (IsDatePicture(picture)) {
        if (auto date = ParseDateDMY(text)) return FormatDate(*date, picture);
        return std::string(text);
    }
    if (auto number = ParseNumericText(text)) return FormatNumber(*number, picture);
    return std::string(text);
}

bool IsValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it is used as an index into kDays.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

std::optional<Date> ParseDateDMY(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    std::string_view timePart;
    if (std::size_t blank = s.find(' '); blank != std::string_view::npos) {
        timePart = TrimBlanks(s.substr(blank + 1));
        s = s.substr(0, blank);
    }
    const std::size_t s1 = s.find_first_of("/-");
    if (s1 == std::string_view::npos) return std::nullopt;
    // The second separator must equal the first, so "1/2-2008" is refused.
    const std::size_t s2 = s.find(s[s1], s1 + 1);
    if (s2 == std::string_view::npos) return std::nullopt;
    std::string_view a = s.substr(0, s1), b = s.substr(s1 + 1, s2 - s1 - 1), c = s.substr(s2 + 1);
    Date date;
    std::optional<int> day, month, year;
    if (a.size() == 4) {  // year first, as "2008-02-29"
        year = ReadNumber(a, 4, 4);
        month = ReadNumber(b, 1, 2);
        day = ReadNumber(c, 1, 2);
    } else {
        day = ReadNumber(a, 1, 2);
        month = ReadNumber(b, 1, 2);
        year = ReadNumber(c, 2, 4);
        // "29" gives 2029 and "30" gives 1930. A three-digit year passes ReadNumber, so it is
        // cleared in the branch after this one.
        if (year && c.size() == 2)
            *year += *year < 30 ? 2000 : 1900;  // two-digit years: 1930 to 2029
        else if (c.size() == 3)
            year.reset();
    }
    if (!day || !month || !year || !IsValidDate(*year, *month, *day)) return std::nullopt;
    date.year = *year;
    date.month = *month;
    date.day = *day;
    // A bad time makes the whole text invalid instead of being dropped; without a time the fields
    // stay 0.
    if (!timePart.empty() && !ParseTime(timePart, date)) return std::nullopt;
    return date;
}

// Works through runs of the same letter in either case, so "yyyymmdd" needs no separators: the run
// ends where the letter changes. Runs longer than the known forms print like the longest one.
std::string FormatDate(const Date& date, std::string_view picture) {
    std::string out;
    char previous = 0;  // last date letter printed, lower case
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\\' && i + 1 < picture.size()) {
            out += picture[i + 1];
            i += 2;
            continue;
        }
        if (!IsDateLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const char letter = Lower(c);
        std::size_t run = 1;
        while (i + run < picture.size() && Lower(picture[i + run]) == letter) ++run;
        const bool two = run >= 2;
        switch (letter) {
            case 'd':
                out += Pad(date.day, two ? 2 : 1);
                break;
            case 'm': {
                // Minutes right after hours or right before seconds, months otherwise.
                std::size_t next = i + run;
                while (next < picture.size() && !IsDateLetter(picture[next])) ++next;
                // `previous` survives separators, so in "hh:mm" the "mm" still follows the hours.
                // In "mm:ss" the look ahead finds the "s". In "dd/mm/yyyy hh:mm" the first "mm"
                // has "d" before and "y" after it and prints the month.
                const bool minutes =
                    previous == 'h' || (next < picture.size() && Lower(picture[next]) == 's');
                out += Pad(minutes ? date.minute : date.month, two ? 2 : 1);
                break;
            }
            case 'y':
                if (run == 1)
                    out += std::to_string(DayOfYear(date));
                else if (run == 2)
                    out += Pad(date.year % 100, 2);
                else
                    out += Pad(date.year, 4);
                break;
            case 'h':
                out += Pad(date.hour, two ? 2 : 1);
                break;
            case 'n':
                out += Pad(date.minute, two ? 2 : 1);
                break;
            case 's':
                out += Pad(date.second, two ? 2 : 1);
                break;
        }
        previous = letter;
        i += run;
    }
    return out;
}

// Zero-padded fields from year to second make these texts sort in date order for years up to 9999.
std::string DateToIso(const Date& date) {
    return Pad(date.year, 4) + "-" + Pad(date.month, 2) + "-" + Pad(date.day, 2) + " " + Pad(date.hour, 2) +
           ":" + Pad(date.minute, 2) + ":" + Pad(date.second, 2);
}

std::optional<Date> DateFromIso(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    // The length test comes first, because it makes the fixed positions below valid.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    auto year = ReadNumber(s.substr(0, 4), 4, 4);
    auto month = ReadNumber(s.substr(5, 2), 2, 2);
    auto day = ReadNumber(s.substr(8, 2), 2, 2);
    if (!year || !month || !day || !IsValidDate(*year, *month, *day)) return std::nullopt;
    Date date;
    date.year = *year;
    date.month = *month;
    date.day = *day;
    if (s.size() > 10) {
        if (s[10] != ' ' && s[10] != 'T') return std::nullopt;
        std::string_view time = s.substr(11);
        // ParseTime takes one-digit fields too; this length test keeps out forms such as "9:05".
        if (time.size() != 5 && time.size() != 8) return std::nullopt;
        if (!ParseTime(time, date)) return std::nullopt;
    }
    return date;
}

Date Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct instead of the static one that localtime shares between
    // threads.
    localtime_r(&t, &local);
    Date d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    return d;
}

Date Today() {
    Date d = Now();
    // With the time at zero the result compares equal to the same day read from a text without a
    // time.
    d.hour = d.minute = d.second = 0;
    return d;
}

}  // namespace qz
