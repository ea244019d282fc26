/*
 * Defines the tables that CrearTablas creates, as column lists and key names held in constant
 * layouts. DefinicionTabla finds a name regardless of case, takes a saved or own layout as it
 * stands, or copies a saved one into a Borrador, adds correl for a sent copy and applies the
 * listed exceptions; Materializar then turns the result into a TablaDef. kPasos fixes the creation
 * order, and TablasDelPaso expands each step into table names. The layouts are shared and never
 * modified, and nothing here touches the database. Callers dereference DefinicionTabla's result
 * without testing it, so a name put in kPasos must resolve to a layout.
 */
#include "installer/EsquemaDetalle.h"

#include <algorithm>
#include <array>

#include "common/Tablas.h"

namespace qz {

namespace {

// The width is 0 here and in the other non-text builders because CampoDe reads ancho only for text
// columns.
constexpr ColumnaDef B(std::string_view n) {
    return {n, TipoColumna::Byte, 0};
}
// The width reaches TextField unchanged. Columns such as mto_retenido are text of 15 too, so SQL
// that compares them without a conversion orders them as text, not as numbers.
constexpr ColumnaDef T(std::string_view n, int ancho) {
    return {n, TipoColumna::Texto, ancho};
}
constexpr ColumnaDef D(std::string_view n) {
    return {n, TipoColumna::Fecha, 0};
}
// Ends up as the same field type as a Long column: CampoDe sends both to FieldType::Long.
constexpr ColumnaDef I(std::string_view n) {
    return {n, TipoColumna::Integer, 0};
}
constexpr ColumnaDef L(std::string_view n) {
    return {n, TipoColumna::Long, 0};
}
constexpr ColumnaDef R(std::string_view n) {
    return {n, TipoColumna::Double, 0};
}

// ---------------------------------------------------------------------------------------------
// Saved copies: the return key, the subject's columns, cnumero last.
// ---------------------------------------------------------------------------------------------

// F935NODOMIC
constexpr ColumnaDef kF935NodomicCol[] = {
    B("tip_doc_d"),        T("doc_id_d", 15),  T("Periodo", 6),       T("formulario", 4), B("Semana"),
    T("tipo_doc", 15),     T("nro_doc", 15),   T("Beneficiario", 25), T("cod_pais", 5),   T("direccion", 30),
    T("No_retencion", 15), T("retencion", 15), T("mto_retenido", 15), T("cnumero", 6),
};
// This table spells Periodo and Semana with capitals where most layouts use lower case. Iguales
// ignores case, so the search for "semana" still finds it, and the sent copy's key runs
// formulario, Semana, Correl, tipo_doc, nro_doc.
constexpr std::string_view kF935NodomicPk[] = {"tip_doc_d", "doc_id_d", "Periodo", "formulario",
                                               "Semana",    "tipo_doc", "nro_doc"};

// F935MOV_IME
constexpr ColumnaDef kF935MovImeCol[] = {
    B("tip_doc_d"),        T("doc_id_d", 15),   T("periodo", 6),    T("formulario", 4),
    B("semana"),           T("casilla", 3),     T("claseact", 2),   T("saldoini", 15),
    T("AdiCompMej", 15),   T("AdiAportes", 15), T("AdiCosto", 15),  T("AdiIncMayorVal", 15),
    T("AdiIncRevVol", 15), T("AdiOtras", 15),   T("RetVentas", 15), T("RetOtros", 15),
    T("SaldoFin", 15),     T("cnumero", 6),
};
// Rows of one return and week may share a casilla as long as claseact differs, since both are in
// the key. F935MOVDA_IME has the same key over different amount columns.
constexpr std::string_view kF935MovImePk[] = {"tip_doc_d", "doc_id_d", "periodo", "formulario",
                                              "semana",    "casilla",  "claseact"};

// F935MOVDA_IME
constexpr ColumnaDef kF935MovdaImeCol[] = {
    B("tip_doc_d"),
    T("doc_id_d", 15),
    T("periodo", 6),
    T("formulario", 4),
    B("semana"),
    T("casilla", 3),
    T("claseact", 2),
    T("saldoini", 15),
    T("Deprec", 15),
    T("CarDPSaldoIni", 15),
    T("CarDPCompMej", 15),
    T("CarDPCosto", 15),
    T("CarDPIncMayorVal", 15),
    T("CarDPIncRevVol", 15),
    T("CarDPOtras", 15),
    T("CarDPTotCarPer", 15),
    T("RetVentas", 15),
    T("SaldoFin", 15),
    T("cnumero", 6),
};
constexpr std::string_view kF935MovdaImePk[] = {"tip_doc_d", "doc_id_d", "periodo", "formulario",
                                                "semana",    "casilla",  "claseact"};

// F935CASEF
constexpr ColumnaDef kF935CasefCol[] = {
    B("tip_doc_d"),     T("doc_id_d", 15),       T("periodo", 6),         T("formulario", 4),
    B("semana"),        T("Casilla", 3),         B("tipo_doc"),           T("nro_doc", 15),
    T("tipo_des", 1),   T("des_apellido_p", 20), T("des_apellido_m", 20), T("des_nombres", 20),
    T("des_razon", 40), T("saldo", 15),          T("cnumero", 6),
};
// Casilla is capitalised here and in the column list. The key keeps the spelling written in this
// list, while the match that marks key columns ignores case.
constexpr std::string_view kF935CasefPk[] = {"tip_doc_d", "doc_id_d", "periodo",  "formulario",
                                             "semana",    "Casilla",  "tipo_doc", "nro_doc"};

// F935ALQUILER
constexpr ColumnaDef kF935AlquilerCol[] = {
    B("tip_doc_d"),   T("doc_id_d", 15),      T("periodo", 6),       T("formulario", 4), B("tipo_doc"),
    T("nro_doc", 15), T("des_nom_razon", 40), T("mto_alquiler", 15), T("cnumero", 6),
};
// There is no semana column, so the sent copy places correl straight after formulario: tip_doc_d,
// doc_id_d, periodo, formulario, correl, tipo_doc, nro_doc.
constexpr std::string_view kF935AlquilerPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                                "formulario", "tipo_doc", "nro_doc"};

// F935GNDOMRRTA
constexpr ColumnaDef kF935GndomrrtaCol[] = {
    B("tip_doc_d"),           T("doc_id_d", 15),   T("periodo", 6),   T("formulario", 4), B("semana"),
    T("tipo_doc", 15),        T("nro_doc", 15),    T("cod_denom", 2), T("mto_tasa", 10),  T("mto_base", 15),
    T("mto_gasto_costo", 15), T("mto_retenc", 15), T("cnumero", 6),
};
constexpr std::string_view kF935GndomrrtaPk[] = {"tip_doc_d", "doc_id_d", "periodo", "formulario",
                                                 "semana",    "tipo_doc", "nro_doc", "cod_denom"};

// F935VEHIC
constexpr ColumnaDef kF935VehicCol[] = {
    B("tip_doc_d"),        T("doc_id_d", 15),  T("periodo", 6),    T("formulario", 4),
    B("semana"),           T("cod_categ", 2),  T("des_placa", 20), T("des_marca", 40),
    T("anho_adquisic", 4), T("por_deprec", 6), T("cnumero", 6),
};
constexpr std::string_view kF935VehicPk[] = {"tip_doc_d", "doc_id_d",  "periodo",  "formulario",
                                             "semana",    "cod_categ", "des_placa"};

// F935DETVAR
constexpr ColumnaDef kF935DetvarCol[] = {
    B("tip_doc_d"),   T("doc_id_d", 15),  T("periodo", 6), T("formulario", 4), T("Casilla", 3),
    T("nro_ruc", 11), T("des_razon", 40), T("monto", 15),  T("cnumero", 6),
};
constexpr std::string_view kF935DetvarPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                              "formulario", "Casilla",  "nro_ruc"};

// F935RTAFTEEXT
constexpr ColumnaDef kF935RtafteextCol[] = {
    B("tip_doc_d"), T("doc_id_d", 15), T("periodo", 6),       T("formulario", 4),
    B("casilla"),   T("cod_pais", 4),  T("mto_impuesto", 15), T("cnumero", 6),
};
// casilla is a Byte in the saved table but text of 3 in both copies, through kColumnasCambiadas.
// The key lists names only, so the three tables share this list and the sent copy just adds
// correl.
constexpr std::string_view kF935RtafteextPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                                 "formulario", "casilla",  "cod_pais"};

// F935SOCIOS
constexpr ColumnaDef kF935SociosCol[] = {
    B("tip_doc_d"),     T("doc_id_d", 15),   T("periodo", 6),        T("formulario", 4),
    T("tipo_socio", 2), B("tipo_doc_socio"), T("nro_doc_socio", 15), T("des_nom_razon", 40),
    D("fec_nac_socio"), T("cod_pais", 4),    T("porcentaje", 6),     D("fec_cosnt_socio"),
    T("cnumero", 6),
};
constexpr std::string_view kF935SociosPk[] = {"tip_doc_d",  "doc_id_d",       "periodo",      "formulario",
                                              "tipo_socio", "tipo_doc_socio", "nro_doc_socio"};

// F935MERMAS
constexpr ColumnaDef kF935MermasCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),        T("periodo", 6),          T("formulario", 4),
    B("ind_inf_tecnico"),   T("num_inf_tecnico", 15), D("fec_inf_tecnico"),     B("tip_documento"),
    T("num_documento", 15), T("des_nom_razon", 40),   T("num_colegiatura", 15), T("mto_merma", 15),
    T("cnumero", 6),
};
// fec_inf_tecnico is left out of the key, so the same report and document numbers cannot be stored
// twice in one return merely with different dates.
constexpr std::string_view kF935MermasPk[] = {"tip_doc_d",     "doc_id_d",        "periodo",
                                              "formulario",    "ind_inf_tecnico", "num_inf_tecnico",
                                              "tip_documento", "num_documento"};

// F935DESMEDROS
constexpr ColumnaDef kF935DesmedrosCol[] = {
    B("tip_doc_d"),        T("doc_id_d", 15),    T("periodo", 6),     T("formulario", 4),
    I("num_corr_desm"),    B("ind_destruccion"), B("tip_documento"),  T("num_documento", 15),
    T("des_ape_nom", 40),  T("id_juzg_paz", 20), D("fec_com_zevora"), D("fec_destruccion"),
    T("mto_desmedro", 15), T("cnumero", 6),
};
constexpr std::string_view kF935DesmedrosPk[] = {"tip_doc_d",     "doc_id_d",      "periodo",
                                                 "formulario",    "num_corr_desm", "ind_destruccion",
                                                 "tip_documento", "num_documento", "id_juzg_paz"};

// F935REGALIAS
constexpr ColumnaDef kF935RegaliasCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),    T("periodo", 6),   T("formulario", 4),   B("tip_documento"),
    T("num_documento", 15), T("des_ape_nom", 40), D("fec_contrato"), T("mto_regalia", 15), T("cnumero", 6),
};
constexpr std::string_view kF935RegaliasPk[] = {"tip_doc_d",     "doc_id_d",      "periodo",     "formulario",
                                                "tip_documento", "num_documento", "fec_contrato"};

// F935PEREXTRA
constexpr ColumnaDef kF935PerextraCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),     T("periodo", 6),       T("formulario", 4),
    I("num_corr_perd"),     D("fec_perd_extra"),   T("ind_perd_cub", 1),  T("ind_hech_delic", 1),
    D("fec_res_judic"),     T("ind_ident_juz", 1), T("ind_hech_inut", 1), T("mto_caso_fort", 15),
    T("mto_del_comet", 15), T("cnumero", 6),
};
// Apart from the return's own columns only num_corr_perd is in the key, so it must be distinct for
// each row of a return.
constexpr std::string_view kF935PerextraPk[] = {"tip_doc_d", "doc_id_d", "periodo", "formulario",
                                                "num_corr_perd"};

// F945BALANCE
constexpr ColumnaDef kF945BalanceCol[] = {
    B("tip_doc_d"),        T("doc_id_d", 15),     T("Periodo", 6),       T("formulario", 4),
    T("codigo", 6),        T("saldos_ini_d", 20), T("saldos_ini_h", 20), T("mov_ejerci_d", 20),
    T("mov_ejerci_h", 20), T("suma_mayor_d", 20), T("suma_mayor_h", 20), T("saldo_deudor", 20),
    T("saldo_acreed", 20), T("tran_cance_d", 20), T("tran_cance_h", 20), T("cuenta_bal_a", 20),
    T("cuenta_bal_p", 20), T("result_nat_p", 20), T("result_nat_g", 20), T("indica", 1),
    T("cnumero", 6),
};
// Serves F945BALANCE and its sent copy, where correl falls between formulario and codigo. The
// working copy does not use it: that table has its own entry in kPropias with an empty key.
constexpr std::string_view kF945BalancePk[] = {"tip_doc_d", "doc_id_d", "Periodo", "formulario", "codigo"};

// F945ADICDEDUC
constexpr ColumnaDef kF945AdicdeducCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),       T("Periodo", 6), T("formulario", 4),
    T("anexo", 3),          T("casilla", 3),         T("tipo", 1),    T("mto_base_cont", 15),
    T("mto_base_trib", 15), T("mto_adic_deduc", 15), T("cnumero", 6),
};
constexpr std::string_view kF945AdicdeducPk[] = {"tip_doc_d",  "doc_id_d", "Periodo",
                                                 "formulario", "anexo",    "casilla"};

// F951CREDITOS
constexpr ColumnaDef kF951CreditosCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),      T("periodo", 6),      T("formulario", 4), T("casilla", 3),
    B("tip_norma"),         T("num_norma", 15),     T("anho_norma", 4),   T("art_norma", 5),  T("tipo", 1),
    T("mto_base_cont", 15), T("mto_base_trib", 15), T("mto_credito", 15), T("cnumero", 6),
};
constexpr std::string_view kF951CreditosPk[] = {"tip_doc_d",  "doc_id_d",   "periodo",
                                                "formulario", "casilla",    "tip_norma",
                                                "num_norma",  "anho_norma", "art_norma"};

// F951DONAC
constexpr ColumnaDef kF951DonacCol[] = {
    B("tip_doc_d"),    T("doc_id_d", 15),     T("periodo", 6),        T("formulario", 4),
    B("tip_donacion"), B("tip_documento"),    T("num_documento", 15), T("des_nom_razon", 40),
    D("fec_donacion"), T("mto_donacion", 15), T("des_donacion", 30),  T("cnumero", 6),
};
// fec_donacion is part of the key, so one document may appear several times in a return with the
// same tip_donacion, provided the dates differ.
constexpr std::string_view kF951DonacPk[] = {"tip_doc_d",     "doc_id_d",     "periodo",
                                             "formulario",    "tip_donacion", "tip_documento",
                                             "num_documento", "fec_donacion"};

// F941MINERIA
constexpr ColumnaDef kF941MineriaCol[] = {
    B("tip_doc_d"),
    T("doc_id_d", 15),
    T("periodo", 6),
    T("formulario", 4),
    B("nro_anexo"),
    T("nro_concesion", 15),
    T("des_activ_rel", 40),
    D("fec_firma_conv"),
    D("fec_vigen_conv"),
    T("num_plazo_dura", 3),
    T("mto_tot_activo", 15),
    T("mto_tot_pasivo", 15),
    T("mto_tot_patrim", 15),
    T("mto_vtas_netas", 15),
    T("mto_cost_vntas", 15),
    T("mto_otros_ingr", 15),
    T("mto_rei_positi", 15),
    T("mto_rei_negati", 15),
    T("mto_otros_gast", 15),
    T("mto_dis_le_rta", 15),
    T("mto_res_utilid", 15),
    T("mto_res_perdid", 15),
    T("mto_adiciones", 15),
    T("mto_deduccione", 15),
    T("mto_tot_renta", 15),
    T("mto_tot_perdida", 15),
    T("mto_per_ejer_a", 15),
    T("mto_inv_amazon", 15),
    T("mto_rta_neta_im", 15),
    T("tasa_imp_renta", 15),
    T("mto_imp_min_renta", 15),
    T("mto_imp_renta", 15),
    T("mto_crd_sd_dev", 15),
    T("mto_sld_ej_ant", 15),
    T("mto_pag_cuenta", 15),
    T("mto_crd_cd_dev", 15),
    T("mto_sub_total", 15),
    T("mto_pagos_itan", 15),
    T("mto_sld_itan_na", 15),
    T("mto_sld_fa_fis", 15),
    T("mto_sld_fa_con", 15),
    T("mto_act_saldo", 15),
    T("ind_sistema", 1),
    T("cnumero", 6),
};
constexpr std::string_view kF941MineriaPk[] = {"tip_doc_d",  "doc_id_d",  "periodo",
                                               "formulario", "nro_anexo", "nro_concesion"};

// F941HIDROCAR
constexpr ColumnaDef kF941HidrocarCol[] = {
    B("tip_doc_d"),          T("doc_id_d", 15),        T("periodo", 6),          T("formulario", 4),
    B("nro_anexo"),          T("nro_lote", 15),        T("des_activ_rel", 40),   D("fec_firma_conv"),
    D("fec_vigen_conv"),     T("num_plazo_dura", 3),   T("mto_tot_activo", 15),  T("mto_tot_pasivo", 15),
    T("mto_tot_patrim", 15), T("mto_vtas_netas", 15),  T("mto_cost_vntas", 15),  T("mto_otros_ingr", 15),
    T("mto_rei_positi", 15), T("mto_rei_negati", 15),  T("mto_otros_gast", 15),  T("mto_dis_le_rta", 15),
    T("mto_res_utilid", 15), T("mto_res_perdid", 15),  T("mto_per_ot_cnt", 15),  T("mto_adiciones", 15),
    T("mto_deduccione", 15), T("mto_tot_renta", 15),   T("mto_tot_perdida", 15), T("mto_per_ejer_a", 15),
    T("mto_inv_amazon", 15), T("mto_rta_neta_im", 15), T("tasa_imp_renta", 15),  T("mto_imp_min_renta", 15),
    T("mto_imp_renta", 15),  T("ind_sistema", 1),      T("cnumero", 6),
};
constexpr std::string_view kF941HidrocarPk[] = {"tip_doc_d",  "doc_id_d",  "periodo",
                                                "formulario", "nro_anexo", "nro_lote"};

// F941DISLEG
constexpr ColumnaDef kF941DislegCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15), T("periodo", 6),  T("formulario", 4), B("nro_anexo"),
    T("num_conc_lote", 15), T("mto_tra", 15),  T("mto_com", 15), T("mto_pat", 15),   T("mto_inv", 15),
    T("mto_dis", 15),       T("mto_tot", 15),  T("cnumero", 6),
};
// The working copy of this table loses cnumero, which is not listed here, so its key remains
// complete.
constexpr std::string_view kF941DislegPk[] = {"tip_doc_d",  "doc_id_d",  "periodo",
                                              "formulario", "nro_anexo", "num_conc_lote"};

// F943ADMINH
constexpr ColumnaDef kF943AdminhCol[] = {
    B("tip_doc_d"),          T("doc_id_d", 15),       T("periodo", 6),          T("formulario", 4),
    B("nro_anexo"),          T("num_conc_lote", 15),  T("mto_adicion_1", 15),   T("mto_adicion_2", 15),
    T("mto_adicion_3", 15),  T("mto_adicion_4", 15),  T("mto_adicion_5", 15),   T("mto_adicion_6", 15),
    T("mto_adicion_7", 15),  T("mto_adicion_8", 15),  T("mto_adicion_9", 15),   T("mto_adicion_10", 15),
    T("mto_adicion_11", 15), T("mto_adicion_12", 15), T("mto_adicion_13", 15),  T("mto_adicion_14", 15),
    T("mto_adicion_15", 15), T("mto_adicion_16", 15), T("mto_adicion_17", 15),  T("mto_adicion_18", 15),
    T("mto_adicion_19", 15), T("mto_adicion_20", 15), T("mto_adicion_21", 15),  T("mto_adicion_22", 15),
    T("mto_adicion_23", 15), T("mto_adicion_24", 15), T("mto_adicion_25", 15),  T("mto_adicion_26", 15),
    T("mto_adicion_27", 15), T("mto_adicion_28", 15), T("mto_adicion_tot", 15), T("cnumero", 6),
};
constexpr std::string_view kF943AdminhPk[] = {"tip_doc_d",  "doc_id_d",  "periodo",
                                              "formulario", "nro_anexo", "num_conc_lote"};

// F943DEMINH
constexpr ColumnaDef kF943DeminhCol[] = {
    B("tip_doc_d"),       T("doc_id_d", 15),      T("periodo", 6),      T("formulario", 4),
    B("nro_anexo"),       T("num_conc_lote", 15), T("mto_deduc_1", 15), T("mto_deduc_2", 15),
    T("mto_deduc_3", 15), T("mto_deduc_4", 15),   T("mto_deduc_5", 15), T("mto_deduc_6", 15),
    T("mto_deduc_7", 15), T("mto_deduc_8", 15),   T("mto_deduc_9", 15), T("mto_deduc_tot", 15),
    T("cnumero", 6),
};
constexpr std::string_view kF943DeminhPk[] = {"tip_doc_d",  "doc_id_d",  "periodo",
                                              "formulario", "nro_anexo", "num_conc_lote"};

// F943OTRAS
constexpr ColumnaDef kF943OtrasCol[] = {
    B("tip_doc_d"),     T("doc_id_d", 15),      T("periodo", 6),  T("formulario", 4),
    B("nro_anexo"),     T("num_conc_lote", 15), B("tip_adi_ded"), B("tip_norma"),
    T("num_norma", 15), T("mto_credito", 15),   T("cnumero", 6),
};
// tip_adi_ded and tip_norma are both in the key, so the same num_norma can appear once for each
// combination of them within a lot.
constexpr std::string_view kF943OtrasPk[] = {"tip_doc_d",   "doc_id_d",  "periodo",
                                             "formulario",  "nro_anexo", "num_conc_lote",
                                             "tip_adi_ded", "tip_norma", "num_norma"};

// F943OPERFIN
constexpr ColumnaDef kF943OperfinCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),      T("periodo", 6),       T("formulario", 4),
    B("ind_tipo_oper"),     I("correl_cont"),       T("ind_plazo", 1),     B("tip_documento"),
    T("num_documento", 15), T("des_nom_razon", 40), D("fec_ini_contrato"), D("fec_fin_contrato"),
    T("cnumero", 6),
};
constexpr std::string_view kF943OperfinPk[] = {"tip_doc_d",  "doc_id_d",      "periodo",
                                               "formulario", "ind_tipo_oper", "correl_cont"};

// F943DESUSO
constexpr ColumnaDef kF943DesusoCol[] = {
    B("tip_doc_d"),         T("doc_id_d", 15),        T("periodo", 6),          T("formulario", 4),
    T("cod_activo", 2),     T("num_inf_tecnico", 15), D("fec_inf_tecnico"),     B("tip_documento"),
    T("num_documento", 15), T("des_nom_razon", 40),   T("num_colegiatura", 15), D("fec_desuso"),
    T("mto_bien", 15),      T("cnumero", 6),
};
// The sent copy departs from the general rule: its key starts tip_doc_d, doc_id_d, correl,
// periodo, formulario, while its correl column still stands after formulario. See kCorrelEnClave.
constexpr std::string_view kF943DesusoPk[] = {"tip_doc_d",     "doc_id_d",     "periodo",
                                              "formulario",    "cod_activo",   "num_inf_tecnico",
                                              "tip_documento", "num_documento"};

// F943REOEMP
constexpr ColumnaDef kF943ReoempCol[] = {
    B("tip_doc_d"),       T("doc_id_d", 15),    T("periodo", 6),    T("formulario", 4),
    T("casilla", 3),      T("nro_ruc", 11),     T("des_razon", 40), T("des_ape_pat", 20),
    T("des_ape_mat", 20), T("des_nombres", 20), T("mto_total", 15), T("cnumero", 6),
};
constexpr std::string_view kF943ReoempPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                              "formulario", "casilla",  "nro_ruc"};

// ---------------------------------------------------------------------------------------------
// The other tables.
// ---------------------------------------------------------------------------------------------

// TMPACTA
constexpr ColumnaDef kTmpactaCol[] = {
    T("per_pag", 6),    T("saluti", 15),      T("compen", 15),    T("otrcre", 15), T("pago_r", 15),
    T("pago_iean", 15), T("pago_iean_r", 15), T("tipo_asist", 1), R("factor"),
};
// per_pag and tipo_asist alone identify a row, with no return columns. The table is dropped and
// created again on every run of the assistant step, so it holds nothing that must survive an
// installation.
constexpr std::string_view kTmpactaPk[] = {"per_pag", "tipo_asist"};

// F945BALCUEN
constexpr ColumnaDef kF945BalcuenCol[] = {
    T("formulario", 4), T("plan", 1), T("codigo", 6), T("descrip", 100), T("indica", 1),
};
// plan is in the key because the two plans may use the same codigo, and formulario because other
// forms keep their own accounts beside those of 0951.
constexpr std::string_view kF945BalcuenPk[] = {"formulario", "plan", "codigo"};

// EFCONTROLNS
constexpr ColumnaDef kEfcontrolnsCol[] = {
    B("tip_doc_d"),  T("doc_id_d", 15), T("periodo", 6),     T("formulario", 4), I("semana"),
    T("nomarc", 50), T("rutarc", 255),  L("tamarc"),         T("tab_d", 50),     T("marca", 255),
    T("cnum", 20),   B("indice"),       T("num_tuplas", 15), T("cnumero", 6),
};
// semana is an Integer column here, not the Byte used in the detail tables. nomarc closes the key,
// so a return has one row per file name. No working or sent copy can be derived from this table,
// because derivation searches kGrabadas only.
constexpr std::string_view kEfcontrolnsPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                               "formulario", "semana",   "nomarc"};
// TMPF945BALANCE: a layout of its own, without the return key and without a primary key.
constexpr ColumnaDef kTmpF945BalanceCol[] = {
    T("codigo", 6),        T("descrip", 100),     T("saldos_ini_d", 20), T("saldos_ini_h", 20),
    T("mov_ejerci_d", 20), T("mov_ejerci_h", 20), T("suma_mayor_d", 20), T("suma_mayor_h", 20),
    T("saldo_deudor", 20), T("saldo_acreed", 20), T("tran_cance_d", 20), T("tran_cance_h", 20),
    T("cuenta_bal_a", 20), T("cuenta_bal_p", 20), T("result_nat_p", 20), T("result_nat_g", 20),
    T("indica", 1),        T("cnumero", 6),
};

// ACTA and HACTA have key lists but no layouts: their columns are not defined here, and
// DefinicionTabla returns nothing for either. Only their keys are rebuilt, through ClaveActa and
// ClaveHActa.
constexpr std::string_view kActaPk[] = {"tip_doc_d",  "doc_id_d", "periodo",
                                        "formulario", "per_pag",  "tipo_asist"};
// Follows the pattern of the derived sent copies, with correl right after formulario, but is
// written out by hand. A change to kActaPk does not carry over to it.
constexpr std::string_view kHActaPk[] = {"tip_doc_d", "doc_id_d", "periodo",   "formulario",
                                         "correl",    "per_pag",  "tipo_asist"};

// Holds views, not copies, so the arrays behind columnas and clave must have static storage, as
// the constants above do.
struct Layout {
    std::string_view nombre;
    std::span<const ColumnaDef> columnas;
    std::span<const std::string_view> clave;  // empty: no primary key
};

// The saved copies, one per subject.
constexpr Layout kGrabadas[] = {
    {kTablaF935Nodomic, kF935NodomicCol, kF935NodomicPk},
    {kTablaF935MovIme, kF935MovImeCol, kF935MovImePk},
    {kTablaF935MovdaIme, kF935MovdaImeCol, kF935MovdaImePk},
    {kTablaF935Casef, kF935CasefCol, kF935CasefPk},
    {kTablaF935Alquiler, kF935AlquilerCol, kF935AlquilerPk},
    {kTablaF935Gndomrrta, kF935GndomrrtaCol, kF935GndomrrtaPk},
    {kTablaF935Vehic, kF935VehicCol, kF935VehicPk},
    {kTablaF935Detvar, kF935DetvarCol, kF935DetvarPk},
    {kTablaF935Rtafteext, kF935RtafteextCol, kF935RtafteextPk},
    {kTablaF935Socios, kF935SociosCol, kF935SociosPk},
    {kTablaF935Mermas, kF935MermasCol, kF935MermasPk},
    {kTablaF935Desmedros, kF935DesmedrosCol, kF935DesmedrosPk},
    {kTablaF935Regalias, kF935RegaliasCol, kF935RegaliasPk},
    {kTablaF935Perextra, kF935PerextraCol, kF935PerextraPk},
    {kTablaF945Balance, kF945BalanceCol, kF945BalancePk},
    {kTablaF945Adicdeduc, kF945AdicdeducCol, kF945AdicdeducPk},
    {kTablaF951Creditos, kF951CreditosCol, kF951CreditosPk},
    {kTablaF951Donac, kF951DonacCol, kF951DonacPk},
    {kTablaF941Mineria, kF941MineriaCol, kF941MineriaPk},
    {kTablaF941Hidrocar, kF941HidrocarCol, kF941HidrocarPk},
    {kTablaF941Disleg, kF941DislegCol, kF941DislegPk},
    {kTablaF943Adminh, kF943AdminhCol, kF943AdminhPk},
    {kTablaF943Deminh, kF943DeminhCol, kF943DeminhPk},
    {kTablaF943Otras, kF943OtrasCol, kF943OtrasPk},
    {kTablaF943Operfin, kF943OperfinCol, kF943OperfinPk},
    {kTablaF943Desuso, kF943DesusoCol, kF943DesusoPk},
    {kTablaF943Reoemp, kF943ReoempCol, kF943ReoempPk},
};

// The layouts are those of the detail tables of a return (common/Tablas.h), in its order.
constexpr bool MismasTablas() {
    // The sizes are compared first so that the loop can index both lists with the same i without
    // running past the end of kGrabadas.
    if (std::size(kGrabadas) != kTablasDetalle.size()) return false;
    // The comparison is exact, case included, unlike Iguales, which is not constexpr and could not
    // run inside the static_assert. A swapped pair of layouts therefore stops the build even when
    // both lists hold the same names.
    for (std::size_t i = 0; i < kTablasDetalle.size(); ++i)
        if (kGrabadas[i].nombre != kTablasDetalle[i]) return false;
    return true;
}
static_assert(MismasTablas(), "one layout per detail table of a return, in the same order");

// Tables with a layout of their own, not derived from a saved copy.
constexpr Layout kPropias[] = {
    {kTablaTrabajo<kTablaActa>, kTmpactaCol, kTmpactaPk},
    {"F945BALCUEN", kF945BalcuenCol, kF945BalcuenPk},
    {"EFCONTROLNS", kEfcontrolnsCol, kEfcontrolnsPk},
    {kTablaTrabajo<kTablaF945Balance>, kTmpF945BalanceCol, {}},
};

// ---------------------------------------------------------------------------------------------
// Derivation of the copies. A working copy is "TMP" + the saved name with the saved columns and
// key; a sent copy is "H" + the saved name with `correl` after `semana` (or after `formulario`
// when the table has no `semana`), in the columns and in the key. Their exceptions follow.
// ---------------------------------------------------------------------------------------------

// The correl column of the sent copies and the columns it follows, the first one present.
constexpr ColumnaDef kCorrel = T("correl", 3);
// The order matters. F935CASEF has both columns, formulario then semana, and correl must follow
// semana; with formulario tried first it would land between them. F935SOCIOS has no semana and
// falls to the second candidate.
constexpr std::string_view kCorrelTras[] = {"semana", "formulario"};

// A copy whose correl column is spelt otherwise.
struct CorrelDeletreo {
    // Full name of the derived table, prefix included; a saved table's name here would never
    // match, because only sent copies are looked up.
    std::string_view tabla;
    std::string_view nombre;
};
// The spelling applies to both the column and the key entry, since AgregarCorrel takes the name
// for both from the same ColumnaDef.
constexpr CorrelDeletreo kCorrelDeletreos[] = {{kTablaEnviada<kTablaF935Nodomic>, "Correl"}};

// A copy whose key lists correl elsewhere than its column stands.
struct CorrelEnClave {
    std::string_view tabla;
    // A name from the key list, not the column list. If the key does not contain it, InsertarTras
    // adds nothing and the sent copy's key is left without correl.
    std::string_view tras;
};
constexpr CorrelEnClave kCorrelEnClave[] = {{kTablaEnviada<kTablaF943Desuso>, "doc_id_d"}};

// A copy with one more column after a given one.
struct ColumnaInsertada {
    std::string_view tabla;
    // The new column goes right after this one. If the table has no such column, the entry is
    // skipped without an error.
    std::string_view tras;
    ColumnaDef columna;
};
// In TMPF935CASEF tipo_des is at position 8, so des_nom_razon takes position 9 and des_apellido_p
// moves from 9 to 10. The four separate name columns stay.
constexpr ColumnaInsertada kColumnasInsertadas[] = {
    {kTablaTrabajo<kTablaF935Casef>, "tipo_des", T("des_nom_razon", 60)}};

// A copy whose column, of the same name, has another type or width.
struct ColumnaCambiada {
    std::string_view tabla;
    // Found by its own name and then put in place of the whole saved definition, spelling
    // included. The position does not change.
    ColumnaDef columna;
};
// The working and sent copies are looked up separately, so a change meant for both needs two
// entries, as with casilla of F935RTAFTEEXT.
constexpr ColumnaCambiada kColumnasCambiadas[] = {
    {kTablaTrabajo<kTablaF935Rtafteext>, T("casilla", 3)},
    {kTablaEnviada<kTablaF935Rtafteext>, T("casilla", 3)},
    {kTablaEnviada<kTablaF943Deminh>, T("mto_deduc_9", 9)},
};

// A copy without one of the saved columns.
struct ColumnaQuitada {
    std::string_view tabla;
    // Must not be a key column: the removal touches the column list only, and the key would go on
    // naming a column the table no longer has.
    std::string_view columna;
};
constexpr ColumnaQuitada kColumnasQuitadas[] = {{kTablaTrabajo<kTablaF941Disleg>, "cnumero"},
                                                {kTablaTrabajo<kTablaF943Otras>, "cnumero"}};

// The creation steps, in order.
constexpr PasoCreacion kPasos[] = {
    {kTablaF935Nodomic, OrdenPaso::Sola},
    {kTablaEnviada<kTablaF935Nodomic>, OrdenPaso::Sola},
    {kTablaF935MovIme, OrdenPaso::Sola},
    {kTablaF935MovdaIme, OrdenPaso::Sola},
    {kTablaEnviada<kTablaF935MovIme>, OrdenPaso::Sola},
    {kTablaEnviada<kTablaF935MovdaIme>, OrdenPaso::Sola},
    {kTablaF935Casef, OrdenPaso::FTmpH},
    {kTablaF935Alquiler, OrdenPaso::FTmpH},
    {kTablaF935Gndomrrta, OrdenPaso::FTmpH},
    {kTablaF945Balance, OrdenPaso::FHTmp},
    {kTablaF945Adicdeduc, OrdenPaso::FHTmp},
    {"F945BALCUEN", OrdenPaso::Sola},
    {kTablaF935Vehic, OrdenPaso::FTmpH},
    {kTablaF935Detvar, OrdenPaso::FTmpH},
    {kTablaF941Mineria, OrdenPaso::FTmpH},
    {kTablaF941Hidrocar, OrdenPaso::FTmpH},
    {kTablaF943Adminh, OrdenPaso::FTmpH},
    {kTablaF943Deminh, OrdenPaso::FTmpH},
    {kTablaF935Rtafteext, OrdenPaso::FTmpH},
    {kTablaF951Creditos, OrdenPaso::FTmpH},
    {kTablaF935Socios, OrdenPaso::FTmpH},
    {kTablaF935Mermas, OrdenPaso::FTmpH},
    {kTablaF935Desmedros, OrdenPaso::FTmpH},
    {kTablaF935Regalias, OrdenPaso::FTmpH},
    {kTablaF935Perextra, OrdenPaso::FTmpH},
    {kTablaF943Operfin, OrdenPaso::FTmpH},
    {kTablaF951Donac, OrdenPaso::FTmpH},
    {"", OrdenPaso::Asistente},
    {kTablaF941Disleg, OrdenPaso::Sola},
    {kTablaEnviada<kTablaF941Disleg>, OrdenPaso::Sola},
    {kTablaTrabajo<kTablaF941Disleg>, OrdenPaso::Sola},
    {"EFCONTROLNS", OrdenPaso::Sola},
    {kTablaF943Otras, OrdenPaso::FTmpH},
    {kTablaF943Desuso, OrdenPaso::FTmpH},
    {kTablaF943Reoemp, OrdenPaso::Sola},
    {kTablaTrabajo<kTablaF943Reoemp>, OrdenPaso::Sola},
    {kTablaEnviada<kTablaF943Reoemp>, OrdenPaso::Sola},
};

// ---------------------------------------------------------------------------------------------

bool Iguales(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    // Only the letters a to z are folded; any other byte has to match exactly, whatever the
    // locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

// The name must be longer than the prefix, so the prefix alone does not count and the text left
// after cutting it off is never empty.
bool EmpiezaCon(std::string_view s, std::string_view prefijo) {
    return s.size() > prefijo.size() && Iguales(s.substr(0, prefijo.size()), prefijo);
}

// Returns a pointer into one of the constant lists, valid for the whole run, or nullptr when no
// name matches.
const Layout* BuscarLayout(std::span<const Layout> lista, std::string_view nombre) {
    for (const auto& l : lista)
        if (Iguales(l.nombre, nombre)) return &l;
    return nullptr;
}

// A layout being derived: columns and key as names, kept in order.
struct Borrador {
    // The drafts own their lists but not the text: the names still point at the constants above,
    // so inserting or erasing entries never invalidates a name.
    std::vector<ColumnaDef> columnas;
    // Kept apart from the columns, so a change to one list does not reach the other. Code that
    // adds a key column has to update both.
    std::vector<std::string_view> clave;

    // Signed so that -1 can mean "not found" and the result can be added to an iterator. Callers
    // must test for p >= 0 before they index or insert.
    std::ptrdiff_t Posicion(std::string_view columna) const {
        for (std::size_t i = 0; i < columnas.size(); ++i)
            if (Iguales(columnas[i].nombre, columna)) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
};

// Copies the lists, so the exceptions change the draft and not the shared layout. An empty key
// span gives an empty key list, which Materializar takes as no primary key.
Borrador DesdeLayout(const Layout& l) {
    return {{l.columnas.begin(), l.columnas.end()}, {l.clave.begin(), l.clave.end()}};
}

// Inserts after the first match only, and leaves the list as it is when nothing matches. The
// return right after the insertion is needed because insert invalidates the loop's iterators.
void InsertarTras(std::vector<std::string_view>& v, std::string_view tras, std::string_view nombre) {
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (Iguales(*it, tras)) {
            v.insert(it + 1, nombre);
            return;
        }
    }
}

// The sent copy's correl, in the columns and the key.
void AgregarCorrel(Borrador& b, std::string_view tabla) {
    // A local copy, since the spelling may be changed for this table while kCorrel remains as it
    // is for the others.
    ColumnaDef correl = kCorrel;
    for (const auto& d : kCorrelDeletreos)
        if (Iguales(d.tabla, tabla)) correl.nombre = d.nombre;
    // Carries the place found among the columns over to the key. In each saved layout the column
    // that correl follows is also a key column, so the same name works in both lists.
    std::string_view tras;
    for (auto candidata : kCorrelTras) {
        // For F935CASEF semana is at position 4, so correl enters at 5 and Casilla moves to 6.
        if (const auto p = b.Posicion(candidata); p >= 0) {
            // Taken before the insertion, which may move the elements of the vector. The view
            // stays good afterwards because it points at the constant text, not into the vector.
            tras = b.columnas[static_cast<std::size_t>(p)].nombre;
            b.columnas.insert(b.columnas.begin() + p + 1, correl);
            // Without this stop, a table with both semana and formulario would receive a second
            // correl column.
            break;
        }
    }
    // Runs after the column has been placed, so it moves only the key entry. For HF943DESUSO it
    // replaces formulario with doc_id_d.
    for (const auto& e : kCorrelEnClave)
        if (Iguales(e.tabla, tabla)) tras = e.tras;
    InsertarTras(b.clave, tras, correl.nombre);
}

// The exceptions listed for `tabla`.
void AplicarExcepciones(Borrador& b, std::string_view tabla) {
    // The exceptions run as insertions, then changes, then removals, so a later list sees the
    // effect of an earlier one. All three alter columns only, and a table with no entry passes
    // through unchanged.
    for (const auto& e : kColumnasInsertadas) {
        if (!Iguales(e.tabla, tabla)) continue;
        if (const auto p = b.Posicion(e.tras); p >= 0)
            b.columnas.insert(b.columnas.begin() + p + 1, e.columna);
    }
    for (const auto& e : kColumnasCambiadas) {
        if (!Iguales(e.tabla, tabla)) continue;
        if (const auto p = b.Posicion(e.columna.nombre); p >= 0)
            b.columnas[static_cast<std::size_t>(p)] = e.columna;
    }
    for (const auto& e : kColumnasQuitadas) {
        if (!Iguales(e.tabla, tabla)) continue;
        // Erasing shifts the columns after it, but ordinals are not yet assigned: Materializar
        // numbers them from the final order.
        if (const auto p = b.Posicion(e.columna); p >= 0) b.columnas.erase(b.columnas.begin() + p);
    }
}

// The last step for every definition. Column order comes from b.columnas and key order from
// b.clave, and the two may differ, as they do in HF943DESUSO.
TablaDef Materializar(std::string nombre, const Borrador& b, std::string nombreClave) {
    TablaDef t;
    t.nombre = std::move(nombre);
    for (const auto& c : b.columnas) {
        // The comparison ignores case, so a key entry that differs from its column only in
        // capitals still marks that column as part of the key.
        const bool enClave = std::any_of(b.clave.begin(), b.clave.end(),
                                         [&](std::string_view k) { return Iguales(k, c.nombre); });
        FieldInfo f = CampoDe(c, enClave);
        // Read before the push, so ordinals start at 0 and have no gaps, including after an
        // inserted or removed column.
        f.ordinal = static_cast<int>(t.campos.size());
        t.campos.push_back(std::move(f));
    }
    // With an empty key list the name passed in is dropped and t.clave keeps its default state.
    // TMPF945BALANCE takes this path.
    if (!b.clave.empty()) {
        t.clave.name = std::move(nombreClave);
        t.clave.columns.assign(b.clave.begin(), b.clave.end());
    }
    return t;
}

// Folds a to z only, the same rule as Iguales, so a name still matches its layout after
// conversion.
std::string Mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace

// enClave is handed on with every type. The width is used for text only. num_corr_desm, declared
// Integer, and tamarc, declared Long, come out with the same field type.
FieldInfo CampoDe(const ColumnaDef& c, bool enClave) {
    std::string nombre(c.nombre);
    switch (c.tipo) {
        case TipoColumna::Texto:
            return TextField(std::move(nombre), c.ancho, enClave, false);
        case TipoColumna::Byte:
            return NumberField(std::move(nombre), FieldType::Byte, enClave);
        case TipoColumna::Fecha:
            return NumberField(std::move(nombre), FieldType::Date, enClave);
        case TipoColumna::Integer:  // the DDL's `integer` is 32 bits wide
        case TipoColumna::Long:
            return NumberField(std::move(nombre), FieldType::Long, enClave);
        case TipoColumna::Double:
            return NumberField(std::move(nombre), FieldType::Double, enClave);
    }
    // Reached only when tipo holds a value outside the enumeration; such a column is treated as
    // text.
    return TextField(std::move(nombre), c.ancho, enClave, false);
}

// Returns the list from common/Tablas.h rather than the names in kGrabadas. The static_assert
// keeps the two equal, so each name returned has a definition.
std::span<const std::string_view> TablasGrabadas() {
    return kTablasDetalle;
}

// Both conditions are needed: the name has a saved layout here, and common/Tablas.h counts it
// among the tables with a working copy. An unknown name gives false.
bool TieneCopiaTmp(std::string_view tablaGrabada) {
    return BuscarLayout(kGrabadas, tablaGrabada) && TieneTablaTrabajo(tablaGrabada);
}

std::optional<TablaDef> DefinicionTabla(std::string_view nombre) {
    // Tables with a layout of their own come first: TMPF945BALANCE is one of them.
    if (const Layout* l = BuscarLayout(kPropias, nombre)) {
        // The table takes the layout's spelling, not the caller's, so a request in lower case
        // gives the same definition and the same PK_ name.
        return Materializar(std::string(l->nombre), DesdeLayout(*l), "PK_" + std::string(l->nombre));
    }
    if (const Layout* l = BuscarLayout(kGrabadas, nombre)) {
        return Materializar(std::string(l->nombre), DesdeLayout(*l), "PK_" + std::string(l->nombre));
    }
    if (EmpiezaCon(nombre, kPrefijoTrabajo)) {
        const auto grabada = nombre.substr(kPrefijoTrabajo.size());
        // A saved table without a working copy fails this test, and the search goes on to the sent
        // prefix and normally ends in nullopt instead of inventing a table.
        if (const Layout* l = BuscarLayout(kGrabadas, grabada); l && TieneCopiaTmp(grabada)) {
            const std::string tabla = TablaTrabajo(l->nombre);
            Borrador b = DesdeLayout(*l);
            AplicarExcepciones(b, tabla);
            return Materializar(tabla, b, "PK_" + tabla);
        }
    }
    if (EmpiezaCon(nombre, kPrefijoEnviada)) {
        if (const Layout* l = BuscarLayout(kGrabadas, nombre.substr(kPrefijoEnviada.size()))) {
            const std::string tabla = TablaEnviada(l->nombre);
            Borrador b = DesdeLayout(*l);
            // correl goes in before the exceptions, so that an exception entry can also refer to
            // that column. For HF935RTAFTEEXT the key becomes tip_doc_d, doc_id_d, periodo,
            // formulario, correl, casilla, cod_pais, and casilla then turns into text of 3.
            AgregarCorrel(b, tabla);
            AplicarExcepciones(b, tabla);
            return Materializar(tabla, b, "PK_" + tabla);
        }
    }
    // Also the answer for ACTA and HACTA, which have no layout. Callers that dereference the
    // result must pass names known to resolve.
    return std::nullopt;
}

// Lists the definitions in creation order without applying AplicarPropiedades, which CrearTablas
// runs on each table just before creating it.
std::vector<TablaDef> TablasDelInstalador() {
    std::vector<TablaDef> r;
    for (const auto& paso : kPasos) {
        if (paso.orden == OrdenPaso::Asistente) {
            // The assistant step has no guard name to expand, so its one created table is added by
            // hand. ACTA and HACTA are not in the result, as that step only rebuilds their keys.
            r.push_back(*DefinicionTabla(kTablaTrabajo<kTablaActa>));
            continue;
        }
        for (const auto& t : TablasDelPaso(paso)) r.push_back(*DefinicionTabla(t));
    }
    return r;
}

// The name matters as well as the columns: the assistant step tries to drop the existing key under
// this name and under "PrimaryKey" before adding this one.
PrimaryKeyInfo ClaveActa() {
    return {"PK_ACTA", {std::begin(kActaPk), std::end(kActaPk)}};
}
PrimaryKeyInfo ClaveHActa() {
    return {"PK_HACTA", {std::begin(kHActaPk), std::end(kHActaPk)}};
}

// For a grouped step, CrearTablas tests only the guard: if F935CASEF exists, its working and sent
// copies are not created either. The Sola steps avoid this by guarding each table on its own, so
// HF935NODOMIC can be added where F935NODOMIC already exists.
std::span<const PasoCreacion> PasosCreacion() {
    return kPasos;
}

// Where the list is not empty, its first name is the guard table itself. For F945BALANCE, an FHTmp
// step, it gives F945BALANCE, HF945BALANCE, TMPF945BALANCE.
std::vector<std::string> TablasDelPaso(const PasoCreacion& paso) {
    const std::string f = Mayusculas(paso.guarda);
    // Built for every step but used only by the grouped ones. In a Sola step the guard may already
    // carry a prefix, as HF941DISLEG does, and the names built from it are discarded.
    const std::string tmp = TablaTrabajo(f);
    const std::string h = TablaEnviada(f);
    switch (paso.orden) {
        case OrdenPaso::Sola:
            return {f};
        case OrdenPaso::FTmpH:
            return {f, tmp, h};
        case OrdenPaso::FHTmp:
            return {f, h, tmp};
        case OrdenPaso::Asistente:
            break;
    }
    // Empty for the assistant step, which PasoAsistente and TablasDelInstalador handle separately.
    return {};
}

}  // namespace qz
