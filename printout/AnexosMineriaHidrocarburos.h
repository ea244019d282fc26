// The annexes of the hydrocarbon lots and mining concessions of a return printed with its
// annexes: a sheet per lot or concession, the additions and deductions per lot, the legal
// distribution per lot and the other additions and deductions by legal norm.
//
// Each reads the printed return's rows (saved, or the sent copy of gsCorrel, as the printout
// chose in gbHistoricoReporte) in key order, opens every sheet through Reporte::NuevaHoja and
// leaves giHoja at its last sheet. A Null cell prints as the empty text in its width.
#pragma once

#include "printout/Reporte.h"

namespace qz {

// One sheet per F941HIDROCAR row ("Anexo de Hidrocarburos"), by annex and lot number.
void ImprimeAnexoHidrocarburos(Reporte& r);
// One sheet per F941MINERIA row ("Anexo de Minería"), by annex and concession number.
void ImprimeAnexoMineria(Reporte& r);
// Two sheets per F943ADMINH row: 28 concepts with their legal bases and the summed total.
void ImprimeAdicionesMH(Reporte& r);
// The F943DEMINH rows two to a sheet: 9 concepts and the summed total.
void ImprimeDeduccionesMH(Reporte& r);
// The F941DISLEG rows four blocks to a sheet: the lot and its five distribution amounts.
void ImprimeDistribucionLegal(Reporte& r);
// The F943OTRAS rows by lot and kind, 50 lines to a sheet under CabeceraOtrasAdicDeduc.
void ImprimeOtrasAdicDeduc(Reporte& r);

}  // namespace qz
