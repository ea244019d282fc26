// The original dialect's functions as statements call them.
#include <gtest/gtest.h>

#include "TempDb.h"

namespace qz {
namespace {

using testing::DbTest;
using testing::ErrorOf;

// Runs SQL through a fresh database to pin down what the dialect's functions return, how texts
// compare without regard to letter case, and what SQLite must still see unchanged. The first three
// tests need no prepared table: a table of expressions, calls that must raise an error, and a sum
// over amounts kept as text. The others share a fixture whose four rows differ mainly in letter
// case, blanks and one Null, so a wrong collation changes a count or an order. Values are bound
// through `?` wherever the typed case matters.
TEST_F(DbTest, FunctionsFollowTheOriginal) {
    struct Case {
        const char* expr;
        Value expected;
    };
    // Equality of Value compares the kind too, so the text "06" and the number 6 are different
    // results here. `val` reads a number from the left and stops at the first character that does
    // not fit: '1,234' stops at the comma and gives 1, '(1,234)' stops at once and gives 0. `mid`
    // counts characters from 1, not bytes, so 'ñandú' from 2 for 3 is "and".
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
    // Each expression runs alone in a SELECT without a table, so a failure points to the function
    // itself; the trace names the expression.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(db_.Scalar(std::string("SELECT ") + c.expr), c.expected);
    }
}

// Positions in `mid` start at 1, so 0 is an error and not an empty text, and so is a negative
// length. A condition text that is no number or boolean, such as 'zz', raises as well, while '0'
// above is plain false. The test asks just for some nonzero error number, not a particular one.
TEST_F(DbTest, FunctionsRefuseWhatTheOriginalRefused) {
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT mid('abc', 0)"); }), 0);
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT mid('abc', 1, -1)"); }), 0);
    EXPECT_NE(ErrorOf([&] { db_.Scalar("SELECT iif('zz', 1, 2)"); }), 0);
}

// The sum is 100 + 0 + 2.5 + 0 + 0 = 102.5. `concat` turns the Null into an empty text before
// `val` sees it, and '(7)' adds 0 because `val` stops at the parenthesis instead of reading a
// negative amount.
TEST_F(DbTest, SumOfTextAmountsCountsNullAndEmptyAsZero) {
    db_.Execute("CREATE TABLE DET (casilla TEXT(3), i_valor TEXT(15))");
    for (const char* v : {"100", "", "2.5", "(7)"}) db_.Execute("INSERT INTO DET VALUES ('1', ?)", v);
    db_.Execute("INSERT INTO DET VALUES ('1', NULL)");
    EXPECT_EQ(db_.Scalar("SELECT sum(val(concat(i_valor, ''))) FROM DET WHERE casilla = ?", "1"),
              Value(102.5));
}

// Texts from functions, joins and CASE compare, group and order without regard to letter case,
// as the original compared every text; a typed value finds its rows in either case.
class TextWithoutCaseTest : public DbTest {
  protected:
    // The base SetUp must run first, since it opens `db_`. The rows are chosen as near twins: '
    // ana ' and 'ANA' match only once trimmed and folded, '20X' and '20x' differ by case alone,
    // and Tipo holds 9 and 10, which would swap places if compared as texts.
    void SetUp() override {
        DbTest::SetUp();
        db_.CreateTable("CONT", {TextField("Doc_id_d", 15), TextField("Usuario", 20), TextField("Nombre", 50),
                                 NumberField("Tipo", FieldType::Integer)});
        db_.Execute("INSERT INTO CONT VALUES ('1a2b3c4d5e6', ' ana ', 'Acme sac', 9)");
        db_.Execute("INSERT INTO CONT VALUES ('20100070970', 'ANA', 'Ñandú eirl', 10)");
        db_.Execute("INSERT INTO CONT VALUES ('20X', 'Luis', NULL, 2)");
        db_.Execute("INSERT INTO CONT VALUES ('20x', 'beto', 'Acme SAC', 1)");
    }
};

TEST_F(TextWithoutCaseTest, TypedValueFindsItsRowsInEitherCase) {
    struct Case {
        const char* where;
        const char* lower;
        const char* upper;
        int rows;
    };
    // `rows` is the count for both spellings. In the BETWEEN case '201' sorts below '20x', so just
    // the '20X' and '20x' rows remain, 2. For `? NOT IN (Usuario, 'x')` with "luis" the other
    // three rows count. The "ÑANDÚ EIRL" case needs folding beyond ASCII, which SQLite's built-in
    // NOCASE does not do.
    const Case cases[] = {
        {"Usuario = ?", "luis", "LUIS", 1},
        {"trim(Usuario) = ?", "ana", "ANA", 2},
        {"ltrim(rtrim(Usuario)) = ?", "ana", "ANA", 2},
        {"mid(Doc_id_d, 1, 4) = ?", "1a2b", "1A2B", 1},
        {"substr(Doc_id_d, 1, 3) = ?", "20x", "20X", 2},
        {"ucase(Usuario) = ?", "beto", "BETO", 1},
        {"lcase(Usuario) = ?", "luis", "LUIS", 1},
        {"upper(trim(Nombre)) = ?", "acme sac", "ACME SAC", 2},
        {"replace(Nombre, ' ', '') = ?", "acmesac", "ACMESAC", 2},
        {"trim(Nombre) = ?", "ñandú eirl", "ÑANDÚ EIRL", 1},
        {"concat(trim(Usuario), '-', Doc_id_d) = ?", "ana-1a2b3c4d5e6", "ANA-1A2B3C4D5E6", 1},
        {"trim(Usuario) || Doc_id_d = ?", "luis20x", "LUIS20X", 1},
        {"nz(Nombre, 'sin nombre') = ?", "sin nombre", "SIN NOMBRE", 1},
        {"coalesce(Nombre, Usuario) = ?", "luis", "LUIS", 1},
        {"iif(Tipo > 5, trim(Usuario), Nombre) = ?", "ana", "ANA", 2},
        {"CASE WHEN Tipo > 5 THEN trim(Usuario) END = ?", "ana", "ANA", 2},
        {"trim(Usuario) IN (?, 'nadie')", "ana", "ANA", 2},
        {"? IN (trim(Usuario), Nombre)", "ana", "ANA", 2},
        {"? NOT IN (Usuario, 'x')", "luis", "LUIS", 3},
        {"?1 IN (Usuario)", "beto", "BETO", 1},
        {"mid(Doc_id_d, 1, 3) BETWEEN ? AND '20z'", "20x", "20X", 2},
        {"Usuario LIKE ?", "%na%", "%NA%", 2},
        {"trim(Usuario) LIKE ?", "a_a", "A_A", 2},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("SELECT count(*) FROM CONT WHERE ") + c.where;
        // The same statement runs with both spellings and must give the same count, so folding
        // just one side of the comparison would fail for one of them.
        for (const char* typed : {c.lower, c.upper}) {
            SCOPED_TRACE(std::string(c.where) + " with " + typed);
            EXPECT_EQ(db_.Scalar(sql, typed), Value(c.rows));
        }
    }
}

TEST_F(TextWithoutCaseTest, GroupsOrderAndExtremesOfTextsIgnoreCase) {
    // ' ana ' and 'ANA' fall into one group after trimming, which leaves ana, Luis and beto.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM (SELECT 1 FROM CONT GROUP BY trim(Usuario))"), Value(3));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM (SELECT 1 FROM CONT GROUP BY mid(Doc_id_d, 1, 3))"), Value(3));
    // The two spellings of Acme count once and the Null is skipped by count(DISTINCT), so 2. The
    // next statement counts rows of a SELECT DISTINCT, where the Null keeps a row of its own, so
    // 3.
    EXPECT_EQ(db_.Scalar("SELECT count(DISTINCT upper(trim(Nombre))) FROM CONT"), Value(2));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM (SELECT DISTINCT lcase(Nombre) || '' FROM CONT)"), Value(3));
    // ana and ANA tie when case is ignored, so Tipo (9 before 10) decides between them. A byte
    // order would give ANA,Luis,ana,beto instead.
    EXPECT_EQ(db_.Scalar("SELECT group_concat(u, ',') FROM (SELECT trim(Usuario) AS u FROM CONT "
                         "ORDER BY trim(Usuario), Tipo)"),
              Value("ana,ANA,beto,Luis"));
    EXPECT_EQ(db_.Scalar("SELECT group_concat(u, ',') FROM (SELECT trim(Usuario) AS u FROM CONT "
                         "ORDER BY trim(Usuario) DESC, Tipo)"),
              Value("Luis,beto,ana,ANA"));
    // Byte order would answer beto, since lowercase letters sort after uppercase ones. In the next
    // line the leading blank of ' ana ' sorts before any letter.
    EXPECT_EQ(db_.Scalar("SELECT max(trim(Usuario)) FROM CONT"), Value("Luis"));
    EXPECT_EQ(db_.Scalar("SELECT min(mid(Usuario, 1, 9)) FROM CONT"), Value(" ana "));
}

// Folding must not leak into numbers or into comparisons that ask for exact case. In the first
// check the `iif` yields 9, 10, 0 and 0, and three of them are below 10.
TEST_F(TextWithoutCaseTest, ExactComparisonsStayExact) {
    // Numbers compare as numbers, whatever collation they carry.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CONT WHERE iif(Tipo > 5, Tipo, 0) < 10"), Value(3));
    // Compared as texts, '9' would beat '10'.
    EXPECT_EQ(db_.Scalar("SELECT max(Tipo) FROM CONT"), Value(10));
    EXPECT_EQ(db_.Scalar("SELECT max(nz(Tipo, 0)) FROM CONT"), Value(10));
    // The document prefixes are '1a', '20', '20' and '20', so `val` gives 1 once and 20 three
    // times.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CONT WHERE val(mid(Doc_id_d, 1, 2)) = ?", 20), Value(3));
    EXPECT_EQ(
        db_.Scalar("SELECT group_concat(Tipo, ',') FROM (SELECT Tipo FROM CONT ORDER BY coalesce(Tipo, 0))"),
        Value("1,2,9,10"));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM (SELECT 1 FROM CONT LIMIT ?)", 2), Value(2));
    // An explicit collation and GLOB keep letter case.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CONT WHERE trim(Usuario) COLLATE BINARY = ?", "ANA"),
              Value(1));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CONT WHERE Usuario COLLATE BINARY = ?", "luis"), Value(0));
    // GLOB finds '20x' but not '20X', so one row.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CONT WHERE mid(Doc_id_d, 1, 3) GLOB ?", "20x"), Value(1));
    // Texts that only look like calls or joins are left as written.
    EXPECT_EQ(db_.Scalar("SELECT 'trim(a) || ''b'' -- max(' || \"max\" FROM (SELECT 1 AS \"max\")"),
              Value("trim(a) || 'b' -- max(1"));
}

TEST_F(TextWithoutCaseTest, StatementsKeepTheirShape) {
    auto rs = db_.OpenRecordset("SELECT trim(Usuario), Doc_id_d || 'x', mid(Nombre, 1, 2) AS ini FROM CONT");
    ASSERT_EQ(rs.FieldCount(), 3);
    // A column without an alias is named by its expression exactly as written, so any change made
    // to the statement for comparing must not show in the names callers look up.
    EXPECT_EQ(rs.FieldName(0), "trim(Usuario)");
    EXPECT_EQ(rs.FieldName(1), "Doc_id_d || 'x'");
    EXPECT_EQ(rs.FieldName(2), "ini");
    EXPECT_EQ(rs.Fields("trim(Usuario)"), Value("ana"));
    // Windows, filters, casts, a table named like a function and CASE inside a trigger.
    EXPECT_EQ(db_.Scalar("SELECT max(Tipo) OVER () FROM CONT"), Value(10));
    // Luis and beto pass the filter, and Luis is the greater only when case is ignored.
    EXPECT_EQ(db_.Scalar("SELECT max(Usuario) FILTER (WHERE Tipo < 5) FROM CONT"), Value("Luis"));
    EXPECT_EQ(db_.Scalar("SELECT CAST(trim(Usuario) AS TEXT(5)) FROM CONT WHERE Tipo = 9"), Value("ana"));
    // The trigger body holds semicolons and a CASE with its own END, neither of which may end the
    // CREATE TRIGGER early. `upper(new.a)` gives 'X', which equals 'x' only without regard to
    // case, so b becomes 'si'.
    db_.ExecuteScript(R"(
        CREATE TABLE Format (a TEXT COLLATE NOCASE, b TEXT COLLATE NOCASE);
        CREATE TRIGGER fmt AFTER INSERT ON Format BEGIN
          UPDATE Format SET b = CASE WHEN upper(new.a) = 'x' THEN 'si' ELSE 'no' END WHERE rowid = new.rowid;
        END;
        INSERT INTO Format (a) VALUES ('x');)");
    EXPECT_EQ(db_.Scalar("SELECT b FROM Format"), Value("si"));
}

}  // namespace
}  // namespace qz
