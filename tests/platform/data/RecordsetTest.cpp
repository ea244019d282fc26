/*
 * Drives Recordset against a real database: opening a query, moving through its rows, and changing
 * them with AddNew or Edit, field assignments and Update. Assignments gather in a pending row that
 * reaches the table at Update and is dropped by CancelUpdate, while the current position stays
 * where it was. The tests check the result both through the recordset and by separate SQL, so a
 * change that shows in memory but not in the table is caught. Failures are compared by DbError
 * number, which `ErrorOf` returns as 0 when nothing was raised.
 */
#include "platform/data/Recordset.h"

#include <gtest/gtest.h>

#include "TempDb.h"

namespace qz {
namespace {

using testing::DbTest;
using testing::ErrorOf;

// A canonical table with a column of every type.
class RecordsetTest : public DbTest {
  protected:
    // The primary key spans two columns, so code that finds a row by key must use both. The base
    // SetUp opens `db_` and has to come first.
    void SetUp() override {
        DbTest::SetUp();
        db_.CreateTable("F935ALL",
                        {NumberField("tip_doc_d", FieldType::Byte, true), TextField("doc_id_d", 11, true),
                         TextField("nombre", 20), MemoField("obs"), NumberField("entero", FieldType::Integer),
                         NumberField("largo", FieldType::Long), NumberField("monto", FieldType::Double),
                         NumberField("simple", FieldType::Single), NumberField("moneda", FieldType::Currency),
                         NumberField("fecha", FieldType::Date), NumberField("activo", FieldType::Boolean)},
                        {"PK_F935ALL", {"tip_doc_d", "doc_id_d"}});
    }
    // `tip_doc_d` is always 6, so the documents passed must differ by more than letter case or the
    // key repeats. `nombre` gets the same text as the document, and the other columns stay Null.
    void AddRows(std::initializer_list<const char*> docs) {
        for (const char* d : docs)
            db_.Execute("INSERT INTO F935ALL (tip_doc_d, doc_id_d, nombre) VALUES (6, ?, ?)", d, d);
    }
    // Lists the documents in row id order straight from the table, not through a recordset. On an
    // empty table group_concat gives Null, whose text is "".
    std::string Docs() {
        return db_
            .Scalar("SELECT group_concat(doc_id_d, ',') FROM (SELECT doc_id_d FROM F935ALL ORDER BY rowid)")
            .Text();
    }
};

TEST_F(RecordsetTest, AddNewEditUpdateRoundTripEveryType) {
    const Date when{2024, 1, 31, 10, 20, 30};
    {
        // The query matches nothing on purpose: a dynaset without rows still knows its columns and
        // can take new ones.
        Recordset rs =
            db_.OpenRecordset("SELECT * FROM F935ALL WHERE doc_id_d = ?", {"x"}, RecordsetType::Dynaset);
        ASSERT_TRUE(rs.Updatable());
        EXPECT_TRUE(rs.Eof() && rs.Bof());
        rs.AddNew();
        rs["tip_doc_d"] = 6;
        rs["DOC_ID_D"] = "20100000001";
        rs["nombre"] = "Razón Ñandú";
        rs["obs"] = std::string(300, 'x');
        // The lowest 16-bit and, in the next line, the highest 32-bit value, to prove the ends of
        // both ranges are stored whole.
        rs["entero"] = -32768;
        rs["largo"] = 2147483647;
        rs["monto"] = 1234.5678;
        // Single precision cannot hold 0.1 exactly, so it reads back as 0.1f widened to double,
        // not as 0.1.
        rs["simple"] = 0.1;
        rs["moneda"] = 10.12346;  // four decimals
        rs["fecha"] = when;
        rs["activo"] = true;
        EXPECT_EQ(rs["nombre"], Value("Razón Ñandú"));  // the row being added reads back
        rs.Update();
        // A second row with every optional column Null.
        rs.AddNew();
        rs.SetField("tip_doc_d", 6);
        // Positions count from 0, so 1 is `doc_id_d`.
        rs.SetField(1, "20100000002");
        rs.Update();
        EXPECT_EQ(rs.RecordCount(), 2);
        EXPECT_TRUE(rs.Eof());  // the current position stays where it was
    }
    Recordset rs = db_.OpenRecordset("SELECT * FROM F935ALL ORDER BY doc_id_d");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["tip_doc_d"], Value(6));
    EXPECT_EQ(rs["doc_id_d"], Value("20100000001"));
    EXPECT_EQ(rs["nombre"], Value("Razón Ñandú"));
    EXPECT_EQ(rs["obs"], Value(std::string(300, 'x')));
    EXPECT_EQ(rs["entero"], Value(-32768));
    EXPECT_EQ(rs["largo"], Value(2147483647));
    EXPECT_EQ(rs["monto"], Value(1234.5678));
    EXPECT_EQ(rs["simple"], Value(static_cast<double>(0.1f)));
    EXPECT_EQ(rs["moneda"], Value(10.1235));
    EXPECT_EQ(rs["fecha"], Value(when));
    EXPECT_EQ(rs["activo"], Value(true));
    EXPECT_EQ(rs["fecha"].Text(), "31/01/2024 10:20:30");
    // True is stored as -1. Multiplying by 1 makes the column an expression without a declared
    // type, so the raw number comes back instead of a boolean.
    EXPECT_EQ(db_.Scalar("SELECT activo * 1 FROM F935ALL WHERE doc_id_d = '20100000001'"), Value(-1));
    rs.MoveNext();
    // Columns never assigned in the second row must be Null, not zero or an empty text, though
    // their text is "".
    for (const char* name :
         {"nombre", "obs", "entero", "largo", "monto", "simple", "moneda", "fecha", "activo"}) {
        EXPECT_TRUE(rs[name].IsNull()) << name;
        EXPECT_EQ(rs[name].Text(), "") << name;
    }

    // Edit: values to Null and back, a boolean to False.
    Recordset ed = db_.OpenRecordset("SELECT * FROM F935ALL", RecordsetType::Dynaset);
    ed.Edit();
    ed["nombre"] = Value::Null();
    ed["activo"] = false;
    ed["fecha"] = "01/02/2023";  // converted as the original converted a date text
    ed.Update();
    ed.MoveNext();
    ed.Edit();
    // A text assigned to a number column may carry thousands separators: this one is stored as
    // 1234.5.
    ed["monto"] = "1,234.5";
    ed["largo"] = 2.5;  // halves to the even neighbour
    ed.Update();
    Recordset check = db_.OpenRecordset("SELECT * FROM F935ALL ORDER BY doc_id_d");
    EXPECT_TRUE(check["nombre"].IsNull());
    EXPECT_EQ(check["activo"], Value(false));
    // Day first: 01/02/2023 is the first of February.
    EXPECT_EQ(check["fecha"], Value(Date{2023, 2, 1}));
    EXPECT_EQ(check["monto"], Value(1234.5678));  // untouched
    check.MoveNext();
    EXPECT_EQ(check["monto"], Value(1234.5));
    EXPECT_EQ(check["largo"], Value(2));
}

TEST_F(RecordsetTest, MovesAndCountsAsTheOriginal) {
    AddRows({"a", "b", "c"});
    Recordset rs = db_.OpenRecordset("SELECT doc_id_d FROM F935ALL ORDER BY doc_id_d");
    // The count is complete right after opening, without moving to the last row first.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    std::string seen;
    for (; !rs.Eof(); rs.MoveNext()) seen += rs.Field(0).Text();
    EXPECT_EQ(seen, "abc");
    // The loop has left the position past the last row. Moving further or reading a field raises
    // an error, and the position reads -1 because there is no row.
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), dberr::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Fields("doc_id_d"); }), dberr::kNoCurrentRecord);
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    // From past the end, one step back lands on the last row.
    rs.MovePrevious();
    EXPECT_EQ(rs[0], Value("c"));
    rs.MoveFirst();
    // One step back from the first row is allowed and sets Bof alone; a second one raises.
    // MoveNext then returns to the first row.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), dberr::kNoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs[0], Value("a"));
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs[0], Value("b"));

    Recordset empty = db_.OpenRecordset("SELECT * FROM F935ALL WHERE 1 = 0");
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    // On an empty recordset even MoveFirst and MoveLast raise, so callers must test Eof before
    // them.
    EXPECT_EQ(ErrorOf([&] { empty.MoveFirst(); }), dberr::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { empty.MoveLast(); }), dberr::kNoCurrentRecord);
}

TEST_F(RecordsetTest, FieldsAreFoundByNameWithoutCaseAndByPosition) {
    AddRows({"a"});
    Recordset rs = db_.OpenRecordset("SELECT doc_id_d, nombre AS Razon, 1 + 1 AS dos FROM F935ALL");
    EXPECT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(rs.FieldName(1), "Razon");
    EXPECT_EQ(rs.Fields("DOC_ID_D"), Value("a"));
    EXPECT_EQ(rs["razon"], rs.Field(1));
    EXPECT_EQ(rs.FieldIndex("RAZON"), 1);
    // FieldIndex answers -1 for an unknown name, where Fields raises kItemNotFound.
    EXPECT_EQ(rs.FieldIndex("nada"), -1);
    EXPECT_EQ(rs.FieldTypeAt(0), FieldType::Text);
    // `1 + 1` comes from no table column, so it has no declared type, though its value is still a
    // number.
    EXPECT_EQ(rs.FieldTypeAt(2), std::nullopt);
    EXPECT_EQ(rs["dos"], Value(2));
    EXPECT_EQ(ErrorOf([&] { rs.Fields("nada"); }), dberr::kItemNotFound);
    EXPECT_EQ(ErrorOf([&] { rs.Field(3); }), dberr::kItemNotFound);
}

TEST_F(RecordsetTest, OnlyDynasetsOverOneTableAreUpdatable) {
    AddRows({"a"});
    db_.Execute("CREATE TABLE otra (doc TEXT)");
    struct Case {
        const char* sql;
        RecordsetType type;
        bool updatable;
    };
    // Changes need each result row to stand for one row of one table and each column to be a plain
    // column named once. An alias, a filter or a missing key do no harm; a repeated column, an
    // expression, DISTINCT, grouping or a join makes the recordset read-only even when a dynaset
    // is asked for.
    const Case cases[] = {
        {"SELECT * FROM F935ALL", RecordsetType::Snapshot, false},
        {"SELECT * FROM F935ALL", RecordsetType::Dynaset, true},
        {"SELECT doc_id_d, nombre FROM F935ALL f WHERE f.nombre = 'a'", RecordsetType::Dynaset, true},
        {"SELECT nombre FROM F935ALL", RecordsetType::Dynaset, true},  // by row id
        {"SELECT nombre, nombre FROM F935ALL", RecordsetType::Dynaset, false},
        {"SELECT nombre || 'x' FROM F935ALL", RecordsetType::Dynaset, false},
        {"SELECT DISTINCT nombre FROM F935ALL", RecordsetType::Dynaset, false},
        {"SELECT nombre, count(*) FROM F935ALL GROUP BY nombre", RecordsetType::Dynaset, false},
        {"SELECT f.nombre, o.doc FROM F935ALL f, otra o", RecordsetType::Dynaset, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Recordset rs = db_.OpenRecordset(c.sql, c.type);
        EXPECT_EQ(rs.Updatable(), c.updatable);
        // A read-only recordset still opens and reads; the error comes with the first attempt to
        // change it.
        if (!c.updatable) {
            EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), dberr::kReadOnly);
            EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), dberr::kReadOnly);
        }
    }
}

TEST_F(RecordsetTest, EditAndDeleteFindTheirRowByKeyOrRowId) {
    AddRows({"a", "b", "c"});
    {
        // The key itself changes: the row is found by its old key.
        Recordset rs =
            db_.OpenRecordset("SELECT * FROM F935ALL WHERE doc_id_d = ?", {"B"}, RecordsetType::Dynaset);
        // "B" finds the row 'b', since the key column compares without case.
        ASSERT_EQ(rs.RecordCount(), 1);
        rs.Edit();
        rs["doc_id_d"] = "bb";
        rs.Update();
        EXPECT_EQ(rs["doc_id_d"], Value("bb"));
    }
    EXPECT_EQ(Docs(), "a,bb,c");
    {
        // Without the key among the columns the row id is used.
        Recordset rs =
            db_.OpenRecordset("SELECT nombre FROM F935ALL ORDER BY nombre DESC", RecordsetType::Dynaset);
        // Sorted descending the rows are c, b, a, so the edit renames c to zeta and the delete
        // takes b. The rows keep the order they were read in after the edit.
        rs.Edit();
        rs["nombre"] = "zeta";
        rs.Update();
        rs.MoveNext();
        rs.Delete();
        // After Delete the position stays on the deleted row, which can no longer be read, until
        // the next move.
        EXPECT_EQ(ErrorOf([&] { rs.Fields("nombre"); }), dberr::kRecordDeleted);
        EXPECT_EQ(rs.RecordCount(), 2);
        rs.MoveNext();
        EXPECT_EQ(rs["nombre"], Value("a"));
    }
    EXPECT_EQ(Docs(), "a,c");
    EXPECT_EQ(db_.Scalar("SELECT nombre FROM F935ALL WHERE doc_id_d = 'c'"), Value("zeta"));
    // A table without a primary key.
    db_.Execute("CREATE TABLE libre (a TEXT, b INT)");
    db_.Execute("INSERT INTO libre VALUES ('x', 1), ('x', 2)");
    // Both rows hold 'x' in `a`, so the change must reach exactly one of them. The second becomes
    // y and the first is deleted, which leaves "y2".
    Recordset rs = db_.OpenRecordset("SELECT * FROM libre ORDER BY b", RecordsetType::Dynaset);
    rs.MoveNext();
    rs.Edit();
    rs["a"] = "y";
    rs.Update();
    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(db_.Scalar("SELECT group_concat(concat(a, b)) FROM libre"), Value("y2"));
}

TEST_F(RecordsetTest, DeletingEveryRowInALoop) {
    AddRows({"a", "b", "c"});
    Recordset rs = db_.OpenRecordset("SELECT * FROM F935ALL", RecordsetType::Dynaset);
    // Delete does not advance, so MoveNext is needed in each round; it goes to the next remaining
    // row and skips none.
    while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM F935ALL"), Value(0));
}

TEST_F(RecordsetTest, AddedRowsJoinTheEndAndReadBackTheirDefaults) {
    db_.ExecuteScript(R"(CREATE TABLE "conteo" ("k" TEXT(5) COLLATE NOCASE, "n" INT DEFAULT 7,
                         CONSTRAINT "PK_conteo" PRIMARY KEY ("k"));
                         INSERT INTO conteo VALUES ('a', 1);)");
    Recordset rs = db_.OpenRecordset("SELECT * FROM conteo", RecordsetType::Dynaset);
    rs.AddNew();
    rs["k"] = "b";
    // The pending row shows Null for `n` because the default is the table's and applies at the
    // insert. The column must be left out of that insert: an explicit Null would be stored as Null
    // and not as 7.
    EXPECT_TRUE(rs["n"].IsNull());
    rs.Update();
    EXPECT_EQ(rs["k"], Value("a"));  // still on the first row
    // The position has not moved to the new row, so LastModified is the way to reach it. The new
    // row sits last, as the bookmark comparison shows.
    const RowBookmark added = rs.LastModified();
    rs.MoveLast();
    EXPECT_EQ(rs.Bookmark(), added);
    EXPECT_EQ(rs["n"], Value(7));
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(RecordsetTest, WrongChangesRaiseTheOriginalNumbers) {
    AddRows({"a"});
    Recordset rs = db_.OpenRecordset("SELECT * FROM F935ALL", RecordsetType::Dynaset);
    // Assigning a field needs Edit or AddNew first, and so does Update.
    EXPECT_EQ(ErrorOf([&] { rs["nombre"] = "x"; }), dberr::kUpdateWithoutEdit);
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kUpdateWithoutEdit);
    rs.Edit();
    // Length and type are checked at the assignment itself: 21 letters exceed the 20 of `nombre`,
    // while exactly 20 pass below. 31/02/2024 has the form of a date but is no real day.
    EXPECT_EQ(ErrorOf([&] { rs["nombre"] = std::string(21, 'x'); }), dberr::kFieldTooSmall);
    EXPECT_EQ(ErrorOf([&] { rs["largo"] = "abc"; }), dberr::kTypeConversion);
    EXPECT_EQ(ErrorOf([&] { rs["fecha"] = "31/02/2024"; }), dberr::kTypeConversion);
    EXPECT_NO_THROW(rs["nombre"] = std::string(20, 'x'));
    rs.CancelUpdate();
    EXPECT_EQ(rs["nombre"], Value("a"));

    rs.AddNew();
    rs["tip_doc_d"] = 6;
    rs["doc_id_d"] = "A";  // the same key, other letter case
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kDuplicateKey);
    EXPECT_EQ(rs.EditMode(), EditState::AddNew);  // the row can still be fixed
    rs["doc_id_d"] = Value::Null();
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kRequiredPrimaryKey);
    rs.CancelUpdate();
    rs.AddNew();
    rs["tip_doc_d"] = 6;  // doc_id_d left unset
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kRequiredPrimaryKey);
    rs["doc_id_d"] = "b";
    // Unlike a text that is too long, a number beyond the range of a Byte is accepted here and
    // refused at Update. The pending row survives the error, so correcting the one field is
    // enough.
    rs["tip_doc_d"] = 300;
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kNumericOverflow);
    rs["tip_doc_d"] = 6;
    rs.Update();
    // Of all the attempts just the last one reached the table.
    EXPECT_EQ(Docs(), "a,b");

    // A row deleted by someone else since the recordset was read.
    db_.Execute("DELETE FROM F935ALL WHERE doc_id_d = 'a'");
    // The current row is still 'a', held from the first read, so Edit works; Update then finds no
    // row to change and raises.
    rs.Edit();
    rs["nombre"] = "x";
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), dberr::kRecordDeleted);
}

TEST_F(RecordsetTest, BookmarksReturnToARowUntilRequery) {
    AddRows({"a", "b", "c"});
    Recordset rs = db_.OpenRecordset("SELECT * FROM F935ALL ORDER BY doc_id_d", RecordsetType::Dynaset);
    rs.MoveNext();
    const RowBookmark b = rs.Bookmark();
    rs.MoveLast();
    rs.SetBookmark(b);
    EXPECT_EQ(rs["doc_id_d"], Value("b"));
    // '0' sorts before 'a', so after Requery the first row is a new one.
    db_.Execute("INSERT INTO F935ALL (tip_doc_d, doc_id_d) VALUES (6, '0')");
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["doc_id_d"], Value("0"));
    // Requery reads the rows anew, so a bookmark taken before it is refused instead of pointing at
    // some other row.
    EXPECT_EQ(ErrorOf([&] { rs.SetBookmark(b); }), dberr::kInvalidBookmark);
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), dberr::kObjectClosed);
}

TEST_F(RecordsetTest, ChangesInsideATransactionAreUndoneWithIt) {
    AddRows({"a"});
    try {
        // Commit is never reached: the duplicate key throws, and leaving the block destroys `tx`,
        // which undoes the added row and the edit. The recordset is declared after the transaction
        // and so is destroyed before it.
        Transaction tx(db_);
        Recordset rs = db_.OpenRecordset("SELECT * FROM F935ALL", RecordsetType::Dynaset);
        rs.AddNew();
        rs["tip_doc_d"] = 6;
        rs["doc_id_d"] = "b";
        rs.Update();
        // The added row did not become current, so this edits 'a'.
        rs.Edit();
        rs["nombre"] = "cambiado";
        rs.Update();
        rs.AddNew();
        rs["tip_doc_d"] = 6;
        rs["doc_id_d"] = "a";
        rs.Update();  // duplicate
        tx.Commit();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), dberr::kDuplicateKey);
    }
    // Without the exception, 'b' would have been committed and this check would fail.
    EXPECT_EQ(Docs(), "a");
    EXPECT_EQ(db_.Scalar("SELECT nombre FROM F935ALL"), Value("a"));
}

}  // namespace
}  // namespace qz
