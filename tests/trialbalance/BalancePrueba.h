// Test fixture of the trial balance: an installed return run (DeclaracionPrueba) with the
// accounts of the installed chart and the amounts of the working trial balance at hand.
#pragma once

#include <string>

#include "tests/returnform/DeclaracionPrueba.h"

namespace qz::test {

class BalancePrueba : public DeclaracionPrueba {
  protected:
    // The n-th account (in code order) of that plan and kind in the installed chart.
    std::string Codigo(const std::string& plan, const std::string& indica, int n = 0) {
        return db()
            .Scalar(
                "SELECT codigo FROM F945BALCUEN WHERE formulario = '0951' AND plan = ? AND indica = ? "
                "ORDER BY codigo LIMIT 1 OFFSET ?",
                {plan, indica, n})
            .Text();
    }
    Value Importe(const std::string& codigo, const std::string& columna) {
        return db().Scalar("SELECT " + columna + " FROM TMPF945BALANCE WHERE codigo = ?", {codigo});
    }
};

}  // namespace qz::test
