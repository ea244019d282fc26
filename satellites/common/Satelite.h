// The module that Verimon and Repluma share: start-up with the single-instance check, the
// command line, the settings and the folders formed from them, the one database of the run,
// the file test ExisteArchivo and the line writer ImprimirLinea of the report files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/CopiaGrabada.h"
#include "platform/data/Database.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/TextFile.h"
#include "satellites/common/LineaComando.h"

namespace qz {

class Desktop;

// Titles of the messages of the start-up and of the file test.
inline constexpr std::string_view kTituloInstancia = "Presentación Telemática";
inline constexpr std::string_view kTituloConexion = "Error de Conección";
inline constexpr std::string_view kTituloEjecucion = "Error de Ejecución";

class Satelite {
  public:
    // `programa` names the program's own single-instance lock; Verimon writes SystemDB before it
    // opens the database, Repluma never writes the settings file.
    enum class SystemDB { Grabar, NoGrabar };
    Satelite(Desktop& desktop, std::string programa, SystemDB systemDB);

    // Start-up: the single-instance check, then Preparar. False when the program must end
    // (with its message shown): the caller exits non-zero.
    bool Arrancar(std::string_view lineaComando);
    // Start-up after the single-instance check: the fields of the command line are cut and
    // checked before anything else is touched, then LeerConfiguracion.
    bool Preparar(std::string_view lineaComando);

    // Reads SysPath (made the current folder), DBPath and DBName, opens the database, forms
    // the report and exchange folders and reads SysUser. An empty SysPath, or one that is not a
    // folder, is refused before any file is written. False after a message.
    bool LeerConfiguracion();
    // Verimon first writes SystemDB. Opens gsBaseDatos shared and read-write; a missing file is
    // never created. False after the "Error de Conección" message.
    bool AbrirBaseDatos();

    // Whether the run must end before it writes anything of the return (document type as a
    // number, taxpayer without blanks, the period and form as the program reads them): dorvane
    // holds a copy of it, so its stored rows are not the ones last saved, or that could not be
    // read. A message says why and what to do. Called inside the ReadTransaction of the reads
    // of the return, so that no write of dorvane comes in between.
    bool DeclaracionRetenida(std::int64_t tipDoc, const ClaveCopia& clave);

    // True when a regular file lies at the path; a name beginning with "." counts. A folder on
    // the path that does not exist gives false without a message, any other failed look-up
    // gives false after an "Error de Ejecución" message.
    bool ExisteArchivo(const std::string& ruta);

    // Opens the current report file (emptied, or appended to).
    void AbrirReporte(const std::filesystem::path& ruta,
                      TextFileWriter::Mode modo = TextFileWriter::Mode::Output);
    // Closes it; TextFileError when its lines could not all be written.
    void CerrarReporte();
    // Opens a new report file in `carpeta`, written aside until it is given a name.
    void AbrirReporteNuevo(const std::filesystem::path& carpeta);
    // Takes the current report file out, open, for its writer to be closed later (a new one
    // with CloseAsNew); the next lines need another AbrirReporte.
    std::unique_ptr<TextFileWriter> ApartarReporte();
    // One line to the current report file: first the shift-in line when a new page is pending;
    // an empty or blank text is written as one blank. TextFileError when it cannot be written.
    void ImprimirLinea(std::string_view texto);

    // Whether `ruta` names an entry directly inside `carpeta`: result files are made and removed
    // only there.
    static bool DentroDeCarpeta(const std::filesystem::path& ruta, const std::filesystem::path& carpeta);

    Desktop& Escritorio() { return desktop_; }

    LineaComando campos;            // the command line, cut and checked
    std::string gsSysPath;          // program folder, the current folder of the run
    std::string gsBaseDatos;        // DBPath followed by DBName
    std::string gsSysUser;          // as read
    std::string gsRutaReportes;     // SysPath followed by "RPT/"
    std::string gsRutaIntercambio;  // SysPath followed by "TMP/"
    Database gdbBase;
    bool bNuevaPagina = false;  // a shift-in line goes before the next line

  private:
    Desktop& desktop_;
    std::string programa_;
    SystemDB systemDB_;
    std::optional<SingleInstance> instancia_;
    std::unique_ptr<TextFileWriter> reporte_;
};

}  // namespace qz
