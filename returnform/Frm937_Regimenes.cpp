// The regime questions of the identification tab.
#include "returnform/Frm937.h"

namespace qz {

// Filled by the regime questions.
void Frm937::OptITF_Click(int /*Index*/) {}

// Filled by the regime questions.
void Frm937::OptInafectacion_Click(int /*Index*/) {}

}  // namespace qz
