// Field properties of the detail tables: PermitirVacios lets chosen text fields hold the empty
// text; AjustarCampos relaxes a range of field positions. Both pass over every failure.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"

namespace qz {

class Inskel;
struct TablaDef;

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

// The property changes each procedure makes on fields as they stand (nothing already in place).
std::vector<Database::FieldProperties> CambiosPermitirVacios(std::string_view tabla,
                                                             const std::vector<FieldInfo>& campos);
std::vector<Database::FieldProperties> CambiosAjustarCampos(const std::vector<FieldInfo>& campos, int primera,
                                                            int corte);

// A layout with the properties the update sequence gives its table, so that a table created
// in this run needs no rebuild afterwards: the end state is the same, reached without copying.
void AplicarPropiedades(TablaDef& tabla);

}  // namespace qz
