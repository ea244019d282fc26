// The load of the return form: one return, new, saved or sent, made ready for entry or viewing.
#include <array>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Utf8.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/MDIFrm.h"
#include "shell/Parametros.h"

namespace qz {
namespace {

// The boxes that saving stores, in this order.
constexpr std::array<int, 206> kListaCasillas = {
    100, 101, 103, 105, 106, 107, 108, 110, 111, 113, 123, 124, 125, 126, 127, 128, 129, 130, 131, 134, 136,
    137, 138, 139, 140, 141, 142, 144, 145, 146, 155, 156, 157, 158, 159, 160, 161, 163, 164, 165, 180, 181,
    201, 208, 209, 211, 212, 215, 216, 222, 224, 225, 226, 227, 228, 240, 241, 242, 243, 275, 276, 277, 278,
    279, 289, 290, 291, 300, 301, 302, 303, 304, 305, 306, 307, 308, 310, 311, 313, 314, 315, 316, 317, 325,
    326, 327, 328, 329, 330, 331, 332, 333, 335, 336, 337, 338, 339, 340, 341, 342, 344, 345, 346, 347, 348,
    349, 350, 352, 353, 354, 355, 356, 358, 461, 462, 463, 464, 466, 467, 468, 469, 470, 471, 472, 473, 475,
    476, 477, 478, 480, 484, 485, 486, 487, 489, 490, 492, 493, 504, 505, 506, 565, 876, 877, 610, 481, 483,
    120, 143, 238, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376,
    377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 388, 389, 390, 401, 402, 403, 404, 405, 406, 407,
    408, 409, 410, 411, 412, 414, 415, 416, 418, 419, 420, 421, 422, 423, 424, 425, 426};

// The texts of the boxes that saving stores, in its order.
std::vector<std::string> Textos(Frm937& f) {
    std::vector<std::string> r;
    for (int c : f.ListaCasillas) r.push_back(f.txtValor(c).Text.get());
    return r;
}

// Each box whose text changed since `antes` was taken gets it back when `reponer`(now, before)
// says so, past its change handling.
void Reponer(Frm937& f, const std::vector<std::string>& antes,
             bool (*reponer)(const std::string& ahora, const std::string& antes)) {
    for (std::size_t i = 0; i < f.ListaCasillas.size(); ++i) {
        TextBox& caja = f.txtValor(f.ListaCasillas[i]);
        if (caja.Text.get() != antes[i] && reponer(caja.Text.get(), antes[i])) caja.Text.Restore(antes[i]);
    }
}

}  // namespace

bool EsCasillaAnexo(int casilla) {
    for (int c : kCasillasAnexo)
        if (c == casilla) return true;
    return false;
}

std::string Frm937::ClaveCarga() const {
    if (iAccion == 0) return Trim(qz::Left(CmbRuc.Text.get(), 11));
    return TxtNumRuc.Text.get();
}

void Frm937::Form_Initialize() {
    run_.desktop->SetMousePointer(vbHourglass);
}

void Frm937::Form_Load() {
    Desktop& desk = *run_.desktop;
    try {
        Cargar();
    } catch (const DbError& e) {
        // A load that fails leaves no half-filled form behind: the working copies were rolled
        // back and the form closes, so nothing can save them.
        bEnCarga = false;
        desk.SetMousePointer(vbDefault);
        desk.MsgBox("Error Número : " + std::to_string(e.Number()) + " " + e.what(), vbCritical,
                    Caption.get());
        Unload();
    }
}

void Frm937::Cargar() {
    Desktop& desk = *run_.desktop;
    Database& db = Base();

    PosicionaFormulario(*this, 80, 80, 6825, 9615);
    BusyPointer reloj(&desk);
    run_.gsTasa.clear();
    run_.gsAceptaInconsistencias.clear();
    run_.giEstadoGrabacion = 0;
    run_.gbCargando = false;  // no annex row read carries an REI amount yet (not a loading flag)
    SSTab1.Tab = 0;
    desk.DoEvents();
    bEnCarga = true;
    lineasEnCarga.reset();
    bPrimerFoco = true;
    sCasilla120.clear();
    ListaCasillas.assign(kListaCasillas.begin(), kListaCasillas.end());

    // Identification combos and the trial-balance captions.
    AjustarAnchoCombo(*this, cboTipDocRepLegal, 15);
    CargarZonas();
    AjustarAnchoCombo(*this, CmbZona, 40);
    CargaComboTipoDocCorto(db, cboTipDocRepLegal, 82, true);
    grdBalanceAPP.Columns(4).Caption = "   Movimiento del                Ejercicio         Debe";
    grdBalanceAPP.Columns(5).Caption = "   Movimiento del                Ejercicio          Haber";
    grdBalanceAPP.Columns(8).Caption = "Saldos al 31/12/" + run_.gsPeriodo + "                Deudor";
    grdBalanceAPP.Columns(9).Caption = "Saldos al 31/12/" + run_.gsPeriodo + "             Acreedor";
    BorrarArray();

    struct ComboCatalogo {
        ComboBox& combo;
        std::string_view numero;
        std::int16_t longitud;
        int ancho;
    };
    const ComboCatalogo combos[] = {
        {cboBaseLegalExonera, "861", 150, 93},
        {cboBaseLegalInafecta, "832", 160, 90},
        {cboBeneficiosTrib, "847", 130, 85},
        {cboTipoReorganizacion, "835", 40, 40},
    };
    for (const ComboCatalogo& c : combos)
        CargaComboParametro(db, c.combo, c.numero, "", c.longitud, 1, true, true, kOrdenCodigo);
    for (const ComboCatalogo& c : combos) AjustarAnchoCombo(*this, c.combo, c.ancho);

    FormaDePagoKRM1.tipopago = "X";
    FormaDePagoKRM1.CargarBancos(db);  // before the stored bank is put back
    SSTab3.SetTabVisible(3, false);
    SSTab2.SetTabVisible(2, false);
    SSTab3.SetTabVisible(4, false);
    SSTab3.SetTabVisible(5, false);
    if (!bHistorico) fraNOrden.Visible = false;

    // The working copies are refilled all together or not at all, and taken once filled.
    SoltarTrabajo();
    Transaction tr(db);
    // A copy of the saved return left by a leave whose release could not be written is put
    // back before the return is read.
    if (iAccion == 1 && !bHistorico)
        CopiaGrabada::Reponer(db, {Trim(sRuc), run_.gsPeriodo, run_.gsFormulario});
    LlenarTmpActa(sRuc);
    run_.gsPlanCuentas.clear();  // a return without a stored chart has none
    pCargaIdent(iAccion);
    if (bHistorico) {
        const std::string orden = NumeroOrdenLista();
        TxtNumOrdenE(0).Text = orden == "0" ? std::string() : Trim(orden);
    }
    bEnCarga = false;
    lineasEnCarga.reset();
    if (bHistorico) BloquearEnviada();
    RespuestaITF();

    const std::string clave = ClaveCarga();
    LlenarTmpActa(clave);
    CargarTablasTrabajo(clave);
    EnlazarListas(clave);
    CargarBalance(clave);
    // The saved return's rows as opened, put back if it is left without saving.
    if (iAccion == 1 && !bHistorico) copiaGrabada_.Conservar(db, {clave, run_.gsPeriodo, run_.gsFormulario});
    tr.Commit();

    CargarTiposDocGrilla();
    Calcular128(128);
    Calcular131(131);
    bHayBalance = false;
    TomarEntradas();
    reloj.Release();
    for (int i = 0; i < 3; ++i) desk.DoEvents();

    // The last steps work out boxes the load has shown: the return is changed only where an
    // amount comes out other than shown ("" and "(0)" are the 0 shown before).
    RentaCerradaVacia(cargadas_);
    // A stored box 120, which the boxes worked out above may have emptied, is shown as stored, in
    // the form it showed when typed, and the boxes that follow it are worked out with it.
    if (!Trim(sCasilla120).empty()) txtValor(120).Text = FormatText(sCasilla120, kMonto);
    const std::vector<std::string> mostradas = Textos(*this);
    Calcular113();
    Activar120();
    // The same amount worked out again shows as stored ("" stays "", 0 stays 0, a rate as
    // stored).
    Reponer(*this, mostradas, [](const std::string& ahora, const std::string& previo) {
        return Numero(ahora) == Numero(previo);
    });
    if (!bHistorico) DeudaComoAlGrabar();
    Rectificacion();
    // Box 142 as its rule says once the annexes are read, a stored amount kept in view.
    Regla142(true);
    entradas142_ = EntradasDe142();
    TomarEntradas();
    // A sent return stores only its order number: amounts worked out again change nothing of it.
    for (std::size_t i = 0; i < ListaCasillas.size() && !bHistorico; ++i)
        if (Numero(txtValor(ListaCasillas[i]).Text.get()) != Numero(mostradas[i]))
            TomarCasillaComo(ListaCasillas[i], mostradas[i]);
    if (bHistorico) BloquearEnviadaFinal();
    if (!bHistorico) TomarTrabajo();
    for (int i = 0; i < 3; ++i) desk.DoEvents();
}

void Frm937::DeudaComoAlGrabar() {
    const std::vector<std::string> antes = Textos(*this);
    Calcular505_138y139();
    AbrirCasillasDeuda();
    // The amounts stay as they were: one worked out the same shows as worked out ("0" for a zero
    // balance in favour), any other goes back.
    Reponer(*this, antes, [](const std::string& ahora, const std::string& previo) {
        return Trim(ahora).empty() || Trim(previo).empty() || Numero(ahora) != Numero(previo);
    });
}

void Frm937::RentaCerradaVacia(const std::map<int, std::string>& grabadas) {
    if (SSTab1.TabEnabled(2) || !(OptHidrocarburos(1).Value.get() || OptMineria(1).Value.get())) return;
    for (int c : {100, 101, 103, 105, 106, 107, 110, 111, 113, 120})
        if (!grabadas.contains(c)) txtValor(c).Text.Restore("");
}

std::string Frm937::NumeroOrdenLista() const {
    // The sent-returns list stays loaded beneath the form: the order number of its current row.
    if (Form* f = FormaCargada(run_.desktop, kFrmContAbrirEnv))
        if (auto* grd = dynamic_cast<Grid*>(f->FindControl("grdContrib")))
            if (grd->Row() >= 0) return grd->CellText(grd->Row(), 4);
    return {};
}

void Frm937::BloquearEnviada() {
    for (int c : ListaCasillas) {
        if (EsCasillaAnexo(c)) continue;
        txtValor(c).Locked = true;
        txtValor(c).BackColor = vbButtonFace;
    }
    if (!txtValor(278).Text.get().empty()) txtValor(278).BackColor = kColorCian;

    Control* deshabilitados[] = {&TxtTelefono,
                                 &Frame17,
                                 &OptRectifica(0),
                                 &OptRectifica(1),
                                 &frame1(4),
                                 &Frame4,
                                 &Frame6,
                                 &Frame7,
                                 &Frame8,
                                 &Frame12,
                                 &Frame14,
                                 &Frame15,
                                 &Frame19,
                                 &Frame21,
                                 &Frame22,
                                 &Frame27,
                                 &Label1(27),
                                 &OptITF(0),
                                 &OptITF(1),
                                 &Frame28,
                                 &Frame33,
                                 &Frame38,
                                 &Frame39,
                                 &Frame41,
                                 &Frame5,
                                 &Frame50,
                                 &OptDonaciones(0),
                                 &OptDonaciones(1),
                                 &OptReorganizacion(0),
                                 &OptReorganizacion(1),
                                 &optAutos(0),
                                 &optAutos(1),
                                 &cboTipoReorganizacion,
                                 &mkeFechaReorganiza,
                                 &CmbZona,
                                 &cboTipDocRepLegal,
                                 &TxtNombreA,
                                 &TxtNombreN,
                                 &txtApellidoRL,
                                 &txtNombreRL,
                                 &CmdValidar};
    for (Control* c : deshabilitados) c->Enabled = false;
    for (int i = 0; i <= 2; ++i) {
        cmdNoDomic(i).Enabled = false;
        cmdVehiculos(i).Enabled = false;
        cmdHidrocarburos(i).Enabled = false;
        cmdMineria(i).Enabled = false;
    }
    for (int i = 0; i <= 3; ++i) cmdDistribucion(i).Enabled = false;
}

void Frm937::BloquearEnviadaFinal() {
    txtmail.Enabled = false;
    txtmail.BackColor = vbButtonFace;
    txtValor(113).Enabled = false;
    txtValor(113).BackColor = vbButtonFace;
    for (ControlArray<OptionButton>* grupo :
         {&OptAlquileres, &OptMermas, &OptDesmedros, &OptRegalias, &OptPerdidaExtraord, &OptOperFinAdmin,
          &OptOperAdminFin, &optDesuso})
        for (OptionButton* o : grupo->Elements()) o->Enabled = false;
    for (ControlArray<CommandButton>* lista :
         {&cmdMermas, &cmdDesmedros, &cmdAlquileres, &cmdSocios, &cmdRegalias, &cmdPerdidasExtraord,
          &cmdOperAdminis, &cmdAdministradorOper})
        for (CommandButton* b : lista->Elements()) b->Enabled = false;
    if (run_.gbRecuperar) {
        CmdGrabar.Enabled = false;
        TxtNumOrdenE(0).Enabled = false;
        TxtNumOrdenE(1).Enabled = false;
        fraNOrden.Enabled = false;
    }
}

void Frm937::RespuestaITF() {
    if (OptITF(0).Value) {
        for (int c : {155, 156, 157, 158, 159, 160, 163, 164, 143}) {
            txtValor(c).Text = "";
            txtValor(c).Enabled = false;
            txtValor(c).BackColor = vbButtonFace;
        }
        for (int c : {161, 565, 165, 181}) txtValor(c).Text = "";
        txtValor(181).Enabled = false;
        txtValor(181).BackColor = vbButtonFace;
    } else if (OptITF(1).Value) {
        for (int c : {155, 156, 163, 164, 143, 181}) {
            txtValor(c).Enabled = true;
            txtValor(c).BackColor = vbWhite;
        }
    }
}

void Frm937::Rectificacion() {
    if (!OptRectifica(1).Value) return;
    if (ChkITF.Value != vbChecked) {
        for (int c : {163, 181, 143, 164}) {
            txtValor(c).BackColor = vbButtonFace;
            txtValor(c).Enabled = false;
        }
        for (int c : {155, 156, 157, 158, 159, 160}) {
            txtValor(c).Text = "";
            txtValor(c).Enabled = false;
            txtValor(c).BackColor = vbButtonFace;
        }
        for (int c : {161, 565, 165}) txtValor(c).Text = "";
    } else if (ChkRenta.Value != vbChecked) {
        for (int c : {137, 138, 139, 142, 505, 146, 141, 144, 145, 180}) txtValor(c).Text = "";
    }
}

}  // namespace qz
