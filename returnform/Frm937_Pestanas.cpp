// The tabs of the return form (help topics, the frames of the chosen chart, the first box of each
// tab, the trial-balance and non-domiciled grids, the debt boxes, the identification check on
// leaving the identification tab) and its window events (activation, status bar, help key).
#include <array>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/MDIFrm.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

// Help topics by tab.
constexpr std::array<int, 7> kAyudaSSTab1 = {1043, 1034, 1045, 1032, 1033, 1047, 1046};
// The position in the table is the tab index, so tab 3 of SSTab4 gives 1042. Moving or adding a
// tab means changing the table in the same order.
constexpr std::array<int, 10> kAyudaSSTab4 = {1049, 1054, 1052, 1042, 1044, 1048, 1031, 1050, 1051, 1053};
constexpr int kAyudaIdentificacion = 1043;
constexpr int kAyudaSSTab6 = 1050, kAyudaSSTab7 = 1051;
// SSTab4 of a sent return after a click: its general data and its non-domiciled list.
constexpr int kAyudaGeneralEnviada = 1038, kAyudaNoDomiciliadosEnviada = 1036;

// SSTab3: assets and liabilities by chart, the other sub-tabs alike for both.
int AyudaSSTab3(int tab, bool primerPlan) {
    // Only the first two sub-tabs depend on the chart: sub-tab 1 gives 1040 for the first chart
    // and 1056 for the other. Sub-tab 4 and later ones share 1039.
    switch (tab) {
        case 0:
            return primerPlan ? 1035 : 1055;
        case 1:
            return primerPlan ? 1040 : 1056;
        case 2:
            return 1037;
        case 3:
            return 1036;
        default:
            return 1039;
    }
}

// Looks a tab up in its table and answers 0 for an index outside it. With the seven entries of
// SSTab1, tab 6 gives 1046, while -1 and 7 give 0; the range is tested before the cast, which
// would turn -1 into a huge index.
template <std::size_t N>
int AyudaDe(const std::array<int, N>& tabla, int tab) {
    return tab >= 0 && tab < static_cast<int>(N) ? tabla[static_cast<std::size_t>(tab)] : 0;
}

}  // namespace

// Each handler holds a plain pointer to this form, so it may run only while the form exists.
// SSTab6 and SSTab7 have no focus handler, and their topics are set by a click alone.
void Frm937::EnlazarPestanas() {
    SSTab1.OnClick = [this](int previo) { SSTab1_Click(previo); };
    SSTab1.OnGotFocus = [this] { SSTab1_GotFocus(); };
    SSTab2.OnClick = [this](int previo) { SSTab2_Click(previo); };
    SSTab2.OnGotFocus = [this] { SSTab2_GotFocus(); };
    SSTab3.OnClick = [this](int previo) { SSTab3_Click(previo); };
    SSTab3.OnGotFocus = [this] { SSTab3_GotFocus(); };
    SSTab4.OnClick = [this](int previo) { SSTab4_Click(previo); };
    SSTab4.OnGotFocus = [this] { SSTab4_GotFocus(); };
    SSTab6.OnClick = [this](int previo) { SSTab6_Click(previo); };
    SSTab7.OnClick = [this](int previo) { SSTab7_Click(previo); };
    OnActivate = [this] { Form_Activate(); };
    OnClick = [this] { Form_Click(); };
    OnGotFocus = [this] { Form_GotFocus(); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    // The help key reaches the form whichever control has the focus.
    KeyPreview = true;
    OnKeyDown = [this](int& tecla, int shift) { Form_KeyDown(tecla, shift); };
}

// ---- tabs ---------------------------------------------------------------------------------

void Frm937::BloquearPlan() {
    // The chart is locked only on a new return and once one of the two is chosen. With neither
    // chosen it stays open, since locking it then would leave the user without a way to answer.
    if (iAccion != 0 || (!OptPlan(1).Value && !OptPlan(2).Value)) return;
    FraPlan.Enabled = false;
    OptPlan(1).Enabled = false;
    OptPlan(2).Enabled = false;
}

void Frm937::SSTab1_Click(int /*PreviousTab*/) {
    Desktop& desk = *run_.desktop;
    for (int i = 0; i < 3; ++i) desk.DoEvents();
    // Tab is read after the pending events have run, so the topic and the check below follow the
    // tab that is current by then, not the one at the moment of the click.
    HelpContextID = AyudaDe(kAyudaSSTab1, SSTab1.Tab);
    if (SSTab1.Tab != 0) {
        BloquearPlan();
        // A missing answer brings the identification tab back, which runs this again for it.
        if (!ValidaContForm1()) return;
    }
    for (int i = 0; i < 2; ++i) desk.DoEvents();
}

void Frm937::SSTab1_GotFocus() {
    Desktop& desk = *run_.desktop;
    BusyPointer reloj(&desk);
    // Enter must press "&Nuevo" only on the non-domiciled page, so the default is taken off here
    // and set again by SSTab4_GotFocus when that page is current.
    cmdNoDomic(0).Default = false;
    // The first focus only clears the flag; from the second one on, box 126 and then the debt
    // figures are worked out again each time the focus comes back to the tabs.
    if (!bPrimerFoco) {
        Calcular126(126);
        Calcular505_138y139();
    }
    bPrimerFoco = false;
    desk.DoEvents();

    const bool primerPlan = OptPlan(1).Value;
    const int tab = SSTab1.Tab;
    if (tab == 0) {
        // Frame 1 belongs to the first chart and frame 9 to the other. While no chart is chosen
        // primerPlan is false, so frame 9 is the one shown.
        frame1(1).Visible = primerPlan;
        frame1(9).Visible = !primerPlan;
        frame1(2).Visible = true;
        frame1(4).Visible = true;
        HelpContextID = kAyudaIdentificacion;
    } else if (tab >= 1 && tab <= 6) {
        BloquearPlan();
        // When the income-tax condition holds and an answer is missing, the handler stops before
        // it moves the focus or opens a list on the tab. The chart has already been locked by
        // then.
        if (CondicionRenta() && !ValidaContForm1()) return;
        switch (tab) {
            case 1: {
                // The frames of the chart chosen, each one shown again so that it is redrawn.
                Frame& activo = frame1(primerPlan ? 1 : 9);
                Frame& pasivo = frame1(primerPlan ? 6 : 5);
                // The frames go in pairs, 1 with 6 for the first chart and 9 with 5 for the other.
                // The pair not chosen is hidden before the chosen one is shown, so that the two
                // charts are not on view together.
                frame1(primerPlan ? 9 : 1).Visible = false;
                frame1(primerPlan ? 5 : 6).Visible = false;
                for (Frame* fr : {&activo, &pasivo, &frame1(7)}) {
                    fr->Visible = false;
                    fr->Visible = true;
                }
                txtValor(primerPlan ? 300 : 359).SetFocus();
                desk.DoEvents();
                HelpContextID = AyudaDe(kAyudaSSTab1, 1);
                desk.DoEvents();
                SSTab3.SetFocus();
                desk.DoEvents();
                try {
                    // The trial balance is read again from its working table on each visit. If the
                    // query fails, the list is closed and the error shown, and the rest of the tab
                    // goes on working.
                    EnlazarLista(dtaBalanceAPP, grdBalanceAPP,
                                 "SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
                } catch (const DbError& e) {
                    dtaBalanceAPP.Close();
                    MostrarErrorSQL(run_, e);
                }
                break;
            }
            case 2:
                frame1(2).Visible = true;
                txtValor(103).SetFocus();
                HelpContextID = AyudaDe(kAyudaSSTab1, 2);
                break;
            case 3:
                if (frame1(3).Visible && txtValor(123).Enabled) txtValor(123).SetFocus();
                HelpContextID = AyudaDe(kAyudaSSTab1, 3);
                break;
            case 4:
                // This recomputes the debt boxes, so it comes before the clearing below; in the
                // other order the recomputation could fill again what a rectification of the ITF
                // alone must leave empty.
                CasillasDeuda();
                HelpContextID = AyudaDe(kAyudaSSTab1, 4);
                // A rectification of the ITF alone leaves the income-tax debt empty.
                if (OptRectifica(1).Value && ChkRenta.Value != vbChecked)
                    LimpiarCasillas({137, 138, 139, 142, 505, 146, 141, 144, 145, 180});
                break;
            case 5:
                desk.DoEvents();
                HelpContextID = AyudaDe(kAyudaSSTab1, 5);
                desk.DoEvents();
                SSTab4.SetFocus();
                if (TxtNombreA.Enabled) TxtNombreA.SetFocus();
                break;
            // Tab 6 has no step of its own here; its topic, 1046, comes from SSTab1_Click.
            default:
                break;
        }
    }
}

// Recomputes first, because which boxes open depends on the new values of 138 and 139. The focus
// then goes to the first enabled box in the order 137, 141, 144, 145, and stays where it was if
// none is enabled.
void Frm937::CasillasDeuda() {
    Calcular505_138y139();
    AbrirCasillasDeuda();
    for (int c : {137, 141, 144, 145})
        if (txtValor(c).Enabled) {
            txtValor(c).SetFocus();
            break;
        }
}

void Frm937::AbrirCasillasDeuda() {
    auto abrir = [&](int c) { Conmutar(txtValor(c), true); };
    // Closing a box also empties it, so no amount remains in a box the user can't reach. Opening
    // one leaves its text alone.
    auto cerrar = [&](int c) {
        txtValor(c).Text = "";
        Conmutar(txtValor(c), false);
    };
    // True for a rectification that leaves out the income tax. In that case 137 is not opened
    // below, though a rule that closes it still applies.
    const bool soloITF = OptRectifica(1).Value && ChkRenta.Value != vbChecked;
    if (OptMineria(1).Value) {
        // With mining, 137 follows box 138: an amount of 500 opens it and 0 empties and closes it.
        // Box 141 opens and 145 closes whatever the amount.
        if (Val(FormatText(txtValor(138).Text.get(), "#############")) != 0) {
            if (!soloITF) abrir(137);
        } else {
            cerrar(137);
        }
        cerrar(145);
        abrir(141);
    } else if (ValorCasilla(139) <= 0) {
        // The comparison is on the text, so 137 closes only when both boxes read exactly "0". With
        // "0" in 138 and "-350" in 139 it opens.
        if (txtValor(138).Text.get() != "0" || txtValor(139).Text.get() != "0") {
            if (!soloITF) abrir(137);
        } else {
            cerrar(137);
        }
        if (OptHidrocarburos(1).Value) {
            cerrar(145);
            abrir(141);
        } else {
            cerrar(141);
            cerrar(145);
        }
    } else {
        // A positive 139, such as 250, closes 137 and opens 141 and 145, unless the return is a
        // rectification without the income tax; then those two stay as they were.
        cerrar(137);
        if (OptRectifica(0).Value || ChkRenta.Value == vbChecked) {
            abrir(141);
            abrir(145);
        }
    }
}

void Frm937::SSTab2_Click(int /*PreviousTab*/) {
    if (SSTab2.Tab != 0) BloquearPlan();
}

void Frm937::SSTab2_GotFocus() {
    HelpContextID = kAyudaIdentificacion;
    // The argument stands for the previous tab, which the click handler ignores; what counts is
    // the current tab, and any but the first locks the chart.
    SSTab2_Click(SSTab2.Tab);
}

void Frm937::SSTab3_Click(int /*PreviousTab*/) {
    HelpContextID = AyudaSSTab3(SSTab3.Tab, OptPlan(1).Value);
}

void Frm937::SSTab3_GotFocus() {
    Desktop& desk = *run_.desktop;
    const int tab = SSTab3.Tab;
    const bool primerPlan = OptPlan(1).Value;
    if (!bHistorico && tab <= 3 && (OptMineria(1).Value || OptHidrocarburos(1).Value))
        desk.MsgBox(
            "La información ingresada es consolidada sólo para efectos de la presentación y no para la "
            "determinación del Impuesto",
            vbInformation + vbOKOnly, Caption.get());
    // The first box of the chart's frame that is shown.
    auto primera = [&](int frameA, int casillaA, int frameB, int casillaB, bool soloHabilitada) {
        // Takes the two frames of the sub-tab in turn and acts only on a visible one, so the chart
        // on view decides between, say, 300 and 359. With neither visible, both the focus and the
        // topic stay as they were.
        for (auto [fr, casilla] : {std::pair{frameA, casillaA}, std::pair{frameB, casillaB}}) {
            if (!frame1(fr).Visible) continue;
            if (!soloHabilitada || txtValor(casilla).Enabled) txtValor(casilla).SetFocus();
            HelpContextID = AyudaSSTab3(tab, primerPlan);
        }
    };
    switch (tab) {
        case 0:
            primera(1, 300, 9, 359, true);
            break;
        case 1:
            primera(6, 331, 5, 401, false);
            break;
        case 2:
            txtValor(461).SetFocus();
            HelpContextID = AyudaSSTab3(tab, primerPlan);
            break;
        default:
            HelpContextID = AyudaSSTab3(tab, primerPlan);
            break;
    }
    if (!bHistorico && OptConvEstab(1).Value && OptContMonExt(0).Value)
        desk.MsgBox("Debe ingresar la información ajustada por inflación", vbExclamation + vbOKOnly,
                    Caption.get());
}

void Frm937::SSTab4_Click(int /*PreviousTab*/) {
    for (int i = 0; i < 5; ++i) run_.desktop->DoEvents();
    // The general handler goes first and the one for sent returns last, because the second
    // replaces the topic: on tab 0 of a sent return 1049 becomes 1038, and on tab 3 1042 becomes
    // 1036.
    SSTab4_GotFocus();
    if (bHistorico) pCargaNoDomiciliados();
}

void Frm937::SSTab4_GotFocus() {
    Desktop& desk = *run_.desktop;
    cmdNoDomic(0).Default = false;
    const int tab = SSTab4.Tab;
    if (tab == 0 && TxtNombreA.Enabled) TxtNombreA.SetFocus();
    if (tab == 3) {
        EnlazarNoDomiciliados();
        for (int i = 0; i < 2; ++i) desk.DoEvents();
        // Enter presses "&Nuevo" on this page.
        cmdNoDomic(0).Default = true;
        desk.DoEvents();
    }
    HelpContextID = AyudaDe(kAyudaSSTab4, tab);
}

void Frm937::pCargaNoDomiciliados() {
    const int tab = SSTab4.Tab;
    if (tab == 0) {
        if (TxtNombreA.Enabled) TxtNombreA.SetFocus();
        HelpContextID = kAyudaGeneralEnviada;
    }
    if (tab != 3) return;
    EnlazarNoDomiciliados();
    cmdNoDomic(0).Default = true;
    HelpContextID = kAyudaNoDomiciliadosEnviada;
}

void Frm937::EnlazarNoDomiciliados() {
    // A new return lists the taxpayer accepted for it, nothing before one is.
    const std::string ruc = Trim(iAccion == 0 ? sRuc : TxtNumRuc.Text.get());
    std::string sql =
        "SELECT A.Beneficiario, A.cod_pais, A.direccion, A.tipo_doc, A.nro_doc, A.No_retencion, "
        "A.retencion, A.mto_retenido, MID(B.FUNCION,1,30) AS PAIS";
    // A sent return is read from the table of sent returns and any other from the table being
    // filled in, under the same aliases, so the rest of the query serves both.
    sql += " FROM " + (bHistorico ? TablaEnviada(kTablaF935Nodomic) : std::string(kTablaF935Nodomic)) +
           " AS A, PARAM AS B ";
    const ClaveSql clave =
        ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario, {.enviada = bHistorico, .correl = sCorrel});
    // The key's clause comes straight after the table list and is continued with AND, so it has to
    // bring its own WHERE. Its values travel apart from the text and are passed when the list is
    // bound.
    sql += clave.donde + " AND SEMANA=0";
    // PARAM supplies the country name through a plain join: a beneficiary whose cod_pais has no
    // row under number 976 does not appear in the list.
    sql += " AND B.NUMERO='976' AND B.ARGUMENTO = cod_pais  ORDER BY A.Beneficiario";
    try {
        EnlazarLista(dtaNoDomiciliados, grdGastos, sql, clave.valores);
        TotalNoDomiciliados();
    } catch (const DbError& e) {
        // The list stays empty and the form usable.
        dtaNoDomiciliados.Close();
        MostrarErrorSQL(run_, e);
    }
}

void Frm937::SSTab6_Click(int /*PreviousTab*/) {
    HelpContextID = kAyudaSSTab6;
}

void Frm937::SSTab7_Click(int /*PreviousTab*/) {
    HelpContextID = kAyudaSSTab7;
}

// ---- window events ------------------------------------------------------------------------

// Each time the form becomes the active window again: the status bar, the focus on the first
// answer, and the location chosen in the location picker.
void Frm937::Form_Activate() {
    Desktop& desk = *run_.desktop;
    SSTab2.SetTabVisible(5, false);
    // Once something has changed, coming back to the window leaves the status bar alone and no
    // longer moves the focus to the order number.
    if (!AlgunCambio) {
        if (bHistorico && TxtNumOrdenE(0).Enabled) TxtNumOrdenE(0).SetFocus();
        MuestraBarraEstado(run_, sRuc, sRazon, run_.gsPeriodo, run_.gsFormulario);
    }
    desk.DoEvents();
    if (iAccion == 0 && CmbRuc.Enabled) CmbRuc.SetFocus();
    if (iAccion == 1 && TxtTelefono.Enabled) TxtTelefono.SetFocus();
    // The shared location replaces whatever the box held at each activation, so code that drops a
    // location must also empty run_.gsUbigeo, or the old one comes back here.
    TxtUbigeo.Text = run_.gsUbigeo;
    for (int i = 0; i < 3; ++i) desk.DoEvents();
}

void Frm937::Form_Click() {
    // A new return shows a bar without taxpayer, an opened one shows its number and name, and
    // other actions leave the bar as it is.
    if (iAccion == 0)
        MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
    else if (iAccion == 1)
        MuestraBarraEstado(run_, sRuc, sRazon, run_.gsPeriodo, run_.gsFormulario);
}

void Frm937::Form_GotFocus() {
    Form_Click();
}

void Frm937::Form_Unload(int& /*Cancel*/) {
    // However the form goes, the stored return stays as last saved (the leave has put it back
    // already, or saved it).
    SoltarGrabada();
    SoltarTrabajo();
    // Only a form opened with action 1 gives the list its input back. Cancel is never set, so this
    // handler does not hold the window open.
    if (iAccion != 1) return;
    // The saved-returns list, when it is open beneath, takes input again; none is created.
    if (Form* lista = FormaCargada(run_.desktop, kFrmContAbrir)) lista->Enabled = true;
}

void Frm937::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode != vbKeyF1 || Shift != 0) return;
    // If the main window is absent or of another type the cast gives null and no help opens. The
    // key is still consumed, since KeyCode is set to 0 in either case.
    if (auto* principal = dynamic_cast<MDIFrm*>(VentanaPrincipal(run_.desktop)))
        run_.desktop->ShowHelp(principal->HelpFile, HelpContextID);
    KeyCode = 0;
}

}  // namespace qz
