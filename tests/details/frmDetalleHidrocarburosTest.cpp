// The hydrocarbon lot annex's record: the rules of the save, several new lots in one opening, a
// lot changed, and the forms a lot is stored and shown in. What it does as the mining annex does
// is tested on both in AnexoLoteConcesionTest.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/details/AnexoLoteConcesionPrueba.h"

namespace qz {
namespace {

using test::Foco;
using test::kRuc;
using test::kTituloHidro;
using test::Poner;

// The empty body just picks the form: the shared template does its work for
// frmDetalleHidrocarburos, and the tests below add what belongs to this annex.
class Hidrocarburos : public test::AnexoPrueba<frmDetalleHidrocarburos> {};

// ---- the save's rules ---------------------------------------------------------------------

TEST_F(Hidrocarburos, TheRulesReportTheFirstFailureInOrder) {
    using F = frmDetalleHidrocarburos;
    const char* kVigencia = "La fecha de vigencia debe ser mayor a la de firma.";
    // This text differs from the one for an impossible date by the small v and the trailing blank
    // alone, and that difference tells which rule spoke: 31/02/2005 gives the capital V, while
    // 31/12/1949 and a half-typed 15/03/20__ give this one. Don't trim or tidy it.
    const char* kFirmaRango = "La Fecha de firma del contrato no es válida ";
    // A case holds its name, one change to a valid form, the message expected (null when the lot
    // is saved) and the control that has the focus afterwards. One thing is spoiled at a time, so
    // the earlier rules still pass and the message can be pinned on one rule. A saved new lot
    // clears the form and returns to the lot number, which is why the passing cases expect
    // txtvalor(0).
    const CasoRegla casos[] = {
        {"valid", [](F&) {}, nullptr, "txtvalor(0)"},
        {"no description", [](F& f) { f.txtvalor(1).Text = " "; },
         "Debe registrar el N°de Lote en Exploración y/o Explotación o Actividad y la Descripción del Lote "
         "en "
         "Exploración y/o Explotación o Actividad.",
         "txtvalor(0)"},
        {"signing date no date", [](F& f) { Poner(f.mkeFecFirma, "31/02/2005"); },
         "La Fecha de firma del contrato no es Válida", "CmdGrabar"},
        {"signing date before 1950", [](F& f) { Poner(f.mkeFecFirma, "31/12/1949"); }, kFirmaRango,
         "CmdGrabar"},
        {"signing date partly typed", [](F& f) { Poner(f.mkeFecFirma, "15/03/20__"); }, kFirmaRango,
         "CmdGrabar"},
        {"effective date no date", [](F& f) { Poner(f.mkeFecVigencia, "31/02/2005"); },
         "La Fecha de vigencia del contrato no es Válida", "CmdGrabar"},
        {"effective date after the year", [](F& f) { Poner(f.mkeFecVigencia, "01/01/2011"); },
         "La Fecha de vigencia No es Válida ", "CmdGrabar"},
        {"effective date on the year's last day", [](F& f) { Poner(f.mkeFecVigencia, "31/12/2010"); },
         nullptr, "txtvalor(0)"},
        {"effective date partly typed", [](F& f) { Poner(f.mkeFecVigencia, "15/0_/____"); },
         "La Fecha de vigencia del contrato no es válida ", "CmdGrabar"},
        {"effective date without signing date", [](F& f) { Poner(f.mkeFecFirma, "__/__/____"); }, kVigencia,
         "CmdGrabar"},
        {"effective before signing", [](F& f) { Poner(f.mkeFecFirma, "16/06/2005"); }, kVigencia,
         "CmdGrabar"},
        {"equal dates", [](F& f) { Poner(f.mkeFecFirma, "15/06/2005"); }, nullptr, "txtvalor(0)"},
        {"signing date without effective date", [](F& f) { Poner(f.mkeFecVigencia, "__/__/____"); }, nullptr,
         "txtvalor(0)"},
        {"term 0", [](F& f) { f.txtvalor(4).Text = "0"; },
         "El Plazo de Duración del Convenio (Años) debe ser entre 1 y 99.", "txtvalor(4)"},
        {"empty term", [](F& f) { f.txtvalor(4).Text = ""; }, nullptr, "txtvalor(0)"},
        {"no results", [](F& f) { f.txtvalor(8).Text = ""; },
         "Debe registrar Información en el Estado de Ganancias y Pérdidas.", "CmdGrabar"},
        {"Amazon 20 % of 1,000",
         [](F& f) {
             // Twenty per cent of 1000 is 200, so (200), an amount in parentheses and thus
             // negative, sits exactly on the limit and must pass.
             f.txtvalor(8).Text = "1000";
             f.txtvalor(23).Text = "(200)";
         },
         nullptr, "txtvalor(0)"},
        {"Amazon above 20 %",
         [](F& f) {
             f.txtvalor(8).Text = "1000";
             // One more than the limit of 200: together with the case above it fixes the
             // comparison as greater than, not greater or equal, and on the size of the amount
             // without its sign.
             f.txtvalor(23).Text = "(201)";
         },
         "El valor de Inversión en la Amazonía no debe ser  mayor al 20% del Total de la Renta Imponible.",
         "CmdGrabar"},
        {"no rate", [](F& f) { f.txtvalor(25).Text = ""; },
         "Debe registrar la tasa del impuesto a la renta aplicada.", "txtvalor(25)"},
        {"rate 100", [](F& f) { f.txtvalor(25).Text = "100"; }, nullptr, "txtvalor(0)"},
        {"rate 100.5", [](F& f) { f.txtvalor(25).Text = "100.5"; },
         "La tasa del Tasa del Impto a la Renta aplicada no puede ser mayor a 100", "txtvalor(25)"},
        {"no tax", [](F& f) { Poner(f.txtvalor(27), ""); }, "Debe registrar datos en el balance.",
         "txtvalor(27)"},
        {"no liabilities", [](F& f) { f.txtvalor(6).Text = ""; },
         "Debe registrar Activo, pasivo y patrimonio.", "txtvalor(5)"},
        {"unbalanced", [](F& f) { f.txtvalor(6).Text = "500"; },
         "El Activo debe ser igual al pasivo más patrimonio.", "txtvalor(5)"},
        {"negative equity balances",
         [](F& f) {
             // Equity in parentheses counts as negative: 1,500 of liabilities plus (500) of equity
             // make 1,000, which has to match the assets the valid lot starts with. If those
             // change, this pair must change too.
             f.txtvalor(6).Text = "1,500";
             f.txtvalor(7).Text = "(500)";
         },
         nullptr, "txtvalor(0)"},
        {"a loss under a recent agreement without a system", [](F& f) { f.txtvalor(9).Text = "200000"; },
         "Se debe indicar el sistema de arrastre de pérdidas.", "CmdGrabar"},
        {"a loss with system B",
         [](F& f) {
             // The valid lot has net sales of 100000, so a cost of 200000 makes a loss. It is
             // entered before the click because the system buttons are disabled on a cleared form.
             f.txtvalor(9).Text = "200000";
             f.optSistema(1).UserClick();
         },
         nullptr, "txtvalor(0)"},
    };
    ComprobarReglas(casos);
}

// Opens for change a lot that isn't in the table, which leaves the number both empty and locked.
// The first rule then fails on a box that can't take the focus, and the save must cope with that:
// it gives its message, leaves the focus on the button and keeps the form open.
TEST_F(Hidrocarburos, TheFirstRuleLeavesALockedLotNumberWithoutFocus) {
    Modificar("X1", [&](frmDetalleHidrocarburos& f) {
        EXPECT_FALSE(f.txtvalor(0).Enabled.get());  // not stored: everything empty, the number locked
        EXPECT_EQ(f.txtvalor(1).Text.get(), "");
        // The answer is queued before the click, since the box comes up while the click is still
        // being handled.
        inst.desk.ExpectMsgBox("Debe registrar el N°de Lote", vbOK);
        f.CmdGrabar.UserClick();
        EXPECT_EQ(Foco(f), "CmdGrabar");
        EXPECT_TRUE(f.IsLoaded());
    });
}

// ---- new lots and a lot changed ---------------------------------

TEST_F(Hidrocarburos, NewLotsAreNumberedOnAndTheFormClearsForTheNext) {
    // Remembers how many messages there were before the form opened, so that the last check can
    // show that neither save gave one.
    const std::size_t desde = inst.desk.Messages().size();
    Nuevo(
        [&](frmDetalleHidrocarburos& f) {
            // The "2" passed to Nuevo is the last annex number in use, so the first new lot is 3
            // and, once it is saved, the caption moves on to 4 without the form being opened
            // again.
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 3");
            EXPECT_EQ(f.HelpContextID.get(), 1039);
            LoteValido(f, "L1");
            f.txtvalor(9).Text = "200000";  // a loss under a recent agreement: system required
            f.optSistema(0).UserClick();
            f.CmdGrabar.UserClick();
            // Saving a new lot keeps the form open for the next one, whereas a changed lot closes
            // it, as the next test shows.
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 4");
            // Walks the indexes the control array really has, so a gap in the numbering does no
            // harm; the index is printed with a failure to name the box that kept its text.
            for (int i : f.txtvalor.Indexes()) EXPECT_EQ(f.txtvalor(i).Text.get(), "") << i;
            EXPECT_EQ(f.mkeFecFirma.Text.get(), "__/__/____");
            EXPECT_EQ(f.mkeFecVigencia.Text.get(), "__/__/____");
            EXPECT_FALSE(f.optSistema(0).Value.get());
            // With the amounts gone there is no loss to carry forward, so the choice made for L1
            // must be both cleared and closed. Otherwise L2 could be stored with the system of L1.
            EXPECT_FALSE(f.optSistema(0).Enabled.get() || f.optSistema(1).Enabled.get() ||
                         f.fraSistema.Enabled.get());
            EXPECT_TRUE(f.txtvalor(0).Enabled.get());
            EXPECT_EQ(Foco(f), "txtvalor(0)");
            // The lot has been stored, so clearing the boxes must not count as a change of the
            // user's.
            EXPECT_FALSE(f.bCambio);
            LoteValido(f, "L2");
            f.CmdGrabar.UserClick();
        },
        "2");
    const auto lotes = Lotes();
    // Stops here on a wrong count, as the lines below index both rows.
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_EQ(lotes[0].at("nro_anexo"), "3");
    EXPECT_EQ(lotes[0].at("nro_lote"), "L1");
    EXPECT_EQ(lotes[0].at("ind_sistema"), "A");
    EXPECT_EQ(lotes[1].at("nro_anexo"), "4");
    EXPECT_EQ(lotes[1].at("nro_lote"), "L2");
    EXPECT_EQ(lotes[1].at("cnumero"), "000000");
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
}

TEST_F(Hidrocarburos, AChangedLotIsWrittenUnderItsKeyAndTheFormCloses) {
    // Stored with net sales of 500, an amount the valid lot does not use, so that the 100000 found
    // at the end proves the row was rewritten.
    LoteGuardado("L88", 4, {{"mto_vtas_netas", "500"}});
    Modificar(
        "L88",
        [&](frmDetalleHidrocarburos& f) {
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 4");
            EXPECT_EQ(f.txtvalor(0).Text.get(), "L88");
            EXPECT_FALSE(f.txtvalor(0).Enabled.get());
            EXPECT_EQ(f.txtvalor(0).BackColor.get(), vbButtonFace);
            // Fills in the same number the lot already has: it is the key the row is written under
            // and must stay as it was loaded.
            LoteValido(f, "L88");
            f.txtvalor(1).Text = "OTRO NOMBRE";
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        },
        "4");
    const auto lotes = Lotes();
    // Still one row, and still annex 4: the change replaced the stored lot and did not add a
    // second one.
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].at("nro_anexo"), "4");
    EXPECT_EQ(lotes[0].at("des_activ_rel"), "OTRO NOMBRE");
    EXPECT_EQ(lotes[0].at("mto_vtas_netas"), "100000");
}

// ---- stored and shown --------------------------------------------------------------------------

struct CasoForma {
    const char* nombre;
    int casilla;          // a box, or 2 / 3 for the signing / effective date
    const char* escrito;  // the text in the box when saved
    const char* columna;
    const char* guardado;  // the column as stored
    const char* mostrado;  // the box after the lot is opened again
};

TEST_F(Hidrocarburos, EachBoxIsStoredAndShownAgainInItsOwnForm) {
    // The boxes fall into groups by how they come back. Deductions and losses show a negative in
    // parentheses, (1,234) being stored as -1234; equity also keeps its thousands comma when
    // positive, so 1,500 returns as 1,500; assets, liabilities, additions and minimum tax return
    // as stored, 1,500 becoming 1500; the rate gets two decimals, 30 becoming 30.00. An empty date
    // is stored as null, an empty amount reads back as an empty text.
    const CasoForma casos[] = {
        {"cost of sales in parentheses", 9, "(1,234)", "mto_cost_vntas", "-1234", "(1,234)"},
        {"negative equity", 7, "(500)", "mto_tot_patrim", "-500", "(500)"},
        {"positive equity", 7, "1,500", "mto_tot_patrim", "1500", "1,500"},
        {"total assets as stored", 5, "1,500", "mto_tot_activo", "1500", "1500"},
        {"liabilities as stored", 6, "2,000", "mto_tot_pasivo", "2000", "2000"},
        {"an empty box", 6, "", "mto_tot_pasivo", "", ""},
        {"other expenses", 13, "(7)", "mto_otros_gast", "-7", "(7)"},
        {"legal distribution", 14, "(300)", "mto_dis_le_rta", "-300", "(300)"},
        {"additions as stored", 18, "1,500", "mto_adiciones", "1500", "1500"},
        {"deductions", 19, "(700)", "mto_deduccione", "-700", "(700)"},
        {"prior losses", 22, "(5,000)", "mto_per_ejer_a", "-5000", "(5,000)"},
        {"rate", 25, "30", "tasa_imp_renta", "30.00", "30.00"},
        {"rate with decimals", 25, "12.75", "tasa_imp_renta", "12.75", "12.75"},
        {"minimum tax", 26, "40,000", "mto_imp_min_renta", "40000", "40000"},
        {"term", 4, "12", "num_plazo_dura", "12", "12"},
        {"description as typed", 1, "LOTE  NORTE", "des_activ_rel", "LOTE  NORTE", "LOTE  NORTE"},
        {"empty signing date", 2, "__/__/____", "fec_firma_conv", "<Null>", "__/__/____"},
        {"signing date", 2, "15/03/2005", "fec_firma_conv", "15/03/2005", "15/03/2005"},
        {"empty effective date", 3, "__/__/____", "fec_vigen_conv", "<Null>", "__/__/____"},
    };
    for (const CasoForma& c : casos) {
        SCOPED_TRACE(c.nombre);
        LoteGuardado("L88", 1);
        // Finds the control of the case in whichever form is open, since each opening has its own.
        // The casts give the branches one common type, so that the lambda can return a reference
        // to the control itself.
        const auto caja = [&](frmDetalleHidrocarburos& f) -> TextEditControl& {
            return c.casilla == 2   ? static_cast<TextEditControl&>(f.mkeFecFirma)
                   : c.casilla == 3 ? static_cast<TextEditControl&>(f.mkeFecVigencia)
                                    : f.txtvalor(c.casilla);
        };
        // Saves by calling Grabar directly to get its result. A failed ASSERT leaves just this
        // lambda, so the checks after it still run.
        Modificar("L88", [&](frmDetalleHidrocarburos& f) {
            Poner(caja(f), c.escrito);
            ASSERT_TRUE(f.Grabar());
        });
        EXPECT_EQ(Lotes().at(0).at(c.columna), c.guardado);
        // A second opening fills the box from the table, which tests the way back from column to
        // text as well.
        Modificar("L88", [&](frmDetalleHidrocarburos& f) { EXPECT_EQ(caja(f).Text.get(), c.mostrado); });
        // Removes the row so that the next case can store L88 afresh and find it again as the
        // first row.
        db().Execute("DELETE FROM TMPF941HIDROCAR");
    }
}

TEST_F(Hidrocarburos, TheSystemIsStoredAsALetterAndChosenAgainOnLoading) {
    for (const char* sistema : {"A", "B", ""}) {
        SCOPED_TRACE(sistema);
        LoteGuardado("L88", 1);
        Modificar("L88", [&](frmDetalleHidrocarburos& f) {
            // The empty text stands for no system: its first character is the terminating zero, so
            // no button is set here, and both comparisons after reopening expect false.
            if (*sistema) f.optSistema(*sistema == 'A' ? 0 : 1).Value = true;
            ASSERT_TRUE(f.Grabar());
        });
        EXPECT_EQ(Lotes().at(0).at("ind_sistema"), sistema);
        Modificar("L88", [&](frmDetalleHidrocarburos& f) {
            EXPECT_EQ(f.optSistema(0).Value.get(), *sistema == 'A');
            EXPECT_EQ(f.optSistema(1).Value.get(), *sistema == 'B');
        });
        db().Execute("DELETE FROM TMPF941HIDROCAR");
    }
}

// The two zeros at the end of the call open the lot without REI and without other contracts. The
// amounts 10, -20 and -30 are in the table, yet their boxes stay empty and locked, and the save
// writes what the boxes hold, so the stored amounts are gone afterwards.
TEST_F(Hidrocarburos, AStoredLotOpenedWithoutReiOrOtherContractsStoresThoseBoxesEmpty) {
    LoteGuardado("L88", 1,
                 {{"mto_rei_positi", "10"},
                  {"mto_rei_negati", "-20"},
                  {"mto_per_ot_cnt", "-30"},
                  {"mto_vtas_netas", "100000"}});
    Modificar(
        "L88",
        [&](frmDetalleHidrocarburos& f) {  // both REI boxes filled: no question while loading
            for (int i : {11, 12, 17}) {
                EXPECT_EQ(f.txtvalor(i).Text.get(), "") << i;
                EXPECT_FALSE(f.txtvalor(i).Enabled.get()) << i;
                EXPECT_EQ(f.txtvalor(i).BackColor.get(), vbButtonFace) << i;
            }
            ASSERT_TRUE(f.Grabar());
        },
        "1", "0", "0");
    const auto lote = Lotes().at(0);
    EXPECT_EQ(lote.at("mto_rei_positi"), "");
    EXPECT_EQ(lote.at("mto_rei_negati"), "");
    EXPECT_EQ(lote.at("mto_per_ot_cnt"), "");
}

}  // namespace
}  // namespace qz
