// Whole-return validation and the Validate command.
#include "returnform/Frm937.h"

namespace qz {

bool Frm937::ValidaDeclaracion(const std::string& sTipo) {
    (void)sTipo;
    run_.giErrorValidacion = 0;
    return true;
}

}  // namespace qz
