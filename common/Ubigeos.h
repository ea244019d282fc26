// The locations of the fiscal domicile (box 812) that each zone takes: one rule for the location
// picker's lists, the check of a typed code, the return's validation and the pre-send checker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"

namespace qz {

// A district of the location catalogue "001", with the department and province it lies in (their
// codes are the first two and four digits of its code). A department or province that its
// catalogue ("030", "031") does not hold is named by its code.
struct Ubicacion {
    std::string codigo;
    std::string distrito;
    std::string departamento;
    std::string provincia;
};

// The districts that the zone `zona` takes, in code order: for "1" or "2", those with a "1" in
// that place of their Amazon marks (Funcion 60-69) or of their border marks (71-80); for any
// other zone, every district.
std::vector<Ubicacion> UbicacionesDeZona(Database& db, std::string_view zona);

// The code (trimmed) names a district that the zone takes.
bool UbigeoEnLista(Database& db, std::string_view codigo, std::string_view zona);

}  // namespace qz
