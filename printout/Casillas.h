// Box values of the printed return: loaded once per printout into the run's gaCasillas, and
// printed as framed box lines (label, box number, amount).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "printout/Reporte.h"

namespace qz {

// Boxes loaded: 1 to 899.
inline constexpr int kUltimaCasillaImpresa = 899;

// Loads the printed return's boxes: gbHistoricoReporte from gbImprimirEnviadas; every box,
// the order number and the cheque emptied; the order number of a sent return from its header
// (a Null one reads as ""); then each stored box below 900 from DET, or from HDET of gsCorrel
// for a sent return (a Null value reads as ""). A stored box number below 1 is error 9.
void CargaCasillas(RunState& run);

// The amount text of a box value: formatted "###,###,###,##0;(###,###,###,##0)" (empty and
// non-numeric texts unchanged) and right-aligned to 17 characters when the value is negative,
// 16 otherwise; a longer text is kept whole.
std::string TextoMonto(RunState& run, std::string_view valor);

// One box line at (y, t) of the sheet: the label at x 300 in the cell 150-6000, the box
// number at 6050 in 6000-6400, the amount text of the box at 6500 in 6400-8500; cells 270
// high from t; nothing bold.
void ImprimeCasilla(Reporte& r, int tamano, int hoja, int y, int t, std::string_view etiqueta,
                    std::int16_t casilla);

// A box line of a list: its label and its box.
struct LineaCasilla {
    std::string_view etiqueta;
    std::int16_t casilla;
};
// The box lines one row (270 twips) apart from (y, t); y and t end one row below the last.
void ImprimeLineas(Reporte& r, int tamano, int hoja, std::span<const LineaCasilla> lineas, int& y, int& t);

}  // namespace qz
