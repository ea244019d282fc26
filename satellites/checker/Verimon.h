// Verimon, the pre-send checker: checks one saved return named by the command line and leaves
// its answer in the exchange folder. A pass leaves no report; a failure leaves the numbered
// report "<base>.ERR" and, after its message, the marker "<base>.TXT" holding "0951 ERROR".
#pragma once

#include <string>
#include <string_view>

#include "satellites/common/Satelite.h"

namespace qz {

class Desktop;

inline constexpr std::string_view kTituloInconsistencias = "Error en la información a enviar";
inline constexpr std::string_view kTituloReporte =
    "Resumen de Inconsistencias en Información a Enviar - Formulario 0951";
inline constexpr std::string_view kMarcaError = "0951 ERROR";

class Verimon {
  public:
    explicit Verimon(Satelite& satelite) : sat_(satelite) {}

    // The work after the common start-up. The exit status: 0 when the check reached its
    // verdict, pass or fail; 1 when it could not (dorvane holds the return: nothing is written;
    // the report, the marker or a result file could not be made or removed, the database could
    // not be read), after a message.
    int Main();

    // Creates the report at `rutaReporte`, writes its header, runs the rules on the return
    // (period: its four year characters) and closes the report. The verdict: true when every
    // rule passed. TextFileError when the report cannot be made or written.
    bool ValidaConsistencia(std::string_view tipDoc, std::string_view ruc, std::string_view formulario,
                            std::string_view periodo, const std::string& rutaReporte);

    // Writes the error marker; false after a message naming it and the cause when it cannot be
    // written whole (no marker is left then).
    bool MarcaError(const std::string& rutaMarca);

    // Document type, taxpayer number without blanks, form number, the six period characters and
    // the week flag, with nothing between them.
    static std::string NombreBase(const LineaComando& campos);

  private:
    // Removes a result file when there is one; false after a message when it stays.
    bool Borrar(const std::string& ruta);

    Satelite& sat_;
};

// The program: start-up with the command line `lineaComando`, then the check. The exit status.
int EjecutarVerimon(Desktop& desktop, std::string_view lineaComando);

}  // namespace qz
