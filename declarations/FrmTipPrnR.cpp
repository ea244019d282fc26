/*
 * Prints the selected return, either through the page-range form or directly. Both ways start with
 * GenerarArchivo, which copies the row into the run state, has imprimeReporte write the file and
 * gives it its SPOOL name; they go on only if it returns true. After that, run_.gsNombreArchivo
 * and run_.giTotalPaginas describe the print to whoever shows it. gbRangoPaginas is set only for
 * the length of a preview. bHistorico chooses the query and layout in Form_Load, so it must be set
 * before the load.
 */
#include "declarations/FrmTipPrnR.h"

#include <filesystem>
#include <system_error>

#include "common/Spool.h"
#include "platform/text/Fixed.h"
#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

FrmTipPrnR::FrmTipPrnR(RunState& run) : ListaDeclaraciones("FrmTipPrnR", run, kListaImpresion) {
    Publicar("bHistorico", bHistorico);
    Width = 8985;
    Height = 4500;
    Add(ChkAnexo, "ChkAnexo").Caption = "Con Anexos";
    AgregarBotones(CmdImprimir, Dta1);
    CmdImprimir(0).Left = 4920;
    CmdImprimir(1).Left = 6215;
    CmdImprimir(2).Left = 7550;
    CmdImprimir.Wire(&CommandButton::OnClick, this, &FrmTipPrnR::CmdImprimir_Click);
}

void FrmTipPrnR::Form_Load() {
    // The constructor's sizes fit the sent list with its eight columns; the saved list has fewer,
    // so the form, frame, grid and buttons are narrowed here.
    if (!bHistorico) {
        Width = 7000;
        Caption = "Imprimir Declaraciones";
        Frame1.Caption = "Declaraciones Registradas";
        Frame1.Width = 6600;
        CmdImprimir(0).Left = 2710;
        CmdImprimir(1).Left = 4045;
        CmdImprimir(2).Left = 5380;
        grdContrib.Width = 6300;
        grdContrib.Columns(kCeldaRazon).Width = 3300;
        // Columns 4 to 7 have no field in the saved returns' query, so they are hidden, not
        // removed, and the column numbers stay valid for both lists.
        for (int i = kCeldaNOrden; i <= kCeldaCorrel; ++i) grdContrib.Columns(i).Visible = false;
    }
    HelpContextID = bHistorico ? 1023 : 1022;
    CentraFormulario(run_, *this);
    ConError([&] { Consultar(bHistorico ? kConsultaEnviadas : kConsultaGuardadasSinEstado); });
    if (grdContrib.RowCount() == 0) grdContrib.Enabled = false;
}

void FrmTipPrnR::Form_Activate() {
    ConError([&] {
        // An empty list was disabled at load and is not refreshed; otherwise the refresh comes
        // before VolverAFila, which needs the final row count.
        if (grdContrib.Enabled) {
            Dta1.Refresh();
            if (Visible) grdContrib.SetFocus();
        }
        VolverAFila();
    });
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
    // Returning false here makes Preliminar and Imprimir stop without a message when there is
    // nothing to print.
    if (!grdContrib.Enabled || grdContrib.Row() < 0) return false;
    posicion_ = grdContrib.Row();
    // The report step receives only run_ and the naming callback, so the row's key has to be in
    // the run state before it is called.
    run_.gsRuc = CeldaActualSinRecortar(grdContrib, kCeldaRuc);
    run_.gsPeriodo = CeldaActualSinRecortar(grdContrib, kCeldaPeriodo);
    run_.gsFormulario = CeldaActualSinRecortar(grdContrib, kCeldaFormulario);
    run_.gsRazonSocial = CeldaActualSinRecortar(grdContrib, kCeldaRazon);
    // The saved returns' list has no such fields: empty texts.
    run_.gsCorrel = CeldaActualSinRecortar(grdContrib, kCeldaCorrel);
    run_.gsNumControl = CeldaActualSinRecortar(grdContrib, kCeldaControl);
    run_.gsDestino = "ARCHIVO";
    run_.giTipoReporte = 2;
    run_.gbConAnexos = ChkAnexo.Value == vbChecked;
    const std::string_view reporte = run_.gbConAnexos ? kReporteConAnexos : kReporteSinAnexos;
    // The complete file takes the first SPOOL name past every number RPT holds, with its row, in
    // one transaction: a file left from before never stands for this print.
    const NombrarReporte nombrar = [&](const TomarNombre& tomar) {
        std::filesystem::path nombrado;  // the file once named, until its row is stored
        try {
            return RegistrarSpool(
                BaseAbierta(run_), run_.gsSysUser, reporte, 6, Trim(run_.gsRuc),
                [&](const std::string& archivo) {
                    // A refused name passes back as false and leaves nombrado empty, so the
                    // cleanup below can only remove a file that this print itself named.
                    if (!tomar(archivo)) return false;
                    nombrado = std::filesystem::path(run_.gsRutaRpt) / archivo;
                    return true;
                },
                std::filesystem::path(run_.gsRutaRpt));
        } catch (...) {
            // The error_code form of remove does not throw on a file system error, so the
            // exception rethrown below is still the one that stopped the registration.
            std::error_code ec;
            if (!nombrado.empty()) std::filesystem::remove(nombrado, ec);
            throw;
        }
    };
    // A print that failed has told it: nothing is shown.
    return run_.imprimeReporte && run_.imprimeReporte(run_, nombrar);
}

void FrmTipPrnR::Preliminar() {
    if (!GenerarArchivo()) return;
    Desktop& desk = *run_.desktop;
    desk.SetMousePointer(vbHourglass);
    run_.gbRangoPaginas = true;
    // With no factory registered under this name, or an empty one, rango stays null: no form is
    // shown, and the pointer, flag and row are still restored below.
    auto fabrica = run_.formFactories.find(kFrmImpxPag);
    std::unique_ptr<Form> rango =
        fabrica != run_.formFactories.end() && fabrica->second ? fabrica->second(run_) : nullptr;
    if (rango) {
        const std::string total = std::to_string(run_.giTotalPaginas);
        desk.Attach(*rango);
        rango->Load();
        // Caption, total and Tag are filled in after Load and before ShowModal, so they stand over
        // anything the form sets while loading.
        rango->Caption = "Impresión de " + total + " páginas";
        // A control that is absent or of another type yields null from the cast, and the total is
        // then shown in the caption only.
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
            // The current row goes to the first, the last and then the printed one: with 5 rows
            // and posicion_ 2 it passes through 0 and 4 and ends on 2.
            grdContrib.SetRow(0);
            grdContrib.SetRow(grdContrib.RowCount() - 1);
            VolverAFila();
        }
    }
}

void FrmTipPrnR::Imprimir() {
    if (!GenerarArchivo()) return;
    // Cleared before the file is sent on, so that this print is not limited to a page range.
    run_.gbRangoPaginas = false;
    MostrarArchivo(run_, run_.gsNombreArchivo, "xx");
}

void FrmTipPrnR::Salir() {
    Dta1.Close();
    Unload();
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
}

}  // namespace qz
