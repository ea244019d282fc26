// The return form's load: new, saved and sent returns, the boxes in their display forms, the
// working copies, the annex totals and box 142, and the trial balance.
#include <gtest/gtest.h>

#include "common/ControlFila.h"
#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRazon;
using test::kRuc;

// Adds nothing to the shared fixture and only gives these tests their suite name. Each test first
// writes its rows with the inherited helpers, then loads a form and reads back its controls and
// tables. The order matters, since the load is what reads the rows.
class Carga : public test::DeclaracionPrueba {};

// Every working table the load refills.
const std::vector<std::string> kTrabajo = {
    "TMPACTA",          "TMPF935CASEF",     "TMPF951DONAC",     "TMPF935ALQUILER", "TMPF935SOCIOS",
    "TMPF935MERMAS",    "TMPF935DESMEDROS", "TMPF935REGALIAS",  "TMPF935PEREXTRA", "TMPF941DISLEG",
    "TMPF945ADICDEDUC", "TMPF943OTRAS",     "TMPF943DESUSO",    "TMPF943REOEMP",   "TMPF941MINERIA",
    "TMPF941HIDROCAR",  "TMPF943ADMINH",    "TMPF943DEMINH",    "TMPF935DETVAR",   "TMPF935RTAFTEEXT",
    "TMPF943OPERFIN",   "TMPF951CREDITOS",  "TMPF935GNDOMRRTA", "TMPF935VEHIC",    "TMPF945BALANCE"};

TEST_F(Carga, ANewReturnStartsWithEmptyWorkingTablesAndNoPaymentKind) {
    // What an earlier load of another return left behind.
    db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, saluti) VALUES ('201001', '4', '10')");
    // This row belongs to the other RUC, so a load that cleared the working tables only for its
    // own return would leave it behind and fail the count below.
    Fila("TMPF935SOCIOS", kOtroRuc, {{"tipo_socio", "1"}});
    db().Execute("INSERT INTO TMPF945BALANCE (codigo, descrip) VALUES ('10', 'CAJA')");
    Fila("F935NODOMIC", kRuc, {{"SEMANA", 0}, {"Beneficiario", "ACME"}});

    // Nueva() gives a form that has already been loaded, as the next assertion requires. Forma(),
    // used by the other tests, leaves the call to Load() to the test so that boxes or flags can be
    // set before it.
    auto f = Nueva();
    ASSERT_TRUE(f->IsLoaded());
    for (const auto& t : kTrabajo) EXPECT_EQ(Filas("SELECT count(*) FROM " + t), 0) << t;
    EXPECT_EQ(Filas("SELECT count(*) FROM F935NODOMIC"), 1);  // no working copy: untouched
    EXPECT_EQ(f->FormaDePagoKRM1.tipopago.get(), "X");
    EXPECT_FALSE(f->fraNOrden.Visible.get());
    EXPECT_FALSE(f->SSTab3.TabVisible(3));
    EXPECT_FALSE(f->SSTab3.TabVisible(4));
    EXPECT_FALSE(f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab2.TabVisible(2));
    EXPECT_TRUE(f->CmbRuc.Visible.get());
    EXPECT_FALSE(f->TxtNumRuc.Visible.get());
    EXPECT_EQ(f->CmbRuc.ListCount(), 3);
    EXPECT_EQ(f->CmbRuc.List(0), std::string(kRuc) + "       " + kRazon);
    // The locking test for sent returns walks this same list, so a box added to or taken from it
    // changes what gets locked as well as this count.
    EXPECT_EQ(f->ListaCasillas.size(), 206u);
    // The load writes into many controls. Once it ends its own flag must be down and AlgunCambio
    // must be clear, or an untouched new return would count as changed.
    EXPECT_FALSE(f->bEnCarga);
    EXPECT_FALSE(f->AlgunCambio);
    // Nothing carries an REI amount: box 142 is closed.
    EXPECT_FALSE(f->txtValor(142).Enabled.get());
    EXPECT_EQ(f->txtSaldoFavorFisco.Text.get(), "0");
    EXPECT_EQ(f->txtTotalHidrocar.Text.get(), "0");
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

// The boxes fall into display kinds, and the kind belongs to the box number rather than to the
// value. This shows in 101 and 124: one is stored as -250 and the other as 250, yet both read
// (250).
TEST_F(Carga, ASavedReturnShowsEveryStoredBoxInItsDisplayForm) {
    Cabecera(kRuc);
    struct Caso {
        std::string casilla, grabado;
        int caja;  // the box that shows it
        std::string visto;
    };
    const std::vector<Caso> casos = {
        {"100", "1234567", 100, "1,234,567"},        // amount
        {"101", "-250", 101, "(250)"},               // subtracted amount
        {"124", "250", 124, "(250)"},                // subtracted, stored positive
        {"208", "20501122336", 208, "20501122336"},  // all digits, no grouping
        {"291", "12.50", 291, "12.50"},              // two decimals
        {"209", "15", 209, "15"},                    // texts as stored
        {"211", "0012", 211, "0012"},
        {"216", "0012", 216, "0012"},
        {"201", "0012", 201, ""},  // the exoneration closes the benefits and their box
        {"610", "1.5", 610, "0"},  // 113 and 610: the load works out the tax of an exonerated return
        {"137", "2", 137, "2"},
        {"113", "5000", 113, "0"},
    };
    for (const Caso& c : casos) Casilla(kRuc, c.casilla, c.grabado);
    Casilla(kRuc, "028", "4445566");
    Casilla(kRuc, "239", "20100315");
    Casilla(kRuc, "815", "JUAN CONTADOR");
    // The address is stored in three pieces, written here out of order as 580, 582, 581. The
    // expected "abcdef" holds only if the load places each piece by its box number and not by the
    // order of the rows.
    Casilla(kRuc, "580", "ab");
    Casilla(kRuc, "582", "ef");
    Casilla(kRuc, "581", "cd");
    // Two marks in one text: the first character ticks ChkRenta and the second ChkITF. "11" ticks
    // both, while "01" in the rectification test below ticks the ITF alone.
    Casilla(kRuc, "871", "11");
    Casilla(kRuc, "803", "1");
    Casilla(kRuc, "210", "5");  // "Otros": box 216 open
    Casilla(kRuc, "870", "1");
    Casilla(kRuc, "662", "b");  // compared exactly: no option
    Casilla(kRuc, "433", "500");
    Casilla(kRuc, "119", "77");  // no box for it: passed over
    Casilla(kRuc, "508", "77");

    auto f = Forma();
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    for (const Caso& c : casos) EXPECT_EQ(f->txtValor(c.caja).Text.get(), c.visto) << c.casilla;
    EXPECT_EQ(f->TxtTelefono.Text.get(), "4445566");
    EXPECT_EQ(f->mkeFechaReorganiza.Text.get(), "15/03/2010");
    EXPECT_EQ(f->TxtNombreA.Text.get(), "JUAN CONTADOR");
    EXPECT_EQ(f->txtmail.Text.get(), "abcdef");
    EXPECT_TRUE(f->OptRectifica(1).Value.get());
    EXPECT_EQ(f->ChkRenta.Value.get(), vbChecked);
    EXPECT_EQ(f->ChkITF.Value.get(), vbChecked);
    EXPECT_TRUE(f->OptTipoCont(1).Value.get());
    EXPECT_TRUE(f->OptPlan(1).Value.get());
    // The stored 870 does two things: it picks the option on the form and puts the chart in the
    // shared run state, which outlives this form.
    EXPECT_EQ(run.gsPlanCuentas, "1");
    EXPECT_FALSE(f->optSistema(0).Value.get());
    EXPECT_FALSE(f->optSistema(1).Value.get());
    // Box 433 is checked in the distribution array of the run state, under the pair 477 and 433,
    // and not in a text box.
    EXPECT_EQ(run.gaDistribucion(477, 433), "500");
    EXPECT_EQ(f->FormaDePagoKRM1.codbanco.get(), "03");
    EXPECT_EQ(f->FormaDePagoKRM1.nrocheque.get(), "778899");
    EXPECT_EQ(f->TxtNumRuc.Text.get(), kRuc);
    EXPECT_FALSE(f->FraPlan.Enabled.get());
    // The tax worked out after the load differs from the stored one: the return has changed.
    EXPECT_TRUE(f->AlgunCambio);
    // An empty box 130, not stored, stays empty; boxes without a stored row stay empty.
    EXPECT_EQ(f->txtValor(130).Text.get(), "");

    // Signed and absolute amounts, in a return whose tax the load finds as stored, so that
    // nothing recalculates them.
    Cabecera(kOtroRuc);
    // Box 113 holds 300 for a box 100 of 1000, the same tax the load works out. A stored figure
    // that differed would be replaced and would mark the return as changed, as happened to the
    // 5000 above. Only the first element names std::pair: it fixes the type of the list, and the
    // other braces convert to it.
    for (const auto& [casilla, valor] : {std::pair{"100", "1000"},
                                         {"113", "300"},
                                         {"505", "-250"},  // signed amount
                                         {"506", "250"},   // signed amount, positive
                                         {"146", "-5"}})   // its absolute value
        Casilla(kOtroRuc, casilla, valor);
    auto g = Forma(kOtroRuc);
    g->Load();
    EXPECT_EQ(g->txtValor(113).Text.get(), "300");
    // In 505 and 506 the parentheses follow the stored sign, so -250 reads (250) and 250 stays
    // 250. Box 124 differs, as it shows a positive amount in parentheses.
    EXPECT_EQ(g->txtValor(505).Text.get(), "(250)");
    EXPECT_EQ(g->txtValor(506).Text.get(), "250");
    EXPECT_EQ(g->txtValor(146).Text.get(), "5");
    // The counterpart of the return above: with the stored tax equal to the one worked out,
    // showing the amounts in another form must not count as a change.
    EXPECT_FALSE(g->AlgunCambio);
}

TEST_F(Carga, ARectificationOfTheITFAloneEmptiesTheIncomeTaxPaymentBoxes) {
    Cabecera(kRuc);
    // Boxes 155 and 163 are stored with the rest as a control. They must keep their amounts, which
    // shows that the emptying is limited to certain boxes and is not a general reset.
    for (std::string c : {"137", "138", "139", "142", "505", "146", "141", "144", "145", "180", "155", "163"})
        Casilla(kRuc, c, c == "137" ? "1" : "100");
    Casilla(kRuc, "871", "01");
    auto f = Forma();
    f->Load();
    EXPECT_EQ(f->ChkRenta.Value.get(), vbUnchecked);
    EXPECT_EQ(f->ChkITF.Value.get(), vbChecked);
    // The boxes are emptied, and no balance of the income tax is worked out again on them: the
    // return stores none. The ticked ITF alone closes the payment boxes of the income tax (137
    // to 139, 141, 144, 145, 180).
    struct Caja {
        int casilla;
        std::string texto;
        bool habilitada;
    };
    // Emptying and closing are separate effects: 505 and 146 lose their amounts but stay enabled,
    // while the others are both emptied and disabled. The first element spells out Caja so that
    // the list has a type to which the remaining braces can convert.
    for (const Caja& c : {Caja{137, "", false},
                          {138, "", false},
                          {139, "", false},
                          {142, "", false},
                          {505, "", true},
                          {146, "", true},
                          {141, "", false},
                          {144, "", false},
                          {145, "", false},
                          {180, "", false}}) {
        EXPECT_EQ(f->txtValor(c.casilla).Text.get(), c.texto) << c.casilla;
        EXPECT_EQ(f->txtValor(c.casilla).Enabled.get(), c.habilitada) << c.casilla;  // 142: no REI amount
    }
    EXPECT_EQ(f->txtValor(155).Text.get(), "100");
    // Shown in parentheses although stored as a positive 100, so 163 belongs with the subtracted
    // amounts like 124.
    EXPECT_EQ(f->txtValor(163).Text.get(), "(100)");
}

TEST_F(Carga, AReturnWithoutStoredBoxesEmptiesTheBoxesOfTheListOutsideTheSecondChart) {
    Cabecera(kRuc);
    auto f = Forma();
    // Both texts are put in before Load(), so whatever is gone afterwards was removed by the load
    // itself. The pair separates a box that the load clears from one that it must leave alone.
    f->txtValor(100).Text = "9";
    f->txtValor(359).Text = "9";
    f->Load();
    EXPECT_EQ(f->txtValor(100).Text.get(), "");
    EXPECT_EQ(f->txtValor(359).Text.get(), "9");
}

// If reading the stored boxes hung on the change of the name box, a name equal to the text already
// there would raise no change and the boxes would stay empty. The load has to reach them either
// way.
TEST_F(Carga, ANameAlreadyInItsBoxStillLoadsTheStoredBoxes) {
    Cabecera(kRuc);
    Casilla(kRuc, "100", "1000");
    auto f = Forma();
    f->sRazon = "";  // the name box starts empty: writing it raises no change
    f->Load();
    EXPECT_EQ(f->txtValor(100).Text.get(), "1,000");
}

TEST_F(Carga, StoringAndReadingBackABoxGivesTheSameRow) {
    Cabecera(kRuc);
    auto f = Forma();
    f->Load();
    ASSERT_TRUE(f->GrabarCasilla("015", "ABC", kRuc, "2010"));
    Recordset rs =
        db().OpenRecordset("SELECT * FROM DET WHERE DOC_ID_D = ? AND CASILLA = '015'", {std::string(kRuc)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["i_valor"].Text(), "ABC");
    EXPECT_EQ(rs["idcasilla"].Text(), "01");
    // The check number is worked out again from the row as read back, so it has to cover the
    // values in their stored form and not as they were passed in.
    EXPECT_EQ(rs["cNumero"].Text(), CalcularCNumero(rs, 6));
    // Opening the query again is not needed to catch duplicates: a second row for the same box and
    // RUC would raise this count.
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(Carga, GrabarCasillaStoresEachKindOfBoxInItsOwnForm) {
    Cabecera(kRuc);
    auto f = Forma();
    f->Load();
    struct Caso {
        std::string casilla, valor;
        bool escrita;
        std::string grabado, idcasilla;
    };
    // Amounts lose their display form on the way to the table: "(250)" becomes -250, "1,234,567"
    // loses its commas and "12.5" is filled out to 12.50. Texts such as "0012" keep their leading
    // zeros. A "0" is a value and is written, unlike the blanks tried further down. Boxes 180 and
    // 181 go under idcasilla 05 and the other cases under 01.
    const std::vector<Caso> casos = {
        {"101", "(250)", true, "-250", "01"},
        {"100", "1,234,567", true, "1234567", "01"},
        {"291", "12.5", true, "12.50", "01"},
        {"871", "10", true, "10", "01"},
        {"790", "07/04/2011", true, "07/04/2011", "01"},
        {"216", "0012", true, "0012", "01"},
        {"180", "300", true, "300", "05"},
        {"181", "0", true, "0", "05"},
        {"100", "77", true, "77", "01"},  // the same box again: one row, the new value
    };
    for (const Caso& c : casos) {
        // The RUC and the period are passed with spaces around them while the query below looks
        // for the bare values, so a row stored without trimming would not be found.
        EXPECT_EQ(f->GrabarCasilla(c.casilla, c.valor, " " + std::string(kRuc) + " ", "2010 "), c.escrita);
        Recordset rs =
            db().OpenRecordset("SELECT * FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                               {std::string(kRuc), c.casilla});
        // This must stop the test on failure, because the lines after it read fields of the
        // current row. For the second write of box 100 it also proves that the row was updated and
        // not added again.
        ASSERT_EQ(rs.RecordCount(), 1) << c.casilla;
        EXPECT_EQ(rs["i_valor"].Text(), c.grabado) << c.casilla;
        EXPECT_EQ(rs["idcasilla"].Text(), c.idcasilla) << c.casilla;
        EXPECT_EQ(rs["cNumero"].Text(), CalcularCNumero(rs, 6)) << c.casilla;
    }
    // Storing 291 also writes the normalised amount back to the form: "12.5" was passed in and the
    // box now reads 12.50.
    EXPECT_EQ(f->txtValor(291).Text.get(), "12.50");

    // Values that count as empty write nothing and leave the stored row alone.
    for (std::string vacio : {"", "   ", "\t", "\n", "\r", " ________ "})
        EXPECT_FALSE(f->GrabarCasilla("100", vacio, kRuc, "2010"));
    // The last case in the table left 77 in this row, so a single one of the refused calls writing
    // anything would show here. The value made only of underscores is refused as well, like the
    // blank ones.
    EXPECT_EQ(
        db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '100'", {std::string(kRuc)})
            .Text(),
        "77");
}

TEST_F(Carga, ASentReturnLoadsOnlyItsCorrelativeLocksTheBoxesAndWritesNoSavedRow) {
    // The saved return and both sent ones share a RUC and differ in all their values: 111 saved,
    // 1,000 in 001 and 2,000 in 002. Whatever the form shows therefore tells which of the three
    // was read.
    Cabecera(kRuc);
    Casilla(kRuc, "100", "111");
    Fila("F935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "GUARDADO"}});
    for (std::string correl : {"001", "002"}) {
        Cabecera(kRuc, "654321", correl);
        Casilla(kRuc, "100", correl == "001" ? "1000" : "2000", correl);
        Casilla(kRuc, "113", correl == "001" ? "300" : "600", correl);  // the tax as the load works it out
        Casilla(kRuc, "806", "77", correl);
        // The sent rows of the annex go in HF935SOCIOS, and the saved one above in F935SOCIOS.
        // Both can feed the same working table, TMPF935SOCIOS, so the document number is what
        // tells them apart.
        Fila("HF935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "ENVIADO" + correl}}, correl);
    }
    // Joins the saved boxes, header and partner rows in one text to compare before and after. The
    // check numbers are included so that a rewrite which changed nothing but cNumero would also be
    // noticed.
    auto guardadas = [&] {
        return db().Scalar("SELECT group_concat(CASILLA || '=' || i_valor || '/' || cNumero) FROM DET")
                   .Text() +
               "|" + db().Scalar("SELECT group_concat(estado || cNumero) FROM CAB").Text() + "|" +
               db().Scalar("SELECT group_concat(nro_doc_socio) FROM F935SOCIOS").Text();
    };
    const std::string antes = guardadas();

    // A second form that is never loaded, kept for the Locked values its boxes have by design. The
    // annex boxes must still match it after the other form has been loaded and locked.
    Frm937 diseno(run);
    auto f = Forma(kRuc, true, "002");
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_EQ(f->txtValor(100).Text.get(), "2,000");
    EXPECT_EQ(f->TxtNumOrdenE(1).Text.get(), "77");
    EXPECT_EQ(f->TxtNumOrdenE(0).Text.get(), "");  // no sent-returns list beneath
    // One value and no separator means one row: neither the saved partner nor the one sent under
    // 001 reached the working table.
    EXPECT_EQ(db().Scalar("SELECT group_concat(nro_doc_socio) FROM TMPF935SOCIOS").Text(), "ENVIADO002");
    EXPECT_TRUE(f->fraNOrden.Visible.get());
    // Every box of the list is locked and grey but the annex boxes, which keep their design.
    for (int c : f->ListaCasillas) {
        if (EsCasillaAnexo(c)) {
            EXPECT_EQ(f->txtValor(c).Locked.get(), diseno.txtValor(c).Locked.get()) << c;
        } else {
            EXPECT_TRUE(f->txtValor(c).Locked.get()) << c;
            EXPECT_EQ(f->txtValor(c).BackColor.get(), vbButtonFace) << c;
        }
    }
    EXPECT_FALSE(f->CmdValidar.Enabled.get());
    EXPECT_FALSE(f->txtmail.Enabled.get());
    EXPECT_FALSE(f->cmdSocios(0).Enabled.get());
    // Saving stays possible although the boxes are locked. The recovery test that follows is the
    // case in which this button is turned off too.
    EXPECT_TRUE(f->CmdGrabar.Enabled.get());

    // Leaving it, even with changes answered No, changes no saved row.
    f->AlgunCambio = true;
    // The answer has to be queued before the click, since the message is raised and answered
    // inside CmdCancelar_Click.
    inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
    f->CmdCancelar_Click();
    EXPECT_FALSE(f->IsLoaded());
    // Compared with the text taken before the form was opened, so it covers both the load and the
    // closing.
    EXPECT_EQ(guardadas(), antes);
}

TEST_F(Carga, ASentReturnOpenedDuringARecoveryCannotBeSaved) {
    Cabecera(kRuc, "654321", "001");
    Casilla(kRuc, "100", "1000", "001");
    // The flag has to be up before Load(). The rest is an ordinary opening of a sent return, where
    // the save button would stay enabled.
    run.gbRecuperar = true;
    auto f = Forma(kRuc, true, "001");
    f->Load();
    EXPECT_FALSE(f->CmdGrabar.Enabled.get());
    EXPECT_FALSE(f->TxtNumOrdenE(0).Enabled.get());
    EXPECT_FALSE(f->TxtNumOrdenE(1).Enabled.get());
    EXPECT_FALSE(f->fraNOrden.Enabled.get());
}

// Replaying a "Si" enables the controls of its list, so the lock must still hold once all the
// answers are replayed. Locking first and replaying afterwards would leave these buttons open.
TEST_F(Carga, ASentReturnLocksTheQuestionAndButtonsOfEveryListAnsweredYes) {
    Cabecera(kRuc, "654321", "001");
    // Every list question answered "Si", so that each answer would open its list.
    for (const char* c : {"829", "874", "873", "875", "827", "830", "218", "219"})
        Casilla(kRuc, c, "1", "001");
    auto f = Forma(kRuc, true, "001");
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    // Shows that the answers really were replayed. Without it the checks below could pass on lists
    // that had never been opened.
    for (auto* o : {&f->OptAlquileres, &f->OptMermas, &f->OptOperAdminFin}) EXPECT_TRUE((*o)(1).Value.get());
    // Pairs each question with the buttons of its own list. OptOperFinAdmin and OptOperAdminFin
    // differ only in word order and have different button arrays, so take care not to swap them.
    const std::pair<ControlArray<OptionButton>*, ControlArray<CommandButton>*> listas[] = {
        {&f->OptAlquileres, &f->cmdAlquileres},
        {&f->OptMermas, &f->cmdMermas},
        {&f->OptDesmedros, &f->cmdDesmedros},
        {&f->OptRegalias, &f->cmdRegalias},
        {&f->OptPerdidaExtraord, &f->cmdPerdidasExtraord},
        {&f->optDesuso, &f->cmdDistribucion},
        {&f->OptOperFinAdmin, &f->cmdOperAdminis},
        {&f->OptOperAdminFin, &f->cmdAdministradorOper},
    };
    for (auto [pregunta, botones] : listas) {
        for (OptionButton* o : pregunta->Elements()) EXPECT_FALSE(o->Enabled.get()) << o->FullName();
        for (int i : {0, 1, 2}) EXPECT_FALSE((*botones)(i).Enabled.get()) << botones->Name() << i;
    }
}

TEST_F(Carga, WorkingCopiesHoldExactlyThisReturnsRows) {
    Cabecera(kRuc);
    // With tipo_des 0 the name comes from des_razon and the surname "X" is ignored. The next row,
    // with tipo_des 1, is built from the two surnames and the names, and the third has no type and
    // no name at all.
    Fila("F935CASEF", kRuc,
         {{"SEMANA", 0},
          {"casilla", "1"},
          {"tipo_doc", "6"},
          {"nro_doc", "1"},
          {"tipo_des", "0"},
          {"des_razon", "RAZON SOCIAL"},
          {"des_apellido_p", "X"},
          {"cnumero", "999999"}});
    // Each part has 20 characters, so surname, space, surname, comma and space, and names make 20
    // + 1 + 20 + 2 + 20 = 63. The copy keeps 60, which is why the expected text ends in
    // "COMPLETOSL".
    Fila("F935CASEF", kRuc,
         {{"SEMANA", 0},
          {"casilla", "2"},
          {"tipo_doc", "1"},
          {"nro_doc", "2"},
          {"tipo_des", "1"},
          {"des_apellido_p", "APELLIDOPATERNOLARGO"},
          {"des_apellido_m", "APELLIDOMATERNOLARGO"},
          {"des_nombres", "NOMBRESCOMPLETOSLARG"}});
    // With all the name parts missing, only the separators are left: a space, then a comma and a
    // space. Missing parts must count as empty text, since a NULL joined in SQL would make the
    // whole name NULL.
    Fila("F935CASEF", kRuc, {{"SEMANA", 0}, {"casilla", "3"}, {"tipo_doc", "1"}, {"nro_doc", "3"}});
    // With ind_destruccion 1 the copy blanks id_juzg_paz, and with 2, in the next row, it keeps
    // it. The query further down turns a NULL into the word NULL, so the expected "|JUZGADO" also
    // proves that the blank is an empty text.
    Fila("F935DESMEDROS", kRuc,
         {{"num_corr_desm", 1},
          {"ind_destruccion", 1},
          {"tip_documento", 6},
          {"num_documento", "A"},
          {"id_juzg_paz", "JUZGADO"},
          {"cnumero", "123456"}});
    Fila("F935DESMEDROS", kRuc,
         {{"num_corr_desm", 2},
          {"ind_destruccion", 2},
          {"tip_documento", 6},
          {"num_documento", "B"},
          {"id_juzg_paz", "JUZGADO"},
          {"cnumero", "123456"}});
    Fila("F935ALQUILER", kRuc,
         {{"tipo_doc", 6}, {"nro_doc", "1"}, {"mto_alquiler", "100"}, {"cnumero", "555555"}});
    // The same document as the row above but under the other RUC. The copy has to filter by
    // return, or the list would show two rentals.
    Fila("F935ALQUILER", kOtroRuc, {{"tipo_doc", 6}, {"nro_doc", "1"}, {"mto_alquiler", "100"}});
    Fila("F935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "S1"}, {"cnumero", "444444"}});
    Fila("F935VEHIC", kRuc, {{"SEMANA", 0}, {"des_placa", "ABC123"}, {"cnumero", "333333"}});
    // One row of each kind, 1 to 3. The two grids checked below hold one row each, so at most two
    // of these three can appear in them.
    Fila("F943OPERFIN", kRuc, {{"ind_tipo_oper", 1}, {"correl_cont", 1}, {"num_documento", "UNO"}});
    Fila("F943OPERFIN", kRuc, {{"ind_tipo_oper", 2}, {"correl_cont", 2}, {"num_documento", "DOS"}});
    Fila("F943OPERFIN", kRuc, {{"ind_tipo_oper", 3}, {"correl_cont", 3}, {"num_documento", "TRES"}});
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, saluti, tipo_asist) "
        "VALUES (6, ?, '2010', '0951', '201003', '1500', '4'), (6, ?, '2010', '0951', '201104', '-20', '4'),"
        " (6, ?, '2010', '0951', '201001', '7', '9'), (6, ?, '2010', '0951', '201003', '1', '4')",
        {std::string(kRuc), std::string(kRuc), std::string(kRuc), std::string(kOtroRuc)});
    // This return has no royalties of its own, so no new row would replace this one. It disappears
    // only if the table is emptied even when there is nothing to copy.
    Fila("TMPF935REGALIAS", kOtroRuc, {{"num_documento", "VIEJO"}});

    auto f = Forma();
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_EQ(
        db().Scalar(
                "SELECT group_concat(des_nom_razon, '|') FROM (SELECT * FROM TMPF935CASEF ORDER BY casilla)")
            .Text(),
        "RAZON SOCIAL|APELLIDOPATERNOLARGO APELLIDOMATERNOLARGO, NOMBRESCOMPLETOSL| , ");
    // The copies do not treat the check number alike. It is reset to 000000 in CASEF, ALQUILER and
    // VEHIC, whereas DESMEDROS and SOCIOS keep the number of the saved row.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF WHERE cnumero = '000000'"), 3);
    EXPECT_EQ(
        db().Scalar(
                "SELECT group_concat(ifnull(id_juzg_paz, 'NULL'), '|') FROM (SELECT * FROM TMPF935DESMEDROS "
                "ORDER BY num_corr_desm)")
            .Text(),
        "|JUZGADO");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935DESMEDROS WHERE cnumero = '123456'"), 2);
    EXPECT_EQ(db().Scalar("SELECT group_concat(DOC_ID_D || cnumero) FROM TMPF935ALQUILER").Text(),
              std::string(kRuc) + "000000");
    EXPECT_EQ(db().Scalar("SELECT cnumero FROM TMPF935SOCIOS").Text(), "444444");
    EXPECT_EQ(db().Scalar("SELECT cnumero FROM TMPF935VEHIC").Text(), "000000");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935REGALIAS"), 0);
    // The copy takes all three months of this return whatever their tipo_asist. The choice by type
    // is made later: counting the 7 of the type 9 row would give 1,487 in box 128 instead of
    // 1,480.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPACTA"), 3);
    // Lists: one row each, and the financial operations split by their kind.
    EXPECT_EQ(f->grdAlquileres.RowCount(), 1);
    EXPECT_EQ(f->grdPricipalesSocios.RowCount(), 1);
    EXPECT_EQ(f->grdVehiculos.RowCount(), 1);
    EXPECT_EQ(f->grdOperAdministradas.RowCount(), 1);
    EXPECT_EQ(f->grdAdmistOperaciones.RowCount(), 1);
    EXPECT_EQ(f->grdDesmedros.RowCount(), 2);
    // Boxes 128 and 131 from the monthly rows: 1,500 - 20 for box 128; box 131 counts from March.
    EXPECT_EQ(f->txtValor(128).Text.get(), "(1,480)");
    EXPECT_EQ(f->txtValor(131).Text.get(), "");
}

// The annex totals, and box 142 as its rule says once the annexes are read: open while an annex
// row carries an REI amount or box 481 holds an amount; an amount stored without either stays
// shown and open, never dropped; nothing stored and neither, closed.
TEST_F(Carga, AnnexTotalsAndTheREIRuleOfBox142) {
    struct Caso {
        const char* que;
        Value reiMineria;  // of the mining row; Value(): none
        Value reiHidro;    // of the hydrocarbon row; Value(): none
        const char* c481;
        const char* c142;  // stored
        bool habilitada;
        std::string texto;
    };
    // The cases "481" and "no REI nor 481" end alike because of the stored 5000. Those that
    // isolate the rule are the first and the last, where nothing is stored and only the REI amount
    // decides whether the box opens.
    const std::vector<Caso> casos = {
        {"nothing", Value(), Value(), "", "", false, ""},
        {"no REI nor 481, an amount stored", Value(), Value(), "", "5000", true, "5,000"},
        {"481", Value(), Value(), "1000", "5000", true, "5,000"},
        {"mining REI, even 0", Value("0"), Value(), "", "5000", true, "5,000"},
        {"hydrocarbon REI", Value(), Value("10"), "", "5000", true, "5,000"},
        {"both", Value("10"), Value("10"), "", "5000", true, "5,000"},
        {"REI, nothing stored", Value("10"), Value(), "", "", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // All cases run on one database. A mining or hydrocarbon row, or a box 481, left from the
        // case before would open box 142 and hide a failure.
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM F941MINERIA");
        db().Execute("DELETE FROM F941HIDROCAR");
        Cabecera(kRuc);
        // An empty text means that no row is written at all, which is not the same as a stored row
        // with an empty value.
        if (*c.c142) Casilla(kRuc, "142", c.c142);
        if (*c.c481) Casilla(kRuc, "481", c.c481);
        Fila("F941MINERIA", kRuc,
             {{"nro_anexo", 1},
              {"nro_concesion", "C1"},
              {"mto_sld_fa_fis", "1500"},
              {"mto_sld_fa_con", "10"},
              {"mto_sld_itan_na", "1234567"},
              {"mto_rei_positi", c.reiMineria}});
        Fila("F941MINERIA", kRuc, {{"nro_anexo", 2}, {"nro_concesion", "C2"}, {"mto_sld_fa_fis", "2500"}});
        // Without an REI amount the whole hydrocarbon row is left out, so the total of that annex
        // is 0 in those cases and 3,000 in the rest.
        if (!c.reiHidro.IsNull())
            Fila("F941HIDROCAR", kRuc,
                 {{"nro_anexo", 1},
                  {"nro_lote", "L1"},
                  {"mto_imp_renta", "3000"},
                  {"mto_rei_negati", c.reiHidro}});
        auto f = Forma();
        f->Load();
        ASSERT_TRUE(f->IsLoaded());
        // The sum of both mining rows, 1500 + 2500. The second row leaves the other amounts out,
        // and these must add nothing to the totals that follow.
        EXPECT_EQ(f->txtSaldoFavorFisco.Text.get(), "4,000");
        EXPECT_EQ(f->txtSaldoFavorContrib.Text.get(), "10");
        // This total is shown without thousands separators, unlike the 4,000 above. The difference
        // is part of what is expected.
        EXPECT_EQ(f->txtTotalSaldoItanNoAplicado.Text.get(), "1234567");
        EXPECT_EQ(f->txtTotalHidrocar.Text.get(), c.reiHidro.IsNull() ? "0" : "3,000");
        // After the load gbCargando does not say that a load is going on: it is up exactly when a
        // row of either annex carries an REI amount. An amount in box 481 opens box 142 without
        // raising it.
        EXPECT_EQ(run.gbCargando, !c.reiMineria.IsMissing() || !c.reiHidro.IsMissing());
        EXPECT_EQ(f->txtValor(142).Enabled.get(), c.habilitada);
        EXPECT_EQ(f->txtValor(142).Locked.get(), !c.habilitada);
        EXPECT_EQ(f->txtValor(142).Text.get(), c.texto);
        EXPECT_EQ(f->grdMineria.RowCount(), 2);
    }
}

// A list's choice and the "Otros" text stored with the answer that opens them come back after the
// stored answers are replayed, whatever the answers replayed around it close (the stability "No",
// replayed before the benefits' "Si", empties the benefits' list); the tax and the coefficient are
// worked out from the benefit shown.
TEST_F(Carga, StoredListChoicesAndTheirOtherTextsComeBackAfterTheAnswersAreReplayed) {
    using Filas_ = std::vector<std::pair<const char*, const char*>>;
    // Answers that every case starts from. A row of the case replaces the one for the same box, so
    // the exoneration case turns 803 from 0 to 1 and the non-liability case does the same with
    // 217.
    const Filas_ domiciliada = {{"807", "1"}, {"803", "0"}, {"217", "0"}, {"870", "1"}, {"878", "0"}};
    struct Caso {
        const char* nombre;
        Filas_ filas;
        // A pointer to member, so that one loop can check a different list of the form in each
        // case. It is applied to the loaded form further down.
        ComboBox Frm937Controles::*lista;
        const char* codigo;
        int casilla;  // the "Otros" box, 0: none
        const char* texto;
        const char* c610;  // box 610 as the benefit gives it (nullptr: not asked)
    };
    const Caso casos[] = {
        {"Sector Agrario",
         {{"804", "0"}, {"802", "1"}, {"199", "1"}, {"610", "0.0100"}},
         &Frm937Controles::cboBeneficiosTrib,
         "1",
         0,
         "",
         "0.0100"},
        {"another benefit",
         {{"804", "0"}, {"802", "1"}, {"199", "9"}, {"201", "LEY 123"}},
         &Frm937Controles::cboBeneficiosTrib,
         "9",
         201,
         "LEY 123",
         nullptr},
        {"exoneration",
         {{"803", "1"}, {"210", "5"}, {"216", "LEY 456"}},
         &Frm937Controles::cboBaseLegalExonera,
         "5",
         216,
         "LEY 456",
         nullptr},
        {"non-liability",
         {{"217", "1"}, {"221", "6"}, {"222", "LEY 789"}},
         &Frm937Controles::cboBaseLegalInafecta,
         "6",
         222,
         "LEY 789",
         nullptr},
        {"reorganisation",
         {{"804", "0"}, {"802", "0"}, {"823", "1"}, {"233", "2"}},
         &Frm937Controles::cboTipoReorganizacion,
         "2",
         0,
         "",
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        Cabecera(kRuc);
        // The map keeps one value per box, with the case's own rows assigned last so that they
        // win. It also hands the rows over in order of box number, so the order in which a case
        // lists them has no effect.
        std::map<std::string, std::string> det;
        for (const auto& [casilla, valor] : domiciliada) det[casilla] = valor;
        for (const auto& [casilla, valor] : c.filas) det[casilla] = valor;
        for (const auto& [casilla, valor] : det) Casilla(kRuc, casilla, valor);
        auto f = Forma();
        f->Load();
        ASSERT_TRUE(f->IsLoaded());
        const ComboBox& lista = (*f).*c.lista;
        EXPECT_TRUE(lista.Enabled.get());
        // Stops here when nothing is chosen, because the next line reads the code from the text of
        // the chosen entry.
        ASSERT_GE(lista.ListIndex.get(), 0);
        // The entry carries its code at the end of its text, after the description. The last ten
        // characters, trimmed, give the bare code that was stored.
        EXPECT_EQ(Trim(Right(lista.Text.get(), 10)), c.codigo) << lista.Text.get();
        if (c.casilla) {
            EXPECT_EQ(f->txtValor(c.casilla).Text.get(), c.texto);
            EXPECT_TRUE(f->txtValor(c.casilla).Enabled.get());
        }
        if (c.c610) EXPECT_EQ(f->txtValor(610).Text.get(), c.c610);
        // With AlgunCambio up, leaving the form could ask about the changes, as in the sent-return
        // test. Clearing it lets the form close and the next case start without an answer having
        // to be queued.
        f->AlgunCambio = false;
        f->Unload();
    }
}

// The stored loss carry-forward system comes back chosen without the message that the user's own
// choice shows.
TEST_F(Carga, AStoredLossSystemIsChosenWithoutItsMessage) {
    for (const int sistema : {0, 1}) {
        SCOPED_TRACE(sistema);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        Cabecera(kRuc);
        for (const auto& [casilla, valor] : {std::pair{"807", "1"}, {"870", "1"}, {"878", "0"}})
            Casilla(kRuc, casilla, valor);
        Casilla(kRuc, "880", std::to_string(sistema));
        // Counted before the form exists and compared after the load, so a message raised at any
        // point in between is caught, whatever its text.
        const std::size_t antes = inst.desk.Messages().size();
        auto f = Forma();
        f->Load();
        ASSERT_TRUE(f->IsLoaded());
        EXPECT_EQ(inst.desk.Messages().size(), antes);
        EXPECT_TRUE(f->FrameArrastre2005.Visible.get());
        EXPECT_TRUE(f->OptArrastre2005(sistema).Value.get());
        // The form also keeps the stored system as text, and it has to agree with the option
        // chosen on screen.
        EXPECT_EQ(f->sGrab880, std::to_string(sistema));
        f->AlgunCambio = false;
        f->Unload();
    }
}

TEST_F(Carga, TheTrialBalanceTakesTheChartsAccountsAndTheStoredAmounts) {
    // Two accounts of plan 1, the excluded one, and one that is not in the chart.
    Recordset cuentas = db().OpenRecordset(
        "SELECT codigo FROM F945BALCUEN WHERE plan = '1' AND formulario = '0951' AND codigo <> '891' ORDER "
        "BY codigo");
    ASSERT_GE(cuentas.RecordCount(), 2);
    // The accounts are taken from the chart itself and not written here as fixed codes, so the
    // test only needs the plan to have two usable accounts.
    const std::string c1 = cuentas["codigo"].Text();
    cuentas.MoveNext();
    const std::string c2 = cuentas["codigo"].Text();
    const long enPlan = Filas(
        "SELECT count(*) FROM F945BALCUEN WHERE plan = '1' AND formulario = '0951' AND codigo <> '891'");

    Cabecera(kRuc);
    Casilla(kRuc, "870", "1");
    // Together with the next row this gives 1000 against 800 in the balance columns, so 200 goes
    // to box 241 and 0 to 240. The results are 300 on each side and cancel out.
    Fila("F945BALANCE", kRuc, {{"codigo", c1}, {"cuenta_bal_a", "1000"}, {"result_nat_p", "300"}});
    Fila("F945BALANCE", kRuc, {{"codigo", c2}, {"cuenta_bal_p", "800"}, {"result_nat_g", "300"}});
    // These last two rows belong to the return but must stay out of the working table. If they
    // were counted, the footer of cuenta_bal_a would read 1012 instead of 1000.
    Fila("F945BALANCE", kRuc, {{"codigo", "891"}, {"cuenta_bal_a", "5"}});
    Fila("F945BALANCE", kRuc, {{"codigo", "999999"}, {"cuenta_bal_a", "7"}});
    // The totals alone would give 0 here, since the results are equal. The stored 1250 has to win
    // over the calculation.
    Casilla(kRuc, "243", "1250");  // typed over the result

    auto f = Forma();
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    // There is one working row for each account of the plan and not only for the two with stored
    // amounts: the chart decides the rows and the saved balance just fills them.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE"), enPlan);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE codigo IN ('891', '999999')"), 0);
    EXPECT_EQ(db().Scalar("SELECT cuenta_bal_a FROM TMPF945BALANCE WHERE codigo = ?", {c1}).Text(), "1000");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE WHERE length(descrip) > 80"), 0);
    EXPECT_EQ(f->grdBalanceAPP.Columns("cuenta_bal_a").FooterText.get(), "1000");
    EXPECT_EQ(f->grdBalanceAPP.Columns("saldos_ini_d").FooterText.get(), "0");
    // A result box shows its stored row, the others the result of the totals.
    EXPECT_EQ(f->txtValor(240).Text.get(), "0");
    EXPECT_EQ(f->txtValor(241).Text.get(), "200");
    EXPECT_EQ(f->txtValor(242).Text.get(), "0");  // equal sums: 0 on both sides
    EXPECT_EQ(f->txtValor(243).Text.get(), "1,250");
    // Neither the calculated boxes nor the stored 1,250 that departs from its total may count as a
    // change made by the user.
    EXPECT_FALSE(f->HayCambios());
    EXPECT_EQ(f->grdBalanceAPP.Columns(8).Caption.get(), "Saldos al 31/12/2010                Deudor");
}

TEST_F(Carga, AFailingLoadReportsTheErrorClosesTheFormAndKeepsTheWorkingCopies) {
    Cabecera(kRuc);
    // Together with the old working row below, this tells the outcomes apart: "S1" would mean that
    // the new copy stayed, an empty result that only the deletion did, and "ANTERIOR" that both
    // were undone.
    Fila("F935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "S1"}});
    Fila("TMPF935SOCIOS", kOtroRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "ANTERIOR"}});
    // Without this table the statement that refills it fails, which breaks the load in the middle
    // of the copies.
    db().Execute("DROP TABLE TMPF943OPERFIN");
    inst.desk.ExpectMsgBox("Error Número", vbOK);
    auto f = Forma();
    f->Load();
    EXPECT_FALSE(f->IsLoaded());
    // All or nothing: the copies before the failing one were rolled back.
    EXPECT_EQ(db().Scalar("SELECT group_concat(nro_doc_socio) FROM TMPF935SOCIOS").Text(), "ANTERIOR");
}

TEST_F(Carga, AbrirDeclaracionOpensTheRegisteredReturnForm) {
    // The registration under this name has to come before AbrirDeclaracion, which gets no form
    // object from the test.
    RegistrarForma<Frm937>(run, "Frm937");
    Cabecera(kRuc);
    Casilla(kRuc, "100", "1000");
    // The tax matches the one worked out for 1000, so the load leaves no change pending and
    // CmdCancelar_Click can close the form without a question.
    Casilla(kRuc, "113", "300");
    std::string visto;
    // The handler must be in place before the form is opened, and it must close the form itself.
    // The text is copied out inside it, because the form is only at hand during the call.
    inst.desk.OnModal<Frm937>([&](Frm937& f) {
        visto = f.txtValor(100).Text.get();
        f.CmdCancelar_Click();
    });
    AbrirDeclaracion(run, 1, {Value(kRuc), Value(kRazon), Value(false)});
    EXPECT_EQ(visto, "1,000");
}

}  // namespace
}  // namespace qz
