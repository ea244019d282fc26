// The working copies of the open return: the assistant rows (TMPACTA), every detail table with a
// working copy, the annex totals, and the trial balance.
//
// Each working copy is emptied whole and refilled with one INSERT ... SELECT from the saved copy
// (the sent copy by correlative for a sent return): the columns are those of the working copy,
// taken by name from the source, in the engine's order. The result is the row-by-row copy of the
// original, in one statement per table.
#include <array>
#include <cmath>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "returnform/Frm937.h"
#include "shell/Parametros.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {
namespace {

enum class CNumero : std::uint8_t {
    Copiado,  // the source row's
    Ceros,    // "000000" whatever the source holds
    Ninguno,  // the working copy has no cnumero
};

struct CopiaTrabajo {
    std::string_view tabla;  // the saved copy
    CNumero cnumero;
};

// In the order the load fills them.
constexpr std::array<CopiaTrabajo, 23> kTablasTrabajo = {{
    {kTablaF935Casef, CNumero::Ceros},       {kTablaF951Donac, CNumero::Copiado},
    {kTablaF935Alquiler, CNumero::Ceros},    {kTablaF935Socios, CNumero::Copiado},
    {kTablaF935Mermas, CNumero::Copiado},    {kTablaF935Desmedros, CNumero::Copiado},
    {kTablaF935Regalias, CNumero::Copiado},  {kTablaF935Perextra, CNumero::Copiado},
    {kTablaF941Disleg, CNumero::Ninguno},    {kTablaF945Adicdeduc, CNumero::Copiado},
    {kTablaF943Otras, CNumero::Ninguno},     {kTablaF943Desuso, CNumero::Copiado},
    {kTablaF943Reoemp, CNumero::Copiado},    {kTablaF941Mineria, CNumero::Copiado},
    {kTablaF941Hidrocar, CNumero::Copiado},  {kTablaF943Adminh, CNumero::Copiado},
    {kTablaF943Deminh, CNumero::Copiado},    {kTablaF935Detvar, CNumero::Copiado},
    {kTablaF935Rtafteext, CNumero::Copiado}, {kTablaF943Operfin, CNumero::Copiado},
    {kTablaF951Creditos, CNumero::Copiado},  {kTablaF935Gndomrrta, CNumero::Ceros},
    {kTablaF935Vehic, CNumero::Ceros},
}};

// The expression that gives a working column from the source row; empty for the source's column.
std::string Expresion(std::string_view tabla, const std::string& columna, CNumero cnumero) {
    if (utf8::EqualNoCase(columna, kColCNumero) && cnumero == CNumero::Ceros)
        return std::string(1, '\'').append(kCNumeroTrabajo).append(1, '\'');
    if (tabla == kTablaF935Casef && utf8::EqualNoCase(columna, "des_nom_razon"))
        return "CASE WHEN tipo_des = '0' THEN des_razon ELSE substr(ifnull(des_apellido_p, '') || ' ' || "
               "ifnull(des_apellido_m, '') || ', ' || ifnull(des_nombres, ''), 1, 60) END";
    if (tabla == kTablaF935Desmedros && utf8::EqualNoCase(columna, "id_juzg_paz"))
        return "CASE WHEN ind_destruccion = 2 THEN id_juzg_paz ELSE '' END";
    return {};  // the source column of that name
}

// The lists on the working copies: each shows the rows of the return's taxpayer that the save
// copies, in the order they were written.
struct ListaTrabajo {
    DataControl Frm937Controles::*dta;
    std::string_view tabla;
    std::string_view condicion;  // after the return's key
};
using C = Frm937Controles;
constexpr ListaTrabajo kListasTrabajo[] = {
    {&C::dtaAlquileres, kTablaF935Alquiler, ""},
    {&C::dtaSocios, kTablaF935Socios, ""},
    {&C::dtaMermas, kTablaF935Mermas, ""},
    {&C::dtaDesmedros, kTablaF935Desmedros, ""},
    {&C::dtaRegalias, kTablaF935Regalias, ""},
    {&C::dtaPerdidasExtraord, kTablaF935Perextra, ""},
    {&C::dtaDesuso, kTablaF943Desuso, ""},
    {&C::dtaMineria, kTablaF941Mineria, ""},
    {&C::dtaHidrocarburos, kTablaF941Hidrocar, ""},
    {&C::dtaOperAdministradas, kTablaF943Operfin, " AND ind_tipo_oper = 1"},
    {&C::dtaAdministradorOper, kTablaF943Operfin, " AND ind_tipo_oper = 2"},
    {&C::dtaVehiculos, kTablaF935Vehic, ""},
};

}  // namespace

void Frm937::LlenarTmpActa(const std::string& ruc) {
    Database& db = Base();
    const std::string trabajo = TablaTrabajo(kTablaActa);
    db.Execute("DELETE FROM " + trabajo);
    constexpr std::string_view kColumnas =
        "per_pag, saluti, compen, otrcre, pago_r, pago_iean, pago_iean_r, tipo_asist, factor";
    const std::string insertar = "INSERT INTO " + trabajo + " (" + std::string(kColumnas) + ") SELECT " +
                                 std::string(kColumnas) + " FROM ";
    // The sent copy's rows are read without their document type.
    if (bHistorico) {
        db.Execute(insertar + TablaEnviada(kTablaActa) +
                       " WHERE DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ? AND CORREL = ?",
                   {ruc, run_.gsPeriodo, run_.gsFormulario, sCorrel});
    } else {
        const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
        db.Execute(insertar + std::string(kTablaActa) + clave.donde, clave.valores);
    }
}

void Frm937::CargarTablasTrabajo(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave =
        ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario, {.enviada = bHistorico, .correl = sCorrel});
    for (const CopiaTrabajo& t : kTablasTrabajo) {
        const std::string trabajo = TablaTrabajo(t.tabla);
        const std::string origen = bHistorico ? TablaEnviada(t.tabla) : std::string(t.tabla);
        db.Execute("DELETE FROM " + trabajo);
        std::vector<Database::CopiedColumn> columnas;
        for (const FieldInfo& f : db.Fields(trabajo))
            columnas.push_back({f.name, Expresion(t.tabla, f.name, t.cnumero)});
        db.CopyRows(trabajo, origen, columnas, clave.donde, clave.valores);
    }
}

void Frm937::EnlazarListas(const std::string& ruc) {
    LeerListas(ruc);
    Database& db = Base();
    // The names the lists show for their codes.
    CargaValoresTipoDoc(db, grdAlquileres, "tipo_doc");
    CargaValoresTipoDoc(db, grdPricipalesSocios, "tipo_doc_socio");
    CargaValoresParametro(db, grdPricipalesSocios, "cod_pais", "976", 1, 45, false);
    CargaValoresParametro(db, grdPricipalesSocios, "tipo_socio", "841", 1, 30, false);
    CargaValoresTipoDoc(db, grdMermas, "tip_documento");
    CargaValoresParametro(db, grdMermas, "ind_inf_tecnico", "838", 1, 45, true);
    CargaValoresTipoDoc(db, grdDesmedros, "tip_documento");
    CargaValoresParametro(db, grdDesmedros, "ind_destruccion", "839", 1, 20, true);
    CargaValoresTipoDoc(db, grdRegalias, "tip_documento");
    CargaValoresParametro(db, grdPerdidasExtraord, "ind_ident_juz", "836", 1, 20, true);
    CargaValoresTipoDoc(db, grdDesuso, "tip_documento");
    CargaValoresParametro(db, grdDesuso, "cod_activo", "848", 1, 45, true);
    CargaValoresTipoDoc(db, grdOperAdministradas, "tip_documento");
    CargaValoresTipoDoc(db, grdAdmistOperaciones, "tip_documento");
}

void Frm937::LeerListas(const std::string& ruc) {
    // Every statement first, so that a list refreshed later never reads another taxpayer's rows.
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    for (const ListaTrabajo& l : kListasTrabajo)
        FuenteLista(this->*l.dta,
                    "SELECT * FROM " + TablaTrabajo(l.tabla) + clave.donde + std::string(l.condicion) +
                        " ORDER BY rowid",
                    clave.valores);
    for (const ListaTrabajo& l : kListasTrabajo) (this->*l.dta).Refresh();
    TotalesMineria(ruc);
    TotalHidrocarburos(ruc);
}

void Frm937::CerrarListas() {
    for (const ListaTrabajo& l : kListasTrabajo) (this->*l.dta).Close();
}

// The original refreshed a list up to three times (to learn its row count and redraw the grid);
// one run of the statement gives the same rows, and the bound grid reloads with it.
void Frm937::EnlazarLista(DataControl& dta, Grid& grd, const std::string& sql, const Params& params) {
    (void)grd;
    FuenteLista(dta, sql, params);
    dta.Refresh();
}

void Frm937::FuenteLista(DataControl& dta, const std::string& sql, const Params& params) {
    dta.SetDatabase(Base());
    dta.DatabaseName = run_.gsBaseDatos;
    dta.RecordSource = sql;
    dta.SetParameters(params);
}

std::string Frm937::PlanElegido() const {
    if (OptPlan(1).Value) return "1";
    if (OptPlan(2).Value) return "2";
    return {};
}

void Frm937::CargarBalance(const std::string& ruc) {
    const std::string plan = PlanElegido();
    SembrarBalance(run_, plan, BalanceGuardado{.ruc = ruc, .enviada = bHistorico, .correl = sCorrel});
    if (plan.empty()) return;
    EnlazarBalanceAPP();
    // The footers show the rows' totals; the result boxes their stored rows, typed or worked out,
    // and a box without one the result of the totals, as the chart's choice showed it.
    const ResultadoBalance r = PiesBalanceAPP();
    for (const auto& [casilla, texto] : {std::pair{240, &r.c240}, {241, &r.c241}, {242, &r.c242}, {243, &r.c243}})
        if (!cargadas_.contains(casilla)) txtValor(casilla).Text = *texto;
}

}  // namespace qz
