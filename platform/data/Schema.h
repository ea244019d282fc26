// Column types and table layouts of the shared database.
//
// Canonical column declarations (installation schema and CreateTableSql write exactly these;
// Database::Fields reads the metadata back from them; names are double-quoted):
//   Text(n)   "c" TEXT(n) COLLATE NOCASE [NOT NULL] CHECK(length("c")<=n) [CHECK(length("c")>0)]
//   Memo      "c" LONGTEXT COLLATE NOCASE [NOT NULL] [CHECK(length("c")>0)]
//   Byte      "c" TINYINT [NOT NULL] CHECK("c" BETWEEN 0 AND 255)
//   Integer   "c" SMALLINT [NOT NULL] CHECK("c" BETWEEN -32768 AND 32767)
//   Long      "c" INT [NOT NULL] CHECK("c" BETWEEN -2147483648 AND 2147483647)
//             (also the DDL's `integer`, which is 32 bits wide)
//   Single    "c" FLOAT [NOT NULL]          Double  "c" DOUBLE [NOT NULL]
//   Currency  "c" CURRENCY [NOT NULL]       Date    "c" DATETIME [NOT NULL]
//   Boolean   "c" BIT [NOT NULL]
//   [DEFAULT x] stands right after [NOT NULL] when a column has a default value.
// Primary key, as a table constraint after the columns:
//   CONSTRAINT "PK_<table>" PRIMARY KEY ("a","b",...)
// The second CHECK of a text column is present when the column does not allow the empty text
// (AllowZeroLength off). It is written with length() rather than "c"<>'' because SQLite
// reports a failed CHECK by its text unless that text starts with a quote: the form used keeps
// "text too long" (3163), "empty text" (3315) and "number out of range" (3349) apart.
// Dates are stored as text "yyyy-mm-dd hh:nn:ss"; booleans as -1 (True) and 0 (False).
// Declared type names are kept, so PRAGMA table_info shows them; INT (not INTEGER) keeps a
// one-column key from becoming SQLite's row id.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The original engine's field type numbers.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16 bits
    Long = 4,     // 32 bits
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;                 // text: its width in characters; other types: their width in bytes
    bool required = false;        // NOT NULL
    bool allowZeroLength = true;  // text and memo only; always false for other types
    int ordinal = 0;              // position in the table, from 0
    std::string defaultValue;     // SQL text of the default, empty when there is none
    std::string declaredType;     // as the table declares it ("TEXT(15)"); informative only

    // Compares what the field is; the declared type name is left out.
    friend bool operator==(const FieldInfo& a, const FieldInfo& b) {
        return a.name == b.name && a.type == b.type && a.size == b.size && a.required == b.required &&
               a.allowZeroLength == b.allowZeroLength && a.ordinal == b.ordinal &&
               a.defaultValue == b.defaultValue;
    }
};

struct PrimaryKeyInfo {
    std::string name;                  // constraint name; "PrimaryKey" for an unnamed key
    std::vector<std::string> columns;  // in key order; empty when the table has no key
    bool Exists() const { return !columns.empty(); }

    friend bool operator==(const PrimaryKeyInfo&, const PrimaryKeyInfo&) = default;
};

// For test output and logs.
std::ostream& operator<<(std::ostream& os, const FieldInfo& f);
std::ostream& operator<<(std::ostream& os, const PrimaryKeyInfo& k);

// Convenience makers for layouts written in code.
FieldInfo TextField(std::string name, int width, bool required = false, bool allowZeroLength = false);
FieldInfo MemoField(std::string name, bool required = false, bool allowZeroLength = true);
FieldInfo NumberField(std::string name, FieldType type, bool required = false);

// `"name"` with embedded double quotes doubled.
std::string QuoteIdentifier(std::string_view name);

// The canonical declaration of one column (see the top of this file).
std::string ColumnSql(const FieldInfo& field);

// CREATE TABLE with the canonical columns in order and, when `key` has columns, its key.
std::string CreateTableSql(std::string_view table, const std::vector<FieldInfo>& fields,
                           const PrimaryKeyInfo& key = {});

// Type of a declared SQL type name ("TEXT(15)" -> Text, "TINYINT" -> Byte, "BIT" -> Boolean...).
FieldType FieldTypeFromDeclared(std::string_view declaredType);

}  // namespace qz
