#include "platform/data/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/text/Utf8.h"

namespace qz {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, so a leap day falls at the end of
    // the shifted year and needs no special case below.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first: year -1 gives era -1
    // and year 399 of that era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 30/12/1899: era 4, yoe 299, doy 304, doe 109511, and 584388 + 109511 - 719468 gives
    // -25569.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Needs m already set: January and February go back to the following civil year.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

const std::int64_t kZeroDateDays = DaysFromCivil(1899, 12, 30);

}  // namespace

std::string DoubleToText(double d) {
    if (d == 0) return "0";  // also -0
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Inf" : "-Inf";
    char buf[64];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3". The buffer has
    // ample room for that many digits, a sign and an exponent, so the result's error code is not
    // looked at.
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // to_chars writes "1e+15" / "1e-05"; the original writes "1E+15" / "1E-05".
    auto e = s.find('e');
    if (e != std::string::npos) s[e] = 'E';
    return s;
}

// The fraction always grows with the time of day, also before the zero date: 29/12/1899 06:00 is
// day -1 and gives -1.25, not -0.75.
double DateToSerial(const Date& d) {
    const std::int64_t days =
        DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) - kZeroDateDays;
    const double frac = (d.hour * 3600.0 + d.minute * 60.0 + d.second) / 86400.0;
    // Before the zero date the original counts the time away from zero as well.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

Date DateFromSerial(double serial) {
    // Truncates toward zero, not down, to match DateToSerial: -1.25 splits into day -1 and 0.25,
    // which is 06:00 on 29/12/1899.
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    long secs = std::lround(frac * 86400.0);
    // Rounding to whole seconds can fill the day: 1.999999 gives 86400 seconds, which becomes
    // midnight of day 2 instead of hour 24.
    if (secs >= 86400) {
        secs -= 86400;
        whole += serial >= 0 ? 1 : -1;
    }
    Date r;
    CivilFromDays(static_cast<std::int64_t>(whole) + kZeroDateDays, r.year, r.month, r.day);
    r.hour = static_cast<int>(secs / 3600);
    r.minute = static_cast<int>(secs / 60 % 60);
    r.second = static_cast<int>(secs % 60);
    return r;
}

bool Value::IsNumeric() const {
    switch (Type()) {
        case ValueType::Integer:
        case ValueType::Double:
        case ValueType::Boolean:
            return true;
        default:
            return false;
    }
}

std::string Value::Text() const {
    switch (Type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return {};
        case ValueType::Integer:
            return std::to_string(AsInt64());
        case ValueType::Double:
            return DoubleToText(AsDouble());
        case ValueType::Text:
            return AsText();
        case ValueType::Date: {
            const Date& d = AsDate();
            char buf[40];
            if (d.hour || d.minute || d.second) {
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year,
                              d.hour, d.minute, d.second);
            } else {
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
            }
            return buf;
        }
        case ValueType::Boolean:
            return AsBool() ? "True" : "False";
    }
    return {};
}

double Value::ToDouble() const {
    switch (Type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return 0;
        case ValueType::Integer:
            return static_cast<double>(AsInt64());
        case ValueType::Double:
            return AsDouble();
        case ValueType::Boolean:
            return AsBool() ? -1 : 0;
        case ValueType::Date:
            return DateToSerial(AsDate());
        case ValueType::Text: {
            // Numbers are tried first; only then are the words True and False accepted, with the
            // same -1 and 0 as a real boolean.
            if (auto n = ParseNumericText(AsText())) return *n;
            std::string_view t = Trimmed(AsText());
            if (utf8::EqualNoCase(t, "True")) return -1;
            if (utf8::EqualNoCase(t, "False")) return 0;
            throw TypeMismatchError();
        }
    }
    return 0;
}

bool Value::ToBool() const {
    switch (Type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return false;
        case ValueType::Boolean:
            return AsBool();
        default:
            // A date goes through its serial, so midnight of 30/12/1899 is False. A text that is
            // neither number nor True/False throws.
            return ToDouble() != 0;
    }
}

Date Value::ToDate() const {
    switch (Type()) {
        case ValueType::Date:
            return AsDate();
        case ValueType::Text: {
            // Day-first order is tried before the ISO form in which the database stores dates.
            if (auto d = ParseDateDMY(Trimmed(AsText()))) return *d;
            if (auto d = DateFromIso(Trimmed(AsText()))) return *d;
            throw TypeMismatchError();
        }
        case ValueType::Integer:
        case ValueType::Double:
            // The number is taken as a day serial: 1 gives 31/12/1899.
            return DateFromSerial(ToDouble());
        default:
            throw TypeMismatchError();
    }
}

std::ostream& operator<<(std::ostream& os, const Value& v) {
    // Indexed by Type(), which is itself the index of the variant's active alternative. This list,
    // ValueType and the alternatives of data_ must therefore keep the same order.
    static const char* const kNames[] = {"Empty", "Null", "Integer", "Double", "Text", "Date", "Boolean"};
    os << kNames[static_cast<int>(v.Type())];
    if (!v.IsMissing()) os << ':' << v.Text();
    return os;
}

bool operator==(const Value& a, const Value& b) {
    const ValueType ta = a.Type(), tb = b.Type();
    if (ta == ValueType::Integer && tb == ValueType::Double)
        return static_cast<double>(a.AsInt64()) == b.AsDouble();
    if (ta == ValueType::Double && tb == ValueType::Integer)
        return a.AsDouble() == static_cast<double>(b.AsInt64());
    // The variant compares the kind first, so True differs from the whole number -1 and Null
    // differs from Empty, while Null equals Null.
    return a.data_ == b.data_;
}

}  // namespace qz
