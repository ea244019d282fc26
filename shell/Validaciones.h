// Checks of entered values: document numbers by their type, the taxpayer list the user may
// see, e-mail addresses and dates not after today.
#pragma once

#include <string>
#include <string_view>

#include "platform/data/Database.h"
#include "platform/text/Legacy.h"
#include "shell/RunState.h"

namespace qz {

// A statement with its parameters, as a data control takes it.
struct Consulta {
    std::string sql;
    Params parametros;
};

// Judges a document number by the rules of its type in catalogue "044": length (exactly or at
// most the catalogue's length) and characters (alphanumeric or digits only, by the utility
// component's checks). A blank number or type is not judged (true); a type without a row is
// refused. "06" and "6" are the same type.
bool ValidaNumeroDoc(RunState& run, std::string_view tipo, std::string_view numero);

// The taxpayer list of the settings user: taxpayers of document type 6 (with 11-character
// numbers when the catalogue's taxpayer-number row asks for exactly 11), all of them for a user
// of type "0", else only those assigned to the user, bound as a parameter. Ordered by type and
// number. The form number is not used.
Consulta SqlContribuyentes(RunState& run, std::string_view formulario);

// Syntax of an e-mail address, compared in lower case.
bool ValidaCorreo(std::string_view correo);

// Whether a date written dd/mm/yyyy is not after today (or after `hoy`). The text is not
// checked for being a date: non-digits read as 0.
bool FechaNoPosterior(std::string_view fecha);
bool FechaNoPosterior(std::string_view fecha, const Date& hoy);

}  // namespace qz
