// The message that Dorvane, Verimon and Repluma show, titled "Error de Conección", when their
// database cannot be opened.
#pragma once

#include <string>

#include "platform/data/DbError.h"

namespace qz {

// A locked file (3051): the number with a leading blank followed by "- Base esta bloqueda";
// any other failure (3027 for a database that cannot be written among them): its description, a
// line feed, then the number with a leading blank.
std::string TextoErrorConexion(const DbError& error);

}  // namespace qz
