// The partners and vehicles lists of the complementary information, the vehicles question and
// the location button of the Amazon fiscal domicile.
#include <string>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "shell/Viewers.h"

namespace qz {

namespace {
// Maintains the partners and vehicles lists: the handlers open an entry form or delete the current
// row from the working table, then refresh the list so the grid shows the result. The vehicles
// question governs its list: Yes enables the buttons, the grid and boxes 876 and 877, while No
// deletes the rows after confirmation and disables them. Deletions take their key from the list's
// current row, so they must run before the refresh. EnlazarSociosYVehiculos connects the controls
// to these handlers.
constexpr int kMaxSocios = 100;
}

void Frm937::cmdSocios_Click(int Index) {
    // Counted before the switch, so it is the number of rows before this click changes anything.
    const long filas = FilasLista(dtaSocios);
    switch (Index) {
        case 0:
            // With 99 partners the form opens for the hundredth; with 100 the message appears
            // instead.
            if (filas < kMaxSocios) {
                AbrirDetalle(run_, sRuc, 1, "frmDetalleSocios", "", "", bHistorico, sCorrel, {"", "", ""});
            } else {
                run_.desktop->MsgBox(
                    " Solo deben registrarse los 100 principales socios. Estan registrados " +
                        std::to_string(filas),
                    vbCritical + vbOKOnly, Caption.get());
            }
            break;
        case 1:
            if (filas < 1) {
                run_.desktop->MsgBox(" No existen registros para modificar", vbCritical + vbOKOnly,
                                     Caption.get());
                return;
            }
            // Type, document type and document number together identify the partner, the same
            // three fields the deletion uses.
            AbrirDetalle(run_, sRuc, 2, "frmDetalleSocios", "", "", bHistorico, sCorrel,
                         {CampoActual(dtaSocios, "tipo_socio"), CampoActual(dtaSocios, "tipo_doc_socio"),
                          CampoActual(dtaSocios, "nro_doc_socio")});
            break;
        case 2: {
            if (SinFilaActual(grdPricipalesSocios)) {
                UtilDe(run_).MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error");
                return;
            }
            if (run_.desktop->MsgBox("Desea eliminar los datos del socio ?",
                                     vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes) {
                run_.desktop->SetMousePointer(vbDefault);
                return;
            }
            const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
            std::string sql = "DELETE FROM " + TablaTrabajo(kTablaF935Socios) + clave.donde;
            Params p = clave.valores;
            // Each call extends both the statement and its parameters, so text and values grow in
            // the same order. p starts with the key's values because clave.donde comes first in
            // the statement.
            CondicionBorrado(sql, p, dtaSocios, "tipo_socio", TipoClave::Texto);
            CondicionBorrado(sql, p, dtaSocios, "tipo_doc_socio", TipoClave::Numero);
            CondicionBorrado(sql, p, dtaSocios, "nro_doc_socio", TipoClave::Texto);
            EjecutarSQL(run_, sql, p);
            break;
        }
        case 3:
            // The import form receives the number of partners already listed.
            AbrirDetalle(run_, sRuc, 1, "frmImportarSocios", "", "", bHistorico, sCorrel,
                         {std::to_string(filas)});
            break;
        default:
            return;
    }
    RefrescarLista(dtaSocios);
}

void Frm937::cmdVehiculos_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    const Util& util = UtilDe(run_);
    // Stays 0 except in Modify, which saves the grid row before the form and the refresh; after
    // editing row 4, FilaActualLista is given 4 again.
    long posicion = 0;
    switch (Index) {
        case 0:
            AbrirDetalle(run_, sRuc, 1, "frmDetVehiculos", "", "", bHistorico, sCorrel, {"", ""});
            RefrescarLista(dtaVehiculos);
            break;
        case 1:
            if (FilasLista(dtaVehiculos) < 1) {
                util.MuestraMensaje("No existen datos para modificar.", "Error");
                break;
            }
            if (SinFilaActual(grdVehiculos)) {
                util.MuestraMensaje("Tiene que seleccionar el registro a modificar.", "Error");
                return;
            }
            posicion = grdVehiculos.Row();
            AbrirDetalle(run_, sRuc, 2, "frmDetVehiculos", "", "", bHistorico, sCorrel,
                         {CampoActual(dtaVehiculos, "cod_categ"), CampoActual(dtaVehiculos, "des_placa")});
            RefrescarLista(dtaVehiculos);
            break;
        case 2: {
            if (FilasLista(dtaVehiculos) < 1) {
                util.MuestraMensaje("No existen datos para eliminar.", "Error");
                break;
            }
            if (SinFilaActual(grdVehiculos)) {
                util.MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error");
                return;
            }
            // A refusal does not return: it leaves the switch and still reaches the positioning at
            // the end, with the list unrefreshed.
            if (run_.desktop->MsgBox("¿ Esta seguro de eliminar el registro ? ", vbYesNo + vbQuestion,
                                     Caption.get()) == vbYes) {
                const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
                std::string sql = "DELETE FROM " + TablaTrabajo(kTablaF935Vehic) + clave.donde;
                Params p = clave.valores;
                CondicionBorrado(sql, p, dtaVehiculos, "cod_categ", TipoClave::Texto);
                CondicionBorrado(sql, p, dtaVehiculos, "des_placa", TipoClave::Texto);
                EjecutarSQL(run_, sql, p);
                RefrescarLista(dtaVehiculos);
            }
            break;
        }
    }
    FilaActualLista(dtaVehiculos, grdVehiculos, posicion);
}

void Frm937::optAutos_Click(int Index) {
    // Disabling also blanks boxes 876 and 877, so no amounts stay behind a No answer. Enabling
    // them again does not bring the old text back.
    auto habilitar = [this](bool si) {
        for (int i : {0, 1, 2}) cmdVehiculos(i).Enabled = si;
        grdVehiculos.Enabled = si;
        for (int c : {876, 877}) {
            if (!si) txtValor(c).Text = "";
            txtValor(c).Enabled = si;
            txtValor(c).BackColor = si ? vbWhite : kColorBarraDesplazamiento;
        }
    };
    if (Index == 1) {
        habilitar(true);
        return;
    }
    if (Index != 0) return;
    // While the return loads, or before the list has a source, a No click must neither ask nor
    // delete. The Yes branch above comes before this test, so it enables the controls even then.
    if (dtaVehiculos.RecordSource.get().empty() || bEnCarga) return;
    if (FilasLista(dtaVehiculos) > 0) {
        if (run_.desktop->MsgBox(
                "Usted tiene registrado detalle de Vehiculos. Si selecciona NO se eliminarán los "
                "registros. ¿Desea continuar?",
                vbYesNo + vbQuestion, Caption.get()) != vbYes) {
            // A refused deletion puts the answer back to Yes, so the option agrees with the rows
            // that remain.
            optAutos(0).Value = false;
            optAutos(1).Value = true;
            return;
        }
        const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
        // Only the key of the return limits this statement, so it removes all its vehicles, not
        // just the current one.
        EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaF935Vehic) + clave.donde, clave.valores);
        RefrescarLista(dtaVehiculos);
    }
    habilitar(false);
}

void Frm937::CmdZona1_Click() {
    // The zone travels through the shared run_ state, so it must be set before the location window
    // is shown.
    run_.gsZonaUbigeo = ZonaDeUbigeo();
    MostrarUbigeo(run_);
}

void Frm937::EnlazarSociosYVehiculos() {
    cmdSocios.Wire(&CommandButton::OnClick, [this](int Index) { cmdSocios_Click(Index); });
    cmdVehiculos.Wire(&CommandButton::OnClick, [this](int Index) { cmdVehiculos_Click(Index); });
    optAutos.Wire(&OptionButton::OnClick, [this](int Index) { optAutos_Click(Index); });
    CmdZona1.OnClick = [this] { CmdZona1_Click(); };
    // Of the two grids, the vehicles one gets a double click here, as a shortcut to Modify that a
    // historical return ignores.
    grdVehiculos.OnDblClick = [this] {
        if (!bHistorico) cmdVehiculos_Click(1);
    };
}

}  // namespace qz
