// The import of detail rows from a text file of eight "|"-ended fields per line, with its error
// report. One dialog shape: the drive, folder and file lists that find the expected file, the
// three result counters, "&Aceptar" that imports and "&Salir". One import in two passes: the form
// check of the whole file, which refuses a malformed file before anything is written, then the
// lines checked, added or updated in one transaction, every refusal and update written as a line
// of a print-markup report shown in the preview when it holds one. The report is written aside
// and, once complete, takes the first SPOOL name past every number an entry of RPT holds, with
// its row, in the import's transaction: a file left there from before is never replaced.
// Each import form gives its file name, its line rules, its row and its report title.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Forms.h"
#include "printout/EscritorReporte.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// The eight fields of a line, without surrounding blanks.
using CamposLinea = std::array<std::string, 8>;

inline constexpr std::string_view kSinSeparadorFinal =
    "Cada línea del archivo debe terminar con el separardor |";
inline constexpr std::string_view kCamposIncorrectos =
    "El archivo de Importación no tiene el número de campos correctos";
inline constexpr std::string_view kArchivoVacio = "El archivo de Importación está vacío.";
inline constexpr std::string_view kCargaSatisfactoria = "Carga satisfactoria.";
inline constexpr std::string_view kSinArchivo = "En el directorio no existen archivos a importar.";
inline constexpr std::string_view kYaExiste =
    "Ya existe el tipo y número de documento. Se está actualizando el existente";

// What differs between the import forms beyond their rules.
struct FilaImportacion {
    std::string_view clase;
    std::string_view titulo;       // caption
    std::string_view codRep;       // report code in SPOOL
    int ayuda = 0;                 // help topic, at load and on every activation
    bool etiquetaHojas = false;    // the report's page head carries "<!nHojas!>1<!/nHojas!>"
    bool avisoCarga = false;       // "Carga satisfactoria." after an import that only added rows
    bool repintoLimitado = false;  // the counters repainted at most ten times a second, not every line
};

// The report of one import: lines of 50 per sheet, each sheet opened by the header block.
class ReporteImportacion {
  public:
    using Reloj = std::function<Date()>;
    // Opens a new file in the folder, written aside until CerrarComo names it, and writes the
    // header of sheet 0. `titulo` is the header's third line. Throws TextFileError when the
    // file cannot be opened.
    ReporteImportacion(RunState& run, const TextFileWriter::NewFileIn& carpeta, std::string ruc,
                       std::string titulo, bool etiquetaHojas, Reloj reloj);
    // One text line at x 100 of the sheet, five blanks before the text; after the 50th line of
    // a sheet, a new sheet and its header.
    void InsertaLineaRep(std::string_view texto);
    void CabeceraReporte();
    // Closes the file and gives it that name unless an entry holds it (false: it waits for
    // another). Throws TextFileError.
    bool CerrarComo(const std::filesystem::path& archivo) { return escritor_.CerrarComo(archivo); }

  private:
    EscritorReporte escritor_;
    std::string ruc_, titulo_;
    bool etiquetaHojas_;
    Reloj reloj_;
    int linea_ = 1;   // line of the sheet, 1 to 50
    int pagina_ = 0;  // 0-based sheet
};

class ImportacionTexto : public FormaPublica {
  public:
    std::string sRuc;

    Frame fraInstruccion, fraDirectorio, fraResultados;
    Label lblInstruccion;
    DriveList Drive1;
    DirList DirDirectorio;
    FileList flFiles;
    Label lblTransferidos, lblRechazados, lblModificados;
    CommandButton cmdTransferir, cmCancelar;

    void Form_Load();
    void Form_Activate();
    void Drive1_Change();
    void DirDirectorio_Change();
    void cmdTransferir_Click();
    void cmCancelar_Click();

    // The import of the expected file of the chosen folder; false after a refused file or a
    // failure.
    bool ImportarArchivo();

    // The clock of the report's headers (tests fix it).
    ReporteImportacion::Reloj reloj = Now;
    // Times the counters were repainted by the last import.
    long repintados = 0;

  protected:
    ImportacionTexto(RunState& run, const FilaImportacion& fila);

    // The file looked for in the chosen folder.
    virtual std::string NombreArchivo() const = 0;
    // The third line of the report's header.
    virtual std::string TituloReporte() const = 0;
    // Checks one line: writes a report line per failing rule and returns false; for a valid
    // line sets `nuevo` and, when its row exists, counts it as modified and reports it.
    virtual bool ValidaLinea(const CamposLinea& campos, bool& nuevo) = 0;
    // Adds or updates the line's row.
    virtual void GrabarLinea(const CamposLinea& campos) = 0;
    // Before a valid line is written: false stops the import there (a limit was passed; the
    // form has said so). Default: never.
    virtual bool Admitir(bool /*nuevo*/) { return true; }
    // The second pass begins; after a failure it is undone and the form's own state goes back
    // to where it was then.
    virtual void Empezar() {}
    virtual void Deshacer() {}

    // Writes a line of the report (during the second pass).
    void InsertaLineaRep(std::string_view texto) { reporte_->InsertaLineaRep(texto); }
    // A message box with that icon, the caption as title.
    void Mensaje(std::string_view texto, int icono);

    long agregados_ = 0, rechazados_ = 0, modificados_ = 0;
    RunState& run_;

  private:
    struct Cuentas {
        long agregados = 0, rechazados = 0, modificados = 0;
    };
    // The counts into their labels: always, or after a line (at most ten times a second when the
    // form limits it). True when painted.
    bool Etiquetas(const Cuentas& c, bool siempre);
    const FilaImportacion& fila_;
    std::string unidad_;  // the last drive the folder list accepted
    std::unique_ptr<ReporteImportacion> reporte_;
    std::chrono::steady_clock::time_point pintado_;
};

// Splits a line into its first eight fields; nothing when it holds fewer than eight "|".
std::optional<CamposLinea> SepararCampos(std::string_view linea);

}  // namespace qz
