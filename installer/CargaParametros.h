// The parameter-catalogue rows that Inskel's load writes into PARAM: a fixed list of writes
// (update or add), update-only writes and deletes, run in three runs at their places in the load.
#pragma once

#include <string>
#include <vector>

namespace qz {

class Inskel;

enum class TipoOperacion {
    Grabar,      // GrabarParam: rewrite the row's record, or add the row
    Actualizar,  // ActualizarParam: rewrite the row only when it is there
    Borrar,      // delete every row of that catalogue and code
};

struct OperacionParam {
    TipoOperacion tipo;
    std::string numero;       // catalogue
    std::string argumento;    // code within the catalogue
    std::string funcion;      // fixed-position record (empty for a delete)
    std::string correlativo;  // Correl_param
};

// A: detail tables, form, box sums and dates (first step of the load).
// B: locations, banks, tax units, foreign parties, free-text lists, document types (after the
//    report codes).
// C: benefits, asset classes, version, second location group (after the chart of accounts).
enum class CorridaParam { A, B, C };

// The operations of one run, in the order they run.
std::vector<OperacionParam> OperacionesParam(CorridaParam corrida);

// Runs one run's operations through GrabarParam, ActualizarParam and EjecutarSQL. A lookup
// that cannot run raises DbError.
void CargarParametros(Inskel& inskel, CorridaParam corrida);

}  // namespace qz
