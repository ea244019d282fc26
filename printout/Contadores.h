// Row counters of the printed return (saved tables, or the sent copies of gsCorrel while
// gbHistoricoReporte is set) and the sheets they fill. The sheet count and the printers share
// these capacities: a printer that changes one changes it here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/data/Database.h"
#include "shell/RunState.h"

namespace qz {

// Rows a sheet.
inline constexpr int kFilasVehiculos = 23;
inline constexpr int kFilasNoDomiciliadosPrimera = 23;
inline constexpr int kFilasNoDomiciliados = 24;  // each sheet after the first
inline constexpr int kFilasLista = 50;           // detail-table and annex lists
inline constexpr int kFilasDonaciones = 50;
inline constexpr int kFilasDeduccionesMH = 2;
inline constexpr int kFilasDistribucionLegal = 4;
// Sheets a row.
inline constexpr int kHojasAdicionMH = 2;

// Sheets of the return itself; with annexes, nine more: four of the assistants of boxes 103 to
// 486 and one each for the assistants of boxes 317, 328 (or 380 to 383), 126, 128 and 131.
inline constexpr int kHojasDeclaracion = 5;
inline constexpr int kHojasDeclaracionAnexos = 14;

// Boxes of the annexes, in the order they print. The chart of box 870 "1" takes the first
// list of each pair, any other value the second.
inline constexpr std::array<std::int16_t, 2> kAsistentesPlan1{317, 328};
inline constexpr std::array<std::int16_t, 4> kAsistentesPlan2{380, 381, 382, 383};
inline constexpr std::array<std::int16_t, 3> kAsistentesPagos{126, 128, 131};
inline constexpr std::array<std::int16_t, 5> kAnexosPlan1{301, 304, 303, 335, 337};
inline constexpr std::array<std::int16_t, 9> kAnexosPlan2{361, 362, 364, 365, 367, 404, 405, 407, 408};
inline constexpr std::array<std::int16_t, 3> kListasCasilla{123, 136, 125};
// The lists of boxes 103 and 105, which the assistants' printer always prints.
inline constexpr std::array<std::int16_t, 2> kListasAsistentes{103, 105};

// Whether the printed return uses the chart of plan "1" (box 870 exactly "1").
bool EsPlanUno(const RunState& run);

// Sheets for n rows: `primera` rows on the first sheet, `siguientes` on each further one; 0 for
// no row.
std::int32_t HojasPara(std::int32_t filas, int primera, int siguientes);
inline std::int32_t HojasPara(std::int32_t filas, int porHoja) {
    return HojasPara(filas, porHoja, porHoja);
}

// a + b in 16 bits; OverflowError beyond.
std::int16_t SumaHojas(std::int16_t a, std::int32_t b);

// " FROM ... WHERE ..." of the printed return's rows in a table (the saved name; "H" and the
// correlative are added for a sent return), with an extra condition on its own columns ("" for
// none), and every value it binds.
struct FilasDe {
    std::string desde;
    Params valores;
};
FilasDe FilasDeReporte(RunState& run, std::string_view tabla, std::string_view condicion = {},
                       const Params& valores = {});

// Rows of the printed return in a table, as FilasDeReporte selects them.
std::int32_t CuentaFilas(RunState& run, std::string_view tabla, std::string_view condicion = {},
                         const Params& valores = {});

// Sheets of the annex list of a box, 50 rows a sheet: F935RTAFTEEXT for 123, F951CREDITOS for
// 125 and 136 and, under 546 and 554, for 103 and 105 (at least 1: their lists always print),
// the F935CASEF rows of the box otherwise.
std::int16_t CuentaAnexoCasilla(RunState& run, std::int16_t casilla);
std::int16_t CuentaOtrasAdicDeduc(RunState& run);       // F943OTRAS, sheets of 50
std::int16_t CuentaAnexosHidrocarburos(RunState& run);  // F941HIDROCAR rows
std::int16_t CuentaAnexosMineria(RunState& run);        // F941MINERIA rows
std::int16_t CuentaAdicionesMH(RunState& run);          // F943ADMINH rows (two sheets each)
std::int16_t CuentaDeduccionesMH(RunState& run);        // F943DEMINH, sheets of 2
std::int16_t CuentaDistribucionLegal(RunState& run);    // F941DISLEG, sheets of 4

// Counts the detail tables that the return's pages list: sets their flags and returns the
// sheets of their lists, donations included when box 819 is "1".
std::int16_t CuentaHojasDetalle(RunState& run);

// Sheets of the annexes for the chart of box 870: the fixed sheets, the per-box lists and the
// mining and hydrocarbon annexes.
std::int16_t CuentaHojasAnexos(RunState& run);

}  // namespace qz
