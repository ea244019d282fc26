// The detail forms of the return form's lists, registered with the dispatcher where the program
// starts: one line per form class.
#pragma once

#include "shell/RunState.h"

namespace qz {

void RegistrarDetalles(RunState& run);

}  // namespace qz
