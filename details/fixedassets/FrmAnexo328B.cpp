/*
 * Describes the accumulated-depreciation annex as constant tables for the shared annex class, and
 * adds the painting of the computed charge column. The six charge columns count both in the line
 * total and in the charge of the period. The computed charge counts in neither, so charges of 100
 * and 50 add 150 to the line, not 300.
 */
#include "details/fixedassets/FrmAnexo328B.h"

#include "common/Tablas.h"
#include "platform/forms/Constants.h"

namespace qz {

namespace {

// Headings above the charge columns, from the outermost inwards; the reorganization columns carry
// all three.
constexpr std::string_view kCargo = "CARGO POR DEPRECIACION DEL PERIODO";
constexpr std::string_view kAdiciones = "ADICIONES";
constexpr std::string_view kReorganizacion = "Reorganización de sociedades";

using C = Celda;

// clang-format off
constexpr std::array<ColumnaAnexo, 10> kColumnas = {{
    {"TxtSaldoIni", "SaldoIni", "SALDOS INICIALES al 01/01/2010", {}, C::Saldo, true, false, 75, 1215},
    {"TxtDeprec", "Deprec", "%       DEPRE CIACION", {}, C::Tasa, false, false, 1290, 735},
    {"TxtCarDPSaldoIni", "CarDPSaldoIni", "De Saldos Iniciales", {kCargo}, C::Saldo, true, true, 2025, 1215},
    {"TxtCarDPCompMej", "CarDPCompMej", "Compras, mejoras y aportes", {kCargo, kAdiciones}, C::Importe, true, true,
     3240, 1320},
    {"TxtCarDPCosto", "CarDPCosto", "Costo", {kCargo, kAdiciones, kReorganizacion}, C::Importe, true, true, 4560,
     1200},
    {"TxtCarDPIncMayorVal", "CarDPIncMayorVal", "Incremento por el mayor valor", {kCargo, kAdiciones, kReorganizacion},
     C::Importe, true, true, 5760, 1200},
    {"TxtCarDPIncRevVol", "CarDPIncRevVol", "Incremento por Revaluación Voluntaria", {kCargo, kAdiciones},
     C::Importe, true, true, 6960, 1320},
    {"TxtCarDPOtras", "CarDPOtras", "Otras", {kCargo, kAdiciones}, C::Importe, true, true, 8280, 1320},
    {"TxtCarDPTotCarPer", "CarDPTotCarPer", "TOTAL CARGOS DEL PERIODO", {kCargo}, C::TotalCargo, false, false, 9600,
     1335},
    {"TxtRetVentas", "RetVentas", "RETIRO POR VENTAS Y OTROS", {}, C::Retiro, true, false, 10935, 1320},
}};

// Class order again rules det: in 328 the fifth class is 559 and the sixth jumps to 594, hence two
// ranges, of five and four boxes. In 383 the nine run on from 631 to 639, and its title needs the
// second line.
constexpr std::array<CasillaAnexo, 2> kCasillas = {{
    {"328", "RESUMEN DEL MOVIMIENTO DE LA DEPRECIACION ACUMULADA DE INMUEBLES, MAQUINARIA Y EQUIPO", "",
     {555, 556, 557, 558, 559, 594, 595, 596, 597}, {{{555, 559}, {594, 597}}}, 2},
    {"383", "RESUMEN DEL MOVIMIENTO DE LA DEPRECIACION DE INVER INMOBILIARIAS, ACTIVOS ADQUIRIDOS",
     "EN ARRENDAMIENTO FINANCIERO E IME ACUMULADOS", {631, 632, 633, 634, 635, 636, 637, 638, 639},
     {{{631, 639}}}, 1},
}};
// clang-format on

constexpr ConfigAnexo kConfig{
    .clase = "FrmAnexo328B",
    .tabla = kTablaF935MovdaIme,
    .columnas = kColumnas,
    .casillas = kCasillas,
    .izquierda = 6,
    .ancho = 9405,
    .tituloTotal = "SALDOS FINALES al 31/12/2010",
    .tituloClases = "CLASE DE ACTIVO    FIJO",
    .totalesConFoco = true,
    .devuelveMostrado = false,
};

}  // namespace

// Names are bound by position in kColumnas, so both lists must change together.
FrmAnexo328B::FrmAnexo328B(RunState& run)
    : AnexoActivoFijo(run, kConfig),
      TxtSaldoIni(Columna(0)),
      TxtDeprec(Columna(1)),
      TxtCarDPSaldoIni(Columna(2)),
      TxtCarDPCompMej(Columna(3)),
      TxtCarDPCosto(Columna(4)),
      TxtCarDPIncMayorVal(Columna(5)),
      TxtCarDPIncRevVol(Columna(6)),
      TxtCarDPOtras(Columna(7)),
      TxtCarDPTotCarPer(Columna(8)),
      TxtRetVentas(Columna(9)) {
    // Set after the base constructor has run, so this is the handler that stays: it paints the
    // computed cells and then runs the inherited load.
    OnLoad = [this] {
        ActivarCasillas(false);
        Form_Load();
    };
}

// Changes the colour only; whether the cells accept input is not touched here.
void FrmAnexo328B::ActivarCasillas(bool bActiva) {
    for (TextBox* t : TxtCarDPTotCarPer.Elements()) t->BackColor = bActiva ? vbWhite : vbButtonFace;
}

}  // namespace qz
