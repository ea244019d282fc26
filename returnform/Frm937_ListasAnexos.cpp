// The hydrocarbon-block and mining-concession annex lists: New / Modify / Delete of one annex
// through its annex form, the totals of the lists, their REI amounts and box 142.
#include <cmath>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/Recordset.h"
#include "platform/forms/Constants.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

// Edits the two annex lists and keeps what depends on them in step. A button handler reads the
// current row, opens the annex form or deletes the row, refreshes its list, recomputes the totals
// and ends in Revisar142. The queries share the key that ClaveDeclaracion builds from taxpayer,
// period and form, and they run on the working tables named by TablaTrabajo, so totals must be
// read after the change. The REI helpers scan mining and hydrocarbon rows together, because box
// 142 depends on both lists.
constexpr int kMaxAnexo = 255;  // nro_anexo is a byte
constexpr const char* kMaxAnexos = "No se pueden registrar más de 255 anexos.";
constexpr int kSiNoPregunta = vbYesNo + vbQuestion + vbDefaultButton2;

// A sum of amounts, "0" when it is Null.
std::string Total(const Value& v) {
    return FormatNumber(v.IsNull() ? 0.0 : v.ToDouble(), "###,###,###,##0");
}

// The highest annex number of the return in that table, 0 when none; mining leaves annex 0 out.
long AnexoMayor(Database& db, std::string_view tabla, const ClaveSql& clave, bool sinCero) {
    // The extra condition starts with AND, so clave.donde has to bring its own WHERE clause.
    const Value v = db.Scalar("SELECT max(nro_anexo) FROM " + std::string(tabla) + clave.donde +
                                  (sinCero ? " AND nro_anexo <> 0" : ""),
                              clave.valores);
    // SQL max() over no rows still returns one value, a Null, so this test is what turns an empty
    // list into 0.
    return v.IsNull() ? 0 : v.ToLong();
}

}  // namespace

// The test is on the text, not the amount: a stored "0" counts as an REI amount, only a blank does
// not. The recordset must have selected both columns.
bool Frm937::TieneRei(const Recordset& rs) {
    return !rs["mto_rei_positi"].Text().empty() || !rs["mto_rei_negati"].Text().empty();
}

// Stops at the first row with an REI amount, so the hydrocarbon table is queried only when no
// mining row has one.
bool Frm937::ReiEnAnexos() {
    const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
    for (std::string_view tabla : {kTablaF941Mineria, kTablaF941Hidrocar}) {
        Recordset rs = Base().OpenRecordset(
            "SELECT mto_rei_positi, mto_rei_negati FROM " + TablaTrabajo(tabla) + clave.donde, clave.valores);
        for (; !rs.Eof(); rs.MoveNext())
            if (TieneRei(rs)) return true;
    }
    return false;
}

// The mining balance is summed in whole numbers, halves to the even neighbour at each step.
Frm937::Anexos142 Frm937::AnexosDe142() {
    // saldoMineria stays empty until a mining row with an REI amount is met, which keeps "no such
    // row" distinct from a balance of 0.
    Anexos142 a;
    const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
    for (std::string_view tabla : {kTablaF941Mineria, kTablaF941Hidrocar}) {
        const bool mineria = tabla == kTablaF941Mineria;
        // mto_act_saldo is selected for mining only; the loop below reads it under the same flag,
        // and the two must stay paired.
        Recordset rs = Base().OpenRecordset("SELECT mto_rei_positi, mto_rei_negati" +
                                                std::string(mineria ? ", mto_act_saldo" : "") + " FROM " +
                                                TablaTrabajo(tabla) + clave.donde,
                                            clave.valores);
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!TieneRei(rs)) continue;
            a.rei = true;
            // Rounding at each step can differ from rounding the final sum: balances 10.5 and 0.5
            // give 10, then 10.5, which becomes 10 again, while the plain sum is 11.
            if (mineria)
                a.saldoMineria = std::nearbyint(a.saldoMineria.value_or(0) + Val(rs["mto_act_saldo"].Text()));
        }
    }
    return a;
}

void Frm937::TotalHidrocarburos(const std::string& ruc) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    Recordset rs = Base().OpenRecordset("SELECT sum(val(ifnull(mto_imp_renta, ''))) AS totalh FROM " +
                                            TablaTrabajo(kTablaF941Hidrocar) + clave.donde,
                                        clave.valores);
    // A sum over no rows comes back as one row holding Null, so an empty list gets its "0" from
    // Total; the Eof test covers a recordset without that row.
    txtTotalHidrocar.Text = rs.Eof() ? std::string("0") : Total(rs["totalh"]);
}

void Frm937::TotalesMineria(const std::string& ruc) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    // One query gives the three totals, so they describe the same state of the table. ifnull hands
    // val an empty string in place of a Null amount.
    Recordset rs = Base().OpenRecordset(
        "SELECT sum(val(ifnull(mto_sld_fa_fis, ''))) AS totalf, sum(val(ifnull(mto_sld_fa_con, ''))) "
        "AS totalc, sum(val(ifnull(mto_sld_itan_na, ''))) AS totalsina FROM " +
            TablaTrabajo(kTablaF941Mineria) + clave.donde,
        clave.valores);
    if (rs.Eof()) {
        txtSaldoFavorFisco.Text = "0";
        txtSaldoFavorContrib.Text = "0";
        txtTotalSaldoItanNoAplicado.Text = "0";
        return;
    }
    txtSaldoFavorFisco.Text = Total(rs["totalf"]);
    txtSaldoFavorContrib.Text = Total(rs["totalc"]);
    const Value sina = rs["totalsina"];
    // This total is shown as the text the database returns, without the thousands mask of the
    // other two.
    txtTotalSaldoItanNoAplicado.Text = sina.IsNull() ? std::string("0") : sina.Text();
}

// Nuevo hands the annex form the highest annex number in use, never a count of rows: the form
// numbers the new annex after it, so a number left free by a deletion is not given twice. With
// annexes numbered without gaps both agree. Mining's annex 0 (the concessions without a
// stability agreement) stands apart.
void Frm937::cmdHidrocarburos_Click(int Index) {
    // Without this guard an unknown index would pass through the switch and still recompute the
    // totals and box 142.
    if (Index < 0 || Index > 2) return;
    const Util& util = UtilDe(run_);
    const std::string rei = OptContMonExt(0).Value ? "1" : "0";
    const std::string otrosContratos = ValorCasilla(275) > 0 || ValorCasilla(276) > 0 ? "1" : "0";
    const std::string tabla = TablaTrabajo(kTablaF941Hidrocar);
    const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
    // A break goes on to the totals and Revisar142 below; a return skips them, which suits the
    // deletions that were refused or had no row, since nothing changed.
    switch (Index) {
        case 0: {
            const long mayor = AnexoMayor(Base(), tabla, clave, false);
            // The limit is on the number, not on the rows: with 254 as the highest, annex 255 is
            // still accepted; with 255 the user is refused even if lower numbers are free.
            if (mayor + 1 > kMaxAnexo) {
                util.MuestraMensaje(kMaxAnexos, "Error");
                break;
            }
            AbrirDetalle(run_, sRuc, 1, "frmDetalleHidrocarburos", "", "", bHistorico, sCorrel,
                         {std::to_string(mayor), "", rei, otrosContratos});
            RefrescarLista(dtaHidrocarburos);
            break;
        }
        case 1: {
            if (FilasLista(dtaHidrocarburos) < 1) {
                util.MuestraMensaje("No existen lotes para modificar.", "Error");
                break;
            }
            // The block number is the row's key for the form, so a Null one leaves nothing to
            // open.
            const Value lote = CampoActual(dtaHidrocarburos, "nro_lote");
            if (lote.IsNull()) break;
            AbrirDetalle(run_, sRuc, 2, "frmDetalleHidrocarburos", "", "", bHistorico, sCorrel,
                         {CampoActual(dtaHidrocarburos, "nro_anexo"), lote, rei, otrosContratos});
            RefrescarLista(dtaHidrocarburos);
            break;
        }
        case 2: {
            if (FilasLista(dtaHidrocarburos) < 1) {
                util.MuestraMensaje("No existen lotes para eliminar.", "Error");
                break;
            }
            const Value lote = CampoActual(dtaHidrocarburos, "nro_lote");
            if (lote.IsNull()) {
                util.MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error");
                return;
            }
            // The second button is the default, so pressing Enter answers No and keeps the block.
            if (run_.desktop->MsgBox("Desea eliminar los datos del lote ?", kSiNoPregunta, Caption.get()) !=
                vbYes) {
                run_.desktop->SetMousePointer(vbDefault);
                return;
            }
            BorrarAnexo(tabla, "nro_lote", lote);
            RefrescarLista(dtaHidrocarburos);
            break;
        }
    }

    TotalHidrocarburos(sRuc);
    Revisar142();
}

void Frm937::cmdMineria_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    const Util& util = UtilDe(run_);
    const std::string rei = OptContMonExt(0).Value ? "1" : "0";
    const std::string tabla = TablaTrabajo(kTablaF941Mineria);
    const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
    switch (Index) {
        case 0: {
            const bool hayAnexoCero = CuentaMineras("1") > 0;
            // With box 228 above zero and no annex 0 counted, New creates annex 0 first, passing
            // "0" and true. Once it exists, the next New takes the other branch and numbers an
            // ordinary concession after the highest nonzero annex.
            if (ValorCasilla(228) > 0 && !hayAnexoCero) {
                AbrirDetalle(run_, sRuc, 1, "frmDetalleMineras", "", "", bHistorico, sCorrel,
                             {"0", "", rei, true});
            } else {
                const long mayor = AnexoMayor(Base(), tabla, clave, true);
                if (mayor + 1 > kMaxAnexo) {
                    util.MuestraMensaje(kMaxAnexos, "Error");
                    break;
                }
                AbrirDetalle(run_, sRuc, 1, "frmDetalleMineras", "", "", bHistorico, sCorrel,
                             {std::to_string(mayor), "", rei, false});
            }
            RefrescarLista(dtaMineria);
            break;
        }
        case 1: {
            if (FilasLista(dtaMineria) < 1) {
                util.MuestraMensaje("No existen concesiones para modificar.", "Error");
                break;
            }
            const Value concesion = CampoActual(dtaMineria, "nro_concesion");
            if (concesion.IsNull()) break;
            const Value anexo = CampoActual(dtaMineria, "nro_anexo");
            // The Null test comes first so that a row without an annex number is not taken for
            // annex 0. The flag plays the part of the true or false that New passes in the same
            // position.
            const bool sinConvenio = !anexo.IsNull() && anexo.ToLong() == 0;
            AbrirDetalle(run_, sRuc, 2, "frmDetalleMineras", "", "", bHistorico, sCorrel,
                         {anexo, concesion, rei, sinConvenio});
            RefrescarLista(dtaMineria);
            break;
        }
        case 2: {
            if (FilasLista(dtaMineria) < 1) {
                util.MuestraMensaje("No existen concesiones para eliminar.", "Error");
                break;
            }
            const Value concesion = CampoActual(dtaMineria, "nro_concesion");
            // Both a current grid row and a concession number are needed, because the number alone
            // selects what BorrarAnexo deletes.
            if (SinFilaActual(grdMineria) || concesion.IsNull()) {
                util.MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error");
                return;
            }
            if (run_.desktop->MsgBox("Desea eliminar los datos de la concesión ?", kSiNoPregunta,
                                     Caption.get()) != vbYes) {
                run_.desktop->SetMousePointer(vbDefault);
                return;
            }
            BorrarAnexo(tabla, "nro_concesion", concesion);
            RefrescarLista(dtaMineria);
            break;
        }
    }

    // Runs after the switch, so the sums already include what the form or the deletion wrote to
    // the working table.
    TotalesMineria(sRuc);
    // Where the rows changed what they give box 142, it shows the adjusted balance of the
    // concessions that carry an REI amount; then it follows its rule.
    const Anexos142 anexos = AnexosDe142();
    // The optional is tested for presence, not for value: a balance of 0 is written, but when no
    // mining row has an REI amount the box is left to Revisar142. The text must be set before that
    // call.
    if (anexos != entradas142_.anexos && anexos.saldoMineria)
        txtValor(142).Text = FormatNumber(*anexos.saldoMineria, "###,###,###,###");
    Revisar142();
}

// The annex row of that block or concession number, with its additions and deductions (all
// annex numbers); its legal-distribution rows stay. All or nothing: a failing statement is
// reported and nothing is deleted.
void Frm937::BorrarAnexo(std::string_view tabla, const char* columna, const Value& numero) {
    const ClaveSql clave = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario);
    // One parameter list serves the three statements because each adds a single placeholder after
    // those of the key. A condition with another placeholder would need its own list.
    const Params p = clave.Mas({numero});
    auto borrar = [&](std::string_view t, std::string_view condicion) {
        return EjecutarSQL(run_, "DELETE FROM " + std::string(t) + clave.donde + std::string(condicion), p);
    };
    Transaction tr(Base());
    // The && chain stops at the first failing statement and skips Commit, so the transaction ends
    // uncommitted. The same number is matched against nro_lote or nro_concesion in the annex table
    // and against num_conc_lote in the other two.
    if (borrar(tabla, " AND " + std::string(columna) + " = ?") &&
        borrar(TablaTrabajo(kTablaF943Adminh), " AND num_conc_lote = ?") &&
        borrar(TablaTrabajo(kTablaF943Deminh), " AND num_conc_lote = ?"))
        tr.Commit();
}

void Frm937::EnlazarListasAnexos() {
    cmdHidrocarburos.Wire(&CommandButton::OnClick, [this](int Index) { cmdHidrocarburos_Click(Index); });
    cmdMineria.Wire(&CommandButton::OnClick, [this](int Index) { cmdMineria_Click(Index); });
    // A double click acts as Modify, index 1. The handler does not test bHistorico itself, it only
    // passes it to the form, so the check has to be made here.
    grdHidrocarburos.OnDblClick = [this] {
        if (!bHistorico) cmdHidrocarburos_Click(1);
    };
    grdMineria.OnDblClick = [this] {
        if (!bHistorico) cmdMineria_Click(1);
    };
}

}  // namespace qz
