// The parameter catalogues of PARAM (Numero, Argumento, Funcion): single lookups, existence
// tests, combo fillers, the placing of a filled combo on a code, and grid-column translations.
// Funcion is a fixed-position record; positions are 1-based characters. A missing row is no
// error: lookups give the empty text and tests false. Database failures reach the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

class ComboBox;
class Grid;

// Layout of catalogue "044", document types.
namespace tipodoc {
inline constexpr std::string_view kCatalogo = "044";
inline constexpr int kNombreLargo = 1, kLargoNombreLargo = 30;
inline constexpr int kNombreCorto = 32, kLargoNombreCorto = 11;
inline constexpr int kLongitud = 46;       // two digits: length of the number
inline constexpr int kOrden = 56;          // two digits: display order in the lists
inline constexpr int kTipoDato = 128;      // "0" alphanumeric, another digit digits only
inline constexpr int kTipoLongitud = 130;  // "0" at most the length, another exactly
// Usage flags ("1": the type may be used there).
inline constexpr std::int16_t kUsoRepresentante = 82;  // legal representative, printed annex lists
inline constexpr std::int16_t kUsoCasillasEF = 88;     // financial-statement details and import
inline constexpr std::int16_t kUsoRegistros = 89;      // detail registers
inline constexpr std::int16_t kUsoSocios = 97;         // principal partners and their import
}  // namespace tipodoc

// Location names: catalogue "030" by the first two digits (25 characters), "031" by the first
// four (25), "001" by the whole code (30); trimmed, or empty when there is no row.
std::string NombreDepartamento(Database& db, std::string_view ubigeo);
std::string NombreProvincia(Database& db, std::string_view ubigeo);
std::string NombreDistrito(Database& db, std::string_view ubigeo);

// `longitud` characters of Funcion from `inicio` for the code as given (untrimmed), as read;
// empty when there is no row, and for a document type whose slice is "OTROS".
std::string LeeParametro(Database& db, std::string_view numero, std::string_view codigo,
                         std::int16_t longitud, std::int16_t inicio);

// Whether the catalogue has the code (trimmed).
bool ExisteParam(Database& db, std::string_view numero, std::string_view codigo);

// The document type's long name (tamano 1, 30 characters) or short name (any other, 11),
// untrimmed; empty when the type has no row.
std::string DescripcionTipoDoc(Database& db, std::string_view codigo, std::uint8_t tamano);

// Whether the type exists and, when posicion > 0, carries "1" at that flag position. Types "2"
// and "3" are never allowed.
bool TipoDocPermitido(Database& db, std::string_view tipo, std::int16_t posicion);

// 1-based position of the last occurrence of the character in the text, 0 when absent.
int PosicionUltima(std::string_view texto, std::string_view caracter);

// Fill the combo with the document types flagged at `posicion`, in their display order, never
// "02" nor "03"; a first item of 75 blanks when `blanco`. Each item: the code in 1-2, "  -  ",
// the name padded or cut to 60 characters in 8-67, the length in 68-69, a blank, the data kind
// in 71, a blank, the length kind in 73. Short names (11) or long names (30).
void CargaComboTipoDocCorto(Database& db, ComboBox& combo, std::int16_t posicion, bool blanco);
void CargaComboTipoDoc(Database& db, ComboBox& combo, std::int16_t posicion, bool blanco);

// The tax unit (catalogue "404") of the latest year not after `anio` (years compared as text,
// Argumento's first four characters), as the text of its numeric value ("3600"); the empty text
// when no row has such a year.
std::string ValorUIT(Database& db, std::string_view anio);

// Orders of CargaComboParametro.
inline constexpr std::uint8_t kOrdenCodigo = 1, kOrdenDescripcion = 2;

// Fills the combo from catalogue `numero`: the description is `longitud` characters of
// Funcion from `inicio` (empty when its first 15 characters are blank). With descripcionPrimero
// an item is the description padded or cut to 170 characters followed by the code; otherwise
// the code padded or cut to 15, five blanks and the description. A first item of 75 blanks
// when `blanco`. `filtro` is an extra condition written in code (" AND Argumento <> ? "); the
// values it needs go in `parametros`.
void CargaComboParametro(Database& db, ComboBox& combo, std::string_view numero, std::string_view filtro,
                         std::int16_t longitud, std::int16_t inicio, bool descripcionPrimero, bool blanco,
                         std::uint8_t orden, const Params& parametros = {});

// Selects, item by item from the first, the first item whose first `longitud` characters,
// trimmed, equal the trimmed code; the last item stays selected when none does. An empty
// combo is left as it is.
void UbicaComboCodigo(ComboBox& combo, std::string_view codigo, std::int16_t longitud);
// The same on the item's tail: the last 10 characters, trimmed, and of these the first
// `longitud`.
void UbicaComboCodigoFinal(ComboBox& combo, std::string_view codigo, std::int16_t longitud);

// Adds to the grid column one translation per document type: the type's number shows as its
// short name.
void CargaValoresTipoDoc(Database& db, Grid& grid, std::string_view columna);
// Adds to the grid column one translation per row of the catalogue: the code (its number when
// `numerico`, else its text) shows as `longitud` characters of Funcion from `inicio`. With
// `marca` > 0, only the rows whose Funcion holds "1" at that position.
void CargaValoresParametro(Database& db, Grid& grid, std::string_view columna, std::string_view numero,
                           std::int16_t inicio, std::int16_t longitud, bool numerico, std::int16_t marca = 0);

}  // namespace qz
