// Box storage of a saved return, shared by the return form and the assistants behind its boxes:
// the box writer (one DET row per box), the header step of a return that was never saved, and
// the months and assistant kinds of the monthly rows of TMPACTA.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// Stores one box of the return (ruc and periodo trimmed, formulario) as its DET row: added, or
// edited when the box has one (CASILLA compared as given). A value that is empty, blanks or the
// empty date mask "________" is skipped. The stored i_valor: the text unchanged for the boxes
// kept as text, "##0.00" for box 291, plain digits for every other box; idcasilla "05" for
// boxes 180 and 181, "01" otherwise; cNumero the row's control code over six key fields.
// Returns the i_valor stored, or nothing when the value was skipped.
std::optional<std::string> GrabarCasilla(Database& db, std::string_view formulario, std::string_view casilla,
                                         std::string_view valor, std::string_view ruc,
                                         std::string_view periodo);

// The i_valor that GrabarCasilla stores for `valor` in that box, or nothing when it skips it.
std::optional<std::string> TextoGrabadoCasilla(std::string_view casilla, std::string_view valor);

// The first step of an assistant's save. For a new return (iAccion 0) with no header, adds the
// CAB row of the return key (ruc trimmed) with cNumero "0", the mark of a never-saved return;
// an existing header, never-saved or saved meanwhile by the return form, stays as it is.
// Returns whether it added the header.
bool GrabarCabecera(Database& db, std::int16_t iAccion, std::string_view ruc, std::string_view periodo,
                    std::string_view formulario);

// The monthly rows of an assistant in TMPACTA: its kind (TIPO_ASIST) and its months, as indexes
// 1 to 16 (months 1 to 12 of the year, then 1 to 4 of the next).
struct MesesAsistente {
    int casilla;
    std::string_view tipo;
    int desde, hasta;
    bool todasLasColumnas;  // the box totals saluti to pago_iean_r, or saluti alone
};
inline constexpr std::array<MesesAsistente, 4> kMesesAsistentes = {{
    {128, "4", 1, 16, true},
    {131, "9", 3, 16, false},
    {130, "8", 1, 16, false},
    {126, "7", 4, 12, false},
}};

// The row of that box, or nullptr.
const MesesAsistente* MesesDeCasilla(int casilla);

// PER_PAG of month index 1 to 16 of the tax year `periodo`: "201003", "201102".
std::string PeriodoPago(std::string_view periodo, int indice);

}  // namespace qz
