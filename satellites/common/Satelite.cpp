/*
 * Takes a program from its command line to an open database, then serves the run with one current
 * report writer and a few path tests. Start-up runs Arrancar, Preparar, LeerConfiguracion and
 * AbrirBaseDatos in that order, and the first to return false ends it. The folders and gdbBase
 * filled on the way are what later calls rely on, so start-up has to succeed first. The report
 * methods share reporte_: an opening call sets it, ImprimirLinea writes to it, and CerrarReporte
 * or ApartarReporte empties it.
 */
#include "satellites/common/Satelite.h"

#include <cerrno>
#include <system_error>

#include "common/Conexion.h"
#include "common/Settings.h"
#include "common/Tablas.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"

namespace qz {

namespace fs = std::filesystem;

Satelite::Satelite(Desktop& desktop, std::string programa, SystemDB systemDB)
    : desktop_(desktop), programa_(std::move(programa)), systemDB_(systemDB) {}

bool Satelite::Arrancar(std::string_view lineaComando) {
    // The lock of this copy is held until the process ends.
    instancia_.emplace(programa_, ProgramFolder());
    if (instancia_->PrevInstance()) {
        desktop_.MsgBox("La aplicación ya se encuentra en Ejecución", vbInformation + vbOKOnly,
                        kTituloInstancia);
        return false;
    }
    return Preparar(lineaComando);
}

bool Satelite::Preparar(std::string_view lineaComando) {
    // Every field is checked before it can reach a statement, a path or a file.
    campos = CortarLineaComando(lineaComando);
    if (const std::string mensaje = CampoNoValido(campos); !mensaje.empty()) {
        desktop_.MsgBox(mensaje, vbCritical + vbOKOnly, kTituloEjecucion);
        return false;
    }
    return LeerConfiguracion();
}

bool Satelite::LeerConfiguracion() {
    if (const auto falla = IniIlegible()) {
        desktop_.MsgBox(falla->texto, vbCritical + vbOKOnly, kTituloEjecucion);
        return false;
    }
    gsSysPath = LeerIni("SysPath");
    if (gsSysPath.empty()) {
        desktop_.MsgBox("No se ha indicado la carpeta del programa (SysPath) en " + IniFilePath().string(),
                        vbCritical + vbOKOnly, kTituloEjecucion);
        return false;
    }
    std::error_code ec;
    // This is false for a missing path and for a failed look-up alike; past it, ec only tells of a
    // folder that exists but cannot be made current.
    const bool esCarpeta = fs::is_directory(gsSysPath, ec);
    if (esCarpeta) fs::current_path(gsSysPath, ec);
    if (!esCarpeta || ec) {
        desktop_.MsgBox("La carpeta del programa " + gsSysPath + " no existe o no se puede usar",
                        vbCritical + vbOKOnly, kTituloEjecucion);
        return false;
    }
    // The parts are joined with no separator added, here and for the folders below: a SysPath of
    // "/qz/" gives "/qz/RPT/", while "/qz" would give "/qzRPT/".
    gsBaseDatos = LeerIni("DBPath") + LeerIni("DBName");
    // Opening comes before the removal of left-aside files, so a failed connection ends start-up
    // with both folders untouched.
    if (!AbrirBaseDatos()) return false;
    gsRutaReportes = gsSysPath + "RPT/";
    gsRutaIntercambio = gsSysPath + "TMP/";
    gsSysUser = LeerIni("SysUser");
    // What a program killed while it wrote left aside there goes; a live writer's file stays.
    RemoveLeftAsideFiles(gsRutaReportes);
    RemoveLeftAsideFiles(gsRutaIntercambio);
    return true;
}

bool Satelite::AbrirBaseDatos() {
    // Whether the write succeeds is not looked at. The engine's workgroup file and default user
    // have no counterpart: the database file is the whole connection.
    if (systemDB_ == SystemDB::Grabar) GrabarIni("SystemDB", gsSysPath + std::string(kWorkgroupFile));
    try {
        gdbBase = Database::Open(gsBaseDatos);
        return true;
    } catch (const DbError& e) {
        desktop_.MsgBox(TextoErrorConexion(e), vbOKOnly, kTituloConexion);
        return false;
    }
}

// The type test comes first, so another document type answers false without a query. The message
// and the DbError handler both fall through to the final true: a failed look-up stops the run just
// as a held return does.
bool Satelite::DeclaracionRetenida(std::int64_t tipDoc, const ClaveCopia& clave) {
    try {
        // Only returns of a taxpayer by its RUC are kept.
        if (tipDoc != kTipDocRuc || !CopiaGrabada::Retenida(gdbBase, clave)) return false;
        desktop_.MsgBox(
            "La declaración del RUC " + clave.ruc + ", período " + clave.periodo +
                " tiene cambios no grabados en la Aplicación: está abierta allí sin grabar, o una "
                "sesión de la Aplicación terminó sin salir de ella. Grábela o salga de ella en la "
                "Aplicación, o inicie la Aplicación para que la deje como se grabó por última vez, "
                "y vuelva a ejecutar este programa.",
            vbCritical + vbOKOnly, kTituloEjecucion);
    } catch (const DbError& e) {
        desktop_.MsgBox("No se pudo usar la base de datos " + gsBaseDatos + "\n " +
                            std::to_string(e.Number()) + " - " + e.Description(),
                        vbCritical + vbOKOnly, kTituloEjecucion);
    }
    return true;
}

bool Satelite::ExisteArchivo(const std::string& ruta) {
    std::error_code ec;
    const fs::file_status estado = fs::status(ruta, ec);
    if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) {
        desktop_.MsgBox("Error " + std::to_string(ec.value()) + "\n" + ec.message(), vbCritical + vbOKOnly,
                        kTituloEjecucion);
        return false;
    }
    return fs::is_regular_file(estado);
}

void Satelite::AbrirReporte(const fs::path& ruta, TextFileWriter::Mode modo) {
    // The old writer goes before the new one is built, so two are never open on the same path. If
    // the constructor throws, reporte_ stays empty and ImprimirLinea refuses to write.
    reporte_.reset();
    reporte_ = std::make_unique<TextFileWriter>(ruta, modo);
}

void Satelite::CerrarReporte() {
    if (!reporte_) return;
    // Moved out before closing, so reporte_ is empty even when Close throws and a second
    // CerrarReporte returns at once.
    const auto reporte = std::move(reporte_);
    reporte->Close();
}

void Satelite::AbrirReporteNuevo(const fs::path& carpeta) {
    reporte_.reset();
    reporte_ = std::make_unique<TextFileWriter>(TextFileWriter::NewFileIn{carpeta});
}

std::unique_ptr<TextFileWriter> Satelite::ApartarReporte() {
    // The move leaves reporte_ null. GenerarResumen depends on this: its markup file stays open
    // while AbrirReporte, which resets reporte_, starts the plain report.
    return std::move(reporte_);
}

void Satelite::ImprimirLinea(std::string_view texto) {
    if (!reporte_) throw TextFileError("no hay un archivo de reporte abierto");
    // Being a flag, several page requests in a row give one shift-in line, and a request with no
    // line after it gives none.
    if (bNuevaPagina) {
        reporte_->WriteLine("\x0f");
        bNuevaPagina = false;
    }
    reporte_->WriteLine(Trim(texto).empty() ? std::string_view(" ") : texto);
}

// Compares text only, without following links on disk. Normalising first folds "..":
// "/qz/RPT/../TMP/a" becomes "/qz/TMP/a", whose parent is not "/qz/RPT".
bool Satelite::DentroDeCarpeta(const fs::path& ruta, const fs::path& carpeta) {
    const fs::path normal = ruta.lexically_normal();
    const fs::path nombre = normal.filename();
    if (nombre.empty() || nombre == "." || nombre == "..") return false;
    fs::path dentro = carpeta.lexically_normal();
    // A folder written "/qz/RPT/" has an empty last name; dropping it gives "/qz/RPT", the form
    // parent_path returns for the file.
    if (dentro.filename().empty()) dentro = dentro.parent_path();
    // A bare file name has an empty parent, so without the first test it would match an empty
    // folder.
    return !dentro.empty() && normal.parent_path() == dentro;
}

}  // namespace qz
