// The data control and the grid bound to it, on a temporary database.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/TestFolder.h"

namespace qz::testing {
namespace {

// Checks a grid bound to a data control against a database file made anew for each test. The form
// declares the columns and logs two grid events; the fixture fills a table and gives the data
// control its connection, statement and parameters, but leaves the grid empty. Rows appear when a
// test calls Refresh, and the grid then shares its current row with the control's recordset. Tests
// act through the grid's User calls, the recordset or plain SQL, then compare displayed text, the
// log and the stored rows.
class FrmLista : public Form {
  public:
    DataControl dtaSocios;
    Grid grdSocios;
    std::vector<std::string> log;

    FrmLista() : Form("FrmLista") {
        Caption = "Socios";
        Add(dtaSocios, "dtaSocios").Visible = false;
        Add(grdSocios, "grdSocios");
        // Translate is on from the start, yet codes show as stored until a test adds value items.
        grdSocios.AddColumn("Tipo", "tip_documento").Translate = true;
        grdSocios.AddColumn("Número", "num_documento");
        grdSocios.AddColumn("Nombre", "nombre");
        grdSocios.AddColumn("Monto", "monto").NumberFormat = "###,##0.00";
        grdSocios.ColumnFooters = true;
        grdSocios.SetDataSource(dtaSocios);
        // The arguments are the cell being left, not the one entered.
        grdSocios.OnRowColChange = [this](int LastRow, int LastCol) {
            log.push_back("RowColChange(" + std::to_string(LastRow) + "," + std::to_string(LastCol) + ")");
        };
        grdSocios.OnDblClick = [this] { log.push_back("DblClick:" + grdSocios.Columns("nombre").Text()); };
    }
};

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::FreshTestFolder("qz_forms");
        path_ = (folder_ / "test.db").string();
        Database::CreateEmptyDatabase(path_);
        db_ = Database::Open(path_);
        db_.ExecuteScript(
            "CREATE TABLE TMPSOCIOS (DOC_ID_D TEXT(11) COLLATE NOCASE, tip_documento INTEGER,"
            " num_documento TEXT(15) COLLATE NOCASE, nombre TEXT(40) COLLATE NOCASE, monto REAL,"
            " PRIMARY KEY (DOC_ID_D, tip_documento, num_documento));");
        Insert("20100000001", 6, "20500000001", "ALFA SAC", 1234.5);
        Insert("20100000001", 1, "07000001", "JUAN PEREZ", 10);
        Insert("20100000001", 9, "X-1", "OTRO", 0);
        // Belongs to another DOC_ID_D, so the statement's parameter must keep it out: three of the
        // four rows show.
        Insert("20999999999", 1, "07000002", "DE OTRO RUC", 5);
        desk_.Attach(frm_);
        frm_.Load();
        frm_.dtaSocios.SetDatabase(db_);
        frm_.dtaSocios.RecordSource = "SELECT * FROM TMPSOCIOS WHERE DOC_ID_D = ? ORDER BY nombre";
        frm_.dtaSocios.SetParameters({Value("20100000001")});
    }
    // The connection is closed before its folder is deleted, and a failed removal goes into ec
    // instead of throwing.
    void TearDown() override {
        db_.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Values bind in the table's column order; the first three form the primary key, so each call
    // needs a new combination.
    void Insert(const char* ruc, int tipo, const char* num, const char* nombre, double monto) {
        db_.Execute("INSERT INTO TMPSOCIOS VALUES (?, ?, ?, ?, ?)", ruc, tipo, num, nombre, monto);
    }
    // Reads cells as displayed, after number format and translation, and gives an empty vector
    // when the grid has no rows.
    std::vector<std::string> Column(int col) {
        std::vector<std::string> v;
        for (int r = 0; r < frm_.grdSocios.RowCount(); ++r) v.push_back(frm_.grdSocios.CellText(r, col));
        return v;
    }

    std::filesystem::path folder_;
    std::string path_;
    Database db_;
    ScriptedDesktop desk_;
    // Declared last, so it is destroyed before the desktop it is attached to and the database it
    // reads.
    FrmLista frm_;
};

TEST_F(GridTest, RefreshRunsTheStatementWithItsParameters) {
    Grid& g = frm_.grdSocios;
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.Row(), -1);
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"ALFA SAC", "JUAN PEREZ", "OTRO"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"1,234.50", "10.00", "0.00"}));

    // Rows written by another form show after the next Refresh.
    Insert("20100000001", 1, "07000003", "BETA", 1);
    // The grid still shows the rows of the last Refresh, though the table now holds a fourth
    // match.
    EXPECT_EQ(g.RowCount(), 3);
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(Column(2), (std::vector<std::string>{"ALFA SAC", "BETA", "JUAN PEREZ", "OTRO"}));

    frm_.dtaSocios.SetParameters({Value("nadie")});
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_TRUE(g.Columns("nombre").CellValue().IsNull());
}

TEST_F(GridTest, ATextBoxTextGoesStraightIntoAStatement) {
    TextBox txtRuc;
    txtRuc.Text = "20100000001";
    // Shares DOC_ID_D and tip_documento with ALFA SAC's row; the different number keeps the key
    // unique.
    Insert(txtRuc.Text->c_str(), 6, "1", "X", 0);
    EXPECT_EQ(db_.Execute("DELETE FROM TMPSOCIOS WHERE nombre = ? AND DOC_ID_D = ?", "X", txtRuc.Text), 1);
    frm_.dtaSocios.SetParameters({Value(txtRuc.Text)});
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(frm_.grdSocios.RowCount(), 3);
}

TEST_F(GridTest, ValueItemsTranslateStoredCodes) {
    GridColumn& tipo = frm_.grdSocios.Columns("tip_documento");
    tipo.AddValueItem(Value(1), "DNI");
    tipo.AddValueItem(Value("06"), "RUC");  // same number as the stored 6
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"RUC", "DNI", "9"}));
    // Takes effect without a Refresh, since the text is worked out when the cell is read.
    tipo.Translate = false;
    EXPECT_EQ(Column(0), (std::vector<std::string>{"6", "1", "9"}));
    EXPECT_EQ(&frm_.grdSocios.Columns("Número"), &frm_.grdSocios.Columns(1));  // by caption too
    EXPECT_THROW(frm_.grdSocios.Columns("no_hay"), std::out_of_range);
}

TEST_F(GridTest, CurrentRowFollowsTheRecordsetAndRaisesRowColChange) {
    Grid& g = frm_.grdSocios;
    frm_.dtaSocios.Refresh();
    g.SetRow(2);
    // Setting the row it is already on must raise no event, so the log has one entry for both
    // calls.
    g.SetRow(2);
    g.SetCol(3);
    EXPECT_EQ(frm_.dtaSocios.Recordset()["nombre"].Text(), "OTRO");
    EXPECT_EQ(g.Columns(2).Text(), "OTRO");
    // The click first moves the current cell from (2,3) to (1,2), which logs RowColChange(2,3);
    // DblClick follows, so its handler already reads JUAN PEREZ.
    g.UserDblClickCell(1, 2);
    EXPECT_EQ(frm_.log, (std::vector<std::string>{"RowColChange(0,0)", "RowColChange(2,0)",
                                                  "RowColChange(2,3)", "DblClick:JUAN PEREZ"}));
    EXPECT_EQ(g.Col(), 2);

    // Code that moves the recordset moves the grid's current row.
    frm_.dtaSocios.Recordset().MoveFirst();
    EXPECT_EQ(g.Row(), 0);
    RowBookmark b = g.Bookmark();
    g.UserPressKey(vbKeyDown);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(g.SetBookmark(b));
    EXPECT_EQ(g.Row(), 0);
    // The footer is plain text set by code; 1,234.50 + 10.00 + 0.00 gives this figure.
    g.Columns(3).FooterText = "1,244.50";
    EXPECT_EQ(g.Columns("monto").FooterText.get(), "1,244.50");
}

TEST_F(GridTest, EditingACellWritesTheRecordWhenAllowed) {
    Grid& g = frm_.grdSocios;
    frm_.dtaSocios.Refresh();
    EXPECT_FALSE(g.UserEditCell(1, 2, "JUAN P."));  // AllowUpdate is off
    g.AllowUpdate = true;
    g.Columns(1).Locked = true;
    // A locked column refuses the edit even with AllowUpdate on, while column 2 still accepts one.
    EXPECT_FALSE(g.UserEditCell(1, 1, "000"));
    EXPECT_TRUE(g.UserEditCell(1, 2, "JUAN P."));
    EXPECT_EQ(g.CellText(1, 2), "JUAN P.");
    // Queries the table directly, proving that the edit was stored and not just displayed.
    EXPECT_EQ(db_.Scalar("SELECT nombre FROM TMPSOCIOS WHERE num_documento = ?", "07000001").Text(),
              "JUAN P.");
}

TEST_F(GridTest, ARowDeletedInCodeStillShowsUntilTheNextRefresh) {
    frm_.dtaSocios.Refresh();
    frm_.dtaSocios.Recordset().Delete();
    EXPECT_EQ(frm_.grdSocios.CellText(0, 2), "ALFA SAC");
    // Accepts either outcome after the delete: no current row and empty text, or the deleted row
    // still current.
    EXPECT_EQ(frm_.grdSocios.Columns(2).Text(), frm_.grdSocios.Row() < 0 ? "" : "ALFA SAC");
    frm_.dtaSocios.Refresh();
    EXPECT_EQ(Column(2), (std::vector<std::string>{"JUAN PEREZ", "OTRO"}));
}

TEST_F(GridTest, AFailingStatementReachesTheCallerAndEmptiesTheGrid) {
    frm_.dtaSocios.Refresh();
    frm_.dtaSocios.RecordSource = "SELECT * FROM NO_EXISTE";
    EXPECT_THROW(frm_.dtaSocios.Refresh(), DbError);
    EXPECT_FALSE(frm_.dtaSocios.HasRecordset());
    EXPECT_EQ(frm_.grdSocios.RowCount(), 0);
    // With no recordset left after the failure, asking for it throws.
    EXPECT_THROW(frm_.dtaSocios.Recordset(), DbError);
}

TEST_F(GridTest, DatabaseNameOpensItsOwnConnectionAndColumnsComeFromTheFields) {
    Form f("f");
    DataControl dta;
    Grid grd;
    f.Add(dta, "dta");
    f.Add(grd, "grd");
    grd.SetDataSource(dta);
    dta.DatabaseName = path_;
    dta.RecordsetType = 2;
    // No DOC_ID_D filter here, so DE OTRO RUC comes first and JUAN PEREZ is row 1.
    dta.RecordSource = "SELECT nombre, monto FROM TMPSOCIOS WHERE tip_documento = 1 ORDER BY nombre";
    dta.Refresh();
    // No AddColumn was called, so both columns come from the selected fields.
    ASSERT_EQ(grd.ColumnCount(), 2);
    EXPECT_EQ(grd.Columns(0).Caption.get(), "nombre");
    EXPECT_EQ(grd.CellText(1, 0), "JUAN PEREZ");
}

}  // namespace
}  // namespace qz::testing
