// The inputs of the mining concession annex as data: caption, design, the form a stored value
// takes on loading, and the formats on entering and leaving.
#pragma once

#include <array>
#include <string_view>

#include "details/annexes/AnexoMineroHidro.h"

namespace qz::minas {

// Describes the inputs of the mining annex in one table that the form reads instead of treating
// each box by hand. The constructor takes caption, length and design from it, Cargar the form of a
// stored value, and the focus handlers the format and limit. They look a row up by input index
// through EntradaDe, while the constructor and Limpiar walk the whole table in order.
inline constexpr std::string_view kTituloMineras = "Mineras - Anexo";
// The colour has blue in the high byte and red in the low one, so FFFF00 is cyan here and not
// yellow.
inline constexpr int kCian = 0x00FFFF00;

enum class Diseno {
    Abierta,
    Asistente,  // locked, cyan: filled by its assistant
    Cerrada,    // disabled, button face: computed or opened by a rule
};

// One row per txtValor element. The index is not the position in the table: position 2 holds input
// 4.
struct EntradaMinera {
    int indice;
    std::string_view etiqueta;
    int largo;  // design length limit, 0 none
    Diseno diseno;
    FormaMostrada carga;
    FormatoCaja formato;
    // Also put back on leaving for plain texts and a filled rate.
    int limite;  // the limit while it has the focus
};

using enum Diseno;
using FM = FormaMostrada;
using FC = FormatoCaja;

// Keep the rows in ascending order: creation and clearing follow it, and clearing relies on a
// total coming after the inputs it is calculated from. Inputs 22 and 36 start closed, although
// they are not totals, until their rules open them.
inline constexpr std::array<EntradaMinera, 35> kEntradas{{
    {0, "N°de Código de Concesión o U.E.A.", 15, Abierta, FM::Guardada, FC::Texto, 15},
    {1, "Nombre de la Concesión o U.E.A.", 40, Abierta, FM::Guardada, FC::Texto, 40},
    {4, "Plazo Duración del Convenio (Años)", 2, Abierta, FM::Guardada, FC::Texto, 2},
    {5, "Total Activo", 12, Abierta, FM::Guardada, FC::Signo, 12},
    {6, "Total Pasivo", 12, Abierta, FM::Guardada, FC::Monto, 12},
    {7, "Total Patrimonio", 12, Abierta, FM::ConSigno, FC::Signo, 12},
    {8, "Ventas Netas", 12, Abierta, FM::Guardada, FC::Monto, 12},
    {9, "Costo de Ventas", 12, Abierta, FM::Resta, FC::Resta, 12},
    {10, "Otros Ingresos", 12, Abierta, FM::Guardada, FC::Monto, 12},
    {11, "REI del ejercicio positivo", 12, Abierta, FM::Guardada, FC::Monto, 12},
    {12, "REI del ejercicio negativo", 12, Abierta, FM::Resta, FC::Resta, 12},
    {13, "Otros Gastos", 12, Abierta, FM::Resta, FC::Resta, 12},
    {14, "Distribución Legal de la Renta", 12, Asistente, FM::Resta, FC::Resta, 12},
    {15, "Resultado antes de Impto (Utilidad)", 0, Cerrada, FM::Guardada, FC::Monto, 12},
    {16, "Resultado antes de Impto (Pérdida)", 0, Cerrada, FM::Resta, FC::Monto, 12},
    {17, "Adiciones", 12, Asistente, FM::Guardada, FC::Monto, 12},
    {18, "Deducciones", 12, Asistente, FM::Resta, FC::Resta, 12},
    {19, "Total Renta Imponible", 0, Cerrada, FM::Guardada, FC::Monto, 12},
    {20, "Total Pérdida ", 0, Cerrada, FM::Resta, FC::Resta, 12},
    {21, "Pérdida de Ejercicios anteriores", 12, Abierta, FM::Resta, FC::Resta, 12},
    {22, "Inversiones en la Amazonía", 12, Cerrada, FM::Resta, FC::Resta, 12},
    {23, "Renta Neta Imponible", 0, Cerrada, FM::Guardada, FC::Monto, 12},
    {24, "Tasa del Impto a la Renta aplicada  (%)", 6, Abierta, FM::Guardada, FC::Tasa, 6},
    {25, "Impuesto Mínimo a la Renta", 12, Abierta, FM::Guardada, FC::Monto, 12},
    {26, "Impuesto a la Renta", 0, Cerrada, FM::Guardada, FC::Resta, 12},
    {27, "Otros Créditos s/der.Devolución ", 12, Abierta, FM::Resta, FC::Resta, 12},
    {28, "Saldo a favor del ejercicio anterior", 12, Abierta, FM::Resta, FC::Resta, 12},
    {29, "Pagos a cuenta", 12, Abierta, FM::Resta, FC::Resta, 12},
    {30, "Otros Créditos c/der.Devolución ", 12, Abierta, FM::Resta, FC::Resta, 12},
    {31, "Sub - total", 0, Cerrada, FM::ConSigno, FC::Monto, 12},
    {32, "Pagos ITAN contra impto regularización", 12, Abierta, FM::ConSigno, FC::Monto, 12},
    {33, "Saldo de ITAN no aplicado como crédito ", 0, Cerrada, FM::ConSigno, FC::Monto, 12},
    {34, "Saldo a favor del Fisco", 0, Cerrada, FM::Guardada, FC::Resta, 12},
    {35, "Saldo a favor del Contribuyente", 0, Cerrada, FM::ConSigno, FC::Monto, 12},
    {36, "Actualización del Saldo", 0, Cerrada, FM::ConSigno, FC::Monto, 12},
}};

// The row of input `indice`, or nullptr for an index that is no input (2, 3, beyond 36).
constexpr const EntradaMinera* EntradaDe(int indice) {
    for (const EntradaMinera& e : kEntradas)
        if (e.indice == indice) return &e;
    // The focus handlers accept this result and do nothing; Cargar does not test for it, so a new
    // column needs its row here first.
    return nullptr;
}

}  // namespace qz::minas
