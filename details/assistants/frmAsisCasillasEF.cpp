/*
 * Configures the shared list frame for the documents of one box and adds an import button to it.
 * The constant row kFila tells ListaCasilla which table, columns and keys to use, while the box
 * itself comes at run time from sCasilla, which the opener must set before load. Form_Load puts
 * the box into the titles and then lets the base load the list. Clicks arrive at cmdAccion_Click,
 * which keeps the import for itself and passes the other buttons to the base.
 */
#include "details/assistants/frmAsisCasillasEF.h"

#include <algorithm>
#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "shell/Parametros.h"

namespace qz {

namespace {

constexpr ColumnaGrilla kOcultas[] = {
    {"", "Tip_doc_d"}, {"", "Doc_id_d"}, {"", "Periodo"}, {"", "Formulario"}, {"", "casilla"}};
constexpr ColumnaGrilla kColumnas[] = {
    {"Tipo de Documento", "tipo_doc"},
    {"Número de documento", "nro_doc"},
    {"Nombre o Razón Social", "des_nom_razon"},
    {"Saldo al 31/12/2010", "saldo"},
};
// The order matches ClavesNuevo, which gives the box followed by an empty type and an empty number
// for a new document.
constexpr ClaveLista kClaves[] = {
    {ClaveEntrada::Texto, "casilla"}, {ClaveEntrada::Codigo, "tipo_doc"}, {ClaveEntrada::Texto, "nro_doc"}};
constexpr std::string_view kBorrado[] = {"tipo_doc", "nro_doc"};

constexpr FilaListaCasilla kFila{.clase = "frmAsisCasillasEF",
                                 .titulo = "Asistente de la Casilla",
                                 .marco = "Detalle de la Casilla",
                                 .tabla = kTablaF935Casef,
                                 .casilla = {},
                                 .ocultas = kOcultas,
                                 .columnas = kColumnas,
                                 .columnaCodigo = "tipo_doc",
                                 .catalogo = tipodoc::kCatalogo,
                                 .inicioCodigo = 32,
                                 .largoCodigo = 10,
                                 .marcaCodigo = tipodoc::kUsoCasillasEF,
                                 .cajaTotal = kCajaTotal,
                                 .etiquetaTotal = "Total Casilla :",
                                 .importe = "saldo",
                                 .devolucion = Devolucion::Caja,
                                 .entrada = "frasiscasillasefing",
                                 .claves = kClaves,
                                 .borrado = kBorrado,
                                 .mantienePosicion = true};

// The final 0 keeps a zero balance visible as 0; 1234567 shows as 1,234,567.
constexpr std::string_view kFormatoSaldo = "##,###,###,###,##0";

// Help topics: the asset boxes of each chart have their own.
constexpr std::array kActivoPlan1{"301", "303", "304"};
constexpr std::array kActivoPlan2{"361", "362", "364", "365", "367"};

}  // namespace

frmAsisCasillasEF::frmAsisCasillasEF(RunState& run) : ListaCasilla(run, kFila) {
    Publicar("sCasilla", sCasilla);
    Publicar("sTitulo", sTitulo);
    fraDetalle.Add(lblTitulo, "lblTitulo");
    lblDesTot.Alignment = vbRightJustify;
    grdDetalleCasilla.Columns("saldo").NumberFormat = std::string(kFormatoSaldo);
    Add(cmdAccion, 4).Caption = "&Importar";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmAsisCasillasEF::cmdAccion_Click);
}

void frmAsisCasillasEF::Form_Load() {
    Caption = "Asistente de la Casilla " + sCasilla;
    lblTitulo.Caption = sTitulo;
    lblDesTot.Caption = "Total Casilla " + sCasilla + " : ";
    ListaCasilla::Form_Load();
    // Importing would write to the box's documents, so it is disabled for a historical return.
    if (bHistorico) cmdAccion(4).Enabled = false;
    HelpContextID = Ayuda();
}

void frmAsisCasillasEF::Form_Activate() {
    HelpContextID = Ayuda();
}

int frmAsisCasillasEF::Ayuda() const {
    auto es = [this](const auto& casillas) {
        return std::find(casillas.begin(), casillas.end(), sCasilla) != casillas.end();
    };
    // The same box can lead to different topics: 303 gives 1035 under chart 1 but 1056 under any
    // other, where 362 gives 1055.
    if (Run().gsPlanCuentas == "1") return es(kActivoPlan1) ? 1035 : 1040;
    return es(kActivoPlan2) ? 1055 : 1056;
}

void frmAsisCasillasEF::cmdAccion_Click(int Index) {
    switch (Index) {
        case 4:
            Importar();
            break;
        default:
            ListaCasilla::cmdAccion_Click(Index);
    }
}

void frmAsisCasillasEF::Importar() {
    // The box is the only key handed to the import, as the type and number of each document are
    // not known beforehand. The list is requeried afterwards whatever the outcome, since no result
    // is checked.
    AbrirDetalle(Run(), sRuc, 0, "frasiscasillasefimp", "", "", bHistorico, sCorrel, {Value(sCasilla)});
    Requerir();
    AlDia();
}

}  // namespace qz
