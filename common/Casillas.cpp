/*
 * Writes a return's boxes and its first header, and works out the months of the assistants' rows.
 * GrabarCasilla turns the typed value into stored text through TextoGrabadoCasilla, then adds or
 * edits the matching row. GrabarCabecera only ever adds a header, and only for a new return. Both
 * find their rows with ClaveDeclaracion and keep no state between calls. MesesDeCasilla and
 * PeriodoPago are plain lookups that touch no database.
 */
#include "common/Casillas.h"

#include <algorithm>

#include "common/ControlFila.h"
#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

// Boxes stored as typed. 201, 216 and 222 are free texts too: the whole-number format would
// turn "0012" into "12".
constexpr std::array<std::string_view, 28> kGrabadasComoTexto = {
    "015", "209", "211", "212", "221", "224", "225", "226", "245", "247", "248", "249", "250", "251",
    "252", "253", "254", "580", "581", "582", "610", "721", "790", "812", "871", "201", "216", "222"};

// A lone tab, line feed or carriage return counts as empty too, besides blanks and the date mask.
bool CuentaComoVacio(std::string_view valor) {
    if (valor == "\t" || valor == "\n" || valor == "\r") return true;
    const std::string t = Trim(valor);
    return t.empty() || t == "________";
}

// The text list is searched first, so its boxes keep even leading zeros and outer blanks.
std::string TextoGrabado(std::string_view casilla, std::string_view valor) {
    if (std::find(kGrabadasComoTexto.begin(), kGrabadasComoTexto.end(), casilla) != kGrabadasComoTexto.end())
        return std::string(valor);
    if (casilla == "291") return FormatText(valor, "##0.00");
    return FormatText(valor, "###########0");
}

}  // namespace

std::optional<std::string> TextoGrabadoCasilla(std::string_view casilla, std::string_view valor) {
    if (CuentaComoVacio(valor)) return std::nullopt;
    return TextoGrabado(casilla, valor);
}

std::optional<std::string> GrabarCasilla(Database& db, std::string_view formulario, std::string_view casilla,
                                         std::string_view valor, std::string_view ruc,
                                         std::string_view periodo) {
    const std::string sRucG = Trim(ruc);
    const std::string sPeriodoG = Trim(periodo);
    // Decided before the database is touched: a skipped value leaves an existing row as it was,
    // neither cleared nor deleted.
    std::optional<std::string> texto = TextoGrabadoCasilla(casilla, valor);
    if (!texto) return std::nullopt;

    const ClaveSql clave = ClaveDeclaracion(sRucG, sPeriodoG, formulario);
    Recordset rs =
        db.OpenRecordset("SELECT * FROM " + std::string(kTablaDet) + clave.donde + " AND CASILLA = ?",
                         clave.Mas({std::string(casilla)}), RecordsetType::Dynaset);
    if (rs.Eof()) {
        rs.AddNew();
        rs["Doc_id_d"] = sRucG;
        rs["TIP_DOC_D"] = kTipDocRuc;
        rs["periodo"] = sPeriodoG;
        rs["Formulario"] = std::string(formulario);
        rs["Casilla"] = std::string(casilla);
    } else {
        rs.Edit();
    }
    rs["i_valor"] = *texto;
    const double numero = Val(casilla);
    rs["idcasilla"] = (numero == 180 || numero == 181) ? "05" : "01";
    // Computed after i_valor and idcasilla are set, because the code covers both; a field changed
    // after this would no longer match it.
    rs[kColCNumero] = CalcularCNumero(rs, 6);
    rs.Update();
    rs.Close();
    return texto;
}

bool GrabarCabecera(Database& db, std::int16_t iAccion, std::string_view ruc, std::string_view periodo,
                    std::string_view formulario) {
    // Any other action returns before the database is read.
    if (iAccion != 0) return false;
    const std::string sRucG = Trim(ruc);
    const ClaveSql clave = ClaveDeclaracion(sRucG, periodo, formulario);
    Recordset rs = db.OpenRecordset("SELECT * FROM " + std::string(kTablaCab) + clave.donde, clave.valores,
                                    RecordsetType::Dynaset);
    // A header already there is kept: rewriting a saved one with "0" would make leaving the
    // return form delete the saved return.
    if (!rs.Eof()) return false;
    rs.AddNew();
    rs[kColDocId] = sRucG;
    rs[kColTipDoc] = kTipDocRuc;
    rs[kColPeriodo] = std::string(periodo);
    rs[kColFormulario] = std::string(formulario);
    rs[kColCNumero] = std::string(kCNumeroSinGrabar);
    rs.Update();
    rs.Close();
    return true;
}

const MesesAsistente* MesesDeCasilla(int casilla) {
    // Iterates by reference, so the pointer returned is into the constant table and stays valid
    // for the whole run.
    for (const MesesAsistente& m : kMesesAsistentes)
        if (m.casilla == casilla) return &m;
    return nullptr;
}

// Index 12 of "2010" gives "201012"; index 13 passes the year's end, so 2010 + 1 and 13 - 12 give
// "201101".
std::string PeriodoPago(std::string_view periodo, int indice) {
    if (indice <= 12) return std::string(periodo) + FormatNumber(indice, "00");
    return std::to_string(static_cast<int>(Val(periodo)) + 1) + FormatNumber(indice - 12, "00");
}

}  // namespace qz
