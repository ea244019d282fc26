#include "platform/data/Database.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/data/Internal.h"
#include "platform/text/Utf8.h"

namespace qz {

namespace fs = std::filesystem;
using detail::Connection;
using detail::Stmt;

namespace {

constexpr int kProbeTimeoutMs = 1000;  // waiting for a lock held at open time
constexpr int kBusyTimeoutMs = 5000;   // waiting for another writer once open

// SQLite reads ":memory:" and "file:..." names specially; a path never means those.
std::string PlainPath(const std::string& path) {
    if (!path.empty() && (path[0] == ':' || path.rfind("file:", 0) == 0)) return "./" + path;
    return path;
}

DbError FileLocked(const std::string& path, const std::string& engine) {
    return DbError(dberr::kFileLocked,
                   "No se puede abrir el archivo '" + path +
                       "': está en uso exclusivo por otro usuario o no tiene permiso",
                   engine);
}

// A file that this process may read but not write (its permissions, an immutable file, a
// read-only mount or folder): not a lock, and no wait frees it.
// Whether this process may write the file and add files beside it (its journal).
bool Writable(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

DbError ReadOnlyFile(const std::string& path, const std::string& engine) {
    // The file and its folder can be written: one that goes beside the file cannot.
    if (const std::string beside = Writable(path) ? detail::UnwritableBesideFile(path) : std::string();
        !beside.empty())
        return DbError(dberr::kReadOnly,
                       "No se puede grabar en la base de datos '" + path + "': el archivo '" + beside +
                           "' que la acompaña es de solo lectura",
                       engine);
    return DbError(
        dberr::kReadOnly,
        "No se puede grabar en la base de datos '" + path + "': el archivo o su carpeta son de solo lectura",
        engine);
}

}  // namespace

Database::Database() = default;
Database::~Database() {
    if (conn_) conn_->Close();  // its recordsets can no longer read, as with the original
}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        if (conn_) conn_->Close();
        conn_ = std::move(other.conn_);
    }
    return *this;
}
Database::Database(std::shared_ptr<Connection> conn) : conn_(std::move(conn)) {}

Connection& Database::Conn() const {
    if (!conn_ || !conn_->IsOpen()) throw DbError(dberr::kObjectClosed, "La base de datos está cerrada");
    return *conn_;
}

Database Database::Open(const std::string& path, OpenMode mode) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec) || fs::is_directory(path, ec)) {
        throw DbError(dberr::kFileNotFound, "No se encuentra el archivo '" + path + "'");
    }
    // The engine takes an empty file for a new database: every query would then find nothing
    // and the first write would make it one. A read-only look shows it without tables.
    if (mode == OpenMode::ReadWrite && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        throw DbError(dberr::kUnrecognizedFormat,
                      "El archivo '" + path + "' está vacío: no es una base de datos del sistema",
                      "empty file");
    sqlite3* db = nullptr;
    const bool readOnly = mode == OpenMode::ReadOnly;
    // One thread uses a connection: no connection mutex.
    int rc = sqlite3_open_v2(PlainPath(path).c_str(), &db,
                             (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if (!fs::exists(path, ec))
            throw DbError(dberr::kFileNotFound, "No se encuentra el archivo '" + path + "'", msg);
        throw FileLocked(path, msg);
    }
    auto conn = std::make_shared<Connection>(db, path);  // closes db on any failure below
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) throw ReadOnlyFile(path, "read-only file");
    sqlite3_extended_result_codes(db, 1);
    detail::RegisterFunctions(db);

    // A read tells at once whether another connection holds the file exclusively.
    sqlite3_busy_timeout(db, kProbeTimeoutMs);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        // The file is open: what cannot be opened now is what goes beside it, the journal (or the
        // shared memory that even a look at a WAL database makes) in a folder that refuses it.
        if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && (!readOnly || !Writable(path)))
            throw ReadOnlyFile(path, sqlite3_errmsg(db));
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN ||
            primary == SQLITE_PERM || primary == SQLITE_READONLY) {
            throw FileLocked(path, sqlite3_errmsg(db));
        }
        detail::Throw(db, rc);
    }
    if (readOnly) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        return Database(std::move(conn));
    }
    // WAL lets readers and one writer share the file; when another connection is mid-way
    // the mode change waits for the next open, which is harmless.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Temporary tables and triggers, sorts and statement journals in memory: a change of the
    // temporary schema inside a transaction would otherwise write a temporary file page by page.
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return Database(std::move(conn));
}

void Database::CreateEmptyDatabase(const std::string& path) {
    std::error_code ec;
    if (path.empty()) throw DbError(dberr::kInvalidArgument, "Falta el nombre del archivo");
    if (fs::exists(path, ec))
        throw DbError(dberr::kDatabaseExists, "La base de datos '" + path + "' ya existe");
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(PlainPath(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        DbError e = detail::MakeError(db, rc);
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_close_v2(db);
}

bool Database::IsOpen() const {
    return conn_ && conn_->IsOpen();
}

const std::string& Database::Path() const {
    static const std::string kNone;
    return conn_ ? conn_->Path() : kNone;
}

void Database::Close() {
    if (conn_) conn_->Close();
}

bool Database::InTransaction() const {
    return conn_ && conn_->transactionDepth > 0;
}

std::int64_t Database::Execute(std::string_view sql, const Params& params) {
    Connection& c = Conn();
    sqlite3* db = c.Db();
    Stmt s(c, sql);
    detail::BindAll(db, s, params);
    const auto before = sqlite3_total_changes64(db);
    while (s.Step()) {
    }
    return sqlite3_total_changes64(db) - before;
}

void Database::ExecuteScript(std::string_view sql) {
    sqlite3* db = Conn().Db();
    const std::string text = detail::WithTextWithoutCase(sql);
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, p, static_cast<int>(end - p), &stmt, &tail);
        if (rc != SQLITE_OK) detail::Throw(db, rc);
        p = tail;
        if (!stmt) continue;  // blanks or a comment
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            DbError e = detail::MakeError(db, rc);
            sqlite3_finalize(stmt);
            throw e;
        }
        sqlite3_finalize(stmt);
    }
}

Value Database::Scalar(std::string_view sql, const Params& params) {
    Connection& c = Conn();
    Stmt s(c, sql);
    detail::BindAll(c.Db(), s, params);
    if (!s.Step()) return Value::Null();
    const char* decl = sqlite3_column_decltype(s, 0);
    return detail::ReadColumn(s, 0, decl ? std::optional(FieldTypeFromDeclared(decl)) : std::nullopt);
}

std::vector<std::string> Database::TableNames() {
    Connection& c = Conn();
    Stmt s(c,
           "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
           "ORDER BY name COLLATE NOCASE");
    std::vector<std::string> names;
    while (s.Step()) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    return names;
}

bool Database::TableExists(std::string_view name) {
    Connection& c = Conn();
    Stmt s(c, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    detail::BindAll(c.Db(), s, {Value(name)});
    return s.Step();
}

bool Database::TemporaryExists(std::string_view name) {
    Connection& c = Conn();
    Stmt s(c, "SELECT 1 FROM sqlite_temp_master WHERE name=? COLLATE NOCASE");
    detail::BindAll(c.Db(), s, {Value(name)});
    return s.Step();
}

namespace {

std::shared_ptr<const detail::TableDef> RequireTable(Connection& c, std::string_view table) {
    auto def = c.Table(table);
    if (!def) throw DbError(dberr::kTableNotFound, "No se encuentra la tabla '" + std::string(table) + "'");
    return def;
}

int FieldPosition(const detail::TableDef& def, std::string_view field) {
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        if (utf8::EqualNoCase(def.fields[i].name, field)) return static_cast<int>(i);
    }
    throw DbError(dberr::kItemNotFound,
                  "No se encuentra el campo '" + std::string(field) + "' en la tabla '" + def.name + "'");
}

bool IsText(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

}  // namespace

namespace {

// A SQL text constant ('...', no quote inside) and its text.
std::optional<std::string> TextConstant(std::string_view expression) {
    if (expression.size() < 2 || expression.front() != '\'' || expression.back() != '\'') return std::nullopt;
    const std::string_view inner = expression.substr(1, expression.size() - 2);
    if (inner.find('\'') != std::string_view::npos) return std::nullopt;
    return std::string(inner);
}

// A text column's width in characters (255 when the declaration gives none).
int TextWidth(const FieldInfo& f) {
    return f.size > 0 ? f.size : 255;
}

// Whether every value the copy gives the target column passes the column's checks already.
bool PassesChecks(const detail::TableDef& target, std::size_t column, const detail::TableDef& source,
                  const Database::CopiedColumn& copied) {
    const FieldInfo& field = target.fields[column];
    if (copied.expression.empty()) {
        for (std::size_t k = 0; k < source.fields.size() && k < source.columnSql.size(); ++k) {
            const FieldInfo& from = source.fields[k];
            if (!utf8::EqualNoCase(from.name, field.name)) continue;
            // The source column holds only what its declaration lets in, and that is no more
            // than the target column lets in.
            const bool enforced =
                detail::NormalizedSql(source.columnSql[k]) == detail::NormalizedSql(ColumnSql(from));
            return enforced && from.type == field.type &&
                   (field.type != FieldType::Text || TextWidth(from) <= TextWidth(field)) &&
                   (from.required || !field.required) && (field.allowZeroLength || !from.allowZeroLength);
        }
        return false;
    }
    const std::optional<std::string> text = TextConstant(copied.expression);
    if (!text || field.type != FieldType::Text) return false;
    return utf8::Length(*text) <= TextWidth(field) && (field.allowZeroLength || !text->empty());
}

}  // namespace

std::int64_t Database::CopyRows(std::string_view target, std::string_view source,
                                const std::vector<CopiedColumn>& columns, std::string_view where,
                                const Params& params) {
    Connection& c = Conn();
    const auto to = RequireTable(c, target);
    const auto from = RequireTable(c, source);
    std::string names, expressions;
    bool passed = to->columnSql.size() == to->fields.size();  // every value passed the checks already
    for (const CopiedColumn& col : columns) {
        if (!names.empty()) {
            names += ", ";
            expressions += ", ";
        }
        names += QuoteIdentifier(col.name);
        expressions += col.expression.empty() ? QuoteIdentifier(col.name) : col.expression;
        std::size_t k = 0;
        while (k < to->fields.size() && !utf8::EqualNoCase(to->fields[k].name, col.name)) ++k;
        passed = passed && k < to->fields.size() && PassesChecks(*to, k, *from, col);
    }
    // A table constraint of its own, or a column left to its default, is checked as usual.
    passed = passed && to->constraintSql.empty() && columns.size() == to->fields.size();
    const std::string sql = "INSERT INTO " + QuoteIdentifier(to->name) + " (" + names + ") SELECT " +
                            expressions + " FROM " + QuoteIdentifier(from->name) + std::string(where);
    if (!passed) return Execute(sql, params);

    struct ChecksOff {
        Database& db;
        explicit ChecksOff(Database& d) : db(d) { db.Execute("PRAGMA ignore_check_constraints = ON"); }
        ~ChecksOff() {
            try {
                db.Execute("PRAGMA ignore_check_constraints = OFF");
            } catch (const DbError&) {
            }
        }
    } off(*this);
    return Execute(sql, params);
}

std::vector<FieldInfo> Database::Fields(std::string_view table) {
    return RequireTable(Conn(), table)->fields;
}

PrimaryKeyInfo Database::PrimaryKey(std::string_view table) {
    return RequireTable(Conn(), table)->primaryKey;
}

void Database::CreateTemporaryLike(std::string_view temporary, std::string_view table) {
    const std::string& definicion = RequireTable(Conn(), table)->createSql;
    const std::size_t columnas = definicion.find('(');
    if (columnas == std::string::npos)
        throw DbError(dberr::kTableNotFound, "No se encuentra la tabla '" + std::string(table) + "'");
    Execute("CREATE TEMP TABLE " + QuoteIdentifier(temporary) + " " + definicion.substr(columnas));
}

void Database::CreateTable(std::string_view table, const std::vector<FieldInfo>& fields,
                           const PrimaryKeyInfo& key) {
    Execute(CreateTableSql(table, fields, key));
}

void Database::SetFieldProperties(std::string_view table, std::string_view field, bool required,
                                  bool allowZeroLength) {
    SetFieldProperties(table, {FieldProperties{std::string(field), required, allowZeroLength}});
}

void Database::SetFieldProperties(std::string_view table, const std::vector<FieldProperties>& changes) {
    auto def = RequireTable(Conn(), table);
    if (def->columnSql.empty()) {
        throw DbError(dberr::kInvalidOperation, "No se puede modificar la tabla '" + def->name + "'");
    }
    std::vector<std::string> columns = def->columnSql;
    bool changed = false;
    for (const auto& change : changes) {
        const int i = FieldPosition(*def, change.field);
        FieldInfo f = def->fields[static_cast<std::size_t>(i)];
        if (change.allowZeroLength && !IsText(f.type)) {
            throw DbError(dberr::kInvalidOperation,
                          "El campo '" + f.name + "' no admite la propiedad AllowZeroLength");
        }
        if (f.required == change.required && f.allowZeroLength == change.allowZeroLength) continue;
        if (!def->primaryKeyIsTableConstraint && def->primaryKey.Exists() &&
            utf8::EqualNoCase(def->primaryKey.columns.front(), f.name)) {
            throw DbError(dberr::kInvalidOperation,
                          "No se puede modificar el campo de clave '" + f.name + "'");
        }
        f.required = change.required;
        f.allowZeroLength = IsText(f.type) && change.allowZeroLength;
        columns[static_cast<std::size_t>(i)] = ColumnSql(f);
        changed = true;
    }
    if (changed) Rebuild(def->name, columns, def->primaryKey);
}

void Database::AddPrimaryKey(std::string_view table, const PrimaryKeyInfo& key) {
    auto def = RequireTable(Conn(), table);
    if (def->primaryKey.Exists()) {
        throw DbError(dberr::kPrimaryKeyExists, "La tabla '" + def->name + "' ya tiene una clave principal");
    }
    if (key.columns.empty()) throw DbError(dberr::kInvalidArgument, "La clave principal no tiene campos");
    if (def->columnSql.empty()) {
        throw DbError(dberr::kInvalidOperation, "No se puede modificar la tabla '" + def->name + "'");
    }
    PrimaryKeyInfo k = key;
    if (k.name.empty()) k.name = "PK_" + def->name;
    for (auto& col : k.columns) col = def->fields[static_cast<std::size_t>(FieldPosition(*def, col))].name;
    Rebuild(def->name, def->columnSql, k);
}

void Database::DropPrimaryKey(std::string_view table, std::string_view constraintName) {
    auto def = RequireTable(Conn(), table);
    if (!def->primaryKey.Exists() || !utf8::EqualNoCase(def->primaryKey.name, constraintName)) {
        throw DbError(dberr::kConstraintNotFound, "No se encuentra la restricción '" +
                                                      std::string(constraintName) + "' en la tabla '" +
                                                      def->name + "'");
    }
    if (!def->primaryKeyIsTableConstraint || def->columnSql.empty()) {
        throw DbError(dberr::kInvalidOperation, "No se puede modificar la tabla '" + def->name + "'");
    }
    Rebuild(def->name, def->columnSql, {});
}

void Database::Rebuild(std::string_view table, const std::vector<std::string>& columnSql,
                       const PrimaryKeyInfo& key) {
    Connection& c = Conn();
    auto def = RequireTable(c, table);
    const std::string name = def->name;
    const std::string temp = "qz_rebuild_" + name;

    std::string create = "CREATE TABLE " + QuoteIdentifier(temp) + " (";
    for (std::size_t i = 0; i < columnSql.size(); ++i) {
        if (i) create += ", ";
        create += columnSql[i];
    }
    if (key.Exists() && def->primaryKeyIsTableConstraint) {
        create += ", CONSTRAINT " + QuoteIdentifier(key.name) + " PRIMARY KEY (";
        for (std::size_t i = 0; i < key.columns.size(); ++i) {
            if (i) create += ",";
            create += QuoteIdentifier(key.columns[i]);
        }
        create += ")";
    }
    for (const auto& constraint : def->constraintSql) create += ", " + constraint;
    create += ")";
    if (!def->tail.empty()) create += " " + def->tail;

    // Indexes and triggers go with the old table; they are made again on the new one.
    std::vector<std::string> dependents;
    {
        Stmt s(c,
               "SELECT sql FROM sqlite_master WHERE tbl_name=? AND type IN ('index','trigger') AND sql IS "
               "NOT NULL");
        detail::BindAll(c.Db(), s, {Value(name)});
        while (s.Step()) dependents.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }

    Transaction tx(*this);
    if (TableExists(temp)) Execute("DROP TABLE " + QuoteIdentifier(temp));
    Execute(create);
    Execute("INSERT INTO " + QuoteIdentifier(temp) + " SELECT * FROM " + QuoteIdentifier(name));
    Execute("DROP TABLE " + QuoteIdentifier(name));
    // The legacy rename neither checks nor rewrites views that name the table; they find the
    // new table under the old name.
    Execute("PRAGMA legacy_alter_table=ON");
    try {
        Execute("ALTER TABLE " + QuoteIdentifier(temp) + " RENAME TO " + QuoteIdentifier(name));
    } catch (...) {
        Execute("PRAGMA legacy_alter_table=OFF");
        throw;
    }
    Execute("PRAGMA legacy_alter_table=OFF");
    for (const auto& sql : dependents) Execute(sql);
    tx.Commit();
}

// ---- Transaction ----------------------------------------------------------------------------

Transaction::Transaction(Database& db) : Transaction(db, std::chrono::milliseconds(kBusyTimeoutMs)) {}

Transaction::Transaction(Database& db, std::chrono::milliseconds lockWait) : conn_(db.conn_) {
    Connection& c = db.Conn();
    level_ = c.transactionDepth + 1;
    const std::string sql = level_ == 1 ? "BEGIN IMMEDIATE" : "SAVEPOINT qz_" + std::to_string(level_);
    // Only the outermost level waits for the lock; a savepoint has it already.
    if (level_ == 1) {
        const auto wait =
            std::clamp<std::chrono::milliseconds::rep>(lockWait.count(), 0, std::numeric_limits<int>::max());
        sqlite3_busy_timeout(c.Db(), static_cast<int>(wait));
    }
    const int rc = sqlite3_exec(c.Db(), sql.c_str(), nullptr, nullptr, nullptr);
    std::optional<DbError> error;
    if (rc != SQLITE_OK) error = detail::MakeError(c.Db(), rc);
    if (level_ == 1) sqlite3_busy_timeout(c.Db(), kBusyTimeoutMs);
    if (error) throw *error;
    c.transactionDepth = level_;
    active_ = true;
}

Transaction::~Transaction() {
    if (!active_) return;
    try {
        Rollback();
    } catch (...) {
        // A destructor cannot report; the connection rolled back on its own when it failed.
    }
}

void Transaction::Commit() {
    if (!active_) throw DbError(dberr::kInvalidOperation, "La transacción ya terminó");
    if (!conn_->IsOpen()) throw DbError(dberr::kObjectClosed, "La base de datos está cerrada");
    if (conn_->transactionDepth != level_) {
        throw DbError(dberr::kInvalidOperation, "Hay una transacción interna sin terminar");
    }
    sqlite3* db = conn_->Db();
    const std::string sql = level_ == 1 ? "COMMIT" : "RELEASE qz_" + std::to_string(level_);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) detail::Throw(db, rc);  // still active: the destructor rolls back
    active_ = false;
    conn_->transactionDepth = level_ - 1;
}

void Transaction::Rollback() {
    if (!active_) return;
    active_ = false;
    conn_->transactionDepth = level_ - 1;
    conn_->ForgetTables();
    if (!conn_->IsOpen()) return;  // closing the connection rolled it back
    sqlite3* db = conn_->Db();
    if (sqlite3_get_autocommit(db)) return;  // SQLite already rolled back after a failure
    const std::string sql =
        level_ == 1 ? "ROLLBACK"
                    : "ROLLBACK TO qz_" + std::to_string(level_) + "; RELEASE qz_" + std::to_string(level_);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) detail::Throw(db, rc);
}

// ---- ReadTransaction ------------------------------------------------------------------------

ReadTransaction::ReadTransaction(Database& db) : conn_(db.conn_) {
    Connection& c = db.Conn();
    if (c.transactionDepth > 0) return;
    const int rc = sqlite3_exec(c.Db(), "BEGIN DEFERRED", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) detail::Throw(c.Db(), rc);
    c.transactionDepth = 1;
    active_ = true;
}

ReadTransaction::~ReadTransaction() {
    if (!active_) return;
    conn_->transactionDepth = 0;
    if (!conn_->IsOpen()) return;  // closing the connection ended it
    sqlite3* db = conn_->Db();
    if (sqlite3_get_autocommit(db)) return;
    // Nothing was written: ending it either way keeps the database as it is.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace qz
