/*
 * Runs the check as a program: it names the files from the command-line fields, applies the rules
 * inside one read transaction and turns the verdict into files and an exit code. The report is
 * written while the rules run, then deleted if they all agree, or kept and announced along with a
 * new marker file if not. Exit code 0 means that the run reached its end, so an inconsistent
 * return also gives 0 once its marker is written.
 */
#include "satellites/checker/Verimon.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "satellites/checker/Reglas.h"

namespace qz {

namespace fs = std::filesystem;

// The fields are joined without separators, and ruc alone is trimmed. The report and the marker
// share this base and differ in their extension.
std::string Verimon::NombreBase(const LineaComando& campos) {
    return campos.tipoDoc + Trim(campos.ruc) + campos.formulario + campos.periodo + campos.semana;
}

int Verimon::Main() {
    const std::string base = NombreBase(sat_.campos);
    const std::string rutaReporte = sat_.gsRutaIntercambio + base + ".ERR";
    const std::string rutaMarca = sat_.gsRutaIntercambio + base + ".TXT";
    // The names come from command-line fields, so both paths are checked against the exchange
    // folder before a file is written or deleted.
    if (!Satelite::DentroDeCarpeta(rutaReporte, sat_.gsRutaIntercambio) ||
        !Satelite::DentroDeCarpeta(rutaMarca, sat_.gsRutaIntercambio)) {
        sat_.Escritorio().MsgBox("El nombre del archivo de inconsistencias no es válido: " + rutaReporte,
                                 vbCritical + vbOKOnly, kTituloEjecucion);
        return 1;
    }

    bool veredicto = false;
    try {
        // The rules read the return as it stands when the look for a copy is made: a save or a
        // write of dorvane in between is not seen.
        ReadTransaction lectura(sat_.gdbBase);
        const ClaveVerificacion clave = ClaveDe(sat_.campos.tipoDoc, sat_.campos.ruc, sat_.campos.formulario,
                                                Left(sat_.campos.periodo, 4));
        // Leaves before the report is opened, so this function has written neither file.
        if (sat_.DeclaracionRetenida(clave.tipDoc, {clave.ruc, clave.periodo, clave.formulario})) return 1;
        veredicto = ValidaConsistencia(sat_.campos.tipoDoc, sat_.campos.ruc, sat_.campos.formulario,
                                       Left(sat_.campos.periodo, 4), rutaReporte);
    } catch (const TextFileError& e) {
        // A failure to print a line passes through Verificacion and ends here. Other exceptions go
        // on to EjecutarVerimon.
        sat_.Escritorio().MsgBox(
            "No se pudo escribir el archivo de inconsistencias " + rutaReporte + "\n" + e.Description(),
            vbCritical + vbOKOnly, kTituloEjecucion);
        return 1;
    }

    // With no failed rule the report holds just its heading, so it is removed.
    if (veredicto) return Borrar(rutaReporte) ? 0 : 1;

    sat_.Escritorio().MsgBox(
        "Existen datos inconsistentes en la información a enviar. Revisar el archivo " + rutaReporte,
        vbCritical + vbOKOnly, kTituloInconsistencias);
    // The old marker goes first: if the new one cannot be written, none from an earlier run
    // remains.
    if (!Borrar(rutaMarca)) return 1;
    return MarcaError(rutaMarca) ? 0 : 1;
}

bool Verimon::ValidaConsistencia(std::string_view tipDoc, std::string_view ruc, std::string_view formulario,
                                 std::string_view periodo, const std::string& rutaReporte) {
    sat_.AbrirReporte(rutaReporte);
    const Date ahora = Now();
    // One clock reading serves both parts, so date and time belong together even at midnight. In
    // this format "nn" is minutes, since "mm" is the month.
    sat_.ImprimirLinea(FormatDate(ahora, "dd/mm/yyyy") + Space(70) + FormatDate(ahora, "hh:nn:ss"));
    sat_.ImprimirLinea("");
    sat_.ImprimirLinea("");
    sat_.ImprimirLinea(Space(20) + std::string(kTituloReporte));

    // Each line goes to the report as its rule fails, so the report must be open before the rules
    // start and closed after the last.
    Verificacion verificacion(sat_.gdbBase, ClaveDe(tipDoc, ruc, formulario, periodo),
                              [this](const std::string& linea) { sat_.ImprimirLinea(linea); });
    verificacion.EjecutarReglas();
    sat_.CerrarReporte();
    return verificacion.veredicto;
}

bool Verimon::MarcaError(const std::string& rutaMarca) {
    try {
        WriteLines(rutaMarca, {std::string(kMarcaError)});
        return true;
    } catch (const TextFileError& e) {
        sat_.Escritorio().MsgBox("No se pudo escribir el archivo " + rutaMarca + "\n" + e.Description(),
                                 vbCritical + vbOKOnly, kTituloEjecucion);
        return false;
    }
}

// A file that does not exist counts as deleted. The error_code form of remove reports a failure
// without throwing, so it becomes a message and false.
bool Verimon::Borrar(const std::string& ruta) {
    if (!sat_.ExisteArchivo(ruta)) return true;
    std::error_code ec;
    fs::remove(ruta, ec);
    if (!ec) return true;
    sat_.Escritorio().MsgBox("No se pudo borrar el archivo " + ruta + "\n" + ec.message(),
                             vbCritical + vbOKOnly, kTituloEjecucion);
    return false;
}

int EjecutarVerimon(Desktop& desktop, std::string_view lineaComando) {
    Satelite satelite(desktop, "verimon", Satelite::SystemDB::Grabar);
    if (!satelite.Arrancar(lineaComando)) return 1;
    try {
        return Verimon(satelite).Main();
    } catch (const std::exception& e) {
        // Every step traps its own failures; this is a fault of the program itself.
        desktop.MsgBox(e.what(), vbCritical + vbOKOnly, "Error");
        return 1;
    }
}

}  // namespace qz
