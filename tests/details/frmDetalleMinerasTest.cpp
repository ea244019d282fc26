// The mining concession annex's record: opening and numbering, the rules of the save in order, a
// concession changed, the forms a concession is stored and shown in and the state after
// clearing. What it does as the lot annex does is tested on both in AnexoLoteConcesionTest.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/details/AnexoLoteConcesionPrueba.h"

namespace qz {
namespace {

using test::Foco;
using test::kRuc;
using test::kTituloMineras;
using test::Poner;

// Empty on purpose: it binds the shared AnexoPrueba fixture to frmDetalleMineras and gives the
// tests below their suite name. The openings, stored rows and valid entries they use are the
// shared ones, so a change there reaches more than this form.
class Mineras : public test::AnexoPrueba<frmDetalleMineras> {};

// ---- opening and numbering -------------------------------------------------------------------

TEST_F(Mineras, NewConcessionsAreNumberedOnAndTheFormClearsForTheNext) {
    // Taken before the form opens, so the check at the end of the test covers the messages of
    // these two saves and not those of the set-up.
    const std::size_t desde = inst.desk.Messages().size();
    Nueva(
        [&](frmDetalleMineras& f) {
            EXPECT_EQ(f.Caption.get(), kTituloMineras);
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 3");
            EXPECT_EQ(f.HelpContextID.get(), 1039);
            EXPECT_FALSE(f.bModificado);
            // Two kinds of closed input are told apart: those here are disabled and take the
            // button colour, while 14, 17 and 18 in the next loop are checked for Locked.
            for (int i : {15, 16, 19, 20, 22, 23, 26, 31, 33, 34, 35, 36}) {
                EXPECT_FALSE(f.txtValor(i).Enabled.get()) << i;
                EXPECT_EQ(f.txtValor(i).BackColor.get(), vbButtonFace) << i;
            }
            for (int i : {14, 17, 18}) EXPECT_TRUE(f.txtValor(i).Locked.get()) << i;
            ConcesionValida(f, "C1");
            f.CmdGrabar.UserClick();
            EXPECT_TRUE(f.IsLoaded());
            // Saving a new concession keeps the form open for another. With "2" passed in, the
            // first is annex 3; its save moves the caption to 4, puts the focus back on the code,
            // and C2 is stored under 4.
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 4");
            EXPECT_EQ(Foco(f), "txtValor(0)");
            ConcesionValida(f, "C2");
            f.CmdGrabar.UserClick();
        },
        "2");
    const auto filas = Concesiones();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].at("nro_anexo"), "3");
    EXPECT_EQ(filas[0].at("nro_concesion"), "C1");
    EXPECT_EQ(filas[1].at("nro_anexo"), "4");
    EXPECT_EQ(filas[1].at("cnumero"), "000000");
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
}

TEST_F(Mineras, TheAnnexWithoutAgreementIsNumberZeroAndTheNextFollowsTheHighestInUse) {
    ConcesionGuardada("C1", 1);
    ConcesionGuardada("C5", 5);  // 2 to 4 deleted: the next is 6, not the count
    // The final true opens the annex without agreement, which takes number 0 whatever the "5"
    // beside it says. Once it is saved, three rows exist (C1, C5, S0): counting them would give 4,
    // while the highest number in use, 5, gives the 6 expected below.
    Nueva(
        [&](frmDetalleMineras& f) {
            EXPECT_EQ(f.lblTab2(0).Caption.get(), " Anexo de Concesiones sin Convenio de Estabilidad ");
            EXPECT_EQ(f.sNumAnexo, "0");
            // The list type is spelled out because the elements point to different control
            // classes, from which a plain braced list could not deduce one common type.
            for (Control* c :
                 std::initializer_list<Control*>{&f.mkeFecFirma, &f.mkeFecVigencia, &f.txtValor(4),
                                                 &f.lblTab2(12), &f.lblTab2(13), &f.lblTab2(14)})
                EXPECT_FALSE(c->Visible.get()) << c->FullName();
            EXPECT_EQ(f.lblTab2(14).Caption.get(), "Plazo Duración del Convenio (Años)");
            ConcesionValida(f, "S0");
            Poner(f.mkeFecFirma, "31/02/2005");  // no date, hidden: not checked
            f.CmdGrabar.UserClick();
            // Number 0 is used once: its save turns the same open form into an ordinary annex. The
            // agreement's inputs come back, bSinConvenio drops, and the 31/02/2005 left in the
            // hidden box is gone, so it can't fail the next save.
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 6");
            EXPECT_FALSE(f.bSinConvenio);
            EXPECT_TRUE(f.mkeFecFirma.Visible.get() && f.txtValor(4).Visible.get() &&
                        f.lblTab2(13).Visible.get());
            EXPECT_TRUE(f.mkeFecFirma.Enabled.get());
            EXPECT_EQ(f.mkeFecFirma.Text.get(), "__/__/____");
            ConcesionValida(f, "C6");
            f.CmdGrabar.UserClick();
        },
        "5", true);
    const auto filas = Concesiones();
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0].at("nro_anexo"), "0");
    EXPECT_EQ(filas[0].at("nro_concesion"), "S0");
    // The text put in the hidden signing date must not reach the table: the column is null, which
    // the row texts show as "<Null>".
    EXPECT_EQ(filas[0].at("fec_firma_conv"), "<Null>");
    // The rows come in annex order 0, 1, 5, 6, so the concession saved last is at index 3.
    EXPECT_EQ(filas[3].at("nro_anexo"), "6");
    EXPECT_EQ(filas[3].at("nro_concesion"), "C6");
}

TEST_F(Mineras, AModifiedConcessionShowsItsNumberAndCodeLockedAndGrabarCloses) {
    // The stored sales of 500 differ from those of the valid entry, so the 100000 read at the end
    // shows that the save rewrote the column.
    ConcesionGuardada("C88", 4, {{"mto_vtas_netas", "500"}});
    Modificar(
        "C88",
        [&](frmDetalleMineras& f) {
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 4");
            EXPECT_EQ(f.txtValor(0).Text.get(), "C88");
            test::ComprobarBloqueadas({&f.txtValor(0)});
            EXPECT_FALSE(f.bModificado);  // the load is no edit
            // The valid entry goes in first and the name after it, so that OTRO NOMBRE is what the
            // box holds at the save.
            ConcesionValida(f, "C88");
            f.txtValor(1).Text = "OTRO NOMBRE";
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        },
        "4");
    const auto filas = Concesiones();
    // Still one row: a changed concession is rewritten under its own number 4 and not added again.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("nro_anexo"), "4");
    EXPECT_EQ(filas[0].at("des_activ_rel"), "OTRO NOMBRE");
    EXPECT_EQ(filas[0].at("mto_vtas_netas"), "100000");
}

TEST_F(Mineras, WithoutReiInputs11And12OpenEmptyAndClosed) {
    // The last argument, "0", opens the form without REI. The other tests leave it at its default,
    // and there input 11 can be filled, as the clearing test does with 50.
    Nueva(
        [&](frmDetalleMineras& f) {
            test::ComprobarBloqueadas({&f.txtValor(11), &f.txtValor(12)});
        },
        "0", false, "0");
}

// ---- the save's rules ---------------------------------------------------------------------

TEST_F(Mineras, TheRulesReportTheFirstFailureInOrder) {
    using F = frmDetalleMineras;
    const char* kFirma = "La Fecha de firma del contrato no es Válida";
    const char* kVigencia = "La fecha de vigencia debe ser mayor a la de firma.";
    // Each case has a name, a change to the entry, the message expected (nullptr when the save
    // goes through) and the control that ends with the focus. The number in the name is the rule's
    // place in the order. The texts are compared exactly: the rule for a badly formed date and the
    // rule for a half-typed one differ in a capital letter and a trailing space, which shows which
    // of them spoke.
    const CasoRegla casos[] = {
        {"valid", [](F&) {}, nullptr, "txtValor(0)"},
        {"1 no name", [](F& f) { f.txtValor(1).Text = " "; },
         "Debe registrar el código y nombre de la concesión", "txtValor(0)"},
        {"2 signing date no date", [](F& f) { Poner(f.mkeFecFirma, "31/02/2005"); }, kFirma, "CmdGrabar"},
        {"2 signing date before 1950", [](F& f) { Poner(f.mkeFecFirma, "31/12/1949"); }, kFirma, "CmdGrabar"},
        {"2 signing date on 1950", [](F& f) { Poner(f.mkeFecFirma, "01/01/1950"); }, nullptr, "txtValor(0)"},
        {"3 signing date partly typed", [](F& f) { Poner(f.mkeFecFirma, "12/0_/____"); },
         "La Fecha de firma del contrato no es válida ", "CmdGrabar"},
        {"4 validity date no date", [](F& f) { Poner(f.mkeFecVigencia, "31/02/2005"); },
         "La Fecha de vigencia del contrato no es Válida", "CmdGrabar"},
        {"5 validity date after the year", [](F& f) { Poner(f.mkeFecVigencia, "01/01/2011"); },
         "La Fecha de vigencia No es Válida ", "CmdGrabar"},
        {"5 validity date on the year's last day", [](F& f) { Poner(f.mkeFecVigencia, "31/12/2010"); },
         nullptr, "txtValor(0)"},
        {"6 validity date partly typed", [](F& f) { Poner(f.mkeFecVigencia, "15/0_/____"); },
         "La Fecha de vigencia del contrato no es válida ", "CmdGrabar"},
        {"7 validity without signing", [](F& f) { Poner(f.mkeFecFirma, "__/__/____"); }, kVigencia,
         "CmdGrabar"},
        {"7 validity before signing", [](F& f) { Poner(f.mkeFecFirma, "16/06/2005"); }, kVigencia,
         "CmdGrabar"},
        {"7 equal dates", [](F& f) { Poner(f.mkeFecFirma, "15/06/2005"); }, nullptr, "txtValor(0)"},
        {"8 term 00", [](F& f) { f.txtValor(4).Text = "00"; },
         "El Plazo de Duración del Convenio (Años) debe ser entre 1 y 99.", "txtValor(4)"},
        {"8 term 99", [](F& f) { f.txtValor(4).Text = "99"; }, nullptr, "txtValor(0)"},
        {"8 empty term", [](F& f) { f.txtValor(4).Text = ""; }, nullptr, "txtValor(0)"},
        {"9 no results, the cascade never run",
         [](F& f) {
             // Poner sets a text without running the box's change handling, so the computed inputs
             // aren't filled in again. Both boxes have to be empty for this rule; the next case
             // shows that a typed sales figure of 0 already counts as results.
             Poner(f.txtValor(8), "");
             Poner(f.txtValor(31), "");
         },
         "Debe registrar Información en el Estado de Ganancias y Pérdidas.", "CmdGrabar"},
        {"9 only sales of 0", [](F& f) { f.txtValor(8).Text = "0"; }, nullptr, "txtValor(0)"},
        {"10 Amazon 20 % of 1,000",
         [](F& f) {
             // The limit itself is allowed: 20 % of 1,000 is 200, so (200) is saved and (201) in
             // the next case is refused. Parentheses mark a negative amount.
             f.txtValor(8).Text = "1000";
             f.txtValor(22).Text = "(200)";
         },
         nullptr, "txtValor(0)"},
        {"10 Amazon above 20 %",
         [](F& f) {
             f.txtValor(8).Text = "1000";
             f.txtValor(22).Text = "(201)";
         },
         "El valor de Inversión en la Amazonía no debe ser  mayor al 20% del Total de la Renta Imponible.",
         "CmdGrabar"},
        {"11 no rate", [](F& f) { f.txtValor(24).Text = ""; },
         "Debe registrar la tasa del impuesto a la renta aplicada.", "txtValor(24)"},
        {"12 rate 100.00", [](F& f) { f.txtValor(24).Text = "100.00"; }, nullptr, "txtValor(0)"},
        {"12 rate 100.01", [](F& f) { f.txtValor(24).Text = "100.01"; },
         "La tasa del Tasa del Impto a la Renta aplicada no puede ser mayor a 100", "txtValor(24)"},
        {"13 no balance", [](F& f) { Poner(f.txtValor(34), ""); }, "Debe registrar datos en el balance.",
         "txtValor(0)"},
        {"14 no liabilities", [](F& f) { f.txtValor(6).Text = ""; },
         "Debe registrar Activo, pasivo y patrimonio.", "txtValor(5)"},
        {"15 unbalanced", [](F& f) { f.txtValor(7).Text = "500"; },
         "El Activo debe ser igual al pasivo más patrimonio.", "txtValor(5)"},
        {"15 negative equity balances",
         [](F& f) {
             // 1,100 of liabilities less 100 of negative equity is 1,000, the total the assets
             // must equal for this case to be saved.
             f.txtValor(6).Text = "1,100";
             f.txtValor(7).Text = "(100)";
         },
         nullptr, "txtValor(0)"},
        {"16 a loss under a recent agreement without a system", [](F& f) { f.txtValor(9).Text = "200000"; },
         "Se debe indicar el sistema de arrastre de pérdidas.", "CmdGrabar"},
        {"16 a loss with system B",
         [](F& f) {
             // A cost of 200,000 against the valid entry's sales of 100,000 leaves a loss. The
             // case before has the same loss and is refused; choosing option 1, system B, is the
             // one thing that lets this one through.
             f.txtValor(9).Text = "200000";
             f.optSistema(1).UserClick();
         },
         nullptr, "txtValor(0)"},
    };
    ComprobarReglas(casos);
}

TEST_F(Mineras, TheAnnexWithoutAgreementSkipsTheDateAndTermRules) {
    Nueva(
        [&](frmDetalleMineras& f) {
            ConcesionValida(f);
            // With an agreement these three inputs would stop at rules 3, 5 and 8. The first
            // message expected is that of rule 9, so the earlier ones must have been passed over.
            Poner(f.mkeFecFirma, "12/0_/____");
            Poner(f.mkeFecVigencia, "01/01/2011");
            Poner(f.txtValor(4), "0");
            Poner(f.txtValor(8), "");
            Poner(f.txtValor(31), "");
            inst.desk.ExpectMsgBox("Debe registrar Información en el Estado de Ganancias y Pérdidas.", vbOK);
            f.CmdGrabar.UserClick();
            inst.desk.VerifyAllUsed();
            // Assigned normally, sales of 1 count as results and the save succeeds, although the
            // dates and the term refused elsewhere are still in their hidden boxes.
            f.txtValor(8).Text = "1";
            f.CmdGrabar.UserClick();
            EXPECT_EQ(CuantasConcesiones(), 1);
        },
        "0", true);
}

TEST_F(Mineras, TheFirstRuleLeavesALockedCodeWithoutFocus) {
    Modificar("X1", [&](frmDetalleMineras& f) {
        EXPECT_FALSE(f.txtValor(0).Enabled.get());  // not stored: everything empty, the code locked
        EXPECT_EQ(f.txtValor(1).Text.get(), "");
        inst.desk.ExpectMsgBox("Debe registrar el código y nombre de la concesión", vbOK);
        // Rule 1 sends the focus to the code, but a disabled control can't take it. The button
        // gets the focus first so that the test can see it stay there.
        f.CmdGrabar.SetFocus();
        f.CmdGrabar.UserClick();
        EXPECT_EQ(Foco(f), "CmdGrabar");
        EXPECT_TRUE(f.IsLoaded());
    });
}

// ---- clearing ------------------------------------------------------------------------

TEST_F(Mineras, LimpiarEmptiesTheInputsButTheFinalBalancesShowZero) {
    Nueva([&](frmDetalleMineras& f) {
        ConcesionValida(f);
        // Input 11, the loss and the chosen system give the clearing something to undo. It runs as
        // part of a successful save, which is why the row count is checked before the boxes.
        f.txtValor(11).Text = "50";
        f.txtValor(9).Text = "200000";  // a loss: system required
        f.optSistema(0).UserClick();
        f.CmdGrabar.UserClick();
        EXPECT_EQ(CuantasConcesiones(), 1);
        for (int i : f.txtValor.Indexes()) {
            const std::string esperado = i == 34 || i == 35 ? "0" : "";
            EXPECT_EQ(f.txtValor(i).Text.get(), esperado) << i;
        }
        EXPECT_FALSE(f.txtValor(36).Enabled.get());
        EXPECT_EQ(f.mkeFecVigencia.Text.get(), "__/__/____");
        EXPECT_FALSE(f.optSistema(0).Value.get());
        // The cleared form has no loss, so the choice of system must be closed again and not just
        // unselected.
        EXPECT_FALSE(f.optSistema(0).Enabled.get() || f.optSistema(1).Enabled.get() ||
                     f.Frasistema.Enabled.get());
        EXPECT_TRUE(f.txtValor(0).Enabled.get());
        EXPECT_EQ(f.txtValor(0).BackColor.get(), vbWhite);
        // Clearing writes to the same boxes a user edits. If that left bModificado set, an
        // untouched form would count as edited; bLimpiando must be down again too, or the form
        // would go on behaving as if it were being cleared.
        EXPECT_FALSE(f.bModificado);
        EXPECT_FALSE(f.bLimpiando);
    });
}

// ---- stored and shown --------------------------------------------------------------------------

struct CasoForma {
    const char* nombre;
    int entrada;          // an input, or 2 / 3 for the signing / validity date
    const char* escrito;  // the text in the input when saved
    const char* columna;
    const char* guardado;  // the column as stored
    const char* mostrado;  // the input after the concession is opened again
    // Below 0 the limit isn't checked, as for the two dates; 0 is checked and means a text box
    // without a limit.
    int largo;             // its length limit then
};

TEST_F(Mineras, EachInputIsStoredAndShownAgainInItsOwnForm) {
    // Amounts are typed with separators and parentheses but stored as plain signed numbers:
    // (1,500) becomes -1500. Coming back, the inputs differ: 2,500 returns grouped in equity and
    // as 2500 in total assets. The length limit follows the sign, 17 for the negative amounts here
    // and 12 for a positive equity.
    const CasoForma casos[] = {
        {"cost of sales in parentheses", 9, "(1,500)", "mto_cost_vntas", "-1500", "(1,500)", 17},
        {"negative equity", 7, "(250)", "mto_tot_patrim", "-250", "(250)", 17},
        {"positive equity", 7, "2,500", "mto_tot_patrim", "2500", "2,500", 12},
        {"total assets as stored", 5, "2,500", "mto_tot_activo", "2500", "2500", 12},
        {"an empty amount", 6, "", "mto_tot_pasivo", "", "", 12},
        {"deductions", 18, "(700)", "mto_deduccione", "-700", "(700)", 17},
        {"additions as stored", 17, "1,500", "mto_adiciones", "1500", "1500", 12},
        {"final balance for the taxpayer", 35, "(40)", "mto_sld_fa_con", "-40", "(40)", 17},
        {"update of the balance, positive", 36, "1,234", "mto_act_saldo", "1234", "1,234", 0},
        {"rate", 24, "30", "tasa_imp_renta", "30.00", "30.00", 6},
        {"term", 4, "12", "num_plazo_dura", "12", "12", 2},
        {"name as typed", 1, "MINA  SUR", "des_activ_rel", "MINA  SUR", "MINA  SUR", 40},
        {"empty signing date", 2, "__/__/____", "fec_firma_conv", "<Null>", "__/__/____", -1},
        {"validity date", 3, "15/03/2005", "fec_vigen_conv", "15/03/2005", "15/03/2005", -1},
    };
    for (const CasoForma& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConcesionGuardada("C88", 1);
        // The casts give the three branches one common type, since the date boxes and the indexed
        // inputs are different classes.
        const auto caja = [&](frmDetalleMineras& f) -> TextEditControl& {
            return c.entrada == 2   ? static_cast<TextEditControl&>(f.mkeFecFirma)
                   : c.entrada == 3 ? static_cast<TextEditControl&>(f.mkeFecVigencia)
                                    : f.txtValor(c.entrada);
        };
        Modificar("C88", [&](frmDetalleMineras& f) {
            Poner(caja(f), c.escrito);
            // The balance under test is skipped, or its (40) would be replaced by 0 before the
            // save.
            for (int saldo : {34, 35})  // the final balances are never stored empty
                if (c.entrada != saldo) Poner(f.txtValor(saldo), "0");
            // A failed ASSERT leaves only this lambda, not the test, so the column check after it
            // still runs.
            ASSERT_TRUE(f.Grabar());
        });
        EXPECT_EQ(Concesiones().at(0).at(c.columna), c.guardado);
        Modificar("C88", [&](frmDetalleMineras& f) {
            EXPECT_EQ(caja(f).Text.get(), c.mostrado);
            if (c.largo >= 0) {
                EXPECT_EQ(caja(f).MaxLength.get(), c.largo);
            }
        });
        // Without this the next case would store a second C88, and at(0) could read the wrong row.
        db().Execute("DELETE FROM TMPF941MINERIA");
    }
}

TEST_F(Mineras, AStoredConcessionLoadsBackToItsStoredTextsAndSystem) {
    ConcesionGuardada("C88", 2,
                      {{"mto_vtas_netas", "100000"},
                       {"mto_res_utilid", "100000"},
                       {"mto_res_perdid", "0"},
                       {"mto_rei_positi", "10"},
                       {"mto_sld_fa_fis", "30000"},
                       {"mto_sld_fa_con", "0"},
                       {"mto_act_saldo", "77"},
                       {"ind_sistema", "B"}});
    Modificar("C88", [&](frmDetalleMineras& f) {
        EXPECT_EQ(f.txtValor(8).Text.get(), "100000");
        EXPECT_EQ(f.txtValor(15).Text.get(), "100000");
        // The stored texts come back ungrouped, but a loss goes into parentheses even when it is
        // 0, next to a profit that shows as plain 100000.
        EXPECT_EQ(f.txtValor(16).Text.get(), "(0)");
        EXPECT_EQ(f.txtValor(34).Text.get(), "30000");
        EXPECT_EQ(f.txtValor(36).Text.get(), "77");
        EXPECT_TRUE(f.optSistema(1).Value.get());
        EXPECT_FALSE(f.optSistema(0).Value.get());
    });
}

}  // namespace
}  // namespace qz
