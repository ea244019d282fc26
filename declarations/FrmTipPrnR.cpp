#include "declarations/FrmTipPrnR.h"

#include <algorithm>

#include "declarations/ModDeclaraciones.h"
#include "platform/text/Fixed.h"
#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kColCorrelImpresion = 7, kColControlImpresion = 6;

}  // namespace

FrmTipPrnR::FrmTipPrnR(RunState& run) : FormaPublica("FrmTipPrnR"), run_(run) {
    Publicar("bHistorico", bHistorico);
    Caption = "Imprimir Declaraciones Enviadas";
    Width = 8985;
    Height = 4500;
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;

    Add(Frame1, "Frame1").Caption = "Declaraciones Enviadas";
    Frame1.Add(Label1, 0).Caption = "Seleccione la Declaración que desea imprimir :";
    Frame1.Add(grdContrib, "grdContrib");
    grdContrib.AddColumn("RUC", "DOC_ID_D");
    grdContrib.AddColumn("Razón Social", "NOMBRE");
    grdContrib.AddColumn("Periodo", "PERIODO");
    grdContrib.AddColumn("Formulario", "FORMULARIO");
    grdContrib.AddColumn("N.Orden", "NORDEN");
    grdContrib.AddColumn("Fecha Env.", "FEC_ENV").NumberFormat = "dd/mm/yyyy";
    grdContrib.AddColumn("Control", "CONTROL");
    grdContrib.AddColumn("Corr", "CORREL");
    Add(ChkAnexo, "ChkAnexo").Caption = "Con Anexos";
    Add(CmdImprimir, 0).Caption = "&Preliminar";
    Add(CmdImprimir, 1).Caption = "&Imprimir";
    Add(CmdImprimir, 2).Caption = "&Salir";
    CmdImprimir(0).Left = 4920;
    CmdImprimir(1).Left = 6215;
    CmdImprimir(2).Left = 7550;
    Add(Dta1, "Dta1").Visible = false;
    Dta1.RecordsetType = 2;
    grdContrib.SetDataSource(Dta1);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    CmdImprimir.Wire(&CommandButton::OnClick, this, &FrmTipPrnR::CmdImprimir_Click);
    grdContrib.OnDblClick = [this] { grdContrib_DblClick(); };
    grdContrib.OnKeyPress = [this](int& k) { grdContrib_KeyPress(k); };
    grdContrib.OnRowColChange = [this](int r, int c) { grdContrib_RowColChange(r, c); };
}

void FrmTipPrnR::Form_Load() {
    std::string campos =
        "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.NORDEN, A.FEC_ENV, A.CONTROL, A.CORREL";
    std::string orden = "A.DOC_ID_D ASC, A.FEC_ENV DESC";
    if (!bHistorico) {
        Width = 7000;
        Caption = "Imprimir Declaraciones";
        Frame1.Caption = "Declaraciones Registradas";
        Frame1.Width = 6600;
        CmdImprimir(0).Left = 2710;
        CmdImprimir(1).Left = 4045;
        CmdImprimir(2).Left = 5380;
        grdContrib.Width = 6300;
        grdContrib.Columns(1).Width = 3300;
        for (int i = 4; i <= 7; ++i) grdContrib.Columns(i).Visible = false;
        campos = "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO";
        orden = "A.DOC_ID_D ASC";
    }
    HelpContextID = bHistorico ? 1023 : 1022;
    CentraFormulario(run_, *this);
    ConErrorLista(
        [&] {
            Params p;
            Dta1.RecordSource = ConsultaLista(run_, campos, bHistorico ? "HCAB" : "CAB", orden, p);
            Dta1.SetParameters(std::move(p));
            Dta1.DatabaseName = run_.gsBaseDatos;
            Dta1.SetDatabase(BaseAbierta(run_));
            Dta1.Refresh();
        },
        [&](int n, std::string_view d) { MostrarErrorLista(run_, n, d); });
    if (grdContrib.RowCount() == 0) grdContrib.Enabled = false;
}

void FrmTipPrnR::Form_Activate() {
    ConErrorLista(
        [&] {
            if (grdContrib.Enabled) {
                Dta1.Refresh();
                if (Visible) grdContrib.SetFocus();
            }
            if (grdContrib.RowCount() > 0)
                grdContrib.SetRow(static_cast<int>(std::min<long>(posicion_, grdContrib.RowCount() - 1)));
        },
        [&](int n, std::string_view d) { MostrarErrorLista(run_, n, d); });
}

void FrmTipPrnR::CmdImprimir_Click(int Index) {
    switch (Index) {
        case 0:
            Preliminar();
            break;
        case 1:
            Imprimir();
            break;
        case 2:
            Salir();
            break;
        default:
            break;
    }
}

void FrmTipPrnR::grdContrib_DblClick() {
    Preliminar();
}

void FrmTipPrnR::grdContrib_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) Preliminar();
}

bool FrmTipPrnR::GenerarArchivo() {
    if (!grdContrib.Enabled || grdContrib.Row() < 0) return false;
    posicion_ = grdContrib.Row();
    run_.gsRuc = CeldaActualSinRecortar(grdContrib, 0);
    run_.gsPeriodo = CeldaActualSinRecortar(grdContrib, 2);
    run_.gsFormulario = CeldaActualSinRecortar(grdContrib, 3);
    run_.gsRazonSocial = CeldaActualSinRecortar(grdContrib, 1);
    // The saved returns' list has no such fields: empty texts.
    run_.gsCorrel = CeldaActualSinRecortar(grdContrib, kColCorrelImpresion);
    run_.gsNumControl = CeldaActualSinRecortar(grdContrib, kColControlImpresion);
    run_.gsDestino = "ARCHIVO";
    run_.giTipoReporte = 2;
    run_.gbConAnexos = ChkAnexo.Value == vbChecked;
    const std::string_view reporte = run_.gbConAnexos ? kReporteConAnexos : kReporteSinAnexos;
    const bool registrado =
        ConErrorLista([&] { run_.gsNombreArchivo = RegistrarSpool(run_, reporte, 6, Trim(run_.gsRuc)); },
                      [&](int n, std::string_view d) { MostrarErrorLista(run_, n, d); });
    if (!registrado) return false;
    if (run_.imprimeReporte) run_.imprimeReporte(run_);
    return true;
}

void FrmTipPrnR::Preliminar() {
    if (!GenerarArchivo()) return;
    Desktop& desk = *run_.desktop;
    desk.SetMousePointer(vbHourglass);
    run_.gbRangoPaginas = true;
    auto fabrica = run_.formFactories.find(kFrmImpxPag);
    std::unique_ptr<Form> rango =
        fabrica != run_.formFactories.end() && fabrica->second ? fabrica->second(run_) : nullptr;
    if (rango) {
        const std::string total = std::to_string(run_.giTotalPaginas);
        desk.Attach(*rango);
        rango->Load();
        rango->Caption = "Impresión de " + total + " páginas";
        if (auto* caja = dynamic_cast<TextEditControl*>(rango->FindControl("txtTotPaginas")))
            caja->Text = total;
        rango->Tag = run_.gsNombreArchivo;
        desk.SetMousePointer(vbArrow);
        desk.ShowModal(*rango);
        rango.reset();
    }
    desk.SetMousePointer(vbArrow);
    // The previews are over: a later print takes every page.
    run_.gbRangoPaginas = false;
    if (posicion_ >= 0) {
        desk.DoEvents();
        if (grdContrib.RowCount() > 0) {
            grdContrib.SetRow(0);
            grdContrib.SetRow(grdContrib.RowCount() - 1);
            grdContrib.SetRow(static_cast<int>(std::min<long>(posicion_, grdContrib.RowCount() - 1)));
        }
    }
}

void FrmTipPrnR::Imprimir() {
    if (!GenerarArchivo()) return;
    run_.gbRangoPaginas = false;
    MostrarArchivo(run_, run_.gsNombreArchivo, "xx");
}

void FrmTipPrnR::Salir() {
    Dta1.Close();
    Unload();
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
}

void FrmTipPrnR::grdContrib_RowColChange(int /*LastRow*/, int /*LastCol*/) {
    if (!Enabled) return;
    MuestraBarraEstado(run_, CeldaActual(grdContrib, 0), CeldaActual(grdContrib, 1), run_.gsPeriodo,
                       run_.gsFormulario);
}

}  // namespace qz
