// The amount cells of the fixed-asset annexes: texts and lengths on focus and on leaving, the
// keys they take, the rate's point and cap, Enter across both halves of a line, Tab, the paste
// roads and a sent return's cells.
#include <gtest/gtest.h>

#include "details/fixedassets/FrmAnexo317A.h"
#include "details/fixedassets/FrmAnexo328B.h"
#include "tests/details/AnexoActivoPrueba.h"

namespace qz {
namespace {

using test::Foco;

// Drives the amount cells of the fixed-asset annexes through simulated keys, focus moves and
// pastes, then checks text, length limit, focus and scroll position. Each test but the last passes
// a script to Con, which opens the annex for a box on a shared open return, runs the script and
// presses the close button. The scripts therefore leave the annex open, and cells reach them
// either by column name or index through the base form, or by member after a cast to the concrete
// annex. The last test opens its annex on a sent return and closes it itself.
class AnexoCeldas : public test::AnexoActivoPrueba {
  protected:
    // The annex of `casilla` on the saved return, `script` run while it is shown.
    void Con(int casilla, const std::function<void(AnexoActivoFijo&)>& script) {
        // The return is opened on the first call and reused, so a test can show several annexes in
        // turn on the same one.
        if (!declaracion_) declaracion_ = &DeclaracionAbierta();
        Abrir(*declaracion_, casilla, [&](AnexoActivoFijo& f) {
            script(f);
            f.cmdCerrar.UserClick();
        });
    }
    // Borrowed, not owned. GoogleTest builds a new fixture for each test, so it starts null every
    // time.
    Frm937* declaracion_ = nullptr;
};

// Every row types into an emptied cell, leaves it and comes back. The rate starts with room for 3
// characters and gets 6 once a point is typed: "0050" stops at "005", while "12.5" fits. A second
// point is dropped, so "1.2.3" gives "1.23", and a value over 100 becomes "100.00" while still
// typing, as "150" shows.
TEST_F(AnexoCeldas, CellsShowPlainDigitsOnFocusAndTheirPatternAfterAndTakeOnlyTheirKeys) {
    // The length on leaving has to hold the pattern: 11 digits and three commas make 14, 10 digits
    // and three commas make 13, and the parentheses of a retirement bring that to 15. On focus it
    // falls back to the digits alone.
    const struct {
        int casilla;
        const char* arreglo;
        const char* tecleado;  // typed into the empty cell of line 2
        const char* enFoco;    // the text then
        int largoFoco;
        const char* alSalir;
        int largoSalida;
        const char* deNuevo;  // on focus again, "-" unchecked
    } casos[] = {
        {317, "TxtSaldoIni", "123456789012", "12345678901", 11, "12,345,678,901", 14, "12345678901"},
        {317, "TxtAdiCompMej", "12345678901", "1234567890", 10, "1,234,567,890", 13, "1234567890"},
        {317, "TxtAdiAportes", "a-,. 5", "5", 10, "5", 13, "5"},
        {317, "TxtAdiOtras", "0", "0", 10, "0", 13, "0"},
        {317, "TxtAdiCosto", "", "", 10, "", 13, ""},
        {317, "TxtRetVentas", "1234", "1234", 10, "(1,234)", 15, "1234"},
        {317, "TxtRetOtros", "0", "0", 10, "(0)", 15, "0"},
        {317, "TxtRetOtros", "", "", 10, "", 15, ""},
        {328, "TxtSaldoIni", "123456789012", "12345678901", 11, "12,345,678,901", 14, "12345678901"},
        {328, "TxtCarDPSaldoIni", "123456789012", "12345678901", 11, "12,345,678,901", 14, "12345678901"},
        {328, "TxtCarDPOtras", "7x8", "78", 10, "78", 13, "78"},
        {328, "TxtRetVentas", "1500", "1500", 10, "(1,500)", 15, "1500"},
        {328, "TxtDeprec", "12.5", "12.5", 6, "12.50", 6, "12.50"},
        {328, "TxtDeprec", "1.2.3", "1.23", 6, "1.23", 6, "1.23"},
        {328, "TxtDeprec", "0050", "005", 3, "5.00", 6, "-"},
        {328, "TxtDeprec", "150", "100.00", 3, "100.00", 6, "100.00"},
        {328, "TxtDeprec", "100", "100", 3, "100.00", 6, "100.00"},
        {328, "TxtDeprec", "100.5", "100.00", 6, "100.00", 6, "100.00"},
        {328, "TxtDeprec", "a-, ", "", 3, "", 6, ""},
    };
    // Each annex is opened once and runs only the rows carrying its box number.
    for (int casilla : {317, 328})
        Con(casilla, [&](AnexoActivoFijo& f) {
            for (const auto& c : casos) {
                if (c.casilla != casilla) continue;
                SCOPED_TRACE(std::string(c.arreglo) + " " + c.tecleado);
                TextBox& t = f.Columna(c.arreglo)(2);
                t.Text = "";
                // A fatal assertion here returns from the script only, so Con still closes the
                // annex.
                ASSERT_TRUE(t.UserFocus());
                t.UserType(c.tecleado);
                EXPECT_EQ(t.Text.get(), c.enFoco);
                EXPECT_EQ(t.MaxLength.get(), c.largoFoco);
                f.CmdGrabar.UserFocus();
                EXPECT_EQ(t.Text.get(), c.alSalir);
                EXPECT_EQ(t.MaxLength.get(), c.largoSalida);
                t.UserFocus();
                if (std::string(c.deNuevo) != "-") {
                    EXPECT_EQ(t.Text.get(), c.deNuevo);
                }
                // Later rows can use the same cell again, as the rate rows do, so each row ends
                // with the focus elsewhere and the next one really enters the cell.
                f.CmdGrabar.UserFocus();
            }
        });
}

// The total follows the typing before the cell is left: 500 less 200 is 300. Leaving turns the
// retirement into "(200)", and the total must stay at 300; subtracting it as a negative would give
// 700.
TEST_F(AnexoCeldas, BackspaceAndDeleteEditAndARetirementSubtractsItsMagnitude) {
    Con(380, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        f.TxtSaldoIni(3).UserFocus();
        f.TxtSaldoIni(3).UserType("5001");
        f.TxtSaldoIni(3).UserPressKey(vbKeyBack);
        EXPECT_EQ(f.TxtSaldoIni(3).Text.get(), "500");
        f.TxtRetVentas(3).UserFocus();
        f.TxtRetVentas(3).UserType("200");
        EXPECT_EQ(f.TxtTotal(3).Text.get(), "300");
        f.TxtRetOtros(3).UserFocus();
        EXPECT_EQ(f.TxtRetVentas(3).Text.get(), "(200)");
        EXPECT_EQ(f.TxtTotal(3).Text.get(), "300") << "the same with parentheses";
    });
}

TEST_F(AnexoCeldas, EnterWalksALineAcrossBothHalvesAndTabFollowsTheTabOrder) {
    Con(317, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        const int izquierda = f.picColumnas.Left;
        EXPECT_EQ(izquierda, 2174);
        EXPECT_FALSE(f.Label1(0).Visible.get());
        f.TxtAdiCosto(4).UserFocus();
        const std::vector<std::string> paso = {"TxtAdiIncMayorVal(4)", "TxtAdiIncRevVol(4)", "TxtAdiOtras(4)",
                                               "TxtRetVentas(4)",      "TxtRetOtros(4)",     "TxtSaldoIni(5)",
                                               "TxtAdiCompMej(5)"};
        for (const std::string& siguiente : paso) {
            // The key goes to whichever control now holds the focus, so each step depends on the
            // one before it.
            f.ActiveControl()->UserPressKey(vbKeyReturn);
            EXPECT_EQ(Foco(f), siguiente);
            // First cell of the right half: reaching it must move the scroll bar to 45 and slide
            // the columns. The step to TxtSaldoIni(5) brings them back, which is checked after the
            // loop.
            if (siguiente == "TxtAdiIncRevVol(4)") {
                EXPECT_EQ(f.HScroll1.Value.get(), 45);
                EXPECT_EQ(f.picColumnas.Left.get(), -4253);
                EXPECT_TRUE(f.Label1(0).Visible.get());
            }
        }
        EXPECT_EQ(f.HScroll1.Value.get(), 0);
        EXPECT_EQ(f.picColumnas.Left.get(), izquierda);
        EXPECT_FALSE(f.Label1(0).Visible.get());
        EXPECT_EQ(f.TxtSaldoIni(4).Text.get(), "") << "Enter itself lands nowhere";
        f.TxtRetOtros(9).UserFocus();
        f.TxtRetOtros(9).UserPressKey(vbKeyReturn);
        EXPECT_EQ(Foco(f), "CmdGrabar");
        f.TxtAdiIncMayorVal(1).UserFocus();
        f.TxtAdiIncMayorVal(1).UserPressKey(vbKeyTab);
        EXPECT_EQ(Foco(f), "TxtSaldoIni(2)");
        f.TxtAdiIncMayorVal(9).UserFocus();
        f.TxtAdiIncMayorVal(9).UserPressKey(vbKeyTab);
        EXPECT_EQ(Foco(f), "TxtAdiIncRevVol(1)");
        // The part that takes the focus slides into view, as after Enter.
        EXPECT_EQ(f.HScroll1.Value.get(), 45);
        EXPECT_EQ(f.picColumnas.Left.get(), -4253);
        f.TxtAdiIncRevVol(1).UserPressKey(vbKeyTab, vbShiftMask);
        EXPECT_EQ(Foco(f), "TxtAdiIncMayorVal(9)");
        EXPECT_EQ(f.HScroll1.Value.get(), 0);
        EXPECT_EQ(f.picColumnas.Left.get(), izquierda);
        // One step out of 45 gives a forty-fifth of -4253, about -94.5, hence -95. The resting
        // position of 2174 has no part in that proportion.
        f.HScroll1.UserScroll(1);
        EXPECT_EQ(f.picColumnas.Left.get(), -95) << "dragged: proportional";
    });
    Con(383, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo328B&>(a);
        f.TxtDeprec(3).UserFocus();
        for (const char* siguiente :
             {"TxtCarDPSaldoIni(3)", "TxtCarDPCompMej(3)", "TxtCarDPCosto(3)", "TxtCarDPIncMayorVal(3)",
              "TxtCarDPIncRevVol(3)", "TxtCarDPOtras(3)", "TxtCarDPTotCarPer(3)"}) {
            f.ActiveControl()->UserPressKey(vbKeyReturn);
            EXPECT_EQ(Foco(f), siguiente);
        }
        EXPECT_EQ(f.picColumnas.Left.get(), -4232);
        f.TxtCarDPTotCarPer(3).UserKey('x');
        EXPECT_EQ(Foco(f), "TxtRetVentas(3)") << "any key moves on";
        EXPECT_EQ(f.TxtCarDPTotCarPer(3).Text.get(), "");
        f.TxtRetVentas(3).UserPressKey(vbKeyReturn);
        EXPECT_EQ(Foco(f), "TxtSaldoIni(4)");
        // The last line ends differently here: Enter goes to the first total, where the other
        // annex goes to the save button.
        f.TxtRetVentas(9).UserFocus();
        f.TxtRetVentas(9).UserPressKey(vbKeyReturn);
        EXPECT_EQ(Foco(f), "TxtTotal(1)") << "read-only, takes the focus";
    });
}

TEST_F(AnexoCeldas, NoPasteRoadChangesACell) {
    const PasteVia caminos[] = {PasteVia::CtrlV,          PasteVia::ShiftInsert, PasteVia::ContextMenuKey,
                                PasteVia::RightClickMenu, PasteVia::MiddleClick, PasteVia::Drop};
    for (int casilla : {317, 328})
        Con(casilla, [&](AnexoActivoFijo& f) {
            for (const char* arreglo : {"TxtSaldoIni", "TxtRetVentas"}) {
                TextBox& t = f.Columna(arreglo)(1);
                t.UserFocus();
                t.UserType("12");
                for (PasteVia via : caminos) {
                    SCOPED_TRACE(std::string(arreglo) + " " + std::to_string(static_cast<int>(via)));
                    // Filled again for every road, because a right click can empty the clipboard,
                    // as the end of this script checks. Otherwise a later road could pass just for
                    // having nothing to paste.
                    inst.desk.ClipboardSetText("999");
                    t.UserPaste(via, "999");
                    EXPECT_EQ(t.Text.get(), "12");
                }
            }
            inst.desk.ClipboardSetText("999");
            f.Columna(0)(2).UserMouseDown(vbRightButton);
            EXPECT_EQ(inst.desk.ClipboardGetText(), "");
        });
}

// Tries typing and pasting in the first line of ten columns, over a stored row with an opening
// balance of 10 and a rate of 5.00.
TEST_F(AnexoCeldas, ASentReturnsCellsTakeNothingTyped) {
    Movimiento(kTabla328, test::kRuc, "328", 1, {{"SaldoIni", "10"}, {"Deprec", "5.00"}, {"SaldoFin", "10"}},
               "002");
    run.gsCasillaAnexo = "328";
    Enviada<FrmAnexo328B>("frmanexo328B", "", {}, [&](FrmAnexo328B& f) {
        for (int c = 0; c < 10; ++c) {
            TextBox& t = f.Columna(c)(1);
            SCOPED_TRACE(t.FullName());
            const std::string antes = t.Text.get();
            t.UserFocus();
            t.UserType("7");
            t.UserPaste(PasteVia::CtrlV);
            // Moves to another column so that the cell is really left; column 0 goes to 1 and the
            // others go to 0.
            f.Columna(c == 0 ? 1 : 0)(1).UserFocus();
            // Compares amounts rather than texts, since entering and leaving a cell may change
            // only its format.
            EXPECT_EQ(Val(FormatText(t.Text.get(), "##0.00")), Val(FormatText(antes, "##0.00")));
        }
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "10");
        f.cmdCerrar.UserClick();
    });
}

}  // namespace
}  // namespace qz
