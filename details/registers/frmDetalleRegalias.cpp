/*
 * Lets the user add or change one royalty, identified by document type, document number and
 * contract date. Unlike the technical report forms, it builds its whole set of controls itself on
 * top of RegistroDetalle. Form_Load fills the type list and, when a document number was set
 * beforehand, calls Cargar to show that row and close its key inputs. On saving, Valida runs the
 * rule table, the Clave methods name the row and EscribirCampos fills the remaining columns.
 * bCargando and bCambio, shared with the base, tell filling from editing.
 */
#include "details/registers/frmDetalleRegalias.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaRegistro kFila{.clase = "frmDetalleRegalias",
                             .titulo = "Registro de Detalle de Regalías a Beneficiarios Domiciliados",
                             .tabla = kTablaF935Regalias,
                             .ayuda = 1053};

// The contract dates the register takes: fixed, not derived from the period.
constexpr std::string_view kDesde = "01/01/1900";
constexpr std::string_view kHasta = "31/12/2010";

// Compares as a number, so "06" from the list and a plain "6" both count. With no type chosen the
// text is empty, Val gives 0 and the answer is false.
bool EsRuc(const frmDetalleRegalias& f) {
    return Val(f.TipoDocumento()) == 6;
}

using Regla = ReglaRegistro<frmDetalleRegalias>;
using F = const frmDetalleRegalias&;
// Order matters here: the type is required before the number, because the number's checks depend
// on the type. The two RUC rules apply to type 6 alone and come after the general check of the
// number. The empty amount stands before the zero amount, as Val turns blank text into 0 and both
// tests would hold for it.
constexpr std::array<Regla, 10> kReglas{{
    {.falla = [](F f) { return InStr(f.mkeFecContrato.Text.get(), "_") > 0; },
     .mensaje = "Registre correctamente la fecha .",
     .foco = "mkeFecContrato"},
    {.falla =
         [](F f) {
             // The range is tested just for text that already reads as a date; the || stops before
             // it otherwise.
             const std::string fecha = f.mkeFecContrato.Text;
             return !FechaDeCaja(fecha) || !UtilDe(f.Run()).ValidaFechaRango(fecha, kDesde, kHasta);
         },
     .mensaje = "La fecha registrada no es Válida.",
     .foco = "mkeFecContrato"},
    {.falla = [](F f) { return f.TipoDocumento().empty(); },
     .mensaje = "Debe seleccionar el tipo de documento.",
     .foco = "cboTipoDoc"},
    {.falla = [](F f) { return Trim(f.txtNumDoc.Text.get()).empty(); },
     .mensaje = "Registre el número de documento.",
     .foco = "txtNumDoc"},
    {.falla =
         [](F f) {
             // Val followed by DoubleToText drops the leading zero, so "06" is passed as "6".
             return !ValidaNumeroDoc(f.Run(), DoubleToText(Val(f.TipoDocumento())), f.txtNumDoc.Text.get());
         },
     .mensaje = "El número de documento es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && !UtilDe(f.Run()).ValidaRUC(f.txtNumDoc.Text.get()); },
     .mensaje = "El número de RUC es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && f.txtNumDoc.Text.get() == f.sRuc; },
     .mensaje = "El número de RUC no puede ser igual al del declarante.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return Trim(f.txtNomBeneficiario.Text.get()).empty(); },
     .mensaje = "Registre el nombre del beneficiario.",
     .foco = "txtNomBeneficiario"},
    {.falla = [](F f) { return Trim(f.txtMontoDevengado.Text.get()).empty(); },
     .mensaje = "Registre el monto devengado.",
     .foco = "txtMontoDevengado"},
    {.falla = [](F f) { return Val(f.txtMontoDevengado.Text.get()) == 0; },
     .mensaje = "El monto devengado debe ser mayor a 0.",
     .foco = "txtMontoDevengado"},
}};

}  // namespace

frmDetalleRegalias::frmDetalleRegalias(RunState& run) : RegistroDetalle(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sTipDocumento", sTipDocumento);
    Publicar("sNumDocumento", sNumDocumento);
    Publicar("sFechaContrato", sFechaContrato);

    Add(fraRegalia, "fraRegalia").Caption = "Regalía a Beneficiario Domiciliado";
    fraRegalia.Add(lblFecContrato, "lblFecContrato").Caption = "Fecha de Contrato :";
    fraRegalia.Add(mkeFecContrato, "mkeFecContrato").Mask = "##/##/####";
    fraRegalia.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento :";
    fraRegalia.Add(cboTipoDoc, "cboTipoDoc").Style = vbComboDropdownList;
    fraRegalia.Add(txtDescDoc, "txtDescDoc");
    // Shows the description of the chosen type and takes no typing.
    Bloquear(txtDescDoc, true);
    fraRegalia.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraRegalia.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraRegalia.Add(lblNomBeneficiario, "lblNomBeneficiario").Caption = "Nombre Beneficiario Domiciliado :";
    fraRegalia.Add(txtNomBeneficiario, "txtNomBeneficiario").MaxLength = 40;
    fraRegalia.Add(lblMontoDevengado, "lblMontoDevengado").Caption = "Monto Devengado (S/.) :";
    fraRegalia.Add(txtMontoDevengado, "txtMontoDevengado").MaxLength = 12;
    txtMontoDevengado.Alignment = vbRightJustify;
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { Guardar(); };
    CmdCancelar.OnClick = [this] { Salir(); };
    cboTipoDoc.OnClick = [this] { cboTipoDoc_Click(); };
    mkeFecContrato.OnChange = [this] { CambioFecha(mkeFecContrato); };
    mkeFecContrato.OnKeyPress = [this](int& k) { mkeFecContrato_KeyPress(k); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    txtNomBeneficiario.OnKeyPress = [this](int& k) { txtNomBeneficiario_KeyPress(k); };
    txtMontoDevengado.OnKeyPress = [this](int& k) { txtMontoDevengado_KeyPress(k); };
    // The rule is given the combo and not a code, because the list is still empty when the
    // constructor runs.
    DarRegla(txtNumDoc, ReglaNumeroDocumento(cboTipoDoc), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtNomBeneficiario, ReglaNombre(), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtMontoDevengado, ReglaImporte());
    for (TextBox* c : {&txtNumDoc, &txtNomBeneficiario, &txtMontoDevengado}) BloquearPegado(*c, true);
}

// The list must be filled before Cargar, which looks up the stored type in it. What decides on
// loading is sNumDocumento, not iAccion, so the key properties have to be set before the form
// loads.
void frmDetalleRegalias::Form_Load() {
    LlenarTiposDoc(cboTipoDoc, tipodoc::kUsoRegistros);
    if (!sNumDocumento.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

std::string frmDetalleRegalias::TipoDocumento() const {
    return CodigoTipoDoc(cboTipoDoc);
}

// ---- the inputs ----------------------------------------------------------------------------

void frmDetalleRegalias::cboTipoDoc_Click() {
    ElegirTipoDoc(cboTipoDoc, txtNumDoc, txtDescDoc);
}

// Enter moves on as Tab does.
void frmDetalleRegalias::mkeFecContrato_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab();
}

void frmDetalleRegalias::txtNumDoc_KeyPress(int& KeyAscii) {
    Filtrar(txtNumDoc, KeyAscii, true);
}

// bCambio goes up even for a key the filter refuses, but not while bCargando is set.
void frmDetalleRegalias::txtNomBeneficiario_KeyPress(int& KeyAscii) {
    Filtrar(txtNomBeneficiario, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleRegalias::txtMontoDevengado_KeyPress(int& KeyAscii) {
    Filtrar(txtMontoDevengado, KeyAscii);
    if (!bCargando) bCambio = true;
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleRegalias::Valida() {
    return Validar<frmDetalleRegalias>(*this, kReglas);
}

// The contract date is part of the key, so one beneficiary with contracts of 01/03/2009 and
// 15/07/2010 has two separate rows. ClaveNueva returns this same key for a row being added.
ClaveFila frmDetalleRegalias::ClaveDeEntradas() const {
    return {{"tip_documento", ComoNumero(TipoDocumento())},
            {"num_documento", Value(Trim(txtNumDoc.Text.get()))},
            {"fec_contrato", ComoFecha(mkeFecContrato.Text.get())}};
}

// Names the row as it was when the dialog was opened, from the properties and not from the inputs.
// Its columns must stay the same as those of ClaveDeEntradas.
ClaveFila frmDetalleRegalias::ClaveDePropiedades() const {
    return {{"tip_documento", ComoNumero(sTipDocumento)},
            {"num_documento", Value(sNumDocumento)},
            {"fec_contrato", ComoFecha(sFechaContrato)}};
}

// Covers the two columns outside the key. The name is trimmed, and the amount goes through
// ImporteEnDigitos instead of being stored as shown.
void frmDetalleRegalias::EscribirCampos(Recordset& rs) const {
    rs["des_ape_nom"] = Value(Trim(txtNomBeneficiario.Text.get()));
    rs["mto_regalia"] = Value(ImporteEnDigitos(txtMontoDevengado.Text.get()));
}

// Without bCargando: the date filled marks bCambio; leaving asks only about what Grabar would
// change (HayCambios).
void frmDetalleRegalias::Cargar() {
    // A failed read and a key that matches no row both skip the filling.
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        mkeFecContrato.Text = CajaDeFecha(rs->Fields("fec_contrato"));
        // The list's codes have two digits, so a type of "6" is looked up as "06". The type is set
        // before the number because its click handler hands txtNumDoc to ElegirTipoDoc.
        UbicaComboCodigo(cboTipoDoc, FormatText(sTipDocumento, "00"), 2);
        txtNumDoc.Text = sNumDocumento;
        txtNomBeneficiario.Text = rs->Fields("des_ape_nom").Text();
        txtMontoDevengado.Text = rs->Fields("mto_regalia").Text();
    }
    // The three key inputs are closed in both cases, row found or not, so the key typed cannot
    // drift from the key of the row being changed.
    for (Control* c : std::initializer_list<Control*>{&mkeFecContrato, &cboTipoDoc, &txtNumDoc})
        Bloquear(*c, true);
}

// bCargando covers the emptying. bCambio is lowered after the controls are set, since filling the
// date marks a change, and before bCargando ends.
void frmDetalleRegalias::Limpiar() {
    bCargando = true;
    mkeFecContrato.Text = std::string(kFechaVacia);
    cboTipoDoc.ListIndex = -1;
    txtNumDoc.Text = "";
    txtNomBeneficiario.Text = "";
    txtMontoDevengado.Text = "";
    bCambio = false;
    bCargando = false;
}

}  // namespace qz
