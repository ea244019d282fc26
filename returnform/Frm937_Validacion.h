// Readings shared by the rules of the whole-return validation and the identification-tab check.
#pragma once

#include <string>

#include "platform/forms/Forms.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz::validacion {

// Nothing left once trimmed of blanks.
inline bool Vacia(const TextEditControl& c) {
    return Trim(c.Text.get()).empty();
}
// No characters at all: a text of blanks counts as content.
inline bool SinTexto(const TextEditControl& c) {
    return c.Text.get().empty();
}
// Neither option of the question chosen.
inline bool SinRespuesta(const ControlArray<OptionButton>& o, int a = 0, int b = 1) {
    return !o(a).Value.get() && !o(b).Value.get();
}
inline bool Marcada(const CheckBox& c) {
    return c.Value.get() == vbChecked;
}
// The rows of a list as its data control last read them.
inline long Filas(DataControl& d) {
    return d.HasRecordset() ? d.Recordset().RecordCount() : 0;
}
// The original's Str(): a blank in the sign place of a number that is not negative.
inline std::string Str(double n) {
    return (n < 0 ? "" : " ") + FormatNumber(n, "");
}

}  // namespace qz::validacion
