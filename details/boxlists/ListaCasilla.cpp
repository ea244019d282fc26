/*
 * Shows the rows behind one box of a return, lets the user add, change or delete them, and hands
 * back their sum or count. A constant data row per list gives the table, columns, keys and total,
 * and the shared ListaCasilla code reads what it needs from it. Filtro and Valores build one
 * condition that the list query, the total and the delete all use, so the three work on the same
 * rows. Form_Load sets up the query, runs it through Requerir and then calls Totalizar. Nuevo and
 * Modificar open the entry form and query again afterwards, and Salir turns the total box into the
 * result before closing.
 */
#include "details/boxlists/ListaCasilla.h"

#include <algorithm>
#include <array>

#include "common/Tablas.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kFormatoSuma = "##,###,###,###,##0";
constexpr std::string_view kFormatoParentesis = "(###,###,###,##0)";
constexpr std::string_view kTituloError = "Error";

// ---- the three members ----------------------------------------------------------------------

constexpr ColumnaGrilla kOcultasDonaciones[] = {
    {"", "tip_doc_d"}, {"", "Doc_id_d"}, {"", "Periodo"}, {"", "Formulario"}, {"", "tip_documento"}};
// Modificar and Eliminar read the chosen row's cells by these field names, so a field named in the
// keys or the delete list must also be a grid column, captioned or hidden.
constexpr ColumnaGrilla kColumnasDonaciones[] = {
    {"RUC de la entidad beneficiaria", "num_documento"},
    {"Nombre o denominación de la entidad beneficiaria", "des_nom_razon"},
    {"Fecha de la Donación", "fec_donacion"},
    {"Monto de la Donación", "mto_donacion"},
    {"Tipo donación", "tip_donacion"},
};
// The entry form receives the keys in this order, so here the document number comes first, the
// date second and the donation type third.
constexpr ClaveLista kClavesDonaciones[] = {{ClaveEntrada::Texto, "num_documento"},
                                            {ClaveEntrada::Fecha, "fec_donacion"},
                                            {ClaveEntrada::Texto, "tip_donacion"}};
// Added to the return's own condition to single out the chosen row. The value of tip_documento
// comes from a hidden column.
constexpr std::string_view kBorradoDonaciones[] = {"tip_donacion", "tip_documento", "num_documento",
                                                   "fec_donacion"};

// Shared by the two lists that filter by box; the donations list has no casilla column.
constexpr ColumnaGrilla kOcultasCasilla[] = {
    {"", "tip_doc_d"}, {"", "Doc_id_d"}, {"", "Periodo"}, {"", "Formulario"}, {"", "casilla"}};
constexpr ColumnaGrilla kColumnasReorg[] = {
    {"Número de RUC", "nro_ruc"},
    {"Apellidos y Nombres / Razón social", "describe"},
};
// The leading {} is a Vacia key and goes out as an empty text. It keeps the count at two, the same
// as clavesNuevo, so the entry form gets as many keys for a new row as for an existing one.
constexpr ClaveLista kClavesReorg[] = {{}, {ClaveEntrada::Texto, "nro_ruc"}};
constexpr std::string_view kBorradoReorg[] = {"nro_ruc"};

constexpr ColumnaGrilla kColumnasFuenteExt[] = {
    {"Nombre del País", "cod_pais"},
    {"Monto del Impuesto", "mto_impuesto"},
};
constexpr ClaveLista kClavesFuenteExt[] = {{}, {ClaveEntrada::Texto, "cod_pais"}};
constexpr std::string_view kBorradoFuenteExt[] = {"cod_pais"};

// The empty casilla leaves the box out of the filter, so all the return's rows in this table are
// listed and summed.
constexpr FilaListaCasilla kDonaciones{.clase = "frmListDetDonaciones",
                                       .titulo = "Detalle Casilla 227 - Detalle de Donaciones",
                                       .marco = "Registro Detalle de Donaciones",
                                       .tabla = kTablaF951Donac,
                                       .casilla = {},
                                       .ocultas = kOcultasDonaciones,
                                       .columnas = kColumnasDonaciones,
                                       .columnaCodigo = "tip_donacion",
                                       .catalogo = "860",
                                       .largoCodigo = 19,
                                       .cajaTotal = "txtTotalDonaciones",
                                       .etiquetaTotal = "Total Monto Donaciones :",
                                       .importe = "mto_donacion",
                                       .devolucion = Devolucion::Suma,
                                       .limite = 50,
                                       .entrada = "frmDetalleDonaciones",
                                       .clavesNuevo = 3,
                                       .claves = kClavesDonaciones,
                                       .borrado = kBorradoDonaciones,
                                       .mantienePosicion = true,
                                       .ayuda = 1043};

// The business name, then the surnames and names, each blank-separated; Null joins as "".
constexpr std::string_view kSeleccionReorg =
    "tip_doc_d, doc_id_d, periodo, formulario, casilla, nro_ruc, ifnull(des_razon, '') || "
    "ifnull(des_ape_pat, '') || ' ' || ifnull(des_ape_mat, '') || ' ' || ifnull(des_nombres, '') AS describe";

// No importe is given, so Totalizar counts the grid's rows, and Cuenta hands that count back as it
// stands.
constexpr FilaListaCasilla kReorganizacion{.clase = "frmListaDetEmpReorg",
                                           .titulo = "Detalle de Reorganización de Empresas",
                                           .marco = "Empresas Registradas",
                                           .tabla = kTablaF943Reoemp,
                                           .casilla = "278",
                                           .seleccion = kSeleccionReorg,
                                           .ocultas = kOcultasCasilla,
                                           .columnas = kColumnasReorg,
                                           .cajaTotal = "TxtTotalEmpresas",
                                           .etiquetaTotal = "Total de Empresas Registradas :",
                                           .devolucion = Devolucion::Cuenta,
                                           .entrada = "frmDetEmpresasReorg",
                                           .clavesNuevo = 2,
                                           .claves = kClavesReorg,
                                           .borrado = kBorradoReorg,
                                           .ayuda = 1043};

// The sum goes back in parentheses: a total box of "1,500" becomes "(1,500)". With
// dobleClicHistorico a row can still be opened when the buttons are disabled.
constexpr FilaListaCasilla kFuenteExtranjera{
    .clase = "frmLstDetFuenteExt",
    .titulo = "Detalle Casilla 123 - Crédito por Impuesto a la Renta de Fuente Extranjera",
    .marco = "Registro Detalle Fuente Extranjera",
    .tabla = kTablaF935Rtafteext,
    .casilla = "123",
    .ocultas = kOcultasCasilla,
    .columnas = kColumnasFuenteExt,
    .columnaCodigo = "cod_pais",
    .catalogo = "976",
    .largoCodigo = 45,
    .cajaTotal = "TxtTotalEmpresas",
    .etiquetaTotal = "Total Monto del Impuesto :",
    .importe = "mto_impuesto",
    .devolucion = Devolucion::Parentesis,
    .entrada = "frmDetalleFuenteExt",
    .clavesNuevo = 2,
    .claves = kClavesFuenteExt,
    .borrado = kBorradoFuenteExt,
    .mantienePosicion = true,
    .dobleClicHistorico = true,
    .ayuda = 1032};

// A total box's text as its number: "1,500" is 1500.
double NumeroDeCaja(std::string texto) {
    // Val stops at the first character it cannot read, so with the comma left in "1,500" would
    // give 1.
    std::erase(texto, ',');
    return Val(texto);
}

}  // namespace

// The base class keeps only a reference to the data row, so the row must outlive the form; these
// namespace constants do.
frmListDetDonaciones::frmListDetDonaciones(RunState& run) : ListaCasilla(run, kDonaciones) {}
frmListaDetEmpReorg::frmListaDetEmpReorg(RunState& run) : ListaCasilla(run, kReorganizacion) {}
frmLstDetFuenteExt::frmLstDetFuenteExt(RunState& run) : ListaCasilla(run, kFuenteExtranjera) {}

// ---- the frame --------------------------------------------------------------------------------

ListaCasilla::ListaCasilla(RunState& run, const FilaListaCasilla& fila)
    : FormaPublica(std::string(fila.clase)), run_(run), fila_(fila) {
    Publicar("sRuc", sRuc);
    Publicar("iAccion", iAccion);
    Publicar("bHistorico", bHistorico);
    Publicar("sCorrel", sCorrel);
    // With Caja the caller reads the total box itself, so no sTotal is published for it.
    if (fila.devolucion != Devolucion::Caja) Publicar("sTotal", sTotal);

    Caption = std::string(fila.titulo);
    DialogoFijo(*this);
    Width = 11250;  // the grid's captioned columns side by side
    Height = 5400;
    Add(fraDetalle, "fraDetalle").Caption = std::string(fila.marco);
    AgregarLista(fraDetalle, dtaDatos, "dtaDatos", grdDetalleCasilla, "grdDetalleCasilla");
    // The hidden columns go in first, which makes column 0 a key column. Elegida relies on this
    // when it tests whether a row is chosen.
    AgregarColumnas(grdDetalleCasilla, fila.ocultas, false);
    AgregarColumnas(grdDetalleCasilla, fila.columnas);
    fraDetalle.Add(lblDesTot, "lblDesTot").Caption = std::string(fila.etiquetaTotal);
    // The box takes its name from the data row, so each list has its total under its own control
    // name.
    fraDetalle.Add(txtTotal, std::string(fila.cajaTotal));
    txtTotal.Enabled = false;
    txtTotal.Alignment = vbRightJustify;
    txtTotal.BackColor = vbButtonFace;
    AgregarBotonesLista(*this, cmdAccion);
    Add(cmdAccion, 3).Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &ListaCasilla::cmdAccion_Click);
    grdDetalleCasilla.OnDblClick = [this] { grdDetalleCasilla_DblClick(); };
}

// Each "?" added here needs its value at the same place in Valores: the return first, then the
// box, then the member's Condiciones. For box 278 the text is the return's condition followed by "
// AND casilla = ?". Change both methods together.
std::string ListaCasilla::Filtro() const {
    std::string donde = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario).donde;
    if (!Casilla().empty()) donde += " AND casilla = ?";
    for (const auto& c : Condiciones()) donde += " AND " + std::string(c.first) + " = ?";
    return donde;
}

Params ListaCasilla::Valores() const {
    Params p = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario).valores;
    // Skipped under the same test as in Filtro; otherwise the values after it would slip to the
    // wrong "?".
    if (const std::string casilla = Casilla(); !casilla.empty()) p.emplace_back(casilla);
    for (const auto& c : Condiciones()) p.push_back(c.second);
    return p;
}

void ListaCasilla::ErrorBase(const DbError& e) {
    run_.desktop->MsgBox("Error Número : " + std::to_string(e.Number()) + "\n" + e.what(),
                         vbCritical + vbOKOnly, Caption.get());
}

void ListaCasilla::Form_Load() {
    dtaDatos.SetDatabase(BaseAbierta(run_));
    dtaDatos.DatabaseName = run_.gsBaseDatos;
    dtaDatos.RecordSource =
        "SELECT " + std::string(fila_.seleccion) + " FROM " + TablaTrabajo(fila_.tabla) + Filtro();
    // The parameters must be in place before Requerir, which runs the query.
    dtaDatos.SetParameters(Valores());
    Requerir();
    // If the catalogue cannot be loaded, the error is shown and the form still goes on to its
    // total and buttons.
    try {
        if (!fila_.columnaCodigo.empty())
            CargaValoresParametro(BaseAbierta(run_), grdDetalleCasilla, fila_.columnaCodigo, fila_.catalogo,
                                  fila_.inicioCodigo, fila_.largoCodigo, true, fila_.marcaCodigo);
    } catch (const DbError& e) {
        ErrorBase(e);
    }
    Totalizar();
    // A historic return can only be looked at: New, Modify and Delete are disabled and Salir stays
    // usable.
    if (bHistorico)
        for (int i : {0, 1, 2}) cmdAccion(i).Enabled = false;
    HelpContextID = fila_.ayuda;
}

// A failed query is reported and leaves the method before a row is set.
void ListaCasilla::Requerir(int fila) {
    try {
        dtaDatos.Refresh();
    } catch (const DbError& e) {
        ErrorBase(e);
        return;
    }
    const int filas = grdDetalleCasilla.RowCount();
    // If row 4 was current and only 4 rows remain, 4 < 4 fails and row 0 becomes current. An empty
    // list sets no row.
    if (filas > 0) grdDetalleCasilla.SetRow(fila < filas ? fila : 0);
}

// Without an importe the rows in the grid are counted, so the list must have been queried first.
// Otherwise the database sums the column under the list's own filter, whatever the grid holds. If
// that query fails, the box keeps its earlier text.
void ListaCasilla::Totalizar() {
    if (fila_.importe.empty()) {
        txtTotal.Text = std::to_string(grdDetalleCasilla.RowCount());
        return;
    }
    try {
        const Value suma =
            BaseAbierta(run_).Scalar("SELECT sum(val(" + std::string(fila_.importe) + ")) AS total FROM " +
                                         TablaTrabajo(fila_.tabla) + Filtro(),
                                     Valores());
        // A sum over no rows is Null in SQL and leaves the box empty instead of showing 0. Rows of
        // 1000 and 500 show "1,500".
        txtTotal.Text =
            suma.IsNull() || suma.IsEmpty() ? std::string() : FormatNumber(suma.ToDouble(), kFormatoSuma);
    } catch (const DbError& e) {
        ErrorBase(e);
    }
}

// Does not query again: it moves to a row already in the grid and refreshes the total. Callers
// that may have changed rows call Requerir first.
void ListaCasilla::AlDia(int fila) {
    const int filas = grdDetalleCasilla.RowCount();
    if (filas > 0) grdDetalleCasilla.SetRow(fila < filas ? fila : 0);
    Totalizar();
}

bool ListaCasilla::ConFilas(std::string_view mensaje) {
    if (grdDetalleCasilla.RowCount() > 0) return true;
    UtilDe(run_).MuestraMensaje(mensaje, kTituloError);
    return false;
}

bool ListaCasilla::Elegida(std::string_view mensaje) {
    // Column 0 is the first hidden key, so an empty text there is taken as no row chosen.
    if (!grdDetalleCasilla.Columns(0).CellValue().Text().empty()) return true;
    UtilDe(run_).MuestraMensaje(mensaje, kTituloError);
    return false;
}

// `accion` is 1 for a new row and 2 for a change. bHistorico goes along, so the entry form is told
// when the return is historic.
void ListaCasilla::AbrirEntrada(int accion, const std::vector<Value>& claves) {
    AbrirDetalle(run_, sRuc, static_cast<std::int16_t>(accion), fila_.entrada, TotalEntrada(), "", bHistorico,
                 sCorrel, claves);
}

// ---- the buttons ------------------------------------------------------------------------------

void ListaCasilla::cmdAccion_Click(int Index) {
    switch (Index) {
        case 0:
            Nuevo();
            break;
        case 1:
            Modificar();
            break;
        case 2:
            Eliminar();
            break;
        case 3:
            Salir();
            break;
    }
}

void ListaCasilla::Nuevo() {
    const int filas = grdDetalleCasilla.RowCount();
    // With a limit of 50, the 50th row can still be added from 49, and at 50 the entry form no
    // longer opens. A limit of 0 switches the test off.
    if (fila_.limite > 0 && filas >= fila_.limite) {
        run_.desktop->MsgBox(" Solo deben registrarse las " + std::to_string(fila_.limite) +
                                 " principales donaciones. Estan registradas  " + std::to_string(filas),
                             vbCritical, Caption.get());
    } else {
        AbrirEntrada(1, ClavesNuevo());
        // Runs once the entry form call has returned, so that a row saved there appears in the
        // list.
        Requerir();
    }
    AlDia();
}

std::vector<Value> ListaCasilla::ClavesNuevo() const {
    // A count of 2 gives two empty texts, which stand in the places that Modificar fills from the
    // row.
    return std::vector<Value>(static_cast<std::size_t>(fila_.clavesNuevo), Value(""));
}

void ListaCasilla::Modificar() {
    if (!ConFilas("No existen datos para modificar.")) {
        AlDia();
        return;
    }
    // Nothing has changed at this point, so the list is left as it is.
    if (!Elegida("Tiene que seleccionar el registro a modificar.")) return;
    // Read before the entry form opens, because Requerir sets the current row anew.
    const int posicion = grdDetalleCasilla.Row();
    std::vector<Value> claves;
    // The order of fila_.claves is the order in which the entry form receives the keys. A Vacia
    // entry still adds its empty text, so the keys after it keep their places.
    for (const ClaveLista& c : fila_.claves) {
        if (c.tipo == ClaveEntrada::Vacia) {
            claves.emplace_back("");
            continue;
        }
        const Value v = grdDetalleCasilla.Columns(c.campo).CellValue();
        // A date goes out as dd/mm/yyyy text, and a Null in the other kinds of key becomes an
        // empty text.
        claves.emplace_back(c.tipo == ClaveEntrada::Fecha ? CajaDeFecha(v)
                            : v.IsNull()                  ? std::string()
                                                          : v.Text());
    }
    // A member's extra keys are appended, so the places of the row's keys do not move.
    ClavesAdicionales(claves);
    AbrirEntrada(2, claves);
    // A list with mantienePosicion returns to the row it opened, say row 4; the others go back to
    // the first. Both calls below need the same row, since AlDia sets it again.
    const int fila = fila_.mantienePosicion ? posicion : 0;
    Requerir(fila);
    AlDia(fila);
}

void ListaCasilla::Eliminar() {
    if (!ConFilas("No existen datos para eliminar.")) {
        AlDia();
        return;
    }
    if (!Elegida("Tiene que seleccionar registro a eliminar.")) return;
    if (run_.desktop->MsgBox("¿ Esta seguro de eliminar el registro ? ", vbYesNo + vbQuestion,
                             Caption.get()) == vbYes) {
        // Starts from the condition that covers the whole list; the borrado columns narrow it to
        // the chosen row. Without them every row shown would be deleted. For box 278 " AND nro_ruc
        // = ?" is added.
        std::string sql = "DELETE FROM " + TablaTrabajo(fila_.tabla) + Filtro();
        Params p = Valores();
        for (std::string_view campo : fila_.borrado) {
            sql += " AND " + std::string(campo) + " = ?";
            // Pushed in the same pass as its "?", which keeps text and values in step.
            p.push_back(grdDetalleCasilla.Columns(campo).CellValue());
        }
        EjecutarSQL(run_, sql, p);
        Requerir();
    }
    // Reached after a No as well, so the first row becomes current either way.
    AlDia();
}

// Sets sTotal according to the data row. "1,500" goes back as "1,500" for Suma and "(1,500)" for
// Parentesis, while Cuenta passes the text unchanged. An empty box gives an empty sTotal, so a
// list without rows is not reported as 0.
void ListaCasilla::Salir() {
    const std::string total = txtTotal.Text;
    switch (fila_.devolucion) {
        case Devolucion::Suma:
            sTotal = total.empty() ? std::string() : FormatNumber(NumeroDeCaja(total), kFormatoSuma);
            break;
        case Devolucion::Parentesis:
            sTotal = total.empty() ? std::string() : FormatNumber(NumeroDeCaja(total), kFormatoParentesis);
            break;
        case Devolucion::Cuenta:
            sTotal = total;
            break;
        // sTotal is left alone here. The total box is the result, so it is worked out once more
        // before the form closes.
        case Devolucion::Caja:
            // The rows as they are now.
            Totalizar();
            break;
    }
    Unload();
}

void ListaCasilla::grdDetalleCasilla_DblClick() {
    // Modificar can be reached without its button, so a double click needs its own test for a
    // historic return.
    if (bHistorico && !fila_.dobleClicHistorico) return;
    Modificar();
}

}  // namespace qz
