/*
 * Shows one of three catalogues from the table PARAM in a grid. The option in giOpcion picks a row
 * of kConsultas, which holds the query, the value of its one parameter and the captions. Form_Load
 * hands these to the data control Dta1, and the grid shows what Dta1 reads. An unknown option or
 * an empty result leaves the grid disabled, which Form_Activate checks before giving it the focus.
 */
#include "shell/FrmConsultas.h"

#include <array>

#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// The date of a tax-unit value is its code yyyymmdd written dd/mm/yyyy; the list runs in the
// descending order of that text (newest year first when every value applies from January 1).
// clang-format off
constexpr std::array<ConsultaCatalogo, 3> kConsultas{{
    {1, "Bancos",
     "SELECT mid(ARGUMENTO,1,2) AS codigo, mid(FUNCION,1,36) AS descrip FROM PARAM "
     "WHERE NUMERO = ? AND TRIM(ARGUMENTO) <> '00'",
     "004", "Código", "Descripción"},
    {2, "Paises",
     "SELECT mid(ARGUMENTO,1,4) AS codigo, mid(FUNCION,1,36) AS descrip FROM PARAM "
     "WHERE NUMERO = ? ORDER BY descrip COLLATE NOCASE",
     "976", "Código", "Descripción"},
    {3, "UIT",
     "SELECT concat(mid(ARGUMENTO,7,2), '/', mid(ARGUMENTO,5,2), '/', substr(ARGUMENTO,1,4)) AS codigo, "
     "val(mid(FUNCION,1,12)) AS descrip FROM PARAM WHERE NUMERO = ? ORDER BY codigo DESC",
     "404", "Fecha", "Valor"},
}};
// clang-format on

}  // namespace

// The result points into the constant table, so it stays valid for the whole run; nullptr means
// the option has no catalogue.
const ConsultaCatalogo* ConsultaDeOpcion(std::int16_t opcion) {
    for (const ConsultaCatalogo& c : kConsultas)
        if (c.opcion == opcion) return &c;
    return nullptr;
}

FrmConsultas::FrmConsultas(RunState& run) : Form("FrmConsultas"), run_(run) {
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    Add(Dta1, "Dta1").Visible = false;
    Dta1.RecordsetType = 2;
    Add(grdBancos, "grdBancos");
    // The columns are bound to the aliases codigo and descrip, so each query in the table must
    // name its two fields that way.
    grdBancos.AddColumn("Código", "codigo");
    grdBancos.AddColumn("Descripción", "descrip");
    grdBancos.SetDataSource(Dta1);
    Add(CmdSalir, "CmdSalir").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    CmdSalir.OnClick = [this] { CmdSalir_Click(); };
}

void FrmConsultas::Form_Load() {
    // The size is set before centring, because the position is worked out from Width and Height.
    Height = 4140;
    Width = 7065;
    CentraFormulario(run_, *this);
    BusyPointer reloj(run_.desktop);

    // Any other option leaves the grid empty and disabled.
    const ConsultaCatalogo* c = ConsultaDeOpcion(run_.giOpcion);
    if (c) {
        Caption = c->caption;
        grdBancos.Columns(0).Caption = c->columnaCodigo;
        grdBancos.Columns(1).Caption = c->columnaDescripcion;
        Dta1.RecordSource = c->sql;
        Dta1.DatabaseName = run_.gsBaseDatos;
        // The database and the parameter have to be in place before Refresh, since the query needs
        // both.
        Dta1.SetDatabase(BaseAbierta(run_));
        Dta1.SetParameters({Value(c->numero)});
        Dta1.Refresh();
    }
    // Testing c first keeps the recordset untouched when no query was set up.
    if (c && !Dta1.Recordset().Eof()) {
        // Going to the last row and back runs through the list once and leaves the first row
        // current before the grid is bound again.
        Dta1.Recordset().MoveLast();
        Dta1.Recordset().MoveFirst();
        Dta1.Moved();
    } else {
        grdBancos.Enabled = false;
    }
    grdBancos.ReBind();
}

void FrmConsultas::Form_Activate() {
    if (grdBancos.Enabled) grdBancos.SetFocus();
    HelpContextID = 1019;
}

void FrmConsultas::CmdSalir_Click() {
    // The data control is closed while the form is still loaded.
    Dta1.Close();
    Unload();
}

}  // namespace qz
