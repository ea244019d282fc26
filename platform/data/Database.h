// The shared database: an existing SQLite file opened shared and read-write, with the
// original's vocabulary (Execute, OpenRecordset, table and field metadata).
//
// Values from outside the code travel beside the statement as bound parameters ("?"):
//   db.Execute("DELETE FROM DET WHERE DOC_ID_D=? AND PERIODO=?", ruc, periodo);
//   auto rs = db.OpenRecordset("SELECT * FROM CAB WHERE DOC_ID_D=?", {ruc}, RecordsetType::Dynaset);
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DbError.h"
#include "platform/data/Recordset.h"
#include "platform/data/Schema.h"
#include "platform/data/Value.h"

namespace qz {

using Params = std::vector<Value>;

class Database {
  public:
    Database();   // not open
    ~Database();  // closes the connection
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // ReadOnly looks at a file without changing it (no journal mode set, nothing written): for
    // checking what it holds before opening it for work.
    enum class OpenMode { ReadWrite, ReadOnly };

    // Opens an existing database file, shared and read-write. Never creates one: a missing
    // file raises 3024 and leaves no file behind. A file held exclusively by another
    // connection raises 3051; one that may not be written (ReadWrite: the file, or its folder
    // where the journal goes, read-only) raises 3027 with a description that says so.
    static Database Open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
    // Creates a new empty database file (3204 when the file exists). For tests and tools;
    // the programs open their database with Open only.
    static void CreateEmptyDatabase(const std::string& path);

    bool IsOpen() const;
    const std::string& Path() const;
    // Closes the connection; its recordsets can no longer read (3420).
    void Close();

    // Runs one statement with its parameters; returns the number of rows it changed.
    std::int64_t Execute(std::string_view sql, const Params& params = {});
    template <class... Args>
    requires(sizeof...(Args) > 0 && (std::constructible_from<Value, const Args&> && ...)) std::int64_t
        Execute(std::string_view sql, const Args&... args) {
        return Execute(sql, Params{Value(args)...});
    }
    // One column of a copy between tables: the target column, and the SQL (the code's own)
    // that gives it from the source row; an empty expression takes the source column `name`.
    struct CopiedColumn {
        std::string name;
        std::string expression;
    };
    // INSERT INTO target (columns) SELECT expressions FROM source + `where` (with its
    // parameters); returns the rows added. The target's checks (widths, ranges, empty texts)
    // are weighed once for the table rather than for each value when every column gets either
    // a source column declared exactly as the target column, whose stored values passed the
    // same checks, or a text constant that passes them; any other expression keeps the
    // per-value checks.
    std::int64_t CopyRows(std::string_view target, std::string_view source,
                          const std::vector<CopiedColumn>& columns, std::string_view where,
                          const Params& params = {});
    // Runs several statements without parameters (schema scripts).
    void ExecuteScript(std::string_view sql);

    Recordset OpenRecordset(std::string_view sql, RecordsetType type = RecordsetType::Snapshot);
    Recordset OpenRecordset(std::string_view sql, const Params& params,
                            RecordsetType type = RecordsetType::Snapshot);

    // First column of the first row; Null when there is no row.
    Value Scalar(std::string_view sql, const Params& params = {});
    template <class... Args>
    requires(sizeof...(Args) > 0 && (std::constructible_from<Value, const Args&> && ...)) Value
        Scalar(std::string_view sql, const Args&... args) {
        return Scalar(sql, Params{Value(args)...});
    }

    // Tables, as stored, in alphabetical order.
    std::vector<std::string> TableNames();
    // Whether the table exists, without regard to letter case.
    bool TableExists(std::string_view name);
    // Whether this connection's temporary tables or triggers hold one of that name (letter case
    // apart).
    bool TemporaryExists(std::string_view name);
    // The table's fields in order (3078 when there is no such table).
    std::vector<FieldInfo> Fields(std::string_view table);
    // The table's primary key; no columns when it has none (3078 when there is no such table).
    PrimaryKeyInfo PrimaryKey(std::string_view table);

    // A temporary table of this connection named `temporary`, defined as `table` is (its columns
    // and constraints; no index made apart): rows copied between them by INSERT ... SELECT * go
    // whole, unread (3078 when there is no such table).
    void CreateTemporaryLike(std::string_view temporary, std::string_view table);

    // CREATE TABLE with canonical columns and key (3010 when the table exists).
    void CreateTable(std::string_view table, const std::vector<FieldInfo>& fields,
                     const PrimaryKeyInfo& key = {});

    // Sets Required and AllowZeroLength of a field. The table is rebuilt in one transaction
    // (new table with the same columns and key, rows copied, old dropped, new renamed), rows
    // and column order kept; nothing happens when the field has those properties already.
    // AllowZeroLength applies to text and memo fields: true for another type raises 3219.
    // Rows that break the new rule (a Null where it becomes required) raise its error and
    // leave the table as it was.
    void SetFieldProperties(std::string_view table, std::string_view field, bool required,
                            bool allowZeroLength);
    struct FieldProperties {
        std::string field;
        bool required = false;
        bool allowZeroLength = false;
    };
    // Several fields of one table in one rebuild.
    void SetFieldProperties(std::string_view table, const std::vector<FieldProperties>& changes);

    // Adds a primary key by rebuilding the table: 3283 when the table has one, 3022 when rows
    // repeat the key. An empty name gives "PK_<table>".
    void AddPrimaryKey(std::string_view table, const PrimaryKeyInfo& key);
    // Drops the primary key of that name: 3371 when the table has no key of that name.
    void DropPrimaryKey(std::string_view table, std::string_view constraintName);

    // Whether a Transaction is active on this connection.
    bool InTransaction() const;

  private:
    friend class Transaction;
    friend class ReadTransaction;
    explicit Database(std::shared_ptr<detail::Connection> conn);
    detail::Connection& Conn() const;
    void Rebuild(std::string_view table, const std::vector<std::string>& columnSql,
                 const PrimaryKeyInfo& key);

    std::shared_ptr<detail::Connection> conn_;
};

// Tests: the n-th write into a database file (or its log) from the call on, over every
// connection of the process opened after the first call, fails as a failing disk does
// (SQLITE_IOERR_WRITE, 3043); n = 0 clears it.
void FailDatabaseWriteForTests(int n);

// All of it or none: BEGIN IMMEDIATE at the outermost level, a savepoint inside another
// Transaction. Rolls back in the destructor unless committed.
class Transaction {
  public:
    explicit Transaction(Database& db);
    // Waits at most `lockWait` for another connection's write lock, in place of the usual
    // busy timeout; 3260 when it is still held then.
    Transaction(Database& db, std::chrono::milliseconds lockWait);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return active_; }

  private:
    std::shared_ptr<detail::Connection> conn_;
    int level_ = 0;
    bool active_ = false;
};

// Several reads that see one state of the database: the first read fixes it, and what other
// connections commit afterwards is not seen until the end (the destructor). Nobody waits for it:
// it takes no write lock, and it is for reads only. Inside a Transaction it does nothing (that
// one already sees one state).
class ReadTransaction {
  public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    std::shared_ptr<detail::Connection> conn_;
    bool active_ = false;
};

}  // namespace qz
