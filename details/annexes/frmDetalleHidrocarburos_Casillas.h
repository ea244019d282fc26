// The boxes of the hydrocarbon lot annex as data: caption, design, the form a stored value takes
// on loading, and the formats on entering and leaving.
#pragma once

#include <array>
#include <string_view>

#include "details/annexes/AnexoMineroHidro.h"

namespace qz::hidro {

inline constexpr std::string_view kTituloHidrocarburos = "Hidrocarburos - Anexo";
inline constexpr int kCian = 0x00FFFF00;

// How a stored value is shown on loading.
using Carga = FormaMostrada;

enum class Diseno {
    Abierta,
    Asistente,         // locked, cyan: filled by its assistant
    Bloqueada,         // locked, button face: computed
    Cerrada,           // disabled, button face
    CerradaBloqueada,  // disabled and locked
};

struct CasillaHidro {
    int indice;
    std::string_view etiqueta;
    int largo;  // design length limit, 0 none
    Diseno diseno;
    Carga carga;
    FormatoCaja formato;
    int limite;  // the limit while it has the focus; -1 untouched
};

using enum FormaMostrada;
using enum Diseno;
using FC = FormatoCaja;

inline constexpr std::array<CasillaHidro, 26> kCasillasHidro{{
    {0, "N°de Lote en Exploración y/o Explotación o Actividad", 15, Abierta, Guardada, FC::Texto, 15},
    {1, "Descripción del Lote en Exploración y/o Explotación o Actividad", 40, Abierta, Guardada, FC::Texto,
     40},
    {4, "Plazo de Duración del Convenio (Años)", 2, Abierta, Guardada, FC::Texto, 2},
    {5, "Total Activo", 12, Abierta, Guardada, FC::Signo, 12},
    {6, "Total Pasivo", 12, Abierta, Guardada, FC::Monto, 12},
    {7, "Total Patrimonio", 12, Abierta, ConSigno, FC::Signo, 12},
    {8, "Ventas Netas", 12, Abierta, Guardada, FC::Monto, 12},
    {9, "Costo de Ventas", 12, Abierta, Resta, FC::Resta, 12},
    {10, "Otros Ingresos", 12, Abierta, Guardada, FC::Monto, 12},
    {11, "REI del ejercicio positivo", 12, Abierta, Guardada, FC::Monto, 12},
    {12, "REI del ejercicio negativo", 12, Abierta, Resta, FC::Resta, 12},
    {13, "Otros Gastos", 12, Abierta, Resta, FC::Resta, 12},
    {14, "Distribución Legal de la Renta", 12, Asistente, Resta, FC::Resta, 12},
    {15, "Resultado antes de Impto (Utilidad)", 0, Cerrada, Guardada, FC::Monto, 12},
    {16, "Resultado antes de Impto (Pérdida)", 0, Cerrada, Resta, FC::Resta, 12},
    {17, "Pérdida de otros contratos o activid. relacionad.", 12, Abierta, Resta, FC::Resta, 12},
    {18, "Adiciones", 12, Asistente, Guardada, FC::Monto, 12},
    {19, "Deducciones", 12, Asistente, Resta, FC::Resta, 12},
    {20, "Total Renta Imponible", 0, Bloqueada, Guardada, FC::Monto, 12},
    {21, "Total Pérdida ", 0, Bloqueada, Resta, FC::Resta, 12},
    {22, "Pérdida de Ejercicios anteriores", 12, Abierta, Resta, FC::Resta, 12},
    {23, "Inversiones en la Amazonía", 12, Cerrada, Resta, FC::Resta, 12},
    {24, "Renta Neta Imponible", 0, CerradaBloqueada, Guardada, FC::Monto, 12},
    {25, "Tasa del Impto a la Renta aplicada", 6, Abierta, Guardada, FC::Tasa, -1},
    {26, "Impuesto Mínimo a la Renta", 12, Abierta, Guardada, FC::Monto, 12},
    {27, "Impuesto a la Renta", 0, Bloqueada, Guardada, FC::Monto, 12},
}};

// The row of box `indice`, or nullptr for an index that is no box (2, 3, beyond 27).
constexpr const CasillaHidro* CasillaDe(int indice) {
    for (const CasillaHidro& c : kCasillasHidro)
        if (c.indice == indice) return &c;
    return nullptr;
}

}  // namespace qz::hidro
