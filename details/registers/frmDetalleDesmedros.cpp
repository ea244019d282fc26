/*
 * Records one destruction of impaired goods, with two shapes of input that exclude each other: a
 * notary's document and name, or a court's identification. The choice in cboDestruccionEfectuada
 * drives the rest, since its Click handler clears and locks the boxes of the other shape, and the
 * rules, the new row's columns and the lookup branch on the same indicator. Form_Load fills both
 * lists before Cargar selects in them. For a new row, TomarCorrelativo must set sNumDesmedro
 * before the key methods read it. Once a row exists, its party is fixed and only the dates and the
 * amount are open.
 */
#include "details/registers/frmDetalleDesmedros.h"

#include <array>
#include <initializer_list>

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

constexpr FilaRegistro kFila{.clase = "frmDetalleDesmedros",
                             .titulo = "Registro de Detalle de Desmedros",
                             .tabla = kTablaF935Desmedros,
                             .ayuda = 1050};

// These codes are compared with what Indicador cuts from the end of the chosen item, so they must
// equal the trimmed text exactly.
constexpr std::string_view kNotario = "1";
constexpr std::string_view kJuezDePaz = "2";
// The notice dates the register takes: fixed, not derived from the period.
constexpr std::string_view kAvisoDesde = "01/12/2009";
constexpr std::string_view kAvisoHasta = "31/12/2010";
// Days the destruction must follow the notice by, counted as calendar days.
constexpr double kDiasDeAviso = 8;
// The number of a court row and the identification of a notary row fill key columns.
constexpr std::string_view kSinDocumento = "000000000000000";

// Each of these two texts serves two rules: the first for a notice that is no date or falls
// outside the fixed range, the second for a destruction that is no date or lies after today.
constexpr std::string_view kAvisoNoValido = "La fecha de comunicación previa a ZEVORA no es Válida.";
constexpr std::string_view kDestruccionNoValida = "La fecha de destrucción no es Válida.";

// False when nothing is chosen, because Indicador is then empty; the same holds for EsJuezDePaz,
// so neither group of rules applies in that state.
bool EsNotario(const frmDetalleDesmedros& f) {
    return f.Indicador() == kNotario;
}
bool EsJuezDePaz(const frmDetalleDesmedros& f) {
    return f.Indicador() == kJuezDePaz;
}
// The mask shows an underscore in each place not yet typed, so "12/0_/2010" is incomplete. InStr
// counts from 1 and gives 0 when there is none.
bool Incompleta(const MaskedEdit& caja) {
    return InStr(caja.Text.get(), "_") > 0;
}
// Catches a mask that is full but names no real day, such as 31/02/2010, for which FechaDeCaja
// gives no value.
bool NoEsFecha(const MaskedEdit& caja) {
    return !FechaDeCaja(caja.Text.get());
}
// The destruction fewer than 8 days after the notice (or before it).
bool SinPlazo(const frmDetalleDesmedros& f) {
    // Both results are dereferenced below without a test, so this rule must stay after the
    // NoEsFecha rules for the two boxes; an empty optional here would be undefined behaviour.
    const auto aviso = FechaDeCaja(f.mkeFecComZevora.Text.get());
    const auto destruccion = FechaDeCaja(f.mkeFecDestrucc.Text.get());
    // Serials count days, so the difference is in whole days. A notice of 01/12/2010 with a
    // destruction on 08/12/2010 gives 7 and fails; 09/12/2010 gives 8 and passes.
    return DateToSerial(*destruccion) - DateToSerial(*aviso) < kDiasDeAviso;
}

using Regla = ReglaRegistro<frmDetalleDesmedros>;
using F = const frmDetalleDesmedros&;
// Later rules lean on earlier ones: a box is tested for being filled before its content is judged,
// and both dates are proved readable before SinPlazo subtracts them. The notary and court rules
// each test the indicator first, because the boxes of the other shape are emptied and locked and
// would otherwise fail as missing.
constexpr std::array<Regla, 19> kReglas{{
    {.falla = [](F f) { return f.cboDestruccionEfectuada.ListIndex < 0; },
     .mensaje = "Debe seleccionar ante quien fue efectuada la destrucción.",
     .foco = "cboDestruccionEfectuada"},
    {.falla = [](F f) { return EsNotario(f) && f.cboTipoDocumento.ListIndex < 0; },
     .mensaje = "Debe seleccionar el tipo de documento.",
     .foco = "cboTipoDocumento"},
    {.falla = [](F f) { return EsNotario(f) && Trim(f.txtNumDoc.Text.get()).empty(); },
     .mensaje = "Registre el número de documento.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsNotario(f) && Trim(f.txtNombres.Text.get()).empty(); },
     .mensaje = "Registre los apellidos y nombres.",
     .foco = "txtNombres"},
    {.falla =
         [](F f) {
             // Val and DoubleToText take the leading zero off the code, so "06" reaches the number
             // check as "6".
             return EsNotario(f) &&
                    !ValidaNumeroDoc(f.Run(), DoubleToText(Val(f.TipoDocumento())), f.txtNumDoc.Text.get());
         },
     .mensaje = "El número de documento es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsNotario(f) && Val(f.TipoDocumento()) != 6; },
     .mensaje = "El tipo de documento debe ser RUC.",
     .foco = "cboTipoDocumento",
     .soloHabilitado = true},
    {.falla = [](F f) { return EsNotario(f) && !UtilDe(f.Run()).ValidaRUC(f.txtNumDoc.Text.get()); },
     .mensaje = "El número de RUC es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsNotario(f) && Trim(f.txtNumDoc.Text.get()) == f.sRuc; },
     .mensaje = "El número de RUC no debe ser igual al RUC del declarante.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsJuezDePaz(f) && Trim(f.txtJuzgado.Text.get()).empty(); },
     .mensaje = "Registre la identificación Juzgado de Paz.",
     .foco = "txtJuzgado"},
    {.falla =
         [](F f) {
             // Refuses an entry made of hyphens alone. Padded to 20 with "-", the text "---"
             // becomes twenty hyphens and fails, while "J-1" keeps its letter and digit and
             // passes. The 20 matches the box's MaxLength, so a full entry is compared at the same
             // width.
             return EsJuezDePaz(f) && UtilDe(f.Run()).RellenaCaracter(Trim(f.txtJuzgado.Text.get()), 20,
                                                                      "-") == std::string(20, '-');
         },
     .mensaje = "La identificación Juzgado de Paz es inválida.",
     .foco = "txtJuzgado"},
    {.falla = [](F f) { return Incompleta(f.mkeFecComZevora); },
     .mensaje = "Registre correctamente la fecha de comunicación previa a ZEVORA.",
     .foco = "mkeFecComZevora"},
    {.falla = [](F f) { return NoEsFecha(f.mkeFecComZevora); },
     .mensaje = kAvisoNoValido,
     .foco = "mkeFecComZevora"},
    {.falla =
         [](F f) {
             // The limits are the constants above, not the return's period: 30/11/2009 is a proper
             // date and gets past the rule before this one, but is refused here.
             return !UtilDe(f.Run()).ValidaFechaRango(f.mkeFecComZevora.Text.get(), kAvisoDesde, kAvisoHasta);
         },
     .mensaje = kAvisoNoValido,
     .foco = "mkeFecComZevora"},
    {.falla = [](F f) { return Incompleta(f.mkeFecDestrucc); },
     .mensaje = "Registre correctamente la fecha de destrucción.",
     .foco = "mkeFecDestrucc"},
    {.falla = [](F f) { return NoEsFecha(f.mkeFecDestrucc); },
     .mensaje = kDestruccionNoValida,
     .foco = "mkeFecDestrucc"},
    {.falla = [](F f) { return !FechaNoPosterior(f.mkeFecDestrucc.Text.get(), f.hoy()); },
     .mensaje = kDestruccionNoValida,
     .foco = "mkeFecDestrucc"},
    {.falla = SinPlazo,
     .mensaje =
         "La Fecha de Destrucción deberá ser MAYOR ó IGUAL a 8 días de la Fecha de comunicación previa a "
         "ZEVORA."},
    {.falla = [](F f) { return Trim(f.txtImporteDesmedro.Text.get()).empty(); },
     .mensaje = "Registre el importe del desmedro.",
     .foco = "txtImporteDesmedro"},
    {.falla = [](F f) { return Val(Trim(f.txtImporteDesmedro.Text.get())) == 0; },
     .mensaje = "El importe del desmedro debe ser mayor a 0.",
     .foco = "txtImporteDesmedro"},
}};

}  // namespace

frmDetalleDesmedros::frmDetalleDesmedros(RunState& run) : RegistroDetalle(run, kFila) {
    // The key of the row must be in these before the form loads. An empty sNumDesmedro stands for
    // a new row, and the others are read by Cargar to find the saved one.
    Publicar("iAccion", iAccion);
    Publicar("sIndDestrucc", sIndDestrucc);
    Publicar("sTipDocumento", sTipDocumento);
    Publicar("sNumDocumento", sNumDocumento);
    Publicar("sIndJuzPaz", sIndJuzPaz);
    Publicar("sNumDesmedro", sNumDesmedro);

    Add(fraDesmedro, "fraDesmedro").Caption = "Desmedro";
    fraDesmedro.Add(lblDestruccion, "lblDestruccion").Caption = "Destrucción efectuada ante :";
    fraDesmedro.Add(cboDestruccionEfectuada, "cboDestruccionEfectuada").Style = vbComboDropdownList;
    fraDesmedro.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento :";
    fraDesmedro.Add(cboTipoDocumento, "cboTipoDocumento").Style = vbComboDropdownList;
    fraDesmedro.Add(txtDescDoc, "txtDescDoc");
    Bloquear(txtDescDoc, true);
    // The description only echoes the type chosen, so the Tab key passes it by.
    txtDescDoc.TabStop = false;
    fraDesmedro.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraDesmedro.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraDesmedro.Add(lblNombres, "lblNombres").Caption = "Apellidos y Nombres :";
    fraDesmedro.Add(txtNombres, "txtNombres").MaxLength = 40;
    fraDesmedro.Add(lblJuzgado, "lblJuzgado").Caption = "Identificación Juzgado de Paz :";
    fraDesmedro.Add(txtJuzgado, "txtJuzgado").MaxLength = 20;
    fraDesmedro.Add(lblFecComZevora, "lblFecComZevora").Caption = "Fecha de Comunicación Previa a ZEVORA :";
    // Incompleta depends on this mask, since it finds missing digits by the placeholders the mask
    // leaves in the text.
    fraDesmedro.Add(mkeFecComZevora, "mkeFecComZevora").Mask = "##/##/####";
    fraDesmedro.Add(lblFecDestrucc, "lblFecDestrucc").Caption = "Fecha de Destrucción :";
    fraDesmedro.Add(mkeFecDestrucc, "mkeFecDestrucc").Mask = "##/##/####";
    fraDesmedro.Add(lblImporte, "lblImporte").Caption = "Importe del Desmedro en S/. :";
    fraDesmedro.Add(txtImporteDesmedro, "txtImporteDesmedro").MaxLength = 12;
    txtImporteDesmedro.Alignment = vbRightJustify;
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { Guardar(); };
    CmdCancelar.OnClick = [this] { Salir(); };
    cboDestruccionEfectuada.OnClick = [this] { cboDestruccionEfectuada_Click(); };
    cboTipoDocumento.OnClick = [this] { cboTipoDocumento_Click(); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    txtNombres.OnKeyPress = [this](int& k) { txtNombres_KeyPress(k); };
    txtJuzgado.OnKeyPress = [this](int& k) { txtJuzgado_KeyPress(k); };
    txtImporteDesmedro.OnKeyPress = [this](int& k) { txtImporteDesmedro_KeyPress(k); };
    DarRegla(txtNumDoc, ReglaNumeroDocumento(cboTipoDocumento), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtNombres, ReglaNombre(), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtJuzgado, ReglaNombreTexto(false), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtImporteDesmedro, ReglaImporte());
    // The dates are followed through Change and not KeyPress, so text set by the form's own code,
    // as in Cargar, also goes through CambioFecha.
    mkeFecComZevora.OnChange = [this] {
        CambioFecha(mkeFecComZevora, "La Fecha de comunicación previa a ZEVORA no es Válida.");
    };
    mkeFecDestrucc.OnChange = [this] {
        CambioFecha(mkeFecDestrucc, "La Fecha de destrucción no es Válida.");
    };
    // Typing is what the KeyPress handlers filter, so with pasting blocked these boxes take text
    // from the keyboard or from the form's own code.
    for (TextBox* c : {&txtNumDoc, &txtNombres, &txtJuzgado, &txtImporteDesmedro}) BloquearPegado(*c, true);
}

void frmDetalleDesmedros::Form_Load() {
    // Both lists must be filled before Cargar, which selects the saved indicator and type among
    // their items.
    LlenarTiposDoc(cboTipoDocumento, tipodoc::kUsoRegistros);
    CargaComboParametro(BaseAbierta(run_), cboDestruccionEfectuada, "839", "", 20, 1, true, false,
                        kOrdenCodigo);
    if (!sNumDesmedro.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

std::string frmDetalleDesmedros::Indicador() const {
    // Covers the empty list and the cleared choice, and keeps List from being asked for index -1.
    if (cboDestruccionEfectuada.ListIndex < 0) return {};
    // The code sits at the end of the item, after the shown text: an ending of nine blanks and "1"
    // gives "1" once trimmed.
    return Trim(qz::Right(cboDestruccionEfectuada.List(cboDestruccionEfectuada.ListIndex), 10));
}

std::string frmDetalleDesmedros::TipoDocumento() const {
    return CodigoTipoDoc(cboTipoDocumento);
}

// ---- the inputs ----------------------------------------------------------------------------

// A court row has no document; a notary's document is always a RUC, chosen and locked.
void frmDetalleDesmedros::cboDestruccionEfectuada_Click() {
    if (Indicador() == kJuezDePaz) {
        // The type, number and name are emptied before they are locked, so nothing entered earlier
        // for a notary stays in view on a court row.
        cboTipoDocumento.ListIndex = -1;
        Bloquear(cboTipoDocumento, true);
        for (TextBox* c : {&txtNumDoc, &txtNombres}) {
            c->Text = "";
            Bloquear(*c, true);
        }
        Bloquear(txtJuzgado, false);
        return;
    }
    // Reached for a notary and also when nothing is chosen, as after Limpiar. The lock a court
    // choice may have left is lifted before the type is set.
    Bloquear(cboTipoDocumento, false);
    // Looks for the item whose first two characters are "06". If the list has none, the selection
    // stays as it was and the rules on the document type decide.
    for (int i = 0; i < cboTipoDocumento.ListCount(); ++i)
        if (qz::Left(cboTipoDocumento.List(i), 2) == "06") {
            cboTipoDocumento.ListIndex = i;
            break;
        }
    // Disabled only after the RUC item is selected, so the user sees the type but cannot pick
    // another; the number and name are then opened for typing.
    cboTipoDocumento.Enabled = false;
    for (TextBox* c : {&txtNumDoc, &txtNombres}) Bloquear(*c, false);
    // Emptied before the lock, in step with ClaveNueva, which stores a blank court identification
    // for a notary.
    txtJuzgado.Text = "";
    Bloquear(txtJuzgado, true);
}

void frmDetalleDesmedros::cboTipoDocumento_Click() {
    // Runs for a choice by the user and for one made in code, so the description and the number
    // box stay in step when cboDestruccionEfectuada_Click selects the RUC item.
    ElegirTipoDoc(cboTipoDocumento, txtNumDoc, txtDescDoc);
    if (cboTipoDocumento.ListIndex < 0) txtNumDoc.MaxLength = 0;  // no type: no limit
}

void frmDetalleDesmedros::txtNumDoc_KeyPress(int& KeyAscii) {
    Filtrar(txtNumDoc, KeyAscii, true);
}

void frmDetalleDesmedros::txtNombres_KeyPress(int& KeyAscii) {
    Filtrar(txtNombres, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleDesmedros::txtJuzgado_KeyPress(int& KeyAscii) {
    Filtrar(txtJuzgado, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleDesmedros::txtImporteDesmedro_KeyPress(int& KeyAscii) {
    Filtrar(txtImporteDesmedro, KeyAscii);
    if (!bCargando) bCambio = true;
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleDesmedros::Valida() {
    // The rules read the controls, not the key properties, so what is judged is what the user
    // sees.
    return Validar<frmDetalleDesmedros>(*this, kReglas);
}

bool frmDetalleDesmedros::TomarCorrelativo() {
    // When no number can be had, the method reports false and leaves sNumDesmedro untouched. On
    // success the property takes the number as text, 7 becoming "7", and both ClaveDeEntradas and
    // ClaveNueva then use it, so they must be built afterwards.
    const std::optional<long> siguiente = SiguienteCorrelativo("num_corr_desm");
    if (!siguiente) return false;
    sNumDesmedro = std::to_string(*siguiente);
    return true;
}

ClaveFila frmDetalleDesmedros::ClaveDeEntradas() const {
    return {{"num_corr_desm", ComoNumero(sNumDesmedro)}};
}

ClaveFila frmDetalleDesmedros::ClaveNueva() const {
    // More than a lookup key: it also carries the columns that are set when a row is created, the
    // name and the court included. EscribirCampos leaves them out, so a later change cannot alter
    // who witnessed the destruction.
    ClaveFila clave{{"num_corr_desm", ComoNumero(sNumDesmedro)},
                    {"ind_destruccion", ComoNumero(Indicador())}};
    if (Indicador() == kNotario) {
        clave.emplace_back("tip_documento", ComoNumero(TipoDocumento()));
        clave.emplace_back("num_documento", Value(Trim(txtNumDoc.Text.get())));
        clave.emplace_back("des_ape_nom", Value(Trim(txtNombres.Text.get())));
        clave.emplace_back("id_juzg_paz", Value(""));
    } else {
        // Taken for whatever is not a notary; an empty choice is refused by the first rule of
        // kReglas. A court row thus holds type 0, the zero-filled number, a blank name and the
        // court's text.
        clave.emplace_back("tip_documento", Value(0));
        clave.emplace_back("num_documento", Value(kSinDocumento));
        clave.emplace_back("des_ape_nom", Value(""));
        clave.emplace_back("id_juzg_paz", Value(Trim(txtJuzgado.Text.get())));
    }
    return clave;
}

void frmDetalleDesmedros::EscribirCampos(Recordset& rs) const {
    // The conversions count on the rules of Valida having passed, since those refuse a mask with
    // gaps and a day that does not exist.
    rs["fec_com_zevora"] = ComoFecha(mkeFecComZevora.Text.get());
    rs["fec_destruccion"] = ComoFecha(mkeFecDestrucc.Text.get());
    rs["mto_desmedro"] = Value(ImporteEnDigitos(Trim(txtImporteDesmedro.Text.get())));
}

// Without bCargando: the dates filled mark bCambio; leaving asks only about what Grabar would
// change (HayCambios).
void frmDetalleDesmedros::Cargar() {
    // The lookup is narrower than ClaveDePropiedades: besides the correlative it asks for the
    // indicator and the notary's document or the court's identification. The properties must
    // therefore all agree with the saved row, or none is found.
    ClaveFila clave{{"num_corr_desm", ComoNumero(sNumDesmedro)},
                    {"ind_destruccion", ComoNumero(sIndDestrucc)}};
    if (sIndDestrucc == kNotario) {
        clave.emplace_back("tip_documento", ComoNumero(sTipDocumento));
        clave.emplace_back("num_documento", Value(sNumDocumento));
    } else {
        clave.emplace_back("id_juzg_paz", Value(sIndJuzPaz));
    }
    // When the read fails or finds no row, the inputs stay unfilled but the party's controls are
    // still locked below.
    if (std::optional<Recordset> rs = LeerFila(clave); rs && !rs->Eof()) {
        // The indicator goes first because its Click handler selects the RUC item and clears
        // boxes; run after the lines below, it would put that item over the saved type.
        UbicaComboCodigoFinal(cboDestruccionEfectuada, sIndDestrucc, 1);
        if (sIndDestrucc == kNotario) {
            // The stored 6 becomes "06" to match the start of an item. The type is set ahead of
            // the number because its Click handler hands txtNumDoc to ElegirTipoDoc.
            UbicaComboCodigo(cboTipoDocumento, FormatText(sTipDocumento, "00"), 2);
            txtNumDoc.Text = sNumDocumento;
            txtNombres.Text = rs->Fields("des_ape_nom").Text();
            txtJuzgado.Text = "";
        } else {
            txtNumDoc.Text = "";
            txtNombres.Text = "";
            txtJuzgado.Text = rs->Fields("id_juzg_paz").Text();
        }
        mkeFecComZevora.Text = CajaDeFecha(rs->Fields("fec_com_zevora"));
        mkeFecDestrucc.Text = CajaDeFecha(rs->Fields("fec_destruccion"));
        txtImporteDesmedro.Text = rs->Fields("mto_desmedro").Text();
    }
    // Comes last so that it overrides the unlocking done by the indicator's Click handler. The two
    // dates and the amount stay open, which are exactly the columns EscribirCampos writes.
    for (Control* c : std::initializer_list<Control*>{&cboDestruccionEfectuada, &cboTipoDocumento, &txtNumDoc,
                                                      &txtNombres, &txtJuzgado})
        Bloquear(*c, true);
}

void frmDetalleDesmedros::Limpiar() {
    // Tells the handlers that the changes below come from the form. sNumDesmedro is not reset
    // here; TomarCorrelativo replaces it when the next number is taken.
    bCargando = true;
    txtImporteDesmedro.Text = "";
    mkeFecComZevora.Text = std::string(kFechaVacia);
    mkeFecDestrucc.Text = std::string(kFechaVacia);
    txtJuzgado.Text = "";
    txtNumDoc.Text = "";
    txtNombres.Text = "";
    // Each list emptied as a user's choice would: RUC ends chosen and locked for a notary.
    cboTipoDocumento.ListIndex = -1;
    // Must follow the type's reset: this Click handler selects RUC again and disables that list.
    // In the reverse order the type would end at -1 in a disabled list, where the user could not
    // choose it.
    cboDestruccionEfectuada.ListIndex = -1;
    bCargando = false;
    // Cleared after the assignments, so that nothing they set off leaves the emptied form marked
    // as changed.
    bCambio = false;
}

}  // namespace qz
