// Tables of a return and their three families: the saved return (CAB, DET, ACTA and the
// detail tables F...), its working copy in the return form (TMP plus the name) and the sent
// copies (H plus the name, keyed also by CORREL).
#pragma once

#include <array>
#include <string>
#include <string_view>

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

// The detail tables without a working copy: their forms write the saved copy directly.
inline constexpr std::array<std::string_view, 3> kTablasSinCopiaTrabajo = {"F935NODOMIC", "F935MOV_IME",
                                                                           "F935MOVDA_IME"};

// The 27 detail tables of a return, by the name of their saved copy, in the order the
// installer lays them out.
inline constexpr std::array<std::string_view, 27> kTablasDetalle = {
    "F935NODOMIC",  "F935MOV_IME",  "F935MOVDA_IME", "F935CASEF",     "F935ALQUILER", "F935GNDOMRRTA",
    "F935VEHIC",    "F935DETVAR",   "F935RTAFTEEXT", "F935SOCIOS",    "F935MERMAS",   "F935DESMEDROS",
    "F935REGALIAS", "F935PEREXTRA", "F945BALANCE",   "F945ADICDEDUC", "F951CREDITOS", "F951DONAC",
    "F941MINERIA",  "F941HIDROCAR", "F941DISLEG",    "F943ADMINH",    "F943DEMINH",   "F943OTRAS",
    "F943OPERFIN",  "F943DESUSO",   "F943REOEMP"};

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

}  // namespace qz
