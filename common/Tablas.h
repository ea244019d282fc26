// Tables of a return and their three families: the saved return (CAB, DET, ACTA and the
// detail tables F...), its working copy in the return form (TMP plus the name) and the sent
// copies (H plus the name, keyed also by CORREL).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Database.h"

namespace qz {

// TIP_DOC_D of a taxpayer number (RUC): every return is keyed by it.
inline constexpr int kTipDocRuc = 6;

// Saved return.
inline constexpr std::string_view kTablaCab = "CAB";
inline constexpr std::string_view kTablaDet = "DET";
inline constexpr std::string_view kTablaActa = "ACTA";

// Prefixes of the working and sent copies.
inline constexpr std::string_view kPrefijoTrabajo = "TMP";
inline constexpr std::string_view kPrefijoEnviada = "H";

// Return-key columns, in the order every table of a return starts with; a sent copy has CORREL
// after FORMULARIO. Field names are looked up without regard to letter case.
inline constexpr std::string_view kColTipDoc = "TIP_DOC_D";
inline constexpr std::string_view kColDocId = "DOC_ID_D";
inline constexpr std::string_view kColPeriodo = "PERIODO";
inline constexpr std::string_view kColFormulario = "FORMULARIO";
inline constexpr std::string_view kColCorrel = "CORREL";
// The row control code, last column of every saved table.
inline constexpr std::string_view kColCNumero = "cNumero";

// Control codes written without computing one: the rows of the working copies, and the header
// that an assistant adds for a return that was never saved.
inline constexpr std::string_view kCNumeroTrabajo = "000000";
inline constexpr std::string_view kCNumeroSinGrabar = "0";

// The detail tables, by the name of their saved copy.
inline constexpr std::string_view kTablaF935Nodomic = "F935NODOMIC";
inline constexpr std::string_view kTablaF935MovIme = "F935MOV_IME";
inline constexpr std::string_view kTablaF935MovdaIme = "F935MOVDA_IME";
inline constexpr std::string_view kTablaF935Casef = "F935CASEF";
inline constexpr std::string_view kTablaF935Alquiler = "F935ALQUILER";
inline constexpr std::string_view kTablaF935Gndomrrta = "F935GNDOMRRTA";
inline constexpr std::string_view kTablaF935Vehic = "F935VEHIC";
inline constexpr std::string_view kTablaF935Detvar = "F935DETVAR";
inline constexpr std::string_view kTablaF935Rtafteext = "F935RTAFTEEXT";
inline constexpr std::string_view kTablaF935Socios = "F935SOCIOS";
inline constexpr std::string_view kTablaF935Mermas = "F935MERMAS";
inline constexpr std::string_view kTablaF935Desmedros = "F935DESMEDROS";
inline constexpr std::string_view kTablaF935Regalias = "F935REGALIAS";
inline constexpr std::string_view kTablaF935Perextra = "F935PEREXTRA";
inline constexpr std::string_view kTablaF945Balance = "F945BALANCE";
inline constexpr std::string_view kTablaF945Adicdeduc = "F945ADICDEDUC";
inline constexpr std::string_view kTablaF951Creditos = "F951CREDITOS";
inline constexpr std::string_view kTablaF951Donac = "F951DONAC";
inline constexpr std::string_view kTablaF941Mineria = "F941MINERIA";
inline constexpr std::string_view kTablaF941Hidrocar = "F941HIDROCAR";
inline constexpr std::string_view kTablaF941Disleg = "F941DISLEG";
inline constexpr std::string_view kTablaF943Adminh = "F943ADMINH";
inline constexpr std::string_view kTablaF943Deminh = "F943DEMINH";
inline constexpr std::string_view kTablaF943Otras = "F943OTRAS";
inline constexpr std::string_view kTablaF943Operfin = "F943OPERFIN";
inline constexpr std::string_view kTablaF943Desuso = "F943DESUSO";
inline constexpr std::string_view kTablaF943Reoemp = "F943REOEMP";

// The detail tables without a working copy: their forms write the saved copy directly.
inline constexpr std::array<std::string_view, 3> kTablasSinCopiaTrabajo = {
    kTablaF935Nodomic, kTablaF935MovIme, kTablaF935MovdaIme};

// The 27 detail tables of a return in the order the installer lays them out.
inline constexpr std::array<std::string_view, 27> kTablasDetalle = {
    kTablaF935Nodomic,   kTablaF935MovIme,    kTablaF935MovdaIme, kTablaF935Casef,     kTablaF935Alquiler,
    kTablaF935Gndomrrta, kTablaF935Vehic,     kTablaF935Detvar,   kTablaF935Rtafteext, kTablaF935Socios,
    kTablaF935Mermas,    kTablaF935Desmedros, kTablaF935Regalias, kTablaF935Perextra,  kTablaF945Balance,
    kTablaF945Adicdeduc, kTablaF951Creditos,  kTablaF951Donac,    kTablaF941Mineria,   kTablaF941Hidrocar,
    kTablaF941Disleg,    kTablaF943Adminh,    kTablaF943Deminh,   kTablaF943Otras,     kTablaF943Operfin,
    kTablaF943Desuso,    kTablaF943Reoemp,
};

// The 30 tables of a return: its header, boxes and assistant rows, then the detail tables.
// Each is keyed by TIP_DOC_D, DOC_ID_D, PERIODO and FORMULARIO (sent copies also by CORREL).
inline constexpr std::array<std::string_view, 30> kTablasDeclaracion = [] {
    std::array<std::string_view, 30> t{kTablaCab, kTablaDet, kTablaActa};
    for (std::size_t i = 0; i < kTablasDetalle.size(); ++i) t[i + 3] = kTablasDetalle[i];
    return t;
}();

// The table of kTablasDeclaracion named `nombre` without regard to letter case (as the list
// writes it), or the empty view when the name is not on the list.
std::string_view TablaDeDeclaracion(std::string_view nombre);

// "TMP" + the saved table's name ("TMPF935VEHIC", "TMPACTA").
std::string TablaTrabajo(std::string_view tablaGrabada);
// "H" + the saved table's name ("HCAB", "HF935VEHIC").
std::string TablaEnviada(std::string_view tablaGrabada);

// Whether the saved table has a working copy (the three of kTablasSinCopiaTrabajo have none),
// without regard to letter case.
bool TieneTablaTrabajo(std::string_view tablaGrabada);

namespace detail {
// The characters of prefijo + nombre, with a closing NUL.
template <const std::string_view& Prefijo, const std::string_view& Nombre>
inline constexpr auto kNombreCompuesto = [] {
    std::array<char, Prefijo.size() + Nombre.size() + 1> c{};
    std::copy(Prefijo.begin(), Prefijo.end(), c.begin());
    std::copy(Nombre.begin(), Nombre.end(), c.begin() + Prefijo.size());
    return c;
}();
}  // namespace detail

// The same names as constants, for tables of rows: kTablaTrabajo<kTablaActa> is "TMPACTA",
// kTablaEnviada<kTablaCab> is "HCAB". The view's data ends with a NUL.
template <const std::string_view& Tabla>
inline constexpr std::string_view kTablaTrabajo{detail::kNombreCompuesto<kPrefijoTrabajo, Tabla>.data(),
                                                kPrefijoTrabajo.size() + Tabla.size()};
template <const std::string_view& Tabla>
inline constexpr std::string_view kTablaEnviada{detail::kNombreCompuesto<kPrefijoEnviada, Tabla>.data(),
                                                kPrefijoEnviada.size() + Tabla.size()};

// One return's rows in a statement: the WHERE clause of its key and the values it binds, in
// their order. Conditions written after `donde` start with " AND".
struct ClaveSql {
    std::string donde;
    Params valores;
    // The key's values followed by those of the conditions after it.
    Params Mas(std::initializer_list<Value> mas) const;
};

struct OpcionesClave {
    // A sent copy (HCAB, HDET, ...): its rows of that correlative.
    bool enviada = false;
    std::string_view correl = {};
    // Bound as the first value in place of the RUC's document type written in the clause.
    std::optional<std::int64_t> tipDoc = std::nullopt;
};

// " WHERE TIP_DOC_D = 6 AND DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ?" binding ruc,
// periodo and formulario as texts; a sent copy adds " AND CORREL = ?" and its correlative.
ClaveSql ClaveDeclaracion(std::string_view ruc, std::string_view periodo, std::string_view formulario,
                          const OpcionesClave& opciones = {});

// One non-domiciled party of a return, in F935NODOMIC and in its expense detail (F935GNDOMRRTA
// and its working copy): the return's key, the document type as its text, trimmed and in any
// letter case, and the document number. F935NODOMIC's rows also carry SEMANA (0).
ClaveSql ClaveNoDomiciliado(std::string_view ruc, std::string_view periodo, std::string_view formulario,
                            std::string_view tipoDoc, std::string_view nroDoc);

}  // namespace qz
