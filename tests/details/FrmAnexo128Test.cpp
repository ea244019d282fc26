// The box 128 assistant opened from the return form: its grid of sixteen months by six amounts,
// the row and grand totals, the rows Aceptar writes, Cancelar, a sent return and a refused write.
#include <gtest/gtest.h>

#include "details/fixedassets/FrmAnexo128.h"
#include "tests/details/AsistentePrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Each script passed to Abrir runs while the dialog is open and ends by pressing cmdCerrar or
// CmdGrabar. The stored side is then read back with Pagos, apart from the dialog, so a test sees
// both what the grid showed and what reached TMPACTA.
class Anexo128 : public test::AsistentePrueba {
  protected:
    std::string Abrir(Frm937& d, std::function<void(FrmAnexo128&)> script) {
        return DesdeCasilla<FrmAnexo128>(d, 128, std::move(script));
    }
    // The kind "4" rows: "per_pag|saluti|compen|pago_iean|pago_iean_r|otrcre|pago_r|factor".
    std::vector<std::string> Pagos() {
        // Null comes out as <Null> because the difference matters: a row put in by a test has Null
        // in the amounts it left out, while a row written by Aceptar has a blank there.
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT per_pag, saluti, compen, pago_iean, pago_iean_r, otrcre, pago_r, factor FROM TMPACTA "
            "WHERE tipo_asist = '4' ORDER BY per_pag");
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < 8; ++i)
                fila += (i ? "|" : "") + (rs.Field(i).IsNull() ? "<Null>" : rs.Field(i).Text());
            r.push_back(fila);
        }
        return r;
    }
};

TEST_F(Anexo128, ShowsSixteenMonthsBySixAmountsWithTheFocusOnJanuary) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, [&](FrmAnexo128& f) {
        EXPECT_EQ(f.Caption.get(), "Asistente de Cálculo de Casilla 128");
        EXPECT_FALSE(f.ControlBox.get());
        EXPECT_EQ(f.HelpContextID.get(), 1032);
        // Periods count on from January 2010, so index 13 is 12 + 1, January of the next year, and
        // 16 is April 2011.
        EXPECT_EQ(f.lblPeriodo(1).Caption.get(), "01 - 2010");
        EXPECT_EQ(f.lblPeriodo(13).Caption.get(), "01 - 2011");
        EXPECT_EQ(f.lblPeriodo(16).Caption.get(), "04 - 2011");
        // Columna and kColumnasPago count the amounts from 0, lblColumna from 1.
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(f.Columna(c).Count(), 16);
            EXPECT_EQ(f.lblColumna(c + 1).Caption.get(), kColumnasPago[static_cast<std::size_t>(c)].titulo);
        }
        EXPECT_EQ(f.TxtCompen(13).FullName(), "TxtCompen(13)");
        EXPECT_FALSE(f.TxtTotal(1).Enabled.get());
        EXPECT_FALSE(f.TxtTotalImp.Enabled.get());
        EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(1));
        EXPECT_TRUE(f.CmdImportar.Visible.get());
        // The tab order runs through the six amounts of a month, then the next month.
        f.TxtPagos(1).SetFocus();
        // OnKeyPress takes the key by reference and may change it, so the key needs a variable.
        int enter = vbKeyReturn;
        f.TxtPagos(1).OnKeyPress(enter);
        inst.desk.DoEvents();
        EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(2));
        f.cmdCerrar.UserClick();
    });
}

TEST_F(Anexo128, RowAndGrandTotalsFollowEveryCell) {
    Frm937& d = DeclaracionAbierta();
    Abrir(d, [&](FrmAnexo128& f) {
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "");
        EXPECT_EQ(f.TxtTotalImp.Text.get(), "");
        f.TxtUtilSaldo(1).Text = "1,000";
        f.TxtPagos(1).Text = "2500";
        f.TxtCompenLey(13).Text = "7";
        // Month 1 is 1,000 + 2,500 and month 13 is 7, which makes 3,507; the group comma typed in
        // the first cell does not upset the sum.
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "3,500");
        EXPECT_EQ(f.TxtTotal(13).Text.get(), "7");
        EXPECT_EQ(f.TxtTotalImp.Text.get(), "3,507");
        f.TxtOtrosCred(16).Text = " ";  // a blank counts 0, but the row is not empty
        EXPECT_EQ(f.TxtTotal(16).Text.get(), "0");
        f.TxtCompen(2).Text = "-5000";  // a negative month, a grand total floored at 0
        EXPECT_EQ(f.TxtTotal(2).Text.get(), "-5,000");
        // The months now add up to 3,500 + 7 + 0 - 5,000 = -1,493, shown as 0, while the month
        // itself keeps its sign.
        EXPECT_EQ(f.TxtTotalImp.Text.get(), "0");
        // The four rows touched above are emptied cell by cell; with nothing left, the totals go
        // back to empty text and not to 0.
        for (int i : {1, 2, 13, 16})
            for (int c = 0; c < 6; ++c) f.Columna(c)(i).Text = "";
        EXPECT_EQ(f.TxtTotal(1).Text.get(), "");
        EXPECT_EQ(f.TxtTotalImp.Text.get(), "");
        // Plain digits while the cell has the focus, grouped after.
        f.TxtCompenItan(5).SetFocus();
        f.TxtCompenItan(5).Text = "1234567890";
        f.TxtPagos(5).SetFocus();
        EXPECT_EQ(f.TxtCompenItan(5).Text.get(), "1,234,567,890");
        f.TxtCompenItan(5).SetFocus();
        EXPECT_EQ(f.TxtCompenItan(5).Text.get(), "1234567890");
        // A key set to 0 by the handler is dropped, so no decimal point gets into an amount.
        int punto = '.';
        f.TxtCompenItan(5).OnKeyPress(punto);
        EXPECT_EQ(punto, 0);
        f.cmdCerrar.UserClick();
    });
}

TEST_F(Anexo128, AceptarReplacesTheKindAndHandsBackTheTotalInParentheses) {
    Frm937& d = DeclaracionAbierta();
    Mes("201001", "5", "9");  // another kind stays
    Mes("200912", "8", "4");  // outside the sixteen months: removed
    db().Execute(
        "INSERT INTO TMPACTA (per_pag, saluti, compen, tipo_asist) VALUES ('201003', '40', NULL, '4')");
    const std::string caja = Abrir(d, [&](FrmAnexo128& f) {
        EXPECT_EQ(f.TxtUtilSaldo(3).Text.get(), "40");
        EXPECT_EQ(f.TxtCompen(3).Text.get(), "") << "a Null amount shows empty";
        f.TxtCompen(3).Text = "1,200";
        f.TxtPagos(14).Text = "300";
        f.TxtOtrosCred(7).Text = "   ";  // only blanks: not stored
        f.CmdGrabar.UserClick();
        // The form object can still be read after it unloads, which is how sTotal is checked here.
        EXPECT_FALSE(f.IsLoaded());
        // 40 + 1,200 + 300 = 1,540; the blanks of month 7 add nothing.
        EXPECT_EQ(f.sTotal, "(1,540)");
    });
    EXPECT_EQ(caja, "(1,540)");
    // Month 14 is stored as 201102. The row of 201003 was written anew: its missing amounts, Null
    // before, are now blanks.
    EXPECT_EQ(Pagos(), (std::vector<std::string>{"201003|40|1200| | | | |1", "201102| | | | | |300|1"}));
    EXPECT_EQ(Meses().back(), "201001|5|9|1");
}

TEST_F(Anexo128, CancelarWritesNothingAndAnEmptyGridHandsBackNothing) {
    Frm937& d = DeclaracionAbierta();
    Mes("201004", "25", "4");
    Abrir(d, [&](FrmAnexo128& f) {
        f.TxtUtilSaldo(4).Text = "99";
        f.cmdCerrar.UserClick();
        EXPECT_EQ(f.sTotal, "");
    });
    // The Nulls show that the row was not rewritten, since Aceptar would have stored blanks.
    EXPECT_EQ(Pagos(), (std::vector<std::string>{"201004|25|<Null>|<Null>|<Null>|<Null>|<Null>|1"}));
    Abrir(d, [&](FrmAnexo128& f) {
        // The month's one amount is emptied, so Aceptar deletes its row and has no total to hand
        // back.
        f.TxtUtilSaldo(4).Text = "";
        f.CmdGrabar.UserClick();
        EXPECT_EQ(f.sTotal, "");
    });
    EXPECT_TRUE(Pagos().empty());
}

TEST_F(Anexo128, ANeverSavedReturnGetsItsHeaderOnAceptarOnly) {
    db().Execute("DELETE FROM CAB");
    // Cancelar goes first: Aceptar leaves a CAB row behind, and the check that cancelling adds
    // none would fail after it.
    for (bool acepta : {false, true}) {
        // abierto proves that the script ran; without it the Cancelar round would also pass if no
        // dialog had opened.
        bool abierto = false;
        inst.desk.OnModal<FrmAnexo128>([&](FrmAnexo128& f) {
            abierto = true;
            (acepta ? f.CmdGrabar : f.cmdCerrar).UserClick();
        });
        AbrirDetalle(run, kRuc, 0, "frmanexo128", "", "", false, "");
        EXPECT_TRUE(abierto);
        Recordset rs = db().OpenRecordset("SELECT cNumero FROM CAB WHERE DOC_ID_D = ?", {kRuc});
        EXPECT_EQ(!rs.Eof(), acepta);
        if (!rs.Eof()) {
            EXPECT_EQ(rs.Field(0).Text(), "0");
        }
    }
}

TEST_F(Anexo128, ASentReturnIsOnlyShown) {
    Mes("201002", "15", "4");
    const Value v = Enviada<FrmAnexo128>("frmanexo128", "", {}, [&](FrmAnexo128& f) {
        EXPECT_EQ(f.TxtUtilSaldo(2).Text.get(), "15");
        for (int c = 0; c < 6; ++c) {
            EXPECT_TRUE(f.Columna(c)(2).Locked.get());
            EXPECT_EQ(f.Columna(c)(2).BackColor.get(), vbButtonFace);
        }
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        EXPECT_FALSE(f.CmdImportar.Visible.get());
        EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(1));
        f.cmdCerrar.UserClick();
    });
    EXPECT_EQ(v.Text(), "");
}

TEST_F(Anexo128, ARefusedWriteKeepsTheDialogAndTheRows) {
    Frm937& d = DeclaracionAbierta();
    Mes("201001", "10", "4");
    SinAltas("TMPACTA");
    Abrir(d, [&](FrmAnexo128& f) {
        f.TxtUtilSaldo(1).Text = "20";
        // Aceptar replaces the kind's rows, so after a refused insert whatever it had removed must
        // be back; the Nulls read at the end show the original row.
        ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
        EXPECT_EQ(f.TxtUtilSaldo(1).Text.get(), "20");
        f.cmdCerrar.UserClick();
    });
    EXPECT_EQ(Pagos(), (std::vector<std::string>{"201001|10|<Null>|<Null>|<Null>|<Null>|<Null>|1"}));
}

}  // namespace
}  // namespace qz
