/*
 * Builds the dialog that the three lists share and runs their queries. A DialogoLista supplies the
 * texts, extra columns and buttons, and the form keeps a reference to it, so it must outlive the
 * form. The derived constructor has to call AgregarBotones, which binds the grid and sets datos_,
 * before anything calls Consultar. From then on, Consultar fills the grid, VolverAFila restores
 * the row held in posicion_, and the grid's events reach the derived list through virtual methods.
 */
#include "declarations/ListaDeclaraciones.h"

#include <algorithm>
#include <array>

#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr ColumnaLista kColumnasGuardadas[] = {{.titulo = "", .campo = "ESTADO"}};
constexpr std::string_view kBotonesGuardadas[] = {"&Modificar", "&Salir"};

// The order fixes the column numbers: these follow the four key columns, so NORDEN is column 4 and
// CORREL column 7, as the kCelda constants expect.
constexpr std::array<ColumnaLista, 4> kColumnasEnviadas = {
    {{.titulo = "N. Orden", .campo = "NORDEN"},
     {.titulo = "Fecha Env.", .campo = "FEC_ENV", .formato = "dd/mm/yyyy"},
     {.titulo = "Control", .campo = "CONTROL"},
     {.titulo = "Correl", .campo = "CORREL"}}};
constexpr std::string_view kBotonesEnviadas[] = {"&Registrar", "&Salir", "&Visualizar"};

// The print chooser shows the sent lists' columns with two shorter captions.
constexpr std::array<ColumnaLista, 4> kColumnasImpresion = [] {
    // Starting from a copy keeps the fields, the date format and the order equal to the sent
    // list's, so the same cell constants serve both.
    std::array<ColumnaLista, 4> c = kColumnasEnviadas;
    c[0].titulo = "N.Orden";
    c[3].titulo = "Corr";
    return c;
}();
constexpr std::string_view kBotonesImpresion[] = {"&Preliminar", "&Imprimir", "&Salir"};

}  // namespace

// The extern declarations in the header give these constants external linkage; constexpr alone
// would keep them local to this file and the lists could not link to them.
constexpr DialogoLista kListaGuardadas{.titulo = "Actualizar Declaraciones",
                                       .marco = "Declaraciones Registradas",
                                       .indicacion = "Seleccione la Declaración que desea actualizar :",
                                       .columnas = kColumnasGuardadas,
                                       .botones = kBotonesGuardadas,
                                       .datos = "DtaNew"};
constexpr DialogoLista kListaEnviadas{.titulo = "Declaraciones Enviadas",
                                      .marco = "Declaraciones Enviadas",
                                      .indicacion = "Seleccione la Declaración :",
                                      .columnas = kColumnasEnviadas,
                                      .botones = kBotonesEnviadas,
                                      .datos = "DtaNew",
                                      .error = MostrarErrorEnviadas};
constexpr DialogoLista kListaImpresion{.titulo = "Imprimir Declaraciones Enviadas",
                                       .marco = "Declaraciones Enviadas",
                                       .indicacion = "Seleccione la Declaración que desea imprimir :",
                                       .columnas = kColumnasImpresion,
                                       .botones = kBotonesImpresion,
                                       .datos = "Dta1"};

ListaDeclaraciones::ListaDeclaraciones(std::string nombre, RunState& run, const DialogoLista& dialogo)
    : FormaPublica(std::move(nombre)), run_(run), dialogo_(dialogo) {
    Caption = std::string(dialogo.titulo);
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;

    Add(Frame1, "Frame1").Caption = std::string(dialogo.marco);
    Frame1.Add(Label1, 0).Caption = std::string(dialogo.indicacion);
    Frame1.Add(grdContrib, "grdContrib");
    // The four key columns are added in the order of kCeldaRuc to kCeldaFormulario, 0 to 3; moving
    // one would make every CeldaActual call read the wrong cell.
    grdContrib.AddColumn("RUC", "DOC_ID_D");
    grdContrib.AddColumn("Razón Social", "NOMBRE");
    grdContrib.AddColumn("Periodo", "PERIODO");
    grdContrib.AddColumn("Formulario", "FORMULARIO");
    for (const ColumnaLista& c : dialogo.columnas)
        grdContrib.AddColumn(std::string(c.titulo), std::string(c.campo)).NumberFormat =
            std::string(c.formato);

    // The virtual handlers are called from lambdas, when the event fires; called directly here,
    // they would run before the derived list exists. Each lambda holds this, so the form must stay
    // at its address.
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    grdContrib.OnDblClick = [this] { grdContrib_DblClick(); };
    grdContrib.OnKeyPress = [this](int& k) { grdContrib_KeyPress(k); };
    grdContrib.OnRowColChange = [this](int r, int c) { grdContrib_RowColChange(r, c); };
}

void ListaDeclaraciones::AgregarBotones(ControlArray<CommandButton>& botones, DataControl& datos) {
    // A button's Index is its position in botones, and the click handlers switch on it: "&Salir"
    // is 1 in the saved and sent lists but 2 in the print chooser.
    for (std::size_t i = 0; i < dialogo_.botones.size(); ++i)
        Add(botones, static_cast<int>(i)).Caption = std::string(dialogo_.botones[i]);
    Add(datos, std::string(dialogo_.datos)).Visible = false;
    datos.RecordsetType = 2;
    grdContrib.SetDataSource(datos);
    // The control is a member of the derived form; only its address is kept, for Consultar.
    datos_ = &datos;
}

void ListaDeclaraciones::Consultar(const ConsultaDeLista& consulta) {
    Params p;
    // ConsultaLista receives p along with the query parts, so p may be moved into the control only
    // after this call. Refresh comes last, once text, parameters and database are all set.
    datos_->RecordSource = ConsultaLista(run_, consulta.campos, consulta.tabla, consulta.orden, p);
    datos_->SetParameters(std::move(p));
    datos_->DatabaseName = run_.gsBaseDatos;
    datos_->SetDatabase(BaseAbierta(run_));
    datos_->Refresh();
}

void ListaDeclaraciones::VolverAFila() {
    // Clamps to the last row when the list has shrunk: with posicion_ 7 and 7 rows left, row 6
    // becomes current. An empty list is left as it is.
    if (grdContrib.RowCount() > 0)
        grdContrib.SetRow(static_cast<int>(std::min<long>(posicion_, grdContrib.RowCount() - 1)));
}

void ListaDeclaraciones::grdContrib_KeyPress(int& KeyAscii) {
    // 13 is the Enter key's character code; other keys pass through unchanged.
    if (KeyAscii == 13) grdContrib_DblClick();
}

void ListaDeclaraciones::grdContrib_RowColChange(int /*LastRow*/, int /*LastCol*/) {
    // A list disabled while another form is open must not overwrite the status bar when its rows
    // move.
    if (!Enabled) return;
    MuestraBarraEstado(run_, CeldaActual(grdContrib, kCeldaRuc), CeldaActual(grdContrib, kCeldaRazon),
                       run_.gsPeriodo, run_.gsFormulario);
}

}  // namespace qz
