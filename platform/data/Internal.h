// Internals of the data layer, shared by its sources only (the one place that sees sqlite3.h).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/DbError.h"
#include "platform/data/Schema.h"
#include "platform/data/Value.h"
#include "platform/text/Utf8.h"

namespace qz::detail {

std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
int DefaultFieldSize(FieldType t);

// Hashing and comparison without regard to letter case, for field-name maps; transparent, so a lookup
// by std::string_view allocates nothing.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return utf8::EqualNoCase(a, b); }
};
template <class T>
using NoCaseMap = std::unordered_map<std::string, T, NoCaseHash, NoCaseEqual>;

// The DbError for a failed SQLite call (`rc` is its result code) on `db`.
DbError MakeError(sqlite3* db, int rc);
// The file beside the database (its -wal, -shm or -journal) that is there and cannot be
// written (its permissions, an immutable file); empty when there is none.
std::string UnwritableBesideFile(const std::string& path);
[[noreturn]] void Throw(sqlite3* db, int rc);
inline void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) Throw(db, rc);
}

// Binds a Value: Null/Empty as NULL, dates as their stored text, booleans as -1/0.
// With copyText false a text is bound in place: the Value must outlive the statement's run.
void BindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Value& v, bool copyText = true);
// Binds a list (texts copied); raises 3061 when the statement has more placeholders than
// values, 3001 when fewer.
void BindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Value>& params);

// Reads a result column. With a column type, dates come back as Date, BIT columns as booleans,
// numbers in the type's kind; without one, as SQLite stored the value.
Value ReadColumn(sqlite3_stmt* stmt, int i, std::optional<FieldType> type);

// Converts a value for storing in a column of the given type, as the original did on assigning
// a field: texts for text columns, whole numbers (halves to even) for whole-number columns...
// Raises 3421 when the value cannot be converted.
Value CoerceForColumn(Value v, FieldType type);

// A table's definition, read from its CREATE TABLE text and PRAGMA table_info.
struct TableDef {
    std::string name;  // as stored
    std::string createSql;
    std::vector<FieldInfo> fields;
    std::vector<std::string> columnSql;      // each column's own declaration text
    std::vector<std::string> constraintSql;  // table constraints other than the primary key
    PrimaryKeyInfo primaryKey;
    bool primaryKeyIsTableConstraint = true;
    std::string tail;  // what follows the closing parenthesis
};

// Splits CREATE TABLE text; fills everything but `fields`.
bool ParseCreateTable(std::string_view sql, TableDef& def);
// SQL text without blanks (outside literals) and, outside literals, in lower case.
std::string NormalizedSql(std::string_view sql);
// Whether a column declaration carries the zero-length check.
bool HasZeroLengthCheck(std::string_view columnSql, std::string_view name);

// The statement as SQLite gets it: texts compared without regard to letter case wherever SQLite
// would compare them byte by byte (see Internal.cpp). Prepared statements go through it.
std::string WithTextWithoutCase(std::string_view sql);
// A result column's name as the statement wrote it, without what WithTextWithoutCase added.
std::string NameAsWritten(std::string_view name);

// One open SQLite connection with a cache of prepared statements.
class Connection {
  public:
    Connection(sqlite3* db, std::string path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Db() const;  // raises 3420 once closed
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    void Close();

    // A prepared statement for `sql`, from the cache or new; give it back with Release.
    sqlite3_stmt* Acquire(std::string_view sql);
    void Release(std::string_view sql, sqlite3_stmt* stmt) noexcept;

    // The table's definition (cached until the schema changes); nullptr when there is none.
    std::shared_ptr<const TableDef> Table(std::string_view name);

    // Nesting of Transaction objects.
    int transactionDepth = 0;

    // Drops the cached definitions: a rollback takes the schema version back, and a later
    // change could bring it to a number cached before the rollback.
    void ForgetTables() { tablesVersion_ = -1; }

  private:
    int SchemaVersion();

    sqlite3* db_;
    std::string path_;
    std::unordered_map<std::string, sqlite3_stmt*> idle_;
    NoCaseMap<std::shared_ptr<const TableDef>> tables_;
    int tablesVersion_ = -1;
};

// A statement borrowed from the connection's cache for one scope.
class Stmt {
  public:
    Stmt(Connection& conn, std::string_view sql) : conn_(&conn), sql_(sql), stmt_(conn.Acquire(sql)) {}
    ~Stmt() { conn_->Release(sql_, stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    operator sqlite3_stmt*() const { return stmt_; }
    // Steps once; true for a row, false when done; raises DbError on failure.
    bool Step();

  private:
    Connection* conn_;
    std::string_view sql_;
    sqlite3_stmt* stmt_;
};

// The original dialect's functions and the case-insensitive collation, on one connection.
void RegisterFunctions(sqlite3* db);

}  // namespace qz::detail
