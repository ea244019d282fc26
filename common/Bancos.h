// The bank catalogue "004" of PARAM, read by the printout and by Repluma.
#pragma once

#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// The short name of a bank: characters 38 to 49, trimmed, of the Funcion of the first "004" row
// whose Argumento is the code as given (untrimmed); the empty text when there is no such row.
// A row whose Funcion holds no value raises std::runtime_error; a failed read raises DbError.
std::string NombreBanco(Database& db, std::string_view codigo);

}  // namespace qz
