// Start-up of Dorvane: the host-window and single-instance checks, then the main window; and
// the database connection that the main window's load opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/RunState.h"

namespace qz {

class MDIFrm;

// The launcher's window title, compared exactly.
inline constexpr std::string_view kTituloLanzador = "Velkor";
// The title of the start's own messages.
inline constexpr std::string_view kTituloAplicacion = "Declaración Pago Anual Impuesto a la Renta";

// What the start-up asks of the system.
struct EntornoArranque {
    // Titles of the visible top-level windows; the X display's when left empty.
    std::function<std::vector<std::string>()> ventanas;
    // The previous-instance indication: true when another copy of the program runs. Called
    // once, after the host check; the program's own indication keeps its lock from then on.
    std::function<bool()> instanciaPrevia;
};

// The start procedure. Creates the utility component, refuses to run without the launcher's
// window or beside another copy (each with its message), then shows the main window, whose
// load reads the settings and opens the database. Returns the main window, now shown and
// living on in the event loop; nullptr when the program ends (a refusal, or a connection that
// failed in the load). run.desktop must be set.
std::unique_ptr<MDIFrm> Main(RunState& run, const EntornoArranque& entorno = {});

// Writes SystemDB, then opens the database gsBaseDatos into gdbBase, shared and read-write,
// holding its lock (bloqueoBase) against another Dorvane or Inskel on the same file. On failure
// shows the "Error de Conección" message, or the message that the database is in use, and
// returns false: the caller ends the program.
bool AbrirBaseDatos(RunState& run);

// Closes gdbBase and gives back the database's lock.
void CerrarBaseDatos(RunState& run);

}  // namespace qz
