/*
 * Builds a data entry form around a technical report, checks what is typed and turns it into a row
 * key plus column values. The constructor adds and wires the shared controls; Form_Load then fills
 * the two lists and, when sNumDocumento is set, calls Cargar to bring back the stored row. Saving
 * goes through Guardar, for which this class overrides the key builders, Valida and
 * EscribirCampos. A derived form joins in through virtual hooks such as ValidaPropias,
 * CargarPropias and EscribirPropias, which run after the shared part. Texts and list settings come
 * from the FilaInforme held in informe_.
 */
#include "details/registers/RegistroInformeTecnico.h"

#include <array>
#include <initializer_list>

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

// Compared as text with TipoDocumento(), so the leading zero matters: "6" would not match and both
// RUC rules would be skipped.
constexpr std::string_view kTipoRuc = "06";

}  // namespace

// informe_ keeps a reference to fila, not a copy, so the object passed in must outlive the form;
// Form_Load and Valida still read it long after construction.
RegistroInformeTecnico::RegistroInformeTecnico(RunState& run, const FilaInforme& fila)
    : RegistroDetalle(run, fila.registro), informe_(fila) {
    Publicar("iAccion", iAccion);
    Publicar("sNumInfTecnico", sNumInfTecnico);
    Publicar("sTipDocumento", sTipDocumento);
    Publicar("sNumDocumento", sNumDocumento);

    // The names given to the controls here are the ones Valida repeats as text in foco. Renaming
    // an input means changing both places, and the compiler will not notice a mismatch.
    Add(fraDetalle, "fraDetalle").Caption = std::string(fila.marco);
    fraDetalle.Add(lblInformeElabPor, "lblInformeElabPor").Caption = std::string(fila.etiqueta);
    fraDetalle.Add(cboInformeElabPor, "cboInformeElabPor").Style = vbComboDropdownList;
    fraDetalle.Add(lblNumInforme, "lblNumInforme").Caption = "N° de Informe Técnico :";
    fraDetalle.Add(txtNumInforme, "txtNumInforme").MaxLength = 15;
    fraDetalle.Add(lblFecInfTecnico, "lblFecInfTecnico").Caption = "Fecha de Informe Técnico :";
    fraDetalle.Add(mkeFecInfTecnico, "mkeFecInfTecnico").Mask = "##/##/####";
    fraDetalle.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento :";
    fraDetalle.Add(cboTipoDoc, "cboTipoDoc").Style = vbComboDropdownList;
    fraDetalle.Add(txtDescDoc, "txtDescDoc");
    Bloquear(txtDescDoc, true);
    fraDetalle.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraDetalle.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraDetalle.Add(lblDesNomRazon, "lblDesNomRazon").Caption = "Apellidos y nombres / Razón Social :";
    fraDetalle.Add(txtDesNomRazon, "txtDesNomRazon").MaxLength = 40;
    fraDetalle.Add(lblNumColegiatura, "lblNumColegiatura").Caption = "Nro. Colegiatura :";
    fraDetalle.Add(txtNumColegiatura, "txtNumColegiatura").MaxLength = 15;

    OnLoad = Cargado([this] { Form_Load(); });
    cboTipoDoc.OnClick = [this] { cboTipoDoc_Click(); };
    mkeFecInfTecnico.OnChange = [this] { mkeFecInfTecnico_Change(); };
    mkeFecInfTecnico.OnKeyPress = [this](int& k) { mkeFecInfTecnico_KeyPress(k); };
    txtNumInforme.OnKeyPress = [this](int& k) { txtNumInforme_KeyPress(k); };
    txtNumColegiatura.OnKeyPress = [this](int& k) { txtNumColegiatura_KeyPress(k); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    DarRegla(txtNumInforme, ReglaCodigo(false), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtNumColegiatura, ReglaCodigo(false), TextEditControl::ShownAs::UpperCase);
    // The rule receives the combo itself rather than a code, because the document type is not yet
    // chosen when the constructor runs.
    DarRegla(txtNumDoc, ReglaNumeroDocumento(cboTipoDoc), TextEditControl::ShownAs::UpperCase);
    for (TextBox* c : {&txtNumInforme, &txtNumDoc, &txtDesNomRazon, &txtNumColegiatura})
        BloquearPegado(*c, true);
}

// The constructor does not call this, so a derived form has to; otherwise the two buttons are
// neither added nor wired to their handlers.
void RegistroInformeTecnico::DeclararBotones() {
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

void RegistroInformeTecnico::Form_Load() {
    // Both lists are filled before Cargar runs, because Cargar selects the stored codes among
    // their items and would find nothing in an empty list.
    LlenarTiposDoc(cboTipoDoc, tipodoc::kUsoRegistros);
    CargaComboParametro(BaseAbierta(run_), cboInformeElabPor, informe_.catalogo, "",
                        static_cast<std::int16_t>(informe_.largoDescripcion), 1, true, false, kOrdenCodigo);
    if (informe_.anchoLista > 0) AjustarAnchoCombo(*this, cboInformeElabPor, informe_.anchoLista);
    // A stored row is named by its document number; the save decides by iAccion.
    if (!sNumDocumento.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

void RegistroInformeTecnico::CmdGrabar_Click() {
    Guardar();
}

void RegistroInformeTecnico::CmdCancelar_Click() {
    Salir();
}

// ---- the inputs ----------------------------------------------------------------------------

std::string RegistroInformeTecnico::Codigo() const {
    // The code sits in the last ten characters of the item, padded with blanks: an item ending in
    // eight blanks and "01" gives "01". Description text reaching into those ten characters would
    // become part of the code.
    return Trim(qz::Right(cboInformeElabPor.List(cboInformeElabPor.ListIndex), 10));
}

std::string RegistroInformeTecnico::TipoDocumento() const {
    return CodigoTipoDoc(cboTipoDoc);
}

void RegistroInformeTecnico::cboTipoDoc_Click() {
    ElegirTipoDoc(cboTipoDoc, txtNumDoc, txtDescDoc);
}

void RegistroInformeTecnico::mkeFecInfTecnico_Change() {
    // A date put back by Cargar passes through here as well as one typed by the user, so loading a
    // row can leave bCambio set.
    CambioFecha(mkeFecInfTecnico);
}

void RegistroInformeTecnico::mkeFecInfTecnico_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab();
}

void RegistroInformeTecnico::txtNumInforme_KeyPress(int& KeyAscii) {
    Filtrar(txtNumInforme, KeyAscii);
}

void RegistroInformeTecnico::txtNumColegiatura_KeyPress(int& KeyAscii) {
    Filtrar(txtNumColegiatura, KeyAscii);
}

void RegistroInformeTecnico::txtNumDoc_KeyPress(int& KeyAscii) {
    Filtrar(txtNumDoc, KeyAscii, true);
}

void RegistroInformeTecnico::Importe_KeyPress(const TextEditControl& caja, int& KeyAscii) {
    Filtrar(caja, KeyAscii);
    // While bCargando is up the form is being filled or emptied by code, and that must not count
    // as a change by the user.
    if (!bCargando) bCambio = true;
}

// ---- the shared rules ----------------------------------------------------------------------

bool RegistroInformeTecnico::NumeroInformeVacio() const {
    return Trim(txtNumInforme.Text.get()).empty();
}

bool RegistroInformeTecnico::NumeroInformeSoloGuiones() const {
    // Pads the number to 20 characters with dashes and compares it with 20 dashes: "---" becomes
    // all dashes and fails, "A-1" keeps its letter and digit and passes. An empty number would
    // fail too, which is why Valida lists NumeroInformeVacio first. The box takes 15 characters,
    // so 20 covers its longest text.
    return UtilDe(run_).RellenaCaracter(Trim(txtNumInforme.Text.get()), 20, "-") == std::string(20, '-');
}

bool RegistroInformeTecnico::FechaIncompleta(const MaskedEdit& caja) {
    // The mask shows "_" where a digit is still missing. InStr counts from 1 and gives 0 when
    // nothing is found, so "12/0_/2020" yields 5 and is incomplete.
    return InStr(caja.Text.get(), "_") > 0;
}

bool RegistroInformeTecnico::FechaNoValida(const MaskedEdit& caja) {
    return !FechaDeCaja(caja.Text.get());
}

bool RegistroInformeTecnico::FechaFueraDeRango(const MaskedEdit& caja, std::string_view desde,
                                               std::string_view hasta) const {
    return !UtilDe(run_).ValidaFechaRango(caja.Text.get(), desde, hasta);
}

bool RegistroInformeTecnico::FechaPosterior(const MaskedEdit& caja) const {
    return !FechaNoPosterior(caja.Text.get(), hoy());
}

bool RegistroInformeTecnico::NumeroDocumentoVacio() const {
    return Trim(txtNumDoc.Text.get()).empty();
}

bool RegistroInformeTecnico::NumeroDocumentoIncorrecto() const {
    return !ValidaNumeroDoc(run_, TipoDocumento(), Trim(txtNumDoc.Text.get()));
}

bool RegistroInformeTecnico::RucIncorrecto() const {
    // For a type other than "06" this never fails, leaving the number to NumeroDocumentoIncorrecto
    // alone.
    return TipoDocumento() == kTipoRuc && !UtilDe(run_).ValidaRUC(Trim(txtNumDoc.Text.get()));
}

bool RegistroInformeTecnico::RucDelDeclarante() const {
    return TipoDocumento() == kTipoRuc && Trim(txtNumDoc.Text.get()) == sRuc;
}

bool RegistroInformeTecnico::NombreVacio() const {
    return Trim(txtDesNomRazon.Text.get()).empty();
}

bool RegistroInformeTecnico::ColegiaturaVacia() const {
    return Trim(txtNumColegiatura.Text.get()).empty();
}

bool RegistroInformeTecnico::ImporteVacio(const TextBox& caja) {
    return Trim(caja.Text.get()).empty();
}

bool RegistroInformeTecnico::ImporteCero(const TextBox& caja) {
    // Val reads an empty text as 0, so an empty box is also zero here. A form that wants a
    // separate message for a missing amount has to test ImporteVacio first.
    return Val(caja.Text.get()) == 0;
}

bool RegistroInformeTecnico::Valida() {
    using F = const RegistroInformeTecnico&;
    const FilaInforme& i = informe_;
    // The table is built on each call because some messages come from informe_. Its order runs
    // from missing input to wrong content: the date is complete, then real, then within bounds,
    // then not after today. The lambdas are written inside a member function, which lets them call
    // the protected ColegiaturaExigida.
    const std::array<ReglaRegistro<RegistroInformeTecnico>, 14> reglas{{
        {.falla = [](F f) { return f.Codigo().empty(); },
         .mensaje = i.sinCodigo,
         .foco = "cboInformeElabPor"},
        {.falla = [](F f) { return f.NumeroInformeVacio(); },
         .mensaje = "Registre el número del informe técnico.",
         .foco = "txtNumInforme"},
        {.falla = [](F f) { return f.NumeroInformeSoloGuiones(); },
         .mensaje = "El número del informe técnico es inválido.",
         .foco = "txtNumInforme"},
        {.falla = [](F f) { return f.FechaIncompleta(f.mkeFecInfTecnico); },
         .mensaje = "Registre correctamente la fecha .",
         .foco = "mkeFecInfTecnico"},
        {.falla = [](F f) { return f.FechaNoValida(f.mkeFecInfTecnico); },
         .mensaje = i.fechaNoValida,
         .foco = "mkeFecInfTecnico"},
        {.falla = [](F f) { return f.FechaFueraDeRango(f.mkeFecInfTecnico, "01/01/1950", "01/01/2500"); },
         .mensaje = i.fechaFueraDeRango,
         .foco = "mkeFecInfTecnico"},
        {.falla = [](F f) { return f.FechaPosterior(f.mkeFecInfTecnico); },
         .mensaje = "La fecha del informe técnico  no puede ser mayor a la fecha actual",
         .foco = "mkeFecInfTecnico"},
        {.falla = [](F f) { return f.TipoDocumento().empty(); },
         .mensaje = "Debe seleccionar el tipo de documento.",
         .foco = "cboTipoDoc"},
        {.falla = [](F f) { return f.NumeroDocumentoVacio(); },
         .mensaje = "Registre el número de documento.",
         .foco = "txtNumDoc"},
        {.falla = [](F f) { return f.NumeroDocumentoIncorrecto(); },
         .mensaje = "El número de documento es incorrecto.",
         .foco = "txtNumDoc"},
        {.falla = [](F f) { return f.RucIncorrecto(); },
         .mensaje = "El número de RUC es incorrecto.",
         .foco = "txtNumDoc"},
        {.falla = [](F f) { return f.RucDelDeclarante(); },
         .mensaje = "El número de RUC no debe ser igual al RUC del declarante.",
         .foco = "txtNumDoc"},
        {.falla = [](F f) { return f.NombreVacio(); },
         .mensaje = "Registre los nombres o razón social .",
         .foco = "txtDesNomRazon"},
        {.falla = [](F f) { return f.ColegiaturaExigida() && f.ColegiaturaVacia(); },
         .mensaje = i.sinColegiatura,
         .foco = "txtNumColegiatura"},
    }};
    // The && keeps ValidaPropias from running until the shared rules have passed, so a form's own
    // rules may rely on them.
    return Validar<RegistroInformeTecnico>(*this, reglas) && ValidaPropias();
}

// ---- the row -------------------------------------------------------------------------------

Value RegistroInformeTecnico::ValorCodigo(std::string_view codigo) const {
    // Both key builders convert the code here, so a code typed in the form and the same code in
    // the key members end up as the same kind of value.
    return CodigoNumerico() ? ComoNumero(codigo) : Value(codigo);
}

ClaveFila RegistroInformeTecnico::ClaveDeEntradas() const {
    // The texts are trimmed so that blanks around a number do not make a different key. This key
    // also serves as ClaveNueva, the key of a new row.
    return {{ColumnaCodigo(), ValorCodigo(Codigo())},
            {"num_inf_tecnico", Value(Trim(txtNumInforme.Text.get()))},
            {"tip_documento", ComoNumero(TipoDocumento())},
            {"num_documento", Value(Trim(txtNumDoc.Text.get()))}};
}

ClaveFila RegistroInformeTecnico::ClaveDePropiedades() const {
    // Reads the key members and not the inputs, so it still names the stored row while the boxes
    // are empty; Cargar depends on that.
    return {{ColumnaCodigo(), ValorCodigo(CodigoClave())},
            {"num_inf_tecnico", Value(sNumInfTecnico)},
            {"tip_documento", ComoNumero(sTipDocumento)},
            {"num_documento", Value(sNumDocumento)}};
}

std::string RegistroInformeTecnico::TextoImporte(const TextBox& caja) {
    return FormatNumber(Val(caja.Text.get()), "");
}

void RegistroInformeTecnico::EscribirCampos(Recordset& rs) const {
    // The key columns are absent here because they belong to ClaveDeEntradas. EscribirPropias
    // comes last, so a form adds its own columns to the same recordset.
    rs["fec_inf_tecnico"] = ComoFecha(mkeFecInfTecnico.Text.get());
    rs["des_nom_razon"] = Value(txtDesNomRazon.Text.get());
    rs["num_colegiatura"] = Value(txtNumColegiatura.Text.get());
    EscribirPropias(rs);
}

// Runs without bCargando: the dates put back mark bCambio; leaving asks only about what Grabar
// would change (HayCambios).
void RegistroInformeTecnico::Cargar() {
    // Covers both a read that gives no recordset and one that finds no row; in either case the
    // inputs stay as they were.
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        UbicaComboCodigoFinal(cboInformeElabPor, CodigoClave(), 1);
        txtNumInforme.Text = sNumInfTecnico;
        mkeFecInfTecnico.Text = CajaDeFecha(rs->Fields("fec_inf_tecnico"));
        // The type is keyed as a number but the list items start with two digits, so 6 has to
        // become "06" to be found. It is set before txtNumDoc because cboTipoDoc_Click passes that
        // box to ElegirTipoDoc; the number written afterwards is the one that stays.
        UbicaComboCodigo(cboTipoDoc, FormatText(sTipDocumento, "00"), 2);
        txtNumDoc.Text = sNumDocumento;
        txtDesNomRazon.Text = rs->Fields("des_nom_razon").Text();
        txtNumColegiatura.Text = rs->Fields("num_colegiatura").Text();
        CargarPropias(*rs);
    }
    // The four inputs that form the key are locked even if no row was found. The list type is
    // spelled out because pointers to different control classes share no type the compiler could
    // deduce.
    for (Control* c :
         std::initializer_list<Control*>{&cboInformeElabPor, &txtNumInforme, &cboTipoDoc, &txtNumDoc})
        Bloquear(*c, true);
}

void RegistroInformeTecnico::Limpiar() {
    // bCargando stays up until LimpiarPropias has finished, so emptying a form's own inputs is not
    // taken for typing. bCambio is cleared last, which also wipes any mark left by the date box.
    bCargando = true;
    cboInformeElabPor.ListIndex = -1;
    cboTipoDoc.ListIndex = -1;
    for (TextBox* c : {&txtNumInforme, &txtNumDoc, &txtDesNomRazon, &txtNumColegiatura}) c->Text = "";
    // A masked box is emptied with its blank pattern, not with "" as the text boxes are.
    mkeFecInfTecnico.Text = std::string(kFechaVacia);
    LimpiarPropias();
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
