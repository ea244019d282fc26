/*
 * Shows the rows entered by legal norm for one use, and hands the entry form the keys it needs.
 * kUsos holds the captions of each use, and sCasilla selects one when the form loads. Elegir then
 * adapts the general settings in kCreditos, and for a lot use also the table, the columns read and
 * the keys. The rows are narrowed either by Casilla or, for lots, by Condiciones.
 */
#include "details/assistants/frmLstDetalleCredReinvers.h"

#include <algorithm>
#include <array>

#include "common/Tablas.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

// Elegir replaces the caption of the last column by its index, 4, so the amount has to keep that
// position.
constexpr ColumnaGrilla kColumnas[] = {
    {"Tipo de norma", "tip_norma"}, {"Número", "num_norma"},  {"Año", "anho_norma"},
    {"Artículo", "art_norma"},      {"Monto", "mto_credito"},
};
constexpr ClaveLista kClaves[] = {{ClaveEntrada::Texto, "tip_norma"},
                                  {ClaveEntrada::Texto, "num_norma"},
                                  {ClaveEntrada::Texto, "anho_norma"},
                                  {ClaveEntrada::Texto, "art_norma"}};
// The two blank entries keep four positions, the number given in clavesNuevo, so year and article
// still have their places although a lot has neither.
constexpr ClaveLista kClavesLote[] = {
    {ClaveEntrada::Texto, "tip_norma"}, {ClaveEntrada::Texto, "num_norma"}, {}, {}};
constexpr std::string_view kBorrado[] = {"tip_norma", "num_norma", "anho_norma", "art_norma"};
// Year and article are left out because the lot table has no such columns to compare.
constexpr std::string_view kBorradoLote[] = {"tip_norma", "num_norma"};

// The lot table has no year or article: their columns stay empty.
constexpr std::string_view kSeleccionLote =
    "tip_norma, num_norma, '' AS anho_norma, '' AS art_norma, mto_credito";

constexpr FilaListaCasilla kCreditos{.clase = "frmLstDetalleCredReinvers",
                                     .titulo = "",
                                     .marco = "",
                                     .tabla = kTablaF951Creditos,
                                     .casilla = {},
                                     .ocultas = {},
                                     .columnas = kColumnas,
                                     .columnaCodigo = "tip_norma",
                                     .catalogo = "833",
                                     .largoCodigo = 25,
                                     .cajaTotal = "lblTotal",
                                     .etiquetaTotal = "Total Monto Crédito :",
                                     .importe = "mto_credito",
                                     .devolucion = Devolucion::Parentesis,
                                     .entrada = "frmDetalleCredReinversIng",
                                     .clavesNuevo = 4,
                                     .claves = kClaves,
                                     .borrado = kBorrado,
                                     .mantienePosicion = true,
                                     .ayuda = 1032};

// clang-format off
constexpr std::array<UsoCredito, 7> kUsos{{
    {"125", "Detalle de la casilla 125 - Otros créditos sin derecho a devolución", "Detalle de Créditos sin Derecho a Devolución", "Total Monto Crédito :", "Monto", false, "Detalle Otros Créditos sin Derecho a Devolución", ""},
    {"129", "Detalle de la casilla 129 - Otros créditos con derecho a devolución", "Detalle de Créditos con Derecho a Devolución", "Total Monto Crédito :", "Monto", false, "Detalle Otros créditos con derecho a devolución", ""},
    {"136", "Detalle de la casilla 136 - Crédito por Reinversiones", "Detalle de Créditos por Reinversiones", "Total Monto Crédito :", "Monto", false, "Detalle Crédito por Reinversiones", ""},
    {"546", "Asistente de la casilla Otras Adiciones", "Detalle de Otras Adiciones", "Total Otras Adiciones:", "Monto Adición", false, "Ingreso del detalle de Otras Adiciones", "MONTO ADICION"},
    {"554", "Asistente de la casilla Otras Deducciones", "Detalle de Otras Deducciones", "Total Otras Deducciones:", "Monto Deducción", false, "Ingreso del detalle de Otras Deducciones", "MONTO DEDUCCION"},
    {"1", "Otras Adiciones", "Otras Adiciones", "Total Otras Adiciones:", "Monto Adición", true, "Ingreso del detalle de Otras Adiciones", ""},
    {"2", "Otras Deducciones", "Otras Deducciones", "Total Otras Deducciones:", "Monto Deducción", true, "Ingreso del detalle de Otras Deducciones", ""},
}};
// clang-format on

}  // namespace

// The match is on the exact text after trimming: " 125 " is found, "0125" is not. The pointer
// leads into a constant table, so callers may keep it and must not free it.
const UsoCredito* UsoDeCasilla(std::string_view casilla) {
    const std::string c = Trim(casilla);
    const auto* u =
        std::find_if(kUsos.begin(), kUsos.end(), [&](const UsoCredito& x) { return x.casilla == c; });
    return u == kUsos.end() ? nullptr : &*u;
}

// FilaDeUso comes first among the bases, so filaUso exists by the time ListaCasilla is given it.
frmLstDetalleCredReinvers::frmLstDetalleCredReinvers(RunState& run)
    : FilaDeUso{kCreditos}, ListaCasilla(run, filaUso) {
    Publicar("sCasilla", sCasilla);
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("sNumLote_Con", sNumLote_Con);
    Publicar("sTipo", sTipo);
    // sCasilla is still empty during construction, so the use is chosen at load. Elegir must come
    // before Form_Load, which would otherwise work with the general settings.
    OnLoad = [this] {
        Elegir();
        Form_Load();
    };
    grdDetalleCasilla.OnDblClick = nullptr;  // a double click on a row does nothing here
}

bool frmLstDetalleCredReinvers::DeLote() const {
    const UsoCredito* u = UsoDeCasilla(sCasilla);
    return u && u->lote;
}

// An unknown use changes nothing and leaves the settings of kCreditos, with their empty titles.
void frmLstDetalleCredReinvers::Elegir() {
    const UsoCredito* u = UsoDeCasilla(sCasilla);
    if (!u) return;
    filaUso.titulo = u->titulo;
    filaUso.marco = u->marco;
    filaUso.etiquetaTotal = u->etiqueta;
    // The column caption doubles as the switch: uses 125, 129 and 136 say exactly "Monto" and get
    // Parentesis, the other four get Suma. Rewording a caption in kUsos can therefore change how
    // the amount is treated.
    filaUso.devolucion = u->monto == "Monto" ? Devolucion::Parentesis : Devolucion::Suma;
    // Uses 546 and 554 do not enter here: they keep the credits table and its four-part key, and
    // differ from the credits in captions and in devolucion.
    if (u->lote) {
        filaUso.tabla = kTablaF943Otras;
        filaUso.seleccion = kSeleccionLote;
        filaUso.claves = kClavesLote;
        filaUso.borrado = kBorradoLote;
    }
    Caption = std::string(u->titulo);
    fraDetalle.Caption = std::string(u->marco);
    lblDesTot.Caption = std::string(u->etiqueta);
    grdDetalleCasilla.Columns(4).Caption = std::string(u->monto);
}

// Lot rows are not filed under a box, so the result is empty for them and Condiciones does the
// narrowing.
std::string frmLstDetalleCredReinvers::Casilla() const {
    return DeLote() ? std::string() : Trim(sCasilla);
}

// For use "1" the filter is the lot's number together with tip_adi_ded equal to 1: the use code
// itself is the value stored in that column.
std::vector<std::pair<std::string_view, Value>> frmLstDetalleCredReinvers::Condiciones() const {
    if (!DeLote()) return {};
    return {{"num_conc_lote", Value(sNumLote_Con)}, {"tip_adi_ded", ComoNumero(sCasilla)}};
}

// A new entry has no norm yet, so its four key positions are blank. A lot use then has seven
// values in total, the other uses just four.
std::vector<Value> frmLstDetalleCredReinvers::ClavesNuevo() const {
    std::vector<Value> claves(4, Value(""));
    ClavesAdicionales(claves);
    return claves;
}

// The values are told apart by position alone, so annex, lot and kind must stay in this order and
// after the row's own keys.
void frmLstDetalleCredReinvers::ClavesAdicionales(std::vector<Value>& claves) const {
    if (!DeLote()) return;
    claves.emplace_back(sNumAnexo);
    claves.emplace_back(sNumLote_Con);
    claves.emplace_back(sTipo);
}

}  // namespace qz
