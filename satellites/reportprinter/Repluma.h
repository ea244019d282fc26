// Repluma, the report printer: writes the summary of the stored return that the command line
// names as a print-markup file registered in SPOOL (report code RPJ044) and as a plain report in
// RPT, renders the plain report into its text in RPT and copies that text into TMP.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "satellites/common/Satelite.h"

namespace qz {

class Desktop;

inline constexpr std::string_view kTituloErrorImprimir = "Error al Imprimir";
inline constexpr std::string_view kTituloImpresion = "Impresión";
inline constexpr std::string_view kArchivoTraza = "Trace.txt";

class Repluma {
  public:
    explicit Repluma(Satelite& satelite) : sat_(satelite) {}

    // The work after the common start-up. The exit status: 0 for a completed run, a return
    // without a header included; 1 after a message when dorvane holds the return (nothing is
    // written), the database cannot be read, a file cannot be written, the plain report is
    // missing, its rendering failed (the partial text of a tag without its closer is still
    // copied) or the copy into TMP failed. The markup file is registered last, once every file
    // is written: a run that fails before registers none.
    int Main();

    // Renders the report file `archivo` of RPT into RPT/<archivo up to its first ".">.txt: tag
    // lines are left out, "<!np!>" puts a shift-in line before the next line written. False,
    // after a message, when the report file does not exist. A failure while rendering shows its
    // message and sets bErrorImpresion; the answer stays true. A tag without its closer keeps
    // what was written; a text that cannot be written leaves none (bTextoEscrito false).
    bool ImprimirReporte(std::string_view archivo);
    bool bErrorImpresion = false;
    bool bTextoEscrito = false;

    // Writes the markup file and the plain report; returns the plain report's base name: form
    // number, period, week flag and tag. The plain report replaces its file whole; the markup
    // file waits aside for RegistrarResumen. A database that cannot be read throws DbError and
    // a file that cannot be written TextFileError; a value of a line that cannot be read is
    // left empty.
    std::string GenerarResumen(std::string_view tipDoc, std::string_view ruc, std::string_view formulario,
                               std::string_view periodo, std::string_view etiqueta, std::string_view semana);
    // Gives the markup file of GenerarResumen the first SPOOL file name that no file in RPT
    // holds, and its RPJ044 row, in one transaction; returns the name. DbError or TextFileError
    // leave neither row nor file.
    std::string RegistrarResumen();

    // The eight header lines of the markup file.
    void CabeceraResumen();
    // The trimmed name of the taxpayer in CONT; "" when there is none.
    std::string NombreContribuyente(std::int64_t tipDoc, std::string_view ruc);
    // Characters 32 to 43 of the catalogue "044" row of the document type, trimmed; "RUC" when
    // there is none.
    std::string NombreTipoDocumento(std::int64_t tipDoc);
    // Appends one line to "Trace.txt" in the current folder.
    void EscribirTraza(std::string_view texto);

    // a + b as "###,###,###,##0".
    static std::string FormatoSuma(double a, double b);
    // Blanks before a shorter text up to the width, 80 at most; a longer text is never cut.
    static std::string RellenarDerecha(std::string_view texto, int ancho);
    // The year when the period's last two characters are "00", else the whole period.
    static std::string PeriodoConsulta(std::string_view periodo);
    // The year, or the month, "/" and the year.
    static std::string PeriodoMostrado(std::string_view periodo);
    // The header query as the trace records it, its values written into the text.
    static std::string TextoConsultaCabecera(std::string_view tipDoc, std::string_view ruc,
                                             std::string_view periodoConsulta, std::string_view formulario);

  private:
    struct Resumen;
    void EscribirResumen(Resumen& r, bool marcas);
    void Fallo(int numero, std::string_view mensaje);

    Satelite& sat_;
    std::unique_ptr<TextFileWriter> marcas_;  // the markup file, until registered
    std::string tipDocMarcas_, rucMarcas_;    // the taxpayer its row names
    Date ahora_ = Now();                      // the date and time that the summary shows
};

// The program: start-up with the command line `lineaComando`, then the summary. The exit status.
int EjecutarRepluma(Desktop& desktop, std::string_view lineaComando);

}  // namespace qz
