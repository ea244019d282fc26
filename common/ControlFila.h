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

#include "platform/data/Recordset.h"
#include "platform/data/Value.h"

namespace qz {

// Number of leading fields (the code's first input group) that the writers pass, by table.
struct CamposControl {
    std::string_view tabla;
    int n;
};
inline constexpr std::array<CamposControl, 31> kCamposControl = {{
    {"CAB", 5},           {"ACTA", 5},         {"F945BALANCE", 5},   {"F935PEREXTRA", 5},
    {"DET", 6},           {"F935ALQUILER", 6}, {"F935RTAFTEEXT", 6}, {"F945ADICDEDUC", 6},
    {"F941DISLEG", 6},    {"F941MINERIA", 6},  {"F941HIDROCAR", 6},  {"F943ADMINH", 6},
    {"F943DEMINH", 6},    {"F943REOEMP", 6},   {"F943OPERFIN", 6},   {"HDET", 7},
    {"F935VEHIC", 7},     {"F935DETVAR", 7},   {"F935SOCIOS", 7},    {"F935REGALIAS", 7},
    {"F935NODOMIC", 7},   {"F935MOV_IME", 7},  {"F935MOVDA_IME", 7}, {"F935CASEF", 8},
    {"F935GNDOMRRTA", 8}, {"F935MERMAS", 8},   {"F935DESMEDROS", 8}, {"F943DESUSO", 8},
    {"F951DONAC", 8},     {"F943OTRAS", 9},    {"F951CREDITOS", 9},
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
