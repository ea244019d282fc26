// The trial balance of a return: the seeding from the installed chart, the tab of the return
// form (chart question, answer, totals, Eliminar, Detalle) and the per-account entry form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Utf8.h"
#include "shell/Servicios.h"
#include "tests/trialbalance/BalancePrueba.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/TotalesBalance.h"
#include "trialbalance/frmDetalleBalance.h"

namespace qz {
namespace {

using test::ElegirPlan;
using test::kRuc;

// Common ground for the tab and entry form tests: short ways to write amounts into the working
// table TMPF945BALANCE and into the stored tables, plus the account counts expected of plans 1 and
// 2.
class Balance : public test::BalancePrueba {
  protected:
    long Cuentas() { return Filas("SELECT count(*) FROM TMPF945BALANCE"); }
    // The column name is joined into the statement because a parameter can stand for a value but
    // not for a name; amount and code are bound.
    void Poner(const std::string& codigo, const std::string& columna, const std::string& valor) {
        db().Execute("UPDATE TMPF945BALANCE SET " + columna + " = ? WHERE codigo = ?", {valor, codigo});
    }
    // A stored row of the trial balance: saved, or sent under `correl`.
    void Guardada(const std::string& codigo, const Value& saldoIni, const std::string& correl = {}) {
        // An empty correl selects the table of saved returns, any other the table of sent ones,
        // whose rows carry that number. Both get a fixed credit movement of 5, which the tests use
        // to recognise a row that was laid over.
        if (correl.empty())
            db().Execute(
                "INSERT INTO F945BALANCE (tip_doc_d, doc_id_d, Periodo, formulario, codigo, saldos_ini_d, "
                "mov_ejerci_h) VALUES (6, ?, '2010', '0951', ?, ?, '5')",
                {kRuc, codigo, saldoIni});
        else
            db().Execute(
                "INSERT INTO HF945BALANCE (tip_doc_d, doc_id_d, Periodo, formulario, correl, codigo, "
                "saldos_ini_d, mov_ejerci_h) VALUES (6, ?, '2010', '0951', ?, ?, ?, '5')",
                {kRuc, correl, codigo, saldoIni});
    }
    ScriptedDesktop& desk() { return inst.desk; }
    // The accounts a plan seeds: all of its chart but the result account.
    long Sembradas(const std::string& plan) {
        // The one subtracted is the plan's result account, which the normal seeding leaves out;
        // the count follows the installed chart instead of a fixed number.
        return Filas("SELECT count(*) FROM F945BALCUEN WHERE formulario = '0951' AND plan = ?", {plan}) - 1;
    }
    // The base SetUp has to come first: the message component needs the run context, and the codes
    // and counts are read from the installed chart.
    void SetUp() override {
        test::BalancePrueba::SetUp();
        ConectarMensajesUtil(run);
        c10 = Codigo("1", "1");
        c12 = Codigo("1", "1", 1);
        n1 = Sembradas("1");
        n2 = Sembradas("2");
    }
    std::string c10, c12;  // two balance-sheet accounts of plan 1
    long n1 = 0, n2 = 0;
};

// ---- seeding ------------------------------------------------------------------------------------

TEST_F(Balance, EachPlanSeedsItsAccountsInTextOrderWithoutItsResultAccount) {
    struct Caso {
        std::string plan;
        long cuentas;
        std::string resultado;
    };
    // Plan 2 is seeded over the rows of plan 1, so the second round also proves that the earlier
    // plan is replaced and not added to.
    for (const Caso& c : {Caso{"1", n1, "891"}, Caso{"2", n2, "89"}}) {
        ASSERT_TRUE(SembrarBalance(run, c.plan, std::nullopt));
        EXPECT_EQ(Cuentas(), c.cuentas) << c.plan;
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE codigo = ?", {c.resultado}), 0);
        // Rows in text order ("10" before "101" before "11"), each description trimmed and cut.
        std::vector<std::string> codigos;
        // There is deliberately no ORDER BY: the rows must come out sorted as they were stored.
        for (Recordset rs = db().OpenRecordset("SELECT codigo FROM TMPF945BALANCE"); !rs.Eof(); rs.MoveNext())
            codigos.push_back(rs[0].Text());
        EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end())) << c.plan;
        // IS NOT also counts a null set against a text as a difference, where <> would skip it.
        // Zero rows therefore means that every joined description matches.
        EXPECT_EQ(
            Filas(
                "SELECT count(*) FROM TMPF945BALANCE t JOIN F945BALCUEN c ON c.codigo = t.codigo AND "
                "c.plan = ? AND c.formulario = '0951' WHERE t.descrip IS NOT substr(trim(c.descrip), 1, 80)",
                {c.plan}),
            0);
        // Without a saved return the amounts start as null, not as zero; the first and the last
        // amount column are sampled.
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE saldos_ini_d IS NOT NULL OR "
                        "result_nat_g IS NOT NULL"),
                  0);
    }
    // The other plan replaced every row; no plan leaves the table empty.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE codigo = '891'"), 0);
    ASSERT_TRUE(SembrarBalance(run, "", std::nullopt));
    EXPECT_EQ(Cuentas(), 0);
}

TEST_F(Balance, ALongDescriptionWithALeadingBlankIsTrimmedAndCutTo80) {
    // The text has 96 characters. Trimming leaves 95 and the cut keeps 60 A and 20 B. Cutting
    // before trimming would leave 19 B, so the order of the two steps shows in the result.
    const std::string larga = " " + std::string(60, 'A') + std::string(35, 'B');
    db().Execute("UPDATE F945BALCUEN SET descrip = ? WHERE plan = '1' AND codigo = ?", {larga, c10});
    ASSERT_TRUE(SembrarBalance(run, "1", std::nullopt));
    EXPECT_EQ(Importe(c10, "descrip").Text(), std::string(60, 'A') + std::string(20, 'B'));
}

TEST_F(Balance, TheSavedOrSentAmountsAreLaidOverTheirAccountsOnly) {
    struct Caso {
        const char* nombre;
        BalanceGuardado guardado;
    };
    Guardada(c10, "700");
    Guardada(c12, Value::Null());
    // Neither code has a row in the seeded table: 891 is the result account and 99999 is not in
    // the chart. Their stored amounts must be passed over, not inserted.
    Guardada("891", "9");
    Guardada("99999", "9");
    // Two sent returns hold the same account with different amounts, so reading the wrong correl
    // would give 99 instead of 41.
    Guardada(c10, "41", "02");
    Guardada(c10, "99", "03");
    const Caso casos[] = {
        {"saved", {.ruc = kRuc}},
        {"sent 02", {.ruc = kRuc, .enviada = true, .correl = "02"}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(SembrarBalance(run, "1", c.guardado)) << c.nombre;
        EXPECT_EQ(Cuentas(), n1) << c.nombre;
        // The same account is stored as 700 in the saved return and 41 in the sent one, which
        // tells the two sources apart.
        EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), c.guardado.enviada ? "41" : "700") << c.nombre;
        EXPECT_EQ(Importe(c10, "mov_ejerci_h").Text(), "5") << c.nombre;
        // The stored row had no opening credit, so the column stays null beside its filled
        // neighbours.
        EXPECT_TRUE(Importe(c10, "saldos_ini_h").IsNull()) << c.nombre;
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE codigo IN ('891', '99999')"), 0);
    }
    ASSERT_TRUE(SembrarBalance(run, "1", BalanceGuardado{.ruc = kRuc}));
    EXPECT_TRUE(Importe(c12, "saldos_ini_d").IsNull());  // a stored null stays null
    EXPECT_EQ(Importe(c12, "mov_ejerci_h").Text(), "5");
}

TEST_F(Balance, ASeedingThatFailsHalfWayShowsTheErrorAndKeepsThePreviousRows) {
    ASSERT_TRUE(SembrarBalance(run, "1", std::nullopt));
    // This mark cannot come from a seeding without amounts, so finding it later proves that the
    // old rows themselves survived.
    Poner(c10, "saldos_ini_d", "123");
    // The hundredth row of the new plan is refused.
    db().Execute(
        "CREATE TRIGGER falla BEFORE INSERT ON TMPF945BALANCE WHEN (SELECT count(*) FROM TMPF945BALANCE) >= "
        "99 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    desk().ExpectMsgBox("Error Número : ", vbOK);
    EXPECT_FALSE(SembrarBalance(run, "2", std::nullopt));
    EXPECT_EQ(desk().Messages().back().title, "Error al Ejecutar Sentencia SQL");
    // The trigger lets 99 rows of plan 2 in before it refuses one. Finding all rows of plan 1
    // again means that their removal and the partial filling were undone together.
    EXPECT_EQ(Cuentas(), n1);
    EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), "123");
}

// ---- the tab ------------------------------------------------------------------------------------

TEST_F(Balance, TheChartQuestionSeedsOnBothAnswersAndLocksOnYesOnly) {
    auto f = Nueva();
    f->CmbRuc.ListIndex = 0;
    EXPECT_EQ(run.gsPlanCuentas, "");
    // The answer is queued before the option is set, because setting it raises the question at
    // once.
    desk().ExpectMsgBox(vbNo);
    f->OptPlan(2).Value = true;
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.text,
              "El Plan Contable seleccionado NO podrá ser cambiado posteriormente en esta declaración. "
              "¿Confirma el "
              "Plan seleccionado?");
    EXPECT_EQ(m.icon, vbQuestion);
    // The second button, No, is the default, so a hasty Enter does not lock the plan.
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(m.title, f->Caption.get());
    EXPECT_TRUE(f->FraPlan.Enabled.get());
    // The plan takes effect even after No: the context and the working table already hold plan 2.
    // The answer decides whether the choice can still be changed.
    EXPECT_EQ(run.gsPlanCuentas, "2");
    EXPECT_EQ(Cuentas(), n2);
    EXPECT_EQ(f->dtaBalanceAPP.Recordset().RecordCount(), n2);

    // The beginning of the text is enough to match the question. Yes is given for the other plan,
    // so the table has to be seeded again as well as locked.
    desk().ExpectMsgBox("El Plan Contable", vbYes);
    f->OptPlan(1).Value = true;
    EXPECT_EQ(Cuentas(), n1);
    // The casts bring a frame and two option buttons to one pointer type, so that a single loop
    // can check them.
    for (Control* c : {static_cast<Control*>(&f->FraPlan), static_cast<Control*>(&f->OptPlan(1)),
                       static_cast<Control*>(&f->OptPlan(2))})
        EXPECT_FALSE(c->Enabled.get()) << c->FullName();
    EXPECT_EQ(f->grdBalanceAPP.Columns(2).FooterText.get(), "0");
    EXPECT_EQ(f->txtValor(240).Text.get(), "0");
}

TEST_F(Balance, TheAnswerShowsOrHidesTheTabAndKeepsTheRows) {
    auto f = Nueva();
    ElegirPlan(*f, 1);
    Poner(c10, "saldos_ini_d", "50");
    // Going from yes to no and back shows that hiding the tab does not discard the amounts; an
    // answer that cleared them would fail in the second round.
    for (int respuesta : {1, 0, 1}) {
        f->OptActEco(respuesta).Value = true;
        EXPECT_EQ(f->SSTab3.TabVisible(3), respuesta == 1);
        EXPECT_EQ(f->sGrab821, respuesta == 1 ? "1" : "0");
        EXPECT_EQ(Cuentas(), n1);
        EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), "50");
    }
}

TEST_F(Balance, ASavedReturnAnsweringSiOpensWithTheTabAndItsAmounts) {
    Cabecera(kRuc);
    // The two stored boxes drive the opening: 821 holds the answer that shows the tab, and 870 the
    // plan that is seeded before the saved amounts are laid over it.
    Casilla(kRuc, "821", "1");
    Casilla(kRuc, "870", "1");
    Guardada(c10, "700");
    auto f = Forma();
    f->Load();
    EXPECT_TRUE(f->SSTab3.TabVisible(3));
    EXPECT_EQ(run.gsPlanCuentas, "1");
    EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), "700");
    // A footer column is the number of its amount plus one: amount 1, the opening debit, stands in
    // column 2 and amount 4, the credit movement, in column 5.
    EXPECT_EQ(f->grdBalanceAPP.Columns(2).FooterText.get(), "700");
    EXPECT_EQ(f->grdBalanceAPP.Columns(5).FooterText.get(), "5");
}

TEST_F(Balance, TotalsAndResultBoxesAreExactAtAnySize) {
    struct Caso {
        const char* nombre;
        std::string a, p, perd, gan;  // totals 11 to 14, each the amount of one account
        // Boxes 240 and 241 share the difference between a and p: p - a goes to 240 if positive, a
        // - p to 241. In the same way gan - perd goes to 242 and perd - gan to 243. The profit
        // case gives 150000 - 100000 = 50000 in 241 and 200 - 80 = 120 in 242.
        std::string c240, c241, c242, c243;
    };
    // The last two cases would betray floating point: a double cannot hold 9007199254740993, which
    // is 2^53 + 1, and 0.3 - 0.1 is not exactly 0.2 in binary.
    const Caso casos[] = {
        {"balanced", "100", "100", "80", "80", "0", "0", "0", "0"},
        {"profit", "150000", "100000", "80", "200", "0", "50000", "120", "0"},
        {"loss", "100", "250", "90", "40", "150", "0", "0", "50"},
        {"past 2^53", "9007199254740993", "1", "0", "0", "0", "9007199254740992", "0", "0"},
        {"decimals", "0.1", "0.3", "0", "0", "0.2", "0", "0", "0"},
    };
    auto f = Nueva();
    ElegirPlan(*f, 1);
    for (const Caso& c : casos) {
        // The other accounts have no amounts, so each of the four totals equals the one value
        // written here. Every round overwrites all four, leaving nothing of the previous case.
        Poner(c10, "cuenta_bal_a", c.a);
        Poner(c10, "cuenta_bal_p", c.p);
        Poner(c12, "result_nat_p", c.perd);
        Poner(c12, "result_nat_g", c.gan);
        f->TotalesBalanceAPP();
        EXPECT_EQ(f->txtValor(240).Text.get(), c.c240) << c.nombre;
        EXPECT_EQ(f->txtValor(241).Text.get(), c.c241) << c.nombre;
        EXPECT_EQ(f->txtValor(242).Text.get(), c.c242) << c.nombre;
        EXPECT_EQ(f->txtValor(243).Text.get(), c.c243) << c.nombre;
        EXPECT_EQ(f->grdBalanceAPP.Columns(12).FooterText.get(), c.a) << c.nombre;
        EXPECT_EQ(f->grdBalanceAPP.Columns(15).FooterText.get(), c.gan) << c.nombre;
    }
    // Every account at the 13-digit limit in every column: past 64 bits of ten-thousandths.
    std::string sets;
    // kColumnasBalance supplies the column names, so all the amounts are set in one statement and
    // a comma precedes every name but the first.
    for (std::string_view col : kColumnasBalance)
        sets += std::string(sets.empty() ? "" : ", ") + std::string(col) + " = '9999999999999'";
    db().Execute("UPDATE TMPF945BALANCE SET " + sets);
    f->TotalesBalanceAPP();
    // The product fits a 64-bit integer in whole units. Counted in ten-thousandths, one account is
    // already about 10^17, and 93 of them pass the limit of about 9.22 x 10^18.
    const std::string total = std::to_string(n1 * 9999999999999LL);
    for (int c = 2; c <= 15; ++c) EXPECT_EQ(f->grdBalanceAPP.Columns(c).FooterText.get(), total) << c;
    EXPECT_EQ(f->txtValor(240).Text.get(), "0");
    // The totals are also computed without the form. The array is indexed from 1, like the
    // amounts, and its first two entries agree because all columns hold the same value.
    TotalesDeBalance t{};
    TotalesBalance(db(), t);
    EXPECT_EQ(TextoMoneda(t[1]), total);
    EXPECT_EQ(t[1], t[2]);
}

TEST_F(Balance, EliminarKeepsTheAccountsAndZeroesTheAmountsAfterYes) {
    auto f = Nueva();
    ElegirPlan(*f, 1);
    Poner(c10, "saldos_ini_d", "500");
    Poner(c10, "cuenta_bal_a", "500");
    f->TotalesBalanceAPP();
    // The flag is cleared after the preparation, so that its later value tells what Eliminar did:
    // still false after No, true after Yes.
    f->AlgunCambio = false;
    desk().ExpectMsgBox("¿Confirma que va a eliminar la información ingresada en el balance?\r\n\r\n", vbNo);
    f->CmdEliminar_Click();
    EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), "500");
    EXPECT_FALSE(f->AlgunCambio);
    EXPECT_EQ(desk().Messages().back().defaultButton, 2);

    desk().ExpectMsgBox("¿Confirma", vbYes);
    f->CmdEliminar_Click();
    EXPECT_EQ(Cuentas(), n1);
    // The amount goes back to null, as after a fresh seeding, while the account row stays; the
    // footers and result boxes show 0 because the totals are computed again.
    EXPECT_TRUE(Importe(c10, "saldos_ini_d").IsNull());
    for (int c = 2; c <= 15; ++c) EXPECT_EQ(f->grdBalanceAPP.Columns(c).FooterText.get(), "0") << c;
    for (int c : {240, 241, 242, 243}) EXPECT_EQ(f->txtValor(c).Text.get(), "0") << c;
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_FALSE(f->bHayBalance);
}

TEST_F(Balance, DetalleWithoutARowGivesItsMessageAndASentReturnOpensNothingOnDoubleClick) {
    auto f = Nueva();
    desk().ExpectMsgBox("Tiene que seleccionar el registro a modificar.", vbOK);
    f->cmdDetalleBalance_Click();
    // This title comes from the message component that SetUp connected. The empty modal log shows
    // that the entry form was not opened after the message.
    EXPECT_EQ(desk().Messages().back().title, "Error");
    EXPECT_TRUE(desk().ModalLog().empty());

    // A sent return is prepared under correl 01, with its plan and its answer stored, so that the
    // grid has accounts to double-click.
    Cabecera(kRuc, "123456", "01");
    Casilla(kRuc, "870", "1", "01");
    Casilla(kRuc, "821", "1", "01");
    auto g = Forma(kRuc, true, "01");
    g->Load();
    // This guards the check below: with an empty list a double click would open nothing anyway,
    // and the test would pass for the wrong reason.
    ASSERT_GT(Frm937::FilasLista(g->dtaBalanceAPP), 0);
    g->grdBalanceAPP.SetRow(0);
    g->grdBalanceAPP_DblClick();
    EXPECT_TRUE(desk().ModalLog().empty());
}

// ---- the per-account form ------------------------------------------------------------------------

class Detalle : public Balance {
  protected:
    // The working table of plan 1 with a few amounts, and the form opened at `cuenta`.
    std::unique_ptr<frmDetalleBalance> Abrir(const std::string& cuenta) {
        // The plan and the account are put into the context before Load, because the form reads
        // the account there to choose its first line. An empty account opens it with no line
        // chosen.
        run.gsPlanCuentas = "1";
        EXPECT_TRUE(SembrarBalance(run, "1", std::nullopt));
        run.gsCuentaBalance = cuenta;
        auto d = std::make_unique<frmDetalleBalance>(run);
        // This form is loaded directly instead of being shown through the desktop, so it is
        // attached by hand before Load for its messages, focus and clipboard.
        d->AttachDesktop(&desk());
        d->Load();
        return d;
    }
    static std::vector<std::string> Textos(frmDetalleBalance& d) {
        std::vector<std::string> r;
        for (int k = 1; k <= 14; ++k) r.push_back(d.Entrada(k).Text.get());
        return r;
    }
    // The first account of the list of that kind.
    static std::string CodigoDeTipo(frmDetalleBalance& d, const std::string& tipo) {
        // A list line carries its data in fixed places: the code in the first 6 characters and the
        // kind in the last 10, both padded with blanks.
        for (int i = 0; i < d.cboCuentas.ListCount(); ++i)
            if (Trim(Right(d.cboCuentas.List(i), 10)) == tipo) return Trim(qz::Left(d.cboCuentas.List(i), 6));
        return {};
    }
};

TEST_F(Detalle, EachAccountIsOneSortedLineOf378CharactersAndTheFirstIsChosenByItsTrimmedCode) {
    run.gsPlanCuentas = "1";
    ASSERT_TRUE(SembrarBalance(run, "1", std::nullopt));
    Poner(c10, "saldos_ini_d", "1500");
    // A negative amount in the last column checks that the sign survives and that the final field
    // of the line is filled.
    Poner(c10, "result_nat_g", "-3");
    // Rows in reverse order in the table: the list still sorts them.
    db().Execute("CREATE TEMP TABLE copia AS SELECT * FROM TMPF945BALANCE ORDER BY codigo DESC");
    db().Execute("DELETE FROM TMPF945BALANCE");
    db().Execute("INSERT INTO TMPF945BALANCE SELECT * FROM copia");
    struct Caso {
        std::string cuenta;
        bool elegida;
    };
    // Of the four codes only the exact one selects a line. The code with a blank behind it fails
    // because the comparison trims the line's code but not the code asked for.
    for (const Caso& c : {Caso{c10, true}, Caso{c10 + " ", false}, Caso{"", false}, Caso{"77777", false}}) {
        run.gsCuentaBalance = c.cuenta;
        frmDetalleBalance d(run);
        d.AttachDesktop(&desk());
        d.Load();
        ASSERT_EQ(d.cboCuentas.ListCount(), n1);
        EXPECT_EQ(d.nCuentas, n1);
        for (int i = 0; i < d.cboCuentas.ListCount(); ++i) {
            // The length is counted in characters, not bytes: an accented letter takes two bytes
            // in UTF-8 and would shift a byte count.
            EXPECT_EQ(utf8::Length(d.cboCuentas.List(i)), 378) << i;
            if (i > 0) {
                // The strict comparison also rules out two equal lines.
                EXPECT_LT(d.cboCuentas.List(i - 1), d.cboCuentas.List(i));
            }
        }
        EXPECT_EQ(d.cboCuentas.ListIndex.get() >= 0, c.elegida) << c.cuenta;
        if (!c.elegida) continue;
        const std::string linea = d.cboCuentas.List(d.cboCuentas.ListIndex);
        EXPECT_EQ(qz::Left(linea, 6), c10 + std::string(6 - c10.size(), ' '));
        // The 14 amounts are right-aligned fields of 20 characters starting at position 89, so
        // amount k begins at 89 + 20 * (k - 1). Amount 1 is at 89 and amount 14 at 349, ending at
        // 368; the kind fills the last 10 up to 378.
        EXPECT_EQ(Mid(linea, 89, 20), std::string(16, ' ') + "1500");
        EXPECT_EQ(Mid(linea, 349, 20), std::string(18, ' ') + "-3");
        EXPECT_EQ(Right(linea, 10), std::string(9, ' ') + "1");
        EXPECT_EQ(d.txtSaldoIni(0).Text.get(), "1500");
        EXPECT_EQ(d.HelpContextID.get(), 1036);
    }
}

TEST_F(Detalle, TheKindOpensClosesOrClearsEachInput) {
    // Per kind, inputs 1 to 14: o open, c closed, x cleared (closed and empty).
    struct Tipo {
        std::string tipo;
        std::string estados;
    };
    // Kind 1 keeps the result inputs 13 and 14 empty, kind 2 the opening and balance inputs 1, 2,
    // 11 and 12, and kind 9 accepts nothing at all.
    const Tipo tipos[] = {{"1", "ooooccccooccxx"}, {"2", "xxooccccooxxcc"}, {"9", std::string(14, 'x')}};
    // The import's seeding holds the result account; every amount of every account is set.
    run.gsPlanCuentas = "1";
    // This seeding gives one row more than SembrarBalance, and the codes looked up below must all
    // be in the list for a line to be chosen.
    ASSERT_TRUE(SembrarBalanceImportacion(run));
    EXPECT_EQ(Cuentas(), n1 + 1);
    std::string sets;
    for (std::string_view col : kColumnasBalance)
        sets += std::string(sets.empty() ? "" : ", ") + std::string(col) + " = '7'";
    // Every stored amount is 7, so an empty input can only have been cleared by the form, not left
    // blank by the data.
    db().Execute("UPDATE TMPF945BALANCE SET " + sets);
    for (const Tipo& t : tipos) {
        // The lowest code of the kind is taken from the chart, which keeps the test free of fixed
        // account numbers.
        run.gsCuentaBalance = db().Scalar(
                                      "SELECT min(codigo) FROM F945BALCUEN WHERE plan = '1' AND formulario = "
                                      "'0951' AND indica = ?",
                                      {t.tipo})
                                  .Text();
        frmDetalleBalance d(run);
        d.AttachDesktop(&desk());
        d.Load();
        ASSERT_GE(d.cboCuentas.ListIndex.get(), 0) << t.tipo;
        EXPECT_EQ(d.TipoCuenta(), t.tipo);
        for (int k = 1; k <= 14; ++k) {
            // Inputs are numbered from 1 and characters from 0, hence the shift by one.
            const char e = t.estados[static_cast<std::size_t>(k - 1)];
            TextBox& x = d.Entrada(k);
            EXPECT_EQ(x.Enabled.get(), e == 'o') << t.tipo << " " << x.FullName();
            EXPECT_EQ(x.BackColor.get(), e == 'o' ? vbWhite : vbButtonFace) << t.tipo << " " << x.FullName();
            if (e == 'x') {
                EXPECT_EQ(x.Text.get(), "") << t.tipo << " " << x.FullName();
            }
            // Text is required in the open inputs and in the closed ones up to 6; a closed input
            // beyond that is checked for its state and colour alone.
            if (e == 'o' || (e == 'c' && k <= 6)) {
                EXPECT_NE(x.Text.get(), "") << t.tipo << " " << x.FullName();
            }
        }
    }
}

TEST_F(Detalle, TypedAmountsDeriveTheLedgerTheBalanceAndWhereItGoes) {
    struct Caso {
        const char* nombre;
        std::string tipo;
        std::vector<std::pair<int, std::string>> tecleo;  // input k, keys
        std::vector<std::string> esperado;                // inputs 5 to 8, then 11 to 14
    };
    // Inputs 5 and 6 add opening and movement; 7 or 8 takes their difference by sign; 9 and 10 are
    // transfers. For kind 1 the net goes to 11 or 12: 1000 + 500 = 1500 less 200 leaves 1300, and
    // a credit transfer of 2000 turns it into -700, shown as 700 in input 12. Kind 2 sends its
    // difference to 13 or 14.
    const Caso casos[] = {
        {"balance sheet",
         "1",
         {{1, "1000"}, {3, "500"}, {4, "200"}},
         {"1500", "200", "1300", "0", "1300", "0", "", ""}},
        {"with a transfer",
         "1",
         {{1, "1000"}, {3, "500"}, {4, "200"}, {10, "2000"}},
         {"1500", "200", "1300", "0", "0", "700", "", ""}},
        {"equal sums",
         "1",
         {{1, "30"}, {4, "30"}, {9, "8"}, {10, "5"}},
         {"30", "30", "0", "0", "3", "0", "", ""}},
        {"results", "2", {{3, "800"}, {4, "1000"}}, {"800", "1000", "0", "200", "", "", "0", "200"}},
        {"letters are dropped", "2", {{3, "8a0-0."}, {4, "1"}}, {"800", "1", "799", "0", "", "", "799", "0"}},
    };
    for (const Caso& c : casos) {
        auto d = Abrir("");
        const std::string codigo = CodigoDeTipo(*d, c.tipo);
        // Choosing the line is what loads the account and opens its inputs, so it has to precede
        // the typing.
        for (int i = 0; i < d->cboCuentas.ListCount(); ++i)
            if (Trim(qz::Left(d->cboCuentas.List(i), 6)) == codigo) d->cboCuentas.ListIndex = i;
        for (const auto& [k, teclas] : c.tecleo) {
            // A closed input would refuse the focus, so this also stops a case that types where
            // its kind does not allow it.
            ASSERT_TRUE(d->Entrada(k).UserFocus()) << c.nombre << " " << k;
            // Keys are sent one at a time so that they pass the form's key filter: of "8a0-0." the
            // characters 8, 0 and 0 remain, giving 800.
            for (char ch : teclas) d->Entrada(k).UserKey(static_cast<unsigned char>(ch));
        }
        std::vector<std::string> obtenido;
        for (int k : {5, 6, 7, 8, 11, 12, 13, 14}) obtenido.push_back(d->Entrada(k).Text.get());
        EXPECT_EQ(obtenido, c.esperado) << c.nombre;
    }
}

TEST_F(Detalle, AceptarStoresTheAccountRebuildsItsLineAndMovesOn) {
    auto d = Abrir(c10);
    // The table is changed behind the form's back after loading. The form still shows an empty
    // opening credit, so the 99 tells whether Aceptar stores what is shown or keeps what was
    // there.
    Poner(c10, "saldos_ini_h", "99");
    const int c = d->cboCuentas.ListIndex;
    ASSERT_GE(c, 0);
    d->txtSaldoIni(0).Text = "1000";
    d->txtMovEjer(1).Text = "200";
    d->CmdGrabar.UserClick();
    EXPECT_TRUE(d->bGrabado);
    EXPECT_EQ(Importe(c10, "saldos_ini_d").Text(), "1000");
    EXPECT_TRUE(Importe(c10, "saldos_ini_h").IsNull());  // the shown (empty) input is stored
    // The derived amounts are stored with the typed ones: 1000 of opening debit less 200 of credit
    // movement leaves 800 on the debit side.
    EXPECT_EQ(Importe(c10, "cuenta_bal_a").Text(), "800");
    EXPECT_TRUE(Importe(c10, "result_nat_p").IsNull());
    // The list line is rebuilt in place, because the form reads an account's amounts from its line
    // when it is chosen again.
    EXPECT_EQ(Mid(d->cboCuentas.List(c), 89, 20), std::string(16, ' ') + "1000");
    EXPECT_EQ(d->cboCuentas.ListIndex.get(), c + 1);
    // The next account is a balance-sheet one too: the focus on its opening debit.
    if (Trim(Right(d->cboCuentas.List(c + 1), 10)) == "1") {
        EXPECT_EQ(d->ActiveControl(), &d->txtSaldoIni(0));
    }

    // The last account stays chosen and is shown again as stored.
    const int ultima = d->cboCuentas.ListCount() - 1;
    d->cboCuentas.ListIndex = ultima;
    const std::string codigo = Trim(qz::Left(d->cboCuentas.List(ultima), 6));
    d->txtMovEjer(0).Text = "42";
    d->CmdGrabar.UserClick();
    // There is no next line to move to, so the selection must stay in range and the account is
    // shown once more with the stored 42.
    EXPECT_EQ(d->cboCuentas.ListIndex.get(), ultima);
    EXPECT_EQ(d->txtMovEjer(0).Text.get(), "42");
    EXPECT_EQ(Importe(codigo, "mov_ejerci_d").Text(), "42");

    // No line chosen: nothing happens.
    d->cboCuentas.ListIndex = -1;
    // The database contents are captured before and after the click, so a write to any captured
    // table would show as a difference, not just one to the account.
    const auto antes = Volcado();
    d->CmdGrabar.UserClick();
    EXPECT_TRUE(Diferencias(antes, Volcado()).empty());
}

TEST_F(Detalle, SalirStoresNothingAndThePasteGesturesEmptyTheClipboard) {
    auto d = Abrir(c10);
    d->txtSaldoIni(0).Text = "5";
    desk().ClipboardSetText("123");
    // Shift+Insert is the keyboard gesture for pasting. The clipboard is emptied so that
    // unfiltered text cannot get past the key filter.
    d->txtSaldoIni(0).UserPressKey(vbKeyInsert, vbShiftMask);
    EXPECT_EQ(desk().ClipboardGetText(), "");
    desk().ClipboardSetText("123");
    // The right button leads to the context menu with its Paste command, so it empties the
    // clipboard as well.
    d->txtMovEjer(1).UserMouseDown(vbRightButton);
    EXPECT_EQ(desk().ClipboardGetText(), "");
    d->cmdCerrar.UserClick();
    EXPECT_FALSE(d->IsLoaded());
    // The 5 put into the input is lost on closing: the working table changes through CmdGrabar
    // alone.
    EXPECT_TRUE(Importe(c10, "saldos_ini_d").IsNull());
}

TEST_F(Detalle, AnAccountTypedFromTheTabAsksToSaveOnLeavingAndIsStoredWithTheReturn) {
    auto f = Aprobada();
    f->OptActEco(1).Value = true;
    // The refreshed data source fills the grid before a row is set; without a current row Detalle
    // would show its message instead of opening.
    f->dtaBalanceAPP.Refresh();
    f->grdBalanceAPP.SetRow(0);
    // The handler is registered before the Detalle click because the entry form runs modally
    // inside it. A debit of 900 against a credit of 900 leaves the account without a balance.
    desk().OnModal<frmDetalleBalance>([](frmDetalleBalance& d) {
        d.txtSaldoIni(0).Text = "900";
        d.txtMovEjer(1).Text = "900";
        d.CmdGrabar.UserClick();
        d.cmdCerrar.UserClick();
    });
    // With the flag cleared, the change reported below has to come from the working rows
    // themselves, which the entry form wrote without touching this form's flag.
    f->AlgunCambio = false;
    f->cmdDetalleBalance_Click();
    const std::string codigo = f->grdBalanceAPP.Columns(0).Text();
    EXPECT_EQ(Importe(codigo, "saldos_ini_d").Text(), "900");
    EXPECT_EQ(f->grdBalanceAPP.Columns(2).FooterText.get(), "900");
    EXPECT_TRUE(f->HayCambios());  // the working rows the window wrote
    // The grid is refreshed after the window closes, and the same row must still be current for
    // the user to go on from there.
    EXPECT_EQ(f->grdBalanceAPP.Row(), 0);

    // Leaving asks; Yes saves the return, and reopened it shows the amounts typed.
    desk().ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbYes);
    // Saving may show notices with a lone OK button, which are let through for this one call. The
    // strict mode is restored before VerifyAllUsed confirms that the save question was really
    // asked.
    desk().AllowUnqueuedOkOnly();
    f->CmdCancelar_Click();
    desk().AllowUnqueuedOkOnly(false);
    desk().VerifyAllUsed();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(Filas("SELECT count(*) FROM F945BALANCE WHERE codigo = ? AND saldos_ini_d = '900'", {codigo}),
              1);
    // A second form reads the return back from the database, so the 900 it shows was saved and is
    // not a leftover of the first form.
    auto g = Forma();
    desk().ShowModeless(*g);
    ASSERT_TRUE(g->IsLoaded());
    EXPECT_EQ(Importe(codigo, "saldos_ini_d").Text(), "900");
    EXPECT_EQ(g->grdBalanceAPP.Columns(2).FooterText.get(), "900");
    // The flag is cleared so that it gives no cause for a save question while this form is
    // unloaded.
    g->AlgunCambio = false;
    g->Unload();
}

}  // namespace
}  // namespace qz
