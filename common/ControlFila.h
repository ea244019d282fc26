// The row control code cNumero: six decimal digits computed over a stored row's other fields
// and kept in its last field. Every program and every writer uses this one computation.
//
// Calling order at every writer: set the row's fields, then
//     rs["cNumero"] = CalcularCNumero(rs, n);
//     rs.Update();
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Tablas.h"
#include "platform/data/Recordset.h"
#include "platform/data/Value.h"

namespace qz {

// Number of leading fields (the code's first input group) that the writers pass, by table.
struct CamposControl {
    std::string_view tabla;
    int n;
};
inline constexpr std::array<CamposControl, 31> kCamposControl = {{
    {kTablaCab, 5},           {kTablaActa, 5},
    {kTablaF945Balance, 5},   {kTablaF935Perextra, 5},
    {kTablaDet, 6},           {kTablaF935Alquiler, 6},
    {kTablaF935Rtafteext, 6}, {kTablaF945Adicdeduc, 6},
    {kTablaF941Disleg, 6},    {kTablaF941Mineria, 6},
    {kTablaF941Hidrocar, 6},  {kTablaF943Adminh, 6},
    {kTablaF943Deminh, 6},    {kTablaF943Reoemp, 6},
    {kTablaF943Operfin, 6},   {kTablaEnviada<kTablaDet>, 7},
    {kTablaF935Vehic, 7},     {kTablaF935Detvar, 7},
    {kTablaF935Socios, 7},    {kTablaF935Regalias, 7},
    {kTablaF935Nodomic, 7},   {kTablaF935MovIme, 7},
    {kTablaF935MovdaIme, 7},  {kTablaF935Casef, 8},
    {kTablaF935Gndomrrta, 8}, {kTablaF935Mermas, 8},
    {kTablaF935Desmedros, 8}, {kTablaF943Desuso, 8},
    {kTablaF951Donac, 8},     {kTablaF943Otras, 9},
    {kTablaF951Creditos, 9},
}};

// n of a table of kCamposControl (letter case ignored); nothing for a table that is not there.
std::optional<int> CamposCNumero(std::string_view tabla);

// How a field value enters the code: whole and floating numbers as their decimal text without
// blanks, dates "yyyymmdd", texts without blanks at both ends, anything else (Null, Empty,
// Boolean) the empty text.
std::string TextoControl(const Value& valor);

// The code of the current row of `rs` (the row being added or edited, or the current record):
// fields 1..n form the first group, fields n+1 up to the last but one the second; the last
// field (cNumero) never enters. 1 <= n <= FieldCount - 1, else DbError 3001.
std::string CalcularCNumero(const Recordset& rs, int n);

// The same over a row given as its values in column order, the last one being cNumero (its
// value is ignored). Values must be as the table holds them (numbers as numbers, dates as
// dates), which is what a recordset reads back.
std::string CalcularCNumero(std::span<const Value> fila, int n);

}  // namespace qz
