// The legacy number and date rules the whole system relies on: leading numbers of texts,
// whole-number conversions, picture formats and day-first dates. Grouping is always ","
// and the decimal sign always ".", whatever the machine's locale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qz {

// Raised by CInt/CLng when the rounded value does not fit (the original's error 6), and by
// Val/FormatNumber for a number that a double cannot hold.
struct OverflowError : std::runtime_error {
    OverflowError() : std::runtime_error("Overflow") {}
};

// Leading number of a text: blanks are skipped, an optional sign, digits and one decimal
// point are taken up to the first other character; 0 when there is none. "1,234" gives 1,
// "(1,234)" gives 0, " 12 34" gives 1234 (blanks inside the number are skipped too).
// Blanks are space, tab and line feed. No exponent and no "&H" forms. Throws OverflowError for
// a number too large for a double.
double Val(std::string_view text);

// Whole-number conversions: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4). Throw
// OverflowError when the rounded value is out of range or the value is not finite.
std::int16_t CInt(double value);
std::int32_t CLng(double value);

// Rounds to the given number of decimals, halves away from zero (2.5 -> 3, -2.5 -> -3).
// Halves are judged on the shortest decimal text of the value, so 2.675 rounds to 2.68 even
// though the double is slightly below it. Decimals below 0 count as 0.
double RoundHalfAway(double value, int decimals = 0);

// Reads a text as a number the way a picture format does: digits with optional ","
// groups and one ".", a leading "-" or "+", or the whole enclosed in parentheses (negative),
// blanks around allowed. A "," must stand between two digits of the whole part. Returns
// nothing for the empty text, a number too large for a double, or any other text.
std::optional<double> ParseNumericText(std::string_view text);

// Prints a number with a picture: "#" optional digit, "0" forced digit, "," anywhere among
// the integer places turns on thousands grouping, "." decimal places, ";" separates the
// positive/zero section from the negative one (which prints the absolute value; a second
// section given as the empty text means the first, with the "-"), an optional third section
// for zero; other characters printed as they stand ("..." and \x quote literals).
// Rounds to the picture's decimals, halves away from zero (judged as RoundHalfAway does).
// A negative number printed with a one-section picture gets a leading "-" in front of the whole
// output, literals included: "(#,##0)" prints minus 1234 as "-(1,234)". A value that rounds to
// zero prints as zero, without sign. Zero printed with a picture of only "#" gives "".
// Whole places: the leftmost takes every digit the picture has no room for; "0" forces a digit
// from the leftmost "0" on ("0#" prints 5 as "05"). Decimal places: as many as the picture
// has, trailing zeros dropped only after the last "0" ("##0.#0" prints 100 as "100.00", "#.##"
// prints 5 as "5."). A "," never divides by a thousand. The empty picture prints the number
// as it stands, 15 significant digits at most, without exponent ("12.5", "0.3" for 0.1 + 0.2).
// Throws OverflowError for a value that is not finite.
std::string FormatNumber(double value, std::string_view picture);

// Format applied to a text: numeric texts (ParseNumericText) are printed with the picture;
// the empty text gives the empty text; any other text comes back unchanged. Date pictures
// (IsDatePicture) applied to a date text (ParseDateDMY) print that date; any other text comes
// back unchanged under a date picture.
std::string FormatText(std::string_view text, std::string_view picture);

// A number picture read once and applied to many values: Format gives FormatNumber's text and
// FormatText FormatText's, for any picture that is not a date picture.
class NumberPicture {
  public:
    explicit NumberPicture(std::string_view picture);
    ~NumberPicture();
    NumberPicture(const NumberPicture&) = delete;
    NumberPicture& operator=(const NumberPicture&) = delete;

    std::string Format(double value) const;
    std::string FormatText(std::string_view text) const;

    struct Sections;  // the picture's sections, parsed

  private:
    std::unique_ptr<const Sections> sections_;
};

// True for a picture made only of the letters d, m, y, h, n, s (either case) and the
// separators "/", "-", ":", "." and blank.
bool IsDatePicture(std::string_view picture);

struct Date {
    int year = 1899, month = 12, day = 30;  // the original's zero date
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Years 100 to 9999, the original's date range; leap years by the Gregorian rule.
bool IsValidDate(int year, int month, int day);

// Day-first date text "dd/mm/yyyy" (also "d/m/yyyy" and with "-" as separator), with an
// optional time "hh:mm[:ss]" after a blank. Nothing for any text that is not a real date.
// Also read: two-digit years ("dd/mm/yy": 00-29 are 2000-2029, 30-99 are 1930-1999) and
// year-first texts whose first field has four digits ("2008-02-29").
std::optional<Date> ParseDateDMY(std::string_view text);

// Date pictures: "dd/mm/yyyy", "yyyymmdd", "ddmmyyyy", "yyyymm", "hh:mm:ss", "hh:nn:ss";
// d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "m"/"mm" right after "h"/"hh" or right before
// "s"/"ss" are minutes; "y" is the day of the year. "/" and ":" print as they stand.
std::string FormatDate(const Date& date, std::string_view picture);

// Stored form of dates in the database: "yyyy-mm-dd hh:nn:ss". DateFromIso also reads the
// date alone ("yyyy-mm-dd"), "hh:nn" without seconds and "T" in place of the blank.
std::string DateToIso(const Date& date);
std::optional<Date> DateFromIso(std::string_view text);

// The machine's clock, local time.
Date Now();
Date Today();

}  // namespace qz
