/*
 * Records an expense with a non-resident party and looks after its own loading, change tracking
 * and saving. Form_Load fills the countries and the UIT; Form_Activate then copies in the party
 * chosen in the list, held in the run state's gsNoDom values, and RecordarParte keeps the starting
 * state. Aceptar runs Valida and then Grabar. Salir first asks HayCambios, which works from that
 * starting state and from what would be written now. Llenar supplies the columns for the real save
 * and for that comparison alike.
 */
#include "details/boxlists/frmNoDomic.h"

#include <algorithm>
#include <array>

#include "common/ControlFila.h"
#include "common/Tablas.h"
#include "details/TeclasEntrada.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kTitulo = "Gastos realizados con no domiciliados deducibles de 3era Categoría";
constexpr int kAyuda = 1042;
constexpr std::string_view kCatalogoPaises = "976";
constexpr std::string_view kPaisNuncaOfrecido = "9589";
constexpr int kAnchoPaises = 40;  // characters of the country's name, and of the opened list
constexpr int kAnchoCodigoPais = 12;
constexpr int kItemBlanco = 75;
// CargaComboPais begins each item with the code. CodigoPais and the search in Form_Activate take
// these first four characters, and cboPais_Click starts at the fifth.
constexpr int kLargoCodigoPais = 4;
// Leading key fields of F935NODOMIC's control code.
constexpr int kCamposClave = 7;
constexpr std::string_view kDuplicado = "Ya se registró el gasto.";
constexpr std::string_view kPregunta = "¿Los datos han sido modificados, desea guardar los cambios?";
// The amount edited, stored and checked in plain digits; shown with separators otherwise.
constexpr std::string_view kDigitos = "###########0";
constexpr std::string_view kConSeparadores = "###,###,###,##0";
constexpr std::string_view kEntero = "#############";
// Twelve digits need three separators: "999,999,999,999" is 15 characters long.
constexpr int kLargoEditando = 12, kLargoMostrado = 15;
constexpr int kEnie = 209;  // Ñ

// The text may or may not carry separators, depending on whether the box has the focus. Callers
// that need the full number or plain digits pass it through FormatText first.
std::string Monto(const frmNoDomic& f) {
    return Trim(f.txtSinRetencion.Text.get());
}

using Regla = ReglaRegistro<frmNoDomic>;
using F = const frmNoDomic&;
// Valida walks this table from the top, so the order decides which message appears first. The last
// rule is strict: with a UIT of 4000 the bound is 12000, so 12000 is refused and 12001 passes. It
// strips the separators before Val, which in the manner of VB would stop at the first comma and
// read "150,000" as 150.
constexpr std::array<Regla, 7> kReglas{{
    {.falla = [](F f) { return Trim(f.txtTipoDoc.Text.get()).empty(); },
     .mensaje = "Ingrese el tipo de documento.",
     .foco = "txtTipoDoc"},
    {.falla = [](F f) { return Trim(f.txtNumDoc.Text.get()).empty(); },
     .mensaje = "Ingrese el número de documento.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return Trim(f.TxtBeneficiario.Text.get()).empty(); },
     .mensaje = "Ingrese el beneficiario.",
     .foco = "TxtBeneficiario"},
    {.falla = [](F f) { return Trim(f.CodigoPais()).empty(); },
     .mensaje = "Ingrese el País.",
     .foco = "cboPais"},
    {.falla = [](F f) { return Trim(f.txtDireccion.Text.get()).empty(); },
     .mensaje = "Ingrese la dirección.",
     .foco = "txtDireccion"},
    {.falla = [](F f) { return Monto(f).empty() || Val(Monto(f)) == 0; },
     .mensaje = "Debe ingresar el monto no Sujeto a retención.",
     .foco = "txtSinRetencion"},
    // No UIT row: three times nothing, so that any amount passes.
    {.falla = [](F f) { return Val(FormatText(Monto(f), kEntero)) <= 3 * Val(f.sUIT); },
     .mensaje = "El monto No sujeto a retención debe ser mayor a 3 UIT.",
     .foco = "txtSinRetencion"},
}};

// The key upper-cased; then only A to Z, 0 to 9 and Backspace pass, with the blank and Ñ where
// the input takes them.
int Filtrar(RunState& run, int KeyAscii, bool blanco, bool enie) {
    // Keys that do not fit one byte are dropped before the cast, which could otherwise turn them
    // into some other character.
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    auto k = static_cast<std::int16_t>(KeyAscii);
    // Changes k in place and has to come before the range test: "a" passes because it has already
    // become "A".
    UtilDe(run).ConvierteMayuscula(k);
    const bool pasa = (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == vbKeyBack ||
                      (blanco && k == vbKeySpace) || (enie && k == kEnie);
    return pasa ? k : 0;
}

}  // namespace

// Publishes the values the caller sets, builds the controls and hooks the events. The names given
// to the controls are the ones the rules use as foco, so a renamed control needs its rule changed
// too.
frmNoDomic::frmNoDomic(RunState& run) : FormaPublica("frmNoDomic"), run_(run) {
    Caption = std::string(kTitulo);
    DialogoFijo(*this);
    Publicar("sRuc", sRuc);
    Publicar("iAccion", iAccion);
    Publicar("bHistorico", bHistorico);
    KeepWithControls(bCambio);  // back with the inputs when a write into them is put back
    Publicar("sCorrel", sCorrel);

    Add(fraDatos, "fraDatos").Caption = "Datos del no domiciliado";
    fraDatos.Add(fraIdentificacion, "fraIdentificacion").Caption = "Identificación";
    fraIdentificacion.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento  :";
    fraIdentificacion.Add(txtTipoDoc, "txtTipoDoc").MaxLength = 15;
    fraIdentificacion.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraIdentificacion.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraDatos.Add(fraBeneficiario, "fraBeneficiario").Caption = "Beneficiario";
    fraBeneficiario.Add(TxtBeneficiario, "TxtBeneficiario").MaxLength = 25;
    fraDatos.Add(fraDomicilio, "fraDomicilio").Caption = "Domicilio";
    fraDomicilio.Add(lblTituloPais, "lblTituloPais").Caption = "País :";
    fraDomicilio.Add(cboPais, "cboPais").Style = vbComboDropdownList;
    fraDomicilio.Add(lblPais, "lblPais").BorderStyle = 1;
    fraDomicilio.Add(lblDireccion, "lblDireccion").Caption = "Dirección :";
    fraDomicilio.Add(txtDireccion, "txtDireccion").MaxLength = 30;
    Add(fraSinRetencion, "fraSinRetencion").Caption =
        "Gastos realizados con no domiciliados no sujeto a retención (sólo mayores a 3 UIT)";
    fraSinRetencion.Add(lblSinRetencion, "lblSinRetencion").Caption = "No Sujeto a Retención :";
    fraSinRetencion.Add(txtSinRetencion, "txtSinRetencion").MaxLength = kLargoMostrado;
    txtSinRetencion.Alignment = vbRightJustify;
    Add(cmdAccion, 0).Caption = "&Aceptar";
    Add(cmdAccion, 1).Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmNoDomic::cmdAccion_Click);
    cboPais.OnClick = [this] { cboPais_Click(); };
    cboPais.OnKeyPress = [this](int& k) { cboPais_KeyPress(k); };
    txtTipoDoc.OnKeyPress = [this](int& k) { txtTipoDoc_KeyPress(k); };
    txtTipoDoc.OnLostFocus = [this] { txtTipoDoc_LostFocus(); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    TxtBeneficiario.OnKeyPress = [this](int& k) { TxtBeneficiario_KeyPress(k); };
    txtDireccion.OnKeyPress = [this](int& k) { txtDireccion_KeyPress(k); };
    txtSinRetencion.OnKeyPress = [this](int& k) { txtSinRetencion_KeyPress(k); };
    txtSinRetencion.OnGotFocus = [this] { txtSinRetencion_GotFocus(); };
    txtSinRetencion.OnLostFocus = [this] { txtSinRetencion_LostFocus(); };
    for (TextBox* c : {&txtTipoDoc, &txtNumDoc, &TxtBeneficiario, &txtDireccion, &txtSinRetencion})
        GuardaPegado(run_, *c);
    // The key rules, which the handlers filter through, and the display forms.
    auto regla = [this](TextBox& caja, bool blanco, bool enie) {
        // The flags are captured by copy because they are parameters of regla and are gone once it
        // returns, while the key rule lives on in the box.
        caja.KeyRule = [this, blanco, enie](int KeyAscii, const std::string&) {
            return Filtrar(run_, KeyAscii, blanco, enie);
        };
        caja.Shows = TextEditControl::ShownAs::UpperCase;
    };
    // The document number takes neither blanks nor Ñ, the document type takes blanks, and the
    // beneficiary and the address take both.
    regla(txtTipoDoc, true, false);
    regla(txtNumDoc, false, false);
    regla(TxtBeneficiario, true, true);
    regla(txtDireccion, true, true);
    // The amount accepts no separators from the keyboard; the focus handlers put them in and take
    // them out.
    txtSinRetencion.KeyRule = [this](int KeyAscii, const std::string&) -> int {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), false, false, false);
    };
    txtSinRetencion.Shows = TextEditControl::ShownAs::Amount;
}

// ---- loading ---------------------------------------------------------------------------------

void frmNoDomic::Form_Load() {
    AjustarAnchoCombo(*this, cboPais, kAnchoPaises);
    // The countries and the UIT are loaded under separate handlers, so a failure in the first is
    // reported and the second is still tried.
    try {
        CargaComboPais(cboPais, kCatalogoPaises, "*", kAnchoPaises, 1, false);
    } catch (const DbError& e) {
        ErrorBase(e);
    }
    // The document of a stored party cannot change.
    if (iAccion == 1) {
        txtTipoDoc.Enabled = false;
        txtNumDoc.Enabled = false;
    }
    try {
        CargarUIT();
    } catch (const DbError& e) {
        ErrorBase(e);
    }
    HelpContextID = kAyuda;
}

// Refills the list from scratch with one catalogue's entries. The pattern is written with "*" and
// "?" and turned into SQL's "%" and "_", so "*" becomes "%" and matches every code. The bound
// values must follow the order of the marks in the statement: start, length, catalogue, pattern,
// excluded code.
void frmNoDomic::CargaComboPais(ComboBox& cboCombo, std::string_view sNumParm, std::string_view slike,
                                int iLenFuncion, int iDesde, bool pbElementoBlanco) {
    cboCombo.Clear();
    if (pbElementoBlanco) cboCombo.AddItem(Space(kItemBlanco));
    std::string patron(slike);
    std::replace(patron.begin(), patron.end(), '*', '%');
    std::replace(patron.begin(), patron.end(), '?', '_');
    Recordset rs = BaseAbierta(run_).OpenRecordset(
        "SELECT Argumento, mid(Funcion,?,?) AS Nombre FROM PARAM WHERE Numero = ? AND Argumento LIKE ? "
        "AND Argumento <> ? ORDER BY Nombre",
        {Value(iDesde), Value(iLenFuncion), Value(sNumParm), Value(patron), Value(kPaisNuncaOfrecido)});
    const Util& util = UtilDe(run_);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string nombre = rs.Fields("Nombre").Text();
        // A name whose first 15 characters are blank counts as no name, even if text follows
        // further on.
        if (Trim(qz::Left(nombre, 15)).empty()) nombre.clear();
        // The code must come first in the item, since CodigoPais and cboPais_Click cut the item by
        // position.
        cboCombo.AddItem(util.AlineaIzquierda(rs.Fields("Argumento").Text(), kAnchoCodigoPais) + Space(5) +
                         nombre);
    }
}

void frmNoDomic::CargarUIT() {
    // Set before the query so that a failed read leaves "0" and not an old value. The 3 UIT rule
    // then compares with 0.
    sUIT = "0";
    sUIT = ValorUIT(BaseAbierta(run_), run_.gsPeriodo);
}

// Runs after Form_Load and handles two cases. A new party gets the focus on its first box; a
// stored one has its boxes filled from the run state. In both, RecordarParte comes last, because
// what it keeps must include the values just filled in.
void frmNoDomic::Form_Activate() {
    if (iAccion != 1) {
        if (txtTipoDoc.Enabled) txtTipoDoc.SetFocus();
        RecordarParte();
        return;
    }
    // The party the list chose; typed by code, so nothing counts as a change.
    TxtBeneficiario.SetFocus();
    txtTipoDoc.Text = run_.gsNoDomTipoDoc;
    txtNumDoc.Text = run_.gsNoDomNumDoc;
    TxtBeneficiario.Text = run_.gsNoDomBeneficiario;
    txtDireccion.Text = run_.gsNoDomDireccion;
    const std::string pais = Trim(run_.gsNoDomPais);
    // Stays at -1 when no item begins with the stored code, which leaves the list without a
    // selection. The loop ends at the first match.
    int elegido = -1;
    for (int i = 0; i < cboPais.ListCount() && elegido < 0; ++i)
        if (qz::Left(cboPais.List(i), kLargoCodigoPais) == pais) elegido = i;
    cboPais.ListIndex = elegido;
    txtSinRetencion.Text = run_.gsNoDomSinRetencion.empty() ? std::string("0") : run_.gsNoDomSinRetencion;
    RecordarParte();
}

// Keeps the first state and not later ones, so another activation does not make edited values the
// new starting point. If ComoGrabaria fails, recordada_ stays empty and the next activation tries
// again.
void frmNoDomic::RecordarParte() {
    if (!entradas_) entradas_ = ValoresDeEntradas(*this);
    if (recordada_) return;
    if (std::optional<FilaEscrita> fila = ComoGrabaria()) recordada_ = std::move(fila->escrita);
}

std::string frmNoDomic::CodigoPais() const {
    return qz::Left(cboPais.List(cboPais.ListIndex), kLargoCodigoPais);
}

// ---- the inputs ------------------------------------------------------------------------------

void frmNoDomic::cboPais_Click() {
    // Cuts off the four-character code and trims the padding: "1234", blanks and "PERU" leave
    // "PERU" in the label.
    lblPais.Caption = Trim(Mid(cboPais.List(cboPais.ListIndex), 5));
}

void frmNoDomic::cboPais_KeyPress(int& KeyAscii) {
    EnterEnviaTab(run_, KeyAscii);
}

void frmNoDomic::txtTipoDoc_KeyPress(int& KeyAscii) {
    // Enter has to be handled before the key rule, which lets no control key but Backspace
    // through. The other text boxes keep the same order.
    EnterEnviaTab(run_, KeyAscii);
    KeyAscii = txtTipoDoc.KeyRule(KeyAscii, txtTipoDoc.Text.get());
    bCambio = true;
}

void frmNoDomic::txtTipoDoc_LostFocus() {
    // The key rule allows blanks in this box, and its text is used untrimmed as part of the row's
    // key. Trimming here keeps "DNI " and "DNI" from becoming two parties.
    txtTipoDoc.Text = Trim(txtTipoDoc.Text.get());
}

void frmNoDomic::txtNumDoc_KeyPress(int& KeyAscii) {
    EnterEnviaTab(run_, KeyAscii);
    KeyAscii = txtNumDoc.KeyRule(KeyAscii, txtNumDoc.Text.get());
    bCambio = true;
}

// The beneficiary alone does not count as a change.
void frmNoDomic::TxtBeneficiario_KeyPress(int& KeyAscii) {
    EnterEnviaTab(run_, KeyAscii);
    KeyAscii = TxtBeneficiario.KeyRule(KeyAscii, TxtBeneficiario.Text.get());
}

void frmNoDomic::txtDireccion_KeyPress(int& KeyAscii) {
    EnterEnviaTab(run_, KeyAscii);
    KeyAscii = txtDireccion.KeyRule(KeyAscii, txtDireccion.Text.get());
    bCambio = true;
}

void frmNoDomic::txtSinRetencion_KeyPress(int& KeyAscii) {
    EnterEnviaTab(run_, KeyAscii);
    KeyAscii = txtSinRetencion.KeyRule(KeyAscii, txtSinRetencion.Text.get());
    bCambio = true;
}

void frmNoDomic::txtSinRetencion_GotFocus() {
    // The shorter limit is for typing plain digits: "150,000" becomes "150000" for editing.
    txtSinRetencion.MaxLength = kLargoEditando;
    txtSinRetencion.Text = FormatText(txtSinRetencion.Text.get(), kDigitos);
}

void frmNoDomic::txtSinRetencion_LostFocus() {
    // The limit must grow before the separators go in, or a twelve-digit amount would not fit in
    // its displayed form.
    txtSinRetencion.MaxLength = kLargoMostrado;
    txtSinRetencion.Text = FormatText(txtSinRetencion.Text.get(), kConSeparadores);
}

// ---- the buttons -----------------------------------------------------------------------------

void frmNoDomic::cmdAccion_Click(int Index) {
    if (Index == 0) {
        // Grabar runs only on valid inputs, and the form closes only after a successful result.
        // Otherwise it stays open with what was typed.
        if (Valida() && Grabar()) Unload();
        return;
    }
    if (Index != 1) return;
    if (!HayCambios()) {
        Unload();
        return;
    }
    // Cancel matches neither branch below, so the form simply stays open.
    const int respuesta = run_.desktop->MsgBox(kPregunta, vbYesNoCancel + vbQuestion, Caption.get());
    if (respuesta == vbNo) {
        // The withholding details typed for the abandoned party go with it.
        if (iAccion == 0) {
            const ClaveSql clave = ClaveNoDomiciliado(run_.gsRucNoDomic, run_.gsPeriodo, run_.gsFormulario,
                                                      txtTipoDoc.Text.get(), txtNumDoc.Text.get());
            // Done for a new party only; details belonging to a stored party are left in place. If
            // the delete fails the form does not close, and the user can try again.
            if (!EjecutarSQL(run_, "DELETE FROM " + TablaTrabajo(kTablaF935Gndomrrta) + clave.donde,
                             clave.valores))
                return;
        }
        Unload();
        return;
    }
    // Yes stores as Aceptar does: a new party already stored is refused, not overwritten.
    if (respuesta == vbYes && Valida() && Grabar()) Unload();
}

// Stops at the first rule that fails, shows its message and moves the focus to the control it
// names, if the form has one by that name.
bool frmNoDomic::Valida() {
    for (const Regla& r : kReglas)
        if (r.falla(*this)) {
            Mensaje(r.mensaje);
            if (Control* c = FindControl(r.foco)) c->SetFocus();
            return false;
        }
    return true;
}

// ---- the row ---------------------------------------------------------------------------------

std::string frmNoDomic::TipoDocFila() const {
    // For a stored party the key comes from the run state and not from the box, so the row is
    // found under the identity it was opened with. NumDocFila does the same for the number.
    return iAccion == 0 ? txtTipoDoc.Text.get() : run_.gsNoDomTipoDoc;
}

std::string frmNoDomic::NumDocFila() const {
    return iAccion == 0 ? txtNumDoc.Text.get() : run_.gsNoDomNumDoc;
}

// Opens the row for the party's key within the current return. SEMANA = 0 matches the value Llenar
// gives new rows. Grabar edits through this recordset and ComoGrabaria uses it for comparison, so
// both look at the same row.
Recordset frmNoDomic::AbrirFila() {
    const ClaveSql clave =
        ClaveNoDomiciliado(run_.gsRucNoDomic, run_.gsPeriodo, run_.gsFormulario, TipoDocFila(), NumDocFila());
    return BaseAbierta(run_).OpenRecordset(
        "SELECT * FROM " + std::string(kTablaF935Nodomic) + clave.donde + " AND SEMANA = 0", clave.valores,
        RecordsetType::Dynaset);
}

// Returns true when the form may close and false when it must stay open. A new party must not
// exist yet; a stored one is edited if its row is still there. Database errors are reported here
// and do not reach the button handler.
bool frmNoDomic::Grabar() {
    BusyPointer reloj(run_.desktop);
    try {
        Recordset rs = AbrirFila();
        if (iAccion == 0) {
            if (!rs.Eof()) {
                // The busy pointer is given back before the message, which waits for the user.
                reloj.Release();
                Mensaje(kDuplicado);
                TxtBeneficiario.SetFocus();
                return false;
            }
            rs.AddNew();
        } else if (rs.Eof()) {
            return true;  // the party is no longer stored: nothing to change
        } else {
            rs.Edit();
        }
        Llenar(rs, iAccion == 0);
        // Computed from the recordset's own fields, so it has to follow Llenar and precede Update.
        rs["cNumero"] = Value(CalcularCNumero(rs, kCamposClave));
        rs.Update();
        rs.Close();
        return true;
    } catch (const DbError& e) {
        reloj.Release();
        ErrorBase(e);
        return false;
    }
}

// Key columns are written for a new row only; on a change they keep their stored values. The
// control code is left to Grabar, so it takes no part in the comparison made through ComoGrabaria.
void frmNoDomic::Llenar(Recordset& rs, bool nueva) const {
    if (nueva) {
        EscribirClaveDeclaracion(rs, run_.gsRucNoDomic, run_);
        rs["Semana"] = Value(0);
        rs["Tipo_doc"] = Value(txtTipoDoc.Text.get());
        rs["nro_doc"] = Value(txtNumDoc.Text.get());
    }
    EscribirCampos(rs);
}

// Gives the row as a save would write it now. An empty FilaEscrita means that the stored party's
// row is gone, while nullopt means that the row could not be worked out. RecordarParte keeps the
// former and ignores the latter.
std::optional<FilaEscrita> frmNoDomic::ComoGrabaria() {
    try {
        Recordset rs = AbrirFila();
        const bool nueva = iAccion == 0;
        if (!nueva && rs.Eof()) return FilaEscrita{};
        return ComoSeEscribiria(rs, nueva, [&](Recordset& r) { Llenar(r, nueva); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A new party is judged by its inputs against those remembered in entradas_, a stored one by
// bCambio. CambiosAlSalir also receives the row as it would be written and the remembered one; the
// beneficiary's key handler does not raise bCambio.
bool frmNoDomic::HayCambios() {
    const bool nueva = iAccion == 0;
    return CambiosAlSalir(
        nueva, nueva ? EntradasCambiadas(*this, entradas_, bCambio) : bCambio, [this] { return ComoGrabaria(); },
        recordada_);
}

void frmNoDomic::EscribirCampos(Recordset& rs) const {
    rs["beneficiario"] = Value(TxtBeneficiario.Text.get());
    rs["cod_pais"] = Value(CodigoPais());
    rs["direccion"] = Value(txtDireccion.Text.get());
    // Stored without separators: "150,000" is written as "150000". The empty case does occur,
    // because RecordarParte works out the row for a new party before an amount has been typed.
    rs["No_retencion"] = Value(Monto(*this).empty() ? std::string("0") : FormatText(Monto(*this), kDigitos));
    // Both withholding columns are reset to "0" on each write, for changed rows as well as new
    // ones.
    rs["retencion"] = Value("0");
    rs["mto_retenido"] = Value("0");
}

// ---- messages --------------------------------------------------------------------------------

void frmNoDomic::Mensaje(std::string_view texto) {
    run_.desktop->MsgBox(texto, vbCritical + vbOKOnly, Caption.get());
}

// Restores the normal pointer before the message. An exception that is not a DbError carries no
// number and is shown with 0.
void frmNoDomic::ErrorBase(const std::exception& e) {
    run_.desktop->SetMousePointer(vbDefault);
    const auto* db = dynamic_cast<const DbError*>(&e);
    Mensaje("Error Número : " + std::to_string(db ? db->Number() : 0) + "\n" + e.what());
}

}  // namespace qz
