/*
 * Checks the Value type on its own, without a database: how each kind renders as text, converts to
 * numbers, booleans and dates, and compares. Null and Empty convert like zero or an empty text,
 * yet remain distinct kinds.
 */
#include "platform/data/Value.h"

#include <gtest/gtest.h>

#include <limits>

namespace qz {
namespace {

TEST(ValueTest, TextRendersAsTheOriginalJoinsIt) {
    struct Case {
        Value value;
        std::string text;
    };
    // Doubles show at most 15 significant digits, so 0.1 + 0.2 gives "0.3". 123456789012345 still
    // fits, while 1e15 needs 16 and turns to exponent form. The 64-bit integer 9007199254740993
    // has no exact double, so it must be rendered without passing through one.
    const Case cases[] = {
        {Value(), ""},
        {Value::Null(), ""},
        {Value(0), "0"},
        {Value(-1234), "-1234"},
        {Value(std::int64_t{9007199254740993}), "9007199254740993"},
        {Value(0.5), "0.5"},
        {Value(-0.0), "0"},
        {Value(1234.5), "1234.5"},
        {Value(100.0), "100"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(1.0 / 3), "0.333333333333333"},
        {Value(123456789012345.0), "123456789012345"},
        {Value(1e15), "1E+15"},
        {Value(0.0001), "0.0001"},
        {Value(0.00001), "1E-05"},
        {Value(-2.5e-7), "-2.5E-07"},
        {Value("ñandú"), "ñandú"},
        {Value(Date{2024, 1, 31}), "31/01/2024"},
        {Value(Date{2024, 1, 31, 8, 5, 9}), "31/01/2024 08:05:09"},
        {Value(true), "True"},
        {Value(false), "False"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

TEST(ValueTest, NumberConversions) {
    EXPECT_EQ(Value::Null().ToDouble(), 0);
    EXPECT_EQ(Value().ToLong(), 0);
    EXPECT_EQ(Value("1,234.5").ToDouble(), 1234.5);
    EXPECT_EQ(Value("(1,234)").ToDouble(), -1234);
    EXPECT_EQ(Value(true).ToDouble(), -1);
    EXPECT_EQ(Value(2.5).ToLong(), 2);  // halves to the even neighbour
    EXPECT_EQ(Value(3.5).ToLong(), 4);
    EXPECT_EQ(Value(-2.5).ToLong(), -2);
    EXPECT_EQ(Value(" 12abc").Val(), 12);
    EXPECT_EQ(Value("(1,234)").Val(), 0);
    EXPECT_EQ(Value::Null().Val(), 0);
    // Serials count days from 30/12/1899, so 01/01/1900 is 2.
    EXPECT_EQ(Value(Date{1900, 1, 1}).ToDouble(), 2);
    EXPECT_THROW(Value("abc").ToDouble(), TypeMismatchError);
    EXPECT_THROW(Value(3e9).ToLong(), OverflowError);
    EXPECT_THROW(Value(40000).ToInteger(), OverflowError);
}

TEST(ValueTest, BooleanAndDateConversions) {
    EXPECT_TRUE(Value(-1).ToBool());
    EXPECT_TRUE(Value(0.5).ToBool());
    EXPECT_FALSE(Value(0).ToBool());
    EXPECT_FALSE(Value::Null().ToBool());
    EXPECT_TRUE(Value("true").ToBool());
    EXPECT_FALSE(Value("False").ToBool());
    EXPECT_TRUE(Value("1").ToBool());
    EXPECT_THROW(Value("si").ToBool(), TypeMismatchError);

    EXPECT_EQ(Value("31/01/2024").ToDate(), (Date{2024, 1, 31}));
    EXPECT_EQ(Value("2024-01-31 10:20:30").ToDate(), (Date{2024, 1, 31, 10, 20, 30}));
    // The fraction is the time of day: .5 is noon.
    EXPECT_EQ(Value(45322.5).ToDate(), (Date{2024, 1, 31, 12, 0, 0}));
    // A date before day zero has a negative serial, and its time must still survive the round
    // trip.
    EXPECT_EQ(DateFromSerial(DateToSerial(Date{1850, 6, 15, 6, 0, 0})), (Date{1850, 6, 15, 6, 0, 0}));
    EXPECT_THROW(Value("31/02/2024").ToDate(), TypeMismatchError);
}

TEST(ValueTest, EqualityComparesKindAndValue) {
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_NE(Value("5"), Value(5));
    // Both render as "", but equality looks at the kind first. In the same way True is not equal
    // to -1, though it converts to it.
    EXPECT_NE(Value::Null(), Value());
    EXPECT_NE(Value::Null(), Value(""));
    EXPECT_NE(Value(true), Value(-1));
    EXPECT_EQ(Value::Null(), Value::Null());
    EXPECT_TRUE(Value::Null().IsNull());
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_TRUE(Value().IsMissing());
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).IsNull());
}

}  // namespace
}  // namespace qz
