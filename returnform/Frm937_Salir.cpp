// Leaving the return form.
#include "common/ControlFila.h"
#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"

namespace qz {

void Frm937::CmdCancelar_Click() {
    const std::int16_t estadoAntes = run_.giEstadoGrabacion;
    run_.giEstadoGrabacion = 3;
    Database& db = Base();

    // A saved return whose tax no longer matches the stored one is marked as inconsistent.
    const bool soloITF = OptRectifica(1).Value && ChkITF.Value == vbChecked && ChkRenta.Value != vbChecked;
    bool marcarInconsistente = false;
    const std::string ruc = Trim(TxtNumRuc.Text.get());
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    if (!bHistorico && run_.giOpcion == 1 && OptTipoCont(0).Value && !soloITF) {
        Recordset det = db.OpenRecordset(
            "SELECT * FROM " + std::string(kTablaDet) + clave.donde + " AND CASILLA = '113'", clave.valores);
        const std::string grabado =
            det.Eof() ? std::string() : FormatText(det["i_valor"].Text(), "###########0");
        det.Close();
        marcarInconsistente = grabado != FormatText(txtValor(113).Text.get(), "###########0");
    }

    // A close request may be withdrawn at the question: the form stays as it was, nothing written.
    int respuesta = vbNo;
    // Rows that its forms wrote into the saved tables, or into the working copies that the save
    // stores, and what they keep in the run state for it, are changes too.
    if (!run_.gbRecuperar && HayCambios())
        respuesta =
            run_.desktop->MsgBox("¿La declaración ha sido modificada, desea guardar los cambios?",
                                 (ClosingOnRequest() ? vbYesNoCancel : vbYesNo) + vbQuestion, Caption.get());
    if (respuesta == vbCancel) {
        run_.giEstadoGrabacion = estadoAntes;
        return;
    }

    if (respuesta == vbYes) {
        // The mark goes with the save, in its transaction. A save that did not complete (a
        // check, a value or the database refused it) stored nothing, the mark included: the form
        // stays open with what was typed, the focus where its message put it, and the leave goes
        // no further.
        if (marcarInconsistente) sRucInconsistente = ruc;
        const bool grabada = CmdGrabar_Click();
        sRucInconsistente.clear();
        if (!grabada) {
            run_.giEstadoGrabacion = estadoAntes;
            return;
        }
        run_.gsUbigeo.clear();
        // A sent return's save has closed the form already.
        if (IsLoaded()) Unload();
        BorrarArray();
        return;
    }

    // What the form and its forms wrote into the saved tables is undone; a failure keeps the form
    // open. A sent return is only viewed: nothing of the saved return is deleted from it.
    if (!bHistorico && !DeshacerCambios(Trim(qz::Left(CmbRuc.Text.get(), 11)))) {
        run_.giEstadoGrabacion = estadoAntes;
        return;
    }
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
    run_.gsUbigeo.clear();
    for (DataControl* d :
         {&dtaPerdidaTributaria, &dtaNoDomiciliados, &dtaSocios, &dtaDesmedros, &dtaAdministradorOper,
          &dtaBalanceAPP, &dtaDistribucionUtilidades, &dtaHidrocarburos, &dtaMermas, &dtaMineria,
          &dtaOperAdministradas, &dtaPerdidasExtraord, &dtaRegalias, &dtaVehiculos})
        d->Close();
    BorrarArray();
    Unload();
}

bool Frm937::HayCambios() {
    return AlgunCambio || (!bHistorico && (CambiosGrabados() || CambiosTrabajo() || CambiosEnMemoria()));
}

void Frm937::MarcarInconsistente(const std::string& ruc) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    Recordset cab = Base().OpenRecordset("SELECT * FROM " + std::string(kTablaCab) + clave.donde,
                                         clave.valores, RecordsetType::Dynaset);
    if (cab.Eof()) return;
    cab.Edit();
    cab["estado"] = 9;
    cab["cNumero"] = CalcularCNumero(cab, 5);
    cab.Update();
}

bool Frm937::CabeceraNoGrabada(const std::string& ruc) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    const Value cnumero =
        Base().Scalar("SELECT cNumero FROM " + std::string(kTablaCab) + clave.donde, clave.valores);
    return !cnumero.IsNull() && cnumero.Text() == "0";
}

void Frm937::BorrarNoGrabada(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    Transaction tr(db);
    if (!CabeceraNoGrabada(ruc)) return;
    for (std::string_view tabla : kTablasDeclaracion)
        db.Execute("DELETE FROM " + std::string(tabla) + clave.donde, clave.valores);
    tr.Commit();
}

}  // namespace qz
