/*
 * Reads the whole result of a SELECT into memory and serves moves, field reads and edits from that
 * copy. Prepare works out the columns and whether rows can be written back; Load then steps the
 * statement to its end and lands on the first row. AddNew or Edit fills a buffer, SetField changes
 * it and marks columns dirty, and Update turns the dirty columns into an INSERT or UPDATE. Deleted
 * rows keep their slot behind a flag, so row positions and bookmarks hold until the next Load.
 * Methods that need this state reach it through R(), which throws once the recordset or its
 * connection is closed.
 */
#include "platform/data/Recordset.h"

#include <unordered_map>

#include "platform/data/Database.h"
#include "platform/data/Internal.h"

namespace qz {

using detail::Connection;

namespace {

struct Column {
    std::string name;
    std::optional<FieldType> type;  // of the table column it reads; nothing for an expression
    std::string origin;             // that column's name in the table
    int width = 0;                  // text width enforced on assignment (0: none)
    bool hasDefault = false;        // the table gives a value when none is set
};

struct Row {
    std::vector<Value> values;
    // Filled by Load when offset is 1 and by Insert when the table has row ids; otherwise it stays
    // 0 and must not be used to find the row.
    std::int64_t rowid = 0;
    bool deleted = false;
    bool stale = false;  // added through this recordset, read back when first visited
};

[[noreturn]] void NoCurrentRecord() {
    throw DbError(dberr::kNoCurrentRecord, "No hay registro activo");
}

// Whether the statement text holds a word that makes a result read-only.
bool HasReadOnlyClause(std::string_view sql) {
    std::string word;
    char quote = 0;
    // Runs one step past the end with a made-up space, so that a word ending the text is still
    // tested.
    for (std::size_t i = 0; i <= sql.size(); ++i) {
        const char c = i < sql.size() ? sql[i] : ' ';
        if (quote) {
            // A doubled quote inside a literal closes it here and reopens it on the next
            // character, so the text stays skipped.
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            quote = c == '[' ? ']' : c;
            word.clear();
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
            continue;
        }
        if (!word.empty()) {
            const std::string w = detail::ToUpperAscii(word);
            // Whole words are compared, and the underscore counts as part of a word, so a column
            // called group_id does not match GROUP.
            if (w == "GROUP" || w == "DISTINCT" || w == "UNION" || w == "INTERSECT" || w == "EXCEPT")
                return true;
            word.clear();
        }
    }
    return false;
}

// The statement with the table's row id added as its first column, or empty when the text
// does not start with SELECT.
std::string WithRowid(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    // Seven is the six letters of SELECT plus the whitespace character that must follow them.
    if (sql.size() - i < 7 || !utf8::EqualNoCase(sql.substr(i, 6), "SELECT") ||
        !std::isspace(static_cast<unsigned char>(sql[i + 6])))
        return {};
    // For example, "SELECT a FROM t" becomes "SELECT _rowid_ AS "qz_rowid", a FROM t", which moves
    // each field one result column to the right; offset records that shift.
    return std::string(sql.substr(0, i + 6)) + " _rowid_ AS \"qz_rowid\"," + std::string(sql.substr(i + 6));
}

}  // namespace

struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    std::string sql;
    Params params;
    RecordsetType type = RecordsetType::Snapshot;

    std::vector<Column> cols;
    detail::NoCaseMap<int> index;
    std::vector<Row> rows;
    long live = 0;  // rows not deleted
    // Index into rows, deleted slots included; it equals rows.size() when past the end.
    std::size_t pos = 0;
    // Both are true when there is no live row to stand on; reads need both to be false.
    bool bof = true, eof = true;
    // Raised by each Load and copied into bookmarks, so that a bookmark taken before a Requery is
    // refused afterwards.
    std::uint64_t generation = 0;
    std::optional<std::size_t> lastModified;

    // Updating.
    bool updatable = false;
    std::string table;
    std::string readSql;           // the statement actually run (with the row id when needed)
    int offset = 0;                // 1 when the row id is the first result column
    std::vector<int> keyCols;      // result columns of the primary key; empty: by row id
    std::vector<bool> keyInTable;  // per result column: part of the primary key
    bool tableHasRowid = true;

    EditState mode = EditState::None;
    std::vector<Value> buffer;
    // Columns set through SetField since AddNew or Edit. Columns left out are not named in the
    // INSERT, so the table's defaults apply to them.
    std::vector<bool> dirty;
    std::size_t editRow = 0;

    // Statements borrowed from the connection's cache for the recordset's life.
    std::unordered_map<std::string, sqlite3_stmt*> stmts;
    // The dirty mask that lastInsert was built for; a run of inserts setting the same columns
    // reuses the statement without building its text again.
    std::vector<bool> lastInsertMask;
    sqlite3_stmt* lastInsert = nullptr;

    // The body runs before the members are destroyed, so conn still holds the connection the
    // statements go back to.
    ~Impl() { ReleaseStatements(); }

    void ReleaseStatements() {
        for (auto& [text, stmt] : stmts) conn->Release(text, stmt);
        stmts.clear();
        // lastInsert points at a statement held in stmts, so it must be forgotten together with
        // them.
        lastInsert = nullptr;
        lastInsertMask.clear();
    }

    // Acquires a statement once per text and keeps it until ReleaseStatements. Callers must leave
    // it reset, since SQLite refuses new bindings on a statement that is still being stepped.
    sqlite3_stmt* Statement(const std::string& text) {
        if (auto it = stmts.find(text); it != stmts.end()) return it->second;
        sqlite3_stmt* s = conn->Acquire(text);
        stmts.emplace(text, s);
        return s;
    }

    sqlite3* Db() const { return conn->Db(); }

    // Runs a statement borrowed above to its end; raises its error after resetting it.
    void Run(sqlite3_stmt* s) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            // The error is built first because its message belongs to the connection, where later
            // calls can overwrite it.
            DbError e = detail::MakeError(Db(), rc);
            sqlite3_reset(s);
            throw e;
        }
        sqlite3_reset(s);
    }

    void Prepare();
    void Load();
    void LoadRow(Row& row);
    const std::vector<Value>& Current();
    int Resolve(std::string_view name) const;
    void CheckIndex(int i) const {
        if (i < 0 || i >= static_cast<int>(cols.size())) {
            throw DbError(dberr::kItemNotFound,
                          "No se encuentra el elemento " + std::to_string(i) + " en esta colección");
        }
    }
    void RequireUpdatable() const {
        if (!updatable) {
            throw DbError(dberr::kReadOnly, "No se puede actualizar: el recordset es de solo lectura");
        }
    }
    std::string KeyWhere() const;
    int BindKey(sqlite3_stmt* s, int first, const Row& row);
    void Insert();
    void UpdateRow();
    // Lands on the first row not deleted. With none left, both flags become true and pos goes past
    // the last slot.
    void First() {
        pos = 0;
        while (pos < rows.size() && rows[pos].deleted) ++pos;
        bof = eof = pos >= rows.size();
        if (bof) pos = rows.size();
    }
};

// ---- opening ------------------------------------------------------------------------------

void Recordset::Impl::Prepare() {
    // Requery runs this again, so earlier results are cleared first. Each early return below
    // leaves updatable false and readSql equal to sql, which gives a recordset that can be read
    // but not written.
    sqlite3* db = Db();
    readSql = sql;
    offset = 0;
    cols.clear();
    index.clear();
    updatable = false;
    table.clear();
    keyCols.clear();

    std::string common;  // the one table every column comes from
    bool oneTable = true;
    detail::Stmt s(*conn, sql);
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = detail::NameAsWritten(sqlite3_column_name(s, i));
        // SQLite gives no declared type for an expression, so type stays empty and SetField's
        // conversion has nothing to go by.
        const char* decl = sqlite3_column_decltype(s, i);
        if (decl) c.type = FieldTypeFromDeclared(decl);
        const char* tbl = sqlite3_column_table_name(s, i);
        const char* org = sqlite3_column_origin_name(s, i);
        const char* dbn = sqlite3_column_database_name(s, i);
        // An expression has no origin, and a column of an attached or temporary database is not in
        // "main"; either one makes the recordset read-only.
        if (tbl && org && dbn && std::string_view(dbn) == "main") {
            c.origin = org;
            if (common.empty())
                common = tbl;
            else if (!utf8::EqualNoCase(common, tbl))
                oneTable = false;
        } else {
            oneTable = false;
        }
        index.emplace(c.name, i);  // the first of two columns of one name wins
        cols.push_back(std::move(c));
    }
    // A Snapshot stops here even if its columns would allow writing.
    if (type != RecordsetType::Dynaset || !oneTable || n == 0 || HasReadOnlyClause(sql)) return;

    auto def = conn->Table(common);
    if (!def) return;
    // Every table column at most once.
    std::vector<int> tableCol(cols.size(), -1);
    std::vector<bool> seen(def->fields.size(), false);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        for (std::size_t f = 0; f < def->fields.size(); ++f) {
            if (utf8::EqualNoCase(def->fields[f].name, cols[i].origin)) {
                // A table column selected twice would have two buffer slots writing to one place,
                // so such a result stays read-only.
                if (seen[f]) return;
                seen[f] = true;
                tableCol[i] = static_cast<int>(f);
                // The type from the table definition replaces the one worked out from the
                // statement's declared type.
                cols[i].type = def->fields[f].type;
                cols[i].hasDefault = !def->fields[f].defaultValue.empty();
                // Other types keep width 0, because their size is not a count of characters and
                // SetField must not measure text against it.
                if (def->fields[f].type == FieldType::Text) cols[i].width = def->fields[f].size;
            }
        }
        // Reached, for instance, when the SELECT names rowid itself and the table has no such
        // field.
        if (tableCol[i] < 0) return;
    }
    // A table declared WITHOUT ROWID can be written only through its full primary key, as there is
    // no row id to fall back on.
    tableHasRowid = detail::ToUpperAscii(def->tail).find("WITHOUT") == std::string::npos;
    keyInTable.assign(cols.size(), false);
    if (def->primaryKey.Exists()) {
        for (const auto& k : def->primaryKey.columns) {
            for (std::size_t i = 0; i < cols.size(); ++i) {
                if (utf8::EqualNoCase(cols[i].origin, k)) {
                    keyCols.push_back(static_cast<int>(i));
                    keyInTable[i] = true;
                }
            }
        }
        // Part of a key could match several rows. With key (a, b) and only a selected, 1 differs
        // from 2, so the row id is used instead; keyInTable still marks a, and its Null check
        // stays in force.
        if (keyCols.size() != def->primaryKey.columns.size()) keyCols.clear();
    }
    if (keyCols.empty()) {
        // No key among the columns: rows are found again by their row id.
        if (!tableHasRowid) return;
        std::string withRowid = WithRowid(sql);
        if (withRowid.empty()) return;
        sqlite3_stmt* r = nullptr;
        // This statement is prepared just to inspect its first column. A failure means a read-only
        // recordset, not an error for the caller.
        if (sqlite3_prepare_v2(db, withRowid.c_str(), -1, &r, nullptr) != SQLITE_OK || !r) {
            sqlite3_finalize(r);
            return;
        }
        const char* tbl = sqlite3_column_table_name(r, 0);
        const char* org = sqlite3_column_origin_name(r, 0);
        // SQLite reports the origin as rowid when no column of the table stands in for it; the
        // check also confirms that the id belongs to the table to be written.
        const bool ok = tbl && org && utf8::EqualNoCase(tbl, common) && utf8::EqualNoCase(org, "rowid");
        sqlite3_finalize(r);
        if (!ok) return;
        readSql = std::move(withRowid);
        offset = 1;
    }
    // Set once all tests have passed, so TableName is empty for a read-only recordset.
    table = def->name;
    updatable = true;
}

void Recordset::Impl::Load() {
    rows.clear();
    live = 0;
    // From here on, bookmarks handed out earlier no longer match.
    ++generation;
    lastModified.reset();
    mode = EditState::None;
    detail::Stmt s(*conn, readSql);
    detail::BindAll(Db(), s, params);
    const int n = static_cast<int>(cols.size());
    while (s.Step()) {
        Row row;
        row.values.reserve(cols.size());
        if (offset) row.rowid = sqlite3_column_int64(s, 0);
        // With offset 1, field 0 is read from result column 1; the row id itself is not exposed as
        // a field.
        for (int i = 0; i < n; ++i) row.values.push_back(detail::ReadColumn(s, i + offset, cols[i].type));
        rows.push_back(std::move(row));
    }
    live = static_cast<long>(rows.size());
    First();
}

void Recordset::Impl::LoadRow(Row& row) {
    // Searches by row id even when the table has a key, because Insert marks a row stale just for
    // tables that have row ids. Origin names are used, since the SELECT may have renamed the
    // columns.
    std::string q = "SELECT ";
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (i) q += ",";
        q += QuoteIdentifier(cols[i].origin);
    }
    q += " FROM " + QuoteIdentifier(table) + " WHERE rowid=?";
    sqlite3_stmt* s = Statement(q);
    sqlite3_bind_int64(s, 1, row.rowid);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        row.values.clear();
        for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
            row.values.push_back(detail::ReadColumn(s, i, cols[static_cast<std::size_t>(i)].type));
        }
        // Reset comes after the values are read, as it invalidates the column data of the
        // statement.
        sqlite3_reset(s);
        row.stale = false;
        return;
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) detail::Throw(Db(), rc);
    // The row has left the table since it was added. Marking it here lowers RecordCount and makes
    // later moves skip it.
    row.deleted = true;
    --live;
    throw DbError(dberr::kRecordDeleted, "El registro ha sido eliminado");
}

// Field, Edit and Delete get the current values through here, so a stale row is read from the
// table before it is used. The reference is good until rows changes; Edit therefore copies it.
const std::vector<Value>& Recordset::Impl::Current() {
    if (bof || eof || pos >= rows.size()) NoCurrentRecord();
    Row& row = rows[pos];
    if (row.deleted) throw DbError(dberr::kRecordDeleted, "El registro ha sido eliminado");
    if (row.stale) LoadRow(row);
    return row.values;
}

int Recordset::Impl::Resolve(std::string_view name) const {
    auto it = index.find(name);
    if (it == index.end()) {
        throw DbError(dberr::kItemNotFound,
                      "No se encuentra el elemento '" + std::string(name) + "' en esta colección");
    }
    return it->second;
}

// ---- writing ------------------------------------------------------------------------------

std::string Recordset::Impl::KeyWhere() const {
    // The text must list its parameters in the order BindKey binds them. Keys a and b give WHERE
    // "a" IS ? AND "b" IS ?; IS also matches a Null, which = would not.
    if (keyCols.empty()) return " WHERE rowid=?";
    std::string w = " WHERE ";
    for (std::size_t k = 0; k < keyCols.size(); ++k) {
        if (k) w += " AND ";
        w += QuoteIdentifier(cols[static_cast<std::size_t>(keyCols[k])].origin) + " IS ?";
    }
    return w;
}

// Binds from parameter number first and returns the next free one. Key values come from the stored
// row, not the buffer, so a row whose key is being changed is still found by its old key.
int Recordset::Impl::BindKey(sqlite3_stmt* s, int first, const Row& row) {
    if (keyCols.empty()) {
        detail::Check(Db(), sqlite3_bind_int64(s, first, row.rowid));
        return first + 1;
    }
    for (int k : keyCols) detail::BindValue(Db(), s, first++, row.values[static_cast<std::size_t>(k)]);
    return first;
}

void Recordset::Impl::Insert() {
    for (std::size_t i = 0; i < cols.size(); ++i) {
        // A key column that was set must not be Null; one that was not set must have a default in
        // the table.
        if (keyInTable[i] && (dirty[i] ? buffer[i].IsNull() : !cols[i].hasDefault)) {
            throw DbError(
                dberr::kRequiredPrimaryKey,
                "El índice o la clave principal no puede contener un valor Null (" + cols[i].name + ")");
        }
    }
    sqlite3_stmt* s = nullptr;
    // The same mask gives the same SQL text, because table and cols change only in Prepare, and
    // Requery releases the statements before calling it.
    if (lastInsert && dirty == lastInsertMask) {
        s = lastInsert;
    } else {
        std::string names, marks;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (!dirty[i]) continue;
            if (!names.empty()) {
                names += ",";
                marks += ",";
            }
            names += QuoteIdentifier(cols[i].origin);
            marks += "?";
        }
        // Setting a and b gives ("a","b") VALUES (?,?). With nothing set there is no column list
        // to write, so the row is made of defaults alone.
        const std::string q = names.empty() ? "INSERT INTO " + QuoteIdentifier(table) + " DEFAULT VALUES"
                                            : "INSERT INTO " + QuoteIdentifier(table) + " (" + names +
                                                  ") VALUES (" + marks + ")";
        s = Statement(q);
        lastInsert = s;
        lastInsertMask = dirty;
    }
    int p = 1;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (dirty[i]) detail::BindValue(Db(), s, p++, buffer[i], false);
    }
    Run(s);
    Row row;
    if (tableHasRowid) {
        // Must be read right after Run, since another insert on this connection would replace it.
        row.rowid = sqlite3_last_insert_rowid(Db());
        row.stale = true;  // read back (with any defaults) when visited
    } else {
        // LoadRow could not find this row without a row id, so the buffer itself becomes the row.
        row.values = std::move(buffer);
    }
    rows.push_back(std::move(row));
    ++live;
    // With three rows and pos 3, the new row would take slot 3 and become current, so pos goes to
    // 4. In an empty recordset both flags stay true until the caller moves.
    if (eof && !bof) pos = rows.size();  // still past the end
    lastModified = rows.size() - 1;
}

void Recordset::Impl::UpdateRow() {
    Row& row = rows[editRow];
    std::string sets;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (!dirty[i]) continue;
        // Unlike in Insert, an unset key column is fine here because the row keeps the value it
        // has.
        if (keyInTable[i] && buffer[i].IsNull()) {
            throw DbError(
                dberr::kRequiredPrimaryKey,
                "El índice o la clave principal no puede contener un valor Null (" + cols[i].name + ")");
        }
        if (!sets.empty()) sets += ",";
        sets += QuoteIdentifier(cols[i].origin) + "=?";
    }
    if (sets.empty()) return;  // nothing changed
    sqlite3_stmt* s = Statement("UPDATE " + QuoteIdentifier(table) + " SET " + sets + KeyWhere());
    // SET parameters come first and the key follows: two dirty columns and a one-column key use 1,
    // 2 and 3.
    int p = 1;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (dirty[i]) detail::BindValue(Db(), s, p++, buffer[i], false);
    }
    BindKey(s, p, row);
    Run(s);
    // SQLite counts a matched row even if its values stay the same, so zero means that no row had
    // this key.
    if (sqlite3_changes(Db()) == 0) throw DbError(dberr::kRecordDeleted, "El registro ha sido eliminado");
    // The row in memory changes only after the write succeeded, so a failed UPDATE leaves it and
    // the buffer as they were.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (dirty[i]) row.values[i] = std::move(buffer[i]);
    }
    lastModified = editRow;
}

// ---- public -------------------------------------------------------------------------------

Recordset::Recordset() = default;
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Recordset Database::OpenRecordset(std::string_view sql, RecordsetType type) {
    return OpenRecordset(sql, {}, type);
}

Recordset Database::OpenRecordset(std::string_view sql, const Params& params, RecordsetType type) {
    Conn();  // 3420 when closed
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = conn_;
    impl->sql = std::string(sql);
    // The parameters are kept for Requery, which binds the same values again.
    impl->params = params;
    impl->type = type;
    // Must come before Load, which relies on readSql, offset and the column types.
    impl->Prepare();
    impl->Load();
    return Recordset(std::move(impl));
}

Recordset::Impl& Recordset::R() const {
    if (!impl_ || !impl_->conn->IsOpen()) {
        throw DbError(dberr::kObjectClosed, "El objeto no es válido o ya está cerrado");
    }
    return *impl_;
}

bool Recordset::IsOpen() const {
    return impl_ && impl_->conn->IsOpen();
}
RecordsetType Recordset::Type() const {
    return R().type;
}
bool Recordset::Updatable() const {
    return R().updatable;
}
const std::string& Recordset::TableName() const {
    return R().table;
}

bool Recordset::Eof() const {
    return R().eof;
}
bool Recordset::Bof() const {
    return R().bof;
}

void Recordset::MoveFirst() {
    Impl& r = R();
    // Moving drops a pending AddNew or Edit without an error.
    r.mode = EditState::None;
    if (r.live == 0) NoCurrentRecord();
    r.First();
}

void Recordset::MoveLast() {
    Impl& r = R();
    r.mode = EditState::None;
    if (r.live == 0) NoCurrentRecord();
    // live is above zero, so the loop stops at a live row with p at least 1 and p - 1 is a valid
    // index.
    std::size_t p = r.rows.size();
    while (p > 0 && r.rows[p - 1].deleted) --p;
    r.pos = p - 1;
    r.bof = r.eof = false;
}

void Recordset::MoveNext() {
    Impl& r = R();
    if (r.eof) NoCurrentRecord();
    r.mode = EditState::None;
    // From before the start the search begins at slot 0. From slot 0 with slot 1 deleted, it
    // passes 1 and lands on 2.
    std::size_t p = r.bof ? 0 : r.pos + 1;
    while (p < r.rows.size() && r.rows[p].deleted) ++p;
    r.pos = p;
    r.bof = false;
    r.eof = p >= r.rows.size();
    if (r.live == 0) r.bof = true;
}

void Recordset::MovePrevious() {
    Impl& r = R();
    if (r.bof) NoCurrentRecord();
    r.mode = EditState::None;
    // p ends one above the row to land on. From slot 2 with slot 1 deleted, p goes from 2 to 1 and
    // pos becomes 0.
    std::size_t p = r.eof ? r.rows.size() : r.pos;
    while (p > 0 && r.rows[p - 1].deleted) --p;
    r.eof = false;
    if (p == 0) {
        r.bof = true;
        r.pos = 0;
        if (r.live == 0) r.eof = true;
    } else {
        r.pos = p - 1;
        r.bof = false;
    }
}

long Recordset::RecordCount() const {
    return R().live;
}

long Recordset::AbsolutePosition() const {
    const Impl& r = R();
    if (r.bof || r.eof || r.pos >= r.rows.size() || r.rows[r.pos].deleted) return -1;
    long n = 0;
    // Walks the slots before pos, so the cost grows with the position. At slot 3 with slot 1
    // deleted the result is 2.
    for (std::size_t i = 0; i < r.pos; ++i) n += r.rows[i].deleted ? 0 : 1;
    return n;
}

void Recordset::SetAbsolutePosition(long position) {
    Impl& r = R();
    if (position < 0 || position >= r.live) NoCurrentRecord();
    r.mode = EditState::None;
    long n = -1;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        // n advances on live rows alone. With slot 1 deleted, position 2 is slot 3. The range
        // check above guarantees a match.
        if (!r.rows[i].deleted && ++n == position) {
            r.pos = i;
            r.bof = r.eof = false;
            return;
        }
    }
}

int Recordset::FieldCount() const {
    return static_cast<int>(R().cols.size());
}

const std::string& Recordset::FieldName(int index) const {
    const Impl& r = R();
    r.CheckIndex(index);
    return r.cols[static_cast<std::size_t>(index)].name;
}

std::optional<FieldType> Recordset::FieldTypeAt(int index) const {
    const Impl& r = R();
    r.CheckIndex(index);
    return r.cols[static_cast<std::size_t>(index)].type;
}

int Recordset::FieldIndex(std::string_view name) const {
    const Impl& r = R();
    auto it = r.index.find(name);
    return it == r.index.end() ? -1 : it->second;
}

Value Recordset::Fields(std::string_view name) const {
    return Field(R().Resolve(name));
}

Value Recordset::Field(int index) const {
    Impl& r = R();
    r.CheckIndex(index);
    // While adding or editing, reads come from the buffer. After AddNew an unset field reads as
    // Null, even if the table has a default for it, and no current row is needed.
    if (r.mode != EditState::None) return r.buffer[static_cast<std::size_t>(index)];
    return r.Current()[static_cast<std::size_t>(index)];
}

Recordset::FieldRef Recordset::operator[](std::string_view name) {
    // The name is looked up once, here. The result points at this recordset, so it must not
    // outlive it.
    return FieldRef(*this, R().Resolve(name));
}

Recordset::FieldRef Recordset::operator[](int index) {
    R().CheckIndex(index);
    return FieldRef(*this, index);
}

void Recordset::AddNew() {
    Impl& r = R();
    r.RequireUpdatable();
    // Starting again discards what was pending. pos is not touched, so the current row remains
    // current.
    r.mode = EditState::AddNew;
    r.buffer.assign(r.cols.size(), Value::Null());
    r.dirty.assign(r.cols.size(), false);
}

void Recordset::Edit() {
    Impl& r = R();
    r.RequireUpdatable();
    // Cleared first and set to Edit last, so that a throw from Current does not leave the
    // recordset in edit mode with an old buffer.
    r.mode = EditState::None;
    r.buffer = r.Current();
    r.dirty.assign(r.cols.size(), false);
    r.editRow = r.pos;
    r.mode = EditState::Edit;
}

void Recordset::SetField(std::string_view name, Value v) {
    SetField(R().Resolve(name), std::move(v));
}

void Recordset::SetField(int index, Value v) {
    Impl& r = R();
    r.CheckIndex(index);
    r.RequireUpdatable();
    if (r.mode == EditState::None) {
        throw DbError(dberr::kUpdateWithoutEdit, "Operación no válida sin AddNew o Edit");
    }
    const auto i = static_cast<std::size_t>(index);
    const Column& c = r.cols[i];
    // Conversion and the width check come before the buffer is touched, so a refused value leaves
    // the field and its dirty flag unchanged.
    Value converted = c.type ? detail::CoerceForColumn(std::move(v), *c.type) : std::move(v);
    // The byte count is a cheap first test. With width 3, "año" takes 4 bytes, so its characters
    // are counted; there are 3, and it is accepted.
    if (c.width > 0 && converted.Type() == ValueType::Text &&
        converted.AsText().size() > static_cast<std::size_t>(c.width) &&  // a character takes a byte at least
        utf8::Length(converted.AsText()) > c.width) {
        throw DbError(dberr::kFieldTooSmall, "El texto es demasiado largo para el campo '" + c.name + "'");
    }
    r.buffer[i] = std::move(converted);
    r.dirty[i] = true;
}

void Recordset::Update() {
    Impl& r = R();
    if (r.mode == EditState::None) {
        throw DbError(dberr::kUpdateWithoutEdit, "Update sin AddNew o Edit");
    }
    if (r.mode == EditState::AddNew) {
        r.Insert();
    } else {
        r.UpdateRow();
    }
    // Reached only on success. If Insert or UpdateRow throws, the mode and buffer remain, so the
    // caller can correct a field and call Update again, or call CancelUpdate.
    r.mode = EditState::None;
}

void Recordset::CancelUpdate() {
    Impl& r = R();
    if (r.mode == EditState::None) {
        throw DbError(dberr::kUpdateWithoutEdit, "CancelUpdate sin AddNew o Edit");
    }
    r.mode = EditState::None;
}

EditState Recordset::EditMode() const {
    return R().mode;
}

void Recordset::Delete() {
    Impl& r = R();
    r.RequireUpdatable();
    r.mode = EditState::None;
    r.Current();  // 3021 / 3167, and reads a row added here
    // Taken after Current has run, because BindKey needs the key values of a row that may have
    // been stale.
    Row& row = r.rows[r.pos];
    sqlite3_stmt* s = r.Statement("DELETE FROM " + QuoteIdentifier(r.table) + r.KeyWhere());
    r.BindKey(s, 1, row);
    r.Run(s);
    if (sqlite3_changes(r.Db()) == 0) throw DbError(dberr::kRecordDeleted, "El registro ha sido eliminado");
    // The slot is kept so that other positions and bookmarks still point at their rows.
    row.deleted = true;
    --r.live;
}

void Recordset::Requery() {
    Impl& r = R();
    r.mode = EditState::None;
    // Prepare may find other columns or another table, so statements built for the old ones,
    // including the cached INSERT, must go first.
    r.ReleaseStatements();
    r.Prepare();
    r.Load();
}

void Recordset::Close() {
    if (!impl_) return;
    // Destroying the Impl gives its statements back to the connection. Closing twice does nothing
    // more.
    impl_.reset();
}

RowBookmark Recordset::Bookmark() const {
    const Impl& r = R();
    // A deleted row that is still current can be bookmarked; reading it after SetBookmark raises
    // the deleted-record error.
    if (r.bof || r.eof || r.pos >= r.rows.size()) NoCurrentRecord();
    return RowBookmark{r.pos, r.generation};
}

void Recordset::SetBookmark(const RowBookmark& bookmark) {
    Impl& r = R();
    if (bookmark.generation != r.generation || bookmark.row >= r.rows.size()) {
        throw DbError(dberr::kInvalidBookmark, "Marcador no válido");
    }
    r.mode = EditState::None;
    r.pos = bookmark.row;
    r.bof = r.eof = false;
}

RowBookmark Recordset::LastModified() const {
    const Impl& r = R();
    if (!r.lastModified) NoCurrentRecord();
    // Insert leaves the current row alone, so passing this to SetBookmark is how a caller reaches
    // the row just added.
    return RowBookmark{*r.lastModified, r.generation};
}

}  // namespace qz
