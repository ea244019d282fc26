// Reference-row writers of Inskel's load: existence tests and insert-or-update writers for the
// parameter catalogues (PARAM), the chart of accounts (F945BALCUEN), the report codes
// (Reportes) and the sent-table list (envio_t). Values travel as bound parameters, so a quote
// inside a value is stored as it is.
//
// The writers run their statements through Inskel::EjecutarSQL (a failure is shown or passed
// over and the writer returns normally). The existence tests trap nothing: a failing query
// raises DbError to the caller.
#pragma once

#include <string_view>

namespace qz {

class Inskel;

// envio_t has a row of form "0951" for that source table.
bool ExisteEnvio(Inskel& inskel, std::string_view tablaOrigen);

// PARAM has the row (catalogue number, code); the code is compared as given, untrimmed.
bool ExisteParam(Inskel& inskel, std::string_view numero, std::string_view argumento);
// Rewrites Funcion and Correl_param of the PARAM row, or inserts the row.
void GrabarParam(Inskel& inskel, std::string_view numero, std::string_view argumento,
                 std::string_view funcion, std::string_view correlativo);
// Rewrites Funcion and Correl_param of the PARAM row when it exists; nothing otherwise.
void ActualizarParam(Inskel& inskel, std::string_view numero, std::string_view argumento,
                     std::string_view funcion, std::string_view correlativo);

// F945BALCUEN has the account of form "0951" in that plan.
bool ExisteCuenta(Inskel& inskel, std::string_view plan, std::string_view codigo);
// Rewrites the description and indicator of the account of form "0951", or inserts it.
void GrabarCuenta(Inskel& inskel, std::string_view plan, std::string_view codigo,
                  std::string_view descripcion, std::string_view indicador);

// Reportes has the report code.
bool ExisteReporte(Inskel& inskel, std::string_view codigo);
// Rewrites the description of the report, or inserts it with 1 in its third column.
void GrabarReporte(Inskel& inskel, std::string_view codigo, std::string_view descripcion);

}  // namespace qz
