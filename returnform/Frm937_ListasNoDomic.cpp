// The non-domiciled payees list of the complementary information. Its rows live in the saved
// table F935NODOMIC (no working copy): the entry form writes them and Eliminar deletes them at
// once, so leaving the return without saving keeps every change.
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Grid columns read by position.
constexpr int kColBeneficiario = 0, kColDireccion = 2, kColTipoDoc = 3, kColNroDoc = 4, kColNoRetencion = 5,
              kColPais = 8;

}  // namespace

std::string Frm937::RucNoDomiciliados() const {
    return Trim(sRuc);
}

void Frm937::cmdNoDomic_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    // Only the taxpayer accepted for the return: a refused choice leaves the combo on another
    // saved return.
    const std::string ruc = RucNoDomiciliados();
    if (ruc.empty()) return;
    Desktop& desk = *run_.desktop;
    const int fila = grdGastos.Row();

    switch (Index) {
        case 0:
            run_.gsRucNoDomic = ruc;
            AbrirDetalle(run_, ruc, 0, "frmNoDomic", "", "", bHistorico, sCorrel, {"", ""});
            break;
        case 1: {
            if (fila < 0) {
                desk.SetMousePointer(vbDefault);
                return;
            }
            auto columna = [&](int col) { return grdGastos.CellValue(fila, col).Text(); };
            run_.gsRucNoDomic = ruc;
            run_.gsNoDomTipoDoc = columna(kColTipoDoc);
            run_.gsNoDomNumDoc = columna(kColNroDoc);
            run_.gsNoDomBeneficiario = columna(kColBeneficiario);
            run_.gsNoDomPais = columna(kColPais);
            run_.gsNoDomDireccion = columna(kColDireccion);
            run_.gsNoDomSinRetencion = columna(kColNoRetencion);
            AbrirDetalle(run_, ruc, 1, "frmNoDomic", "", "", bHistorico, sCorrel, {"", ""});
            break;
        }
        case 2:
            run_.gsRucNoDomic = ruc;
            if (fila < 0) return;
            if (desk.MsgBox("Si Elimina los datos de No domiciliados eliminará también el detalle de Gastos. "
                            "¿Confirma que va a eliminar?",
                            vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes) {
                desk.SetMousePointer(vbDefault);
                return;
            }
            EliminarNoDomiciliado(ruc, fila);
            break;
    }
    RefrescarLista(dtaNoDomiciliados);
    // A refresh reports no row change: the total follows the rows here.
    TotalNoDomiciliados();
}

void Frm937::EliminarNoDomiciliado(const std::string& ruc, int fila) {
    // The payee by its one identity: the document type as text (trimmed, any letter case) and
    // the number.
    const ClaveSql clave = ClaveNoDomiciliado(ruc, run_.gsPeriodo, run_.gsFormulario,
                                              grdGastos.CellValue(fila, kColTipoDoc).Text(),
                                              grdGastos.CellValue(fila, kColNroDoc).Text());
    // The payee and its expense detail, working and saved: all of it or nothing.
    try {
        Database& db = Base();
        Transaction tr(db);
        db.Execute("DELETE FROM " + std::string(kTablaF935Nodomic) + clave.donde + " AND SEMANA = 0",
                   clave.valores);
        for (const std::string& tabla : {TablaTrabajo(kTablaF935Gndomrrta), std::string(kTablaF935Gndomrrta)})
            db.Execute("DELETE FROM " + tabla + clave.donde, clave.valores);
        tr.Commit();
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
    }
}

void Frm937::TotalNoDomiciliados() {
    // The table the grid lists: the sent copy of a sent return, else the saved one.
    const ClaveSql clave = ClaveDeclaracion(RucNoDomiciliados(), run_.gsPeriodo, run_.gsFormulario,
                                            {.enviada = bHistorico, .correl = sCorrel});
    const std::string sql = "SELECT sum(val(No_retencion)) FROM " +
                            (bHistorico ? TablaEnviada(kTablaF935Nodomic) : std::string(kTablaF935Nodomic)) +
                            clave.donde + " AND SEMANA = 0";
    Value total = Value::Null();
    try {
        total = Base().Scalar(sql, clave.valores);
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
    }
    txtTotalNoSujeto.Text =
        total.IsNull() ? std::string() : FormatNumber(total.ToDouble(), "###,###,###,##0");
}

void Frm937::grdGastos_RowColChange(int /*LastRow*/, int /*LastCol*/) {
    TotalNoDomiciliados();
}

void Frm937::EnlazarListaNoDomic() {
    cmdNoDomic.Wire(&CommandButton::OnClick, [this](int Index) { cmdNoDomic_Click(Index); });
    grdGastos.OnDblClick = [this] {
        if (!bHistorico) cmdNoDomic_Click(1);
    };
    grdGastos.OnRowColChange = [this](int LastRow, int LastCol) { grdGastos_RowColChange(LastRow, LastCol); };
}

}  // namespace qz
