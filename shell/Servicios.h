// Shared services of Dorvane that every form calls: Enter as Tab, SQL execution with its
// failure message, the user's type, message texts by code, spool registration, and the
// utility component's message box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Spool.h"
#include "platform/data/Database.h"
#include "shell/RunState.h"

namespace qz {

// When texto is exactly "TAB", queues a Tab keystroke for the active form (Enter moves the
// focus on as Tab does); any other text does nothing.
void EnviarTab(RunState& run, std::string_view texto);

// Runs one statement on the open database, values bound as parameters. A failure is shown
// ("Error Número : " number, line feed, description; critical icon, title "Error al Ejecutar
// Sentencia SQL") and never passed on; the result tells the caller whether the statement ran.
bool EjecutarSQL(RunState& run, std::string_view sql, const Params& params = {});
// Shows a failed statement's error as EjecutarSQL does.
void MostrarErrorSQL(RunState& run, const DbError& e);

// The Tipo of the settings user (gsSysUser) in CLAVES, "1" when the user is not listed. Only
// "0" sees every taxpayer.
std::string TipoUsuario(RunState& run);

// The DescError of ERROR for the code written with four digits ("0039" for 39); the empty
// text when the code is not listed.
std::string MensajeError(Database& db, std::int16_t codigo);

// Registers a complete report file of Dorvane in SPOOL under the settings user: `publicar`
// gives it the first name past every number that an entry of RPT (gsRutaRpt) holds; returns
// that name (common/Spool.h).
std::string RegistrarSpool(RunState& run, std::string_view codRep, std::int16_t tipDoc,
                           std::string_view docId, const PublicarSpool& publicar);

// Connects the utility component's message call to the run's desktop: a modal box with an OK
// button and the critical icon, titled as the caller asks ("Error" when it gives no title).
// Creates the component when the run has none yet. Called once at start.
void ConectarMensajesUtil(RunState& run);

// The open database of the run; DbError 3420 when there is none.
Database& BaseAbierta(RunState& run);

// The run's utility component, or one of its own when the run has none.
const Util& UtilDe(RunState& run);

}  // namespace qz
