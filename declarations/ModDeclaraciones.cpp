/*
 * Builds the SQL of the return lists, deletes a return from its tables, and reads the current grid
 * cell for those lists. EliminarDeclaracion and EliminarEnviada differ just in the key and the
 * table names they hand to EliminarDeTablas, which does the work in one transaction.
 */
#include "declarations/ModDeclaraciones.h"

#include "common/CopiaGrabada.h"
#include "common/Tablas.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Forms.h"
#include "platform/text/Fixed.h"
#include "shell/Servicios.h"

namespace qz {

// `campos`, `tabla` and `orden` go into the text as they are, so they have to be SQL written by
// the program; they may use the aliases A and B. `params` is overwritten, not added to, and its
// order follows the question marks: period, form number, then the user when TipoUsuario is not
// "0".
std::string ConsultaLista(RunState& run, std::string_view campos, std::string_view tabla,
                          std::string_view orden, Params& params) {
    std::string sql = "SELECT " + std::string(campos) + " FROM " + std::string(tabla) + " AS A, CONT AS B";
    sql +=
        " WHERE A.DOC_ID_D=B.DOC_ID_D AND A.TIP_DOC_D=6 AND B.TIP_DOC_D=6 AND A.PERIODO=? AND A.FORMULARIO=?";
    params = {Value(run.gsPeriodo), Value(run.gsFormulario)};
    if (TipoUsuario(run) != "0") {
        sql += " AND B.USUARIO=?";
        params.emplace_back(run.gsSysUser);
    }
    sql += " ORDER BY " + std::string(orden);
    return sql;
}

namespace {

// An Execute that throws leaves before Commit, so the rows already deleted are not lost. `copia`
// is read for a saved return only; a sent one leaves it empty.
void EliminarDeTablas(Database& db, bool enviada, const ClaveSql& clave, const ClaveCopia& copia = {}) {
    Transaction t(db);
    for (std::string_view tabla : kTablasDeclaracion) {
        const std::string nombre = enviada ? TablaEnviada(tabla) : std::string(tabla);
        db.Execute("DELETE FROM " + nombre + clave.donde, clave.valores);
    }
    // A deleted return never comes back: nothing kept of it is put back.
    if (!enviada) CopiaGrabada::Desechar(db, copia);
    t.Commit();
}

}  // namespace

void EliminarDeclaracion(Database& db, std::string_view ruc, std::string_view periodo,
                         std::string_view formulario) {
    EliminarDeTablas(db, false, ClaveDeclaracion(ruc, periodo, formulario),
                     {std::string(ruc), std::string(periodo), std::string(formulario)});
}

void EliminarEnviada(Database& db, std::string_view ruc, std::string_view periodo,
                     std::string_view formulario, std::string_view correl) {
    EliminarDeTablas(db, true,
                     ClaveDeclaracion(ruc, periodo, formulario, {.enviada = true, .correl = correl}));
}

void MostrarErrorLista(RunState& run, int numero, std::string_view descripcion) {
    run.desktop->MsgBox(std::to_string(numero) + "\n" + std::string(descripcion), vbOKOnly, "Error");
}

void MostrarErrorEnviadas(RunState& run, int numero, std::string_view descripcion) {
    run.desktop->MsgBox(std::string(descripcion) + "\n " + std::to_string(numero), vbOKOnly, "Error");
}

std::string CeldaActualSinRecortar(const Grid& grd, int columna) {
    // A negative row means that no row is current; CeldaActual relies on this check too.
    const int fila = grd.Row();
    return fila < 0 ? std::string() : grd.CellText(fila, columna);
}

std::string CeldaActual(const Grid& grd, int columna) {
    return Trim(CeldaActualSinRecortar(grd, columna));
}

}  // namespace qz
