// The print-markup writer: one open report file (Windows-1252, CR LF lines) and the state of its
// free-text lines. Each report file gets a writer of its own, so no report continues another's
// line or page count.
//
// Lines of the file: tag lines ("<!font!>Courier New<!/font!>"), commands ("pPos|x|y|text|bold|
// size|sheet|", "pCuadro|x1|y1|x2|y2|sheet|") and the page break "pNuevaHoja". Texts taken from
// data always go into a command's text field, cleaned by TextoReporte, so they never become a
// tag, a page break or extra fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "shell/RunState.h"

namespace qz {

// Tag lines of the system's reports.
inline constexpr std::string_view kEtiquetaFuente = "<!font!>Courier New<!/font!>";
inline constexpr std::string_view kEtiquetaColorDeclaracion = "<!Color!>&H00FFFFC0&<!/Color!>";
inline constexpr std::string_view kEtiquetaColorVentana = "<!Color!>&H80000005&<!/Color!>";
inline constexpr std::string_view kEtiquetaVertical = "<!Orientacion!>V<!/Orientacion!>";
inline constexpr std::string_view kEtiquetaHorizontal = "<!Orientacion!>H<!/Orientacion!>";
inline constexpr std::string_view kEtiquetaTamano8 = "<!fontsize!>8<!/fontsize!>";
inline constexpr std::string_view kEtiquetaNegrita = "<!bold!>";
inline constexpr std::string_view kEtiquetaFinNegrita = "<!/bold!>";
inline constexpr std::string_view kNuevaHoja = "pNuevaHoja";

// "<!nHojas!>" n "<!/nHojas!>".
std::string EtiquetaHojas(int hojas);

// A text of data made safe for a command's text field: "|" becomes "/", each line break (CR LF,
// a lone CR or a lone LF) one blank, and "<!" becomes "< !" so that no reader takes the line
// for a tag. Every report of the system writes its texts through it.
std::string TextoReporte(std::string_view texto);
// The same, added at the end of a line being built.
void AgregaTextoReporte(std::string& linea, std::string_view texto);

// Line widths of the free-text report: the return printout's and the error report header's.
inline constexpr std::int16_t kAnchoDeclaracion = 104;
inline constexpr std::int16_t kAnchoErrores = 82;

class EscritorReporte {
  public:
    using Reloj = std::function<Date()>;

    // Opens the file for output (replacing it) with a fresh state: no free line yet, page 1,
    // y 0, margin of two blanks, the given line width. The running header of a page break takes
    // the taxpayer and period from the run and the date and time from `reloj`; page breaks add
    // one to the run's giHoja. Throws TextFileError when the file cannot be opened.
    EscritorReporte(RunState& run, const std::filesystem::path& archivo, std::int16_t ancho,
                    Reloj reloj = Now);
    // The same over a new file in `carpeta`, written aside until CerrarComo names it.
    EscritorReporte(RunState& run, const TextFileWriter::NewFileIn& carpeta, std::int16_t ancho,
                    Reloj reloj = Now);
    EscritorReporte(const EscritorReporte&) = delete;
    EscritorReporte& operator=(const EscritorReporte&) = delete;

    // "pPos|x|y|text|True or False|size|sheet|", the text cleaned by TextoReporte.
    void ImprimePos(int x, int y, std::string_view texto, bool negrita, int tamano, int hoja);
    // "pCuadro|x1|y1|x2|y2|sheet|".
    void ImprimeCuadro(int x1, int y1, int x2, int y2, int hoja);
    // "pNuevaHoja": the caller has added one to giHoja and draws on it next.
    void NuevaHoja();
    // A tag line of the code (it must begin with "<!": std::invalid_argument otherwise),
    // written only while the free-text report is on its first page. Tags do not count as
    // free lines.
    void AgregaEtiqueta(std::string_view etiqueta);
    // A free-text line "pPos|10|y|text|False|8|page - 1|", 175 twips below the previous one.
    // The line that reaches the page's capacity (64 lines at a width of 150 or more, 85 below
    // 83, else 83) is the last of its page: then giHoja and the page rise by one, "pNuevaHoja"
    // is written and the running header (CabeceraErrores) opens the next page.
    void AgregaLineaReporte(std::string_view texto);

    // Flushes and closes; throws TextFileError when the data could not be written.
    void Cerrar();
    // A new file: flushes, closes and gives it the name `archivo` unless a file holds that name
    // (false: it waits for another). Throws TextFileError as Cerrar.
    bool CerrarComo(const std::filesystem::path& archivo);

    std::int16_t AnchoLinea() const { return giAnchoLinea; }
    std::int16_t LineaReporte() const { return giLineaReporte; }
    std::int16_t PaginaReporte() const { return giPaginaReporte; }
    std::int16_t PosYLinea() const { return giPosYLinea; }

  private:
    void CabeceraErrores();
    void Escribe(std::string_view linea);

    RunState& run_;
    TextFileWriter archivo_;
    Reloj reloj_;
    std::int16_t giAnchoLinea;
    std::int16_t giLineaReporte = 0;
    std::int16_t giPaginaReporte = 1;
    std::int16_t giPosYLinea = 0;
    std::string gsMargenLinea = "  ";
    std::string linea_;  // the command being built, kept to reuse its storage
};

// The fixed heading of a list: texts at points and boxes, drawn in order on one sheet.
namespace cabecera {
struct Comando {
    bool cuadro;
    int x1, y1, x2, y2;
    std::string_view texto;
    bool negrita = false;
};
constexpr Comando T(int x, int y, std::string_view texto, bool negrita = false) {
    return {false, x, y, 0, 0, texto, negrita};
}
constexpr Comando C(int x1, int y1, int x2, int y2) {
    return {true, x1, y1, x2, y2, {}};
}
// Draws the heading on that sheet, its texts in that size.
template <std::size_t N>
void Imprime(EscritorReporte& e, const Comando (&comandos)[N], int tamano, int hoja) {
    for (const Comando& c : comandos) {
        if (c.cuadro)
            e.ImprimeCuadro(c.x1, c.y1, c.x2, c.y2, hoja);
        else
            e.ImprimePos(c.x1, c.y1, c.texto, c.negrita, tamano, hoja);
    }
}
}  // namespace cabecera

// A line of the trial-balance text file, unchanged, followed by CR LF.
void EscribeLineaArchivo(TextFileWriter& archivo, std::string_view linea);

}  // namespace qz
