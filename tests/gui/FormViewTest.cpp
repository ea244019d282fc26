// A form drawn by QtDesktop: the layout, and model and widgets in step both ways (keys, clicks,
// focus, properties set in code, paste roads, run-time array elements).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "gui/QtDesktop.h"
#include "platform/data/Database.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/SampleFormGui.h"

namespace qz::testing {
namespace {

// Each test gets a fresh folder, database, form and desk. Tests send input to the widget that W
// returns and compare three things: the control's properties, what the widget shows, and the
// form's log of raised events, read with Count. W and the desk's OuterWidgetOf can differ for one
// control: for SSTab1 the first is the QTabBar and the second the whole QTabWidget.
class FormViewTest : public ::testing::Test {
  protected:
    // The order matters: the data control has its database, its query and its rows before the form
    // is shown, so the grid starts with three rows.
    void SetUp() override {
        // The process id and the test's name make the folder unique, so test programs running side
        // by side do not share a database file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qz_gui_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name, whose database
        // must not be reused.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::string path = (folder_ / "prueba.db").string();
        Database::CreateEmptyDatabase(path);
        db_ = Database::Open(path);
        // The rows go in out of key order on purpose. The query sorts by numero as text, so the
        // grid shows 07000001, 07000002, 20500000001, and ALFA SAC, inserted first, is row 2.
        db_.ExecuteScript(
            "CREATE TABLE SOCIOS (tipo TEXT(2), numero TEXT(15) PRIMARY KEY, nombre TEXT(40));"
            "INSERT INTO SOCIOS VALUES ('06', '20500000001', 'ALFA SAC');"
            "INSERT INTO SOCIOS VALUES ('01', '07000001', 'JUAN PÉREZ');"
            "INSERT INTO SOCIOS VALUES ('01', '07000002', 'MARÍA NÚÑEZ');");
        frm_ = std::make_unique<FrmMuestraGui>();
        frm_->dtaSocios.SetDatabase(db_);
        frm_->dtaSocios.RecordSource = "SELECT tipo, numero, nombre FROM SOCIOS ORDER BY numero";
        frm_->dtaSocios.Refresh();
        desk_ = std::make_unique<QtDesktop>();
        desk_->ShowModeless(*frm_);
        window_ = desk_->WindowOf(*frm_);
        // A fatal failure here makes GoogleTest skip the test's body, so the tests use window_
        // without checking it again.
        ASSERT_NE(window_, nullptr);
        // Qt gives keyboard focus only within the active window, and many tests compare
        // focusWidget with the model's ActiveControl.
        QApplication::setActiveWindow(window_);
        ProcessEvents();
        // Showing the form may already have raised events. Clearing the log last lets each test
        // count from zero.
        frm_->log.clear();
    }
    // Takes things down in the reverse order of use: the desk before the form it shows, and the
    // database handle before the folder that holds its file.
    void TearDown() override {
        desk_.reset();
        frm_.reset();
        db_ = Database();
        ProcessEvents();
        std::filesystem::remove_all(folder_);
    }

    QWidget* W(const Control& c) const { return desk_->WidgetOf(c); }
    // Null when the control's widget is not a line edit. Shown uses the result unchecked, so both
    // are meant for text and masked boxes only.
    QLineEdit* Line(const Control& c) const { return qobject_cast<QLineEdit*>(W(c)); }
    std::string Shown(const Control& c) const { return Line(c)->text().toStdString(); }
    // Reads through the view's model with zero-based row and column, so a row scrolled out of
    // sight can be checked too.
    static std::string Cell(QTableView* grid, int row, int col) {
        return grid->model()->index(row, col).data().toString().toStdString();
    }

    std::filesystem::path folder_;
    Database db_;
    std::unique_ptr<FrmMuestraGui> frm_;
    std::unique_ptr<QtDesktop> desk_;
    // Borrowed from the desk and not deleted here. Once the form unloads, WindowOf returns null
    // for it and this pointer must not be used.
    QWidget* window_ = nullptr;
};

// Windows-style rectangles of the visible widgets of the form's controls, in window
// coordinates, and whether each caption fits.
TEST_F(FormViewTest, LaysOutEveryControlWithoutOverlapsAndCaptionsFit) {
    window_->grab().save("FrmMuestra.png");  // in the test's working folder, for a look
    // Page 1 is hidden, as checked further down, so only pages 0 and 2 can be laid out on screen.
    // Each pass sees the controls of the page then current.
    for (int tab : {0, 2}) {
        frm_->SSTab1.Tab = tab;
        ProcessEvents();
        // Keeps the control beside its widget so that a failure can name it, and the rectangle so
        // that it is mapped once and not for every pair.
        struct Placed {
            const Control* c;
            QWidget* w;
            QRect r;
        };
        std::vector<Placed> placed;
        for (Control* c : frm_->Controls()) {
            QWidget* w = desk_->OuterWidgetOf(*c);
            // Controls without a widget and those on the page not showing are passed over; their
            // rectangles would mean nothing here.
            if (!w || !w->isVisible()) continue;
            // Widgets inside frames and tabs have positions relative to their parents. Mapping
            // them all to the window makes the rectangles comparable.
            placed.push_back({c, w, QRect(w->mapTo(window_, QPoint(0, 0)), w->size())});
        }
        // Without this, a form that showed nothing would pass, since the loops below would have
        // nothing to check.
        ASSERT_GT(placed.size(), 15u);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed& a = placed[i];
            EXPECT_TRUE(window_->rect().contains(a.r)) << a.c->FullName() << " is cut off by the window";
            // Starting at i + 1 compares each pair once and never a widget with itself.
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const Placed& b = placed[j];
                // A frame or tab necessarily covers the controls inside it, so containment is not
                // an overlap.
                if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w)) continue;
                EXPECT_FALSE(a.r.intersects(b.r)) << a.c->FullName() << " overlaps " << b.c->FullName();
            }
            switch (a.c->Kind()) {
                case ControlKind::Label:
                case ControlKind::CommandButton:
                case ControlKind::CheckBox:
                case ControlKind::OptionButton:
                case ControlKind::Frame:
                    // For these kinds the size hint allows for the caption's text in the current
                    // font, so a widget smaller than its hint would cut it.
                    EXPECT_GE(a.w->width(), a.w->sizeHint().width()) << a.c->FullName() << " caption cut";
                    EXPECT_GE(a.w->height(), a.w->sizeHint().height()) << a.c->FullName() << " caption cut";
                    break;
                default:
                    break;
            }
        }
    }
    // The loop ended on page 2, so this second picture shows that page, while the first was taken
    // before any tab was set.
    window_->grab().save("FrmMuestra_socios.png");

    // What the form declared: the hidden page, the disabled box, labels beside their inputs.
    auto* tabs = qobject_cast<QTabWidget*>(desk_->OuterWidgetOf(frm_->SSTab1));
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    EXPECT_FALSE(W(frm_->txtApagado)->isEnabled());
    QWidget* label = desk_->OuterWidgetOf(frm_->lblRazon);
    QWidget* box = W(frm_->txtRazon);
    // Compares vertical centres and not tops, as a label and its box may differ in height: a top
    // of 10 with height 20 and a top of 12 with height 16 both give 20.
    EXPECT_EQ(label->mapTo(window_, QPoint(0, 0)).y() + label->height() / 2,
              box->mapTo(window_, QPoint(0, 0)).y() + box->height() / 2);
    EXPECT_LT(label->mapTo(window_, QPoint(0, 0)).x(), box->mapTo(window_, QPoint(0, 0)).x());
    EXPECT_EQ(qobject_cast<QLabel*>(label)->buddy(), box);
    EXPECT_EQ(window_->windowTitle().toStdString(), "Muestra");
    auto* grid = qobject_cast<QTableView*>(W(frm_->grdSocios));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // Row 0 is the lowest number, 07000001, and column 2 is nombre, the third field of the query.
    EXPECT_EQ(Cell(grid, 0, 2), "JUAN PÉREZ");
}

// Follows single keys from the widget to the model and back. Text, widget and caret are checked
// together because a key refused or changed by the model must leave all three in agreement.
TEST_F(FormViewTest, TypedKeysGoThroughTheModelsKeyPressAndChange) {
    QTest::keyClicks(W(frm_->txtValor(100)), "12a3");
    EXPECT_EQ(frm_->txtValor(100).Text.get(), "123");
    EXPECT_EQ(Shown(frm_->txtValor(100)), "123");  // the swallowed "a" never reached the widget
    EXPECT_EQ(frm_->Count("txtValor_KeyPress(100,97)"), 1);
    // One Change for each accepted key, with the text going 1, 12, 123. The refused "a", character
    // code 97, raises KeyPress but no Change.
    EXPECT_EQ(frm_->Count("txtValor_Change(100)"), 3);
    EXPECT_EQ(frm_->ActiveControl(), &frm_->txtValor(100));
    EXPECT_EQ(Line(frm_->txtValor(100))->cursorPosition(), 3);

    // Backspace and the caret keys edit the model's text; the widget follows.
    QTest::keyClick(W(frm_->txtValor(100)), Qt::Key_Left);
    // The caret goes from 3 to 2, so Backspace removes the "2" of "123" and leaves the caret at 1.
    QTest::keyClick(W(frm_->txtValor(100)), Qt::Key_Backspace);
    EXPECT_EQ(frm_->txtValor(100).Text.get(), "13");
    EXPECT_EQ(Shown(frm_->txtValor(100)), "13");
    EXPECT_EQ(Line(frm_->txtValor(100))->cursorPosition(), 1);

    // Letters beyond ASCII and the masked box.
    Type(W(frm_->txtRazon), QString::fromUtf8("Año"));
    EXPECT_EQ(frm_->txtRazon.Text.get(), "Año");
    // The "x" is refused and the mask supplies the slashes, so the eight digits 31122024 read
    // 31/12/2024.
    QTest::keyClicks(W(frm_->mskFecha), "3x1122024");
    EXPECT_EQ(frm_->mskFecha.Text.get(), "31/12/2024");
    EXPECT_EQ(Shown(frm_->mskFecha), "31/12/2024");

    // Enter: the box's KeyPress sends a Tab; the focus moves in the model and in the window.
    frm_->txtValor(101).SetFocus();
    QTest::keyClick(W(frm_->txtValor(101)), Qt::Key_Return);
    EXPECT_EQ(frm_->ActiveControl(), &frm_->txtValor(128));
    EXPECT_EQ(window_->focusWidget(), W(frm_->txtValor(128)));
    // Going back with Shift+Tab shows that 101 and 128 are neighbours in the tab order in both
    // directions.
    QTest::keyClick(W(frm_->txtValor(128)), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(frm_->ActiveControl(), &frm_->txtValor(101));
}

// Separates two ways of changing text: an assignment in code may exceed MaxLength and raises
// Change only if the text differs, while typing stops at the limit unless it replaces a selection.
TEST_F(FormViewTest, TextSetInCodeShowsAndRaisesChangeOnceAndMaxLengthLimitsOnlyTyping) {
    frm_->txtRazon.Text = "COMERCIAL ANDINA SAC";  // longer than MaxLength 10
    frm_->txtRazon.Text = "COMERCIAL ANDINA SAC";
    EXPECT_EQ(frm_->Count("txtRazon_Change"), 1);
    EXPECT_EQ(Shown(frm_->txtRazon), "COMERCIAL ANDINA SAC");

    // Puts the caret at the end of the 20 characters. The text is already past the limit of 10, so
    // the X is refused and nothing is cut off either.
    frm_->txtRazon.SelStart = 20;
    QTest::keyClicks(W(frm_->txtRazon), "X");
    EXPECT_EQ(frm_->txtRazon.Text.get(), "COMERCIAL ANDINA SAC");
    EXPECT_EQ(Shown(frm_->txtRazon), "COMERCIAL ANDINA SAC");

    frm_->txtRazon.Text = "";
    // Fourteen letters are typed and the first ten stay.
    QTest::keyClicks(W(frm_->txtRazon), "ABCDEFGHIJKLMN");
    EXPECT_EQ(frm_->txtRazon.Text.get(), "ABCDEFGHIJ");
    EXPECT_EQ(Shown(frm_->txtRazon), "ABCDEFGHIJ");

    // A selection made in the widget is the model's selection.
    Line(frm_->txtRazon)->setSelection(2, 3);
    EXPECT_EQ(frm_->txtRazon.SelStart, 2);
    EXPECT_EQ(frm_->txtRazon.SelLength, 3);
    // The selection is "CDE", positions 2 to 4. The box is full at ten characters, but replacing
    // three with one makes room, giving the eight of "ABzFGHIJ" with the caret at 3.
    QTest::keyClicks(W(frm_->txtRazon), "z");
    EXPECT_EQ(frm_->txtRazon.Text.get(), "ABzFGHIJ");
    // Shift+arrows select as the widget does.
    QTest::keyClick(W(frm_->txtRazon), Qt::Key_Right, Qt::ShiftModifier);
    // From the caret at 3 the two steps take in "F" and then "G", so SelStart stays 3 and
    // SelLength is 2.
    QTest::keyClick(W(frm_->txtRazon), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(frm_->txtRazon.SelStart, 3);
    EXPECT_EQ(frm_->txtRazon.SelLength, 2);
    EXPECT_EQ(Line(frm_->txtRazon)->selectedText().toStdString(), "FG");
}

// Runs a table of property changes made in code and asks the widget, not the model, whether each
// one arrived.
TEST_F(FormViewTest, PropertiesSetInCodeReachTheWidgets) {
    // One row of the table: a name for the failure message, the change, and a test of the widget
    // that is run after events are processed.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> shows;
    };
    FrmMuestraGui& f = *frm_;
    auto* tabs = qobject_cast<QTabWidget*>(desk_->OuterWidgetOf(f.SSTab1));
    auto* combo = qobject_cast<QComboBox*>(W(f.cboTipo));
    // The rows run in order on one form, so later ones build on earlier ones: Enabled is turned
    // off and then on, and page 2 is hidden, shown and disabled before being enabled and chosen.
    // The disabled frame is observed through an option button inside it. Put new rows where the
    // state they need holds.
    std::vector<Case> cases = {
        {"Enabled False", [&] { f.txtRazon.Enabled = false; }, [&] { return !W(f.txtRazon)->isEnabled(); }},
        {"Enabled True", [&] { f.txtRazon.Enabled = true; }, [&] { return W(f.txtRazon)->isEnabled(); }},
        {"frame disabled", [&] { f.fraRegimen.Enabled = false; },
         [&] { return !W(f.optRegimen(0))->isEnabled(); }},
        {"Visible False", [&] { f.chkItf.Visible = false; }, [&] { return W(f.chkItf)->isHidden(); }},
        {"Locked", [&] { f.txtGeneral.Locked = true; }, [&] { return Line(f.txtGeneral)->isReadOnly(); }},
        {"BackColor", [&] { f.txtRazon.BackColor = vbRed; },
         [&] { return W(f.txtRazon)->palette().color(QPalette::Base) == QColor(255, 0, 0); }},
        {"Caption of a label", [&] { f.lblTipo.Caption = "Documento :"; },
         [&] { return qobject_cast<QLabel*>(desk_->OuterWidgetOf(f.lblTipo))->text() == "Documento :"; }},
        {"Caption of the form", [&] { f.Caption = "Otro título"; },
         [&] { return window_->windowTitle() == QString::fromUtf8("Otro título"); }},
        {"check Value", [&] { f.chkIgv.Value = vbChecked; },
         [&] { return qobject_cast<QCheckBox*>(W(f.chkIgv))->isChecked(); }},
        {"check grayed", [&] { f.chkIgv.Value = vbGrayed; },
         [&] { return qobject_cast<QCheckBox*>(W(f.chkIgv))->checkState() == Qt::PartiallyChecked; }},
        {"option Value", [&] { f.optRegimen(1).Value = true; },
         [&] {
             // Both buttons are checked because choosing one option must also clear the other in
             // the widgets.
             return qobject_cast<QRadioButton*>(W(f.optRegimen(1)))->isChecked() &&
                    !qobject_cast<QRadioButton*>(W(f.optRegimen(0)))->isChecked();
         }},
        {"ListIndex", [&] { f.cboTipo.ListIndex = 1; },
         [&] { return combo->currentIndex() == 1 && combo->currentText() == "06 - RUC"; }},
        {"AddItem", [&] { f.cboTipo.AddItem("07 - Pasaporte"); }, [&] { return combo->count() == 3; }},
        {"tab hidden", [&] { f.SSTab1.SetTabVisible(2, false); }, [&] { return !tabs->isTabVisible(2); }},
        {"tab shown", [&] { f.SSTab1.SetTabVisible(2, true); }, [&] { return tabs->isTabVisible(2); }},
        {"tab disabled", [&] { f.SSTab1.SetTabEnabled(2, false); }, [&] { return !tabs->isTabEnabled(2); }},
        {"current tab", [&] { f.SSTab1.SetTabEnabled(2, true), f.SSTab1.Tab = 2; },
         [&] { return tabs->currentIndex() == 2; }},
        {"focus in code", [&] { f.txtValor(128).SetFocus(); },
         [&] { return window_->focusWidget() == W(f.txtValor(128)); }},
    };
    for (const Case& c : cases) {
        c.set();
        ProcessEvents();
        EXPECT_TRUE(c.shows()) << c.what;
    }
    // The logged argument is 0 although the new tab is 2. Hiding, showing and disabling page 2 in
    // the earlier rows must not have added a Click of their own.
    EXPECT_EQ(f.Count("SSTab1_Click(0)"), 1);  // setting the tab in code raised Click once
}

// The opposite direction to the property table: mouse and keys act on the widgets, and the model's
// values, active control and event counts must follow, each event raised once.
TEST_F(FormViewTest, ClicksAndFocusMovesReachTheModel) {
    FrmMuestraGui& f = *frm_;
    QTest::mouseClick(W(f.txtValor(101)), Qt::LeftButton);
    EXPECT_EQ(f.ActiveControl(), &f.txtValor(101));
    EXPECT_EQ(f.Count("txtValor_GotFocus(101)"), 1);

    // Validate keeps the focus where it is: the click on another box is refused.
    f.txtValor(128).SetFocus();
    // With "0" in it the box fails its validation, so it must hold the focus in both the model and
    // the window.
    f.txtValor(128).Text = "0";
    QTest::mouseClick(W(f.txtValor(100)), Qt::LeftButton);
    EXPECT_EQ(f.ActiveControl(), &f.txtValor(128));
    EXPECT_EQ(window_->focusWidget(), W(f.txtValor(128)));
    EXPECT_EQ(f.Count("txtValor_GotFocus(100)"), 0);
    // A valid value again, or the box would go on refusing to give up the focus in the clicks that
    // follow.
    f.txtValor(128).Text = "5";

    QTest::mouseClick(W(f.chkIgv), Qt::LeftButton);
    EXPECT_EQ(f.chkIgv.Value, vbChecked);
    EXPECT_EQ(f.Count("chkIgv_Click(1)"), 1);
    // Space toggles the box back, so the keyboard goes through the model just as the mouse does.
    QTest::keyClick(W(f.chkIgv), Qt::Key_Space);
    EXPECT_EQ(f.chkIgv.Value, vbUnchecked);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(W(f.chkIgv))->isChecked());

    QTest::mouseClick(W(f.optRegimen(1)), Qt::LeftButton);
    EXPECT_TRUE(f.optRegimen(1).Value);
    QTest::mouseClick(W(f.optRegimen(0)), Qt::LeftButton);
    EXPECT_TRUE(f.optRegimen(0).Value);
    EXPECT_FALSE(f.optRegimen(1).Value);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(W(f.optRegimen(1)))->isChecked());
    // Each option has one Click, from its own mouse click. Being cleared when option 0 was chosen
    // raised none for option 1.
    EXPECT_EQ(f.Count("optRegimen_Click(1)"), 1);
    EXPECT_EQ(f.Count("optRegimen_Click(0)"), 1);

    // The combo's keys choose in the model.
    QTest::keyClick(W(f.cboTipo), Qt::Key_Down);
    EXPECT_EQ(f.cboTipo.ListIndex, 0);
    EXPECT_EQ(qobject_cast<QComboBox*>(W(f.cboTipo))->currentIndex(), 0);
    EXPECT_EQ(f.Count("cboTipo_Click(0)"), 1);

    // A click on a tab; the hidden tab cannot be reached.
    auto* bar = qobject_cast<QTabBar*>(W(f.SSTab1));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(f.SSTab1.Tab, 2);
    EXPECT_EQ(f.Count("SSTab1_Click(0)"), 1);

    // A cell of the grid: the data control's current record follows.
    auto* grid = qobject_cast<QTableView*>(W(f.grdSocios));
    // The click on the tab changed the page, so pending layout is let through before the position
    // of a cell is measured.
    ProcessEvents();
    // visualRect is in viewport coordinates, and the viewport is the widget that receives a table
    // view's mouse events.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 1)).center());
    EXPECT_EQ(f.grdSocios.Row(), 2);
    EXPECT_EQ(f.grdSocios.Columns("numero").Text(), "20500000001");
}

// The widget shows the model's selection: Shift+Tab selects the box's text, the selection the box
// keeps shows again when code gives the focus back (a line edit drops it when the focus leaves),
// so that what typing replaces is what is seen; a click places the caret, Ctrl+A selects all.
TEST_F(FormViewTest, TheSelectionThatTypingReplacesIsTheOneShown) {
    FrmMuestraGui& f = *frm_;
    f.txtRazon.Text = "ABC";
    f.txtValor(100).Text = "900";
    f.txtValor(100).SetFocus();
    QTest::keyClick(W(f.txtValor(100)), Qt::Key_Tab, Qt::ShiftModifier);
    // Fatal, since the selection checks after it mean nothing if the focus went to another box.
    ASSERT_EQ(f.ActiveControl(), &f.txtRazon);
    EXPECT_EQ(Line(f.txtRazon)->selectedText(), "ABC");
    QTest::keyClick(W(f.txtRazon), Qt::Key_Tab);
    ASSERT_EQ(window_->focusWidget(), W(f.txtValor(100)));
    EXPECT_EQ(Line(f.txtValor(100))->selectedText(), "900");
    // The focus has left txtRazon, yet the model still holds its selection of three characters.
    // That is what gets shown again below.
    EXPECT_EQ(f.txtRazon.SelLength.get(), 3);

    f.txtRazon.SetFocus();
    ASSERT_EQ(window_->focusWidget(), W(f.txtRazon));
    EXPECT_EQ(Line(f.txtRazon)->selectedText(), "ABC");
    QTest::keyClicks(W(f.txtRazon), "Z");
    EXPECT_EQ(f.txtRazon.Text.get(), "Z");
    EXPECT_EQ(Shown(f.txtRazon), "Z");

    QLineEdit* box = Line(f.txtValor(100));
    // Three pixels inside the right edge, at mid-height, so the click lands within the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    ASSERT_EQ(f.ActiveControl(), &f.txtValor(100));
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(f.txtValor(100).SelLength.get(), 0);
    // Compared with the widget's own caret and not a fixed number, so that the result does not
    // depend on font or box width.
    EXPECT_EQ(f.txtValor(100).SelStart.get(), box->cursorPosition());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "900");
    EXPECT_EQ(f.txtValor(100).SelLength.get(), 3);
    QTest::keyClicks(box, "7");
    EXPECT_EQ(f.txtValor(100).Text.get(), "7");
    EXPECT_EQ(box->text(), "7");
}

// The grid shows the rows the data control last read, not the live table: a row inserted straight
// into the database appears only after Refresh.
TEST_F(FormViewTest, GridShowsRowsReadAgainAfterRefresh) {
    auto* grid = qobject_cast<QTableView*>(W(frm_->grdSocios));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    db_.Execute("INSERT INTO SOCIOS VALUES (?, ?, ?)", "01", "09000009", "ZOILA ZAPATA");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    frm_->dtaSocios.Refresh();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // As text, 09000009 sorts after 07000002 and before 20500000001, so the new row lands at index
    // 2 and not at the end.
    EXPECT_EQ(Cell(grid, 2, 2), "ZOILA ZAPATA");  // ordered by number
    // The column titles must survive the reading of the rows.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "Nombre o razón social");
}

// Closing the window and pressing Escape are different roads: the first is refused, the second
// runs the Click of cmdAccion(1), which ends with the form unloaded.
TEST_F(FormViewTest, EscapeClicksTheCancelButtonAndTheCloseBoxCannotBypassIt) {
    window_->close();  // the window manager's close: no control box, so the form stays
    ProcessEvents();
    EXPECT_TRUE(frm_->IsLoaded());
    EXPECT_TRUE(window_->isVisible());
    QTest::keyClick(W(frm_->txtRazon), Qt::Key_Escape);
    EXPECT_EQ(frm_->Count("cmdAccion_Click(1)"), 1);
    EXPECT_FALSE(frm_->IsLoaded());
    // The desk has let go of the form's window, so nothing after this may touch window_.
    EXPECT_EQ(desk_->WindowOf(*frm_), nullptr);
}

// A control array can grow while the form is showing. The new element must get a working widget
// whose events carry its index, and unloading it must leave its siblings their widgets.
TEST_F(FormViewTest, ArrayElementsLoadedAtRunTimeGetWidgets) {
    frm_->txtValor.Load(130);
    frm_->txtValor(130).Visible = true;
    // Lets the desk catch up with the new element before its widget is asked for.
    ProcessEvents();
    QWidget* w = W(frm_->txtValor(130));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClicks(w, "7");
    EXPECT_EQ(frm_->txtValor(130).Text.get(), "7");
    EXPECT_EQ(frm_->Count("txtValor_Change(130)"), 1);
    frm_->txtValor.Unload(130);
    ProcessEvents();
    EXPECT_EQ(W(frm_->txtValor(100)) != nullptr, true);
}

// A box keeps the width of its first build when the controls are built again while a procedure
// holds another limit on it, as a focus handler does.
TEST_F(FormViewTest, ABoxKeepsItsWidthWhenTheControlsAreBuiltAgainUnderAnotherLimit) {
    // Taken while the limit is still the form's own 10, as the reference for both rounds.
    const int ancho = W(frm_->txtRazon)->width();
    // One limit below 10 and one above it: a width worked out again from the current limit would
    // shrink in one round or grow in the other.
    for (int limite : {4, 30}) {
        frm_->txtRazon.SetFocus();
        frm_->txtRazon.MaxLength = limite;
        frm_->txtValor.Load(130);  // the controls built again
        ProcessEvents();
        ASSERT_NE(W(frm_->txtValor(130)), nullptr);
        EXPECT_EQ(W(frm_->txtRazon)->width(), ancho) << limite;
        // Frees index 130 so that the next round can load it again and cause another build.
        frm_->txtValor.Unload(130);
        ProcessEvents();
    }
}

// Every road by which a paste reaches a box goes through the model, whose guards refuse it.
TEST_F(FormViewTest, PasteIsRefusedOnEveryRoadWhenTheFormGuardsIt) {
    FrmMuestraGui& f = *frm_;
    // Must be called before the key or click that opens the menu, because it sets up the choice to
    // be made once a menu is the active popup.
    auto pickPaste = [] {
        When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
             [] {
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 for (QAction* a : menu->actions())
                     if (a->text() == "&Pegar") {
                         // Paste is offered even on a guarded box, so the refusal being tested
                         // comes from the model and not from a greyed entry.
                         ASSERT_TRUE(a->isEnabled());
                         // Return triggers a menu's active entry, so Paste is made active first.
                         menu->setActiveAction(a);
                     }
                 QTest::keyClick(menu, Qt::Key_Return);
             });
    };
    // Sends a drag and a drop of "999" straight to the widget and reports whether the drag was
    // accepted.
    auto drop = [](QWidget* w) {
        QMimeData mime;
        mime.setText("999");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        // Sent even when the drag was refused, so the drop itself is tested against the guard as
        // well.
        QApplication::sendEvent(w, &drop);
        return enter.isAccepted();
    };
    // One way to paste: a name for failure messages and the input that performs it on a given box.
    struct Road {
        const char* what;
        std::function<void(QWidget*)> run;
    };
    std::vector<Road> roads = {
        {"Ctrl+V", [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context-menu key",
         [&](QWidget* w) {
             pickPaste();
             QTest::keyClick(w, Qt::Key_Menu);
         }},
        {"right click",
         [&](QWidget* w) {
             pickPaste();
             QTest::mouseClick(w, Qt::RightButton);
         }},
        {"middle click", [](QWidget* w) { QTest::mouseClick(w, Qt::MiddleButton); }},
        {"drop", [&](QWidget* w) { EXPECT_FALSE(drop(w)); }},
    };
    for (const Road& road : roads) {
        // Each road starts from the same text, so "1" afterwards means that none of the "999" got
        // in.
        f.txtValor(100).Text = "1";
        desk_->ClipboardSetText("999");
        road.run(W(f.txtValor(100)));
        ProcessEvents();
        EXPECT_EQ(f.txtValor(100).Text.get(), "1") << road.what;
        EXPECT_EQ(Shown(f.txtValor(100)), "1") << road.what;
    }
    EXPECT_GE(f.Count("txtValor_MouseDown(100,2)"), 1);  // the right click reached MouseDown

    // Without a guard the same roads paste, through the model (MaxLength holds).
    f.txtRazon.Text = "";
    desk_->ClipboardSetText("ACME SOCIEDAD");
    // The clipboard has 13 characters and the limit is 10, so the paste is cut to "ACME SOCIE" and
    // not refused outright.
    QTest::keyClick(W(f.txtRazon), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtRazon.Text.get(), "ACME SOCIE");
    EXPECT_EQ(Shown(f.txtRazon), "ACME SOCIE");
    // With this drop mode the box takes the drop, the counterpart of the refused one in the table
    // above.
    f.txtGeneral.OLEDropMode = 2;
    f.SSTab1.Tab = 0;
    ProcessEvents();
    EXPECT_TRUE(drop(W(f.txtGeneral)));
    EXPECT_EQ(f.txtGeneral.Text.get(), "999");
}

// The text boxes' menu keeps its entries' captions, and each entry has an access key of its own:
// that key pressed in the open menu takes that entry.
TEST_F(FormViewTest, EachEntryOfTheTextMenuTakesItsOwnAccessKey) {
    FrmMuestraGui& f = *frm_;
    // The expected entries without their access-key marks, in menu order. Each one gets a round of
    // its own, since taking an entry closes the menu.
    const QStringList captions = {"Cortar", "Copiar", "Pegar", "Eliminar", "Seleccionar todo"};
    QStringList keys;
    for (const QString& entry : captions) {
        f.txtRazon.Text = "ACME";
        f.txtRazon.SetFocus();
        f.txtRazon.SelStart = 1;
        // Selects "CM" out of "ACME". Cutting, copying and deleting need a selection, pasting
        // needs the clipboard text set next, and selecting all still has something left to select.
        f.txtRazon.SelLength = 2;  // every entry enabled
        desk_->ClipboardSetText("XY");
        ProcessEvents();
        QStringList shown;
        QString taken;
        // Set up before the menu key is sent, as the menu has to be handled while it is open.
        When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
             [&] {
                 // The menu may be deleted once an entry is taken; the guarded pointer then turns
                 // null and the check after the key stays valid.
                 QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 QObject::connect(menu, &QMenu::triggered, [&taken](QAction* a) { taken = a->text(); });
                 QString key;
                 for (QAction* a : menu->actions()) {
                     if (a->isSeparator()) continue;
                     shown << QString(a->text()).remove('&');
                     EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
                     const qsizetype amp = a->text().indexOf('&');
                     // The access key is the letter after the ampersand: "&Pegar" has it at 0, so
                     // the key is "p". It is kept only for the entry of this round.
                     if (shown.back() == entry && amp >= 0) key = a->text().mid(amp + 1, 1).toLower();
                 }
                 keys << key;
                 if (!key.isEmpty()) QTest::keyClick(menu, key.at(0).toLatin1());
                 // A menu left open would still be the active popup in the next round and be
                 // mistaken for the new one.
                 if (menu && menu->isVisible()) menu->close();  // the key took nothing
             });
        QTest::keyClick(W(f.txtRazon), Qt::Key_Menu);
        ProcessEvents();
        EXPECT_EQ(shown, captions);
        EXPECT_EQ(QString(taken).remove(QChar(0x26)).toStdString(), entry.toStdString()) << "key " << keys.value(keys.size() - 1).toStdString();
    }
    // Each round adds one key when its menu opens, so a shorter list means that some menu never
    // did.
    ASSERT_EQ(keys.size(), captions.size());
    // A letter counted twice would be shared by two entries, and pressing it could not pick one
    // for certain.
    for (const QString& k : keys) EXPECT_EQ(keys.count(k), 1) << k.toStdString();
}

// Boxes in system colours draw in the palette's colour for them: a closed box in button face is
// grey, not white like a box open for typing.
TEST_F(FormViewTest, SystemColoursDrawInThePalettesColours) {
    FrmMuestraGui& f = *frm_;
    const QPalette pal = QApplication::palette();
    // The button-face case proves something only if that colour can be told from white.
    ASSERT_NE(pal.color(QPalette::Button), QColor(Qt::white));
    struct Case {
        int index;
        int backColor;
        QColor drawn;
    };
    // Index 100 appears twice, first in button face and then in plain white, so a box must also
    // leave a system colour. The cast is needed because 0x80000000 does not fit a positive int; as
    // an int it is the lowest negative value.
    const Case cases[] = {
        {100, vbButtonFace, pal.color(QPalette::Button)},
        {101, static_cast<int>(0x80000000), pal.color(QPalette::Button)},  // scroll bar
        {128, vbWindowBackground, pal.color(QPalette::Base)},
        {100, vbWhite, QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        f.txtValor(c.index).BackColor = c.backColor;
        ProcessEvents();
        // Looks at a drawn pixel and not at the palette, to catch a style that paints the
        // background some other way. The centre keeps clear of the border.
        QImage img = W(f.txtValor(c.index))->grab().toImage();
        EXPECT_EQ(img.pixelColor(img.rect().center()), c.drawn)
            << "txtValor(" << c.index << ") BackColor " << std::hex << c.backColor;
    }
    f.txtRazon.ForeColor = vbGrayText;
    // The box is still enabled, yet its text takes the colour the palette uses for disabled text.
    EXPECT_EQ(W(f.txtRazon)->palette().color(QPalette::Text), pal.color(QPalette::Disabled, QPalette::Text));
}

// The real pointer: a move raises MouseMove on the control under it, or on the form over its
// empty area, at the position in twips of that control; a label inside a frame takes the move
// over it, even without a handler of its own, and the frame does not hear it. Over the gap
// between a frame's boxes laid out in one row, the frame hears it at its own position.
TEST_F(FormViewTest, MovingThePointerRaisesMouseMoveOnWhatIsUnderIt) {
    FrmMuestraGui& f = *frm_;
    std::vector<std::string> moves;
    // Records each MouseMove as one line of name, button, shift, x and y. The name is captured by
    // value because the handler outlives this call, and the positions are cut to whole twips.
    auto wire = [&moves](Control& c, const std::string& name) {
        c.OnMouseMove = [&moves, name](int button, int shift, float x, float y) {
            moves.push_back(name + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                            std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        };
    };
    wire(f.txtRazon, "txtRazon");
    wire(f.fraDatos, "fraDatos");
    wire(f, "Form");
    QWidget* frame = desk_->OuterWidgetOf(f.fraDatos);
    QWidget* content = desk_->ContentOf(f);
    const QPoint frameEmpty(frame->width() - 3, frame->height() - 3);
    const QPoint formEmpty(2, 2);
    // Confirms that the chosen points really are empty; a child there would take the move and the
    // expected result would be wrong.
    ASSERT_EQ(frame->childAt(frameEmpty), nullptr);
    ASSERT_EQ(content->childAt(formEmpty), nullptr);
    // The row that holds the boxes of txtValor, and a point of it between them.
    QWidget* row = desk_->OuterWidgetOf(f.txtValor(100))->parentWidget();
    // The case needs a separate widget between the frame and the boxes. If the boxes sat directly
    // in the frame, there would be no row to pass the move on.
    ASSERT_TRUE(row && row != frame && frame->isAncestorOf(row));
    QPoint gap(-1, -1);
    // Walks along the row at mid-height to the first pixel that no child covers, so the gap is
    // found whatever the box widths and spacing.
    for (int x = 0; x < row->width() && gap.x() < 0; ++x)
        if (!row->childAt(x, row->height() / 2)) gap = QPoint(x, row->height() / 2);
    ASSERT_GE(gap.x(), 0);
    // The frame reports the move in its own coordinates, so the expected position is the gap
    // mapped from the row to the frame.
    const QPoint gapInFrame = row->mapTo(frame, gap);
    struct Case {
        const char* what;
        QWidget* over;
        QPoint at;
        std::vector<std::string> raised;
    };
    // A pixel is 15 twips here, so (6, 3) in the text box is reported as 90 45 and (2, 2) on the
    // form as 30 30. The label's empty list means that neither the frame nor the form hears a move
    // over it.
    const std::vector<Case> cases = {
        {"text box", W(f.txtRazon), {6, 3}, {"txtRazon 0 0 90 45"}},
        {"frame",
         frame,
         frameEmpty,
         {"fraDatos 0 0 " + std::to_string(frameEmpty.x() * 15) + " " + std::to_string(frameEmpty.y() * 15)}},
        {"label in the frame", desk_->OuterWidgetOf(f.lblRazon), {2, 2}, {}},
        {"between the frame's boxes",
         row,
         gap,
         {"fraDatos 0 0 " + std::to_string(gapInFrame.x() * 15) + " " + std::to_string(gapInFrame.y() * 15)}},
        {"form", content, formEmpty, {"Form 0 0 30 30"}},
    };
    for (const Case& c : cases) {
        moves.clear();
        // Sent to the native window, so that Qt itself finds the widget under the pointer; an
        // event sent directly to a widget would skip that choice.
        QTest::mouseMove(window_->windowHandle(), c.over->mapTo(window_, c.at));
        ProcessEvents();
        // Comparing the whole list also catches a second control hearing the same move.
        EXPECT_EQ(moves, c.raised) << c.what;
    }
}

// DoEvents inside a procedure runs the queued Tab and repaints; a click and a key that the user
// gives meanwhile wait until the procedure has ended, and then take effect.
TEST_F(FormViewTest, DoEventsInsideAProcedureHoldsTheUsersClicksAndKeysUntilItEnds) {
    FrmMuestraGui& f = *frm_;
    Control* focusBefore = nullptr;
    Control* focusAfter = nullptr;
    std::string typedDuring;
    // Starts at -1 so that a handler that never ran is not mistaken for a count of zero.
    int cancelDuring = -1;
    f.cmdAccion(0).OnClick = [&] {
        QWidget* box = W(f.txtValor(101));
        // Posted and not sent, so it waits in the event queue like real input. The queue owns the
        // event and deletes it.
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
        QWidget* cancel = W(f.cmdAccion(1));
        const QPointF at = cancel->rect().center();
        const QPointF global = cancel->mapToGlobal(at);
        // A click needs both halves, and the release reports no button held any more.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                cancel, new QMouseEvent(t, at, global, Qt::LeftButton,
                                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier));
        focusBefore = f.ActiveControl();
        f.SendTab();
        // Delivers the queued Tab while this Click handler is still running; the posted key and
        // click must stay waiting.
        desk_->DoEvents();
        // These values are copied while the procedure is still running and checked after it, so
        // they show the state during DoEvents.
        focusAfter = f.ActiveControl();
        typedDuring = f.txtValor(101).Text;
        cancelDuring = f.Count("cmdAccion_Click(1)");
    };
    QTest::mouseClick(W(f.cmdAccion(0)), Qt::LeftButton);
    EXPECT_EQ(focusBefore, &f.cmdAccion(0));
    EXPECT_EQ(focusAfter, &f.cmdAccion(1));  // the Tab ran
    EXPECT_EQ(typedDuring, "");
    EXPECT_EQ(cancelDuring, 0);

    // The procedure has ended, so the held input takes effect: the key types "7" and the click
    // runs cmdAccion(1), which unloads the form. The form object itself lives on in frm_, so its
    // text and log can still be read.
    ProcessEvents();
    EXPECT_EQ(f.txtValor(101).Text.get(), "7");
    EXPECT_EQ(f.Count("cmdAccion_Click(1)"), 1);
    EXPECT_FALSE(f.IsLoaded());
}

}  // namespace
}  // namespace qz::testing
