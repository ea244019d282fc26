// Recovery of a sent copy over the saved return of the same taxpayer, period and form number.
#pragma once

#include <string_view>

#include "shell/RunState.h"

namespace qz {

inline constexpr std::string_view kRecuperacionHecha =
    "Se termino de recuperar la información satisfactoriamente.";
inline constexpr std::string_view kRecuperacionFallida = "No se recupero la información.";

// For every table that envio_t lists for the form number (but "CONTROL"), replaces the saved
// rows of the return by the rows of its sent copy with that correlative, fields matched by
// name: CORREL is left out, and so are the sent header's CONTROL and the fields the saved
// table lacks; the saved header gets estado 9. An existing saved return is overwritten only
// after the user says Yes. It all runs in one transaction. Returns false, with nothing
// changed, when the user declines, when envio_t lists no table or a table that is not one of a
// return's 30 (shown first), or when the database refuses anything.
bool RecuperarDeclaracion(RunState& run, std::string_view formulario, std::string_view ruc,
                          std::string_view periodo, std::string_view correl);

}  // namespace qz
