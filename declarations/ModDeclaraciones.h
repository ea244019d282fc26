// What the lists of saved and sent returns share: the list query over the header joined with
// the taxpayers, the deletion of a saved return or of one sent copy from every table of a
// return, and the error boxes of the lists.
#pragma once

#include <string>
#include <string_view>

#include "platform/data/Database.h"
#include "shell/RunState.h"

namespace qz {

class Grid;

// The list query: `campos` of the header `tabla` (A, "CAB" or "HCAB") joined with CONT (B) on
// DOC_ID_D, both of document type 6, for the run's period and form number, restricted to the
// settings user's taxpayers unless the user's type is "0", then `orden`. The values are bound
// in `params`.
std::string ConsultaLista(RunState& run, std::string_view campos, std::string_view tabla,
                          std::string_view orden, Params& params);

// Deletes the saved return of the taxpayer, period and form number from the 30 tables of a
// return, in one transaction: all of them or, when one fails, none (the error reaches the
// caller). Working and sent copies stay as they are.
void EliminarDeclaracion(Database& db, std::string_view ruc, std::string_view periodo,
                         std::string_view formulario);
// Deletes the sent copy of that correlative from the 30 sent tables, in one transaction.
void EliminarEnviada(Database& db, std::string_view ruc, std::string_view periodo,
                     std::string_view formulario, std::string_view correl);

// The error box of the saved-returns list and the print chooser: the error number, a line
// feed and the description, OK only, no icon, title "Error".
void MostrarErrorLista(RunState& run, int numero, std::string_view descripcion);
// The error box of the sent-returns list: the description, a line feed and the number after a
// blank, OK only, title "Error".
void MostrarErrorEnviadas(RunState& run, int numero, std::string_view descripcion);

// Runs an action of a list; a failure shows its error box through `mostrar` and ends it.
// Returns whether the action ran to its end.
template <class F, class M>
bool ConErrorLista(F&& accion, M&& mostrar) {
    try {
        accion();
        return true;
    } catch (const DbError& e) {
        mostrar(e.Number(), e.Description());
    } catch (const std::exception& e) {
        mostrar(0, e.what());
    }
    return false;
}

// The trimmed text of a cell of the grid's current row ("" without a current row).
std::string CeldaActual(const Grid& grd, int columna);
// The text of that cell as the grid holds it.
std::string CeldaActualSinRecortar(const Grid& grd, int columna);

}  // namespace qz
