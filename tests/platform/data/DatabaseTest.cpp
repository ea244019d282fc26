/*
 * Runs the Database layer against real SQLite files and checks the results, the error numbers
 * raised and the state left behind. DbTest supplies a connection db_, open on path_ inside
 * folder_; ConstraintTest and RebuildTest add a table with rows to it in SetUp. Failures are
 * mostly caught by ErrorOf, which runs a lambda and gives back a number to compare with a dberr
 * constant, and the test then looks at the tables or the folder to see that nothing was left over.
 * Further connections to path_ play the other programs that lock, write or read the same file.
 * Block scopes matter throughout, since a Transaction, a connection or an ImmutableFile ends with
 * its block.
 */
#include "platform/data/Database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "TempDb.h"

namespace qz {
namespace {

using testing::DbTest;
using testing::ErrorOf;
using testing::TempFolder;

// Counts the direct entries of a folder without going into subfolders. Journal files count as
// well, so the tests can tell from the number alone that SQLite left nothing beside a database.
std::size_t FileCount(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(DatabaseOpenTest, MissingFileRaises3024AndCreatesNothing) {
    TempFolder folder;
    // SQLite itself would accept several of these names: the empty one and ":memory:" give it a
    // temporary or in-memory database, and the URI with mode=rwc creates made.db. Open has to turn
    // them down before SQLite acts on them.
    const std::string names[] = {
        folder.File("missing.db"), "", ":memory:", "file:" + folder.File("made.db") + "?mode=rwc",
        folder.Path().string(),  // a folder, not a file
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { Database::Open(name); }), dberr::kFileNotFound);
    }
    EXPECT_EQ(FileCount(folder.Path()), 0u);
    // The name is relative, so this looks in the working directory for a file literally called
    // ":memory:", which the count of the temporary folder would miss.
    EXPECT_FALSE(std::filesystem::exists(":memory:"));
}

TEST(DatabaseOpenTest, FileThatIsNoDatabaseRaises3343) {
    TempFolder folder;
    // The unnamed stream is destroyed at the semicolon, so the text is flushed and the file closed
    // before Open reads it.
    std::ofstream(folder.File("notes.db"))
        << "this is not a database file, only some text to fill the header";
    EXPECT_EQ(ErrorOf([&] { Database::Open(folder.File("notes.db")); }), dberr::kUnrecognizedFormat);
    // An empty file is not one to work on either, and stays empty.
    std::ofstream(folder.File("vacia.db"));
    // SQLite takes a file of zero bytes for a valid new database and would fill it on the first
    // write. Open in its default mode refuses it instead, and the size check after this shows that
    // no header was written on the way.
    EXPECT_EQ(ErrorOf([&] { Database::Open(folder.File("vacia.db")); }), dberr::kUnrecognizedFormat);
    EXPECT_EQ(std::filesystem::file_size(folder.File("vacia.db")), 0u);
}

TEST(DatabaseOpenTest, CreateEmptyDatabaseRefusesAnExistingFile) {
    TempFolder folder;
    Database::CreateEmptyDatabase(folder.File("a.db"));
    // Open refuses a file of zero bytes, so this passing also shows that CreateEmptyDatabase
    // writes a real database header to disk and does not merely create the file.
    EXPECT_TRUE(Database::Open(folder.File("a.db")).TableNames().empty());
    EXPECT_EQ(ErrorOf([&] { Database::CreateEmptyDatabase(folder.File("a.db")); }), dberr::kDatabaseExists);
}

// A read-only look leaves the file as it was: no journal mode set, no journal file, no write.
TEST(DatabaseOpenTest, ReadOnlyOpenChangesNothing) {
    TempFolder folder;
    const std::string otro = folder.File("otro.db");
    Database::CreateEmptyDatabase(otro);
    {
        Database db = Database::Open(otro);
        // WAL mode is recorded in the database header. With the file switched to DELETE, an open
        // that set WAL would change its bytes and be caught by the comparison at the end. The
        // block closes this connection before those bytes are read.
        db.Execute("PRAGMA journal_mode=DELETE");
        db.ExecuteScript("CREATE TABLE t (a INT); INSERT INTO t VALUES (1);");
    }
    const std::string vacio = folder.File("vacio.db");
    std::ofstream(vacio, std::ios::binary);
    // Binary mode keeps the platform from translating line ends, so the two readings compare the
    // exact contents.
    const auto bytes = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string antes = bytes(otro);
    {
        Database db = Database::Open(otro, Database::OpenMode::ReadOnly);
        EXPECT_EQ(db.TableNames(), std::vector<std::string>{"t"});
        EXPECT_EQ(db.Scalar("SELECT a FROM t"), Value(1));
        EXPECT_EQ(db.Scalar("PRAGMA journal_mode"), Value("delete"));
        EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO t VALUES (2)"); }), dberr::kReadOnly);
        // The default mode raises kUnrecognizedFormat for an empty file, but a read-only look
        // treats it as a database without tables. Nothing can be written to it in this mode, so
        // its size stays 0.
        EXPECT_TRUE(Database::Open(vacio, Database::OpenMode::ReadOnly).TableNames().empty());
    }
    EXPECT_EQ(bytes(otro), antes);
    EXPECT_EQ(std::filesystem::file_size(vacio), 0u);
    // Just otro.db and vacio.db: a -journal, -wal or -shm file left by the look would make it
    // three or more.
    EXPECT_EQ(FileCount(folder.Path()), 2u);
}

TEST_F(DbTest, DatabaseHeldExclusivelyRaises3051) {
    db_.Execute("CREATE TABLE t (a INT)");
    Database holder = Database::Open(path_);
    // db_ is closed first so that holder is the sole connection when it asks for the exclusive
    // lock.
    db_.Close();
    holder.Execute("PRAGMA locking_mode=EXCLUSIVE");
    holder.Execute("INSERT INTO t VALUES (1)");  // takes the lock and keeps it
    EXPECT_EQ(ErrorOf([&] { Database::Open(path_); }), dberr::kFileLocked);
    holder.Close();
    // The same path opens once holder is closed, so the failure above came from the lock and not
    // from the state of the file.
    EXPECT_NO_THROW(Database::Open(path_));
}

// A database that may be read but not written (the file, or the folder where its journal goes,
// made immutable: the superuser is refused too) is no lock: 3027, saying so, and no wait. A look
// reads it, except where the folder refuses what a look at a WAL database makes beside it: then
// the look says so in the same words.
TEST_F(DbTest, ADatabaseThatCannotBeWrittenRaises3027NotALock) {
    db_.Execute("CREATE TABLE t (a INT)");
    db_.Close();
    // The folder first: the look at the file leaves its WAL files beside it.
    for (const bool carpeta : {true, false}) {
        SCOPED_TRACE(carpeta ? "its folder" : "the file");
        // fijo lives for one pass of the loop. Its destructor has to lift the flag, or the folder
        // would still be immutable while the file is tested, and the plain Open after the loop
        // would fail.
        test::ImmutableFile fijo(carpeta ? folder_.Path() : std::filesystem::path(path_));
        // GTEST_SKIP returns from the whole test, so the second pass does not run either where the
        // flag cannot be set.
        if (!fijo.Ok()) GTEST_SKIP() << "no immutable files here";
        try {
            // Opening alone has to fail, before any statement is run, so a caller learns at once
            // that the database cannot be written.
            Database::Open(path_);
            ADD_FAILURE() << "opened a database that cannot be written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Number(), dberr::kReadOnly);
            EXPECT_EQ(e.Description(), "No se puede grabar en la base de datos '" + path_ +
                                           "': el archivo o su carpeta son de solo lectura");
        }
        try {
            // Each pass must take one of two ways. With the file immutable the look succeeds and
            // carpeta is false; with the folder immutable Open throws and the handler expects
            // carpeta to be true. An outcome on the wrong side fails in either branch.
            EXPECT_TRUE(Database::Open(path_, Database::OpenMode::ReadOnly).TableExists("t"));
            EXPECT_FALSE(carpeta) << "looked at a database whose folder takes no file";
        } catch (const DbError& e) {
            EXPECT_TRUE(carpeta) << e.Description();
            EXPECT_EQ(e.Number(), dberr::kReadOnly);
            EXPECT_EQ(e.Description(), "No se puede grabar en la base de datos '" + path_ +
                                           "': el archivo o su carpeta son de solo lectura");
        }
    }
    EXPECT_NO_THROW(Database::Open(path_));
}

// A file beside the database that cannot be written (its -wal or its -shm made immutable, which
// refuses the superuser too) while the file and its folder can: 3027, naming that file, and the
// rows as they were.
TEST_F(DbTest, AnUnwritableFileBesideTheDatabaseIsNamedIn3027) {
    db_.Execute("CREATE TABLE t (a INT)");
    db_.Execute("INSERT INTO t VALUES (1)");
    // What a program that ends without closing the file leaves beside it: its -wal and -shm.
    const auto bytes = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // Both files are read while db_ is still open, because SQLite folds the WAL into the database
    // and deletes the two files when the last connection closes. Writing them back after Close
    // gives the state of a program that ended abruptly.
    const std::string wal = bytes(path_ + "-wal"), shm = bytes(path_ + "-shm");
    db_.Close();
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        // Written again on each pass, since the connection opened at the end of the previous one
        // removes them when it closes.
        std::ofstream(path_ + "-wal", std::ios::binary) << wal;
        std::ofstream(path_ + "-shm", std::ios::binary) << shm;
        const std::string beside = path_ + suffix;
        // Kept outside the block so that the checks run after fijo is gone: the last of them opens
        // the database for writing, which needs the -wal and -shm files writable again.
        int numero = 0;
        std::string descripcion;
        {
            test::ImmutableFile fijo(beside);
            if (!fijo.Ok()) GTEST_SKIP() << "no immutable files here";
            try {
                // The error may come from Open or from the first write, so both stand in the same
                // try block.
                Database otra = Database::Open(path_);
                otra.Execute("INSERT INTO t VALUES (2)");
                ADD_FAILURE() << "wrote beside an immutable file";
            } catch (const DbError& e) {
                numero = e.Number();
                descripcion = e.Description();
            }
        }
        EXPECT_EQ(numero, dberr::kReadOnly) << descripcion;
        // The quotes are part of the search, so the database's own path, which is a prefix of the
        // file's name, does not pass for it.
        EXPECT_NE(descripcion.find("'" + beside + "'"), std::string::npos) << descripcion;
        EXPECT_EQ(Database::Open(path_).Scalar("SELECT count(*) FROM t"), Value(1));
    }
}

TEST_F(DbTest, RollbackJournalInAnExclusiveTransactionRaises3051) {
    // With a rollback journal an exclusive transaction shuts out readers too. In WAL mode BEGIN
    // EXCLUSIVE would still let other connections read, and the Open below would not meet the same
    // lock.
    db_.Execute("PRAGMA journal_mode=DELETE");
    db_.Execute("CREATE TABLE t (a INT)");
    db_.Execute("BEGIN EXCLUSIVE");
    db_.Execute("INSERT INTO t VALUES (1)");
    try {
        Database::Open(path_);
        ADD_FAILURE() << "opened a locked database";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), dberr::kFileLocked);
        EXPECT_FALSE(e.EngineMessage().empty());
    }
    db_.Execute("ROLLBACK");
}

TEST_F(DbTest, TwoConnectionsShareTheFile) {
    db_.Execute("CREATE TABLE t (a INT)");
    Database other = Database::Open(path_);
    other.Execute("INSERT INTO t VALUES (?)", 1);
    db_.Execute("INSERT INTO t VALUES (?)", 2);
    EXPECT_EQ(other.Scalar("SELECT sum(a) FROM t"), Value(3));
    // The test sets no journal mode, so WAL comes from the way the database is created or opened
    // for writing.
    EXPECT_EQ(db_.Scalar("PRAGMA journal_mode"), Value("wal"));
}

// SQLite's built-in NOCASE folds the 26 ASCII letters and no others, so 'ñandú' finding 'ÑANDÚ'
// depends on the folding that Database supplies for these columns. The primary key follows the
// same rule, which is why 'ana' and 'ñANDú' count as duplicates further down.
TEST_F(DbTest, TextComparesWithoutLetterCaseAndAccentCase) {
    db_.CreateTable("CLAVES", {TextField("Usuario", 20), TextField("Tipo", 1)}, {"PK_CLAVES", {"Usuario"}});
    db_.Execute("INSERT INTO CLAVES VALUES (?, ?)", "ANA", "0");
    db_.Execute("INSERT INTO CLAVES VALUES (?, ?)", "ÑANDÚ", "1");
    EXPECT_EQ(db_.Scalar("SELECT Tipo FROM CLAVES WHERE Usuario=?", "ana"), Value("0"));
    EXPECT_EQ(db_.Scalar("SELECT Tipo FROM CLAVES WHERE Usuario=?", "ñandú"), Value("1"));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM CLAVES WHERE Usuario IN ('Ana','Ñandú')"), Value(2));
    // Scalar gives the first column of the first row, so with DESC this is the highest name: Ñ
    // sorts after A.
    EXPECT_EQ(db_.Scalar("SELECT Usuario FROM CLAVES ORDER BY Usuario DESC"), Value("ÑANDÚ"));
    EXPECT_EQ(ErrorOf([&] { db_.Execute("INSERT INTO CLAVES VALUES ('ana', '1')"); }), dberr::kDuplicateKey);
    // Order: letters by code point once folded; accented ones after the ASCII letters.
    db_.Execute("CREATE TABLE orden (x TEXT COLLATE NOCASE)");
    for (const char* x : {"é", "b", "Á", "aé", "a", "á", "Z", "aÉ", "AZ"})
        db_.Execute("INSERT INTO orden VALUES (?)", x);
    // Folded, the keys run a, az, aé, b, z, á, é; "az" precedes "aé" because z is U+007A and é is
    // U+00E9. Entries that fold alike are tied, and the BINARY sort decides: capitals have the
    // lower bytes, so aÉ comes before aé and Á before á. Without that second key the order of ties
    // would not be fixed.
    EXPECT_EQ(
        db_.Scalar("SELECT group_concat(x, ',') FROM (SELECT x FROM orden ORDER BY x, x COLLATE BINARY)"),
        Value("a,AZ,aÉ,aé,b,Z,Á,á,é"));
    EXPECT_EQ(ErrorOf([&] { db_.Execute("INSERT INTO CLAVES VALUES ('ñANDú', '1')"); }),
              dberr::kDuplicateKey);
}

TEST_F(DbTest, NullJoinsAsEmptyText) {
    db_.Execute("CREATE TABLE t (a TEXT, b TEXT)");
    db_.Execute("INSERT INTO t VALUES (NULL, 'x')");
    EXPECT_EQ(db_.Scalar("SELECT concat(a, b, a) FROM t"), Value("x"));
    // A single Null argument gives empty text too, not Null.
    EXPECT_EQ(db_.Scalar("SELECT concat(a) FROM t"), Value(""));
    EXPECT_TRUE(db_.Scalar("SELECT a || b FROM t").IsNull());  // why concat exists
}

TEST_F(DbTest, FailingStatementInsideATransactionLeavesNothingOfIt) {
    db_.CreateTable("t", {TextField("k", 5)}, {"PK_t", {"k"}});
    db_.Execute("INSERT INTO t VALUES ('old')");
    // The exception leaves the lambda before Commit is reached, so tx is destroyed uncommitted and
    // rolls back. That undoes 'a' and 'b' as well, although both inserts succeeded. 'OLD' is a
    // duplicate because the key column compares without letter case.
    EXPECT_EQ(ErrorOf([&] {
                  Transaction tx(db_);
                  db_.Execute("INSERT INTO t VALUES ('a')");
                  db_.Execute("INSERT INTO t VALUES ('b')");
                  db_.Execute("INSERT INTO t VALUES ('OLD')");  // duplicate
                  tx.Commit();
              }),
              dberr::kDuplicateKey);
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(db_.Scalar("SELECT group_concat(k) FROM t"), Value("old"));
    // And with the transaction committed, the rows stay.
    {
        Transaction tx(db_);
        db_.Execute("INSERT INTO t VALUES ('a')");
        tx.Commit();
    }
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM t"), Value(2));
}

TEST_F(DbTest, StatementsAfterTheEngineDroppedTheTransactionAreRefused) {
    db_.CreateTable("t", {TextField("k", 5)}, {"PK_t", {"k"}});
    db_.Execute("INSERT INTO t VALUES ('old')");
    {
        Transaction tx(db_);
        db_.Execute("INSERT INTO t VALUES ('a')");
        // OR ROLLBACK makes SQLite itself end the transaction, as a full disk would.
        EXPECT_EQ(ErrorOf([&] { db_.Execute("INSERT OR ROLLBACK INTO t VALUES ('old')"); }),
                  dberr::kDuplicateKey);
        // SQLite has gone back to storing each statement by itself, so without this refusal 'b'
        // would be saved for good while the caller still believes it can be rolled back.
        EXPECT_EQ(ErrorOf([&] { db_.Execute("INSERT INTO t VALUES ('b')"); }), dberr::kInvalidArgument);
        // Commit has to fail as well: the rows inserted through tx are already gone, and returning
        // normally would report them as stored. The destructor then has to cope with a transaction
        // that no longer exists in the engine.
        EXPECT_ANY_THROW(tx.Commit());
    }
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(db_.Scalar("SELECT group_concat(k) FROM t"), Value("old"));
}

TEST_F(DbTest, NestedTransactionRollsBackItsOwnRowsOnly) {
    db_.Execute("CREATE TABLE t (k TEXT)");
    Transaction outer(db_);
    db_.Execute("INSERT INTO t VALUES ('outer')");
    {
        // A Transaction on a connection that already has one covers just its own statements.
        // Leaving the block without Commit removes 'inner' and keeps 'outer', and the outer
        // transaction stays open.
        Transaction inner(db_);
        db_.Execute("INSERT INTO t VALUES ('inner')");
    }  // not committed
    EXPECT_TRUE(db_.InTransaction());
    {
        Transaction inner(db_);
        db_.Execute("INSERT INTO t VALUES ('kept')");
        // Committing the inner one hands 'kept' over to the outer transaction; it reaches the file
        // when outer commits, which the second connection confirms at the end.
        inner.Commit();
    }
    outer.Commit();
    EXPECT_EQ(db_.Scalar("SELECT group_concat(k) FROM t"), Value("outer,kept"));
    Database other = Database::Open(path_);
    EXPECT_EQ(other.Scalar("SELECT count(*) FROM t"), Value(2));
}

// A rollback takes the schema version back; a later change reaching the same number must not
// bring back the layout seen inside the rolled-back transaction.
TEST_F(DbTest, RolledBackTableLeavesNoLayoutBehind) {
    {
        Transaction tx(db_);
        db_.CreateTable("t", {TextField("viejo", 5)});
        // Fields has to be called here, as this is what could leave a remembered layout behind.
        // Say the version goes from 5 to 6 with this table: the rollback returns it to 5 and the
        // next CreateTable makes it 6 again, so a layout remembered by number alone would still
        // show "viejo".
        ASSERT_EQ(db_.Fields("t").size(), 1u);
    }
    EXPECT_FALSE(db_.TableExists("t"));
    db_.CreateTable("t", {TextField("nuevo", 5), TextField("otro", 5)});
    const auto campos = db_.Fields("t");
    // ASSERT rather than EXPECT, since the next line indexes campos.
    ASSERT_EQ(campos.size(), 2u);
    EXPECT_EQ(campos[0].name, "nuevo");
}

// A transaction given a wait of its own waits no longer for another writer's lock and raises
// 3260 then; once the lock is free it begins as usual.
TEST_F(DbTest, TransactionWithItsOwnLockWait) {
    db_.Execute("CREATE TABLE t (a INT)");
    Database holder = Database::Open(path_);
    {
        Transaction held(holder);
        holder.Execute("INSERT INTO t VALUES (1)");
        // The lambda does nothing but construct the Transaction, so the write lock is asked for at
        // the beginning and not at the first insert. The constructor that throws must leave no
        // transaction open on db_.
        EXPECT_EQ(ErrorOf([&] { Transaction tx(db_, std::chrono::milliseconds(20)); }), dberr::kRecordLocked);
        EXPECT_FALSE(db_.InTransaction());
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM t"), Value(0));  // reading goes on
    }
    Transaction tx(db_, std::chrono::milliseconds(20));
    db_.Execute("INSERT INTO t VALUES (2)");
    tx.Commit();
    // The sum is 2 and not 3 because held left its block without Commit, which took the holder's
    // row back and freed the lock.
    EXPECT_EQ(holder.Scalar("SELECT sum(a) FROM t"), Value(2));
}

// Reads in a read transaction see the state of its first read in every table: another
// connection's commit meanwhile neither waits for it nor shows until it ends. Inside a
// Transaction it changes nothing.
TEST_F(DbTest, AReadTransactionSeesOneStateAndHoldsNoWriterBack) {
    db_.Execute("CREATE TABLE t (a INT)");
    db_.Execute("CREATE TABLE u (a INT)");
    Database writer = Database::Open(path_);
    {
        ReadTransaction lectura(db_);
        EXPECT_TRUE(db_.InTransaction());
        // This read fixes the state the transaction sees. SQLite takes its snapshot at the first
        // read, not at BEGIN, so without it the writer's rows would show in the counts below.
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM t"), Value(0));
        {
            // The short wait makes the test fail quickly if the open read transaction were to hold
            // the writer back.
            Transaction tx(writer, std::chrono::milliseconds(20));
            writer.Execute("INSERT INTO t VALUES (1)");
            writer.Execute("INSERT INTO u VALUES (1)");
            tx.Commit();
        }
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM t"), Value(0));
        // u had not been read before the writer committed, yet it shows the old state too: the
        // snapshot covers the whole database and not just the tables already touched.
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM u"), Value(0));
    }
    EXPECT_FALSE(db_.InTransaction());
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM u"), Value(1));

    Transaction tx(db_);
    db_.Execute("INSERT INTO t VALUES (2)");
    {
        // Inside the writing transaction the count is 2: the row committed by the writer and the
        // uncommitted one of db_. Ending dentro must leave the outer transaction open, or the
        // Commit after it would have nothing to commit.
        ReadTransaction dentro(db_);
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM t"), Value(2));
    }
    EXPECT_TRUE(db_.InTransaction());
    tx.Commit();
    EXPECT_EQ(writer.Scalar("SELECT count(*) FROM t"), Value(2));
}

// Adds a table with one column for each kind of check and a single row keyed (6, '20100000001').
// In TextField the third argument makes the field required and the fourth allows the empty text,
// so des_razon refuses '' while opcional takes it. The base SetUp goes first, as db_ is used right
// after it.
class ConstraintTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.CreateTable("F935X",
                        {NumberField("tip_doc_d", FieldType::Byte, true), TextField("doc_id_d", 11, true),
                         TextField("des_razon", 5, false, false), TextField("opcional", 5, false, true),
                         NumberField("cant", FieldType::Integer), NumberField("largo", FieldType::Long)},
                        {"PK_F935X", {"tip_doc_d", "doc_id_d"}});
        db_.Execute("INSERT INTO F935X (tip_doc_d, doc_id_d) VALUES (6, '20100000001')");
    }
};

TEST_F(ConstraintTest, FailuresCarryTheOriginalNumbers) {
    struct Case {
        const char* sql;
        Params params;
        int number;
    };
    // Limits are passed by the smallest step: 12 characters for a width of 11, 256 for a Byte,
    // 32768 for an Integer, 2147483648 for a Long. "ñandús" has 6 characters for a width of 5,
    // while "ñandú", accepted at the end of the test, has 5 characters but 7 bytes in UTF-8, so
    // counting bytes would refuse it.
    const std::vector<Case> cases = {
        {"INSERT INTO F935X (tip_doc_d, doc_id_d) VALUES (?, ?)", {6, "20100000001"}, dberr::kDuplicateKey},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d) VALUES (?, ?)", {6, "201000000012"}, dberr::kFieldTooSmall},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d, des_razon) VALUES (6, '1', ?)",
         {"ñandús"},
         dberr::kFieldTooSmall},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d, des_razon) VALUES (6, '1', ?)", {""}, dberr::kZeroLength},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d) VALUES (6, ?)", {Value::Null()}, dberr::kRequiredField},
        {"UPDATE F935X SET doc_id_d = NULL", {}, dberr::kRequiredField},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d) VALUES (?, '1')", {256}, dberr::kNumericOverflow},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d, cant) VALUES (6, '1', ?)",
         {32768},
         dberr::kNumericOverflow},
        {"INSERT INTO F935X (tip_doc_d, doc_id_d, largo) VALUES (6, '1', ?)",
         {2147483648LL},
         dberr::kNumericOverflow},
        {"SELECT * FROM NOEXISTE", {}, dberr::kTableNotFound},
        {"SELECT nocolumna FROM F935X", {}, dberr::kUnknownColumn},
        {"SELECT * FROM F935X WHERE doc_id_d=? AND tip_doc_d=?", {"1"}, dberr::kUnknownColumn},
        {"CREATE TABLE f935x (a INT)", {}, dberr::kTableExists},
        {"SELEC * FROM F935X", {}, dberr::kInvalidArgument},
        {"DELETE FROM F935X; DROP TABLE F935X", {}, dberr::kInvalidArgument},
    };
    // Two cases go against what SQLite does by itself. It would treat an unbound placeholder as
    // Null, but one value for two placeholders raises kUnknownColumn. Its prepare step compiles
    // the first statement of a text and leaves the rest aside, but Execute refuses a second
    // statement, and the row count below shows that the DELETE did not run either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ErrorOf([&] { db_.Execute(c.sql, c.params); }), c.number);
    }
    db_.Execute("CREATE INDEX ix ON F935X (des_razon)");
    // Index names are unique by themselves: the same name is refused even though it is for another
    // column.
    EXPECT_EQ(ErrorOf([&] { db_.Execute("CREATE INDEX ix ON F935X (opcional)"); }), dberr::kIndexExists);
    // Nothing of the failures was stored.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM F935X"), Value(1));
    // Widths count characters; the allowed empty text and the full width pass.
    EXPECT_EQ(db_.Execute("INSERT INTO F935X VALUES (6, '2', 'ñandú', '', 32767, -2147483648)"), 1);
}

// A copy between tables weighs the target's checks once when the source's own declaration
// already enforces them; whatever the source may hold beyond them is checked value by value.
TEST_F(ConstraintTest, CopiedRowsPassTheTargetsChecks) {
    const std::vector<FieldInfo> campos = {
        NumberField("tip_doc_d", FieldType::Byte, true), TextField("doc_id_d", 11, true),
        TextField("des_razon", 5, false, false),         TextField("opcional", 5, false, true),
        NumberField("cant", FieldType::Integer),         NumberField("largo", FieldType::Long)};
    db_.CreateTable("TMPF935X", campos, {"PK_TMPF935X", {"tip_doc_d", "doc_id_d"}});
    // Sources declared like the target but for one column: wider, letting in the empty text, or
    // without the checks its declaration names.
    std::vector<FieldInfo> ancha = campos, libre = campos;
    ancha[2] = TextField("des_razon", 9, false, false);
    libre[2] = TextField("des_razon", 5, false, true);
    db_.CreateTable("ANCHA", ancha);
    db_.CreateTable("LIBRE", libre);
    // In SQLite a declared type such as TEXT(5) or SMALLINT gives an affinity and no limit. CRUDA
    // can therefore hold 'toolong' in opcional or 99999 in cant, and a copy that went by the
    // declared types alone would let them through.
    db_.Execute(
        "CREATE TABLE CRUDA (tip_doc_d TINYINT NOT NULL, doc_id_d TEXT(11) COLLATE NOCASE NOT NULL, "
        "des_razon TEXT(5) COLLATE NOCASE CHECK(length(des_razon)<=5) CHECK(length(des_razon)>0), "
        "opcional TEXT(5) COLLATE NOCASE, cant SMALLINT, largo INT)");
    db_.Execute("INSERT INTO F935X VALUES (6, '2', 'ñandú', '', 32767, -2147483648)");
    // Builds one CopiedColumn for each field of campos, in order. The map is taken by value
    // because operator[] adds an empty expression for a name it lacks, and with an empty
    // expression CopyRows takes the source column as it is.
    const auto columnas = [&](std::map<std::string, std::string> expresiones) {
        std::vector<Database::CopiedColumn> v;
        for (const FieldInfo& f : campos) v.push_back({f.name, expresiones[f.name]});
        return v;
    };
    const std::string donde = " WHERE tip_doc_d = ? AND doc_id_d = ?";

    // Same declarations: every row arrives as stored, and a constant that fits.
    EXPECT_EQ(
        db_.CopyRows("TMPF935X", "F935X", columnas({{"opcional", "'00000'"}}), " WHERE tip_doc_d = ?", {6}),
        2);
    // Row '2' holds the empty text in opcional, so '00000' shows that the expression replaced it,
    // while des_razon arrived unchanged. The target is then emptied, because the cases below
    // expect to find it with no rows.
    EXPECT_EQ(db_.Scalar("SELECT des_razon || '|' || opcional FROM TMPF935X WHERE doc_id_d = '2'"),
              Value("ñandú|00000"));
    db_.Execute("DELETE FROM TMPF935X");

    struct Caso {
        const char* nombre;
        const char* origen;
        const char* fila;  // a row of the source, copied by its doc_id_d; none: the row of F935X
        std::map<std::string, std::string> expresiones;
        int error;
    };
    // Each case breaks one check of the target. 'toolong' has 7 characters, which fit the 9 of
    // ANCHA but not the target's 5. The constant '000000' has 6 for a width of 5, and the computed
    // value turns 'ñandú' into the 7 characters of 'ñandúxx'.
    const std::vector<Caso> casos = {
        {"wider source", "ANCHA", "(6, '3', 'toolong', 'a', 1, 1)", {}, dberr::kFieldTooSmall},
        {"source that lets in the empty text", "LIBRE", "(6, '5', '', 'a', 1, 1)", {}, dberr::kZeroLength},
        {"source without the width check",
         "CRUDA",
         "(6, '4', 'a', 'toolong', 1, 1)",
         {},
         dberr::kFieldTooSmall},
        {"source without the range check",
         "CRUDA",
         "(6, '6', 'a', 'a', 99999, 1)",
         {},
         dberr::kNumericOverflow},
        {"constant too wide", "F935X", nullptr, {{"opcional", "'000000'"}}, dberr::kFieldTooSmall},
        {"empty constant where none is allowed", "F935X", nullptr, {{"des_razon", "''"}}, dberr::kZeroLength},
        {"computed value", "F935X", nullptr, {{"des_razon", "des_razon || 'xx'"}}, dberr::kFieldTooSmall},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The default key picks the row of F935X with 'ñandú', which is valid as stored; in the
        // cases without fila the error can come from the expression alone.
        Params clave{6, "2"};
        if (c.fila) {
            // The source is emptied first so that it holds just the row of this case, and the
            // Scalar below reads that row's doc_id_d for the key.
            db_.Execute("DELETE FROM " + std::string(c.origen));
            db_.Execute("INSERT INTO " + std::string(c.origen) + " VALUES " + c.fila);
            clave = {6, db_.Scalar("SELECT doc_id_d FROM " + std::string(c.origen))};
        }
        EXPECT_EQ(ErrorOf([&] { db_.CopyRows("TMPF935X", c.origen, columnas(c.expresiones), donde, clave); }),
                  c.error);
        EXPECT_EQ(db_.Scalar("SELECT count(*) FROM TMPF935X"), Value(0));
    }
    // A copy that fails midway leaves nothing, and the checks hold again for every other statement.
    EXPECT_EQ(db_.CopyRows("TMPF935X", "F935X", columnas({}), donde, {6, "2"}), 1);
    // The filter now matches both rows of F935X, and '2' is already in the target. The count of 1
    // after it shows that the other row was not kept, in whichever order the two were copied.
    EXPECT_EQ(ErrorOf([&] { db_.CopyRows("TMPF935X", "F935X", columnas({}), " WHERE tip_doc_d = ?", {6}); }),
              dberr::kDuplicateKey);
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM TMPF935X"), Value(1));
    // 12 characters for a width of 11. This runs after a copy that failed, so whatever CopyRows
    // changes on the connection to skip the checks has to be put back on the failure path too.
    EXPECT_EQ(ErrorOf([&] {
                  db_.Execute("INSERT INTO TMPF935X (tip_doc_d, doc_id_d) VALUES (6, '123456789012')");
              }),
              dberr::kFieldTooSmall);
}

// The error carries two texts: what() has to name the column at fault, and EngineMessage keeps the
// wording of SQLite, which is what helps to diagnose a failure the number does not explain.
TEST_F(ConstraintTest, ErrorsKeepTheEngineMessage) {
    try {
        db_.Execute("INSERT INTO F935X (tip_doc_d, doc_id_d, des_razon) VALUES (6, '1', 'toolong')");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), dberr::kFieldTooSmall);
        EXPECT_NE(std::string(e.what()).find("des_razon"), std::string::npos);
        EXPECT_NE(e.EngineMessage().find("CHECK constraint failed"), std::string::npos);
    }
}

TEST_F(DbTest, BoundValuesAreDataNeverStatementText) {
    db_.Execute("CREATE TABLE t (a TEXT, n INT, d DATETIME, b BIT)");
    const std::string tricky = "O'Brien \"x\"'); DROP TABLE t; --";
    EXPECT_EQ(db_.Execute("INSERT INTO t VALUES (?, ?, ?, ?)", tricky, 5, Date{2024, 2, 29, 13, 0, 0}, true),
              1);
    EXPECT_EQ(db_.Scalar("SELECT a FROM t WHERE a=?", tricky), Value(tricky));
    // The declared type DATETIME is what makes Scalar give a Date. An expression has no declared
    // type, so d || '' in the next check shows the text that is really stored.
    EXPECT_EQ(db_.Scalar("SELECT d FROM t"), Value(Date{2024, 2, 29, 13, 0, 0}));
    EXPECT_EQ(db_.Scalar("SELECT d || '' FROM t"), Value("2024-02-29 13:00:00"));
    EXPECT_EQ(db_.Scalar("SELECT b FROM t"), Value(true));
    // True is stored as -1. The column itself reads back as a Boolean thanks to its BIT
    // declaration, while adding 0 drops the declaration and shows the number. SQL that compares
    // with 1 would miss these rows.
    EXPECT_EQ(db_.Scalar("SELECT b + 0 FROM t"), Value(-1));
    EXPECT_EQ(db_.Execute("UPDATE t SET n = n + 1 WHERE a = ?", Params{tricky}), 1);
    // The update above turned 5 into 6, so nothing matches 99: Execute reports 0 rows, and Scalar
    // gives Null for a query without rows instead of raising an error.
    EXPECT_EQ(db_.Execute("DELETE FROM t WHERE n = ?", 99), 0);
    EXPECT_TRUE(db_.Scalar("SELECT a FROM t WHERE n = ?", 99).IsNull());
}

TEST_F(DbTest, ScriptRunsEveryStatement) {
    db_.ExecuteScript(R"(
        -- schema
        CREATE TABLE a (x INT);
        CREATE TABLE b (y TEXT);
        INSERT INTO a VALUES (1); INSERT INTO a VALUES (2);
    )");
    EXPECT_EQ(db_.TableNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(db_.Scalar("SELECT sum(x) FROM a"), Value(3));
    EXPECT_EQ(ErrorOf([&] { db_.ExecuteScript("INSERT INTO a VALUES (3); INSERT INTO c VALUES (1);"); }),
              dberr::kTableNotFound);
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM a"), Value(3));  // the script is not a transaction
}

TEST_F(DbTest, TablesAreFoundWithoutRegardToCase) {
    db_.Execute("CREATE TABLE F935Vehic (a INT)");
    EXPECT_TRUE(db_.TableExists("F935VEHIC"));
    EXPECT_TRUE(db_.TableExists("f935vehic"));
    // The start of an existing name is not enough; the whole name has to match.
    EXPECT_FALSE(db_.TableExists("F935"));
    EXPECT_EQ(db_.Fields("F935VEHIC").at(0).name, "a");
    EXPECT_EQ(ErrorOf([&] { db_.Fields("NOEXISTE"); }), dberr::kTableNotFound);
}

// A connection's temporary tables and triggers are its own: another connection does not see them,
// and the stored tables are not temporary.
TEST_F(DbTest, TemporaryTablesAndTriggersAreFoundOnTheirConnectionOnly) {
    db_.Execute("CREATE TABLE F935Vehic (a INT)");
    db_.Execute("CREATE TEMP TABLE Vigiladas (a INT)");
    // The temporary trigger sits on a stored table, named through main. Its SELECT 1 does nothing,
    // but SQLite requires at least one statement in a trigger body.
    db_.Execute("CREATE TEMP TRIGGER Copia BEFORE INSERT ON main.F935Vehic BEGIN SELECT 1; END");
    EXPECT_TRUE(db_.TemporaryExists("VIGILADAS"));
    EXPECT_TRUE(db_.TemporaryExists("copia"));
    EXPECT_FALSE(db_.TemporaryExists("F935Vehic"));
    EXPECT_FALSE(db_.TableExists("Vigiladas"));
    Database otra = Database::Open(db_.Path());
    EXPECT_FALSE(otra.TemporaryExists("Vigiladas"));
}

// A temporary table made like a stored one keeps its columns' rules: the letter case of a key
// apart, values as stored; the stored table stays, and a missing one raises 3078.
TEST_F(DbTest, TemporaryTableLikeAStoredOneKeepsItsDefinition) {
    db_.Execute(
        "CREATE TABLE TMPActa (clave TEXT COLLATE NOCASE NOT NULL, monto DOUBLE DEFAULT 0, "
        "PRIMARY KEY (clave))");
    db_.Execute("INSERT INTO TMPActa (clave, monto) VALUES ('abc', 1), ('DEF', 2.5)");
    // The source is found without regard to letter case. A plain CREATE TEMP TABLE AS SELECT would
    // copy the values but lose the key, the collation and the NOT NULL, and the checks below would
    // fail.
    db_.CreateTemporaryLike("TOMA_TMPActa", "tmpacta");
    EXPECT_TRUE(db_.TemporaryExists("TOMA_TMPACTA"));
    // SELECT * matches columns by position, so this also needs the temporary table to keep the
    // order of the columns.
    db_.Execute("INSERT INTO temp.TOMA_TMPActa SELECT * FROM TMPActa");
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM temp.TOMA_TMPActa WHERE clave = 'ABC' AND monto = 1"),
              Value(1));
    EXPECT_EQ(db_.Scalar("SELECT monto FROM temp.TOMA_TMPActa WHERE clave = 'def'"), Value(2.5));
    EXPECT_THROW(db_.Execute("INSERT INTO temp.TOMA_TMPActa (clave) VALUES ('ABC')"), DbError);
    // Still 2, so the writes through temp did not touch the stored table.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM TMPActa"), Value(2));
    EXPECT_EQ(ErrorOf([&] { db_.CreateTemporaryLike("TOMA_X", "NOEXISTE"); }), dberr::kTableNotFound);
    EXPECT_FALSE(db_.TemporaryExists("TOMA_X"));
}

TEST_F(DbTest, ClosedDatabaseRaises3420) {
    db_.Execute("CREATE TABLE t (a INT)");
    db_.Execute("INSERT INTO t VALUES (1)");
    Recordset rs = db_.OpenRecordset("SELECT * FROM t", RecordsetType::Dynaset);
    db_.Close();
    EXPECT_FALSE(db_.IsOpen());
    EXPECT_EQ(ErrorOf([&] { db_.Execute("DELETE FROM t"); }), dberr::kObjectClosed);
    // The recordset was opened before Close and outlives it. Reading a field then has to raise the
    // error and not reach into a closed connection. A Database that was never opened, tested next,
    // counts as closed too.
    EXPECT_EQ(ErrorOf([&] { rs.Fields("a"); }), dberr::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { Database().TableNames(); }), dberr::kObjectClosed);
}

// ---- metadata ----------------------------------------------------------------------------

std::vector<FieldInfo> AllTypes() {
    // The order of these fields counts: FieldsDescribeACanonicalTable pairs them by index with its
    // own lists, and the rebuild tests look for des_razon at 2 and cnumero at 3. A new field in
    // the middle shifts all of these. cnumero refuses the empty text by default, which the rebuild
    // tests rely on.
    auto withDefault = NumberField("cuenta", FieldType::Long);
    withDefault.defaultValue = "0";
    return {
        NumberField("tip_doc_d", FieldType::Byte, true),
        TextField("doc_id_d", 15, true),
        TextField("des_razon", 30, false, true),
        TextField("cnumero", 6),
        MemoField("obs"),
        NumberField("entero", FieldType::Integer),
        withDefault,
        NumberField("monto", FieldType::Double),
        NumberField("tasa", FieldType::Single),
        NumberField("importe", FieldType::Currency),
        NumberField("fecha", FieldType::Date, true),
        NumberField("activo", FieldType::Boolean),
    };
}

TEST_F(DbTest, FieldsDescribeACanonicalTable) {
    const auto fields = AllTypes();
    // With no name given, the key becomes PK_ followed by the table name, here PK_F935ALL.
    db_.CreateTable("F935ALL", fields, {"", {"tip_doc_d", "doc_id_d"}});
    const auto read = db_.Fields("f935all");
    ASSERT_EQ(read.size(), fields.size());
    const char* declared[] = {"TINYINT", "TEXT(15)", "TEXT(30)", "TEXT(6)",  "LONGTEXT", "SMALLINT",
                              "INT",     "DOUBLE",   "FLOAT",    "CURRENCY", "DATETIME", "BIT"};
    // For text the size is the width in characters, for a memo 0, and for the other types a number
    // of bytes, such as 2 for SMALLINT and 8 for DATETIME.
    const int sizes[] = {1, 15, 30, 6, 0, 2, 4, 8, 4, 8, 8, 1};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        // Starts from the field as passed to CreateTable and sets what depends on the table read:
        // position, declared type and size. The comparison of the whole struct then covers the
        // default value and both rules as well.
        FieldInfo expected = fields[i];
        expected.ordinal = static_cast<int>(i);
        expected.declaredType = declared[i];
        expected.size = sizes[i];
        EXPECT_EQ(read[i], expected);
    }
    EXPECT_EQ(db_.PrimaryKey("F935ALL"), (PrimaryKeyInfo{"PK_F935ALL", {"tip_doc_d", "doc_id_d"}}));
    EXPECT_FALSE(db_.PrimaryKey("F935ALL").columns.empty());
}

TEST_F(DbTest, FieldsOfATableWrittenByHand) {
    // As the installation schema writes them: one column a line, upper-case names.
    db_.ExecuteScript(R"(CREATE TABLE "DET" (
  "TIP_DOC_D" TINYINT NOT NULL CHECK("TIP_DOC_D" BETWEEN 0 AND 255),
  "DOC_ID_D" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("DOC_ID_D")<=15),
  "i_valor" TEXT(100) COLLATE NOCASE CHECK(length("i_valor")<=100) CHECK( length( "i_valor" ) > 0 ),
  "Nota" TEXT(10) COLLATE NOCASE CHECK("Nota"<>''),
  "Libre" varchar(8),
  CONSTRAINT "PK_DET" PRIMARY KEY ("TIP_DOC_D", "DOC_ID_D")
);
CREATE TABLE Sin (a INTEGER PRIMARY KEY, b TEXT);)");
    const auto f = db_.Fields("DET");
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[0].required);
    EXPECT_EQ(f[0].type, FieldType::Byte);
    EXPECT_EQ(f[1].size, 15);
    // The two spellings of the rule, length(...) > 0 with spaces inside and a comparison with '',
    // must both be read as refusing the empty text. "Libre" has no check at all, so it allows it,
    // and its width comes from varchar(8).
    EXPECT_FALSE(f[2].allowZeroLength);
    EXPECT_FALSE(f[3].allowZeroLength);
    EXPECT_EQ(f[4].type, FieldType::Text);
    EXPECT_EQ(f[4].size, 8);
    EXPECT_TRUE(f[4].allowZeroLength);
    EXPECT_EQ(db_.PrimaryKey("DET"), (PrimaryKeyInfo{"PK_DET", {"TIP_DOC_D", "DOC_ID_D"}}));
    // A key written without a constraint name is reported as "PrimaryKey", unlike one made by
    // CreateTable, which is given a name.
    EXPECT_EQ(db_.PrimaryKey("Sin"), (PrimaryKeyInfo{"PrimaryKey", {"a"}}));
}

// Fixes the text character by character: type, collation, NOT NULL, then the width or range check
// and last the one against the empty text. A Byte and a Long get a range check, a Date none.
// Changing the order or spacing in ColumnSql breaks these comparisons even where the rules stay
// the same.
TEST_F(DbTest, ColumnSqlIsTheCanonicalForm) {
    EXPECT_EQ(
        ColumnSql(TextField("doc_id_d", 15, true)),
        R"("doc_id_d" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("doc_id_d")<=15) CHECK(length("doc_id_d")>0))");
    EXPECT_EQ(ColumnSql(TextField("des", 30, false, true)),
              R"("des" TEXT(30) COLLATE NOCASE CHECK(length("des")<=30))");
    EXPECT_EQ(ColumnSql(NumberField("tip", FieldType::Byte)),
              R"("tip" TINYINT CHECK("tip" BETWEEN 0 AND 255))");
    EXPECT_EQ(ColumnSql(NumberField("n", FieldType::Long, true)),
              R"("n" INT NOT NULL CHECK("n" BETWEEN -2147483648 AND 2147483647))");
    EXPECT_EQ(ColumnSql(NumberField("f", FieldType::Date)), R"("f" DATETIME)");
    EXPECT_EQ(ColumnSql(MemoField("m")), R"("m" LONGTEXT COLLATE NOCASE)");
    EXPECT_EQ(CreateTableSql("T", {NumberField("a", FieldType::Boolean)}, {"", {"a"}}),
              R"(CREATE TABLE "T" ("a" BIT, CONSTRAINT "PK_T" PRIMARY KEY ("a")))");
}

// Gives the rebuild tests a table with all that a rebuild could lose: a named key, an index, a
// view that reads it and five rows. before_ holds the rows as text, and a test that changes none
// of them compares it with a fresh Dump.
class RebuildTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.CreateTable("F935CASEF", AllTypes(), {"PK_F935CASEF", {"tip_doc_d", "doc_id_d"}});
        db_.Execute("CREATE INDEX ix_razon ON F935CASEF (des_razon)");
        db_.Execute("CREATE VIEW v_casef AS SELECT doc_id_d FROM F935CASEF");
        // Row 0 is (6, '20100000000', 'Razón 0', '000000', 1 January 2024). The odd ones, 1 and 3,
        // hold Null in des_razon, which is what later keeps that field from becoming required.
        // cnumero is filled in all five, so a Null there marks a row added by a test.
        for (int i = 0; i < 5; ++i) {
            db_.Execute(
                "INSERT INTO F935CASEF (tip_doc_d, doc_id_d, des_razon, cnumero, fecha) VALUES (6, ?, ?, ?, "
                "?)",
                "2010000000" + std::to_string(i), i % 2 ? Value::Null() : Value("Razón " + std::to_string(i)),
                "00000" + std::to_string(i), Date{2024, 1, 1 + i});
        }
        before_ = Dump();
    }
    // Joins the rows into one text, with the rowid included, so a rebuild that renumbered them
    // would show. concat is needed here: with || the Null in rows 1 and 3 would make the whole row
    // Null, and group_concat would leave it out without a sign.
    std::string Dump() {
        return db_
            .Scalar(
                "SELECT group_concat(concat(rowid, '|', tip_doc_d, '|', doc_id_d, '|', des_razon, '|', "
                "cnumero, '|', fecha), ';') FROM F935CASEF")
            .Text();
    }
    std::string before_;
};

TEST_F(RebuildTest, SetFieldPropertiesKeepsRowsColumnsAndKey) {
    const auto fieldsBefore = db_.Fields("F935CASEF");
    EXPECT_EQ(ErrorOf([&] {
                  db_.Execute(
                      "INSERT INTO F935CASEF (tip_doc_d, doc_id_d, cnumero, fecha) VALUES (6, 'x', '', "
                      "'2024-01-01 00:00:00')");
              }),
              dberr::kZeroLength);
    // The two flags are required and then allowZeroLength. Table and field are found without
    // regard to letter case.
    db_.SetFieldProperties("f935casef", "CNUMERO", false, true);
    EXPECT_EQ(Dump(), before_);
    auto fieldsAfter = db_.Fields("F935CASEF");
    EXPECT_TRUE(fieldsAfter[3].allowZeroLength);
    // Puts back the one property that was meant to change, so that comparing the two lists shows
    // any other difference.
    fieldsAfter[3].allowZeroLength = false;
    EXPECT_EQ(fieldsAfter, fieldsBefore);  // nothing else changed, order kept
    EXPECT_EQ(db_.PrimaryKey("F935CASEF"), (PrimaryKeyInfo{"PK_F935CASEF", {"tip_doc_d", "doc_id_d"}}));
    // Dropping a table in SQLite drops its indexes with it, so the rebuild has to create them
    // again. The view is stored by name and has to find the table under its old one.
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM sqlite_master WHERE name='ix_razon'"), Value(1));
    EXPECT_EQ(db_.Scalar("SELECT count(*) FROM v_casef"), Value(5));
    EXPECT_EQ(db_.Execute("INSERT INTO F935CASEF (tip_doc_d, doc_id_d, cnumero, fecha) VALUES (6, 'x', '', "
                          "'2024-01-01 00:00:00')"),
              1);
    EXPECT_EQ(
        ErrorOf([&] {
            db_.Execute("INSERT INTO F935CASEF (tip_doc_d, doc_id_d, fecha) VALUES (6, 'X', '2024-01-01')");
        }),
        dberr::kDuplicateKey);
    // Several fields in one rebuild: a date no longer required, the empty text refused again.
    db_.Execute("DELETE FROM F935CASEF WHERE doc_id_d = 'x'");
    // The row 'x' had to be deleted first: its empty cnumero breaks the rule set here, and it
    // would also make the dump differ from before_.
    db_.SetFieldProperties("F935CASEF", {{"fecha", false, false}, {"cnumero", false, false}});
    EXPECT_EQ(Dump(), before_);
    // Leaves out fecha, which was required until this rebuild.
    EXPECT_EQ(db_.Execute("INSERT INTO F935CASEF (tip_doc_d, doc_id_d) VALUES (6, 'y')"), 1);
    EXPECT_EQ(ErrorOf([&] { db_.Execute("UPDATE F935CASEF SET cnumero = '' WHERE doc_id_d = 'y'"); }),
              dberr::kZeroLength);
}

TEST_F(RebuildTest, RowsBreakingTheNewRuleLeaveTheTableAsItWas) {
    // Two rows hold Null in des_razon: it cannot become required.
    EXPECT_EQ(ErrorOf([&] { db_.SetFieldProperties("F935CASEF", "des_razon", true, true); }),
              dberr::kRequiredField);
    // The rule fails while the rows are being carried over, so all of the work has to be undone:
    // the rows and the old rule are back, the working table is gone and no transaction is left
    // open on the connection.
    EXPECT_EQ(Dump(), before_);
    EXPECT_FALSE(db_.Fields("F935CASEF")[2].required);
    EXPECT_FALSE(db_.TableExists("qz_rebuild_F935CASEF"));
    EXPECT_FALSE(db_.InTransaction());
}

TEST_F(RebuildTest, WrongRequestsAreRefused) {
    EXPECT_EQ(ErrorOf([&] { db_.SetFieldProperties("F935CASEF", "fecha", false, true); }),
              dberr::kInvalidOperation);
    // A missing field and a missing table raise different numbers. The request before this one is
    // refused because a date cannot allow the empty text.
    EXPECT_EQ(ErrorOf([&] { db_.SetFieldProperties("F935CASEF", "nada", false, true); }),
              dberr::kItemNotFound);
    EXPECT_EQ(ErrorOf([&] { db_.SetFieldProperties("NOEXISTE", "a", false, true); }), dberr::kTableNotFound);
    // The same properties again change nothing.
    const auto sql = db_.Scalar("SELECT sql FROM sqlite_master WHERE name='F935CASEF'");
    // des_razon already has these properties, and the stored CREATE TABLE text has to come out
    // identical.
    db_.SetFieldProperties("F935CASEF", "des_razon", false, true);
    EXPECT_EQ(db_.Scalar("SELECT sql FROM sqlite_master WHERE name='F935CASEF'"), sql);
}

TEST_F(RebuildTest, PrimaryKeyCanBeDroppedAndAddedAgain) {
    EXPECT_EQ(ErrorOf([&] {
                  db_.AddPrimaryKey("F935CASEF", {"PK_F935CASEF", {"doc_id_d"}});
              }),
              dberr::kPrimaryKeyExists);
    // The name has to be that of the key. "PrimaryKey" is what an unnamed key is reported as and
    // does not stand for this one. The letter case of the name, on the other hand, does not matter
    // in the next call.
    EXPECT_EQ(ErrorOf([&] { db_.DropPrimaryKey("F935CASEF", "PrimaryKey"); }), dberr::kConstraintNotFound);
    db_.DropPrimaryKey("F935CASEF", "pk_f935casef");
    EXPECT_FALSE(db_.PrimaryKey("F935CASEF").Exists());
    EXPECT_EQ(Dump(), before_);
    // Repeats the key of row 0, which goes in because no key is left. AddPrimaryKey then has to
    // meet the duplicate and fail.
    db_.Execute("INSERT INTO F935CASEF (tip_doc_d, doc_id_d, fecha) VALUES (6, '20100000000', '2024-01-01')");
    EXPECT_EQ(ErrorOf([&] {
                  db_.AddPrimaryKey("F935CASEF", {"", {"tip_doc_d", "doc_id_d"}});
              }),
              dberr::kDuplicateKey);
    // Removes just the row added above, the one without a cnumero.
    db_.Execute("DELETE FROM F935CASEF WHERE cnumero IS NULL");
    db_.AddPrimaryKey("F935CASEF", {"", {"TIP_DOC_D", "DOC_ID_D"}});
    // The key was asked for in capitals but is reported with the spelling of the table's own
    // columns, and it takes the default name again.
    EXPECT_EQ(db_.PrimaryKey("F935CASEF"), (PrimaryKeyInfo{"PK_F935CASEF", {"tip_doc_d", "doc_id_d"}}));
    EXPECT_EQ(Dump(), before_);
}

}  // namespace
}  // namespace qz
