// Field properties of the detail tables: PermitirVacios lets chosen text fields hold the empty
// text; AjustarCampos relaxes a range of field positions. Both pass over every failure.
#pragma once

#include <span>
#include <string_view>

namespace qz {

class Inskel;

// Sets AllowZeroLength on the fields listed for the table (matched in upper case); a table
// that is not listed or not there, and a field it lacks, change nothing.
void PermitirVacios(Inskel& inskel, std::string_view tabla);

// For each field from position `primera` (from 0) to the field count less `corte`, both
// included: a date or byte field gets Required off, a text field AllowZeroLength on, any other
// field is left as it is.
void AjustarCampos(Inskel& inskel, std::string_view tabla, int primera, int corte);

// The tables the update sequence passes to PermitirVacios, in its order.
std::span<const std::string_view> TablasPermitirVacios();

// The fields PermitirVacios relaxes in a table (empty for a table it does not list).
std::span<const std::string_view> CamposPermitirVacios(std::string_view tabla);

struct RangoCampos {
    std::string_view tabla;
    int primera;
    int corte;
};
// The ranges the update sequence passes to AjustarCampos, in its order.
std::span<const RangoCampos> RangosAjustarCampos();

}  // namespace qz
