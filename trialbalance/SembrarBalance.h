// Seeding of the working trial balance TMPF945BALANCE from the chart of accounts F945BALCUEN:
// one row per account of the plan, in code order, laid over with a stored trial balance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/RunState.h"

namespace qz {

// The stored trial balance laid over the seeded accounts: the saved copy of a return, or the
// sent copy of its correlative.
struct BalanceGuardado {
    std::string ruc;
    bool enviada = false;
    std::string correl = {};  // of the sent copy
};

// The plan's result-of-the-year account: "891" for plan "1", "89" for plan "2".
std::string_view CodigoResultado(std::string_view plan);

// Empties the working table and, for plan "1" or "2", adds the plan's accounts but its result
// account (description trimmed and cut to 80 characters), with the amounts of `guardado`. All of
// it or nothing: a failing statement is shown as EjecutarSQL shows it and leaves the table as it
// was; the result says whether the seeding was done.
bool SembrarBalance(RunState& run, std::string_view plan, const std::optional<BalanceGuardado>& guardado);
// The same inside the caller's transaction: a failing statement throws DbError, shown by no one.
void SembrarBalanceEn(RunState& run, std::string_view plan, const std::optional<BalanceGuardado>& guardado);

// The import's seeding: every account of plan gsPlanCuentas, its result account included, and no
// stored amounts.
bool SembrarBalanceImportacion(RunState& run);

}  // namespace qz
