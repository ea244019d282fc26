#include "platform/data/Internal.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace qz::detail {

// ---- text helpers -------------------------------------------------------------------------

std::string ToUpperAscii(std::string_view s) {
    // Bytes outside a-z pass unchanged, so the multi-byte letters of UTF-8 text stay intact and
    // the result does not depend on the locale.
    std::string r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}

// The result has the same length as the input, so a position found in the lowered copy is valid in
// the text itself. MakeError counts on this when it searches the lowered message and cuts names
// from the unlowered one.
std::string ToLowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

std::size_t NoCaseHash::operator()(std::string_view s) const noexcept {
    // Letters hash as their lower case, as utf8::EqualNoCase compares them.
    std::size_t h = 1469598103934665603ull;
    // Names that compare equal must give equal hashes or a lookup would miss them, so the mixing
    // goes by lowered code point rather than by byte: "Ñ" and "ñ" mix the same value although
    // their bytes differ.
    for (std::size_t i = 0; i < s.size();) {
        if (const auto b = static_cast<unsigned char>(s[i]); b < 0x80) {  // ASCII: no sequence to decode
            // 'A' is 65 and mixes as 65 + 32 = 97, the value of 'a'.
            h ^= static_cast<std::size_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            h *= 1099511628211ull;
            ++i;
            continue;
        }
        const utf8::CodePoint c = utf8::Next(s, i);
        h ^= static_cast<std::size_t>(utf8::Lower(c.value));
        h *= 1099511628211ull;
        i += c.length;
    }
    return h;
}

// ---- errors -------------------------------------------------------------------------------

namespace {

// SQLite's constraint messages put the subject after a colon: "UNIQUE constraint failed:
// DET.PERIODO" gives "DET.PERIODO". A message without ": " gives an empty string.
std::string AfterColon(const std::string& msg) {
    auto p = msg.find(": ");
    return p == std::string::npos ? std::string() : msg.substr(p + 2);
}

// Removes one pair of matching delimiters and reduces a doubled quote inside to one: "a""b" in
// double quotes gives a"b. Text without a matching pair comes back as it is.
std::string Dequote(std::string_view s) {
    if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '[' && s.back() == ']') ||
                          (s.front() == '`' && s.back() == '`') || (s.front() == '\'' && s.back() == '\''))) {
        std::string r;
        const char q = s.front();
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            r += s[i];
            if (s[i] == q && q != ']' && i + 2 < s.size() && s[i + 1] == q) ++i;
        }
        return r;
    }
    return std::string(s);
}

// The column named inside "length(<name>)" of a failed CHECK's text.
std::string LengthCheckColumn(const std::string& expr) {
    auto open = expr.find('(');
    auto close = expr.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return expr;
    return Dequote(expr.substr(open + 1, close - open - 1));
}

// Tells the broken rule from the CHECK's own wording, so the wording used in table definitions
// decides the error number. "length(COD)<=11" is cut at its first ")" to find COD and raises 3163;
// a length check without "<=" raises 3315. Other text raises 3349 and is shown whole as the field,
// which suits a constraint that carries its column's name.
DbError CheckError(const std::string& msg) {
    const std::string expr = AfterColon(msg);
    const std::string lower = ToLowerAscii(expr);
    if (lower.rfind("length(", 0) == 0) {
        const std::string col = LengthCheckColumn(expr.substr(0, expr.find(')') + 1));
        if (lower.find("<=") != std::string::npos) {
            return DbError(dberr::kFieldTooSmall, "El texto es demasiado largo para el campo '" + col + "'",
                           msg);
        }
        return DbError(dberr::kZeroLength, "El campo '" + col + "' no puede ser una cadena de longitud cero",
                       msg);
    }
    return DbError(dberr::kNumericOverflow, "Valor fuera del rango del campo '" + Dequote(expr) + "'", msg);
}

}  // namespace

// SQLite keeps these companions under the database's path plus a suffix. Returns the first that
// exists but cannot be written; a missing one is passed over. An empty result means that none was
// found.
std::string UnwritableBesideFile(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string beside = path + suffix;
        if (::access(beside.c_str(), F_OK) == 0 && ::access(beside.c_str(), W_OK) != 0) return beside;
    }
    return {};
}

// Must run before another call on the same connection, because SQLite keeps the code and message
// of the latest call alone. Without a connection it falls back on the generic text for rc. It
// returns the error rather than throwing it, so that Stmt::Step can reset its statement first.
DbError MakeError(sqlite3* db, int rc) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff = 19, SQLITE_CONSTRAINT. The switch therefore works whether or not rc comes
    // extended.
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_CONSTRAINT:
            switch (ext) {
                case SQLITE_CONSTRAINT_PRIMARYKEY:
                case SQLITE_CONSTRAINT_UNIQUE:
                    return DbError(dberr::kDuplicateKey,
                                   "Valor duplicado en la clave principal o en un índice único (" +
                                       AfterColon(msg) + ")",
                                   msg);
                case SQLITE_CONSTRAINT_NOTNULL:
                    return DbError(dberr::kRequiredField,
                                   "El campo '" + AfterColon(msg) + "' no puede contener un valor Null", msg);
                case SQLITE_CONSTRAINT_CHECK:
                    return CheckError(msg);
                default:
                    return DbError(dberr::kInvalidArgument, "Restricción no cumplida: " + msg, msg);
            }
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError(dberr::kRecordLocked, "La base de datos está bloqueada por otro usuario", msg);
        case SQLITE_READONLY: {
            // The database file may be writable while its log or journal is not, and the user
            // needs to know which file to look at. The name is empty for a database without a
            // file, and then the general description is used.
            const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
            const std::string beside =
                file != nullptr && *file != '\0' ? UnwritableBesideFile(file) : std::string();
            if (!beside.empty())
                return DbError(dberr::kReadOnly,
                               "La base de datos es de solo lectura: no se puede grabar el archivo '" +
                                   beside + "' que la acompaña",
                               msg);
            return DbError(dberr::kReadOnly, "La base de datos es de solo lectura", msg);
        }
        case SQLITE_IOERR:
            return DbError(dberr::kDiskError, "Error de disco o de red", msg);
        case SQLITE_FULL:
            return DbError(dberr::kDiskFull, "No hay espacio suficiente en el disco", msg);
        case SQLITE_CORRUPT:
            return DbError(dberr::kCorrupt, "La base de datos está dañada", msg);
        case SQLITE_NOTADB:
            return DbError(dberr::kUnrecognizedFormat, "Formato de base de datos no reconocido", msg);
        case SQLITE_CANTOPEN:
            return DbError(dberr::kFileNotFound, "No se puede abrir el archivo de la base de datos", msg);
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return DbError(dberr::kFileLocked, "No tiene permiso para usar la base de datos", msg);
        default:
            break;
    }
    // What is left is told apart by message alone, since SQLite reports a missing table and a
    // missing column with the same general code. The search uses the lowered copy, but names are
    // cut from msg to keep their letter case.
    const std::string lower = ToLowerAscii(msg);
    if (lower.rfind("no such table: ", 0) == 0) {
        // 15 is the length of "no such table: ". SQLite may qualify the name, so "no such table:
        // main.CAB" is shown as CAB.
        std::string t = msg.substr(15);
        if (t.rfind("main.", 0) == 0) t.erase(0, 5);
        return DbError(dberr::kTableNotFound, "No se encuentra la tabla '" + t + "'", msg);
    }
    if (lower.rfind("no such column: ", 0) == 0) {
        return DbError(dberr::kUnknownColumn, "Columna desconocida en la sentencia: " + msg.substr(16), msg);
    }
    if (lower.rfind("table ", 0) == 0 && lower.find(" already exists") != std::string::npos) {
        // In "table CAB already exists" the name starts at 6 and the suffix at 9, so 9 - 6 = 3
        // characters are taken.
        std::string t = msg.substr(6, lower.find(" already exists") - 6);
        return DbError(dberr::kTableExists, "La tabla '" + Dequote(t) + "' ya existe", msg);
    }
    if (lower.rfind("index ", 0) == 0 && lower.find(" already exists") != std::string::npos) {
        std::string t = msg.substr(6, lower.find(" already exists") - 6);
        return DbError(dberr::kIndexExists, "El índice '" + Dequote(t) + "' ya existe", msg);
    }
    return DbError(dberr::kInvalidArgument, "Error de la base de datos: " + msg, msg);
}

void Throw(sqlite3* db, int rc) {
    throw MakeError(db, rc);
}

// ---- values -------------------------------------------------------------------------------

void BindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Value& v, bool copyText) {
    int rc = SQLITE_OK;
    switch (v.Type()) {
        case ValueType::Empty:
        case ValueType::Null:
            // An unset value is stored as NULL, just as an explicit Null is.
            rc = sqlite3_bind_null(stmt, index);
            break;
        case ValueType::Integer:
            rc = sqlite3_bind_int64(stmt, index, v.AsInt64());
            break;
        case ValueType::Double:
            rc = sqlite3_bind_double(stmt, index, v.AsDouble());
            break;
        // With copyText false SQLite keeps a pointer into v, so v must outlive the binding
        // unchanged: until the parameter is bound again or cleared, or the statement is finalized.
        case ValueType::Text:
            rc = sqlite3_bind_text(stmt, index, v.AsText().data(), static_cast<int>(v.AsText().size()),
                                   copyText ? SQLITE_TRANSIENT : SQLITE_STATIC);
            break;
        case ValueType::Date: {
            const std::string iso = DateToIso(v.AsDate());
            // The text is a local that dies with this block, so SQLite copies it whatever copyText
            // says.
            rc = sqlite3_bind_text(stmt, index, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Boolean:
            // True is written as -1, so a statement that compares the column with 1 would not find
            // it. ReadColumn takes a number other than zero as true.
            rc = sqlite3_bind_int(stmt, index, v.AsBool() ? -1 : 0);
            break;
    }
    Check(db, rc);
}

// Demands an exact count before binding anything. SQLite itself would read a missing parameter as
// NULL, and the statement would quietly match no rows or store a NULL.
void BindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Value>& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (static_cast<int>(params.size()) < expected) {
        throw DbError(dberr::kUnknownColumn, "Pocos parámetros. Se esperaba " + std::to_string(expected) +
                                                 ", se recibieron " + std::to_string(params.size()));
    }
    if (static_cast<int>(params.size()) > expected) {
        throw DbError(dberr::kInvalidArgument, "Demasiados parámetros. Se esperaba " +
                                                   std::to_string(expected) + ", se recibieron " +
                                                   std::to_string(params.size()));
    }
    // SQLite numbers parameters from 1 and the vector counts from 0.
    for (int i = 0; i < expected; ++i) BindValue(db, stmt, i + 1, params[static_cast<std::size_t>(i)]);
}

namespace {

// t must be the type read before any conversion, because SQLite leaves sqlite3_column_type
// undefined once a getter has converted the cell.
Value ReadRaw(sqlite3_stmt* s, int i, int t) {
    switch (t) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, i)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(s, i));
        case SQLITE_TEXT: {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            // The length is asked for after the text, so it counts the bytes of the UTF-8 form
            // just fetched. Passing it also keeps text that contains a zero byte whole.
            return Value(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))));
        }
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_column_blob(s, i));
            // SQLite gives a null pointer for a blob of no bytes, and std::string must not be
            // built from one.
            return Value(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, i))));
        }
        default:
            return Value::Null();
    }
}

}  // namespace

// SQLite lets a column hold a value of another kind than its declaration, so the declared type
// steers the conversion and the stored kind decides whether it is possible. A value that does not
// fit comes back as stored rather than raising an error. Without a type, the stored kind alone
// decides.
Value ReadColumn(sqlite3_stmt* s, int i, std::optional<FieldType> type) {
    const int t = sqlite3_column_type(s, i);
    if (t == SQLITE_NULL) return Value::Null();
    if (!type) return ReadRaw(s, i, t);
    switch (*type) {
        case FieldType::Text:
        case FieldType::Memo:
            // A number stored in a text column is rendered as text, so callers see one value type
            // there.
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Value(ReadRaw(s, i, t).Text());
            return ReadRaw(s, i, t);
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
            return ReadRaw(s, i, t);
        case FieldType::Single:
        case FieldType::Double:
        case FieldType::Currency:
            // A whole number may be stored as an integer; 5 is read here as the double 5.0, so
            // arithmetic and formatting do not depend on how it was stored.
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Value(sqlite3_column_double(s, i));
            return ReadRaw(s, i, t);
        case FieldType::Date:
            if (t == SQLITE_TEXT) {
                auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                std::string_view text(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
                // Text that is no ISO date falls through and is returned as text, which leaves the
                // stored content visible.
                if (auto d = DateFromIso(text)) return Value(*d);
            }
            return ReadRaw(s, i, t);
        case FieldType::Boolean:
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return Value(sqlite3_column_double(s, i) != 0);
            return ReadRaw(s, i, t);
        case FieldType::LongBinary:
            return ReadRaw(s, i, t);
    }
    return ReadRaw(s, i, t);
}

// The writing counterpart of ReadColumn: it gives a value the form its column stores. Missing
// values become Null whatever the type, so the Required rule is not tested here; nor is a text's
// width or the narrower range of a Byte or Integer column. A value that cannot be converted raises
// 3421.
Value CoerceForColumn(Value v, FieldType type) {
    if (v.IsMissing()) return Value::Null();
    auto mismatch = [] { return DbError(dberr::kTypeConversion, "Error de conversión de tipo de datos"); };
    try {
        switch (type) {
            case FieldType::Text:
            case FieldType::Memo:
                return v.Type() == ValueType::Text ? std::move(v) : Value(v.Text());
            case FieldType::LongBinary:
                return v;
            case FieldType::Byte:
            case FieldType::Integer:
            case FieldType::Long: {
                if (v.Type() == ValueType::Integer) return v;
                const double d = std::nearbyint(v.ToDouble());  // halves to the even neighbour
                // Written as a negation so that NaN, which fails each comparison, is refused too.
                // The limit lies just below 2^63 (about 9.223e18), which keeps the cast below
                // defined.
                if (!(std::fabs(d) < 9.2e18)) {
                    throw DbError(dberr::kNumericOverflow, "Desbordamiento del campo numérico");
                }
                return Value(static_cast<std::int64_t>(d));
            }
            case FieldType::Single:
                // Going through float drops the digits a Single cannot hold, so 0.1 is stored as
                // about 0.100000001490116.
                return Value(static_cast<double>(static_cast<float>(v.ToDouble())));
            case FieldType::Double:
                return v.Type() == ValueType::Double ? v : Value(v.ToDouble());
            case FieldType::Currency:
                // Keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is stored as
                // 1.2346.
                return Value(std::nearbyint(v.ToDouble() * 10000.0) / 10000.0);
            case FieldType::Date:
                return Value(v.ToDate());
            case FieldType::Boolean:
                return Value(v.ToBool());
        }
    } catch (const TypeMismatchError&) {
        throw mismatch();
    }
    return v;
}

// ---- CREATE TABLE parsing -------------------------------------------------------------------

namespace {

// raw is a view into the lexed text, delimiters included, so tokens must not outlive that text.
// pos is the byte offset of raw there, which lets callers cut or insert in the text itself.
struct Token {
    enum Kind { Word, Quoted, String, Punct, Other } kind;
    std::string_view raw;
    std::size_t pos;
};

// Drops blanks and comments and reports no errors. Punctuation comes one character at a time, so
// "||" and "<=" are two tokens each; digits count as words, so 1.5 gives three tokens. Bytes from
// 0x80 up belong to words, which keeps accented names in one piece.
std::vector<Token> Lex(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            // A comment or quotation left open runs to the end of the text instead of failing.
            i = e == std::string_view::npos ? s.size() : e + 2;
        } else if (c == '"' || c == '`' || c == '\'' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            while (j < s.size()) {
                if (s[j] == close) {
                    // A doubled quote is part of the token: 'it''s' stays one token. Brackets have
                    // no such escape.
                    if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const std::size_t end = j < s.size() ? j + 1 : s.size();
            out.push_back({c == '\'' ? Token::String : Token::Quoted, s.substr(i, end - i), i});
            i = end;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' ||
                                    s[j] == '$' || static_cast<unsigned char>(s[j]) >= 0x80))
                ++j;
            out.push_back({Token::Word, s.substr(i, j - i), i});
            i = j;
        } else {
            out.push_back({Token::Punct, s.substr(i, 1), i});
            ++i;
        }
    }
    return out;
}

// A quoted token does not match, so a column written as "PRIMARY" or [CHECK] is still taken for a
// column.
bool IsKeyword(const Token& t, std::string_view kw) {
    return t.kind == Token::Word && utf8::EqualNoCase(t.raw, kw);
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Column names of a parenthesised list starting at tokens[i] == "(".
std::vector<std::string> ColumnList(const std::vector<Token>& t, std::size_t i) {
    std::vector<std::string> cols;
    if (i >= t.size() || t[i].raw != "(") return cols;
    // Takes the first name after each comma and skips what follows it: (RUC COLLATE NOCASE,
    // PERIODO DESC) gives RUC and PERIODO. Without the skip, NOCASE and DESC would count as
    // columns.
    bool expectName = true;
    for (++i; i < t.size() && t[i].raw != ")"; ++i) {
        if (t[i].raw == ",") {
            expectName = true;
        } else if (expectName && (t[i].kind == Token::Word || t[i].kind == Token::Quoted)) {
            cols.push_back(Dequote(t[i].raw));
            expectName = false;
        }
    }
    return cols;
}

}  // namespace

// Splits the text between the first "(" and its matching ")" into columns and constraints, kept as
// written. Returns false when there is no such pair, and then def is untouched, because its
// members are set after both ends are found.
bool ParseCreateTable(std::string_view sql, TableDef& def) {
    const auto tokens = Lex(sql);
    std::size_t open = 0;
    while (open < tokens.size() && tokens[open].raw != "(") ++open;
    if (open == tokens.size()) return false;
    // Items separated by top-level commas.
    std::vector<std::pair<std::size_t, std::size_t>> items;  // token ranges [first, last)
    int depth = 0;
    std::size_t start = open + 1, close = tokens.size();
    // Commas inside nested parentheses do not split: (A TEXT(3), B INT, PRIMARY KEY (A,B)) gives
    // three items, as the comma between A and B is met at depth 1.
    for (std::size_t i = open + 1; i < tokens.size(); ++i) {
        const auto& r = tokens[i].raw;
        if (tokens[i].kind != Token::Punct) continue;
        if (r == "(") {
            ++depth;
        } else if (r == ")") {
            if (depth == 0) {
                items.emplace_back(start, i);
                close = i;
                break;
            }
            --depth;
        } else if (r == "," && depth == 0) {
            items.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (close == tokens.size()) return false;
    // What follows the closing parenthesis, such as WITHOUT ROWID, is kept as written.
    def.tail = std::string(TrimView(sql.substr(tokens[close].pos + 1)));
    def.columnSql.clear();
    def.constraintSql.clear();
    def.primaryKey = {};
    def.primaryKeyIsTableConstraint = true;
    for (auto [first, last] : items) {
        if (first >= last) continue;
        const std::size_t from = tokens[first].pos;
        // last is the index of the comma or ")" that ends the item, so this token exists even for
        // the final item.
        const std::size_t to = tokens[last].pos;
        const std::string text(TrimView(sql.substr(from, to - from)));
        const Token& head = tokens[first];
        const bool isConstraint = IsKeyword(head, "CONSTRAINT") || IsKeyword(head, "PRIMARY") ||
                                  IsKeyword(head, "UNIQUE") || IsKeyword(head, "CHECK") ||
                                  IsKeyword(head, "FOREIGN");
        if (isConstraint) {
            // k steps over "CONSTRAINT name" when present: in CONSTRAINT PK_DET PRIMARY KEY (...)
            // it moves from first to first + 2, where PRIMARY stands. A key without a name gets
            // "PrimaryKey".
            std::size_t k = first;
            std::string name;
            if (IsKeyword(head, "CONSTRAINT") && k + 1 < last) {
                name = Dequote(tokens[k + 1].raw);
                k += 2;
            }
            if (k + 1 < last && IsKeyword(tokens[k], "PRIMARY") && IsKeyword(tokens[k + 1], "KEY")) {
                def.primaryKey.name = name.empty() ? "PrimaryKey" : name;
                def.primaryKey.columns = ColumnList(tokens, k + 2);
            } else {
                // The primary key is left out of this list and lives in def.primaryKey alone, so
                // code that writes the table again must add it from there.
                def.constraintSql.push_back(text);
            }
        } else {
            // SQLite wants columns before table constraints, so an item's index here is the
            // column's position in the table; Connection::Table relies on that match.
            def.columnSql.push_back(text);
            // Starts after the column's name. The key clause stays inside the column's own text,
            // and primaryKeyIsTableConstraint = false tells that it must not be written a second
            // time.
            for (std::size_t k = first + 1; k + 1 < last; ++k) {
                if (IsKeyword(tokens[k], "PRIMARY") && IsKeyword(tokens[k + 1], "KEY")) {
                    def.primaryKey.name = "PrimaryKey";
                    def.primaryKey.columns = {Dequote(head.raw)};
                    def.primaryKeyIsTableConstraint = false;
                }
            }
        }
    }
    return true;
}

// Gives a form for comparing, not for running: words run together without blanks, comments are
// gone and case is lowered outside string literals. CHECK ( Length(Cod) > 0 ) becomes
// check(length(cod)>0).
std::string NormalizedSql(std::string_view sql) {
    std::string norm;
    for (const auto& t : Lex(sql)) norm += t.kind == Token::String ? std::string(t.raw) : ToLowerAscii(t.raw);
    return norm;
}

// Knows four ways to write the rule, each with four ways to quote the name. Another wording of the
// same rule gives false, and the field is then reported as allowing "", so new table definitions
// should keep to these forms.
bool HasZeroLengthCheck(std::string_view columnSql, std::string_view name) {
    const std::string norm = NormalizedSql(columnSql);
    const std::string n = ToLowerAscii(name);
    for (const std::string& q : {"\"" + n + "\"", n, "[" + n + "]", "`" + n + "`"}) {
        for (const std::string& form : {"check(length(" + q + ")>0)", "check(" + q + "<>'')",
                                        "check(" + q + "!='')", "check(length(" + q + ")>=1)"}) {
            if (norm.find(form) != std::string::npos) return true;
        }
    }
    return false;
}

// ---- letter case of compared texts ----------------------------------------------------------

// The original compared every text without regard to letter case. SQLite compares a column by
// its own collation (text columns are NOCASE), but a function's result, a join with ||, a CASE
// and a value left of IN by BINARY, even over NOCASE columns: `trim(x) = ?`, `mid(x,1,3) IN
// (...)`, `GROUP BY ucase(x)` would miss rows that differ in case. The rule: every statement
// reaches SQLite with COLLATE NOCASE after each call of a function that gives text, after each
// CASE, inside each || and after a parameter or literal left of IN. A collation on an operand
// carries up to the comparison (and to IN, GROUP BY, ORDER BY, DISTINCT, min and max); numbers
// still compare as numbers; an explicit COLLATE (COLLATE BINARY for an exact match) is kept;
// LIKE ignores collations and folds ASCII letters itself. A case-insensitive "BINARY" is no
// way: SQLite registers it but still compares constants, index keys and groups byte by byte.
// Not covered: a scalar subquery takes no collation from inside it; a comparison with one
// writes COLLATE NOCASE itself.

namespace {

constexpr std::string_view kNoCase = " COLLATE NOCASE";
constexpr std::string_view kJoinNoCase = "'' COLLATE NOCASE||";  // follows a ||: a || '' ... || b

// Functions whose result may be a text (SQLite's and the original dialect's).
constexpr std::string_view kTextFunctions[] = {
    "trim",  "ltrim",  "rtrim",    "substr", "substring", "mid",    "upper",        "lower",
    "ucase", "lcase",  "replace",  "concat", "cstr",      "format", "printf",       "nz",
    "iif",   "ifnull", "coalesce", "nullif", "min",       "max",    "group_concat",
};

// A function missing from this list has its result compared byte by byte, so one added to
// RegisterFunctions that returns text belongs here as well. val and len are absent because they
// return numbers.
bool IsTextFunction(std::string_view word) {
    for (auto f : kTextFunctions) {
        if (utf8::EqualNoCase(word, f)) return true;
    }
    return false;
}

// Whether a word before "(" names a table there (CREATE TABLE max (...), INSERT INTO nz (...)).
bool NamesTable(const Token& t) {
    // Without this test COLLATE would be put after the table's column list, which is a syntax
    // error.
    for (auto kw : {"TABLE", "INTO", "FROM", "JOIN", "UPDATE", "VIEW"}) {
        if (IsKeyword(t, kw)) return true;
    }
    return false;
}

}  // namespace

// Works in two passes: the tokens are scanned for places to insert, then the text is copied with
// the insertions. Positions thus refer to the unchanged sql throughout, and literals and comments
// are not altered.
std::string WithTextWithoutCase(std::string_view sql) {
    const auto t = Lex(sql);
    std::vector<std::pair<std::size_t, std::string_view>> inserts;  // position in sql, text
    // COLLATE NOCASE after t[last], the last token of an operand.
    auto afterOperand = [&](std::size_t last) {
        // An explicit COLLATE wins. FILTER and OVER still belong to the call, so a collation
        // placed before them would break the syntax.
        if (last + 1 < t.size() && (IsKeyword(t[last + 1], "COLLATE") || IsKeyword(t[last + 1], "FILTER") ||
                                    IsKeyword(t[last + 1], "OVER")))
            return;
        inserts.emplace_back(t[last].pos + t[last].raw.size(), kNoCase);
    };
    int openCases = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The two bars must touch to be a join; a single one is the bitwise operator. a||b becomes
        // a||'' COLLATE NOCASE||b, and the second bar is skipped so that it is not examined again.
        if (t[i].kind == Token::Punct && t[i].raw == "|" && i + 1 < t.size() && t[i + 1].raw == "|" &&
            t[i + 1].pos == t[i].pos + 1) {
            inserts.emplace_back(t[i + 1].pos + 1, kJoinNoCase);
            ++i;
        } else if (IsKeyword(t[i], "IN") && i > 0) {
            // IN takes its collation from the left alone: a value there gets one too.
            std::size_t k = IsKeyword(t[i - 1], "NOT") && i > 1 ? i - 2 : i - 1;
            // A named parameter is two touching tokens: :ruc is ":" and "ruc", and ?1 is "?" and
            // "1". A column left of IN is passed over, since it brings its own collation.
            const bool param =
                t[k].raw == "?" || (t[k].kind == Token::Word && k > 0 && t[k - 1].pos + 1 == t[k].pos &&
                                    std::string_view("?:@$").find(t[k - 1].raw) != std::string_view::npos);
            if (t[k].kind == Token::String || param) afterOperand(k);
        } else if (IsKeyword(t[i], "CASE")) {
            // Counting open CASEs separates their END from the END that closes a trigger body or a
            // transaction, which must stay bare.
            ++openCases;
        } else if (IsKeyword(t[i], "END") && openCases > 0) {
            --openCases;
            afterOperand(i);
        } else if (t[i].kind == Token::Word && i + 1 < t.size() && t[i + 1].raw == "(" &&
                   IsTextFunction(t[i].raw) && !(i > 0 && NamesTable(t[i - 1]))) {
            // Finds the parenthesis that closes this call. i itself moves on by one token, so
            // nested calls get their own turn: ucase(trim(x)) becomes ucase(trim(x) COLLATE
            // NOCASE) COLLATE NOCASE.
            int depth = 0;
            for (std::size_t j = i + 1; j < t.size(); ++j) {
                if (t[j].kind != Token::Punct) continue;
                if (t[j].raw == "(") ++depth;
                if (t[j].raw == ")" && --depth == 0) {
                    afterOperand(j);
                    break;
                }
            }
        }
    }
    if (inserts.empty()) return std::string(sql);
    // Nested calls are found from the outside in, so positions arrive out of order: ucase(trim(x))
    // gives 14 and then 13. The copy below needs them ascending, or pos - from would wrap around.
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    out.reserve(sql.size() + inserts.size() * kNoCase.size());
    std::size_t from = 0;
    for (auto [pos, text] : inserts) {
        out.append(sql.substr(from, pos - from));
        out.append(text);
        from = pos;
    }
    out.append(sql.substr(from));
    return out;
}

// SQLite usually names a result column without an alias after its expression, which by then
// contains the inserted text. Removing it gives the name the caller wrote.
std::string NameAsWritten(std::string_view name) {
    std::string s(name);
    // The longer text goes first because it contains the shorter; the other way round, the quotes
    // and bars of a join would stay in the name.
    for (auto added : {kJoinNoCase, kNoCase}) {
        for (auto p = s.find(added); p != std::string::npos; p = s.find(added, p)) s.erase(p, added.size());
    }
    return s;
}

// ---- connection ---------------------------------------------------------------------------

Connection::Connection(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Connection::~Connection() {
    Close();
}

sqlite3* Connection::Db() const {
    // Acquire comes through here, so work on a closed connection raises 3420 instead of passing
    // SQLite a null handle.
    if (!db_) throw DbError(dberr::kObjectClosed, "La base de datos está cerrada");
    return db_;
}

// May be called again without effect. The idle statements are finalized here because no one else
// holds them.
void Connection::Close() {
    if (!db_) return;
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
    idle_.clear();
    tables_.clear();
    // Statements still held by open recordsets keep the connection until they are finalized.
    sqlite3_close_v2(db_);
    // The null handle also tells Release to finalize statements that come back later instead of
    // storing them.
    db_ = nullptr;
}

sqlite3_stmt* Connection::Acquire(std::string_view sql) {
    sqlite3* db = Db();
    // After a failure that made SQLite roll the whole transaction back (disk full, I/O error,
    // OR ROLLBACK), further statements would commit one by one: refuse them instead.
    if (transactionDepth > 0 && sqlite3_get_autocommit(db))
        throw DbError(dberr::kInvalidArgument, "La transacción fue anulada por el motor de base de datos");
    // The key is the caller's text, so a hit skips both the rewriting and the preparation. The
    // entry leaves the cache while in use: a nested run of the same text gets a statement of its
    // own and does not disturb the rows being read.
    if (auto it = idle_.find(std::string(sql)); it != idle_.end()) {
        sqlite3_stmt* s = it->second;
        idle_.erase(it);
        return s;
    }
    const std::string text = WithTextWithoutCase(sql);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) Throw(db, rc);
    // SQLite reports success with a null statement for text that holds nothing but blanks or
    // comments.
    if (!stmt) throw DbError(dberr::kInvalidArgument, "La sentencia SQL está vacía");
    if (tail && !TrimView(std::string_view(tail, static_cast<std::size_t>(text.data() + text.size() - tail)))
                     .empty()) {
        // A trailing ";" alone is fine; a second statement is not.
        std::string_view rest(tail, static_cast<std::size_t>(text.data() + text.size() - tail));
        bool onlySemicolons = true;
        // Lex drops comments, so "SELECT 1;; -- end" passes while "SELECT 1; SELECT 2" is refused.
        // tail points into the rewritten text, which must still be alive here.
        for (const auto& t : Lex(rest)) onlySemicolons = onlySemicolons && t.raw == ";";
        if (!onlySemicolons) {
            // Nobody owns the statement yet, so it would leak if the error were thrown first.
            sqlite3_finalize(stmt);
            throw DbError(dberr::kInvalidArgument, "La sentencia contiene más de una instrucción");
        }
    }
    return stmt;
}

// Takes the statement back under the text given to Acquire; another text would later hand it out
// for the wrong SQL. A statement that outlived Close is finalized, which lets SQLite free the
// connection after the last one.
void Connection::Release(std::string_view sql, sqlite3_stmt* stmt) noexcept {
    if (!stmt) return;
    if (!db_) {
        sqlite3_finalize(stmt);
        return;
    }
    // The reset ends the statement's read, which would otherwise keep its lock while idle.
    // Clearing the bindings drops pointers to texts bound without a copy, whose owners may be
    // gone.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    try {
        std::string key(sql);
        // Nested runs of one text bring back several statements; one is kept.
        if (idle_.count(key)) {
            sqlite3_finalize(stmt);
            return;
        }
        // Bounds the cache at 200 statements. The one dropped is whichever the container lists
        // first, not the least recently used.
        if (idle_.size() >= 200) {
            sqlite3_finalize(idle_.begin()->second);
            idle_.erase(idle_.begin());
        }
        idle_.emplace(std::move(key), stmt);
    } catch (...) {
        // Out of memory while storing: the statement is given up, as this method must not throw.
        sqlite3_finalize(stmt);
    }
}

bool Stmt::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(stmt_);
    // The error is built before the reset, since later calls on the connection may replace its
    // message. The reset then releases what the failed statement held.
    DbError e = MakeError(db, rc);
    sqlite3_reset(stmt_);
    throw e;
}

int Connection::SchemaVersion() {
    // SQLite changes this number with each change of the schema, including one made by another
    // connection, so a cached definition can be checked without reading it again.
    Stmt s(*this, "PRAGMA schema_version");
    return s.Step() ? sqlite3_column_int(s, 0) : 0;
}

// Returns null when there is no such table; a miss is not cached. The shared pointer lets a caller
// go on using a definition after the cache has been cleared.
std::shared_ptr<const TableDef> Connection::Table(std::string_view name) {
    const int version = SchemaVersion();
    if (version != tablesVersion_) {
        tables_.clear();
        tablesVersion_ = version;
    }
    if (auto it = tables_.find(name); it != tables_.end()) return it->second;

    auto def = std::make_shared<TableDef>();
    {
        // sqlite_master lists the main database's tables; a temporary table is not found here.
        Stmt s(*this, "SELECT name, sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
        sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (!s.Step()) return nullptr;
        def->name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        auto sql = sqlite3_column_text(s, 1);
        def->createSql = sql ? reinterpret_cast<const char*>(sql) : "";
    }
    const bool parsed = ParseCreateTable(def->createSql, *def);
    std::vector<std::pair<int, std::string>> keyOrder;
    {
        Stmt s(*this, "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
        sqlite3_bind_text(s, 1, def->name.data(), static_cast<int>(def->name.size()), SQLITE_TRANSIENT);
        while (s.Step()) {
            FieldInfo f;
            f.ordinal = sqlite3_column_int(s, 0);
            f.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            auto type = sqlite3_column_text(s, 2);
            f.declaredType = type ? reinterpret_cast<const char*>(type) : "";
            f.type = FieldTypeFromDeclared(f.declaredType);
            f.required = sqlite3_column_int(s, 3) != 0;
            auto dflt = sqlite3_column_text(s, 4);
            f.defaultValue = dflt ? reinterpret_cast<const char*>(dflt) : "";
            // pk is the column's place in the key counted from 1, and 0 outside it. For PRIMARY
            // KEY (PERIODO, DOC_ID_D) in a table that starts with DOC_ID_D the pairs are (2,
            // DOC_ID_D) and (1, PERIODO), and the sort below restores the key's own order.
            if (const int pk = sqlite3_column_int(s, 5); pk > 0) keyOrder.emplace_back(pk, f.name);
            f.size = DefaultFieldSize(f.type);
            if (f.type == FieldType::Text) {
                auto p = f.declaredType.find('(');
                if (p != std::string::npos) {
                    // atoi stops at the ")", so a declared size of (11) gives 11. Zero or
                    // something that is no number leaves the type's default size.
                    const int n = std::atoi(f.declaredType.c_str() + p + 1);
                    if (n > 0) f.size = n;
                }
            }
            const bool text = f.type == FieldType::Text || f.type == FieldType::Memo;
            const auto idx = static_cast<std::size_t>(f.ordinal);
            f.allowZeroLength = text && !(parsed && idx < def->columnSql.size() &&
                                          HasZeroLengthCheck(def->columnSql[idx], f.name));
            def->fields.push_back(std::move(f));
        }
    }
    if (!keyOrder.empty()) {
        std::sort(keyOrder.begin(), keyOrder.end());
        def->primaryKey.columns.clear();
        for (auto& [order, col] : keyOrder) def->primaryKey.columns.push_back(col);
        if (def->primaryKey.name.empty()) def->primaryKey.name = "PrimaryKey";
    } else {
        def->primaryKey = {};
    }
    if (!parsed || def->columnSql.size() != def->fields.size()) def->columnSql.clear();
    tables_.emplace(def->name, def);
    return def;
}

}  // namespace qz::detail
