#include "returnform/Frm937Controles.h"

namespace qz {

Frm937Controles::Frm937Controles() : FormaPublica("Frm937") {
    Caption = "Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF";
    Width = 9615;
    Height = 6825;
}

}  // namespace qz
