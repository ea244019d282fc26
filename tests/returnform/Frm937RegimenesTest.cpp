// The regime questions of the identification tab: what each answer opens, closes and answers,
// the tabs it shows and hides, the tax it blanks, and the rows a "No" deletes; the same answers
// replayed by the load of a saved or sent return.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
using test::Rectificar;

// A box counts as open only when it is both enabled and white. The colour half matters, because an
// assistant box is enabled too and only its cyan background tells the two apart.
bool Abierta(Frm937& f, int c) {
    return f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == vbWhite;
}
// Enabled with the cyan background: the state that donations, ITAN and reorganisation give to
// their boxes 227, 126, 131 and 278 when answered "Si".
bool Asistente(Frm937& f, int c) {
    return f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == kColorCian;
}
// Stricter than the negation of Abierta: a disabled box still painted white is neither open nor
// closed, so tests that care about both halves assert Abierta and Cerrada separately.
bool Cerrada(Frm937& f, int c) {
    return !f.txtValor(c).Enabled.get() && f.txtValor(c).BackColor.get() == vbButtonFace;
}
// Neither option is selected, which differs from "No": there index 0 is selected. Several answers
// clear other questions to this state instead of setting them to "No".
bool SinRespuesta(const ControlArray<OptionButton>& o) {
    return !o(0).Value.get() && !o(1).Value.get();
}
// True only when both options are disabled. Its negation therefore needs just one enabled option,
// so EXPECT_FALSE(Bloqueada(...)) does not prove that both can be clicked.
bool Bloqueada(const ControlArray<OptionButton>& o) {
    return !o(0).Enabled.get() && !o(1).Enabled.get();
}

// Setting an option's Value runs its answer handling at once, so the tests assign answers as a
// user would click them and read the form straight after. Respondida gives them a common start
// from which a single answer can be judged.
class Regimenes : public test::DeclaracionPrueba {
  protected:
    // A new return of kRuc with every regime question answered "No".
    std::unique_ptr<Frm937> Respondida() {
        // The taxpayer is chosen before any question is answered. Mining, hydrocarbons and foreign
        // currency are not in the loop; tests that need them usually answer the stability
        // agreement "Si" beforehand, as that unlocks hydrocarbons and foreign currency.
        auto f = Nueva();
        SinPestanas(*f);
        f->CmbRuc.ListIndex = 0;
        for (auto* o : {&f->OptRectifica, &f->OptITF, &f->OptTipoCont, &f->OptInafectacion, &f->OptDonaciones,
                        &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptReorganizacion, &f->OptItan})
            (*o)(0).Value = true;
        return f;
    }
};

// "Si" treats the dependent questions in two ways: ITF and reorganisation are forced to "No",
// while exoneration, donations, stability agreement and benefits lose their answer. "No" then
// unlocks the questions without restoring what was answered before.
TEST_F(Regimenes, InafectacionSiCierraLaRentaYNoLaReabre) {
    auto f = Respondida();
    f->OptITF(1).Value = true;
    // Each box gets an amount beforehand, otherwise the later check for empty text would pass
    // without the answer having blanked anything.
    for (int c : {137, 138, 139, 505, 146, 180, 144}) test::Poner(*f, c, "500");
    // Cleared after the setup, so that the flag found set below can only come from the
    // non-liability answer itself.
    f->AlgunCambio = false;

    f->OptInafectacion(1).Value = true;

    EXPECT_EQ(f->sGrab217, "1");
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_TRUE(f->cboBaseLegalInafecta.Enabled.get());
    EXPECT_TRUE(f->OptITF(0).Value.get());
    EXPECT_TRUE(Bloqueada(f->OptITF));
    EXPECT_TRUE(f->OptReorganizacion(0).Value.get());
    for (auto* o : {&f->OptTipoCont, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_TRUE(Bloqueada(*o));
    }
    for (int c : {137, 138, 139, 505, 146, 180, 144}) EXPECT_EQ(f->txtValor(c).Text.get(), "") << c;
    // Box 144 is checked for its closed state as well as its empty text, because the "No" further
    // down must open it again.
    EXPECT_TRUE(Cerrada(*f, 144));
    for (int t : {2, 3, 4, 6}) EXPECT_FALSE(f->SSTab1.TabEnabled(t)) << t;
    for (int t : {1, 2, 3, 4, 7, 8, 9}) EXPECT_FALSE(f->SSTab4.TabEnabled(t)) << t;
    EXPECT_FALSE(f->SSTab2.TabVisible(3));
    EXPECT_FALSE(f->SSTab2.TabEnabled(4));
    EXPECT_FALSE(f->Frame5.Enabled.get());

    // Going back to "No" must undo the locks and the closed tabs, but it must not bring back
    // amounts or answers.
    f->OptInafectacion(0).Value = true;

    EXPECT_EQ(f->sGrab217, "0");
    EXPECT_FALSE(f->cboBaseLegalInafecta.Enabled.get());
    EXPECT_EQ(f->cboBaseLegalInafecta.ListIndex.get(), -1);
    // Box 222 holds the free text of the legal basis list. With the list reset to no entry it has
    // to be closed as well.
    EXPECT_TRUE(Cerrada(*f, 222));
    EXPECT_TRUE(Abierta(*f, 144));
    // Tab 6 was closed above but is left out here: it follows the ITF answer, which "Si" turned to
    // "No", so this answer alone does not reopen it.
    for (int t : {2, 3, 4}) EXPECT_TRUE(f->SSTab1.TabEnabled(t)) << t;
    for (int t : {1, 2, 3, 4, 7, 8, 9}) EXPECT_TRUE(f->SSTab4.TabEnabled(t)) << t;
    EXPECT_TRUE(f->SSTab2.TabEnabled(4));
    for (auto* o : {&f->OptTipoCont, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptITF})
        EXPECT_FALSE(Bloqueada(*o));
    EXPECT_TRUE(SinRespuesta(f->OptConvEstab));  // to be answered again
}

// "No" blanks the tax typed under a stability agreement, except while the form loads.
TEST_F(Regimenes, InafectacionNoConConvenioVaciaElImpuesto) {
    // The same steps run twice and differ only in bEnCarga: outside a load the amount must go,
    // during a load it must stay.
    for (bool carga : {false, true}) {
        auto f = Respondida();
        f->OptInafectacion(1).Value = true;
        // The agreement is set through its stored answer and not by a click, since the
        // non-liability "Si" just above has cleared and locked that question.
        f->sGrab804 = "1";
        test::Poner(*f, 113, "9,000");
        f->bEnCarga = carga;
        f->OptInafectacion(0).Value = true;
        // One comparison covers both passes: with carga false the text must be empty, with carga
        // true "9,000" must still be there.
        EXPECT_EQ(f->txtValor(113).Text.get().empty(), !carga) << carga;
    }
}

// Both passes expect the same locks and cleared answers, so the load flag does not weaken the
// handling of the questions. It only matters for the tax amount in box 113.
TEST_F(Regimenes, NoDomiciliadoDejaLasPreguntasSinResponderYCerradas) {
    for (bool carga : {false, true}) {
        auto f = Respondida();
        // Foreign currency is answered "Si" directly so that there is a selection for the
        // non-domiciled answer to clear.
        f->OptContMonExt(1).Value = true;
        test::Poner(*f, 113, "4,000");
        f->bEnCarga = carga;
        f->OptDomiciliado(0).Value = true;

        EXPECT_EQ(f->sGrab807, "0");
        for (auto* o : {&f->OptTipoCont, &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptReorganizacion}) {
            EXPECT_TRUE(SinRespuesta(*o));
            EXPECT_TRUE(Bloqueada(*o));
        }
        // Unlike the four questions above, non-liability is not left blank: it is set to "No" and
        // then locked, so the return keeps a definite answer to it.
        EXPECT_TRUE(f->OptInafectacion(0).Value.get());
        EXPECT_TRUE(Bloqueada(f->OptInafectacion));
        EXPECT_TRUE(SinRespuesta(f->OptContMonExt));
        EXPECT_FALSE(f->SSTab2.TabVisible(3));
        EXPECT_FALSE(f->Frame40.Enabled.get());
        // The amount is checked on the load pass only, where a stored "4,000" has to survive the
        // replay of the answer.
        if (carga) {
            EXPECT_EQ(f->txtValor(113).Text.get(), "4,000");
        }
    }
}

// "Si" opens the registry data and the zone question but not the location button, which waits for
// a zone. "No" has to empty everything typed below it, including the location kept outside the
// form.
TEST_F(Regimenes, DomicilioFiscalAmazonico) {
    auto f = Respondida();
    f->OptDomFiscal(1).Value = true;
    EXPECT_EQ(f->sGrab860, "1");
    EXPECT_TRUE(f->Frame22.Enabled.get());
    EXPECT_TRUE(f->OptZona(0).Enabled.get() && f->OptZona(1).Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->OptZona));
    EXPECT_FALSE(f->CmdZona1.Enabled.get());
    for (TextBox* t : {&f->TxtOfReg, &f->TxtFicha, &f->TxtFolio, &f->TxtAsiento, &f->TxtActFijAmazonia})
        EXPECT_TRUE(t->Enabled.get() && t->BackColor.get() == vbWhite);
    // The zone is chosen before the location is filled in, because choosing a zone outside a load
    // forgets the location; in the reverse order the final check would prove nothing about the
    // domicile answer.
    f->OptZona(0).Value = true;
    f->TxtOfReg.Text = "LIMA";
    f->TxtActFijAmazonia.Text = "1000";
    // The location lives in two places, run.gsUbigeo and the text box. Both are filled here and
    // both must be emptied, or the shared value would outlive the form's text.
    run.gsUbigeo = "150101";
    f->TxtUbigeo.Text = "150101";

    f->OptDomFiscal(0).Value = true;
    EXPECT_EQ(f->sGrab860, "0");
    EXPECT_EQ(run.gsUbigeo, "");
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(f->TxtOfReg.Text.get(), "");
    EXPECT_EQ(f->TxtActFijAmazonia.Text.get(), "");
    EXPECT_FALSE(f->TxtOfReg.Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->OptZona));
    EXPECT_TRUE(Bloqueada(f->OptZona));
}

// Two parent questions with dependent options: a "No" on the parent must also drop the selection
// made below it, not merely disable it.
TEST_F(Regimenes, MonedaExtranjeraEInstrumentosDerivados) {
    auto f = Respondida();
    f->OptContMonExt(1).Value = true;
    // The options of the payment currency question are numbered 1 and 2, so the helpers that look
    // at indexes 0 and 1 cannot be used on it.
    EXPECT_TRUE(f->OptDecPagMonExt(1).Enabled.get() && f->OptDecPagMonExt(2).Enabled.get());
    f->OptDecPagMonExt(2).Value = true;
    f->OptContMonExt(0).Value = true;
    EXPECT_FALSE(f->OptDecPagMonExt(1).Enabled.get() || f->OptDecPagMonExt(2).Enabled.get());
    EXPECT_FALSE(f->OptDecPagMonExt(2).Value.get());

    f->optIns(1).Value = true;
    EXPECT_TRUE(f->fraArrPer.Enabled.get());
    f->optSistema(1).Value = true;
    // A system was selected one step earlier, so this "No" has something to clear; a disabled
    // frame alone would leave that answer selected.
    f->optIns(0).Value = true;
    EXPECT_FALSE(f->fraArrPer.Enabled.get());
    EXPECT_TRUE(SinRespuesta(f->optSistema));
}

// The saved donation boxes of this return, and only those, go with a user's "No"; never while
// the form loads or on a sent return.
TEST_F(Regimenes, DonacionesNoBorraSusCasillasGuardadas) {
    struct Caso {
        bool carga, enviada;
        // Rows of kRuc expected in DET afterwards. Seven boxes are saved; a user's "No" deletes
        // 250, 264, 510 and 519, which leaves 7 - 4 = 3. During a load or on a sent return all 7
        // remain.
        long quedan;
    };
    for (const Caso& c : std::vector<Caso>{{false, false, 3}, {true, false, 7}, {false, true, 7}}) {
        auto f = Respondida();
        f->sRuc = kRuc;
        // Each pass starts from empty tables, since rows left by the previous case would change
        // the counts.
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM TMPF951DONAC");
        for (const char* casilla : {"250", "264", "510", "519", "249", "520", "227"})
            Casilla(kRuc, casilla, "10");
        Casilla(kOtroRuc, "250", "10");
        // Only the row just inserted moves to period 2009; the row of box 255 is added afterwards
        // and keeps its own period. The other taxpayer thus has one row in each, and neither may
        // be deleted.
        db().Execute("UPDATE DET SET PERIODO = '2009' WHERE DOC_ID_D = ?", {std::string(kOtroRuc)});
        Casilla(kOtroRuc, "255", "10");
        Fila("TMPF951DONAC", kRuc, {{"tip_donacion", 1}, {"num_documento", "111"}, {"mto_donacion", "300"}});
        f->OptDonaciones(1).Value = true;
        EXPECT_TRUE(Asistente(*f, 227));
        // The flags are set after the "Si", so that only the "No" being tested runs as part of a
        // load or on a sent return.
        f->bEnCarga = c.carga;
        f->bHistorico = c.enviada;
        test::Poner(*f, 227, "300");

        f->OptDonaciones(0).Value = true;

        // Closing and blanking box 227 does not depend on the flags; they protect only the saved
        // rows.
        EXPECT_TRUE(Cerrada(*f, 227));
        EXPECT_EQ(f->txtValor(227).Text.get(), "");
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {std::string(kRuc)}), c.quedan);
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {std::string(kOtroRuc)}), 2);
        // The working rows of the donations are deleted in all three cases, in contrast with the
        // saved boxes in DET.
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951DONAC"), 0);
        // The total alone would not show which boxes were spared. This confirms that the three
        // remaining rows are 249, 520 and 227, which are not among those the answer deletes.
        if (c.quedan == 3) {
            EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA IN ('249', '520', '227')"), 3);
        }
    }
}

// The two activities exclude each other: a "Si" on one clears and locks the other and swaps the
// annex tab, 5 for hydrocarbons and 4 for mining. The middle "No" is needed to unlock the second
// question.
TEST_F(Regimenes, HidrocarburosContraMineria) {
    auto f = Respondida();
    f->OptConvEstab(1).Value = true;  // opens the hydrocarbons question
    test::Poner(*f, 142, "70");
    f->Habcasilla(142);  // open, as an amount of box 481 leaves it
    // The expected message is queued before the answer that shows it. Its text carries the amount
    // being removed, so box 142 must already hold 70.
    inst.desk.ExpectMsgBox(std::string(kCasilla142Eliminada) + " (70).", vbOK);
    f->OptHidrocarburos(1).Value = true;
    for (int c : {275, 276, 277}) EXPECT_TRUE(Abierta(*f, c)) << c;
    EXPECT_TRUE(SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_TRUE(f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab3.TabVisible(4));
    // Hydrocarbons closes tab 2 of SSTab1 alone, whereas mining closes tabs 2 and 3, as checked at
    // the end of the test.
    EXPECT_FALSE(f->SSTab1.TabEnabled(2));
    EXPECT_EQ(f->txtValor(142).Text.get(), "");
    // Benefits stay locked both here and after the hydrocarbons "No", because it is the stability
    // agreement that locks them and not the activity.
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));

    f->OptHidrocarburos(0).Value = true;
    for (int c : {275, 276, 277}) EXPECT_TRUE(Cerrada(*f, c)) << c;
    EXPECT_FALSE(Bloqueada(f->OptMineria));
    // Unlocking mining does not answer it: the user has to choose again.
    EXPECT_TRUE(SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_TRUE(f->SSTab1.TabEnabled(2));

    // A mining row of the return carries an REI amount: box 142 stays open with its amount.
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 1}, {"mto_rei_positi", "10"}});
    // Box 142 gets its amount again, since the hydrocarbons "Si" blanked the first one. This time
    // the mining row keeps it from being removed.
    test::Poner(*f, 142, "70");
    f->OptMineria(1).Value = true;
    EXPECT_EQ(f->txtValor(142).Text.get(), "70");
    EXPECT_TRUE(Abierta(*f, 142));
    EXPECT_TRUE(run.gbCargando);
    EXPECT_TRUE(Abierta(*f, 228) && Abierta(*f, 238));
    EXPECT_TRUE(SinRespuesta(f->OptHidrocarburos));
    EXPECT_TRUE(Bloqueada(f->OptHidrocarburos));
    EXPECT_TRUE(f->SSTab3.TabVisible(4));
    EXPECT_FALSE(f->SSTab3.TabVisible(5));
    // The OR inside EXPECT_FALSE requires both tabs to be closed; a single open one fails the
    // check.
    EXPECT_FALSE(f->SSTab1.TabEnabled(2) || f->SSTab1.TabEnabled(3));
}

// Hydrocarbons or mining "Si" closes box 142; the "No" that follows gives it back to boxes 481 and
// 483: open while either holds an amount, else closed; both leave it open with its amount while an
// annex row of the return carries an REI amount.
TEST_F(Regimenes, ElNoDeHidrocarburosOMineriaDevuelveLaCasilla142ASuRegla) {
    // One row per way of holding box 142 open. The activity asked and the box or annex row that
    // opens it vary independently, so a rule that works for only one of the two questions is
    // caught.
    struct Caso {
        const char* nombre;
        // Pointer to the member array, bound to the form of the current pass further down, because
        // every case builds a new form.
        ControlArray<OptionButton> Frm937Controles::*pregunta;
        int casilla;        // 481 or 483 with `monto`; 0: neither
        const char* monto;  // as typed
        bool rei;           // an annex row carries an REI amount, box 142 holding 70
        bool abierta;
        const char* texto;  // box 142 after "No"
    };
    const Caso casos[] = {
        {"hidrocarburos, 481", &Frm937Controles::OptHidrocarburos, 481, "5000", false, true, ""},
        {"hidrocarburos, 483", &Frm937Controles::OptHidrocarburos, 483, "300", false, true, ""},
        {"hidrocarburos, ninguna", &Frm937Controles::OptHidrocarburos, 0, "", false, false, ""},
        {"hidrocarburos, anexo con REI", &Frm937Controles::OptHidrocarburos, 0, "", true, true, "70"},
        {"mineria, 481", &Frm937Controles::OptMineria, 481, "5000", false, true, ""},
        {"mineria, ninguna", &Frm937Controles::OptMineria, 0, "", false, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Respondida();
        // These two answers must come in this order: the agreement unlocks hydrocarbons, and the
        // hydrocarbons "No" unlocks mining. Without them the question under test would still be
        // locked.
        f->OptConvEstab(1).Value = true;      // opens the hydrocarbons question
        f->OptHidrocarburos(0).Value = true;  // and the mining one
        if (c.rei) {
            Fila("TMPF941HIDROCAR", kRuc, {{"nro_anexo", 1}, {"mto_rei_positi", "10"}});
            f->Regla142();  // as the hydrocarbon list leaves it
            test::Poner(*f, 142, "70");
        }
        if (c.casilla) {
            // Assigning the text is not enough; the rule for box 142 runs when the amount box
            // loses the focus, so that event is called by hand.
            f->txtValor(c.casilla).Text = c.monto;
            f->TxtValor_LostFocus(c.casilla);  // left, it opens box 142
        }
        // The state before the "Si" must already match the expected one. The later check then
        // shows that "No" gives the box back, not that it happened to open it.
        ASSERT_EQ(Abierta(*f, 142), c.abierta);
        ControlArray<OptionButton>& o = (*f).*c.pregunta;
        o(1).Value = true;
        // After "Si" the text is already final: "70" when an annex row carries an REI amount,
        // empty otherwise. The "No" must not change it again.
        EXPECT_EQ(f->txtValor(142).Text.get(), c.texto);
        if (!c.rei) {
            EXPECT_TRUE(Cerrada(*f, 142));
        }
        o(0).Value = true;
        // Both helpers are asserted because they are not opposites: a box that is enabled but grey
        // would fail Cerrada without being Abierta.
        EXPECT_EQ(Abierta(*f, 142), c.abierta);
        EXPECT_EQ(Cerrada(*f, 142), !c.abierta);
        // Locked has to move together with the enabled state: an open box accepts typing, a closed
        // one does not.
        EXPECT_EQ(f->txtValor(142).Locked.get(), !c.abierta);
        EXPECT_EQ(f->txtValor(142).Text.get(), c.texto);
        // The shared flag ends up set only in the case whose annex row holds an REI amount. It
        // belongs to run and not to the form, so it is visible outside this form.
        EXPECT_EQ(run.gbCargando, c.rei);
        f->AlgunCambio = false;
        f->Unload();
    }
}

// Each answer deletes its own kinds of assistant rows: annex "Si" removes type 9, annex "No"
// removes type 7, and the main "No" removes both.
TEST_F(Regimenes, ItanBorraSusFilasDeAsistente) {
    // Refills the table with one row of each kind, so that every answer is judged by itself. Type
    // 4 has nothing to do with ITAN here and must survive all of them.
    auto filas = [&] {
        db().Execute("DELETE FROM TMPACTA");
        for (const char* tipo : {"7", "9", "4"})
            db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, saluti) VALUES ('201001', ?, '10')",
                         {std::string(tipo)});
    };
    // Lists the kinds still present in ascending order. For example, "47" means that the type 9
    // row is gone and the other two remain.
    auto tipos = [&] {
        std::string s;
        for (const char* t : {"4", "7", "9"})
            if (Filas("SELECT count(*) FROM TMPACTA WHERE tipo_asist = ?", {std::string(t)}) > 0) s += t;
        return s;
    };
    auto f = Respondida();
    f->OptItan(1).Value = true;
    EXPECT_TRUE(Asistente(*f, 126) && Asistente(*f, 131));
    EXPECT_FALSE(Bloqueada(f->OptItanAnexo));

    filas();
    f->OptItanAnexo(1).Value = true;
    EXPECT_EQ(tipos(), "47");
    EXPECT_TRUE(Cerrada(*f, 279) && Cerrada(*f, 131));
    EXPECT_TRUE(f->chkItanPagos(0).Enabled.get());

    // The rows are put back because the previous answer already deleted type 9; without this the
    // result "49" could not appear.
    filas();
    f->chkItanPagos(1).Value = vbChecked;
    f->OptItanAnexo(0).Value = true;
    EXPECT_EQ(tipos(), "49");
    // The annex "No" swaps the boxes around: 279 becomes open for typing, 126 closes, and 131 goes
    // back to being an assistant box.
    EXPECT_TRUE(Abierta(*f, 279) && Cerrada(*f, 126) && Asistente(*f, 131));
    EXPECT_EQ(f->chkItanPagos(1).Value.get(), vbUnchecked);

    filas();
    // Run after the annex was answered, so that the main "No" also has an annex answer to clear
    // and an open box 279 to close.
    f->OptItan(0).Value = true;
    EXPECT_EQ(tipos(), "4");
    for (int c : {126, 131, 279}) EXPECT_TRUE(Cerrada(*f, c)) << c;
    EXPECT_TRUE(SinRespuesta(f->OptItanAnexo));
}

// In a rectification the ITF answer opens its tab and box 155 only if the ITF check box is ticked;
// on an ordinary return the answer is enough. "No" closes and blanks in all three cases.
TEST_F(Regimenes, ItfAbreSuPestanaSalvoEnRectificacionSinItf) {
    struct Caso {
        bool rectifica, chkItf, abre;
    };
    for (const Caso& c : std::vector<Caso>{{false, false, true}, {true, true, true}, {true, false, false}}) {
        auto f = Respondida();
        if (c.rectifica) {
            Rectificar(*f);
            f->ChkITF.Value = c.chkItf ? vbChecked : vbUnchecked;
        }
        // The tab may already be open before the answer, and a "Si" without the check box is not
        // expected to close it. Hence the expected value is "opened now or open before".
        const bool antes = f->SSTab1.TabEnabled(6);
        f->OptITF(1).Value = true;
        EXPECT_EQ(f->SSTab1.TabEnabled(6), c.abre || antes);
        EXPECT_EQ(Abierta(*f, 155), c.abre);
        test::Poner(*f, 155, "100");
        f->OptITF(0).Value = true;
        EXPECT_FALSE(f->SSTab1.TabEnabled(6));
        EXPECT_TRUE(Cerrada(*f, 155));
        EXPECT_EQ(f->txtValor(155).Text.get(), "");
    }
}

// Exoneration clears and locks the four questions it makes irrelevant. Returning to "No" unlocks
// them but leaves them blank, so they must be answered again.
TEST_F(Regimenes, ExoneracionSiYNo) {
    auto f = Respondida();
    // The agreement is answered "Si" beforehand so that its stored answer can be seen falling back
    // to "0" under the exoneration.
    f->OptConvEstab(1).Value = true;
    f->OptTipoCont(1).Value = true;
    EXPECT_EQ(f->sGrab803, "1");
    EXPECT_EQ(f->txtValor(610).Text.get(), "0");
    for (auto* o : {&f->OptInafectacion, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_TRUE(Bloqueada(*o));
    }
    EXPECT_FALSE(f->SSTab2.TabVisible(3) || f->SSTab2.TabEnabled(3));
    EXPECT_FALSE(f->FrameArrastre2005.Visible.get());

    f->OptTipoCont(0).Value = true;
    EXPECT_EQ(f->sGrab803, "0");
    EXPECT_EQ(f->sGrab804, "0");  // the stability answer ran its "No" under the exoneration
    for (auto* o : {&f->OptInafectacion, &f->OptDonaciones, &f->OptConvEstab, &f->OptBeneficiosTrib}) {
        EXPECT_TRUE(SinRespuesta(*o));
        EXPECT_FALSE(Bloqueada(*o));
    }
}

// The agreement unlocks the activity and currency questions and takes the Amazon tab and the
// benefits away. "No" reverses both sides and clears the answers given in between.
TEST_F(Regimenes, ConvenioSiYNo) {
    auto f = Respondida();
    test::Poner(*f, 113, "7,000");
    f->OptConvEstab(1).Value = true;
    EXPECT_EQ(f->sGrab804, "1");
    EXPECT_TRUE(Abierta(*f, 224));
    EXPECT_FALSE(Bloqueada(f->OptContMonExt));
    EXPECT_FALSE(Bloqueada(f->OptHidrocarburos));
    // Mining stays locked although the agreement is "Si": it opens only after hydrocarbons is
    // answered "No".
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_TRUE(f->SSTab2.TabVisible(2));
    EXPECT_FALSE(f->SSTab2.TabVisible(3));
    EXPECT_TRUE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_EQ(f->txtValor(610).Text.get(), "0");

    // A dependent answer is given first, so that the agreement's "No" has a selection to clear.
    f->OptContMonExt(1).Value = true;
    f->OptConvEstab(0).Value = true;
    EXPECT_EQ(f->sGrab804, "0");
    EXPECT_TRUE(Cerrada(*f, 224));
    EXPECT_TRUE(SinRespuesta(f->OptContMonExt));
    EXPECT_TRUE(Bloqueada(f->OptContMonExt));
    // The mining "No" run last opens the hydrocarbons question again, unanswered.
    EXPECT_TRUE(SinRespuesta(f->OptHidrocarburos) && SinRespuesta(f->OptMineria));
    EXPECT_TRUE(Bloqueada(f->OptMineria));
    EXPECT_FALSE(f->SSTab3.TabVisible(4) || f->SSTab3.TabVisible(5));
    EXPECT_FALSE(f->SSTab2.TabVisible(2));
    EXPECT_TRUE(f->SSTab2.TabVisible(3) && f->SSTab2.TabEnabled(3));
    EXPECT_FALSE(Bloqueada(f->OptBeneficiosTrib));
    EXPECT_TRUE(SinRespuesta(f->OptBeneficiosTrib));
    // Its list open with no entry chosen: the "Otros" box stays closed.
    EXPECT_TRUE(Cerrada(*f, 201));
}

// "No" has to undo four things at once: the box, the working rows of the companies, the date and
// the type of reorganisation.
TEST_F(Regimenes, ReorganizacionNoVaciaSuLista) {
    auto f = Respondida();
    f->OptReorganizacion(1).Value = true;
    EXPECT_TRUE(Asistente(*f, 278));
    EXPECT_TRUE(f->mkeFechaReorganiza.Enabled.get() && f->cboTipoReorganizacion.Enabled.get());
    Fila("TMPF943REOEMP", kRuc, {{"casilla", "278"}, {"nro_ruc", "20100000001"}});
    test::Poner(*f, 278, "1");
    f->mkeFechaReorganiza.Text = "15/03/2010";
    // The second entry is chosen if the list has one; otherwise the index stays at -1. The final
    // check on -1 holds in either case.
    f->cboTipoReorganizacion.ListIndex = f->cboTipoReorganizacion.ListCount() > 1 ? 1 : -1;

    f->OptReorganizacion(0).Value = true;
    EXPECT_TRUE(Cerrada(*f, 278));
    EXPECT_EQ(f->txtValor(278).Text.get(), "");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF943REOEMP"), 0);
    // The emptied date box shows its mask and not an empty string, so it is compared with the
    // blank mask.
    EXPECT_EQ(f->mkeFechaReorganiza.Text.get(), "__/__/____");
    EXPECT_EQ(f->cboTipoReorganizacion.ListIndex.get(), -1);
    EXPECT_FALSE(f->cboTipoReorganizacion.Enabled.get());
}

// A saved return with a stability agreement and non-liability "No": every stored answer is
// selected, no warning, the stored tax survives and box 610 is left alone.
// ---- rectification ------------------------------------------------------------------------------

TEST_F(Regimenes, RectificacionSiAvisaYCierraElItfYElBalance) {
    // ITF is answered "Si" to have tab 6 open; the next assertion guards this, since otherwise
    // finding it closed later would mean nothing.
    auto f = Respondida();
    f->OptITF(1).Value = true;
    ASSERT_TRUE(f->SSTab1.TabEnabled(6));
    f->AlgunCambio = false;
    // Messages accumulate on the desk, so the test compares against the count taken just before
    // and reads only the last one.
    const std::size_t antes = inst.desk.Messages().size();

    Rectificar(*f);

    ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
    const MessageBoxRecord& m = inst.desk.Messages().back();
    EXPECT_EQ(m.text,
              "Recuerde que debe consignar información en todas las casillas, inclusive aquellas que no está "
              "rectificando.\nEn caso se determine un mayor porcentaje o coeficiente para los pagos a cuenta "
              "mensuales, de ser el caso deberá regularizar el pago.");
    EXPECT_EQ(m.icon, vbExclamation);
    EXPECT_EQ(m.title, f->Caption.get());
    EXPECT_EQ(f->sGrab805, "1");
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_TRUE(f->ChkRenta.Enabled.get() && f->ChkITF.Enabled.get());
    EXPECT_EQ(f->ChkRenta.Value.get(), vbUnchecked);
    EXPECT_TRUE(Bloqueada(f->OptITF));
    EXPECT_FALSE(f->Frame27.Enabled.get() || f->Label1(27).Enabled.get());
    // The rectification only locks the question. The ITF "Si" has to stay selected because the way
    // back to "No" opens tab 6 again from it.
    EXPECT_TRUE(f->OptITF(1).Value.get());  // its answer stays
    EXPECT_FALSE(f->SSTab1.TabEnabled(6));
    EXPECT_TRUE(Bloqueada(f->OptActEco));
    EXPECT_FALSE(f->Frame4.Enabled.get() || f->Label1(25).Enabled.get());

    // While the form loads, the same handling without the reminder.
    auto g = Respondida();
    // The flag is set after the answers of the setup, so only the rectification answer runs as
    // part of a load.
    g->bEnCarga = true;
    const std::size_t antesCarga = inst.desk.Messages().size();
    g->OptRectifica(1).Value = true;
    EXPECT_EQ(inst.desk.Messages().size(), antesCarga);
    EXPECT_TRUE(g->ChkITF.Enabled.get());
}

// Going back to "No" does not open every tab blindly: tabs 2 and 3 depend on the activity. Mining
// keeps both closed, hydrocarbons keeps only tab 2 closed, and with neither both open.
TEST_F(Regimenes, RectificacionNoDevuelveLasPestanasSegunLaActividadYElItf) {
    struct Caso {
        const char* nombre;
        ControlArray<OptionButton> Frm937::*actividad;  // answered "Si", or none
        bool itf;
        bool tab2, tab3, tab6;
    };
    const Caso casos[] = {
        {"none, ITF Si", nullptr, true, true, true, true},
        {"mining", &Frm937::OptMineria, true, false, false, true},
        {"hydrocarbons", &Frm937::OptHidrocarburos, true, false, true, true},
        {"ITF No: tab 6 as it was", nullptr, false, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Respondida();
        if (c.actividad) test::Marcar(f.get()->*c.actividad, 1);
        f->OptITF(c.itf ? 1 : 0).Value = true;
        Rectificar(*f);
        // Both check boxes are ticked first, so the "No" must untick them as well as disable them.
        f->ChkRenta.Value = vbChecked;
        f->ChkITF.Value = vbChecked;
        // The tabs are closed by hand, so any of them found open afterwards was opened by the "No"
        // and not left open by the setup.
        for (int t : {1, 2, 3, 5}) f->SSTab1.SetTabEnabled(t, false);
        f->AlgunCambio = false;

        f->OptRectifica(0).Value = true;

        EXPECT_EQ(f->sGrab805, "0");
        EXPECT_TRUE(f->AlgunCambio);
        for (CheckBox* k : {&f->ChkRenta, &f->ChkITF}) {
            EXPECT_FALSE(k->Enabled.get());
            EXPECT_EQ(k->Value.get(), vbUnchecked);
        }
        EXPECT_FALSE(Bloqueada(f->OptITF));
        EXPECT_TRUE(f->Frame27.Enabled.get());
        EXPECT_FALSE(Bloqueada(f->OptActEco));
        EXPECT_TRUE(f->SSTab1.TabEnabled(1));
        EXPECT_EQ(f->SSTab1.TabEnabled(2), c.tab2);
        EXPECT_EQ(f->SSTab1.TabEnabled(3), c.tab3);
        EXPECT_TRUE(f->SSTab1.TabEnabled(5));
        for (int t : {1, 3, 4}) EXPECT_TRUE(f->SSTab2.TabEnabled(t)) << t;
        // With ITF "No" the tab was never opened and must stay closed; with "Si" the same answer
        // that reopens box 155 reopens this tab.
        EXPECT_EQ(f->SSTab1.TabEnabled(6), c.tab6);
        EXPECT_EQ(Abierta(*f, 155), c.itf);
        EXPECT_TRUE(Abierta(*f, 144));  // the income-tax payment boxes are available again
    }
}

// ---- Amazon regime --------------------------------------------------------------------------------

TEST_F(Regimenes, UbicacionYLeyDeLaAmazoniaSeExcluyen) {
    auto f = Respondida();
    // Neither question is set directly by Respondida, so this confirms the starting "No" on both
    // before the exclusion is tested.
    ASSERT_TRUE(f->OptUbicAmazonia(0).Value.get() && f->OptLeyAmazonia(0).Value.get());
    run.gsUbigeo = "150101";
    f->TxtUbigeo.Text = "150101";
    f->TxtOfReg.Text = "LIMA";
    // Checks the whole regime block in one go. The zone question and its button are expected
    // closed in both states, because they depend on the fiscal domicile answer, which remains
    // blank throughout.
    auto regimenAbierto = [&](bool abierto) {
        for (Control* c : {static_cast<Control*>(&f->Frame20), static_cast<Control*>(&f->Frame28),
                           static_cast<Control*>(&f->Frame22), static_cast<Control*>(&f->Frame23),
                           static_cast<Control*>(&f->Label1(13)), static_cast<Control*>(&f->Label1(23))})
            EXPECT_EQ(c->Enabled.get(), abierto) << c->FullName();
        EXPECT_EQ(Bloqueada(f->OptDomFiscal), !abierto);
        EXPECT_TRUE(SinRespuesta(f->OptDomFiscal));
        for (TextBox* t : {&f->TxtOfReg, &f->TxtFicha, &f->TxtFolio, &f->TxtAsiento, &f->TxtActFijAmazonia})
            EXPECT_EQ(t->BackColor.get(), abierto ? vbWhite : vbButtonFace) << t->FullName();
        EXPECT_TRUE(SinRespuesta(f->OptZona));
        EXPECT_TRUE(Bloqueada(f->OptZona));
        EXPECT_FALSE(f->CmdZona1.Enabled.get());
    };

    f->OptUbicAmazonia(1).Value = true;
    EXPECT_EQ(f->sGrab809, "1");
    EXPECT_TRUE(SinRespuesta(f->OptLeyAmazonia));
    EXPECT_TRUE(Bloqueada(f->OptLeyAmazonia));
    EXPECT_FALSE(f->Frame19.Enabled.get() || f->Label1(12).Enabled.get());
    regimenAbierto(true);
    EXPECT_EQ(f->TxtOfReg.Text.get(), "LIMA");  // texts stay
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(run.gsUbigeo, "");

    // The two "No" answers are not symmetrical: this one unlocks the law question and leaves the
    // regime block open, whereas the law's "No" closes the block and empties its texts.
    f->OptUbicAmazonia(0).Value = true;
    EXPECT_EQ(f->sGrab809, "0");
    EXPECT_FALSE(Bloqueada(f->OptLeyAmazonia));
    EXPECT_TRUE(SinRespuesta(f->OptLeyAmazonia));
    EXPECT_TRUE(f->Frame19.Enabled.get());
    EXPECT_TRUE(f->Frame20.Enabled.get());  // the regime data stay as they were

    f->OptLeyAmazonia(1).Value = true;
    EXPECT_EQ(f->sGrab810, "1");
    EXPECT_TRUE(SinRespuesta(f->OptUbicAmazonia));
    EXPECT_TRUE(Bloqueada(f->OptUbicAmazonia));
    EXPECT_FALSE(f->Frame21.Enabled.get() || f->Label1(17).Enabled.get());
    regimenAbierto(true);

    f->OptLeyAmazonia(0).Value = true;
    EXPECT_EQ(f->sGrab810, "0");
    EXPECT_FALSE(Bloqueada(f->OptUbicAmazonia));
    EXPECT_TRUE(f->Frame21.Enabled.get());
    regimenAbierto(false);
    EXPECT_EQ(f->TxtOfReg.Text.get(), "");
}

TEST_F(Regimenes, LeyDeLaAmazoniaDuranteLaCarga) {
    // Si keeps the stored location; No empties it even while loading.
    auto f = Respondida();
    // With the load flag set, "Si" must not forget the location, which the same kind of answer
    // does when a user gives it.
    f->bEnCarga = true;
    run.gsUbigeo = "160101";
    f->TxtUbigeo.Text = "160101";
    f->OptLeyAmazonia(1).Value = true;
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "160101");
    f->OptLeyAmazonia(0).Value = true;
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(run.gsUbigeo, "");
}

TEST_F(Regimenes, LeyNoConIndustriaDeFronteraDejaLaUbicacionEnNoYCerrada) {
    auto f = Respondida();
    f->OptBeneficiosTrib(1).Value = true;
    // The entry is built like a coded list item: the name padded to 150 characters, with the code
    // 3 at the very end.
    f->cboBeneficiosTrib.AddItem(PadRight("ZONA DE FRONTERA", 150) + "         3");
    f->cboBeneficiosTrib.ListIndex = f->cboBeneficiosTrib.NewIndex();
    f->OptLeyAmazonia(1).Value = true;
    // The law "Si" has cleared the location question, so the "No" found below can only have been
    // selected by the step under test.
    ASSERT_TRUE(SinRespuesta(f->OptUbicAmazonia));

    f->OptLeyAmazonia(0).Value = true;

    // Normally the law's "No" hands the location question back unlocked. With this benefit chosen
    // it is answered "No" and stays locked instead.
    EXPECT_TRUE(f->OptUbicAmazonia(0).Value.get());
    EXPECT_FALSE(f->OptUbicAmazonia(1).Value.get());
    EXPECT_TRUE(Bloqueada(f->OptUbicAmazonia));
    EXPECT_EQ(f->sGrab809, "0");  // the location "No" handling ran
}

// Choosing another zone invalidates the location, since it was picked for the previous zone. The
// load selects the zone too, and there the stored location has to survive.
TEST_F(Regimenes, CambiarDeZonaOlvidaElUbigeoYLaCargaLoConserva) {
    auto f = Respondida();
    f->OptLeyAmazonia(1).Value = true;
    // The fiscal domicile "Si" comes before the zone because it is what unlocks the zone options.
    f->OptDomFiscal(1).Value = true;
    f->OptZona(0).Value = true;
    EXPECT_EQ(f->sGrab811, "0");
    EXPECT_TRUE(f->CmdZona1.Enabled.get());
    run.gsUbigeo = "160101";
    f->TxtUbigeo.Text = "160101";

    f->OptZona(1).Value = true;
    EXPECT_EQ(f->sGrab811, "1");
    EXPECT_EQ(run.gsUbigeo, "");
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");

    // A saved return: the stored zone is selected with its stored location.
    Cabecera(kRuc);
    // Stored answers are option indexes: 811 with "1" selects OptZona(1). Box 812 holds the
    // location that this replayed selection must not wipe.
    for (auto [c, v] : std::vector<std::pair<const char*, const char*>>{
             {"810", "1"}, {"860", "1"}, {"811", "1"}, {"812", "160101"}})
        Casilla(kRuc, c, v);
    auto g = Forma();
    g->Load();
    ASSERT_TRUE(g->IsLoaded());
    EXPECT_TRUE(g->OptLeyAmazonia(1).Value.get());
    EXPECT_TRUE(g->OptDomFiscal(1).Value.get());
    EXPECT_TRUE(g->OptZona(1).Value.get());
    EXPECT_TRUE(g->CmdZona1.Enabled.get());
    EXPECT_EQ(g->TxtUbigeo.Text.get(), "160101");
}

TEST_F(Regimenes, LaZonaDelContadorDaSuCodigoALaCasilla209) {
    auto f = Respondida();
    // The form is shown and moved to the tab with the zone list, because the steps below act as a
    // user would and need the control within reach.
    inst.desk.ShowModeless(*f);
    f->SSTab1.Tab = 5;  // the accountant's data
    f->SSTab4.Tab = 0;
    // The code follows the name padded to 100 characters, so choosing this entry must give box 209
    // the text "16" and not the name.
    f->CmbZona.AddItem(PadRight("LORETO", 100) + "16");
    const int i = f->CmbZona.NewIndex();
    f->AlgunCambio = false;
    ASSERT_TRUE(f->CmbZona.UserSelectItem(i));
    EXPECT_EQ(f->txtValor(209).Text.get(), "16");
    EXPECT_TRUE(f->AlgunCambio);
    // Enter moves on.
    ASSERT_TRUE(f->CmbZona.UserFocus());
    ASSERT_TRUE(f->CmbZona.UserPressKey(vbKeyReturn));
    // The test asks only that the focus leaves the list, without fixing which control receives it.
    EXPECT_NE(f->ActiveControl(), &f->CmbZona);
}

// ---- replay by the load ----------------------------------------------------------------------------

// The rows of the saved tables (not the working copies, nor the copy kept for leaving without
// saving), for before and after.
std::map<std::string, std::vector<std::string>> Guardadas(std::map<std::string, std::vector<std::string>> v) {
    // Table names are compared in upper case by their prefix: TMPF951DONAC is dropped while
    // F951DONAC is kept. The map is taken by value, so the erasing works on the function's own
    // copy.
    std::erase_if(v, [](const auto& t) {
        return UCase(qz::Left(t.first, 3)) == "TMP" || UCase(qz::Left(t.first, 6)) == "COPIA_";
    });
    return v;
}

// Replaying an answer during the load runs the same handling as a click, and a donations "No"
// clicked by a user deletes saved boxes. This checks that opening a return, saved or sent, changes
// no saved table.
TEST_F(Regimenes, AbrirUnaDeclaracionNoBorraNadaGuardadoConSusRespuestas) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> respuestas;
        ControlArray<OptionButton> Frm937::*elegida;
        int indice;
    };
    const std::vector<Caso> casos = {
        {"donations No", {{"819", "0"}}, &Frm937::OptDonaciones, 0},
        {"non-liability Si", {{"217", "1"}}, &Frm937::OptInafectacion, 1},
        {"exoneration Si", {{"803", "1"}}, &Frm937::OptTipoCont, 1},
    };
    for (bool enviada : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (enviada ? ", sent copy" : ", saved"));
            // All six passes, three answers for each of the two kinds of return, start from empty
            // saved tables.
            for (const char* t : {"CAB", "DET", "HCAB", "HDET", "F951DONAC"})
                db().Execute(std::string("DELETE FROM ") + t);
            // The saved return, with donation boxes and rows.
            Cabecera(kRuc);
            for (const char* casilla : {"227", "250", "264", "510", "519"}) Casilla(kRuc, casilla, "10");
            Fila("F951DONAC", kRuc, {{"tip_donacion", 1}, {"num_documento", "111"}, {"mto_donacion", "10"}});
            const std::string correl = enviada ? "001" : "";
            // A sent case has two headers: the saved return and the sent copy with correlative
            // "001". The answer row goes to the copy being opened, while the donation boxes stay
            // with the saved return.
            if (enviada) Cabecera(kRuc, "123456", correl);
            for (auto [casilla, v] : c.respuestas) Casilla(kRuc, casilla, v, correl);
            // The dump is taken once all rows are in place and before the form exists, so any
            // difference comes from loading it.
            const auto antes = Guardadas(Volcado());
            const std::size_t mensajes = inst.desk.Messages().size();

            auto f = Forma(kRuc, enviada, correl);
            f->Load();
            ASSERT_TRUE(f->IsLoaded());

            EXPECT_TRUE((f.get()->*c.elegida)(c.indice).Value.get());
            // Diferencias returns one text per change, so a failure names what was altered instead
            // of only saying that something was.
            EXPECT_EQ(Diferencias(antes, Guardadas(Volcado())), std::vector<std::string>{});
            EXPECT_EQ(inst.desk.Messages().size(), mensajes);
            f->Unload();
        }
    }
}

TEST_F(Regimenes, UnaRectificacionConConvenioSeAbreSinAvisoNiTocarElImpuesto) {
    Cabecera(kRuc);
    // The stored answers depend on one another: mining "Si" (822) is possible only with the
    // agreement "Si" (804) and hydrocarbons "No" (820). Currency option 2 (816) likewise needs
    // foreign currency "Si" (813).
    for (auto [c, v] : std::vector<std::pair<const char*, const char*>>{{"805", "1"},
                                                                        {"871", "10"},
                                                                        {"804", "1"},
                                                                        {"217", "0"},
                                                                        {"813", "1"},
                                                                        {"816", "2"},
                                                                        {"820", "0"},
                                                                        {"822", "1"},
                                                                        {"113", "8000"},
                                                                        {"610", "3"}})
        Casilla(kRuc, c, v);
    const std::size_t mensajes = inst.desk.Messages().size();
    auto f = Forma();
    f->Load();
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_EQ(inst.desk.Messages().size(), mensajes);  // no rectification reminder
    EXPECT_TRUE(f->OptRectifica(1).Value.get());
    EXPECT_EQ(f->ChkRenta.Value.get(), vbChecked);
    EXPECT_TRUE(f->OptConvEstab(1).Value.get());
    EXPECT_TRUE(f->OptInafectacion(0).Value.get());
    EXPECT_TRUE(f->OptContMonExt(1).Value.get());
    EXPECT_TRUE(f->OptDecPagMonExt(2).Value.get());
    EXPECT_TRUE(f->OptHidrocarburos(0).Value.get());
    EXPECT_TRUE(f->OptMineria(1).Value.get());
    EXPECT_TRUE(f->SSTab3.TabVisible(4));
    // The stored 8000 is shown with its thousands separator; the amount itself has not been
    // touched by the replayed answers.
    EXPECT_EQ(f->txtValor(113).Text.get(), "8,000");
    // A user's agreement "Si" writes "0" into box 610, so finding the stored "3" shows that the
    // replay skipped that step.
    EXPECT_EQ(f->txtValor(610).Text.get(), "3");
}

// The "Otros" text of a list is open only while its list shows "Otros", on a new return too: closed
// and emptied otherwise (another entry, the question "No" or unanswered), so nothing typed there is
// stored.
TEST_F(Regimenes, ElTextoOtrosSigueASuLista) {
    struct Caso {
        ControlArray<OptionButton> Frm937::*pregunta;
        ComboBox Frm937::*lista;
        const char* otros;
        const char* otro;  // another entry
        int casilla;
    };
    // Each row ties a question to its list, the code that means "Otros" there, some other code,
    // and the text box. The "Otros" code differs per list: 5, 9 and 6.
    const Caso casos[] = {{&Frm937::OptTipoCont, &Frm937::cboBaseLegalExonera, "5", "1", 216},
                          {&Frm937::OptBeneficiosTrib, &Frm937::cboBeneficiosTrib, "9", "3", 201},
                          {&Frm937::OptInafectacion, &Frm937::cboBaseLegalInafecta, "6", "1", 222}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        // Every pass saves the return at the end, so its rows must be removed before the next one
        // creates a new return.
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        auto f = Nueva();
        SinPestanas(*f);
        // The reference stays usable for the whole pass because the form is unloaded only at its
        // end.
        TextBox& caja = f->txtValor(c.casilla);
        EXPECT_FALSE(caja.Enabled.get());  // unanswered
        f->CmbRuc.ListIndex = 0;
        test::ResponderNo(*f);
        EXPECT_FALSE(caja.Enabled.get());
        inst.desk.AllowUnqueuedOkOnly();
        ((*f).*c.pregunta)(1).Value = true;
        // Answering "Si" opens the list but not the text box, which waits for the "Otros" entry
        // itself.
        EXPECT_TRUE(Cerrada(*f, c.casilla));  // no entry chosen yet
        test::ElegirCodigo((*f).*c.lista, c.otros);
        EXPECT_TRUE(Abierta(*f, c.casilla));
        caja.Text = "TEXTO SIN EX";
        test::ElegirCodigo((*f).*c.lista, c.otro);
        EXPECT_TRUE(Cerrada(*f, c.casilla));
        EXPECT_EQ(caja.Text.get(), "");
        test::ElegirCodigo((*f).*c.lista, c.otros);
        // The text is typed a second time so that the "No" has something to empty; changing the
        // entry had already cleared the first one.
        caja.Text = "TEXTO SIN EX";
        ((*f).*c.pregunta)(0).Value = true;
        EXPECT_TRUE(Cerrada(*f, c.casilla));
        EXPECT_EQ(caja.Text.get(), "");
        EXPECT_TRUE(f->CmdGrabar_Click());
        inst.desk.AllowUnqueuedOkOnly(false);
        // Looks at what was actually stored: the closed and emptied box must leave no row behind,
        // not even an empty one.
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA = ?", {std::to_string(c.casilla)}), 0);
        f->AlgunCambio = false;
        f->Unload();
    }
}

// ---- round trip ------------------------------------------------------------------------------------

// What the answers leave on the form: the options, their locks, the tabs and the boxes they open.
std::vector<std::string> Estado(Frm937& f) {
    std::vector<std::string> r;
    using F = Frm937;
    for (auto g : {&F::OptRectifica, &F::OptITF, &F::OptTipoCont, &F::OptInafectacion, &F::OptConvEstab,
                   &F::OptBeneficiosTrib, &F::OptDonaciones, &F::OptContMonExt, &F::OptHidrocarburos,
                   &F::OptMineria, &F::OptReorganizacion, &F::OptItan, &F::OptItanAnexo, &F::OptUbicAmazonia,
                   &F::OptLeyAmazonia, &F::OptDomFiscal, &F::OptZona}) {
        // A hidden Amazon tab is not saved: its answers come back unanswered.
        const bool amazonia =
            g == &F::OptUbicAmazonia || g == &F::OptLeyAmazonia || g == &F::OptDomFiscal || g == &F::OptZona;
        // The skip depends on the form being read, so both forms must hide or show the tab alike;
        // otherwise their lists differ in length.
        if (amazonia && !f.SSTab2.TabVisible(3)) continue;
        for (int i : {0, 1})
            r.push_back((f.*g)(i).FullName() + " " + std::to_string((f.*g)(i).Value.get()) + " " +
                        std::to_string((f.*g)(i).Enabled.get()));
    }
    for (int i : {1, 2}) r.push_back("moneda " + std::to_string(f.OptDecPagMonExt(i).Value.get()));
    for (int t = 1; t <= 6; ++t)
        r.push_back("SSTab1 " + std::to_string(t) + std::to_string(f.SSTab1.TabEnabled(t)));
    for (int t = 1; t <= 4; ++t)
        r.push_back("SSTab2 " + std::to_string(t) + std::to_string(f.SSTab2.TabVisible(t)) +
                    std::to_string(f.SSTab2.TabEnabled(t)));
    for (int t : {4, 5}) r.push_back("SSTab3 " + std::to_string(t) + std::to_string(f.SSTab3.TabVisible(t)));
    // The colour is recorded beside the enabled state, because it is what separates a box open for
    // typing from an assistant box.
    for (int c : {126, 131, 144, 155, 181, 201, 224, 227, 228, 238, 275, 278, 279})
        r.push_back("casilla " + std::to_string(c) + " " + std::to_string(f.txtValor(c).Enabled.get()) + " " +
                    std::to_string(f.txtValor(c).BackColor.get()));
    return r;
}

// Whatever the user's answers leave locked, open or selected must come back the same after saving
// and loading, which checks the load's replay against the live handling.
TEST_F(Regimenes, LasRespuestasDadasGrabadasYReabiertasDejanLoMismo) {
    struct Caso {
        const char* nombre;
        std::function<void(Frm937&)> responder;
    };
    const std::vector<Caso> casos = {
        {"agreement, mining, donations, ITAN, ITF, reorganisation",
         [](Frm937& f) {
             // The agreement goes first because it unlocks box 224 and the currency and
             // hydrocarbons questions, and hydrocarbons "No" precedes mining for the same reason.
             f.OptConvEstab(1).Value = true;
             test::Poner(f, 224, "12345678");
             f.OptContMonExt(1).Value = true;
             f.OptDecPagMonExt(2).Value = true;
             f.OptHidrocarburos(0).Value = true;
             f.OptMineria(1).Value = true;
             f.OptDonaciones(1).Value = true;
             f.OptItan(1).Value = true;
             f.OptItanAnexo(1).Value = true;
             f.OptITF(1).Value = true;
             f.OptReorganizacion(1).Value = true;
         }},
        {"Amazon law, fiscal domicile, zone 2",
         [](Frm937& f) {
             // Law, domicile and zone each unlock the next one, so they can only be answered in
             // this order.
             f.OptLeyAmazonia(1).Value = true;
             f.OptDomFiscal(1).Value = true;
             f.OptZona(1).Value = true;
         }},
        {"exoneration", [](Frm937& f) { f.OptTipoCont(1).Value = true; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        auto f = Respondida();
        test::ResponderNo(*f);
        c.responder(*f);
        // The state is recorded before saving, so it reflects the answers alone and nothing that
        // the save might do to the form.
        const auto dado = Estado(*f);
        inst.desk.AllowUnqueuedOkOnly();
        f->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        // Without a stored header the second form would have nothing to load, so the pass stops
        // here if the save did not go through.
        ASSERT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
        f->Unload();

        auto g = Forma();
        g->Load();
        ASSERT_TRUE(g->IsLoaded());
        const auto vuelto = Estado(*g);
        // A fatal check: with lists of different length the loop below would read past the end of
        // the shorter one.
        ASSERT_EQ(vuelto.size(), dado.size());
        for (std::size_t i = 0; i < dado.size(); ++i) EXPECT_EQ(vuelto[i], dado[i]);
        g->Unload();
    }
}

// The counterpart for a return that is not a rectification, with hydrocarbons "Si" instead of
// mining. The donations "No" is included because a user's click on it would delete saved boxes.
TEST_F(Regimenes, LaCargaRepiteLasRespuestasSinTocarElImpuesto) {
    Cabecera(kRuc);
    for (auto [c, v] : std::vector<std::pair<const char*, const char*>>{{"804", "1"},
                                                                        {"217", "0"},
                                                                        {"803", "0"},
                                                                        {"802", "0"},
                                                                        {"807", "1"},
                                                                        {"819", "0"},
                                                                        {"820", "1"},
                                                                        {"805", "0"},
                                                                        {"113", "8000"},
                                                                        {"610", "3"}})
        Casilla(kRuc, c, v);
    // Counted after all the rows are inserted, so a replayed answer that deleted or added a box
    // would show up in the later comparison.
    const long antes = Filas("SELECT count(*) FROM DET");
    const std::size_t mensajes = inst.desk.Messages().size();
    auto f = Forma();
    f->Load();
    EXPECT_TRUE(f->OptConvEstab(1).Value.get());
    EXPECT_TRUE(f->OptInafectacion(0).Value.get());
    EXPECT_TRUE(f->OptTipoCont(0).Value.get());
    EXPECT_TRUE(f->OptDonaciones(0).Value.get());
    EXPECT_TRUE(f->OptHidrocarburos(1).Value.get());
    EXPECT_EQ(f->txtValor(113).Text.get(), "8,000");
    EXPECT_EQ(f->txtValor(610).Text.get(), "3");
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), antes);
    // Walks through the messages added by the load and reports each one with its text, which says
    // more on failure than a differing count.
    for (std::size_t i = mensajes; i < inst.desk.Messages().size(); ++i)
        ADD_FAILURE() << inst.desk.Messages()[i].text;
}

}  // namespace
}  // namespace qz
