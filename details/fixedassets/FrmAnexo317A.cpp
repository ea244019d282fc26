/*
 * Describes the cost-movement annex as constant tables and hands them to the shared annex class,
 * which does the work. The columns, the boxes and the behaviour flags meet in kConfig. The
 * constructor then gives each column array built by the base its own name.
 */
#include "details/fixedassets/FrmAnexo317A.h"

#include "common/Tablas.h"

namespace qz {

namespace {

// Group headings shared by neighbouring columns. A column lists them outermost first, so the cost
// column stands under ADICIONES and, inside it, under the reorganization heading.
constexpr std::string_view kAdiciones = "ADICIONES";
constexpr std::string_view kReorganizacion = "Reorganización de sociedades";
constexpr std::string_view kRetiros = "RETIROS";
constexpr std::string_view kInmuebles = "RESUMEN DEL MOVIMIENTO DE INMUEBLES, MAQUINARIA Y EQUIPO";

using C = Celda;

// clang-format off
constexpr std::array<ColumnaAnexo, 9> kColumnas = {{
    {"TxtSaldoIni", "SaldoIni", "SALDOS INICIALES al  01/01/2010", {}, C::Saldo, true, false, 75, 1335},
    {"TxtAdiCompMej", "AdiCompMej", "Compras y mejoras", {kAdiciones}, C::Importe, true, false, 1410, 1290},
    {"TxtAdiAportes", "AdiAportes", "Aportes", {kAdiciones}, C::Importe, true, false, 2700, 1290},
    {"TxtAdiCosto", "AdiCosto", "Costo", {kAdiciones, kReorganizacion}, C::Importe, true, false, 3990, 1290},
    {"TxtAdiIncMayorVal", "AdiIncMayorVal", "Incremento por el mayor valor", {kAdiciones, kReorganizacion},
     C::Importe, true, false, 5280, 1290},
    {"TxtAdiIncRevVol", "AdiIncRevVol", "Incremento por Revaluación Voluntaria", {kAdiciones}, C::Importe, true,
     false, 6570, 1290},
    {"TxtAdiOtras", "AdiOtras", "Otras", {kAdiciones}, C::Importe, true, false, 7860, 1290},
    {"TxtRetVentas", "RetVentas", "Ventas", {kRetiros}, C::Retiro, true, false, 9150, 1290},
    {"TxtRetOtros", "RetOtros", "Otros", {kRetiros}, C::Retiro, true, false, 10440, 1290},
}};

// The nine det numbers follow the order of kClasesActivo: for 317 the first class is 318 and the
// third is 321, since 320 is skipped. The ranges cover those same boxes, 2 + 4 + 3 = 9, and the
// last number tells how many of the three range slots are filled.
constexpr std::array<CasillaAnexo, 4> kCasillas = {{
    {"317", kInmuebles, "", {318, 319, 321, 322, 323, 324, 395, 396, 397}, {{{318, 319}, {321, 324}, {395, 397}}}, 3},
    {"380", "RESUMEN DEL MOVIMIENTO DE INVERSIONES INMOBILIARIAS", "",
     {601, 602, 603, 604, 605, 606, 607, 608, 609}, {{{601, 609}}}, 1},
    {"381", "RESUMEN DEL MOVIMIENTO DE ACTIVOS ADQUIRIDOS EN ARRENDAMIENTO FINANCIERO", "",
     {611, 612, 613, 614, 615, 616, 617, 618, 619}, {{{611, 619}}}, 1},
    {"382", kInmuebles, "", {621, 622, 623, 624, 625, 626, 627, 628, 629}, {{{621, 629}}}, 1},
}};
// clang-format on

constexpr ConfigAnexo kConfig{
    .clase = "FrmAnexo317A",
    .tabla = kTablaF935MovIme,
    .columnas = kColumnas,
    .casillas = kCasillas,
    .izquierda = 5,
    .ancho = 9450,
    .tituloTotal = "SALDOS FINALES al 31/12/2010",
    .tituloClases = "CLASE DE ACTIVO  FIJO",
    .totalesConFoco = false,
    .devuelveMostrado = true,
};

}  // namespace

// The references rely on the base being constructed first and on the order of kColumnas. Moving a
// column there without moving its number here would leave a name bound to another column's cells.
FrmAnexo317A::FrmAnexo317A(RunState& run)
    : AnexoActivoFijo(run, kConfig),
      TxtSaldoIni(Columna(0)),
      TxtAdiCompMej(Columna(1)),
      TxtAdiAportes(Columna(2)),
      TxtAdiCosto(Columna(3)),
      TxtAdiIncMayorVal(Columna(4)),
      TxtAdiIncRevVol(Columna(5)),
      TxtAdiOtras(Columna(6)),
      TxtRetVentas(Columna(7)),
      TxtRetOtros(Columna(8)) {}

}  // namespace qz
