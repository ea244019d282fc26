// The display and edit forms of the boxes.
#include "returnform/Frm937.h"

namespace qz {

void Frm937::TxtValor_GotFocus(int) {}
void Frm937::TxtValor_LostFocus(int) {}

}  // namespace qz
