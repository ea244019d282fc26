// The fixed-asset annexes opened from their boxes of the return form: titles and boxes of each
// box, the rows Aceptar stores and the load that shows them again, Cancelar, a never-saved
// return, a refused write, and a sent return.
#include <gtest/gtest.h>

#include "details/fixedassets/FrmAnexo317A.h"
#include "details/fixedassets/FrmAnexo328B.h"
#include "tests/details/AnexoActivoPrueba.h"
#include "tests/shell/ComprobarDespacho.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

// Drives both annex forms through their controls and compares what they show with what reaches the
// movement tables, DET and the return's box. A test seeds rows if it needs them, then Abrir types
// a digit in a box and runs the script while the annex is up, so the expectations inside a script
// count only because Abrir fails the test when nothing opened. Scripts use the common
// AnexoActivoFijo members, or cast to the concrete form to reach its own columns. The sent return
// goes through Enviada instead, with gsCasillaAnexo set by hand.
class AnexoActivo : public test::AnexoActivoPrueba {};

TEST_F(AnexoActivo, TheAnnexesAreRegisteredWithTheMembersOfTheirDispatcherRows) {
    // The class name is the key the form is looked up by, so a renamed class has to be renamed
    // here and in ClaseDe as well.
    for (const char* clase : {"FrmAnexo317A", "FrmAnexo328B"}) EXPECT_TRUE(run.formFactories.contains(clase));
    EXPECT_EQ(test::DiferenciasDeDespacho(run), std::vector<std::string>{});
}

// Each box: its title lines and total label, the help topic of the plan, and the DET box of
// every class, line n holding n * 100.
TEST_F(AnexoActivo, EachBoxShowsItsTitlesAndStoresEachClassInItsBox) {
    // Shared by boxes 317 and 382, so for these two only the total label and the DET boxes tell
    // which annex is open.
    const std::string inmuebles = "RESUMEN DEL MOVIMIENTO DE INMUEBLES, MAQUINARIA Y EQUIPO";
    const struct {
        int casilla;
        std::string titulo, titulo2;
        // Entry n - 1 is the box of class n. The numbers may jump: 317 skips 320 and goes from 324
        // to 395, and 328 goes from 559 to 594, so a box can't be worked out by adding the class
        // to a base.
        std::array<int, 9> det;
        // Goes into gsPlanCuentas; plan "1" expects topic 1035, while "2" and the empty plan
        // expect 1055.
        const char* plan;
        int ayuda;
    } casos[] = {
        {317, inmuebles, "", {318, 319, 321, 322, 323, 324, 395, 396, 397}, "1", 1035},
        {380,
         "RESUMEN DEL MOVIMIENTO DE INVERSIONES INMOBILIARIAS",
         "",
         {601, 602, 603, 604, 605, 606, 607, 608, 609},
         "2",
         1055},
        {381,
         "RESUMEN DEL MOVIMIENTO DE ACTIVOS ADQUIRIDOS EN ARRENDAMIENTO FINANCIERO",
         "",
         {611, 612, 613, 614, 615, 616, 617, 618, 619},
         "",
         1055},
        {382, inmuebles, "", {621, 622, 623, 624, 625, 626, 627, 628, 629}, "1", 1035},
        {328,
         "RESUMEN DEL MOVIMIENTO DE LA DEPRECIACION ACUMULADA DE INMUEBLES, MAQUINARIA Y EQUIPO",
         "",
         {555, 556, 557, 558, 559, 594, 595, 596, 597},
         "2",
         1055},
        {383,
         "RESUMEN DEL MOVIMIENTO DE LA DEPRECIACION DE INVER INMOBILIARIAS, ACTIVOS ADQUIRIDOS",
         "EN ARRENDAMIENTO FINANCIERO E IME ACUMULADOS",
         {631, 632, 633, 634, 635, 636, 637, 638, 639},
         "1",
         1035},
    };
    // One return serves all six boxes, so the DET rows of earlier cases are still there when a
    // later one is checked.
    Frm937& d = DeclaracionAbierta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        // Has to be set before Abrir, because the help topic is checked while the annex is already
        // shown.
        run.gsPlanCuentas = c.plan;
        const std::string caja = Abrir(d, c.casilla, [&](AnexoActivoFijo& f) {
            EXPECT_EQ(f.Caption.get(), " ");
            EXPECT_FALSE(f.ControlBox.get());
            EXPECT_EQ(f.Label2.Caption.get(), c.titulo);
            EXPECT_EQ(f.Label4.Caption.get(), c.titulo2);
            EXPECT_EQ(f.Label3.Caption.get(), "Valor histórico al 31 de diciembre de 2010");
            EXPECT_EQ(f.Label1(0).Caption.get(), "Total casilla " + std::to_string(c.casilla));
            EXPECT_EQ(f.HelpContextID.get(), c.ayuda);
            EXPECT_EQ(f.ActiveControl(), &f.Columna(0)(1));
            // Columna(0) is the initial balance in both forms, which lets one script fill either
            // of them. The lines add up to 100 + 200 + ... + 900 = 4,500.
            for (int i = 1; i <= 9; ++i) f.Columna(0)(i).Text = std::to_string(i * 100);
            EXPECT_EQ(f.TxtTotalCas.Text.get(), "4,500");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
            // sTotal can still be read after the unload, and Aceptar leaves it without the
            // grouping that the grid's total shows.
            EXPECT_EQ(f.sTotal, "4500");
        });
        // Val stops at a comma, so a grouped "4,500" would read as 4; FormatText takes the
        // grouping out first.
        EXPECT_EQ(Val(FormatText(caja, "##########0")), 4500);
        const auto det = Casillas();
        // With nothing but initial balances, each final balance equals what was typed: class 9 of
        // box 317 must leave 900 in box 397.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(det.at(std::to_string(c.det[static_cast<std::size_t>(i - 1)])),
                      std::to_string(i * 100));
        EXPECT_EQ(Movimientos(c.casilla).size(), 9u);
    }
    // 320 lies in the gap of box 317's list, where a mapping by consecutive numbers would have put
    // class 3.
    EXPECT_FALSE(Casillas().contains("320"));
}

TEST_F(AnexoActivo, CostAnnexStoresTheNineRowsInTheirFormsAndShowsThemAgain) {
    // The three rows differ from what will be saved in one respect each: a class that gets
    // emptied, another box, another taxpayer. The delete that precedes the new rows must match the
    // box and the taxpayer to spare the last two.
    Movimiento(kTabla317, kRuc, "317", 5, {{"SaldoIni", "77"}, {"SaldoFin", "77"}});
    Movimiento(kTabla317, kRuc, "380", 1, {{"SaldoIni", "5"}, {"SaldoFin", "5"}});
    Movimiento(kTabla317, kOtroRuc, "317", 1, {{"SaldoIni", "6"}, {"SaldoFin", "6"}});
    Casilla(kRuc, "601", "5");
    // 323 is the box of class 5, whose only amount is cleared below.
    Casilla(kRuc, "323", "77");
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 317, [&](AnexoActivoFijo& a) {
        // A cast by reference throws if another form was opened, so a wrong annex fails the test
        // at once.
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        EXPECT_EQ(f.TxtSaldoIni(5).Text.get(), "77") << "focused: plain digits";
        f.TxtSaldoIni(5).Text = "";
        f.TxtSaldoIni(1).Text = "1,000,000";
        f.TxtAdiCompMej(1).Text = "5000";
        // A typed zero is an amount, unlike a blank cell, and the stored row must keep the
        // difference.
        f.TxtAdiIncRevVol(1).Text = "0";
        f.TxtRetVentas(1).Text = "(1,234)";
        f.TxtRetOtros(1).Text = "1000";  // subtracted the same without parentheses
        f.TxtRetOtros(3).Text = "(50)";
        // 1,000,000 + 5,000 + 0 - 1,234 - 1,000 = 1,002,766.
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "1,002,766");
        // 0 - 50 would be -50. The floor applies per line, so class 3 takes nothing away from the
        // grand total.
        EXPECT_EQ(f.TxtTotal(3).Text.get(), "0") << "floored";
        EXPECT_EQ(f.TxtTotal(5).Text.get(), "");
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "1,002,766");
        // Already set before Aceptar, and grouped like the label; the depreciation annex leaves it
        // empty until then.
        EXPECT_EQ(f.sTotal, "1,002,766");
        f.CmdGrabar.UserClick();
    });
    const auto filas = Movimientos(317);
    ASSERT_EQ(filas.size(), 9u);
    // Retirements are stored as typed: parentheses become a minus sign, and the plain 1000 stays
    // positive. Blank cells are stored as empty text, since Movimientos would print a Null as
    // "<null>".
    EXPECT_EQ(filas[0], "1|1000000|5000||||0||-1234|1000|1002766");
    // A class without amounts still gets its row, so the nine rows are there whatever was filled
    // in.
    EXPECT_EQ(filas[1], "2||||||||||");
    EXPECT_EQ(filas[2], "3|||||||||-50|0");
    EXPECT_EQ(filas[4], "5||||||||||");
    const auto det = Casillas();
    EXPECT_EQ(det.at("318"), "1002766");
    // Class 3 has an amount, so its floored zero is written, while class 2 has none and leaves no
    // box 319.
    EXPECT_EQ(det.at("321"), "0");
    EXPECT_FALSE(det.contains("319"));
    EXPECT_FALSE(det.contains("323")) << "a class left empty loses its box";
    EXPECT_EQ(det.at("601"), "5") << "another box's rows stay";
    EXPECT_EQ(Movimientos(380).size(), 1u);
    EXPECT_EQ(Movimientos(317, kOtroRuc).size(), 1u) << "another return's rows stay";
    EXPECT_EQ(Val(FormatText(d.txtValor(317).Text.get(), "##########0")), 1002766);

    // Reopened: the stored cells, retirements in parentheses; Cancelar hands back the total shown.
    const std::string caja = Abrir(d, 317, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        // The first cell has the focus on opening and so shows plain digits; the cells after it
        // are grouped.
        EXPECT_EQ(f.TxtSaldoIni(1).Text.get(), "1000000");
        EXPECT_EQ(f.TxtAdiCompMej(1).Text.get(), "5,000");
        EXPECT_EQ(f.TxtAdiIncRevVol(1).Text.get(), "0");
        EXPECT_EQ(f.TxtRetVentas(1).Text.get(), "(1,234)");
        // Stored as a positive 1000, yet shown like the other retirements: the sign in the table
        // doesn't decide the parentheses.
        EXPECT_EQ(f.TxtRetOtros(1).Text.get(), "(1,000)");
        EXPECT_EQ(f.TxtRetOtros(3).Text.get(), "(50)");
        EXPECT_EQ(f.TxtAdiOtras(1).Text.get(), "");
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "1,002,766");
        f.TxtAdiOtras(2).Text = "1";  // not stored
        f.cmdCerrar.UserClick();
        EXPECT_EQ(f.sTotal, "1,002,767");
    });
    EXPECT_EQ(caja, "1,002,767");
    EXPECT_EQ(Movimientos(317)[1], "2||||||||||");
}

TEST_F(AnexoActivo, DepreciationAnnexStoresRateChargesAndRetirementsAndCancelHandsBackNothing) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 328, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo328B&>(a);
        // The total of the charges is computed by the form, hence locked and grey.
        EXPECT_EQ(f.TxtCarDPTotCarPer(1).BackColor.get(), vbButtonFace);
        EXPECT_TRUE(f.TxtCarDPTotCarPer(1).Locked.get());
        EXPECT_TRUE(f.TxtTotal(1).Locked.get());
        EXPECT_TRUE(f.TxtTotal(1).Enabled.get()) << "read-only, takes the focus";
        f.TxtSaldoIni(1).Text = "10,000";
        f.TxtDeprec(1).Text = "12.5";
        f.TxtCarDPSaldoIni(1).Text = "1,000";
        f.TxtCarDPOtras(1).Text = "250";
        f.TxtRetVentas(1).Text = "(1,500)";
        // 1,000 + 250; the rate of 12.5 takes no part in it.
        EXPECT_EQ(f.TxtCarDPTotCarPer(1).Text.get(), "1,250");
        // 10,000 + 1,250 - 1,500 = 9,750.
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "9,750");
        f.TxtDeprec(2).Text = "5";  // a rate alone: no final balance
        EXPECT_EQ(f.TxtTotal(2).Text.get(), "");
        f.TxtSaldoIni(6).Text = "100";
        f.TxtRetVentas(6).Text = "(900)";
        // 100 - 900 is floored to 0, which keeps the grand total at 9,750 instead of 8,950.
        EXPECT_EQ(f.TxtTotal(6).Text.get(), "0");
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "9,750");
        EXPECT_EQ(f.sTotal, "") << "only Aceptar sets it";
        f.CmdGrabar.UserClick();
        EXPECT_EQ(f.sTotal, "9750");
    });
    const auto filas = Movimientos(328);
    ASSERT_EQ(filas.size(), 9u);
    // The rate is stored with two decimals, so 12.5 comes back as 12.50.
    EXPECT_EQ(filas[0], "1|10000|12.50|1000|||||250|1250|-1500|9750");
    EXPECT_EQ(filas[1], "2||5.00|||||||||");
    // Without charges their total stays empty, although the final balance is a stored 0.
    EXPECT_EQ(filas[5], "6|100|||||||||-900|0");
    // The whole map is compared, which also proves that class 2, with its rate alone, wrote no box
    // 556.
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"555", "9750"}, {"594", "0"}}));

    const std::string caja = Abrir(d, 328, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo328B&>(a);
        EXPECT_EQ(f.TxtDeprec(1).Text.get(), "12.50");
        EXPECT_EQ(f.TxtCarDPTotCarPer(1).Text.get(), "1,250");
        EXPECT_EQ(f.TxtRetVentas(1).Text.get(), "(1,500)");
        EXPECT_EQ(f.TxtTotal(6).Text.get(), "0");
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "9,750");
        f.cmdCerrar.UserClick();
    });
    // Nothing set sTotal during this second opening, so the box ends empty although the grid
    // showed 9,750.
    EXPECT_EQ(caja, "");
}

TEST_F(AnexoActivo, TheLoadShowsTheStoredFinalBalanceAndEmptyForNull) {
    // 999 disagrees with the initial balance of 100 on purpose: a load that recomputed the line
    // would show 100.
    Movimiento(kTabla317, kRuc, "381", 2,
               {{"SaldoIni", "100"}, {"AdiAportes", Value()}, {"SaldoFin", "999"}});
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 381, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        EXPECT_EQ(f.TxtTotal(2).Text.get(), "999");
        EXPECT_EQ(f.TxtAdiAportes(2).Text.get(), "");
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "999");
        f.TxtAdiOtras(2).Text = "1";
        EXPECT_EQ(f.TxtTotal(2).Text.get(), "101") << "the next change recomputes the line";
        f.cmdCerrar.UserClick();
    });
}

// An empty grid deletes the box's rows and hands back the empty text; a rate alone is empty.
TEST_F(AnexoActivo, AcceptingAnEmptyGridDeletesTheBoxRows) {
    // Naming std::pair in the first entry fixes the element type of the list; the second entry is
    // converted to it.
    for (auto [casilla, det] : {std::pair{317, "318"}, {328, "555"}}) {
        SCOPED_TRACE(casilla);
        Movimiento(casilla == 317 ? kTabla317 : kTabla328, kRuc, std::to_string(casilla), 1,
                   {{"SaldoIni", "40"}, {"SaldoFin", "40"}});
        Casilla(kRuc, det, "40");
    }
    Frm937& d = DeclaracionAbierta();
    for (int casilla : {317, 328}) {
        const std::string caja = Abrir(d, casilla, [&](AnexoActivoFijo& f) {
            EXPECT_EQ(f.TxtTotalCas.Text.get(), "40");
            f.Columna(0)(1).Text = "";
            // Reached by column name, because the rate exists only in the depreciation annex and
            // the script holds the base type.
            if (casilla == 328) f.Columna("TxtDeprec")(1).Text = "10";
            f.CmdGrabar.UserClick();
            EXPECT_EQ(f.sTotal, "");
        });
        EXPECT_EQ(caja, "");
        EXPECT_TRUE(Movimientos(casilla).empty());
    }
    EXPECT_TRUE(Casillas().empty());
}

TEST_F(AnexoActivo, ANewReturnGetsItsHeaderOnceAndKeepsItsSavedHeader) {
    auto f = Aprobada();
    auto aceptar = [&](const std::string& monto) {
        Abrir(*f, 317, [&](AnexoActivoFijo& a) {
            a.Columna(0)(1).Text = monto;
            a.CmdGrabar.UserClick();
        });
    };
    aceptar("100");
    // The first Aceptar comes before the return was ever saved, so it creates the header itself,
    // with "0" as its number.
    EXPECT_EQ(CNumeroCabecera(), "0");
    // Lets the save show its notices without queueing them; switched off again straight after, so
    // that it covers nothing but the save.
    inst.desk.AllowUnqueuedOkOnly();
    f->CmdGrabar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    ASSERT_FALSE(f->bErrorGrabacion);
    const std::string guardado = CNumeroCabecera();
    EXPECT_EQ(guardado.size(), 6u);
    // Writing "0" again here would lose the number the save has just given.
    aceptar("200");
    EXPECT_EQ(CNumeroCabecera(), guardado);
    // Left without saving: the annex's rows as the save stored them, the header still saved.
    f->AlgunCambio = false;
    // Expected even with AlgunCambio cleared: the second Aceptar alone is enough for the question.
    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada", vbNo);
    f->CmdCancelar_Click();
    EXPECT_EQ(CNumeroCabecera(), guardado);
    // The 200 accepted after the save is undone, in the row and in its DET box.
    EXPECT_EQ(Movimientos(317)[0], "1|100|||||||||100");
    EXPECT_EQ(Casillas().at("318"), "100");
}

TEST_F(AnexoActivo, ARefusedBoxRowLeavesEveryRowAndKeepsTheDialogOpen) {
    Movimiento(kTabla317, kRuc, "317", 1, {{"SaldoIni", "40"}, {"SaldoFin", "40"}});
    Casilla(kRuc, "318", "40");
    Frm937& d = DeclaracionAbierta();
    // Whatever its name says, the trigger refuses box 319, that of class 2. Box 318 can still be
    // written, so the refusal may fall halfway through the save and has to undo what went before
    // it.
    db().Execute(
        "CREATE TRIGGER sin_318 BEFORE INSERT ON DET WHEN NEW.CASILLA = '319' "
        "BEGIN SELECT RAISE(ABORT, 'sin altas'); END");
    Abrir(d, 317, [&](AnexoActivoFijo& f) {
        f.Columna(0)(1).Text = "70";
        f.Columna(0)(2).Text = "30";
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        // 70 + 30, as sTotal follows the grid in this annex.
        EXPECT_EQ(f.sTotal, "100") << "as before Aceptar";
        EXPECT_EQ(f.Columna(0)(1).Text.get(), "70");
        f.cmdCerrar.UserClick();
    });
    // The Nulls show that this is the seeded row itself; a row written by the annex would have
    // empty text in those cells.
    EXPECT_EQ(Movimientos(317),
              std::vector<std::string>{"1|40|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|40"});
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"318", "40"}}));
}

TEST_F(AnexoActivo, ASentReturnShowsItsRowsReadOnlyAndWritesNothing) {
    // Two sent copies of the same class with different amounts, so showing 900 instead of 1 proves
    // that the right CORREL was read.
    Movimiento(kTabla317, kRuc, "317", 4, {{"SaldoIni", "900"}, {"RetVentas", "-100"}, {"SaldoFin", "800"}},
               "002");
    Movimiento(kTabla317, kRuc, "317", 4, {{"SaldoIni", "1"}, {"SaldoFin", "1"}}, "001");
    Movimiento(kTabla328, kRuc, "383", 2, {{"Deprec", "7.00"}, {"SaldoFin", "3"}}, "002");
    // Abrir normally leaves the box number here by way of the return form; Enviada needs it set
    // beforehand.
    run.gsCasillaAnexo = "317";
    const Value v = Enviada<FrmAnexo317A>("frmanexo317A", "", {}, [&](FrmAnexo317A& f) {
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        EXPECT_EQ(f.TxtSaldoIni(4).Text.get(), "900");
        EXPECT_EQ(f.TxtRetVentas(4).Text.get(), "(100)");
        // Nine input columns: the initial balance, six additions and two retirements.
        for (int c = 0; c < 9; ++c) {
            EXPECT_TRUE(f.Columna(c)(4).Locked.get());
            EXPECT_EQ(f.Columna(c)(4).BackColor.get(), vbButtonFace);
        }
        EXPECT_TRUE(f.TxtRetVentas(4).UserFocus());
        EXPECT_EQ(f.TxtRetVentas(4).Text.get(), "100") << "its handlers still run";
        f.TxtSaldoIni(4).UserFocus();
        f.TxtSaldoIni(4).UserType("5");
        EXPECT_EQ(f.TxtSaldoIni(4).Text.get(), "900");
        f.cmdCerrar.UserClick();
    });
    // 900 - 100, handed back even though nothing could be edited.
    EXPECT_EQ(v.Text(), "800");
    run.gsCasillaAnexo = "383";
    Enviada<FrmAnexo328B>("frmanexo328B", "", {}, [&](FrmAnexo328B& f) {
        EXPECT_EQ(f.TxtDeprec(2).Text.get(), "7.00");
        EXPECT_TRUE(f.TxtDeprec(2).Locked.get());
        f.cmdCerrar.UserClick();
    });
    EXPECT_TRUE(Movimientos(317).empty());
    // The two sent copies of box 317; the row of box 383 lives in the sent copy of the
    // depreciation table and isn't counted.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM HF935MOV_IME"), 2);
}

// The total handed back, which follows the total shown in box 317's annex, goes back with the
// amounts when a screen reader's write into one of them is put back (a snapshot restored).
TEST_F(AnexoActivo, TheTotalHandedBackGoesBackWithTheAmounts) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, 317, [&](AnexoActivoFijo& a) {
        auto& f = dynamic_cast<FrmAnexo317A&>(a);
        f.TxtSaldoIni(1).Text = "1000";
        ASSERT_EQ(f.sTotal, "1,000");
        // Taken with only class 1 filled, so restoring has to clear class 2 and bring the total
        // back from 1,500.
        const FormSnapshot antes(f);
        f.TxtSaldoIni(2).Text = "500";
        EXPECT_EQ(f.sTotal, "1,500");
        antes.Restore();
        EXPECT_EQ(f.TxtTotalCas.Text.get(), "1,000");
        // Leaving sTotal at 1,500 would hand the box a total that the grid no longer shows.
        EXPECT_EQ(f.sTotal, "1,000");
        f.cmdCerrar.UserClick();
    });
}

}  // namespace
}  // namespace qz
