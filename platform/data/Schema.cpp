/*
 * Turns field and key descriptions into the SQL that creates a table, and maps declared type names
 * back to field types. CreateTableSql calls ColumnSql for each field, and names go through
 * QuoteIdentifier on the way. The type words ColumnSql writes are all known to
 * FieldTypeFromDeclared, so a column created here reads back as the type it was made with. Lengths
 * and integer ranges are written as CHECK constraints, because SQLite does not enforce them from
 * the declared type.
 */
#include "platform/data/Schema.h"

#include <ostream>

#include "platform/data/Internal.h"

namespace qz {

namespace {

// Bytes for the fixed-size types, characters for Text, and 0 for types without a set limit.
int DefaultSize(FieldType t) {
    switch (t) {
        case FieldType::Boolean:
        case FieldType::Byte:
            return 1;
        case FieldType::Integer:
            return 2;
        case FieldType::Long:
        case FieldType::Single:
            return 4;
        case FieldType::Currency:
        case FieldType::Double:
        case FieldType::Date:
            return 8;
        case FieldType::Text:
            return 255;
        case FieldType::LongBinary:
        case FieldType::Memo:
            return 0;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

bool IsTextType(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

}  // namespace

FieldInfo TextField(std::string name, int width, bool required, bool allowZeroLength) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldType::Text;
    // Stored as given; ColumnSql turns a width of zero or less into 255.
    f.size = width;
    f.required = required;
    f.allowZeroLength = allowZeroLength;
    return f;
}

// Leaves size at its initial value, since ColumnSql puts no length limit on a Memo.
FieldInfo MemoField(std::string name, bool required, bool allowZeroLength) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldType::Memo;
    f.required = required;
    f.allowZeroLength = allowZeroLength;
    return f;
}

FieldInfo NumberField(std::string name, FieldType type, bool required) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.size = DefaultSize(type);
    f.required = required;
    // Has no effect on the SQL, where the empty-text check is added for Text and Memo alone.
    f.allowZeroLength = false;
    return f;
}

// Doubles inner quotes, so a"b becomes "a""b". Names with spaces or reserved words thus stay one
// identifier.
std::string QuoteIdentifier(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

// Builds one column definition. A required Text field n of size 20 that refuses empty text gives
// "n" TEXT(20) COLLATE NOCASE NOT NULL CHECK(length("n")<=20) CHECK(length("n")>0).
std::string ColumnSql(const FieldInfo& f) {
    const std::string q = QuoteIdentifier(f.name);
    std::string s = q;
    // Collected in the switch but added after NOT NULL and DEFAULT. A Null passes these checks,
    // because SQLite rejects a row only when the condition is false; NOT NULL is what keeps it
    // out.
    std::string range;
    switch (f.type) {
        case FieldType::Text: {
            const int width = f.size > 0 ? f.size : 255;
            // NOCASE makes comparisons on the column ignore the case of ASCII letters; accented
            // letters still differ by case.
            s += " TEXT(" + std::to_string(width) + ") COLLATE NOCASE";
            range = " CHECK(length(" + q + ")<=" + std::to_string(width) + ")";
            break;
        }
        case FieldType::Memo:
            s += " LONGTEXT COLLATE NOCASE";
            break;
        case FieldType::Byte:
            s += " TINYINT";
            range = " CHECK(" + q + " BETWEEN 0 AND 255)";
            break;
        case FieldType::Integer:
            s += " SMALLINT";
            range = " CHECK(" + q + " BETWEEN -32768 AND 32767)";
            break;
        case FieldType::Long:
            // The word matters: in SQLite a single INTEGER primary key becomes an alias of the row
            // id, while one declared INT remains an ordinary column.
            s += " INT";
            range = " CHECK(" + q + " BETWEEN -2147483648 AND 2147483647)";
            break;
        case FieldType::Single:
            s += " FLOAT";
            break;
        case FieldType::Double:
            s += " DOUBLE";
            break;
        case FieldType::Currency:
            s += " CURRENCY";
            break;
        case FieldType::Date:
            s += " DATETIME";
            break;
        case FieldType::Boolean:
            s += " BIT";
            break;
        case FieldType::LongBinary:
            s += " BLOB";
            break;
    }
    if (f.required) s += " NOT NULL";
    // The default goes in as raw SQL, so it must already be a valid expression; a text default has
    // to bring its own quotes.
    if (!f.defaultValue.empty()) s += " DEFAULT " + f.defaultValue;
    s += range;
    if (IsTextType(f.type) && !f.allowZeroLength) s += " CHECK(length(" + q + ")>0)";
    return s;
}

std::string CreateTableSql(std::string_view table, const std::vector<FieldInfo>& fields,
                           const PrimaryKeyInfo& key) {
    std::string s = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) s += ", ";
        s += ColumnSql(fields[i]);
    }
    if (key.Exists()) {
        // An unnamed key on table t is called PK_t. Key columns keep the order given, which is
        // also the order of the index behind the key.
        s += ", CONSTRAINT " + QuoteIdentifier(key.name.empty() ? "PK_" + std::string(table) : key.name) +
             " PRIMARY KEY (";
        for (std::size_t i = 0; i < key.columns.size(); ++i) {
            if (i) s += ",";
            s += QuoteIdentifier(key.columns[i]);
        }
        s += ")";
    }
    s += ")";
    return s;
}

FieldType FieldTypeFromDeclared(std::string_view declared) {
    std::string base = detail::ToUpperAscii(declared);
    // Drops the size, so "VARCHAR (20)" becomes "VARCHAR " and the trimming below leaves
    // "VARCHAR".
    if (auto p = base.find('('); p != std::string::npos) base.resize(p);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!base.empty() && base.front() == ' ') base.erase(0, 1);
    struct Name {
        const char* name;
        FieldType type;
    };
    // Whole names are matched before the substring rules, which would give other answers: LONGTEXT
    // would count as Text and DATETIME as Double.
    static constexpr Name kNames[] = {
        {"BIT", FieldType::Boolean},
        {"BOOLEAN", FieldType::Boolean},
        {"YESNO", FieldType::Boolean},
        {"LOGICAL", FieldType::Boolean},
        {"TINYINT", FieldType::Byte},
        {"BYTE", FieldType::Byte},
        {"SMALLINT", FieldType::Integer},
        {"SHORT", FieldType::Integer},
        {"INTEGER2", FieldType::Integer},
        {"INT", FieldType::Long},
        {"INTEGER", FieldType::Long},
        {"LONG", FieldType::Long},
        {"INTEGER4", FieldType::Long},
        {"COUNTER", FieldType::Long},
        {"CURRENCY", FieldType::Currency},
        {"MONEY", FieldType::Currency},
        {"FLOAT", FieldType::Single},
        {"SINGLE", FieldType::Single},
        {"FLOAT4", FieldType::Single},
        {"DOUBLE", FieldType::Double},
        {"REAL", FieldType::Double},
        {"FLOAT8", FieldType::Double},
        {"NUMBER", FieldType::Double},
        {"NUMERIC", FieldType::Double},
        {"DECIMAL", FieldType::Double},
        {"DATETIME", FieldType::Date},
        {"DATE", FieldType::Date},
        {"TIME", FieldType::Date},
        {"TIMESTAMP", FieldType::Date},
        {"TEXT", FieldType::Text},
        {"VARCHAR", FieldType::Text},
        {"CHAR", FieldType::Text},
        {"NVARCHAR", FieldType::Text},
        {"NCHAR", FieldType::Text},
        {"STRING", FieldType::Text},
        {"CHARACTER", FieldType::Text},
        {"ALPHANUMERIC", FieldType::Text},
        {"LONGTEXT", FieldType::Memo},
        {"MEMO", FieldType::Memo},
        {"NOTE", FieldType::Memo},
        {"CLOB", FieldType::Memo},
        {"BLOB", FieldType::LongBinary},
        {"LONGBINARY", FieldType::LongBinary},
        {"IMAGE", FieldType::LongBinary},
    };
    for (const auto& n : kNames) {
        if (base == n.name) return n.type;
    }
    // SQLite's affinity rules for anything else.
    if (base.find("INT") != std::string::npos) return FieldType::Long;
    // Tested after INT, as in SQLite, so a name holding both counts as an integer. "VARYING
    // CHARACTER" gets here and becomes Text.
    if (base.find("CHAR") != std::string::npos || base.find("CLOB") != std::string::npos ||
        base.find("TEXT") != std::string::npos)
        return FieldType::Text;
    // A column declared without a type has BLOB affinity in SQLite, hence the empty name.
    if (base.empty() || base.find("BLOB") != std::string::npos) return FieldType::LongBinary;
    // SQLite's REAL and NUMERIC cases both end here, for example "DOUBLE PRECISION".
    return FieldType::Double;
}

std::ostream& operator<<(std::ostream& os, const FieldInfo& f) {
    // The type is printed as its number in the enumeration, so reordering FieldType changes this
    // output.
    os << '{' << f.name << " type=" << static_cast<int>(f.type) << " size=" << f.size
       << (f.required ? " required" : "") << (f.allowZeroLength ? " allowZeroLength" : "")
       << " ordinal=" << f.ordinal;
    if (!f.defaultValue.empty()) os << " default=" << f.defaultValue;
    return os << '}';
}

std::ostream& operator<<(std::ostream& os, const PrimaryKeyInfo& k) {
    // A key PK_t on a and b prints as {PK_t: a b}.
    os << '{' << k.name << ':';
    for (const auto& c : k.columns) os << ' ' << c;
    return os << '}';
}

namespace detail {

// Makes the size table of the unnamed namespace available to other source files.
int DefaultFieldSize(FieldType t) {
    return DefaultSize(t);
}

}  // namespace detail

}  // namespace qz
