// Inskel, the installer of the shared database: start-up, connection, the update sequence and
// the two services every step uses, EjecutarSQL and ExisteTabla.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Tablas.h"
#include "platform/data/Database.h"
#include "platform/system/DatabaseLock.h"

namespace qz {

class Desktop;

// The form whose tables and reference rows Inskel writes.
inline constexpr std::string_view kFormularioInskel = "0951";

// The tables of the base installation that Inskel relies on: a file without them is not the
// system's database, and Inskel leaves it as it is.
inline constexpr std::string_view kTablasBase[] = {kTablaActa, kTablaEnviada<kTablaActa>, "PARAM", "Reportes",
                                                   "envio_t"};

// Run state of one run of Inskel, with its procedures.
class Inskel {
  public:
    // Message boxes go to `desktop`.
    explicit Inskel(Desktop& desktop);
    // The connection closes before the database's lock goes.
    ~Inskel();

    // The program: reads SysPath, opens the database, runs the update sequence. Returns the
    // process exit status: 0 when the sequence ran to its end without a failed statement (the
    // drop of a TMPACTA not there yet aside), 1 when the run stopped at the settings, at the
    // connection or in the reference-data load, or when a statement failed (each failure has
    // been shown).
    int Main();

    // Opens the program folder followed directly by DBName into gdbBase: first a read-only
    // look, and a file without the base tables is refused; then the file's lock, refused while
    // Dorvane or another Inskel holds it; then the open for work and a wait of at most
    // esperaBaseOcupada for another program that is writing to it. On failure shows one
    // connection message and returns false; nothing has been touched.
    bool AbrirBaseDatos(const std::string& carpeta);

    // Tables and keys, field properties, reference rows; closes the database at its end. False
    // when the reference-data load stopped at a step (its message has been shown).
    bool ActualizarBase();

    // Runs one statement with its values bound. A failure whose number says that an earlier
    // run left the thing in place (a table or key already there, a key already gone) passes
    // silently; any other is shown ("Error Número : ") and the caller goes on. Never raises.
    void EjecutarSQL(std::string_view sql, const Params& params = {});

    // Runs `accion` (data-layer calls) with EjecutarSQL's failure handling; true when it ran
    // without a failure.
    bool Proteger(const std::function<void()>& accion);

    // The failures shown so far that make the run fail.
    int Fallas() const { return fallas_; }

    // Whether the database holds a table of that name (given in upper case).
    bool ExisteTabla(std::string_view nombre);

    // Whether EjecutarSQL lets a failure of that number pass silently.
    static bool ErrorTolerado(int numero);

    Desktop& Escritorio() { return desktop_; }

    std::string gsSysPath;  // the program folder: SysPath as read and corrected
    Database gdbBase;       // open from AbrirBaseDatos to the end of ActualizarBase
    // How long the start waits for another program's write lock before the run gives up.
    std::chrono::milliseconds esperaBaseOcupada{5000};

  private:
    Desktop& desktop_;
    int fallas_ = 0;
    std::unique_ptr<DatabaseLock> bloqueo_;  // held to the end of the run
};

// Entry of the program: one run of Inskel with its messages on `desktop`; the exit status.
int EjecutarInskel(Desktop& desktop);

}  // namespace qz
