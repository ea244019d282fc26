/*
 * Adds the asset's value and the date of its disuse to the dialog that RegistroInformeTecnico
 * provides, and moves both between the controls and one table row. The constructor hands kFila to
 * the base, extends the base's frame and ties the events to the handlers below. ValidaPropias runs
 * the rule table over the two inputs, while CargarPropias, LimpiarPropias and EscribirPropias
 * fill, empty and store them. The edit handlers share the base's bCargando and bCambio flags.
 */
#include "details/registers/frmDetalleDesuso.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr std::string_view kFechaIncompleta = "Registre correctamente la fecha .";
constexpr std::string_view kFechaRegistrada = "La fecha registrada no es Válida.";

constexpr FilaInforme kFila{.registro = {.clase = "frmDetalleDesuso",
                                         .titulo = "Registro de Detalle de Desuso u Obsolescencia ",
                                         .tabla = kTablaF943Desuso,
                                         .ayuda = 1050},
                            .catalogo = "848",
                            .largoDescripcion = 170,
                            .anchoLista = 96,
                            .marco = "",
                            .etiqueta = "Tipo de activo:",
                            .sinCodigo = "Debe seleccionar el tipo de activo.",
                            .fechaNoValida = "La Fecha registrada no es Válida.",
                            .fechaFueraDeRango = kFechaRegistrada,
                            .sinColegiatura = "Debe registrar el número de colegiatura."};

// The disuse lies in the tax year 2010, whatever the period of the return.
constexpr std::string_view kDesusoDesde = "01/01/2010";
constexpr std::string_view kDesusoHasta = "31/12/2010";

using Regla = ReglaRegistro<frmDetalleDesuso>;
using F = const frmDetalleDesuso&;
// The date is tested from form to meaning: blanks left in the mask, no real date, outside the
// year, later than today. The amount is tested for empty before zero, so a blank box has its own
// message. A new rule needs the array size raised as well; a size larger than the list would leave
// an entry without a test.
constexpr std::array<Regla, 6> kReglas{{
    {.falla = [](F f) { return f.FechaIncompleta(f.mkeFecDesuso); },
     .mensaje = kFechaIncompleta,
     .foco = "mkeFecDesuso"},
    {.falla = [](F f) { return f.FechaNoValida(f.mkeFecDesuso); },
     .mensaje = "La registrada Fecha no es Válida.",
     .foco = "mkeFecDesuso"},
    {.falla = [](F f) { return f.FechaFueraDeRango(f.mkeFecDesuso, kDesusoDesde, kDesusoHasta); },
     .mensaje = kFechaRegistrada,
     .foco = "mkeFecDesuso"},
    {.falla = [](F f) { return f.FechaPosterior(f.mkeFecDesuso); },
     .mensaje = "La fecha del desuso u obsolescencia no puede ser mayor a la fecha actual",
     .foco = "mkeFecDesuso"},
    {.falla = [](F f) { return f.ImporteVacio(f.txtBien); },
     .mensaje = "Registre el valor del bien a la fecha de retiro.",
     .foco = "txtBien"},
    {.falla = [](F f) { return f.ImporteCero(f.txtBien); },
     .mensaje = "El valor del bien a la fecha de retiro debe ser mayor a 0.",
     .foco = "txtBien"},
}};

}  // namespace

frmDetalleDesuso::frmDetalleDesuso(RunState& run) : RegistroInformeTecnico(run, kFila) {
    Publicar("stipActivo", stipActivo);

    // A fixed single border with a taskbar entry, centred on its owner.
    BorderStyle = 1;
    ShowInTaskbar = true;
    StartUpPosition = 1;
    cboInformeElabPor.FontName = "Courier New";
    cboInformeElabPor.FontSize = 8.25;
    txtNumInforme.Alignment = vbRightJustify;
    fraDetalle.Add(lblBien, "lblBien").Caption = "Valor del bien  a la fecha del retiro :";
    // The limit counts the decimal point too: 999999999.99 has twelve characters and just fits.
    fraDetalle.Add(txtBien, "txtBien").MaxLength = 12;
    txtBien.Alignment = vbRightJustify;
    fraDetalle.Add(lblFecDesuso, "lblFecDesuso").Caption = "Fecha del desuso u obsolecencia :";
    fraDetalle.Add(mkeFecDesuso, "mkeFecDesuso").Mask = "##/##/####";
    DeclararBotones();

    // The lambdas hold this, so the form must stay at one address for as long as its controls can
    // raise events.
    txtDesNomRazon.OnKeyPress = [this](int& k) { txtDesNomRazon_KeyPress(k); };
    txtBien.OnKeyPress = [this](int& k) { txtBien_KeyPress(k); };
    DarRegla(txtDesNomRazon, ReglaNombreTexto(true), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtBien, ReglaImporte());
    BloquearPegado(txtBien, true);
    mkeFecDesuso.OnChange = [this] { mkeFecDesuso_Change(); };
    mkeFecDesuso.OnKeyPress = [this](int& k) { mkeFecDesuso_KeyPress(k); };
}

// KeyAscii is a reference so that the filter can change the key. bCambio is raised whatever the
// filter leaves in it, except while bCargando is set.
void frmDetalleDesuso::txtDesNomRazon_KeyPress(int& KeyAscii) {
    Filtrar(txtDesNomRazon, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleDesuso::txtBien_KeyPress(int& KeyAscii) {
    Importe_KeyPress(txtBien, KeyAscii);
}

void frmDetalleDesuso::mkeFecDesuso_Change() {
    CambioFecha(mkeFecDesuso);
}

// Borrows the handler of the report date, so both date boxes treat keys alike; a change there
// reaches this box too.
void frmDetalleDesuso::mkeFecDesuso_KeyPress(int& KeyAscii) {
    mkeFecInfTecnico_KeyPress(KeyAscii);
}

bool frmDetalleDesuso::ValidaPropias() {
    return Validar<frmDetalleDesuso>(*this, kReglas);
}

void frmDetalleDesuso::CargarPropias(const Recordset& rs) {
    txtBien.Text = rs.Fields("mto_bien").Text();
    mkeFecDesuso.Text = CajaDeFecha(rs.Fields("fec_desuso"));
}

void frmDetalleDesuso::LimpiarPropias() {
    // The masked box is reset to the blank date text, not to an empty string.
    mkeFecDesuso.Text = std::string(kFechaVacia);
    txtBien.Text = "";
}

// Sets just the two columns this form adds; storing the recordset is left to the caller.
void frmDetalleDesuso::EscribirPropias(Recordset& rs) const {
    rs["fec_desuso"] = ComoFecha(mkeFecDesuso.Text.get());
    rs["mto_bien"] = Value(TextoImporte(txtBien));
}

}  // namespace qz
