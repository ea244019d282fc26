// The return's rule for a share of an amount, used by the return form's tax boxes and by the
// annexes' tax: valor * num / den to whole units, halves away from zero.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/text/Legacy.h"

namespace qz {

// valor * num / den to whole units, halves away from zero. Whole amounts are worked in whole
// numbers, exact whatever a binary product would give: 1,000,005 at 10 % is 100,001.
inline double Proporcion(double valor, std::int64_t num, double den) {
    constexpr double kExacto = 1e17;
    if (std::fabs(valor) >= kExacto || den >= kExacto || valor != std::trunc(valor) ||
        den != std::trunc(den) || den <= 0)
        return RoundHalfAway(valor * static_cast<double>(num) / den);
    const __int128 n = static_cast<__int128>(static_cast<std::int64_t>(valor)) * num;
    const __int128 d = static_cast<std::int64_t>(den);
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    return static_cast<double>(q);
}

}  // namespace qz
