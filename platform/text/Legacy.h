// The legacy number and date rules the whole system relies on: leading numbers of texts,
// whole-number conversions, picture formats and day-first dates. Grouping is always ","
// and the decimal sign always ".", whatever the machine's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qz {

// Raised by CInt/CLng when the rounded value does not fit (the original's error 6).
struct OverflowError : std::runtime_error {
    OverflowError() : std::runtime_error("Overflow") {}
};

// Leading number of a text: blanks are skipped, an optional sign, digits and one decimal
// point are taken up to the first other character; 0 when there is none. "1,234" gives 1,
// "(1,234)" gives 0, " 12 34" gives 1234 (blanks inside the number are skipped too).
double Val(std::string_view text);

// Whole-number conversions: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int16_t CInt(double value);
std::int32_t CLng(double value);

// Rounds to the given number of decimals, halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAway(double value, int decimals = 0);

// Reads a text as a number the way a picture format does: digits with optional ","
// groups and one ".", a leading "-" or "+", or the whole enclosed in parentheses (negative),
// blanks around allowed. Returns nothing for the empty text or any other text.
std::optional<double> ParseNumericText(std::string_view text);

// Prints a number with a picture: "#" optional digit, "0" forced digit, "," anywhere among
// the integer places turns on thousands grouping, "." decimal places, ";" separates the
// positive/zero section from the negative one (which prints the absolute value; a second
// section given as the empty text means the first), other characters printed as they stand.
// Rounds to the picture's decimals, halves away from zero. A negative number printed with a
// one-section picture gets a leading "-". Zero printed with a picture of only "#" gives "".
std::string FormatNumber(double value, std::string_view picture);

// Format applied to a text: numeric texts (ParseNumericText) are printed with the picture;
// the empty text gives the empty text; any other text comes back unchanged. Date pictures
// (made of d, m, y, h, n, s) applied to a day-first date text print that date.
std::string FormatText(std::string_view text, std::string_view picture);

struct Date {
    int year = 1899, month = 12, day = 30;  // the original's zero date
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

bool IsValidDate(int year, int month, int day);

// Day-first date text "dd/mm/yyyy" (also "d/m/yyyy" and with "-" as separator), with an
// optional time "hh:mm[:ss]" after a blank. Nothing for any text that is not a real date.
std::optional<Date> ParseDateDMY(std::string_view text);

// Date pictures: "dd/mm/yyyy", "yyyymmdd", "ddmmyyyy", "yyyymm", "hh:mm:ss", "hh:nn:ss";
// d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "m"/"mm" right after "h"/"hh" are minutes.
std::string FormatDate(const Date& date, std::string_view picture);

// Stored form of dates in the database: "yyyy-mm-dd hh:nn:ss".
std::string DateToIso(const Date& date);
std::optional<Date> DateFromIso(std::string_view text);

// The machine's clock, local time.
Date Now();
Date Today();

}  // namespace qz
