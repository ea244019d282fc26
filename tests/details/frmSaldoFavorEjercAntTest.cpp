// The box 127 assistant opened from the return form: the three parts loaded from the saved or
// sent boxes, box 127 worked out as they change, its rule, what Aceptar stores and what each
// button hands back.
#include <gtest/gtest.h>

#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "tests/details/AsistentePrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Each test seeds box rows with Casilla, opens the assistant with a script that plays the user on
// the loaded form, then compares the text handed back and the rows left in the table. The script
// presses a button itself: cmdAccion(0) is Aceptar, which checks the rule and stores, and
// cmdAccion(1) is Salir, which stores nothing. Box 127 is box 202 less boxes 203 and 204. Inside
// the assistant it shows as a plain amount, and it goes back to the return in parentheses.
class Anexo127 : public test::AsistentePrueba {
  protected:
    std::string Abrir(Frm937& d, std::function<void(frmSaldoFavorEjercAnt&)> script) {
        return DesdeCasilla<frmSaldoFavorEjercAnt>(d, 127, std::move(script));
    }
    // Sets all three parts through Text, not by keystrokes, so the digit filter of the keys plays
    // no part. An empty string clears a part, which keeps one case's values out of the next.
    static void Partes(frmSaldoFavorEjercAnt& f, const std::string& a, const std::string& b,
                       const std::string& c) {
        f.TxtValor(202).Text = a;
        f.TxtValor(203).Text = b;
        f.TxtValor(204).Text = c;
    }
};

// The leading blank belongs to the expected text.
constexpr const char* kRegla = " La casilla 202 no puede ser menor a la suma de la casilla 203 + 204.";

TEST_F(Anexo127, LoadsItsThreePartsAndWorksOutBox127AsTheyChange) {
    // Boxes 201 and 205 are neighbours that must stay out of the sum, and 204 has no row, so it
    // loads empty: 900 - 400 = 500.
    for (auto [c, v] : {std::pair{"201", "1"}, {"202", "900"}, {"203", "400"}, {"205", "2"}})
        Casilla(kRuc, c, v);
    Frm937& d = DeclaracionAbierta();
    Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
        EXPECT_EQ(f.Caption.get(), "Detalle Casilla 127 - Saldo a favor no  aplicado del ejercicio anterior");
        EXPECT_EQ(f.HelpContextID.get(), 1032);
        EXPECT_EQ(f.TxtValor(202).Text.get(), "900");
        EXPECT_EQ(f.TxtValor(203).Text.get(), "400");
        EXPECT_EQ(f.TxtValor(204).Text.get(), "");
        EXPECT_EQ(f.TxtValor(127).Text.get(), "500");
        EXPECT_TRUE(f.TxtValor(127).Locked.get());
        EXPECT_EQ(f.TxtValor(127).BackColor.get(), vbButtonFace);
        // Empty parts count as zero, but three empty parts give an empty total, not "0". The total
        // never goes below zero: 100 - 150 shows "0". Thousands are separated: 1000000 - 1 - 2
        // gives "999,997".
        const struct {
            const char *a, *b, *c, *total;
        } casos[] = {
            {"", "", "", ""},        {"900", "400", "500", "0"},
            {"100", "150", "", "0"}, {"12345", "", "", "12,345"},
            {"", "5", "", "0"},      {"1000000", "1", "2", "999,997"},
        };
        for (const auto& c : casos) {
            Partes(f, c.a, c.b, c.c);
            EXPECT_EQ(f.TxtValor(127).Text.get(), c.total) << c.a << " " << c.b << " " << c.c;
        }
        f.cmdAccion(1).UserClick();
    });
}

TEST_F(Anexo127, AceptarStoresTheNonEmptyPartsAndHandsBackBox127InParentheses) {
    // A balance of zero goes back as "(0)", while no parts at all go back as empty text. The rows
    // keep the bare digits: "12345" is stored although the box reads "(12,345)".
    const struct {
        const char *a, *b, *c, *caja;
        std::map<std::string, std::string> guardadas;
    } casos[] = {
        {"900", "400", "500", "(0)", {{"202", "900"}, {"203", "400"}, {"204", "500"}}},
        {"12345", "", "", "(12,345)", {{"202", "12345"}}},
        {"", "", "", "", {}},
    };
    Frm937& d = DeclaracionAbierta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.a);
        // Old rows for every part, so that a part left empty must have its row removed and not
        // just skipped. Box 205 is no part and must survive Aceptar.
        for (auto [k, v] : {std::pair{"202", "1"}, {"203", "1"}, {"204", "1"}}) Casilla(kRuc, k, v);
        Casilla(kRuc, "205", "8");
        const std::string caja = Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
            Partes(f, c.a, c.b, c.c);
            f.cmdAccion(0).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(caja, c.caja);
        auto det = Casillas();
        EXPECT_EQ(det["205"], "8");
        det.erase("205");
        EXPECT_EQ(det, c.guardadas);
        // Leaves the table empty, so the next case compares only its own rows.
        db().Execute("DELETE FROM DET");
    }
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

TEST_F(Anexo127, TheRuleRefusesAppliedPartsAboveTheBalanceAndStoresNothing) {
    Casilla(kRuc, "202", "10");
    Frm937& d = DeclaracionAbierta();
    const std::string antes = d.txtValor(127).Text.get();
    Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
        // The empty balance counts as zero, which is less than 5, so the rule refuses it.
        Partes(f, "", "5", "");
        f.TxtValor(203).SetFocus();
        inst.desk.ExpectMsgBox(kRegla, vbOK);
        // The handler is called directly, with no simulated click that could take the focus from
        // box 203, whose focus is checked below.
        f.cmdAccion_Click(0);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, f.Caption.get());
        EXPECT_EQ(f.ActiveControl(), &f.TxtValor(203));
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        Partes(f, "9", "5", "4");  // equality passes
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"202", "9"}, {"203", "5"}, {"204", "4"}}));
}

TEST_F(Anexo127, SalirHandsBackTheValueThatCameInWithoutItsSign) {
    Frm937& d = DeclaracionAbierta();
    // An amount that comes in without parentheses gains them on the way out; an empty one stays
    // empty.
    for (const auto& [entrada, salida] : {std::pair{"(1,234)", "(1,234)"}, {"1,234", "(1,234)"}, {"", ""}}) {
        test::Poner(d, 127, entrada);
        const std::string caja = Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
            // This edit would make the total 77; Salir must ignore it.
            f.TxtValor(202).Text = "77";
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(caja, salida) << entrada;
    }
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{}));
}

TEST_F(Anexo127, ASentReturnShowsThePartsOfItsCorrelativeLockedWithAceptarDisabled) {
    // Decoys surround correlative 002: the saved 999 and the 5 of correlative 001. Only 700 - 100
    // = 600 is right; taking in the 5 would give 595.
    Casilla(kRuc, "202", "999");
    Casilla(kRuc, "202", "700", "002");
    Casilla(kRuc, "204", "100", "002");
    Casilla(kRuc, "203", "5", "001");
    const Value v = Enviada<frmSaldoFavorEjercAnt>("frmAnexo127", "", {}, [&](frmSaldoFavorEjercAnt& f) {
        EXPECT_EQ(f.TxtValor(202).Text.get(), "700");
        EXPECT_EQ(f.TxtValor(203).Text.get(), "");
        EXPECT_EQ(f.TxtValor(204).Text.get(), "100");
        EXPECT_EQ(f.TxtValor(127).Text.get(), "600");
        for (int c : frmSaldoFavorEjercAnt::kPartes) {
            EXPECT_TRUE(f.TxtValor(c).Locked.get());
            EXPECT_EQ(f.TxtValor(c).BackColor.get(), vbButtonFace);
        }
        EXPECT_FALSE(f.cmdAccion(0).Enabled.get());
        EXPECT_TRUE(f.cmdAccion(1).Enabled.get());
        f.cmdAccion(1).UserClick();
    });
    // The form worked out 600, yet Salir returns the empty text that came in.
    EXPECT_EQ(v.Text(), "");
}

TEST_F(Anexo127, APaddedTaxpayerNumberFindsAndReplacesItsRows) {
    Casilla(kRuc, "202", "50");
    Casilla(kRuc, "203", "20");
    Casilla(test::kOtroRuc, "202", "3");
    DeclaracionAbierta();
    // The script is registered first, because AbrirDetalle below runs the modal form before it
    // returns.
    inst.desk.OnModal<frmSaldoFavorEjercAnt>([&](frmSaldoFavorEjercAnt& f) {
        EXPECT_EQ(f.TxtValor(127).Text.get(), "30");
        f.TxtValor(202).Text = "60";
        f.cmdAccion(0).UserClick();
    });
    const Value v = AbrirDetalle(run, std::string(" ") + kRuc + " ", 1, "frmAnexo127", "-30", "", false, "");
    EXPECT_EQ(v.Text(), "(40)");
    // The new 60 replaces the 50 instead of adding a second row, and the total is 60 - 20 = 40.
    // The other taxpayer's box 202 keeps its 3.
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"202", "60"}, {"203", "20"}}));
    EXPECT_EQ(Casillas(test::kOtroRuc), (std::map<std::string, std::string>{{"202", "3"}}));
}

TEST_F(Anexo127, ARefusedWriteLeavesThePartsAsTheyWere) {
    Casilla(kRuc, "202", "50");
    Frm937& d = DeclaracionAbierta();
    // Comes after the seeding, which itself has to add a row to DET.
    SinAltas("DET");
    Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
        f.TxtValor(202).Text = "80";
        ComprobarRechazo(f, [&] { f.cmdAccion(0).UserClick(); });
        EXPECT_EQ(f.TxtValor(202).Text.get(), "80");
        EXPECT_EQ(f.sTotal, "") << "nothing new handed back";
        f.cmdAccion(1).UserClick();
    });
    // The old 50 is still there, so a failed Aceptar must not leave the earlier rows deleted.
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{{"202", "50"}}));
}

TEST_F(Anexo127, TheKeysTakeDigitsAndNoPasteChangesAPart) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, [&](frmSaldoFavorEjercAnt& f) {
        // The comma and the letter are dropped one key at a time, and the digits around them stay.
        f.TxtValor(202).UserType("1,2a3");
        EXPECT_EQ(f.TxtValor(202).Text.get(), "123");
        f.TxtValor(203).SetFocus();
        EXPECT_EQ(f.TxtValor(202).Text.get(), "123") << "not reformatted on leaving";
        for (PasteVia via : {PasteVia::CtrlV, PasteVia::ShiftInsert, PasteVia::ContextMenuKey,
                             PasteVia::RightClickMenu, PasteVia::MiddleClick, PasteVia::Drop}) {
            // "9" is a digit that the keys would accept, so an empty box shows that the paste
            // itself was refused, whichever way it came.
            inst.desk.ClipboardSetText("9");
            f.TxtValor(203).UserPaste(via, "9");
            EXPECT_EQ(f.TxtValor(203).Text.get(), "") << static_cast<int>(via);
        }
        f.cmdAccion(1).UserClick();
    });
}

}  // namespace
}  // namespace qz
