/*
 * Finds a bank code in PARAM with one parameterised query and cuts the short name out of the first
 * matching row's fixed-position text.
 */
#include "common/Bancos.h"

#include <stdexcept>

#include "platform/text/Fixed.h"

namespace qz {

std::string NombreBanco(Database& db, std::string_view codigo) {
    Recordset rs =
        db.OpenRecordset("SELECT Funcion FROM PARAM WHERE Numero = '004' AND Argumento = ?", {Value(codigo)});
    if (rs.Eof()) return {};
    const Value funcion = rs.Fields("Funcion");
    if (funcion.IsNull()) throw std::runtime_error("Invalid use of Null");
    return Trim(Mid(funcion.Text(), 38, 12));
}

}  // namespace qz
