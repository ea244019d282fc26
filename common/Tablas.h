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

// "TMP" + the saved table's name ("TMPF935VEHIC", "TMPACTA").
std::string TablaTrabajo(std::string_view tablaGrabada);
// "H" + the saved table's name ("HCAB", "HF935VEHIC").
std::string TablaEnviada(std::string_view tablaGrabada);
// Whether the saved table has a working copy (the three of kTablasSinCopiaTrabajo have none),
// without regard to letter case.
bool TieneTablaTrabajo(std::string_view tablaGrabada);

}  // namespace qz
