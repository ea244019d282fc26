// A recordset over the result of a SELECT, with the original's vocabulary: it moves, reads its
// fields by name or position, and (as an updatable dynaset) adds, edits and deletes rows.
//
// The rows are read when the recordset opens (and again on Requery), so RecordCount is always
// the full count and no statement stays open on the database. Rows added through AddNew/Update
// join the end of the recordset and are read back only when visited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DbError.h"
#include "platform/data/Schema.h"
#include "platform/data/Value.h"

namespace qz {

namespace detail {
class Connection;
}

enum class RecordsetType {
    Snapshot,  // read-only
    Dynaset,   // updatable when every column comes from one table
};

enum class EditState { None, Edit, AddNew };

// A row's position that stays valid until the recordset is requeried or closed.
struct RowBookmark {
    std::size_t row = static_cast<std::size_t>(-1);
    std::uint64_t generation = 0;
    friend bool operator==(const RowBookmark&, const RowBookmark&) = default;
};

class Recordset {
  public:
    // One field of the current row (or of the row being added or edited). Reads as a Value;
    // assigning to it sets the field: rs["cNumero"] = "0".
    class FieldRef {
      public:
        FieldRef(Recordset& rs, int index) : rs_(&rs), index_(index) {}
        Value Get() const { return rs_->Field(index_); }
        operator Value() const { return Get(); }
        FieldRef& operator=(Value v) {
            rs_->SetField(index_, std::move(v));
            return *this;
        }
        FieldRef& operator=(const FieldRef& other) { return *this = other.Get(); }
        FieldRef(const FieldRef&) = default;

        bool IsNull() const { return Get().IsNull(); }
        std::string Text() const { return Get().Text(); }
        double Val() const { return Get().Val(); }
        double ToDouble() const { return Get().ToDouble(); }
        std::int32_t ToLong() const { return Get().ToLong(); }
        bool ToBool() const { return Get().ToBool(); }
        friend bool operator==(const FieldRef& a, const Value& b) { return a.Get() == b; }

      private:
        Recordset* rs_;
        int index_;
    };

    Recordset();  // closed
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;
    RecordsetType Type() const;
    // True for a dynaset whose columns all come from one table.
    bool Updatable() const;
    // The table an updatable recordset writes to.
    const std::string& TableName() const;

    // Position. EOF is a macro of the C library, hence Eof/Bof.
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const;
    // 0-based position of the current row among the rows not deleted; -1 when there is none.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);

    // Columns.
    int FieldCount() const;
    const std::string& FieldName(int index) const;
    // The column's type when it is a column of a table; nothing for an expression.
    std::optional<FieldType> FieldTypeAt(int index) const;
    // Position of a field by name, without regard to letter case; -1 when there is none.
    int FieldIndex(std::string_view name) const;

    // Values of the current row, or of the row being added or edited. 3265 for an unknown
    // name, 3021 without a current row, 3167 on a deleted row.
    Value Fields(std::string_view name) const;
    Value Field(int index) const;
    FieldRef operator[](std::string_view name);
    FieldRef operator[](int index);
    FieldRef operator[](const char* name) { return (*this)[std::string_view(name)]; }
    Value operator[](std::string_view name) const { return Fields(name); }
    Value operator[](int index) const { return Field(index); }

    // Changes (updatable dynasets only; 3027 otherwise).
    void AddNew();
    void Edit();
    // Sets a field of the row being added or edited (3020 outside AddNew/Edit). The value is
    // converted to the column's type (3421 when it cannot be); a text longer than its column's
    // width raises 3163 here.
    void SetField(std::string_view name, Value v);
    void SetField(int index, Value v);
    // Writes the row: INSERT after AddNew, UPDATE by the table's primary key (or the row id
    // when the table has none) after Edit. The current row stays the one it was.
    void Update();
    void CancelUpdate();
    EditState EditMode() const;
    // Deletes the current row; it stays current (reading it raises 3167) until a move.
    void Delete();

    void Requery();
    void Close();

    RowBookmark Bookmark() const;                   // 3021 without a current row
    void SetBookmark(const RowBookmark& bookmark);  // 3159 for a bookmark of another query
    // The row most recently added or changed; 3021 when there is none.
    RowBookmark LastModified() const;

  private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    Impl& R() const;  // 3420 when closed
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz
