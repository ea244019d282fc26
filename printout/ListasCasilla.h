// The per-box lists of a return printed with its annexes: the documents behind a
// financial-statement box, and the credits by legal norm (behind the "Otros" lines of boxes 103
// and 105 and behind boxes 125 and 136) or the foreign taxes by country (box 123). Fifty rows a
// sheet under the list's heading, each sheet new; no frames around the rows, no total.
#pragma once

#include <cstdint>

#include "printout/Reporte.h"

namespace qz {

// The F935CASEF rows of the box, from the sheet after giHoja; giHoja ends on the last sheet.
void ImprimeAnexoCasilla(Reporte& r, std::int16_t casilla);
// The list behind box 103, 105, 123, 125 or 136, likewise; 103 and 105 print at least their
// heading.
void ImprimeListaCasilla(Reporte& r, std::int16_t casilla);

// The box under which the credits listed for a box are stored: 546 for 103, 554 for 105, the
// box itself otherwise.
std::int16_t CasillaDeCreditos(std::int16_t casilla);

}  // namespace qz
