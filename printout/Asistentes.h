// The box assistants of a return printed with its annexes: the addition, deduction, loss,
// other-income and legal-distribution assistants, the fixed-asset cost and
// depreciation schedules and the monthly payment, withholding and prior-year balance
// schedules, each on a sheet of its own. They read the saved tables of the printed return, or
// the sent copies of gsCorrel while gbHistoricoReporte is set, and gaCasillas.
#pragma once

#include <string_view>

#include "printout/Reporte.h"

namespace qz {

// The assistants of boxes 103 and 105 on the sheet giHoja stands on and the next, the lists of
// their "Otros" lines, box 108 on a sheet of its own and boxes 476, 477 and 486 on the next;
// giHoja ends on that last sheet.
void ImprimeAsistentesCasillas(Reporte& r);

// The assistant of one box, named exactly ("317", "328", "380" to "383", "126", "128" with
// 130 and 127, "131") on the sheet after giHoja, leaving giHoja on it. Any other text prints
// nothing and leaves giHoja as it is.
void ImprimeAsistente(Reporte& r, std::string_view casilla);

}  // namespace qz
