// The pictures of box values and the reading of a box text as a number, shared by the return
// form's storage, calculations and dispatch.
#pragma once

#include <string_view>

#include "platform/text/Legacy.h"

namespace qz {

inline constexpr std::string_view kEntero = "###########0";      // as stored: digits, a minus
inline constexpr std::string_view kMonto = "###,###,###,##0";    // an amount
inline constexpr std::string_view kResta = "(###,###,###,##0)";  // a subtracted amount
inline constexpr std::string_view kConSigno = "###,###,###,##0;(###,###,###,##0)";
inline constexpr std::string_view kCoeficiente = "###,###,###,##0.###0;(###,###,###,##0.###0)";
inline constexpr std::string_view kDevolucion = "(####,###,###,##0)";
inline constexpr std::string_view kMinera = "#############;(####,###,###,##0)";

// A box text as a whole number: separators dropped, parentheses negative, empty 0.
inline double Numero(std::string_view texto) {
    return Val(FormatText(texto, kEntero));
}

// Whether box `casilla` shows no amount as 0: its edit or display form writes "0" or "(0)" for an
// empty box, so an empty text and 0 are the same value shown.
bool VaciaEsCero(int casilla);

// Whether box `casilla` shows its value as an amount once left: grouped with "," or in
// parentheses.
bool MuestraImporte(int casilla);
// Shown in parentheses whatever its sign (a deduction): "500" shows "(500)".
bool MuestraEntreParentesis(int casilla);

}  // namespace qz
