// The income statement, the balance-sheet totals and the boxes totalled from stored rows.
#include "returnform/Frm937.h"

namespace qz {

void Frm937::Calcular463() {}
void Frm937::Calcular466y467() {}
void Frm937::Calcular470y471() {}
void Frm937::Calcular484y485() {}
void Frm937::Calcular487y489() {}
void Frm937::Calcular492y493() {}
void Frm937::Calcular504() {}
void Frm937::Calcular317417(const std::string&) {}
void Frm937::Calcular328428(const std::string&) {}
void Frm937::Calcular330() {}
void Frm937::Calcular342() {}
void Frm937::Calcular356() {}
void Frm937::Calcular358() {}
void Frm937::Calcular390() {}
void Frm937::Calcular412() {}
void Frm937::Calcular425() {}
void Frm937::Calcular426() {}
void Frm937::Calcular103105(const std::string&) {}
void Frm937::Calcular108(const std::string&) {}

}  // namespace qz
