// The chart of accounts of form 0951 under its two plans, loaded into F945BALCUEN by Inskel.
// The rows live in installer/data/PlanCuentas0951.txt, compiled into the program.
#pragma once

#include <string_view>
#include <vector>

namespace qz {

class Inskel;

struct Cuenta {
    std::string_view plan;         // "1" or "2"
    std::string_view codigo;       // 2 to 5 digits
    std::string_view indica;       // "1" balance sheet, "2" results, "9" result of the year
    std::string_view descripcion;  // up to 100 characters, taken whole
};

// Every account, in the order it is written: plan "1", then plan "2". Throws
// std::runtime_error naming the line when the compiled data is malformed.
const std::vector<Cuenta>& PlanCuentas();

// Deletes every account of form "0951" (other forms keep theirs) and writes the chart again
// through GrabarCuenta. A lookup that cannot run raises DbError.
void CargarPlanCuentas(Inskel& inskel);

}  // namespace qz
