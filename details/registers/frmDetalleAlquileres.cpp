/*
 * Lets the user enter or change one landlord of a return, working with the register base class.
 * The constructor builds the controls and ties each event to a handler, and Form_Load then fills
 * the type list and, when a key was given, loads the saved row. Typing passes through per-box key
 * rules and raises bCambio, while bCargando keeps the form's own filling from counting as a
 * change. Valida runs an ordered rule table over the inputs, and the key and field methods turn
 * those inputs into column values for the base class.
 */
#include "details/registers/frmDetalleAlquileres.h"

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

constexpr FilaRegistro kFila{.clase = "frmDetalleAlquileres",
                             .titulo = "Registro de Detalle de Alquileres",
                             .tabla = kTablaF935Alquiler,
                             .ayuda = 1031};

constexpr std::string_view kTipoInvalido = "Tipo de Documento Inválido";
constexpr std::string_view kNumeroInvalido = "Número de Documento Inválido";
// The type's name and what follows it, shown beside the list.
constexpr int kLargoDescripcion = 65;

// The list's code is compared as two-character text, so "6", the form in which the table keeps the
// type, would not match here.
bool EsRuc(const frmDetalleAlquileres& f) {
    return f.TipoDocumento() == "06";
}

using Regla = ReglaRegistro<frmDetalleAlquileres>;
using F = const frmDetalleAlquileres&;
// Order matters: an empty number and a missing type are tested before ValidaNumeroDoc, which needs
// both, and the two RUC rules follow the general number check. A blank amount has its own message
// ahead of the zero test because Val turns blank text into 0 and would report it as zero.
constexpr std::array<Regla, 8> kReglas{{
    {.falla = [](F f) { return Trim(f.txtNumDoc.Text.get()).empty(); },
     .mensaje = kNumeroInvalido,
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.TipoDocumento().empty(); },
     .mensaje = kTipoInvalido,
     .foco = "CmbTipDoc245"},
    {.falla = [](F f) { return !ValidaNumeroDoc(f.Run(), f.TipoDocumento(), f.txtNumDoc.Text.get()); },
     .mensaje = kNumeroInvalido,
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && !UtilDe(f.Run()).ValidaRUC(f.txtNumDoc.Text.get()); },
     .mensaje = "Número de RUC es Invalido",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && Trim(f.txtNumDoc.Text.get()) == f.sRuc; },
     .mensaje = "No puede registrar alquiler con el número de RUC del declarante",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return Trim(f.txtNombresAlquiler.Text.get()).empty(); },
     .mensaje = "Ingrese Nombres o Razón Social",
     .foco = "txtNombresAlquiler"},
    {.falla = [](F f) { return Trim(f.txtMontoAnual.Text.get()).empty(); },
     .mensaje = "Debe ingresar el monto anual del alquiler",
     .foco = "txtMontoAnual"},
    {.falla = [](F f) { return Val(f.txtMontoAnual.Text.get()) == 0; },
     .mensaje = "El monto anual del alquiler debe ser mayor a 0.",
     .foco = "txtMontoAnual"},
}};

}  // namespace

frmDetalleAlquileres::frmDetalleAlquileres(RunState& run) : RegistroDetalle(run, kFila) {
    // These must hold their values before the form loads, since Form_Load looks at sNumDoc to tell
    // a new row from a change, and Cargar builds the lookup from both key parts.
    Publicar("iAccion", iAccion);
    Publicar("sTipoDoc", sTipoDoc);
    Publicar("sNumDoc", sNumDoc);
    StartUpPosition = 1;  // centred on its owner

    Add(fraAlquiler, "fraAlquiler").Caption = "Alquiler";
    fraAlquiler.Add(lblNombres, "lblNombres").Caption =
        "Apellidos y nombres, denominación o razón social de la persona que le alquila  o sub-alquila el "
        "bien "
        "mueble o inmueble :";
    fraAlquiler.Add(txtNombresAlquiler, "txtNombresAlquiler").MaxLength = 40;
    fraAlquiler.Add(lblDocumento, "lblDocumento").Caption =
        "Documento de identidad de la persona que le alquila el bien :";
    fraAlquiler.Add(lblTipo, "lblTipo").Caption = "Tipo :";
    fraAlquiler.Add(CmbTipDoc245, "CmbTipDoc245").Style = vbComboDropdownList;
    fraAlquiler.Add(lblDescTipo, "lblDescTipo").Caption = "Descripción del  Tipo de Documento :";
    fraAlquiler.Add(txtDescDoc, "txtDescDoc");
    // Locked because its text follows from the type chosen in the list and is not an input of its
    // own; EscribirCampos does not store it.
    Bloquear(txtDescDoc, true);
    fraAlquiler.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraAlquiler.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraAlquiler.Add(lblMontoAnual, "lblMontoAnual").Caption = "Monto  anual del alquiler (S/.) :";
    fraAlquiler.Add(txtMontoAnual, "txtMontoAnual").MaxLength = 12;
    txtMontoAnual.Alignment = vbRightJustify;
    Add(CmdGrabar, "CmdGrabar").Caption = "Aceptar";
    Add(cmdCancelar, "cmdCancelar").Caption = "Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { Guardar(); };
    cmdCancelar.OnClick = [this] { Salir(); };
    CmbTipDoc245.OnClick = [this] { CmbTipDoc245_Click(); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    txtNombresAlquiler.OnKeyPress = [this](int& k) { txtNombresAlquiler_KeyPress(k); };
    txtNombresAlquiler.OnLostFocus = [this] { txtNombresAlquiler_LostFocus(); };
    txtMontoAnual.OnKeyPress = [this](int& k) { txtMontoAnual_KeyPress(k); };
    // The number: digits, or letters and digits, as the type chosen says; none without a type.
    DarRegla(
        txtNumDoc,
        [this](int KeyAscii, const std::string&) -> int {
            // Returning 0 drops the key. Testing the type first also keeps the List call below
            // from being asked for index -1, and the one-byte test lets the key fit the 16-bit
            // cast.
            if (TipoDocumento().empty() || !Util::TeclaDeUnByte(KeyAscii)) return 0;
            const Util& util = UtilDe(run_);
            const std::string item = CmbTipDoc245.List(CmbTipDoc245.ListIndex);
            auto tecla = static_cast<std::int16_t>(KeyAscii);
            // Mid counts from 1, so this reads the 71st character of the chosen item. A "5" there
            // admits digits alone; another value admits letters and digits. With "5", the key "A"
            // is refused and "7" is kept.
            tecla = Mid(item, 71, 1) == "5" ? util.FiltraNumero(tecla, false, false, false)
                                            : util.FiltraAlfanumerico(tecla, false, false);
            // Letters are raised to upper case in the text itself, so the number checked and saved
            // matches what the box shows.
            return util.ConvierteMayuscula(tecla);
        },
        TextEditControl::ShownAs::UpperCase);
    DarRegla(txtNombresAlquiler, ReglaNombreTexto(true), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtMontoAnual, ReglaImporte());
    // The KeyPress handlers are what mark bCambio, so text pasted from a menu would enter without
    // counting as a change.
    for (TextBox* c : {&txtNombresAlquiler, &txtNumDoc, &txtMontoAnual}) BloquearPegado(*c, true);
}

void frmDetalleAlquileres::Form_Load() {
    // The list has to be filled before Cargar, which looks for the saved type among its items.
    LlenarTipos();
    if (!sNumDoc.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

void frmDetalleAlquileres::LlenarTipos() {
    LlenarTiposDoc(CmbTipDoc245, tipodoc::kUsoRegistros);
}

std::string frmDetalleAlquileres::TipoDocumento() const {
    return CodigoTipoDoc(CmbTipDoc245);
}

// ---- the inputs ----------------------------------------------------------------------------

void frmDetalleAlquileres::CmbTipDoc245_Click() {
    // Done before the bCargando test so that the description and the number box follow the type
    // during a load too. Only the move of the focus and the change mark are kept for a choice by
    // the user.
    ElegirTipoDoc(CmbTipDoc245, txtNumDoc, txtDescDoc, kLargoDescripcion);
    if (bCargando) return;
    txtNumDoc.SetFocus();
    bCambio = true;
}

void frmDetalleAlquileres::txtNumDoc_KeyPress(int& KeyAscii) {
    // Without a type there is no telling which characters are allowed, so the key is cancelled and
    // the user is sent to the list first.
    if (TipoDocumento().empty()) {
        Mensaje(kTipoInvalido);
        KeyAscii = 0;
        CmbTipDoc245.SetFocus();
        return;
    }
    Filtrar(txtNumDoc, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleAlquileres::txtNombresAlquiler_KeyPress(int& KeyAscii) {
    Filtrar(txtNombresAlquiler, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleAlquileres::txtNombresAlquiler_LostFocus() {
    // EscribirCampos stores this box as it stands, so outer blanks are taken off when the user
    // leaves it.
    txtNombresAlquiler.Text = Trim(txtNombresAlquiler.Text.get());
}

void frmDetalleAlquileres::txtMontoAnual_KeyPress(int& KeyAscii) {
    Filtrar(txtMontoAnual, KeyAscii);
    if (!bCargando) bCambio = true;
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleAlquileres::Valida() {
    return Validar<frmDetalleAlquileres>(*this, kReglas);
}

ClaveFila frmDetalleAlquileres::ClaveDeEntradas() const {
    // The type becomes a number, "06" giving 6 as in the table, while the document number stays
    // text and keeps any leading zeros.
    return {{"tipo_doc", ComoNumero(TipoDocumento())}, {"nro_doc", Value(txtNumDoc.Text.get())}};
}

ClaveFila frmDetalleAlquileres::ClaveDePropiedades() const {
    // Same columns as ClaveDeEntradas, but taken from the key the form was opened with, since the
    // inputs are still empty when Cargar needs it.
    return {{"tipo_doc", ComoNumero(sTipoDoc)}, {"nro_doc", Value(sNumDoc)}};
}

void frmDetalleAlquileres::EscribirCampos(Recordset& rs) const {
    // Only the columns outside the key are written here; the type and number come from the key
    // methods.
    rs["des_nom_razon"] = Value(txtNombresAlquiler.Text.get());
    rs["mto_alquiler"] = Value(ImporteEnDigitos(txtMontoAnual.Text.get()));
}

// Wholly under bCargando: a loaded row counts as unchanged.
void frmDetalleAlquileres::Cargar() {
    bCargando = true;
    // A failed read or a missing row leaves the inputs unfilled, yet the key controls below are
    // locked all the same.
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        // The stored type has no leading zero, so 6 is formatted as "06" to match the first two
        // characters of an item.
        UbicaComboCodigo(CmbTipDoc245, FormatText(sTipoDoc, "00"), 2);
        txtNumDoc.Text = sNumDoc;
        txtNombresAlquiler.Text = rs->Fields("des_nom_razon").Text();
        txtMontoAnual.Text = rs->Fields("mto_alquiler").Text();
    }
    // The names and the amount stay open, but the key is fixed: changing it here would point the
    // save at another landlord's row.
    Bloquear(txtNumDoc, true);
    Bloquear(CmbTipDoc245, true);
    bCargando = false;
}

void frmDetalleAlquileres::Limpiar() {
    // Held while the boxes are emptied so that a Click raised by the list neither moves the focus
    // nor marks a change. The key properties sTipoDoc and sNumDoc are left as they were.
    bCargando = true;
    LlenarTipos();
    txtDescDoc.Text = "";
    txtNumDoc.Text = "";
    txtNombresAlquiler.Text = "";
    txtMontoAnual.Text = "";
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
