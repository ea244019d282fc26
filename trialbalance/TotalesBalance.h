// The working trial balance TMPF945BALANCE condensed: whether the user entered anything in it,
// and the totals of its fourteen amount columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// A currency value: a whole count of ten-thousandths (four decimal places) in 128 bits, so that
// sums of any trial balance stay exact.
using Moneda = __int128;
inline constexpr Moneda kMonedaUnidad = 10000;

// The number at the start of a text, read as Val reads it but digit by digit, rounded to four
// decimals (halves to the even neighbour). Throws OverflowError beyond 30 whole digits.
Moneda MonedaDeTexto(std::string_view texto);
// A number as a currency value.
Moneda MonedaDeNumero(double numero);
// The plain number of a currency value: digits without grouping, a leading "-" when negative,
// the fraction only when there is one (750, -12, 1500.25).
std::string TextoMoneda(Moneda valor);

// The fourteen amount columns of the trial balance, in the order of their totals 1 to 14.
inline constexpr std::array<std::string_view, 14> kColumnasBalance = {
    "saldos_ini_d", "saldos_ini_h", "mov_ejerci_d", "mov_ejerci_h", "suma_mayor_d",
    "suma_mayor_h", "saldo_deudor", "saldo_acreed", "tran_cance_d", "tran_cance_h",
    "cuenta_bal_a", "cuenta_bal_p", "result_nat_p", "result_nat_g"};

// Totals of the amount columns by their number, 1 to 14 (element 0 unused).
using TotalesDeBalance = std::array<Moneda, 15>;

// True when some row holds a value other than "" in one of the six entered columns
// (saldos_ini_d/h, mov_ejerci_d/h, tran_cance_d/h); a stored "0" counts, a null does not.
bool HayDatosBalance(Database& db);

// Sums every amount column over all rows into aTotalesBalance(k); nulls, empty texts and texts
// without a leading number add nothing.
void TotalesBalance(Database& db, TotalesDeBalance& aTotalesBalance);

// What the trial-balance tab shows of the totals: the footer of each amount column (by its
// number 1 to 14) and the result of the year, the amount that balances each pair of columns.
struct ResultadoBalance {
    std::array<std::string, 15> pie;  // element 0 unused
    std::string c240, c241;           // assets over liabilities: 240 "0", 241 the difference
    std::string c242, c243;           // losses over gains: 242 "0", 243 the difference
};
ResultadoBalance ResultadoDeTotales(const TotalesDeBalance& totales);

}  // namespace qz
