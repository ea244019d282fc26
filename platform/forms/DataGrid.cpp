/*
 * Runs a data control's SQL statement and feeds the records to the grids bound to it. A refresh
 * opens the recordset and has the grids copy its rows, together with a bookmark for each. After
 * that the recordset's position is the one record of where the user stands: a grid works out its
 * current row from it, and moves by setting a bookmark on it. Key presses, clicks and edits all
 * pass through the same move routine, which raises the events. The data control and its grids
 * point at each other, and each side undoes the link when it is destroyed.
 */
#include "platform/forms/DataGrid.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"

namespace qz {

// --- DataControl ---------------------------------------------------------------------------

DataControl::~DataControl() {
    // Either side may be destroyed first, so the grids must not keep a pointer to a data control
    // that is gone.
    for (Grid* g : grids_) g->data_ = nullptr;
}

void DataControl::Refresh() {
    // The old recordset goes before own_ can be replaced below, so it does not outlive the
    // database it was opened on.
    rs_.reset();
    Database* db = db_;
    if (!db) {
        // The private database is kept between refreshes and opened again only when it is closed
        // or DatabaseName now names another path.
        if (!own_ || !own_->IsOpen() || own_->Path() != DatabaseName.get())
            own_ = std::make_unique<Database>(Database::Open(DatabaseName.get()));
        db = own_.get();
    }
    // Every value other than 2 gives a dynaset. The qz:: prefix is needed because the property of
    // the same name hides the enum here.
    qz::RecordsetType type = RecordsetType == 2 ? qz::RecordsetType::Snapshot : qz::RecordsetType::Dynaset;
    try {
        rs_ = std::make_unique<qz::Recordset>(db->OpenRecordset(RecordSource.get(), params_, type));
    } catch (...) {
        // With rs_ empty, this load clears the rows of the failed statement's predecessor. The
        // error then goes on to the caller, and OnReposition is not raised.
        for (Grid* g : grids_) g->Load();
        NotifyChanged("Recordset");
        throw;
    }
    // The grids load before OnReposition is raised, so a handler already finds the new rows in
    // them.
    for (Grid* g : grids_) g->Load();
    NotifyChanged("Recordset");
    InEvent(*this, [&] { Raise(OnReposition); });
}

void DataControl::Close() {
    // The private database stays open for the next Refresh, and no OnReposition is raised.
    rs_.reset();
    for (Grid* g : grids_) g->Load();
    NotifyChanged("Recordset");
}

qz::Recordset& DataControl::Recordset() {
    // The reference returned below is good only until the next Refresh or Close, which destroy the
    // recordset.
    if (!rs_) throw DbError(dberr::kObjectClosed, "El objeto no es válido o no está establecido");
    return *rs_;
}

void DataControl::Moved() {
    // No reload is needed: Grid::Row asks the recordset for its position each time, so the grids
    // only have to be told to look again.
    for (Grid* g : grids_) g->NotifyChanged("Row");
    InEvent(*this, [&] { Raise(OnReposition); });
}

// --- GridColumn ----------------------------------------------------------------------------

void GridColumn::AddValueItem(const Value& value, std::string display) {
    // Duplicates are kept, but DisplayText stops at the first match, so the item added earlier
    // wins.
    items_.push_back({value, std::move(display)});
    NotifyChanged("ValueItems");
}

void GridColumn::ClearValueItems() {
    items_.clear();
    NotifyChanged("ValueItems");
}

namespace {

// A value item matches a stored value with the same text, or with the same number when both
// read as numbers ("06" and 6).
bool SameValue(const Value& a, const Value& b) {
    // A missing value matches only another missing value, never an empty text.
    if (a.IsMissing() || b.IsMissing()) return a.IsMissing() && b.IsMissing();
    std::string ta = a.Text(), tb = b.Text();
    if (ta == tb) return true;
    auto na = ParseNumericText(ta), nb = ParseNumericText(tb);
    return na && nb && *na == *nb;
}

}  // namespace

std::string GridColumn::DisplayText(const Value& v) const {
    // Items are tried before the check for a missing value, so an item added for a missing value
    // can give it a display text.
    if (Translate)
        for (const ValueItem& it : items_)
            if (SameValue(it.value, v)) return it.display;
    if (v.IsMissing()) return {};
    if (!NumberFormat->empty() && v.IsNumeric()) return FormatNumber(v.ToDouble(), NumberFormat.get());
    if (!NumberFormat->empty()) return FormatText(v.Text(), NumberFormat.get());
    return v.Text();
}

Grid& GridColumn::Owner() const {
    // The cast is unchecked: it holds only for a column placed in a grid, as Grid::AddColumn does.
    return *static_cast<Grid*>(Container());
}

int GridColumn::ColIndex() const {
    return Index();
}

Value GridColumn::CellValue() const {
    Grid& g = Owner();
    // Without a current row Row() is -1, which Grid::CellValue answers with Null.
    return g.CellValue(g.Row(), ColIndex());
}

std::string GridColumn::Text() const {
    return DisplayText(CellValue());
}

// --- Grid ----------------------------------------------------------------------------------

Grid::~Grid() {
    if (data_) std::erase(data_->grids_, this);
}

GridColumn& Grid::AddColumn(std::string caption, std::string dataField, int width) {
    columns_.push_back(std::make_unique<GridColumn>());
    GridColumn& c = *columns_.back();
    // The index is the column's position in columns_: the third column added gets 2. ColIndex
    // relies on this.
    Place(c, Name() + ".Columns", static_cast<int>(columns_.size()) - 1);
    c.Caption = std::move(caption);
    c.DataField = std::move(dataField);
    if (width != kNotSet) c.Width = width;
    NotifyChanged("Columns");
    return c;
}

GridColumn& Grid::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw std::out_of_range(FullName() + ": no column " + std::to_string(index));
    return *columns_[index];
}

GridColumn& Grid::Columns(std::string_view name) const {
    // Two full passes, so a DataField match in a later column beats a Caption match in an earlier
    // one.
    for (auto& c : columns_)
        if (utf8::EqualNoCase(c->DataField.get(), name)) return *c;
    for (auto& c : columns_)
        if (utf8::EqualNoCase(c->Caption.get(), name)) return *c;
    throw std::out_of_range(FullName() + ": no column \"" + std::string(name) + "\"");
}

void Grid::SetDataSource(DataControl& data) {
    // Leaving the old list first also keeps the grid from being listed twice when it is bound
    // again to the same data control.
    if (data_) std::erase(data_->grids_, this);
    data_ = &data;
    data.grids_.push_back(this);
    Load();
}

void Grid::ReBind() {
    Load();
}

// Reads every row of the recordset, keeping its current record.
void Grid::Load() {
    // Clearing comes first, so a grid without an open recordset ends up with no rows. Its columns
    // stay.
    rows_.clear();
    bookmarks_.clear();
    fields_.clear();
    if (data_ && data_->rs_ && data_->rs_->IsOpen()) {
        qz::Recordset& rs = *data_->rs_;
        for (int i = 0; i < rs.FieldCount(); ++i) fields_.push_back(rs.FieldName(i));
        // Reading moves the recordset through all its records, so the current one is remembered
        // here and restored after the loop.
        bool had = !rs.Eof() && !rs.Bof();
        RowBookmark keep;
        if (had) keep = rs.Bookmark();
        if (rs.RecordCount() > 0) {
            rows_.reserve(static_cast<std::size_t>(rs.RecordCount()));
            bookmarks_.reserve(static_cast<std::size_t>(rs.RecordCount()));
            rs.MoveFirst();
            while (!rs.Eof()) {
                std::vector<Value> row;
                row.reserve(fields_.size());
                for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Field(i));
                rows_.push_back(std::move(row));
                bookmarks_.push_back(rs.Bookmark());
                rs.MoveNext();
            }
            // The loop ends past the last record. If there was no current record before, the first
            // one becomes current.
            if (had)
                rs.SetBookmark(keep);
            else
                rs.MoveFirst();
        }
        // Field names are enough for this, so a result without records still gets its columns.
        // They then count as declared, and later loads keep them.
        if (columns_.empty())
            for (const std::string& f : fields_) AddColumn(f, f);
    }
    if (col_ >= ColumnCount()) col_ = 0;
    NotifyChanged("Rows");
}

int Grid::FieldOf(const GridColumn& c) const {
    // A column without a DataField is bound by its caption: AddColumn("RUC") reads the field named
    // ruc.
    const std::string& name = c.DataField->empty() ? c.Caption.get() : c.DataField.get();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (utf8::EqualNoCase(fields_[i], name)) return static_cast<int>(i);
    return -1;
}

int Grid::Row() const {
    if (!data_ || !data_->rs_ || !data_->rs_->IsOpen()) return -1;
    qz::Recordset& rs = *data_->rs_;
    if (rs.Eof() || rs.Bof()) return -1;
    RowBookmark b;
    try {
        b = rs.Bookmark();
    } catch (const DbError&) {
        return -1;
    }
    // The rows were read in the recordset's order: their positions ascend.
    auto it = std::lower_bound(bookmarks_.begin(), bookmarks_.end(), b,
                               [](const RowBookmark& x, const RowBookmark& y) { return x.row < y.row; });
    // The search stops at the first position not below the wanted one, so equality must still be
    // checked. With rows at positions 1, 2 and 4, looking for 3 stops at 4, and the answer is -1.
    return it != bookmarks_.end() && *it == b ? static_cast<int>(it - bookmarks_.begin()) : -1;
}

RowBookmark Grid::Bookmark() const {
    int r = Row();
    return r < 0 ? RowBookmark{} : bookmarks_[r];
}

bool Grid::SetBookmark(const RowBookmark& bookmark) {
    for (std::size_t i = 0; i < bookmarks_.size(); ++i)
        if (bookmarks_[i] == bookmark) return SetRow(static_cast<int>(i));
    return false;
}

bool Grid::MoveTo(int row, int col) {
    // The max lets column 0 pass in a grid without columns, so its rows can still be moved
    // through.
    if (row < 0 || row >= RowCount() || col < 0 || col >= std::max(1, ColumnCount())) return false;
    // Row() follows the recordset, so the old row must be read before SetBookmark moves it.
    int lastRow = Row(), lastCol = col_;
    if (row == lastRow && col == lastCol) return true;
    data_->rs_->SetBookmark(bookmarks_[row]);
    col_ = col;
    NotifyChanged("Row");
    InEvent(*this, [&] {
        Raise(OnRowColChange, lastRow, lastCol);
        Raise(data_->OnReposition);
    });
    return true;
}

bool Grid::SetRow(int row) {
    return MoveTo(row, col_);
}

bool Grid::SetCol(int col) {
    int r = Row();
    // MoveTo refuses row -1, so without a current row the column is changed here, and handlers
    // receive -1 as the last row.
    if (r < 0) {
        if (col < 0 || col >= ColumnCount()) return false;
        int last = col_;
        col_ = col;
        if (last != col) InEvent(*this, [&] { Raise(OnRowColChange, -1, last); });
        return true;
    }
    return MoveTo(r, col);
}

Value Grid::CellValue(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount()) return Value::Null();
    int f = FieldOf(*columns_[col]);
    if (f < 0) return Value::Null();
    // The current row is read from the recordset, so that values set in code show at once
    // (a row deleted in code shows what was read).
    if (row == Row()) {
        try {
            return data_->rs_->Field(f);
        } catch (const DbError&) {
        }
    }
    return rows_[row][f];
}

std::string Grid::CellText(int row, int col) const {
    // The column is checked here as well because columns_ is indexed directly. A bad row is left
    // to CellValue, which gives Null.
    if (col < 0 || col >= ColumnCount()) return {};
    return columns_[col]->DisplayText(CellValue(row, col));
}

bool Grid::UserSelectCell(int row, int col) {
    if (!Reachable()) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        if (!TakeFocusForInput()) return;
        done = MoveTo(row, col);
    });
    return done;
}

bool Grid::UserDblClickCell(int row, int col) {
    // The selection is dispatched by itself first, so its events come before the double click, and
    // a refused selection raises no OnDblClick.
    if (!UserSelectCell(row, col)) return false;
    GetForm()->Dispatch([&] { Raise(OnDblClick); });
    return true;
}

bool Grid::UserHeadClick(int col) {
    if (!Reachable() || col < 0 || col >= ColumnCount()) return false;
    GetForm()->Dispatch([&] { Raise(OnHeadClick, col); });
    return true;
}

bool Grid::UserEditCell(int row, int col, std::string_view text) {
    if (!Reachable() || !AllowUpdate || col < 0 || col >= ColumnCount() || Columns(col).Locked) return false;
    int f = FieldOf(*columns_[col]);
    if (f < 0) return false;
    bool done = false;
    GetForm()->Dispatch([&] {
        // The move makes the edited row the recordset's current record, which is the one Edit
        // works on.
        if (!TakeFocusForInput() || !MoveTo(row, col)) return;
        std::string old = CellValue(row, col).Text();
        int cancel = 0;
        Raise(OnBeforeColUpdate, col, old, cancel);
        // Nothing has been written yet, so a cancel leaves the record as it was, though the cell
        // stays selected.
        if (cancel) return;
        qz::Recordset& rs = *data_->rs_;
        rs.Edit();
        try {
            rs.SetField(f, Value(std::string(text)));
            rs.Update();
        } catch (...) {
            // Ends the pending edit before the error goes on, so the recordset is not left in edit
            // mode.
            rs.CancelUpdate();
            throw;
        }
        // The cached cell takes the value as the recordset now gives it, not the text typed.
        rows_[row][f] = rs.Field(f);
        NotifyChanged("Rows");
        Raise(OnAfterColUpdate, col);
        done = true;
    });
    return done;
}

void Grid::ApplyKeyDown(int keyCode, int) {
    int r = Row(), n = RowCount();
    switch (keyCode) {
        case vbKeyDown:
            if (r + 1 < n) MoveTo(r + 1, col_);
            break;
        case vbKeyUp:
            if (r > 0) MoveTo(r - 1, col_);
            break;
        case vbKeyPageDown:
            // The step is ten rows, cut at the ends: with 25 rows, row 18 goes to min(24, 28) =
            // 24, and page up from row 4 goes to max(0, -6) = 0.
            if (n > 0) MoveTo(std::min(n - 1, r + 10), col_);
            break;
        case vbKeyPageUp:
            if (n > 0) MoveTo(std::max(0, r - 10), col_);
            break;
        case vbKeyHome:
            if (n > 0) MoveTo(0, col_);
            break;
        case vbKeyEnd:
            if (n > 0) MoveTo(n - 1, col_);
            break;
        case vbKeyRight:
            // SetCol rather than MoveTo, because it also works without a current row.
            if (col_ + 1 < ColumnCount()) SetCol(col_ + 1);
            break;
        case vbKeyLeft:
            if (col_ > 0) SetCol(col_ - 1);
            break;
        default:
            break;
    }
}

}  // namespace qz
