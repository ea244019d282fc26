// The original's tagged value (a Variant): Empty, Null, a whole number, a double, a text, a
// date or a boolean, with the original's conversions.
#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/text/Legacy.h"

namespace qz {

// Raised by a conversion the value cannot take ("abc" read as a number): the original's error 13.
struct TypeMismatchError : std::runtime_error {
    TypeMismatchError() : std::runtime_error("Type mismatch") {}
};

enum class ValueType { Empty, Null, Integer, Double, Text, Date, Boolean };

class Value {
  public:
    Value() = default;  // Empty
    static Value Null() {
        Value v;
        v.data_ = NullTag{};
        return v;
    }

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T n)
        : data_(static_cast<std::int64_t>(n)) {}
    Value(double d) : data_(d) {}
    Value(std::string s) : data_(std::move(s)) {}
    // Only a real string_view: a type that converts to both texts (a text box's Text) takes
    // the std::string constructor instead of being ambiguous.
    template <class S>
    requires std::same_as<S, std::string_view> Value(S s) : data_(std::string(s)) {}
    Value(const char* s) {
        if (s)
            data_ = std::string(s);
        else
            data_ = NullTag{};
    }
    Value(const Date& d) : data_(d) {}
    Value(bool b) : data_(b) {}

    ValueType Type() const { return static_cast<ValueType>(data_.index()); }
    bool IsEmpty() const { return Type() == ValueType::Empty; }
    bool IsNull() const { return Type() == ValueType::Null; }
    // Null or Empty: no value at all.
    bool IsMissing() const { return IsEmpty() || IsNull(); }
    bool IsNumeric() const;  // a whole number, a double or a boolean

    // The original's `x & ""`: Null and Empty give "", doubles up to 15 significant digits
    // without trailing zeros ("0.5", "1E+15"), dates "dd/mm/yyyy" and " hh:mm:ss" when there
    // is a time, booleans "True" and "False".
    std::string Text() const;
    // Leading number of Text() (qz::Val).
    double Val() const { return qz::Val(Text()); }
    // Numbers as they are, booleans -1 and 0, numeric texts ("1,234", "(5)") as read by a
    // picture; dates as the original's day serial (days since 30/12/1899). Null and Empty
    // read as 0. Other texts raise TypeMismatchError.
    double ToDouble() const;
    // CLng rules: halves to the even neighbour; OverflowError outside 32 bits.
    std::int32_t ToLong() const { return CLng(ToDouble()); }
    // CInt rules: halves to the even neighbour; OverflowError outside 16 bits.
    std::int16_t ToInteger() const { return CInt(ToDouble()); }
    // Non-zero numbers are True; texts "True"/"False" (any case) or numeric; Null is False.
    bool ToBool() const;
    // Dates as they are; texts "dd/mm/yyyy[ hh:mm[:ss]]" or "yyyy-mm-dd hh:nn:ss".
    Date ToDate() const;

    // Direct access; each requires the matching Type().
    std::int64_t AsInt64() const { return std::get<std::int64_t>(data_); }
    double AsDouble() const { return std::get<double>(data_); }
    const std::string& AsText() const { return std::get<std::string>(data_); }
    const Date& AsDate() const { return std::get<Date>(data_); }
    bool AsBool() const { return std::get<bool>(data_); }

    // Same kind and same value; a whole number and a double compare by value.
    friend bool operator==(const Value& a, const Value& b);

  private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) = default;
    };
    std::variant<std::monostate, NullTag, std::int64_t, double, std::string, Date, bool> data_;
};

// For test output and logs: the kind and the text ("Text:abc", "Null").
std::ostream& operator<<(std::ostream& os, const Value& v);

// Renders a double as the original's CStr does: 15 significant digits, no trailing zeros,
// "." as decimal sign, exponent form "1E+15" / "1E-05" outside 1E-4 .. 1E15.
std::string DoubleToText(double d);

// Days since the original's zero date (30/12/1899) plus the time as a fraction, and back.
double DateToSerial(const Date& d);
Date DateFromSerial(double serial);

}  // namespace qz
