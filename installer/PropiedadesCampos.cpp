/*
 * Decides which columns of the shared database may hold empty text or Null, and applies that to
 * existing tables or to a layout in memory. One set of rules picks fields by name, the other by
 * position range; both compare the rule with the fields as they stand and return just the changes
 * still needed. PermitirVacios and AjustarCampos read a table's fields through the connection in
 * Inskel, compute the changes and write them in one call per table. AplicarPropiedades puts the
 * same computed changes into a TablaDef without a database. Tables must exist before the database
 * path runs, since one that cannot be read is skipped.
 */
#include "installer/PropiedadesCampos.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "installer/EsquemaDetalle.h"
#include "installer/Inskel.h"

namespace qz {

namespace {

constexpr std::string_view kNombres[] = {"des_apellido_p", "des_apellido_m", "des_nombres", "des_razon"};
// Working copies take the same names plus des_nom_razon, so this list must follow kNombres when
// that one changes.
constexpr std::string_view kNombresTmp[] = {"des_apellido_p", "des_apellido_m", "des_nombres", "des_razon",
                                            "des_nom_razon"};
constexpr std::string_view kVehiculos[] = {"anho_adquisic", "por_deprec"};
constexpr std::string_view kBalance[] = {"indica"};
constexpr std::string_view kBalanceTmp[] = {"indica", "descrip"};
constexpr std::string_view kAdicDeduc[] = {"mto_base_cont", "mto_base_trib"};
constexpr std::string_view kCreditos[] = {"tipo", "mto_base_cont", "mto_base_trib"};
constexpr std::string_view kDetVar[] = {"des_razon", "monto"};
constexpr std::string_view kSocios[] = {"nro_doc_socio", "cod_pais"};
// Listing a column here has an effect only where the table declares it as text;
// CambiosPermitirVacios passes over names that are absent or of another type.
constexpr std::string_view kMineria[] = {
    "mto_tot_activo",  "mto_tot_pasivo",    "mto_tot_patrim", "mto_vtas_netas",  "mto_cost_vntas",
    "mto_otros_ingr",  "mto_otros_gast",    "mto_dis_le_rta", "mto_res_utilid",  "mto_res_perdid",
    "mto_adiciones",   "mto_deduccione",    "mto_tot_renta",  "mto_tot_perdida", "mto_per_ejer_a",
    "mto_inv_amazon",  "mto_rta_neta_im",   "tasa_imp_renta", "mto_imp_renta",   "mto_crd_sd_dev",
    "mto_sld_ej_ant",  "mto_pag_cuenta",    "mto_crd_cd_dev", "mto_rei_positi",  "mto_rei_negati",
    "num_plazo_dura",  "mto_imp_min_renta", "mto_act_saldo",  "mto_sub_total",   "mto_pagos_itan",
    "mto_sld_itan_na", "ind_sistema",
};
constexpr std::string_view kHidrocarburos[] = {
    "mto_tot_activo", "mto_tot_pasivo", "mto_tot_patrim",  "mto_vtas_netas",    "mto_cost_vntas",
    "mto_otros_ingr", "mto_otros_gast", "mto_dis_le_rta",  "mto_res_utilid",    "mto_res_perdid",
    "mto_per_ot_cnt", "mto_adiciones",  "mto_deduccione",  "mto_tot_renta",     "mto_tot_perdida",
    "mto_per_ejer_a", "mto_inv_amazon", "mto_rta_neta_im", "tasa_imp_renta",    "mto_imp_renta",
    "mto_rei_positi", "mto_rei_negati", "num_plazo_dura",  "mto_imp_min_renta", "ind_sistema",
};
constexpr std::string_view kMermas[] = {"num_colegiatura"};
constexpr std::string_view kDesmedros[] = {"des_ape_nom"};
constexpr std::string_view kDesmedrosTmp[] = {"des_ape_nom", "id_juzg_paz"};
constexpr std::string_view kPerdidas[] = {"ind_ident_juz", "ind_hech_inut", "mto_caso_fort", "mto_del_comet",
                                          "ind_hech_delic"};
constexpr std::string_view kDistribucion[] = {"mto_tra", "mto_com", "mto_pat",
                                              "mto_inv", "mto_dis", "mto_tot"};

// One row of the by-name rules. The span does not own its names; it points at the constant arrays
// above, which last as long as the program.
struct CamposDeTabla {
    std::string_view tabla;
    std::span<const std::string_view> campos;
};

// The fields of each table, in the order of the calls. The F937REDUIT tables belong to another
// form's program; the shared database may hold them.
constexpr CamposDeTabla kPermitirVacios[] = {
    {kTablaF935Casef, kNombres},
    {kTablaTrabajo<kTablaF935Casef>, kNombresTmp},
    {kTablaEnviada<kTablaF935Casef>, kNombres},
    {"F937REDUIT", kNombres},
    {"TMPF937REDUIT", kNombresTmp},
    {"HF937REDUIT", kNombres},
    {kTablaF935Vehic, kVehiculos},
    {kTablaTrabajo<kTablaF935Vehic>, kVehiculos},
    {kTablaEnviada<kTablaF935Vehic>, kVehiculos},
    {kTablaF945Balance, kBalance},
    {kTablaEnviada<kTablaF945Balance>, kBalance},
    {kTablaTrabajo<kTablaF945Balance>, kBalanceTmp},
    {kTablaF945Adicdeduc, kAdicDeduc},
    {kTablaEnviada<kTablaF945Adicdeduc>, kAdicDeduc},
    {kTablaTrabajo<kTablaF945Adicdeduc>, kAdicDeduc},
    {kTablaF951Creditos, kCreditos},
    {kTablaEnviada<kTablaF951Creditos>, kCreditos},
    {kTablaTrabajo<kTablaF951Creditos>, kCreditos},
    {kTablaF935Detvar, kDetVar},
    {kTablaTrabajo<kTablaF935Detvar>, kDetVar},
    {kTablaEnviada<kTablaF935Detvar>, kDetVar},
    {kTablaF935Socios, kSocios},
    {kTablaTrabajo<kTablaF935Socios>, kSocios},
    {kTablaEnviada<kTablaF935Socios>, kSocios},
    {kTablaF941Mineria, kMineria},
    {kTablaTrabajo<kTablaF941Mineria>, kMineria},
    {kTablaEnviada<kTablaF941Mineria>, kMineria},
    {kTablaF941Hidrocar, kHidrocarburos},
    {kTablaTrabajo<kTablaF941Hidrocar>, kHidrocarburos},
    {kTablaEnviada<kTablaF941Hidrocar>, kHidrocarburos},
    {kTablaF935Mermas, kMermas},
    {kTablaTrabajo<kTablaF935Mermas>, kMermas},
    {kTablaEnviada<kTablaF935Mermas>, kMermas},
    {kTablaF935Desmedros, kDesmedros},
    {kTablaTrabajo<kTablaF935Desmedros>, kDesmedrosTmp},
    {kTablaEnviada<kTablaF935Desmedros>, kDesmedros},
    {kTablaF935Perextra, kPerdidas},
    {kTablaTrabajo<kTablaF935Perextra>, kPerdidas},
    {kTablaEnviada<kTablaF935Perextra>, kPerdidas},
    {kTablaF941Disleg, kDistribucion},
    {kTablaTrabajo<kTablaF941Disleg>, kDistribucion},
    {kTablaEnviada<kTablaF941Disleg>, kDistribucion},
};

// Copies the table names out of kPermitirVacios at compile time, keeping their order. The array
// size comes from that table, so a new row there needs no second edit here.
constexpr auto NombresPermitirVacios() {
    std::array<std::string_view, std::size(kPermitirVacios)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = kPermitirVacios[i].tabla;
    return r;
}
// Kept at namespace scope because TablasPermitirVacios returns a span over it, which would dangle
// over a local array.
constexpr auto kTablasPermitirVacios = NombresPermitirVacios();

// The ranges: the saved and sent copies stop before cnumero, the working copies reach it (or,
// in TMPF943DESUSO, mto_bien).
constexpr RangoCampos kAjustarCampos[] = {
    {kTablaF943Adminh, 6, 2},
    {kTablaEnviada<kTablaF943Adminh>, 7, 2},
    {kTablaTrabajo<kTablaF943Adminh>, 6, 1},
    {kTablaF943Deminh, 6, 2},
    {kTablaEnviada<kTablaF943Deminh>, 7, 2},
    {kTablaTrabajo<kTablaF943Deminh>, 6, 1},
    {kTablaF943Reoemp, 6, 2},
    {kTablaEnviada<kTablaF943Reoemp>, 7, 2},
    {kTablaTrabajo<kTablaF943Reoemp>, 6, 1},
    {kTablaF943Operfin, 7, 2},
    {kTablaEnviada<kTablaF943Operfin>, 8, 2},
    {kTablaTrabajo<kTablaF943Operfin>, 7, 1},
    {kTablaF943Desuso, 9, 3},
    {kTablaEnviada<kTablaF943Desuso>, 10, 3},
    {kTablaTrabajo<kTablaF943Desuso>, 9, 2},
    // The fixed-asset annexes store an empty cell as the empty text.
    {kTablaF935MovIme, 7, 2},
    {kTablaEnviada<kTablaF935MovIme>, 8, 2},
    {kTablaF935MovdaIme, 7, 2},
    {kTablaEnviada<kTablaF935MovdaIme>, 8, 2},
};

std::string Mayusculas(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can give for accented letters.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool Iguales(std::string_view a, std::string_view b) {
    return Mayusculas(a) == Mayusculas(b);
}

bool EsTexto(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

// The fields of a table, or nothing when it cannot be read (a missing table).
std::optional<std::vector<FieldInfo>> Campos(Inskel& inskel, std::string_view tabla) {
    try {
        return inskel.gdbBase.Fields(tabla);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Applies the changes that are not in place yet, in one rebuild of the table. A failure leaves
// the table as it was and is passed over.
void Aplicar(Inskel& inskel, std::string_view tabla, const std::vector<Database::FieldProperties>& cambios) {
    // Without pending changes the table is not rebuilt, so running the installer again over an
    // adjusted table leaves it alone.
    if (cambios.empty()) return;
    try {
        // This call does not go through Inskel::Proteger, so a failure here shows no message and
        // does not add to Fallas.
        inskel.gdbBase.SetFieldProperties(tabla, cambios);
    } catch (const std::exception&) {
    }
}

}  // namespace

std::span<const std::string_view> TablasPermitirVacios() {
    return kTablasPermitirVacios;
}

// Only the argument is put in upper case, so a row of kPermitirVacios can match only if its table
// name is written in upper case. An unlisted table gives an empty span, which callers take as
// nothing to do.
std::span<const std::string_view> CamposPermitirVacios(std::string_view tabla) {
    const std::string nombre = Mayusculas(tabla);
    for (const auto& t : kPermitirVacios)
        if (t.tabla == nombre) return t.campos;
    return {};
}

// Positions count from zero. Each sent copy starts one position after its saved copy with the same
// corte, while a working copy starts where the saved one does with a corte one lower. Fields are
// chosen by place, so inserting or moving a column in a layout means checking these numbers again.
std::span<const RangoCampos> RangosAjustarCampos() {
    return kAjustarCampos;
}

std::vector<Database::FieldProperties> CambiosPermitirVacios(std::string_view tabla,
                                                             const std::vector<FieldInfo>& campos) {
    std::vector<Database::FieldProperties> cambios;
    for (const auto nombre : CamposPermitirVacios(tabla)) {
        const auto f = std::find_if(campos.begin(), campos.end(),
                                    [&](const FieldInfo& c) { return Iguales(c.name, nombre); });
        // A missing field is skipped; a field that is not text refuses the property.
        if (f == campos.end() || !EsTexto(f->type) || f->allowZeroLength) continue;
        // A change carries both properties, so the field's present required value is passed along
        // to keep it as it was.
        cambios.push_back({f->name, f->required, true});
    }
    return cambios;
}

// Works on positions primera to total - corte, both included, so corte - 1 fields at the end stay
// out. With 10 fields, primera 6 and corte 2, it visits 6, 7 and 8 and leaves 9; with corte 1 it
// also reaches 9.
std::vector<Database::FieldProperties> CambiosAjustarCampos(const std::vector<FieldInfo>& campos, int primera,
                                                            int corte) {
    std::vector<Database::FieldProperties> cambios;
    const int total = static_cast<int>(campos.size());
    // A negative primera starts at 0, and the second bound stops a corte of 0 from reading one
    // past the end. A table with too few fields for the range yields no changes.
    for (int i = std::max(primera, 0); i <= total - corte && i < total; ++i) {
        const FieldInfo& f = campos[static_cast<std::size_t>(i)];
        // Dates and bytes have no empty text, so their way of being left blank is Null: required
        // is dropped. Text fields instead gain the empty text and keep their required setting.
        if (f.type == FieldType::Date || f.type == FieldType::Byte) {
            if (f.required) cambios.push_back({f.name, false, f.allowZeroLength});
        } else if (EsTexto(f.type)) {
            if (!f.allowZeroLength) cambios.push_back({f.name, f.required, true});
        }
        // Other types refuse AllowZeroLength; the original passed the refusal over.
    }
    return cambios;
}

// The list is checked first so that a table without by-name rules is not even read.
void PermitirVacios(Inskel& inskel, std::string_view tabla) {
    if (CamposPermitirVacios(tabla).empty()) return;
    if (const auto campos = Campos(inskel, tabla))
        Aplicar(inskel, tabla, CambiosPermitirVacios(tabla, *campos));
}

// Unlike PermitirVacios it does not look the table up in the rules; the caller supplies the range,
// as ActualizarBase does from RangosAjustarCampos.
void AjustarCampos(Inskel& inskel, std::string_view tabla, int primera, int corte) {
    if (const auto campos = Campos(inskel, tabla))
        Aplicar(inskel, tabla, CambiosAjustarCampos(*campos, primera, corte));
}

// Gives a layout in memory the properties its table would have after both passes, in the order
// ActualizarBase runs them. Names are matched without regard to case, and a table in neither set
// of rules comes out unchanged.
void AplicarPropiedades(TablaDef& tabla) {
    // The list of changes is complete before this loop starts to modify the fields it was computed
    // from.
    const auto aplicar = [&](const std::vector<Database::FieldProperties>& cambios) {
        for (const auto& c : cambios) {
            for (auto& f : tabla.campos) {
                if (!Iguales(f.name, c.field)) continue;
                f.required = c.required;
                f.allowZeroLength = c.allowZeroLength;
            }
        }
    };
    aplicar(CambiosPermitirVacios(tabla.nombre, tabla.campos));
    // Each range is evaluated on the fields as the by-name pass left them, so a text field already
    // allowing empty text produces no second change.
    for (const auto& r : kAjustarCampos)
        if (Iguales(r.tabla, tabla.nombre)) aplicar(CambiosAjustarCampos(tabla.campos, r.primera, r.corte));
}

}  // namespace qz
