// The return's own sheets of the printout: sheet 0 (header block and balance sheet), sheet 1
// (equity and profit and loss), sheet 2 (tax, credits, debt with the payment form, and the
// ITF) and sheet 3 (identification), followed by the donations list. They draw on fixed sheet
// numbers and read the boxes loaded in gaCasillas.
#pragma once

#include <string>
#include <string_view>

#include "printout/Reporte.h"

namespace qz {

// Sheet 0: the header block (with the control and order numbers of a sent return), the
// balance sheet's assets for the chart of box 870, then ImprimePasivo.
void ImprimeHoja1(Reporte& r);
// The liabilities from the position (y, t) after the last asset line.
void ImprimePasivo(Reporte& r, int y, int t);
// Sheet 1: the equity for the chart of box 870 and the profit and loss; leaves giHoja at 1.
void ImprimeHoja2(Reporte& r);
// Sheet 2: the tax determination and credits, the tax debt with its payment form, the ITF.
void ImprimeHoja3(Reporte& r);
// Sheet 3: the identification answers; with box 819 "1" and donation rows, the donations list
// on the next sheets, 50 rows a sheet under the heading. Leaves giHoja at its last sheet.
void ImprimeIdentificacion(Reporte& r);

// Whether the printed return is paid by cheque: its header (CAB, or HCAB of gsCorrel) names a
// bank (bcolibrad neither Null, empty nor blanks). Then gsBancoCheque and gsNumeroCheque take
// the header's bank code and cheque number (a Null number reads as ""). Sets gbHistoricoReporte
// from gbImprimirEnviadas.
bool LeeDatosCheque(RunState& run);

}  // namespace qz
