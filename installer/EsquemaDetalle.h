// Layouts of the tables that Inskel adds to the shared database: the 27 detail tables in
// their saved copy, the working (TMP) and sent (H) copies derived from them, TMPACTA,
// F945BALCUEN and EFCONTROLNS; the keys of ACTA and HACTA; and the creation steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Schema.h"

namespace qz {

// Column types as the original DDL names them. Integer is the DDL's `integer`, 32 bits wide.
enum class TipoColumna : std::uint8_t { Byte, Texto, Fecha, Integer, Long, Double };

struct ColumnaDef {
    std::string_view nombre;
    TipoColumna tipo = TipoColumna::Texto;
    int ancho = 0;  // texts only
};

// A table ready to be created: its columns in order and its primary key (none when empty).
struct TablaDef {
    std::string nombre;
    std::vector<FieldInfo> campos;
    PrimaryKeyInfo clave;
};

// The column as the data layer declares it. Key columns refuse Null, as the original's primary
// key did; every other column is optional, and a text column refuses the empty text until a
// field-property pass allows it (the original DDL's default).
FieldInfo CampoDe(const ColumnaDef& c, bool enClave);

// The 27 subjects, by the name of their saved copy, in the order of the layouts.
std::span<const std::string_view> TablasGrabadas();

// Whether a subject has a working copy (F935NODOMIC, F935MOV_IME and F935MOVDA_IME have none).
bool TieneCopiaTmp(std::string_view tablaGrabada);

// The layout of any table Inskel creates (a saved table, "TMP" or "H" followed by a saved
// table's name, TMPACTA, F945BALCUEN, EFCONTROLNS), matched without regard to letter case;
// nothing for any other name.
std::optional<TablaDef> DefinicionTabla(std::string_view nombre);

// Every table Inskel creates, in creation order (81 of them).
std::vector<TablaDef> TablasDelInstalador();

// The primary keys of the assistant tables that come with the installation.
PrimaryKeyInfo ClaveActa();
PrimaryKeyInfo ClaveHActa();

// One step of CrearTablas: when `guarda` is missing it creates `guarda` alone, or the three
// copies of the subject `guarda` in the order given. The assistant step has no guard.
enum class OrdenPaso : std::uint8_t { Sola, FTmpH, FHTmp, Asistente };
struct PasoCreacion {
    std::string_view guarda;
    OrdenPaso orden;
};
std::span<const PasoCreacion> PasosCreacion();

// The tables a step creates, in order (empty for the assistant step).
std::vector<std::string> TablasDelPaso(const PasoCreacion& paso);

}  // namespace qz
