// The return printout: ImprimeReporte writes the print-markup file of the return named by the
// run state (saved, or sent by correlative; with or without annexes) under the spool name
// gsNombreArchivo in the report folder, and leaves the sheet total in giTotalPaginas.
//
// The body is printed by sections in a fixed order (ImprimeSecciones). The sections are one
// table; an entry that is empty prints nothing and leaves giHoja as it is. Each section opens
// every sheet it needs by adding one to giHoja and writing "pNuevaHoja" (the return's own
// sheets use fixed numbers from 0), draws on sheet giHoja and leaves giHoja at its last sheet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "printout/EscritorReporte.h"
#include "shell/RunState.h"

namespace qz {

// The sections of the body, in the order they print.
enum class Seccion : std::uint8_t {
    Hoja1,                      // header block and balance sheet, sheet 0
    Hoja2,                      // equity and profit and loss, sheet 1
    Hoja3,                      // tax determination, debt and payment, sheet 2
    Identificacion,             // identification, sheet 3, and the donations
    InformacionComplementaria,  // complementary information and the detail-table lists
    AsistentesCasillas,         // assistants of boxes 103, 105, 108, 476, 477 and 486
    Asistente,                  // the assistant of one box
    AnexoCasilla,               // the annex list of one financial-statement box
    ListaCasilla,               // the list behind box 123, 125 or 136
    AnexoHidrocarburos,
    AnexoMineria,
    AdicionesMH,
    DeduccionesMH,
    DistribucionLegal,
    OtrasAdicDeduc,
};
inline constexpr std::size_t kCuantasSecciones = 15;

struct Reporte;
// A section; `casilla` names the box of Asistente, AnexoCasilla and ListaCasilla, else 0.
using ImpresorSeccion = std::function<void(Reporte&, std::int16_t casilla)>;
using TablaSecciones = std::array<ImpresorSeccion, kCuantasSecciones>;

// One printout in progress: the run, its file's writer and its sections.
struct Reporte {
    RunState& run;
    EscritorReporte& escritor;
    const TablaSecciones& secciones;

    // The sheet after the current one: adds one to giHoja, writes "pNuevaHoja" and returns the
    // new sheet number.
    int NuevaHoja();
};

// The sections of the return printout built so far.
const TablaSecciones& SeccionesDeclaracion();

// Writes the printout of the return in the run state with SeccionesDeclaracion (or the given
// sections). The hourglass shows meanwhile. The file holds "<!font!>Courier New<!/font!>",
// the body, "<!nHojas!>" N "<!/nHojas!>" and "<!Color!>&H00FFFFC0&<!/Color!>", N being the
// larger of the sheets counted before the body and the sheets written; giTotalPaginas takes N.
// A failure outside the body is shown under "Impresión" (no message for 53, 55 and 2055) and
// leaves giTotalPaginas the sheets written; the answer is then false.
//
// Without a namer the file is gsNombreArchivo in the report folder, replaced whole; a failure
// outside the body other than the file's leaves it closed without its closing tags. With one,
// the file is written aside in the report folder and, once complete, takes the name that the
// namer gives (gsNombreArchivo); after a failure no file is named and gsNombreArchivo is empty.
bool ImprimeReporte(RunState& run);
bool ImprimeReporte(RunState& run, const NombrarReporte& nombrar);
bool ImprimeReporte(RunState& run, const TablaSecciones& secciones, const NombrarReporte& nombrar = {});

// The message of a failure of the printout outside its body, by the original's error number;
// empty for 53, 55 and 2055, which show nothing.
std::string MensajeReporte(int numero, std::string_view descripcion);

// The driver: opens the file, writes the header tag, runs CalculaPaginas, writes the closing
// tags, sets giTotalPaginas and closes (or names) the file; pending window events run once it
// is closed. Failures reach the caller.
void GeneraReporte(RunState& run, const TablaSecciones& secciones, const NombrarReporte& nombrar = {});

// Loads the boxes, counts the detail tables (flags and giNumHojas) and prints the body.
void CalculaPaginas(Reporte& r);

// The body: the return's sections and, with annexes, a new portrait sheet, the assistants and
// the annex lists and sheets that have rows. A failure inside a section is shown (critical
// icon; "Error - " before the description for 482 and 484) and ends the body; the driver still
// closes the file with its closing tags. A file that cannot be written reaches the driver,
// whose message is the only one.
void ImprimeSecciones(Reporte& r);

}  // namespace qz
