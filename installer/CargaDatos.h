// Inskel's reference-data load, the last step of its update sequence: the parameter
// catalogues, the report codes, the chart of accounts and the sent-table list.
#pragma once

#include <string_view>

namespace qz {

class Inskel;

struct Reporte {
    std::string_view codigo;
    std::string_view descripcion;
};

// The report codes under which the programs register their report files, in load order.
inline constexpr Reporte kReportes[] = {
    {"RPJ043", "Renta Persona Jurídica 2010 - Declaración"},
    {"RPJ044", "Resumen de declaración generada - 0951"},
    {"RPJ045", "Renta Persona Jurídica 2010 - Declaración y anexos"},
    {"RPJ046", "0951 - Errores Import. Detalle Casillas Est.Finan."},
    {"RPJ047", "0951 - Errores Importacion de Detalle Socios."},
};

// Title of the load's own messages (a step that stopped, a bad list file).
inline constexpr std::string_view kTituloCarga = "Error al Cargar Datos";

// Runs the load's steps in their fixed order, each in one transaction of its own (a reader
// never sees a half-written catalogue or chart): parameter rows (first run), report codes,
// parameter rows (second run), chart of accounts, parameter rows (third run), sent-table
// list. A statement the database rejects is shown by EjecutarSQL and the step goes on. A step
// that cannot run (a lookup or the transaction fails, the list file is missing, has a bad
// line or no line at all) shows a message naming it, keeps nothing of itself, and ends the
// load: the steps already done stay. Closes the database at its end. True when every step ran.
bool CargarDatos(Inskel& inskel);

}  // namespace qz
