// The box 108 assistant opened from the return form: its load from the saved or sent boxes, the
// recalculation and the locked compensations, its rules, what it stores and what it hands back.
#include <gtest/gtest.h>

#include "details/assistants/FrmAnexo108.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/shell/ComprobarDespacho.h"

namespace qz {
namespace {

using test::kRuc;

// Inputs are addressed by index: 0 to 7 hold the balances of 2002 to 2009 and 8 to 15 the
// compensations of the same years, so year i pairs with i + 8. For 2005 that is 3 and 11.
class Anexo108 : public test::AsistentePrueba {
  protected:
    // The saved return open, box 106 and 107 as given.
    Frm937& Abierta(const std::string& v106, const std::string& v107 = "") {
        // Both boxes must be set before the assistant opens: box 106 decides whether the
        // compensations are locked, and box 107 whether box 106 limits them.
        Frm937& d = DeclaracionAbierta();
        test::Poner(d, 106, v106);
        test::Poner(d, 107, v107);
        return d;
    }
    // The script runs while the assistant is open and must end with it closed, by Cancelar or by
    // an accepted Aceptar. The string returned is the compensation total as handed back, in
    // parentheses, such as "(405)".
    std::string Abrir(Frm937& d, std::function<void(FrmAnexo108&)> script) {
        return DesdeCasilla<FrmAnexo108>(d, 108, std::move(script));
    }
    // The 16 inputs as typed: balances then compensations, "-" left as it is.
    static void Escribir(FrmAnexo108& f, const std::vector<std::string>& montos) {
        // A list shorter than 16 is allowed: the inputs past its end keep what the load put there,
        // as "-" does.
        for (std::size_t i = 0; i < montos.size(); ++i)
            if (montos[i] != "-") f.TxtMonto(static_cast<int>(i)).Text = montos[i];
    }
};

TEST_F(Anexo108, TheRegisteredAssistantsPublishTheMembersOfTheirDispatcherRows) {
    for (const char* clase :
         {"FrmAnexo108", "frmSaldoFavorEjercAnt", "FrmAnexo126", "FrmAnexo130", "FrmAnexo131"})
        EXPECT_TRUE(run.formFactories.contains(clase)) << clase;
    // Comparing with an empty list rather than testing a count makes a failure print the
    // differences themselves.
    EXPECT_EQ(test::DiferenciasDeDespacho(run), std::vector<std::string>{});
}

TEST_F(Anexo108, LoadsTheStoredBoxesFillsTheOthersWithZeroAndCancelHandsBackTheCompensation) {
    // Box numbers do not follow the input order: 881 is input 0, 885 is input 8, 896 is input 7
    // and 897 is input 15. Box 895 belongs to no input, so its 77 must show up in neither an input
    // nor a total.
    for (auto [c, v] :
         {std::pair{"881", "1000"}, {"885", "400"}, {"895", "77"}, {"897", "5"}, {"896", "1500000"}})
        Casilla(kRuc, c, v);
    // A box 106 other than zero keeps the compensations editable, which the Locked and BackColor
    // checks below rely on.
    Frm937& d = Abierta("5,000");
    const std::string caja = Abrir(d, [&](FrmAnexo108& f) {
        EXPECT_EQ(f.Caption.get(), "Asistente de Cálculo de Casilla 108");
        EXPECT_FALSE(f.ControlBox.get());
        EXPECT_EQ(f.ActiveControl(), &f.TxtMonto(0));
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "1000") << "focused: plain digits";
        EXPECT_EQ(f.TxtMonto(8).Text.get(), "400");
        EXPECT_EQ(f.TxtMonto(7).Text.get(), "1,500,000");
        EXPECT_EQ(f.TxtMonto(15).Text.get(), "5");
        for (int i : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}) EXPECT_EQ(f.TxtMonto(i).Text.get(), "0") << i;
        // Balances: 1,000 + 1,500,000 = 1,501,000. Compensations: 400 + 5 = 405.
        EXPECT_EQ(f.TxtTotal.Text.get(), "1,501,000");
        EXPECT_EQ(f.TxtTotalCP.Text.get(), "405");
        EXPECT_FALSE(f.TxtMonto(8).Locked.get());
        EXPECT_EQ(f.TxtMonto(8).BackColor.get(), vbWhite);
        EXPECT_EQ(f.HelpContextID.get(), 1045);
        f.TxtMonto(9).Text = "7";  // dropped by Cancelar
        f.cmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // The total is the one from the load. Had the 7 typed before Cancelar counted, this would read
    // (412).
    EXPECT_EQ(caja, "(405)");
    EXPECT_FALSE(Casillas().contains("886")) << "nothing stored";
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

TEST_F(Anexo108, WithBox106AtZeroTheCompensationsAreLockedAndMirrorTheBalances) {
    Casilla(kRuc, "885", "300");  // a stored compensation that box 106 at zero overrides
    Frm937& d = Abierta("0");
    const std::string caja = Abrir(d, [&](FrmAnexo108& f) {
        for (int i = 8; i < 16; ++i) {
            EXPECT_TRUE(f.TxtMonto(i).Locked.get()) << i;
            EXPECT_EQ(f.TxtMonto(i).BackColor.get(), vbButtonFace) << i;
        }
        // The 2002 compensation mirrors its balance, which has no stored row and so loads as 0,
        // instead of showing the stored 300.
        EXPECT_EQ(f.TxtMonto(8).Text.get(), "0");
        f.TxtMonto(0).Text = "100";
        f.TxtMonto(3).Text = "2,500";
        EXPECT_EQ(f.TxtMonto(8).Text.get(), "100");
        EXPECT_EQ(f.TxtMonto(11).Text.get(), "2,500");
        EXPECT_EQ(f.TxtTotal.Text.get(), "2,600");
        EXPECT_EQ(f.TxtTotalCP.Text.get(), "2,600");
        // With 100 in the 2002 balance, a 2003 balance of 0 would make Aceptar show a message and
        // stay open.
        f.TxtMonto(1).Text = "50";  // the 2002 rule reads the 2003 balance
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // The mirrored compensations add up to 100 + 2,500 + 50 = 2,650.
    EXPECT_EQ(caja, "(2,650)");
    const auto det = Casillas();
    EXPECT_EQ(det.at("881"), "100");
    EXPECT_EQ(det.at("885"), "100");
    // Stored without the thousands separator that the input showed.
    EXPECT_EQ(det.at("888"), "2500");
    EXPECT_EQ(det.at("886"), "50");
}

TEST_F(Anexo108, ASentReturnShowsItsBoxesOfItsCorrelativeLockedWithoutAceptar) {
    Casilla(kRuc, "881", "999");  // the saved return: not read
    Casilla(kRuc, "881", "1200", "002");
    Casilla(kRuc, "885", "200", "002");
    // This row sits under another correlative. Input 1 staying empty below proves that the load
    // filters by correlative, and that a sent return does not get the zero fill of a saved one.
    Casilla(kRuc, "882", "5", "001");
    const Value v = Enviada<FrmAnexo108>("frmAnexo108", "", {" 800", " 0"}, [&](FrmAnexo108& f) {
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "1,200");
        EXPECT_EQ(f.TxtMonto(8).Text.get(), "200");
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "") << "a box without a row stays empty";
        for (TextBox* c : f.TxtMonto.Elements()) {
            EXPECT_FALSE(c->Enabled.get()) << c->FullName();
            EXPECT_EQ(c->BackColor.get(), vbButtonFace) << c->FullName();
        }
        EXPECT_FALSE(f.fraDeduccion.Enabled.get());
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        f.cmdCancelar.UserClick();
    });
    // The value handed back is the compensation of correlative 002, not the 1,200 balance.
    EXPECT_EQ(v.ToDouble(), 200);
}

// The 16 inputs (balances 2002-2009 then compensations 2002-2009; "-" keeps the loaded "0", ""
// empties), box 106 and 107, and the messages Aceptar shows in order.
struct CasoRegla {
    // Shown through SCOPED_TRACE, so a failure names its case.
    const char* nombre;
    // Positions are input indexes, so a compensation sits eight places after the balance of its
    // year.
    std::vector<std::string> montos;
    std::string v106, v107;
    std::vector<std::string> mensajes;
};

constexpr const char* kVacias =
    "Deberá ingresar información en todas las casillas. En caso no tener información que registrar, consigne "
    "cero (0)";
constexpr const char* k2002 =
    "El saldo de las pérdidas del ejercicio 2002 no puede ser compensado luego de transcurrido cuatro (4) "
    "ejercicios posteriores a su generación, consigne 0. ";
constexpr const char* k106 =
    "El total de compensación de pérdidas no puede ser mayor que la Renta Neta del ejercicio (Casilla 106)";

TEST_F(Anexo108, AceptarChecksEveryRuleWithItsMessageAndMovesNoFocus) {
    // Each case isolates its rule by satisfying the others. In "one unit more", 31 exceeds the
    // 2005 balance of 30 but stays under box 106 at 100; in "compensations above box 106", 300
    // exceeds 200 but not its own balance of 500. The last case breaks both limits, 99 against a
    // balance of 0 and a box 106 of 1, and still expects no message.
    const std::vector<CasoRegla> casos = {
        {"compensation equal to its balance",
         {"-", "10", "-", "30", "-", "-", "-", "-", "-", "-", "-", "30"},
         "100",
         "",
         {}},
        {"one unit more names its year",
         {"-", "10", "-", "30", "-", "-", "-", "-", "-", "-", "-", "31"},
         "100",
         "",
         {"La Compensación de pérdidas consignadas para el año 2005 no puede ser mayor que el saldo de "
          "pérdidas "
          "de dicho año "}},
        {"an empty balance", {"-", "10", "-", "-", "-", "-", ""}, "100", "", {kVacias}},
        {"an empty compensation",
         {"-", "10", "-", "-", "-", "-", "-", "-", "-", "-", "", "-"},
         "100",
         "",
         {kVacias}},
        {"2002 balance without a 2003 balance", {"100", "0"}, "1000", "", {k2002}},
        {"2002 balance with a 2003 balance", {"100", "50"}, "1000", "", {}},
        {"2002 balance, 2003 empty: two messages", {"100", ""}, "1000", "", {kVacias, k2002}},
        {"three messages in one check",
         {"100", "", "-", "-", "-", "-", "-", "-", "90"},
         "80",
         "",
         {kVacias, k2002, k106}},
        {"compensations above box 106",
         {"-", "500", "-", "-", "-", "-", "-", "-", "-", "300"},
         "200",
         "",
         {k106}},
        {"compensations equal to box 106",
         {"-", "500", "-", "-", "-", "-", "-", "-", "-", "200"},
         "200",
         "",
         {}},
        {"box 107 lifts the limit", {"-", "500", "-", "-", "-", "-", "-", "-", "-", "300"}, "200", "5", {}},
        {"2002 to 2006 empty: no rule tested",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "99"},
         "1",
         "",
         {}},
    };
    Frm937& d = DeclaracionAbierta();
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        // An accepted case leaves rows that the next one would load in place of zeros, and the row
        // count at the end of the loop would no longer tell whether this case stored anything.
        db().Execute("DELETE FROM DET");
        test::Poner(d, 106, c.v106);
        test::Poner(d, 107, c.v107);
        Abrir(d, [&](FrmAnexo108& f) {
            Escribir(f, c.montos);
            // Parks the focus on an input that is neither the first one nor the one at fault, so a
            // handler that moved it would be noticed.
            f.TxtMonto(2).SetFocus();
            // The desk keeps the messages of earlier cases, so the comparison starts from this
            // position.
            const std::size_t antes = inst.desk.Messages().size();
            for (const std::string& m : c.mensajes) inst.desk.ExpectMsgBox(m, vbOK);
            // Calls the handler itself instead of UserClick, so the focus check below sees what
            // the rules do and not the effect of a click on the button.
            f.CmdGrabar_Click();
            inst.desk.VerifyAllUsed();
            // On failure ASSERT_EQ returns from this lambda, not from the test.
            ASSERT_EQ(TextosDesde(antes), c.mensajes);
            for (std::size_t i = antes; i < inst.desk.Messages().size(); ++i) {
                EXPECT_EQ(inst.desk.Messages()[i].icon, vbCritical);
                EXPECT_EQ(inst.desk.Messages()[i].title, "Asistente de Cálculo de Casilla 108");
            }
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
            EXPECT_EQ(f.IsLoaded(), !c.mensajes.empty());
            if (f.IsLoaded()) {
                EXPECT_EQ(f.ActiveControl(), &f.TxtMonto(2));
                f.cmdCancelar.UserClick();
            }
        });
        // Rows exist exactly when no message was expected. The last case still passes the count
        // because its one filled input, the 99, is stored.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM DET") > 0, c.mensajes.empty());
    }
}

TEST_F(Anexo108, AceptarRewritesOnlyItsBoxesAndEmptiedInputsLeaveNoRow) {
    for (auto [c, v] : {std::pair{"879", "1"}, {"883", "70"}, {"895", "9"}, {"898", "3"}, {"100", "5"}})
        Casilla(kRuc, c, v);
    Frm937& d = Abierta("1,000");
    const std::string caja = Abrir(d, [&](FrmAnexo108& f) {
        // Emptying 2002 to 2006 together skips the rules, so these blanks do not raise the message
        // about empty inputs.
        for (int i = 0; i <= 4; ++i) f.TxtMonto(i).Text = "";
        f.TxtMonto(7).Text = "1,234,567";
        f.TxtMonto(15).Text = "600";
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(caja, "(600)");
    const auto det = Casillas();
    // Box 883 had a stored 70, so its absence shows that an emptied input removes the old row too.
    for (const char* c : {"881", "882", "883", "884", "889"}) EXPECT_FALSE(det.contains(c)) << c;
    EXPECT_EQ(det.at("896"), "1234567");
    EXPECT_EQ(det.at("897"), "600");
    // An input left at its loaded 0 is stored as a row, unlike an emptied one.
    EXPECT_EQ(det.at("891"), "0");
    for (auto [c, v] : {std::pair{"879", "1"}, {"895", "9"}, {"898", "3"}, {"100", "5"}})
        EXPECT_EQ(det.at(c), v) << c;
    // 16 inputs less the 5 emptied give 11 rows, and the untouched 895 falls inside the range,
    // which makes 12. Boxes 879 and 898 fall outside it.
    EXPECT_EQ(
        Filas("SELECT COUNT(*) FROM DET WHERE DOC_ID_D = ? AND val(CASILLA) BETWEEN 881 AND 897", {kRuc}),
        12);
    EXPECT_EQ(
        Filas("SELECT COUNT(*) FROM DET WHERE CASILLA = '897' AND idcasilla = '01' AND length(cNumero) = 6"),
        1);
}

TEST_F(Anexo108, ARefusedWriteLeavesTheBoxesAsTheyWereAndKeepsTheFormOpen) {
    Casilla(kRuc, "881", "100");
    Casilla(kRuc, "882", "10");
    Casilla(kRuc, "885", "100");
    Frm937& d = Abierta("1,000");
    // Comes after the three rows are set up and the return is open, so the refusal hits the write
    // made by Aceptar.
    SinAltas("DET");
    const std::string caja = Abrir(d, [&](FrmAnexo108& f) {
        f.TxtMonto(8).Text = "50";
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        EXPECT_EQ(f.TxtMonto(8).Text.get(), "50");
        // The input keeps the typed 50 while the total to hand back stays at the loaded 100, so
        // the later Cancelar returns (100).
        EXPECT_EQ(f.dTotal, 100) << "nothing new handed back";
        f.cmdCancelar.UserClick();
    });
    EXPECT_EQ(caja, "(100)");
    EXPECT_EQ(Casillas().at("885"), "100");
    // Still 881, 882 and 885: the failed rewrite neither lost an old row nor left a new one.
    EXPECT_EQ(Casillas().size(), 3u);
}

TEST_F(Anexo108, AFocusedInputShowsPlainDigitsAndNoPasteChangesAnInput) {
    Frm937& d = Abierta("1,000");
    Abrir(d, [&](FrmAnexo108& f) {
        // Moves the focus away first, so that input 0 receives its text unfocused and the next
        // SetFocus has separators to strip.
        f.TxtMonto(1).SetFocus();
        f.TxtMonto(0).Text = "1,234,567,890";
        f.TxtMonto(0).SetFocus();
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "1234567890");
        EXPECT_EQ(f.TxtMonto(0).MaxLength.get(), 10);
        f.TxtMonto(1).SetFocus();
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "1,234,567,890");
        // Ten digits need three separators, so the limit grows from 10 to 13 while the input is
        // not focused.
        EXPECT_EQ(f.TxtMonto(0).MaxLength.get(), 13);
        // Clears the loaded 0 so that the result holds typed characters alone; the letter, the
        // point and the minus sign are dropped, leaving 125.
        f.TxtMonto(1).Text = "";
        f.TxtMonto(1).UserType("12a.-5");
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "125");
        for (PasteVia via : {PasteVia::CtrlV, PasteVia::ShiftInsert, PasteVia::ContextMenuKey,
                             PasteVia::RightClickMenu, PasteVia::MiddleClick, PasteVia::Drop}) {
            SCOPED_TRACE(static_cast<int>(via));
            // The clipboard is filled again for each route, so no route passes merely because an
            // earlier one changed it.
            inst.desk.ClipboardSetText("777");
            f.TxtMonto(9).UserPaste(via, "777");
            EXPECT_EQ(f.TxtMonto(9).Text.get(), "0");
        }
        f.cmdCancelar.UserClick();
    });
}

}  // namespace
}  // namespace qz
