// The detail lists of the complementary information: their New / Modify / Delete buttons, which
// open the one-row entry forms through the dispatcher and delete the current row, and the Yes/No
// question that switches each list on and off.
#include <algorithm>
#include <array>
#include <string>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

using C = Frm937Controles;

// How Modificar tells that no row is current.
enum class GuardaModificar {
    // The count of the recordset is tested first and the selected row of the grid second, each
    // with its own message.
    Conteo,  // a message when the list is empty or no row is selected
    // A missing recordset or one at either end also stops here, because CampoActual answers null
    // for those.
    Nulo,    // silently, when the named column of the current row is null
    Fin,     // silently, when the recordset is at its end
};

// How a key column compares in the DELETE of the current row.
using TipoClave = Frm937::TipoClave;

// One column of a row's key. The type decides the SQL condition and also what counts as an empty
// value; see CondicionBorrado.
struct ClaveBorrado {
    const char* campo;
    TipoClave tipo;
};
using ClavesModificar = std::array<const char*, 5>;
using ClavesBorrado = std::array<ClaveBorrado, 5>;

// The three flags occupy separate bits, so adding them combines them. The last one makes No the
// default button, so a stray Enter deletes nothing.
constexpr int kSiNoPregunta = vbYesNo + vbQuestion + vbDefaultButton2;

// One detail list as data, so that BotonLista and PreguntaLista serve them all. The controls are
// held as pointers to members, which lets the table be constexpr and be applied to whichever form
// instance runs the handler.
struct ListaDetalle {
    const char* forma = nullptr;  // the entry form's dispatcher key
    std::string_view tabla;       // the working table
    ControlArray<OptionButton> C::*pregunta = nullptr;
    DataControl C::*dta = nullptr;
    Grid C::*grd = nullptr;
    ControlArray<CommandButton> C::*botones = nullptr;
    // When not 0 it is sent to the entry form as the first key and narrows every DELETE on the
    // table that two lists share.
    int tipoOper = 0;  // 1 or 2 for the financial operations, else 0
    // Column names in the order in which the entry form receives their values; the values travel
    // without names, so the order matters. Unused places at the end stay nullptr. A nullptr in
    // first place reserves that key for tipoOper.
    ClavesModificar clavesModificar = {};
    GuardaModificar guarda = GuardaModificar::Conteo;
    const char* campoGuarda = nullptr;    // GuardaModificar::Nulo
    const char* vacioEliminar = nullptr;  // the message of an empty list, or nullptr when none is tested
    const char* seleccion = "Tiene que seleccionar registro a eliminar.";
    const char* confirmacion = nullptr;
    int botonesConfirmacion = kSiNoPregunta;
    // The columns that single out the current row. They are joined with AND, so their order is
    // free and need not match clavesModificar; entries with a null campo are skipped.
    ClavesBorrado borrado = {};
    const char* detalle = nullptr;  // what the question of a "No" says the list holds
};

// Both lists of financial operations: the same form and table, told apart by the operation kind.
constexpr ClavesModificar kClavesOperacion = {nullptr, "correl_cont", "tip_documento", "num_documento"};
// The operation kind is not listed here because BorradoLista already adds it to the condition.
constexpr ClavesBorrado kBorradoOperacion = {{{"correl_cont", TipoClave::Numero},
                                              {"tip_documento", TipoClave::Numero},
                                              {"num_documento", TipoClave::Texto}}};

// The position of a row in this table is the list number that EnlazarListasDetalle wires into the
// handlers.
constexpr ListaDetalle kListas[] = {
    {.forma = "frmDetalleAlquileres",
     .tabla = kTablaTrabajo<kTablaF935Alquiler>,
     .pregunta = &C::OptAlquileres,
     .dta = &C::dtaAlquileres,
     .grd = &C::grdAlquileres,
     .botones = &C::cmdAlquileres,
     .clavesModificar = {"tipo_doc", "nro_doc"},
     .guarda = GuardaModificar::Conteo,
     .vacioEliminar = "No existen registros para eliminar.",
     .confirmacion = "Desea eliminar los datos del alquiler ?",
     .borrado = {{{"tipo_doc", TipoClave::Numero}, {"nro_doc", TipoClave::Texto}}},
     .detalle = "gastos por alquileres"},
    {.forma = "frmDetalleMermas",
     .tabla = kTablaTrabajo<kTablaF935Mermas>,
     .pregunta = &C::OptMermas,
     .dta = &C::dtaMermas,
     .grd = &C::grdMermas,
     .botones = &C::cmdMermas,
     .clavesModificar = {"ind_inf_tecnico", "num_inf_tecnico", "tip_documento", "num_documento"},
     .guarda = GuardaModificar::Nulo,
     .campoGuarda = "tip_documento",
     .confirmacion = "Desea eliminar los datos de la merma ?",
     .borrado = {{{"ind_inf_tecnico", TipoClave::Numero},
                  {"num_inf_tecnico", TipoClave::Texto},
                  {"tip_documento", TipoClave::Numero},
                  {"num_documento", TipoClave::Texto}}},
     .detalle = "Mermas"},
    {.forma = "frmDetalleDesmedros",
     .tabla = kTablaTrabajo<kTablaF935Desmedros>,
     .pregunta = &C::OptDesmedros,
     .dta = &C::dtaDesmedros,
     .grd = &C::grdDesmedros,
     .botones = &C::cmdDesmedros,
     .clavesModificar = {"ind_destruccion", "tip_documento", "num_documento", "id_juzg_paz", "num_corr_desm"},
     .guarda = GuardaModificar::Nulo,
     .campoGuarda = "tip_documento",
     .confirmacion = "Desea eliminar los datos del desmedro ?",
     .borrado = {{{"num_corr_desm", TipoClave::Numero},
                  {"ind_destruccion", TipoClave::Numero},
                  {"tip_documento", TipoClave::Numero},
                  {"num_documento", TipoClave::Texto},
                  {"id_juzg_paz", TipoClave::Texto}}},
     .detalle = "Desmedros"},
    {.forma = "frmDetalleRegalias",
     .tabla = kTablaTrabajo<kTablaF935Regalias>,
     .pregunta = &C::OptRegalias,
     .dta = &C::dtaRegalias,
     .grd = &C::grdRegalias,
     .botones = &C::cmdRegalias,
     .clavesModificar = {"tip_documento", "num_documento", "fec_contrato"},
     .guarda = GuardaModificar::Nulo,
     .campoGuarda = "tip_documento",
     .confirmacion = "Desea eliminar los datos de la regalía ?",
     .borrado = {{{"tip_documento", TipoClave::Numero},
                  {"num_documento", TipoClave::Texto},
                  {"fec_contrato", TipoClave::Fecha}}},
     .detalle = "Regalías"},
    {.forma = "frmPerdidasExtraord",
     .tabla = kTablaTrabajo<kTablaF935Perextra>,
     .pregunta = &C::OptPerdidaExtraord,
     .dta = &C::dtaPerdidasExtraord,
     .grd = &C::grdPerdidasExtraord,
     .botones = &C::cmdPerdidasExtraord,
     .clavesModificar = {"num_corr_perd"},
     .guarda = GuardaModificar::Nulo,
     .campoGuarda = "num_corr_perd",
     .confirmacion = "Desea eliminar los datos de la pérdida extraordinaria ?",
     .borrado = {{{"num_corr_perd", TipoClave::Numero}}},
     .detalle = "Pérdidas Extraordinarias"},
    {.forma = "frmDetalleDesuso",
     .tabla = kTablaTrabajo<kTablaF943Desuso>,
     .pregunta = &C::optDesuso,
     .dta = &C::dtaDesuso,
     .grd = &C::grdDesuso,
     .botones = &C::cmdDistribucion,
     .clavesModificar = {"cod_activo", "num_inf_tecnico", "tip_documento", "num_documento"},
     .guarda = GuardaModificar::Conteo,
     .vacioEliminar = "No existen datos para eliminar.",
     .confirmacion = "¿Esta seguro de eliminar el registro?",
     .botonesConfirmacion = vbYesNo + vbInformation,
     .borrado = {{{"tip_documento", TipoClave::Numero},
                  {"num_documento", TipoClave::Texto},
                  {"num_inf_tecnico", TipoClave::Texto},
                  {"cod_activo", TipoClave::Texto}}},
     .detalle = "deducciones por desuso u obsolescencia "},
    {.forma = "frmOperacFinancieras",
     .tabla = kTablaTrabajo<kTablaF943Operfin>,
     .pregunta = &C::OptOperFinAdmin,
     .dta = &C::dtaOperAdministradas,
     .grd = &C::grdOperAdministradas,
     .botones = &C::cmdOperAdminis,
     .tipoOper = 1,
     .clavesModificar = kClavesOperacion,
     .guarda = GuardaModificar::Nulo,
     .campoGuarda = "correl_cont",
     .confirmacion = "Desea eliminar los datos de la operacion ?",
     .borrado = kBorradoOperacion,
     .detalle = "operaciones"},
    {.forma = "frmOperacFinancieras",
     .tabla = kTablaTrabajo<kTablaF943Operfin>,
     .pregunta = &C::OptOperAdminFin,
     .dta = &C::dtaAdministradorOper,
     .grd = &C::grdAdmistOperaciones,
     .botones = &C::cmdAdministradorOper,
     .tipoOper = 2,
     .clavesModificar = kClavesOperacion,
     .guarda = GuardaModificar::Fin,
     .seleccion = "Tiene que seleccionar el registro a eliminar.",
     .confirmacion = "Desea eliminar los datos de la operacion ?",
     .borrado = kBorradoOperacion,
     .detalle = "operaciones administradas"},
};

// The DELETE of every row of a list in this return, in `p` its values.
std::string BorradoLista(const ListaDetalle& l, const ClaveSql& clave, Params& p) {
    // The assignment discards whatever p held, so this must run before any condition is appended.
    // From here on, values are added in the order of their question marks.
    p = clave.valores;
    std::string sql = "DELETE FROM " + std::string(l.tabla) + clave.donde;
    // Without this condition, answering No for one list of financial operations would also delete
    // the rows of the other, since both live in the same table. For the administered operations, 2
    // is bound.
    if (l.tipoOper != 0) {
        sql += " AND ind_tipo_oper = ?";
        p.emplace_back(l.tipoOper);
    }
    return sql;
}

enum Lista { kAlquileres, kMermas, kDesmedros, kRegalias, kPerdidas, kDesuso, kOperAdmin, kAdminOper };

}  // namespace

// ---- shared by every list ----------------------------------------------------------------------

long Frm937::FilasLista(DataControl& dta) {
    return dta.HasRecordset() ? dta.Recordset().RecordCount() : 0;
}

// Reads from the recordset, not from the grid. No recordset, or one before its first or after its
// last row, gives the same null as an empty column, so callers can't tell these cases apart.
Value Frm937::CampoActual(DataControl& dta, std::string_view campo) {
    if (!dta.HasRecordset()) return Value::Null();
    Recordset& rs = dta.Recordset();
    if (rs.Eof() || rs.Bof()) return Value::Null();
    return rs.Fields(campo);
}

// A row whose first column shows no text counts as not selected, even when the grid has a current
// row.
bool Frm937::SinFilaActual(Grid& grd) {
    return grd.Row() < 0 || grd.ColumnCount() == 0 || grd.Columns(0).Text().empty();
}

// A list without a record source is left as it is. A database error is shown here and goes no
// further, so the caller continues with its next step.
void Frm937::RefrescarLista(DataControl& dta) {
    if (dta.RecordSource.get().empty()) return;
    try {
        dta.Refresh();
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
    }
}

// Puts the grid back near the row it was on, limited to the rows that remain: position 7 in a list
// of 5 rows becomes 4, the last one, as rows count from 0.
void Frm937::FilaActualLista(DataControl& dta, Grid& grd, long posicion) {
    const long filas = FilasLista(dta);
    // Also protects the clamp below, whose upper limit would be -1 for an empty list, less than
    // its lower limit.
    if (filas < 1) return;
    grd.SetRow(static_cast<int>(std::clamp(posicion, 0L, filas - 1)));
}

// Appends one "AND column ..." to sql, which must already have its WHERE, and binds a value only
// when it writes a question mark. An empty key needs IS NULL, because in SQL a comparison with
// null through = matches no row. A waste row without tip_documento thus gives "AND tip_documento
// IS NULL" and binds nothing.
void Frm937::CondicionBorrado(std::string& sql, Params& p, DataControl& dta, const char* campo,
                              TipoClave tipo) {
    const Value v = CampoActual(dta, campo);
    const std::string c = campo;
    switch (tipo) {
        case TipoClave::Numero:
            // Blank text counts as null here, since it holds no number to compare.
            if (v.IsNull() || Trim(v.Text()).empty()) {
                sql += " AND " + c + " IS NULL";
            } else {
                sql += " AND " + c + " = ?";
                p.push_back(Val(v.Text()));
            }
            break;
        case TipoClave::Texto:
            // The column may hold either null or an empty string for "no value", so both are
            // accepted. Blanks are not trimmed: a text of spaces is compared as it stands.
            if (v.IsNull() || v.Text().empty()) {
                sql += " AND (" + c + " IS NULL OR " + c + " = '')";
            } else {
                sql += " AND " + c + " = ?";
                p.push_back(v.Text());
            }
            break;
        case TipoClave::Fecha:
            if (v.IsNull()) {
                sql += " AND " + c + " IS NULL";
            } else {
                sql += " AND " + c + " = ?";
                // The value is bound as it was read, without passing through text, so no date
                // format comes into play.
                p.push_back(v);
            }
            break;
    }
}

// ---- the eight lists ---------------------------------------------------------------------------

void Frm937::BotonLista(int lista, int Index) {
    const ListaDetalle& l = kListas[lista];
    DataControl& dta = this->*l.dta;
    Grid& grd = this->*l.grd;
    const Util& util = UtilDe(run_);
    std::vector<Value> keys;

    switch (Index) {
        case 0: {
            // Builds as many empty keys as Modificar would send, so the form gets the same layout
            // in both modes. The test on keys.empty() keeps the reserved first place of the
            // operations: their nullptr and three columns give four keys, while the trailing
            // nullptr adds none.
            for (const char* campo : l.clavesModificar)
                if (campo != nullptr || keys.empty()) keys.emplace_back(std::string());
            // The first key is the only one already known for a new operation: "1" or "2".
            if (l.tipoOper != 0) keys[0] = std::to_string(l.tipoOper);
            AbrirDetalle(run_, sRuc, 1, l.forma, "", "", bHistorico, sCorrel, keys);
            RefrescarLista(dta);
            return;
        }
        case 1: {
            switch (l.guarda) {
                case GuardaModificar::Conteo:
                    if (FilasLista(dta) < 1) {
                        util.MuestraMensaje("No existen datos para modificar.", "Error");
                        return;
                    }
                    if (SinFilaActual(grd)) {
                        util.MuestraMensaje("Tiene que seleccionar el registro a modificar.", "Error");
                        return;
                    }
                    break;
                case GuardaModificar::Nulo:
                    // Leaves without a message, so the button seems to do nothing when there is no
                    // current row.
                    if (CampoActual(dta, l.campoGuarda).IsNull()) return;
                    break;
                case GuardaModificar::Fin:
                    if (!dta.HasRecordset() || dta.Recordset().Eof()) return;
                    break;
            }
            // Taken before the form opens, because the refresh that follows reloads the rows and
            // the position is needed afterwards.
            const long posicion = grd.Row();
            for (const char* campo : l.clavesModificar) {
                // Must come before the test that ends the loop, or the leading nullptr of the
                // operations would stop it with no keys at all. The result for list kind 2 is "2",
                // then correl_cont, tip_documento and num_documento of the current row.
                if (campo == nullptr && keys.empty() && l.tipoOper != 0) {
                    keys.emplace_back(std::to_string(l.tipoOper));
                    continue;
                }
                if (campo == nullptr) break;
                keys.push_back(CampoActual(dta, campo));
            }
            AbrirDetalle(run_, sRuc, 2, l.forma, "", "", bHistorico, sCorrel, keys);
            RefrescarLista(dta);
            // Only the lists guarded by count return to their row; row 0 is not restored
            // explicitly.
            if (l.guarda == GuardaModificar::Conteo && posicion > 0) FilaActualLista(dta, grd, posicion);
            return;
        }
        case 2: {
            // Lists without this message go straight to the selection test below.
            if (l.vacioEliminar != nullptr && FilasLista(dta) < 1) {
                util.MuestraMensaje(l.vacioEliminar, "Error");
                return;
            }
            if (SinFilaActual(grd)) {
                util.MuestraMensaje(l.seleccion, "Error");
                return;
            }
            if (run_.desktop->MsgBox(l.confirmacion, l.botonesConfirmacion, Caption.get()) != vbYes) return;
            Params p;
            // Starts from the condition for the whole list; the key columns that follow reduce it
            // to the current row. Leaving them out would empty the list.
            std::string sql = BorradoLista(l, ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario), p);
            for (const ClaveBorrado& k : l.borrado)
                if (k.campo != nullptr) CondicionBorrado(sql, p, dta, k.campo, k.tipo);
            EjecutarSQL(run_, sql, p);
            RefrescarLista(dta);
            return;
        }
        default:
            return;
    }
}

// Index 1 is Yes and opens the list; index 0 is No and closes it, deleting its rows if the user
// agrees. An empty list closes without a question.
void Frm937::PreguntaLista(int lista, int Index) {
    const ListaDetalle& l = kListas[lista];
    DataControl& dta = this->*l.dta;
    auto habilitar = [&](bool si) {
        // The same three indices that BotonLista handles, so buttons and grid open and close
        // together.
        for (int i : {0, 1, 2}) (this->*l.botones)(i).Enabled = si;
        (this->*l.grd).Enabled = si;
    };
    if (Index == 1) {
        habilitar(true);
        return;
    }
    if (Index != 0) return;
    // The load selects the stored answers before it binds the lists: a stored "No" changes nothing.
    if (dta.RecordSource.get().empty() || bEnCarga) return;
    if (FilasLista(dta) > 0) {
        const std::string preguntaNo = std::string("Usted tiene registrado detalle de ") + l.detalle +
                                       ". Si selecciona NO se eliminarán los registros. ¿Desea continuar?";
        // Anything but Yes puts the answer back to Yes and leaves before the DELETE, so the rows
        // stay and the list remains open.
        if (run_.desktop->MsgBox(preguntaNo, vbYesNo + vbQuestion, Caption.get()) != vbYes) {
            (this->*l.pregunta)(0).Value = false;
            (this->*l.pregunta)(1).Value = true;
            return;
        }
        Params p;
        // No key columns are added here: every row of this list in the return goes.
        const std::string sql = BorradoLista(l, ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario), p);
        EjecutarSQL(run_, sql, p);
        RefrescarLista(dta);
    }
    // Reached with the list already empty or after its rows were deleted, never after the user
    // declines.
    habilitar(false);
}

void Frm937::EnlazarListasDetalle() {
    // The list number is captured by value, since the handler runs long after the loop variable
    // below is gone. The form itself is captured by pointer and must outlive its controls'
    // handlers.
    auto boton = [this](ControlArray<CommandButton>& b, int lista) {
        b.Wire(&CommandButton::OnClick, [this, lista](int Index) { BotonLista(lista, Index); });
    };
    auto pregunta = [this](ControlArray<OptionButton>& o, int lista) {
        o.Wire(&OptionButton::OnClick, [this, lista](int Index) { PreguntaLista(lista, Index); });
    };
    for (int i = 0; i < static_cast<int>(std::size(kListas)); ++i) {
        boton(this->*kListas[i].botones, i);
        pregunta(this->*kListas[i].pregunta, i);
    }
    EnlazarSociosYVehiculos();
    EnlazarListasAnexos();
    EnlazarListaNoDomic();
}

}  // namespace qz
