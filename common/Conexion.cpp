/*
 * Turns a database error into message text: the number leads for a locked file, otherwise it
 * follows the description.
 */
#include "common/Conexion.h"

namespace qz {

std::string TextoErrorConexion(const DbError& error) {
    const std::string numero = " " + std::to_string(error.Number());
    return error.Number() == dberr::kFileLocked ? numero + "- Base esta bloqueda"
                                                : error.Description() + "\n" + numero;
}

}  // namespace qz
