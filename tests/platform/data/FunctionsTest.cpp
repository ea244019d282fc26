// The original dialect's functions as statements call them.
#include <gtest/gtest.h>

#include "TempDb.h"

namespace qz {
namespace {

using testing::DbTest;
using testing::ErrorOf;

TEST_F(DbTest, FunctionsFollowTheOriginal) {
    struct Case {
        const char* expr;
        Value expected;
    };
    const Case cases[] = {
        {"val('(1,234)')", 0},
        {"val(' 12abc')", 12},
        {"val('1,234')", 1},
        {"val('-3.5')", -3.5},
        {"val(NULL)", 0},
        {"val(7)", 7},
        {"sum(val(concat(NULL, '')))", 0},
        {"format(-1234, '###,###,###,##0;(###,###,###,##0)')", "(1,234)"},
        {"format(1234567.891, '###,###,##0.00')", "1,234,567.89"},
        {"format('06', '00')", "06"},
        {"format(6, '00')", "06"},
        {"format('abc', '00')", "abc"},
        {"format('2024-01-31 00:00:00', 'dd/mm/yyyy')", "31/01/2024"},
        {"format(NULL, '00')", Value::Null()},
        {"format(2.5)", "2.5"},
        {"printf('%05d', 42)", "00042"},  // SQLite's own printf is still there
        {"mid('ñandú', 2, 3)", "and"},
        {"mid('ñandú', 1, 1)", "ñ"},
        {"mid('ñandú', 4)", "dú"},
        {"mid('abc', 5)", ""},
        {"mid('abc', 2, 0)", ""},
        {"mid('abc', 2, 99)", "bc"},
        {"mid(20100000001, 1, 2)", "20"},
        {"mid(NULL, 1, 2)", Value::Null()},
        {"ucase('ñandú ça œ')", "ÑANDÚ ÇA Œ"},
        {"lcase('ÁÉÍÓÚ Ñ Ÿ')", "áéíóú ñ ÿ"},
        {"ucase(NULL)", Value::Null()},
        {"iif(1 = 1, 'si', 'no')", "si"},
        {"iif(NULL, 'si', 'no')", "no"},
        {"iif('0', 'si', 'no')", "no"},
        {"iif(-1, 1, 2)", 1},
        {"nz(NULL)", ""},
        {"nz(NULL, 0)", 0},
        {"nz('x', 'y')", "x"},
        {"concat('a', NULL, 1, 2.5, 'ñ')", "a12.5ñ"},
        {"concat(0.1 + 0.2)", "0.3"},
        {"cstr(1.5)", "1.5"},
        {"cstr(NULL)", Value::Null()},
        {"len('ñandú')", 5},
        {"len(NULL)", Value::Null()},
        {"trim('  a  ')", "a"},
        {"instr('abc', 'c')", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(db_.Scalar(std::string("SELECT ") + c.expr), c.expected);
    }
}

TEST_F(DbTest, FunctionsRefuseWhatTheOriginalRefused) {
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT mid('abc', 0)"); }), 0);
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT mid('abc', 1, -1)"); }), 0);
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT iif('zz', 1, 2)"); }), 0);
}

TEST_F(DbTest, SumOfTextAmountsCountsNullAndEmptyAsZero) {
    db_.Execute("CREATE TABLE DET (casilla TEXT(3), i_valor TEXT(15))");
    for (const char* v : {"100", "", "2.5", "(7)"}) db_.Execute("INSERT INTO DET VALUES ('1', ?)", v);
    db_.Execute("INSERT INTO DET VALUES ('1', NULL)");
    EXPECT_EQ(db_.Scalar("SELECT sum(val(concat(i_valor, ''))) FROM DET WHERE casilla = ?", "1"),
              Value(102.5));
}

}  // namespace
}  // namespace qz
