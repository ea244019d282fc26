// The regime questions of the identification tab: each answer opens and closes what depends on
// it, answers and locks the questions it excludes, and recomputes the tax.
#include "common/Tablas.h"
#include "common/Ubigeos.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

bool Elegida(const ControlArray<OptionButton>& o, int i) {
    return o(i).Value.get();
}

// "No" selected and "Si" not.
bool SoloNo(const ControlArray<OptionButton>& o) {
    // Not the same as the lack of a "Si": a question left unanswered gives false here, so the
    // conditions built on this need an explicit "No".
    return o(0).Value.get() && !o(1).Value.get();
}

void Habilitar(ControlArray<OptionButton>& o, bool si) {
    o(0).Enabled = si;
    o(1).Enabled = si;
}

// Both options off is how a question is left unanswered, a third state that the tests with Elegida
// and SoloNo tell apart from "No".
void Limpiar(ControlArray<OptionButton>& o) {
    o(0).Value = false;
    o(1).Value = false;
}

void Mostrar(TabSet& t, int tab, bool si) {
    t.SetTabVisible(tab, si);
    t.SetTabEnabled(tab, si);
}

// Closing a list also drops its selection, so no choice survives in a greyed list. Opening it
// keeps whatever was selected.
void Combo(ComboBox& c, bool abrir) {
    c.Enabled = abrir;
    c.BackColor = abrir ? vbWhite : vbButtonFace;
    if (!abrir) c.ListIndex = -1;
}

}  // namespace

// The non-liability or the exoneration answered "No": the tax of an agreement is typed again,
// and the questions they closed open again, the agreement's unanswered, as on a new return: the
// Amazon tab shown unless the benefit chosen has none, the tab of mining and hydrocarbons hidden
// with its questions closed unless one of them is answered "Si".
void Frm937::ReabrirPreguntas() {
    // This test needs the agreement's answer, so it must come before OptConvEstab is cleared
    // further down. While a return is loading the stored 113 is kept.
    if ((sGrab804 == "1" || Elegida(OptConvEstab, 1)) && !bEnCarga) txtValor(113).Text = "";
    const std::string codigo = CodigoBeneficio();
    // Benefits answered "Si" with code "1" or "2" leave the Amazon tab as it is; "Si" with "3", a
    // "No" or no answer show it.
    if (!Elegida(OptBeneficiosTrib, 1) || (codigo != "1" && codigo != "2")) Mostrar(SSTab2, 3, true);
    if (!Elegida(OptHidrocarburos, 1) && !Elegida(OptMineria, 1)) {
        // The tab is hidden yet left enabled, which is why the two calls are made apart and not
        // through Mostrar, which gives both the same value.
        SSTab2.SetTabVisible(2, false);
        SSTab2.SetTabEnabled(2, true);
        for (ControlArray<OptionButton>* o : {&OptHidrocarburos, &OptMineria}) {
            Limpiar(*o);
            Habilitar(*o, false);
        }
    }
    Habilitar(OptDonaciones, true);
    Label1(39).Enabled = true;
    Habilitar(OptConvEstab, true);
    Limpiar(OptConvEstab);
    Frame14.Enabled = true;
    // Unlike the agreement, the benefits question is only unlocked: an answer it already holds is
    // kept.
    Habilitar(OptBeneficiosTrib, true);
    Frame15.Enabled = true;
}

// A question that another answer closes: its "No" handled, left unanswered and locked, its
// caption or frame greyed.
void Frm937::CerrarPregunta(ControlArray<OptionButton>& grupo, void (Frm937::*click)(int), Control& rotulo) {
    (this->*click)(0);
    // Clearing and locking follow the "No" handler because that handler undoes what the answer had
    // opened. The question therefore ends unanswered, with its dependants closed as for a "No".
    Limpiar(grupo);
    Habilitar(grupo, false);
    rotulo.Enabled = false;
}

// Pairs each group with its handler through member pointers, so a new question needs just one row.
// A user's click goes through ResponderRegimen, while handlers that call one another do so
// directly.
void Frm937::EnlazarRegimenes() {
    struct Pregunta {
        ControlArray<OptionButton> Frm937::*grupo;
        void (Frm937::*click)(int);
    };
    constexpr Pregunta kPreguntas[] = {
        {&Frm937::OptDomiciliado, &Frm937::OptDomiciliado_Click},
        {&Frm937::OptInafectacion, &Frm937::OptInafectacion_Click},
        {&Frm937::OptDomFiscal, &Frm937::OptDomFiscal_Click},
        {&Frm937::OptZona, &Frm937::OptZona_Click},
        {&Frm937::OptContMonExt, &Frm937::OptContMonExt_Click},
        {&Frm937::optIns, &Frm937::optIns_Click},
        {&Frm937::OptDonaciones, &Frm937::OptDonaciones_Click},
        {&Frm937::OptHidrocarburos, &Frm937::OptHidrocarburos_Click},
        {&Frm937::OptMineria, &Frm937::OptMineria_Click},
        {&Frm937::OptItan, &Frm937::OptItan_Click},
        {&Frm937::OptItanAnexo, &Frm937::OptItanAnexo_Click},
        {&Frm937::OptITF, &Frm937::OptITF_Click},
        {&Frm937::OptRectifica, &Frm937::OptRectifica_Click},
        {&Frm937::OptTipoCont, &Frm937::OptTipoCont_Click},
        {&Frm937::OptConvEstab, &Frm937::OptConvEstab_Click},
        {&Frm937::OptBeneficiosTrib, &Frm937::OptBeneficiosTrib_Click},
        {&Frm937::OptReorganizacion, &Frm937::OptReorganizacion_Click},
        {&Frm937::OptUbicAmazonia, &Frm937::OptUbicAmazonia_Click},
        {&Frm937::OptLeyAmazonia, &Frm937::OptLeyAmazonia_Click},
    };
    // The handler's pointer is copied into each lambda, because the table is local to this method
    // and the clicks come after it has returned.
    for (const Pregunta& p : kPreguntas)
        (this->*p.grupo).Wire(&OptionButton::OnClick, [this, click = p.click](int Index) {
            ResponderRegimen(click, Index);
        });
    CmbZona.OnClick = [this] { CmbZona_Click(); };
    CmbZona.OnKeyPress = [this](int& KeyAscii) { CmbZona_KeyPress(KeyAscii); };
    CmbZona.OnValidate = [this](bool& Cancel) { CmbZona_Validate(Cancel); };
}

void Frm937::ResponderRegimen(void (Frm937::*click)(int), int Index) {
    // A handler that sets an option may raise another click. That inner click runs its own handler
    // and nothing else, so the check of 142 waits until the outermost answer has settled every
    // question it touches.
    if (respuestasEnCurso_) return (this->*click)(Index);
    respuestasEnCurso_ = true;
    try {
        (this->*click)(Index);
    } catch (...) {
        // Without this reset, a failed handler would leave the flag on, later clicks would pass
        // for inner ones, and Revisar142 would no longer run after an answer.
        respuestasEnCurso_ = false;
        throw;
    }
    respuestasEnCurso_ = false;
    if (!bEnCarga) Revisar142();
}

// Opens the box and marks it with the cyan background used for the boxes opened this way. The text
// is not touched.
void Frm937::AbrirAsistente(int casilla) {
    TextBox& t = txtValor(casilla);
    t.Enabled = true;
    t.BackColor = kColorCian;
}

// ---- domicile, non-liability, Amazon domicile, currency, derivatives -----------------------

void Frm937::OptDomiciliado_Click(int Index) {
    if (Index == 1) {
        sGrab807 = "1";
        for (Control* c : {static_cast<Control*>(&Frame12), static_cast<Control*>(&Frame14),
                           static_cast<Control*>(&Frame15)})
            c->Enabled = true;
        for (int l : {4, 6, 7, 47, 48, 49, 50}) Label1(l).Enabled = true;
        for (auto* o : {&OptTipoCont, &OptConvEstab, &OptBeneficiosTrib, &OptInafectacion})
            Habilitar(*o, true);
        // The Amazon tab appears only when the three questions are explicitly answered "No"; one
        // left blank is enough to keep it as it is.
        if (SoloNo(OptInafectacion) && SoloNo(OptTipoCont) && SoloNo(OptBeneficiosTrib))
            Mostrar(SSTab2, 3, true);
        Frame40.Enabled = true;
        Habilitar(OptReorganizacion, true);
        // The handler runs again for the answer already held, so that box 278, the date and the
        // list of types match it after the group is unlocked. With no answer nothing is run.
        if (Elegida(OptReorganizacion, 0))
            OptReorganizacion_Click(0);
        else if (Elegida(OptReorganizacion, 1))
            OptReorganizacion_Click(1);
        Calcular113();
        return;
    }
    sGrab807 = "0";
    // This must come first: its "No" branch unlocks the exoneration, agreement and benefits
    // questions and may show the Amazon tab, all of which the lines below close for a
    // non-domiciled taxpayer.
    OptInafectacion_Click(0);
    SSTab2.SetTabVisible(3, false);
    Frame12.Enabled = false;
    Frame14.Enabled = false;
    Frame15.Enabled = false;
    for (auto* o : {&OptTipoCont, &OptConvEstab, &OptBeneficiosTrib}) {
        (*o)(0).Value = true;
        Habilitar(*o, false);
    }
    Limpiar(OptContMonExt);
    for (int l : {4, 6, 7, 47, 48, 49, 50}) Label1(l).Enabled = false;
    // The "No" set in the loop above is taken off again, so the three questions finish locked and
    // unanswered.
    for (auto* o : {&OptTipoCont, &OptConvEstab, &OptBeneficiosTrib}) Limpiar(*o);
    if (!bEnCarga) txtValor(113).Text = "";
    Frame40.Enabled = false;
    // The "No" branch also empties the date and deletes the working rows of box 278, so locking
    // the question leaves no reorganisation data behind.
    OptReorganizacion_Click(0);
    Habilitar(OptReorganizacion, false);
    Limpiar(OptReorganizacion);
    Habilitar(OptInafectacion, false);
    Mostrar(SSTab2, 3, false);
    Calcular113();
}

void Frm937::OptInafectacion_Click(int Index) {
    // "Si" closes whatever a taxpayer not liable to the tax need not answer; any other index goes
    // to the "No" part below and opens it again.
    if (Index == 1) {
        Label1(33).Enabled = true;
        Combo(cboBaseLegalInafecta, true);
        OtrosSigueLista(cboBaseLegalInafecta);
        Descasilla(144);
        sGrab217 = "1";
        // The handler is called directly for its effects and the option is then set to "No", so
        // reorganisation stays answered, unlike the four questions closed by CerrarPregunta
        // further down.
        OptReorganizacion_Click(0);
        OptReorganizacion(0).Value = true;
        OptItan_Click(0);
        SSTab2.SetTabEnabled(4, false);
        SSTab2.SetTabEnabled(3, false);
        CerrarPregunta(OptTipoCont, &Frm937::OptTipoCont_Click, Frame12);
        CerrarPregunta(OptDonaciones, &Frm937::OptDonaciones_Click, Label1(39));
        CerrarPregunta(OptConvEstab, &Frm937::OptConvEstab_Click, Frame14);
        // Benefits must be closed after the agreement: the agreement's "No" handler unlocks the
        // benefits question and its list when the taxpayer is domiciled, and this call locks them
        // again.
        CerrarPregunta(OptBeneficiosTrib, &Frm937::OptBeneficiosTrib_Click, Frame15);
        OptITF_Click(0);
        OptITF(0).Value = true;
        Habilitar(OptITF, false);
        // Tabs 2 and 3 are closed only now because closing the agreement runs the "No" handlers of
        // hydrocarbons and mining, and those enable the two tabs. Placed earlier, this would be
        // undone.
        SSTab1.SetTabEnabled(2, false);
        SSTab1.SetTabEnabled(3, false);
        LimpiarCasillas({137, 138, 139, 505, 146, 180});
        SSTab1.SetTabEnabled(4, false);
        for (int t : {1, 2, 3, 4, 7, 8, 9}) SSTab4.SetTabEnabled(t, false);
        Frame5.Enabled = false;
        // Repeated at the end for the same reason: the agreement's "No" handler shows the Amazon
        // tab.
        Mostrar(SSTab2, 3, false);
        Calcular113();
        return;
    }
    sGrab217 = "0";
    Label1(33).Enabled = false;
    Combo(cboBaseLegalInafecta, false);
    OtrosSigueLista(cboBaseLegalInafecta);
    Descasilla(222);
    // Runs while the agreement still holds its answer, which ReabrirPreguntas needs to decide
    // whether 113 is emptied, and then clears it.
    ReabrirPreguntas();
    Habcasilla(144);
    Habilitar(OptTipoCont, true);
    Frame12.Enabled = true;
    SSTab2.SetTabEnabled(4, true);
    Habilitar(OptITF, true);
    for (int t : {2, 3, 4}) SSTab1.SetTabEnabled(t, true);
    for (int t : {1, 2, 3, 4, 7, 8, 9}) SSTab4.SetTabEnabled(t, true);
    Frame5.Enabled = true;
    Calcular113();
}

void Frm937::OptDomFiscal_Click(int Index) {
    const bool si = Index == 1;
    sGrab860 = si ? "1" : "0";
    // Without a fiscal domicile there the location no longer applies, so the shared value and the
    // box are emptied together; Form_Activate would otherwise copy the shared one back.
    if (!si) {
        run_.gsUbigeo = "";
        TxtUbigeo.Text = "";
    }
    Frame22.Enabled = si;
    Frame23.Enabled = si;
    Label1(13).Enabled = si;
    // The zone is cleared with either answer, and the location picker stays shut until
    // OptZona_Click runs for a new choice.
    Limpiar(OptZona);
    CmdZona1.Enabled = false;
    Habilitar(OptZona, si);
    for (int l : {14, 20, 18, 19, 22, 24, 23}) Label1(l).Enabled = si;
    // "No" empties and locks the registry boxes, while "Si" keeps their text, so data loaded
    // earlier survives.
    for (TextBox* t : {&TxtOfReg, &TxtFicha, &TxtFolio, &TxtAsiento, &TxtActFijAmazonia}) {
        if (!si) t->Text = "";
        Conmutar(*t, si);
        t->Locked = !si;
    }
    if (si) {
        // With benefit "3" and OptLeyAmazonia on "Si", only zone option 0 is left to choose;
        // option 1 is cleared and locked although the group was enabled above.
        if (CodigoBeneficio() == "3" && Elegida(OptLeyAmazonia, 1)) {
            OptZona(1).Value = false;
            OptZona(1).Enabled = false;
        } else {
            OptZona(1).Enabled = true;
        }
    }
    Calcular113();
}

void Frm937::OptZona_Click(int Index) {
    if (Index == 0 || Index == 1) {
        // A zone chosen (in place of the other or of none: a chosen option raises no click) keeps
        // the location held only when it takes it; a location of the other zone, or typed with no
        // zone, that it does not take is dropped.
        if (!bEnCarga && !UbigeoEnLista(Base(), run_.gsUbigeo, Index == 0 ? "1" : "2")) run_.gsUbigeo = "";
        // The stored value and the list key differ by one: option 0 is stored as "0" and checked
        // against list "1", option 1 is stored as "1" and checked against list "2".
        sGrab811 = Index == 0 ? "0" : "1";
        TxtUbigeo.Text = run_.gsUbigeo;
        CmdZona1.Enabled = true;
    }
    Calcular113();
    if (!bEnCarga) RefrescarPor();
}

// ---- Amazon regime -------------------------------------------------------------------------

void Frm937::RegimenAmazonia(bool abrir) {
    for (Control* c : {static_cast<Control*>(&Frame20), static_cast<Control*>(&Frame28),
                       static_cast<Control*>(&Frame22), static_cast<Control*>(&Frame23),
                       static_cast<Control*>(&OptDomFiscal(0)), static_cast<Control*>(&OptDomFiscal(1))})
        c->Enabled = abrir;
    for (int l : {13, 14, 20, 18, 19, 22, 24, 23}) Label1(l).Enabled = abrir;
    // The domicile answer is cleared on opening as well as on closing, so opening the regime
    // starts the chain again: domicile, then zone, then location.
    Limpiar(OptDomFiscal);
    for (TextBox* t : {&TxtOfReg, &TxtFicha, &TxtFolio, &TxtAsiento, &TxtActFijAmazonia}) {
        if (!abrir) t->Text = "";
        Conmutar(*t, abrir);
    }
    // The zone follows the fiscal domicile, which is to be answered again.
    Limpiar(OptZona);
    Habilitar(OptZona, false);
    CmdZona1.Enabled = false;
}

void Frm937::OptUbicAmazonia_Click(int Index) {
    if (Index == 1) {
        // The two Amazon questions exclude each other: "Si" here clears and locks OptLeyAmazonia
        // and opens the regime's boxes.
        sGrab809 = "1";
        Limpiar(OptLeyAmazonia);
        Habilitar(OptLeyAmazonia, false);
        Label1(12).Enabled = false;
        Frame19.Enabled = false;
        RegimenAmazonia(true);
        if (!bEnCarga) TxtUbigeo.Text = "";
    } else if (Index == 0) {
        // "No" only gives the other question back. The regime's boxes stay as they are, since
        // OptLeyAmazonia may still need them.
        sGrab809 = "0";
        Habilitar(OptLeyAmazonia, true);
        Label1(12).Enabled = true;
        Frame19.Enabled = true;
    } else {
        sGrab809 = "";
        Calcular113();
        return;
    }
    Calcular113();
}

void Frm937::OptLeyAmazonia_Click(int Index) {
    if (Index == 1) {
        sGrab810 = "1";
        Frame21.Enabled = false;
        Label1(17).Enabled = false;
        Limpiar(OptUbicAmazonia);
        Habilitar(OptUbicAmazonia, false);
        RegimenAmazonia(true);
        if (!bEnCarga) TxtUbigeo.Text = "";
    } else if (Index == 0) {
        // "No" here does more than in OptUbicAmazonia_Click: besides unlocking the other question
        // it drops the location and closes the whole regime.
        sGrab810 = "0";
        Frame21.Enabled = true;
        Label1(17).Enabled = true;
        Habilitar(OptUbicAmazonia, true);
        run_.gsUbigeo = "";
        TxtUbigeo.Text = "";
        RegimenAmazonia(false);
        // The frontier-zone industry is never located in the Amazon.
        if (CodigoBeneficio() == "3") {
            OptUbicAmazonia(0).Value = true;
            OptUbicAmazonia(1).Value = false;
            // Undoes the unlocking made a few lines above, so with benefit "3" the other question
            // stays on "No" and can't be changed.
            Habilitar(OptUbicAmazonia, false);
        }
    } else {
        sGrab810 = "";
    }
    Calcular113();
}

void Frm937::CmbZona_Click() {
    AjustarAnchoCombo(*this, CmbZona, 40);
    // The zone's code is the last two characters of the item: one that ends in "07" puts 07 in box
    // 209. Items must keep that ending.
    txtValor(209).Text = Right(CmbZona.Text.get(), 2);
}

void Frm937::CmbZona_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab(run_, "TAB");
}

void Frm937::CmbZona_Validate(bool& Cancel) {
    // Cancel keeps the focus in the list until its text is one of the zones offered.
    if (!ZonaEnLista()) Cancel = true;
}

void Frm937::OptContMonExt_Click(int Index) {
    const bool si = Index == 1;
    OptDecPagMonExt(2).Enabled = si;
    OptDecPagMonExt(1).Enabled = si;
    // "No" also clears the two dependent options, so that no answer stays behind in a locked pair.
    if (!si) {
        OptDecPagMonExt(2).Value = false;
        OptDecPagMonExt(1).Value = false;
    }
}

void Frm937::optIns_Click(int Index) {
    // Only "No" clears the chosen system; "Si" opens the frame and keeps what was selected.
    if (Index == 0) Limpiar(optSistema);
    fraArrPer.Enabled = Index == 1;
}

// ---- donations, hydrocarbons, mining, ITAN, ITF --------------------------------------------

void Frm937::OptDonaciones_Click(int Index) {
    if (Index == 1) {
        AbrirAsistente(227);
        Label1(37).Enabled = true;
        return;
    }
    Descasilla(227);
    // The saved donation boxes go only on the user's answer, never while loading or on a sent
    // return.
    if (!bEnCarga && !bHistorico) {
        // Deletes boxes 250 to 264 and 510 to 519, both ends included, for this return alone.
        // CASILLA is compared as a number, so 1000 is not taken as lying between 250 and 264 as it
        // could be in text order.
        const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
        EjecutarSQL(run_,
                    "DELETE FROM " + std::string(kTablaDet) + clave.donde +
                        " AND ((val(CASILLA) >= 250 AND val(CASILLA) <= 264)"
                        " OR (val(CASILLA) >= 510 AND val(CASILLA) <= 519))",
                    clave.valores);
    }
    Label1(37).Enabled = false;
    // The working table of donations is emptied on every "No", outside the condition above, so it
    // also happens while a return is loading.
    EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaF951Donac));
}

// Shared by the "Si" of hydrocarbons and of mining, neither of which goes together with a tax
// benefit: the question ends locked and unanswered, with its list and box 201 closed.
void Frm937::CerrarBeneficios() {
    Label1(6).Enabled = false;
    Limpiar(OptBeneficiosTrib);
    Habilitar(OptBeneficiosTrib, false);
    Label1(9).Enabled = false;
    Combo(cboBeneficiosTrib, false);
    OtrosSigueLista(cboBeneficiosTrib);
    Descasilla(201);
}

void Frm937::OptHidrocarburos_Click(int Index) {
    if (Index == 1) {
        for (int c : {275, 276, 277}) Habcasilla(c);
        for (int l : {40, 42, 38}) Label1(l).Enabled = true;
        // Mining is closed through its own "No" branch, which calls no handler back, so the two
        // can't recurse. That branch also enables hydrocarbons and tabs 2 and 3 of SSTab1, hence
        // the order of the lines below.
        OptMineria_Click(0);
        Label1(44).Enabled = false;
        Habilitar(OptMineria, false);
        Limpiar(OptMineria);
        SSTab3.SetTabVisible(4, false);
        SSTab3.SetTabVisible(5, true);
        CerrarBeneficios();
        // Has to follow the mining call, which enables this tab. Tab 3 stays open with
        // hydrocarbons, whereas mining closes both.
        SSTab1.SetTabEnabled(2, false);
        return;
    }
    for (int c : {275, 276, 277}) Descasilla(c);
    for (int l : {40, 42, 38}) Label1(l).Enabled = false;
    // "No" gives mining back to the user, which is how it opens after the agreement is answered
    // "Si" and leaves it locked.
    Habilitar(OptMineria, true);
    Label1(44).Enabled = true;
    SSTab3.SetTabVisible(5, false);
    SSTab1.SetTabEnabled(2, true);
}

void Frm937::OptMineria_Click(int Index) {
    if (Index == 1) {
        Habcasilla(228);
        Habcasilla(238);
        Label1(43).Enabled = true;
        Label11.Enabled = true;
        // Mirror of the hydrocarbons case: its "No" branch enables mining and tab 2, so the
        // locking of hydrocarbons and the closing of tabs 2 and 3 come afterwards.
        OptHidrocarburos_Click(0);
        Label1(41).Enabled = false;
        Habilitar(OptHidrocarburos, false);
        Limpiar(OptHidrocarburos);
        SSTab3.SetTabVisible(4, true);
        SSTab3.SetTabVisible(5, false);
        CerrarBeneficios();
        SSTab1.SetTabEnabled(2, false);
        SSTab1.SetTabEnabled(3, false);
        return;
    }
    Descasilla(228);
    Descasilla(238);
    Label11.Enabled = false;
    Label1(43).Enabled = false;
    Label1(41).Enabled = true;
    Habilitar(OptHidrocarburos, true);
    SSTab3.SetTabVisible(4, false);
    SSTab1.SetTabEnabled(2, true);
    SSTab1.SetTabEnabled(3, true);
}

void Frm937::OptItan_Click(int Index) {
    if (Index == 1) {
        Label1(68).Enabled = true;
        Habilitar(OptItanAnexo, true);
        AbrirAsistente(126);
        AbrirAsistente(131);
        return;
    }
    Label1(68).Enabled = false;
    // The annex question depends on this one, so "No" locks and clears it together with its two
    // payment boxes.
    Habilitar(OptItanAnexo, false);
    Limpiar(OptItanAnexo);
    for (int i : {0, 1}) {
        chkItanPagos(i).Enabled = false;
        chkItanPagos(i).Value = vbUnchecked;
    }
    Descasilla(279);
    // Both kinds of rows, '7' and '9', go here, while each answer to the annex question deletes
    // just one of them.
    EjecutarSQL(run_,
                "DELETE FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = '7' OR TIPO_ASIST = '9'");
    Descasilla(126);
    Descasilla(131);
}

void Frm937::OptItanAnexo_Click(int Index) {
    if (Index == 1) {
        // The annex answers are alternatives: "Si" closes 279 and 131 and deletes the '9' rows,
        // "No" closes 126 and deletes the '7' rows. Rows of the other TIPO_ASIST values are left
        // alone.
        Descasilla(279);
        Label1(67).Enabled = true;
        chkItanPagos(0).Enabled = true;
        chkItanPagos(1).Enabled = true;
        EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = '9'");
        Descasilla(131);
        return;
    }
    Habcasilla(279);
    Label1(67).Enabled = false;
    for (int i : {0, 1}) {
        chkItanPagos(i).Enabled = false;
        chkItanPagos(i).Value = vbUnchecked;
    }
    EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = '7'");
    Descasilla(126);
    // Opened after the closings so that 131 is the box left for entry when there is no annex.
    AbrirAsistente(131);
}

void Frm937::OptITF_Click(int Index) {
    if (Index == 1) {
        // The ITF boxes open for a return that is not a rectification, or for one with the ITF
        // ticked. A rectification of the income tax alone leaves them closed even with "Si", as
        // does an unanswered OptRectifica.
        if (Elegida(OptRectifica, 0) || (ChkITF.Value == vbChecked && Elegida(OptRectifica, 1))) {
            SSTab1.SetTabEnabled(6, true);
            for (int c : {155, 156, 163, 164, 143, 181}) Habcasilla(c);
            // The amounts worked out from them open as on a new return, whatever "No" closed.
            for (int c : {157, 158, 159, 160}) Habcasilla(c);
        }
        return;
    }
    // Whether there were amounts is noted before the boxes are closed below, since their text
    // can't be relied on afterwards.
    const bool habia = !Trim(txtValor(155).Text.get()).empty() || !Trim(txtValor(156).Text.get()).empty();
    for (int c : {155, 156, 157, 158, 159, 160, 163, 164, 143}) Descasilla(c);
    LimpiarCasillas({161, 565, 165});
    Descasilla(181);
    if (habia && Elegida(OptRectifica, 0)) run_.desktop->SetMousePointer(vbDefault);
    SSTab1.SetTabEnabled(6, false);
}

// ---- rectification -------------------------------------------------------------------------

void Frm937::OptRectifica_Click(int Index) {
    auto itf = [this](bool si) {
        for (Control* c : {static_cast<Control*>(&Frame27), static_cast<Control*>(&Label1(27)),
                           static_cast<Control*>(&OptITF(0)), static_cast<Control*>(&OptITF(1))})
            c->Enabled = si;
    };
    auto balance = [this](bool si) {
        for (Control* c : {static_cast<Control*>(&Label1(25)), static_cast<Control*>(&OptActEco(0)),
                           static_cast<Control*>(&OptActEco(1)), static_cast<Control*>(&Frame4)})
            c->Enabled = si;
    };
    // A rectification first closes the ITF question, its tab and the balance controls, and offers
    // the two ticks that say which tax is being rectified. The reminder is not shown while a
    // return loads.
    if (Index == 1) {
        sGrab805 = "1";
        if (!bEnCarga)
            run_.desktop->MsgBox(
                "Recuerde que debe consignar información en todas las casillas, inclusive aquellas que no "
                "está "
                "rectificando.\nEn caso se determine un mayor porcentaje o coeficiente para los pagos a "
                "cuenta "
                "mensuales, de ser el caso deberá regularizar el pago.",
                vbExclamation + vbOKOnly, Caption.get());
        ChkRenta.Enabled = true;
        ChkITF.Enabled = true;
        itf(false);
        SSTab1.SetTabEnabled(6, false);
        balance(false);
        return;
    }
    // An index that is neither "Si" nor "No" changes nothing, not even the stored answer.
    if (Index != 0) return;
    sGrab805 = "0";
    ChkRenta.Enabled = false;
    ChkITF.Enabled = false;
    // The ticks only mean something in a rectification, so they are removed before the tabs below
    // are worked out.
    ChkRenta.Value = vbUnchecked;
    ChkITF.Value = vbUnchecked;
    itf(true);
    SSTab1.SetTabEnabled(1, true);
    // The same rule as in the mining and hydrocarbons handlers, needed because this "No" reopens
    // the tabs: hydrocarbons keep tab 2 closed and tab 3 open, mining keeps both closed, and with
    // neither both open.
    SSTab1.SetTabEnabled(2, !Elegida(OptMineria, 1) && !Elegida(OptHidrocarburos, 1));
    SSTab1.SetTabEnabled(3, !Elegida(OptMineria, 1));
    SSTab1.SetTabEnabled(5, true);
    for (int t : {1, 3, 4}) SSTab2.SetTabEnabled(t, true);
    ActivarPagoRenta(true);
    // The ITF part opens again only if that question was already "Si"; ChkITF has just been
    // unticked, so it is the "No" to rectification that opens tab 6.
    if (Elegida(OptITF, 1)) {
        ActivarPagoITF(true);
        if (Elegida(OptRectifica, 0) || (ChkITF.Value == vbChecked && Elegida(OptRectifica, 1)))
            SSTab1.SetTabEnabled(6, true);
    }
    balance(true);
}

// ---- total exoneration ---------------------------------------------------------------------

void Frm937::OptTipoCont_Click(int Index) {
    if (Index == 1) {
        sGrab803 = "1";
        Label1(28).Enabled = true;
        Combo(cboBaseLegalExonera, true);
        OtrosSigueLista(cboBaseLegalExonera);
        SSTab2.SetTabVisible(3, false);
        OptInafectacion(0).Value = true;
        // "No" is set and then taken off, so the non-liability question ends unanswered and
        // locked: it and a total exoneration exclude each other.
        Limpiar(OptInafectacion);
        Habilitar(OptInafectacion, false);
        CerrarPregunta(OptDonaciones, &Frm937::OptDonaciones_Click, Label1(39));
        // Closed before the benefits, as its "No" handler can unlock them. That handler also shows
        // the Amazon tab, so the tab is hidden again after these calls.
        CerrarPregunta(OptConvEstab, &Frm937::OptConvEstab_Click, Frame14);
        CerrarPregunta(OptBeneficiosTrib, &Frm937::OptBeneficiosTrib_Click, Frame15);
        Mostrar(SSTab2, 3, false);
        FrameArrastre2005.Visible = false;
        if (!bEnCarga) txtValor(610).Text = "0";
        Calcular113();
        return;
    }
    sGrab803 = "0";
    Label1(28).Enabled = false;
    Combo(cboBaseLegalExonera, false);
    OtrosSigueLista(cboBaseLegalExonera);
    Label1(15).Enabled = false;
    // Needs the agreement's answer as it stood, and clears it afterwards. The non-liability
    // question is then unlocked without an answer.
    ReabrirPreguntas();
    Habilitar(OptInafectacion, true);
    Calcular113();
}

// ---- stability agreement and tax benefits --------------------------------------------------

void Frm937::OptConvEstab_Click(int Index) {
    // Asks for a domiciled taxpayer and an explicit "No" to non-liability, to exoneration and to
    // the question passed in; one unanswered question is enough to make it false.
    auto amazonia = [this](const ControlArray<OptionButton>& otra) {
        return Elegida(OptDomiciliado, 1) && !Elegida(OptDomiciliado, 0) && SoloNo(OptInafectacion) &&
               SoloNo(OptTipoCont) && SoloNo(otra);
    };
    if (Index == 1) {
        sGrab804 = "1";
        Habcasilla(224);
        for (int l : {46, 30, 31}) Label1(l).Enabled = true;
        Frame16.Enabled = true;
        Frame32.Enabled = true;
        Habilitar(OptContMonExt, true);
        SSTab2.SetTabVisible(3, false);
        if (!bEnCarga) Calcular505_138y139();
        // The agreement's tax is typed by the user, so 113 starts empty, except under a total
        // exoneration or while loading, when the stored amount must stay.
        if (sGrab803 != "1" && !Elegida(OptTipoCont, 1) && !bEnCarga) txtValor(113).Text = "";
        // The agreement brings in the hydrocarbons question, unanswered, with mining locked behind
        // it; a "No" to hydrocarbons is what unlocks mining.
        Habilitar(OptHidrocarburos, true);
        Limpiar(OptHidrocarburos);
        SSTab3.SetTabVisible(5, false);
        Label1(44).Enabled = false;
        Habilitar(OptMineria, false);
        Limpiar(OptMineria);
        SSTab3.SetTabVisible(4, false);
        Mostrar(SSTab2, 2, true);
        Mostrar(SSTab2, 3, false);
        OptBeneficiosTrib_Click(0);
        // An agreement rules out the tax benefits: their "No" effects are applied, then the
        // question is left blank and locked.
        Limpiar(OptBeneficiosTrib);
        Habilitar(OptBeneficiosTrib, false);
        if (!bEnCarga) txtValor(610).Text = "0";
        Calcular113();
        return;
    }
    // An index other than the two answers leaves sGrab804 and the controls alone and only works
    // out 113 again.
    if (Index != 0) {
        Calcular113();
        return;
    }
    sGrab804 = "0";
    Descasilla(224);
    for (int l : {46, 30, 31}) Label1(l).Enabled = false;
    Frame16.Enabled = false;
    Frame32.Enabled = false;
    Habilitar(OptContMonExt, false);
    Limpiar(OptContMonExt);
    // These two options hang from the currency question just cleared, so they are closed with it.
    for (int i : {2, 1}) {
        OptDecPagMonExt(i).Enabled = false;
        OptDecPagMonExt(i).Value = false;
    }
    if (amazonia(OptBeneficiosTrib)) Mostrar(SSTab2, 3, true);
    if (!bEnCarga) Calcular505_138y139();
    OptHidrocarburos_Click(0);
    Label1(41).Enabled = false;
    Habilitar(OptHidrocarburos, false);
    Limpiar(OptHidrocarburos);
    SSTab3.SetTabVisible(5, false);
    OptMineria_Click(0);
    Label1(44).Enabled = false;
    Habilitar(OptMineria, false);
    Limpiar(OptMineria);
    SSTab3.SetTabVisible(4, false);
    SSTab2.SetTabEnabled(2, false);
    SSTab2.SetTabVisible(2, false);
    Mostrar(SSTab2, 3, true);
    Label1(6).Enabled = true;
    // The benefits are first reset and locked; the block below unlocks them only for a domiciled
    // taxpayer. A caller that wants them shut must therefore lock them after this handler.
    OptBeneficiosTrib_Click(0);
    Limpiar(OptBeneficiosTrib);
    Habilitar(OptBeneficiosTrib, false);
    Label1(9).Enabled = true;
    if (Elegida(OptDomiciliado, 1)) {
        Habilitar(OptBeneficiosTrib, true);
        Combo(cboBeneficiosTrib, true);
        OtrosSigueLista(cboBeneficiosTrib);
    }
    Calcular113();
}

void Frm937::OptBeneficiosTrib_Click(int Index) {
    if (Index == 1) {
        Label1(9).Enabled = true;
        Combo(cboBeneficiosTrib, true);
        OtrosSigueLista(cboBeneficiosTrib);
        // Code "1" is the benefit without an Amazon tab; any other, or none chosen yet, shows it.
        Mostrar(SSTab2, 3, CodigoBeneficio() != "1");
    } else if (Index == 0) {
        Label1(9).Enabled = false;
        Combo(cboBeneficiosTrib, false);
        OtrosSigueLista(cboBeneficiosTrib);
        // If the conditions are not met the tab is left as it is, not hidden, so a caller that
        // needs it hidden does that itself.
        if (CondicionesAmazonia()) Mostrar(SSTab2, 3, true);
    }
    Calcular113();
    // Left out while loading, when the answers are still being put in place.
    if (!bEnCarga) RefrescarPor();
}

// ---- company reorganisation ----------------------------------------------------------------

void Frm937::OptReorganizacion_Click(int Index) {
    // "Si" opens box 278, the date and the type together; "No" closes and empties the three.
    // Another index changes nothing.
    if (Index == 1) {
        AbrirAsistente(278);
        mkeFechaReorganiza.Enabled = true;
        mkeFechaReorganiza.BackColor = vbWhite;
        Combo(cboTipoReorganizacion, true);
        for (int l : {63, 64, 65}) Label1(l).Enabled = true;
    } else if (Index == 0) {
        TextBox& t = txtValor(278);
        t.Enabled = false;
        t.Text = "";
        t.BackColor = vbButtonFace;
        // The detail behind box 278 is deleted with the amount, or it would remain in the working
        // table after the box was emptied.
        EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaF943Reoemp) + " WHERE casilla = '278'");
        mkeFechaReorganiza.Enabled = false;
        mkeFechaReorganiza.BackColor = vbButtonFace;
        // The blank date is the mask with its underscores, so code that looks for an unfilled date
        // has to compare with this text and not with an empty one.
        mkeFechaReorganiza.Text = "__/__/____";
        Combo(cboTipoReorganizacion, false);
        for (int l : {63, 64, 65}) Label1(l).Enabled = false;
    }
}

}  // namespace qz
