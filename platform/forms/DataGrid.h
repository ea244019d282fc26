// The data control and the data-bound grid.
//
//     Add(dtaSocios, "dtaSocios");
//     Add(grdSocios, "grdSocios");
//     grdSocios.AddColumn("Tipo", "tip_documento").Translate = true;
//     grdSocios.AddColumn("Número", "num_documento");
//     grdSocios.SetDataSource(dtaSocios);
//     ...
//     dtaSocios.SetDatabase(*App().gdbBase);
//     dtaSocios.RecordSource = "SELECT * FROM TMPF935SOCIOS WHERE DOC_ID_D = ?";
//     dtaSocios.SetParameters({sRuc});
//     dtaSocios.Refresh();                       // runs the statement; the grid follows
//     grdSocios.Columns("tip_documento").AddValueItem(6, "RUC");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/forms/Control.h"

namespace qz {

class Grid;

// Holds a statement with its parameters and a database; Refresh runs it and keeps the
// recordset, whose current record the bound grids show.
class DataControl : public Control {
  public:
    DataControl() = default;
    ~DataControl() override;
    ControlKind Kind() const override { return ControlKind::DataControl; }

    Property<std::string> RecordSource{this, "RecordSource"};  // the SQL statement, "?" for parameters
    Property<std::string> DatabaseName{this, "DatabaseName"};  // used when no database is set
    Property<int> RecordsetType{this, "RecordsetType", 1};     // 1 dynaset, 2 snapshot
    Property<std::string> Caption{this, "Caption"};

    Event<> OnReposition;

    // The open database the statement runs on (the program's one connection). Without it,
    // Refresh opens DatabaseName.
    void SetDatabase(Database& db) { db_ = &db; }
    void SetParameters(Params params) { params_ = std::move(params); }
    const Params& Parameters() const { return params_; }

    // Runs the statement again: a fresh recordset at its first record; bound grids reload.
    // Errors of the database (DbError) reach the caller, and leave no recordset.
    void Refresh();
    // Lets the recordset go (the grids empty).
    void Close();
    bool HasRecordset() const { return rs_ != nullptr; }
    // The recordset of the last Refresh (DbError 3420 when there is none).
    qz::Recordset& Recordset();
    // Tells the bound grids that code moved the recordset (raises Reposition).
    void Moved();

  private:
    friend class Grid;
    Database* db_ = nullptr;
    std::unique_ptr<Database> own_;
    Params params_;
    std::unique_ptr<qz::Recordset> rs_;
    std::vector<Grid*> grids_;
};

class GridColumn : public Control {
  public:
    ControlKind Kind() const override { return ControlKind::GridColumn; }

    Property<std::string> Caption{this, "Caption"};
    Property<std::string> DataField{this, "DataField"};
    Property<std::string> FooterText{this, "FooterText"};
    Property<std::string> NumberFormat{this, "NumberFormat"};  // a picture ("###,##0.00")
    Property<int> Alignment{this, "Alignment", vbLeftJustify};
    // Translate: the cell shows the display text of the value item that matches its value.
    Property<bool> Translate{this, "Translate", false};

    struct ValueItem {
        Value value;
        std::string display;
    };
    // ValueItems.Add: a stored value and its display text.
    void AddValueItem(const Value& value, std::string display);
    void ClearValueItems();
    const std::vector<ValueItem>& ValueItems() const { return items_; }
    // The text a cell of this column shows for a stored value: the value item's display text
    // when Translate is on and an item matches (same text, or same number), else the value's
    // text through NumberFormat.
    std::string DisplayText(const Value& v) const;

    Grid& Owner() const;
    int ColIndex() const;
    // The current row's value and text (Null / "" without a current row).
    Value CellValue() const;
    std::string Text() const;

  private:
    std::vector<ValueItem> items_;
};

// The data-bound grid (TDBGrid). Rows are the records of its data control, numbered from 0;
// the current row is the data control's current record. Columns are declared with AddColumn;
// a grid bound without columns gets one per field at its first load.
class Grid : public Control {
  public:
    Grid() = default;
    ~Grid() override;
    ControlKind Kind() const override { return ControlKind::Grid; }
    bool IsFocusable() const override { return true; }
    bool IsContainer() const override { return true; }

    Property<std::string> Caption{this, "Caption"};
    Property<bool> AllowUpdate{this, "AllowUpdate", false};
    Property<bool> ColumnFooters{this, "ColumnFooters", false};
    Property<bool> RecordSelectors{this, "RecordSelectors", true};

    Event<int, int> OnRowColChange;                    // (LastRow, LastCol)
    Event<int, std::string&, int&> OnBeforeColUpdate;  // (ColIndex, OldValue, Cancel)
    Event<int> OnAfterColUpdate;                       // (ColIndex)
    Event<int> OnHeadClick;                            // (ColIndex)

    GridColumn& AddColumn(std::string caption, std::string dataField = {}, int width = kNotSet);
    GridColumn& Columns(int index) const;
    // By DataField, else by Caption, without regard to case; std::out_of_range when none.
    GridColumn& Columns(std::string_view name) const;
    int ColumnCount() const { return static_cast<int>(columns_.size()); }

    void SetDataSource(DataControl& data);
    DataControl* DataSource() const { return data_; }
    // Reads the rows again from the data control's recordset (ReBind / Refresh).
    void ReBind();

    int RowCount() const { return static_cast<int>(rows_.size()); }  // ApproxCount
    // The current row (the data control's current record), -1 when there is none.
    int Row() const;
    int Col() const { return col_; }
    // Moving the current row or column in code raises RowColChange when it changes.
    bool SetRow(int row);
    bool SetCol(int col);
    RowBookmark Bookmark() const;
    bool SetBookmark(const RowBookmark& bookmark);

    Value CellValue(int row, int col) const;
    std::string CellText(int row, int col) const;

    // The user clicks a cell (focus, RowColChange), double-clicks it (then DblClick), or
    // types a new text into it (refused unless AllowUpdate and the column is not Locked;
    // BeforeColUpdate may cancel; the record is written through the recordset).
    bool UserSelectCell(int row, int col);
    bool UserDblClickCell(int row, int col);
    bool UserEditCell(int row, int col, std::string_view text);
    bool UserHeadClick(int col);

  protected:
    void ApplyKeyDown(int keyCode, int shift) override;

  private:
    friend class DataControl;
    friend class GridColumn;
    void Load();
    int FieldOf(const GridColumn& c) const;
    bool MoveTo(int row, int col);

    std::vector<std::unique_ptr<GridColumn>> columns_;
    DataControl* data_ = nullptr;
    std::vector<std::string> fields_;
    std::vector<std::vector<Value>> rows_;
    std::vector<RowBookmark> bookmarks_;
    int col_ = 0;
};

}  // namespace qz
