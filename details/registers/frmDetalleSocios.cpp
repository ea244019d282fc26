/*
 * Lets the user add or change one partner, where the kind of partner decides which other inputs
 * are open and what they hold. Choosing a kind resets the inputs, picks or frees the document type
 * and fills or empties the country list; choosing a document type then sets up the number, the
 * birth date and the fixed consolidated entry. Both click handlers meet in NacimientoDelTipo, and
 * consolidado_ remembers that type 99 filled the number and name. Saving runs the rule table,
 * builds the key and writes the columns; loading must follow the same order as the user: kind,
 * type, number.
 */
#include "details/registers/frmDetalleSocios.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaRegistro kFila{.clase = "frmDetalleSocios",
                             .titulo = "Registro de Principales Socios",
                             .tabla = kTablaF935Socios,
                             .ayuda = 1048};

constexpr int kNombre = 10;       // TxtAccion(10)
constexpr int kPorcentaje = 265;  // TxtValor(265)
// The partners list closes the dialog once it holds this many rows.
constexpr long kSociosPorVisita = 49;
// Number and name the form fills in by itself for kind 05 and document type 99, locking both
// boxes.
constexpr std::string_view kNumeroConsolidado = "000000000000";
constexpr std::string_view kNombreConsolidado = "CONSOLIDADO OTROS SOCIOS";
constexpr std::string_view kMensajeOrden =
    "La Fecha en que se constituye como socio, asociado, participacionista u otro no puede ser menor que la "
    "fecha de nacimiento.";
constexpr std::string_view kMayorCien = "El Porcentaje no puede ser mayor a 100%.";
constexpr std::string_view kDosDecimales = "El Porcentaje debe ser máximo con 2 decimales.";

// Compares with the whole blank date, so a half-typed date counts as not empty and goes on to the
// validity checks.
bool Vacia(const MaskedEdit& caja) {
    return caja.Text.get() == kFechaVacia;
}

// yyyymmdd of a date box, compared as text.
std::string AnhoMesDia(const MaskedEdit& caja) {
    // Year first makes text order equal date order: 05/11/1980 becomes 19801105 and sorts before
    // 01/02/1981, which becomes 19810201.
    const std::string t = caja.Text;
    return Mid(t, 7, 4) + Mid(t, 4, 2) + Mid(t, 1, 2);
}

// ValidarFecha looks at blanks, the year bounds and the month but not at the day, so FechaDeCaja
// must also get a date out of the text.
bool FechaMala(const frmDetalleSocios& f, const MaskedEdit& caja) {
    return !f.ValidarFecha(caja) || !FechaDeCaja(caja.Text.get());
}

// The upper limit is the last day of the return's year, while ValidarFecha stops at today. For
// period 2010, 15/03/2011 can pass the one and still fail here.
bool FueraDeRango(const frmDetalleSocios& f, const MaskedEdit& caja) {
    return !UtilDe(f.Run()).ValidaFechaRango(caja.Text.get(), "01/01/1900", "31/12/" + f.Run().gsPeriodo);
}

std::string Porcentaje(const frmDetalleSocios& f) {
    return f.TxtValor(kPorcentaje).Text;
}

// More than two characters after the point.
bool MasDeDosDecimales(std::string_view texto) {
    // "12.345" has its point at position 3, leaving "345", three characters, so it is refused;
    // "12.34" leaves two and passes. Without a point InStr gives 0 and the answer is false.
    const int punto = InStr(texto, ".");
    return punto > 0 && utf8::Length(Mid(texto, punto + 1)) > 2;
}

using Regla = ReglaRegistro<frmDetalleSocios>;
using F = const frmDetalleSocios&;
// The rules go from the document to completeness, then the dates, then the percentage. The birth
// date rules step aside for an empty box, since that date is required just where its box is open.
// The DNI rule does not: a blank number has length 0, not 8, and gets the eight-digit message. On
// the percentage, 33.333 passes the limits of 0 and 100 and is stopped by the rule on decimals.
constexpr std::array<Regla, 12> kReglas{{
    {.falla = [](F f) { return f.TipoSocio() != "05" && f.TipoDocumento() == "99"; },
     .mensaje = "El tipo de documento es inválido."},
    {.falla =
         [](F f) {
             // An empty number is let through here, as the completeness rule further down covers
             // it.
             const std::string numero = f.txtNumDoc.Text;
             return f.TipoDocumento() == "06" && !numero.empty() &&
                    (!ValidaNumeroDoc(f.Run(), "06", numero) || !UtilDe(f.Run()).ValidaRUC(Trim(numero)));
         },
     .mensaje = "El RUC no es Válido.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.TipoDocumento() == "01" && utf8::Length(f.txtNumDoc.Text.get()) != 8; },
     .mensaje = "El DNI debe ser de 8 dígitos.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.AlgoIngresado() && !f.Completo(); },
     .mensaje =
         "Debe consignar toda la información del principal socio, asociado, participacionista u otros.",
     .foco = "cboTipoSocio240",
     .soloHabilitado = true},
    {.falla = [](F f) { return !Vacia(f.MaskEdBox1) && FechaMala(f, f.MaskEdBox1); },
     .mensaje = "La Fecha de Nacimiento no es Válida.",
     .foco = "MaskEdBox1"},
    {.falla = [](F f) { return !Vacia(f.MaskEdBox1) && FueraDeRango(f, f.MaskEdBox1); },
     .mensaje = "La fecha de nacimiento registrada no es Válida.",
     .foco = "MaskEdBox1"},
    {.falla = [](F f) { return !Vacia(f.MaskEdBox2) && FechaMala(f, f.MaskEdBox2); },
     .mensaje = "La Fecha en que se constituye como socio no es Válida.",
     .foco = "MaskEdBox2"},
    {.falla = [](F f) { return FueraDeRango(f, f.MaskEdBox2); },
     .mensaje = "La fecha en que se constituye como socio no es Válida.",
     .foco = "MaskEdBox2",
     .soloHabilitado = true},
    {.falla = [](F f) { return !Vacia(f.MaskEdBox1) && AnhoMesDia(f.MaskEdBox1) > AnhoMesDia(f.MaskEdBox2); },
     .mensaje = kMensajeOrden},
    {.falla = [](F f) { return Val(Porcentaje(f)) > 100; }, .mensaje = kMayorCien},
    {.falla = [](F f) { return Val(Porcentaje(f)) == 0; }, .mensaje = "El Porcentaje no puede ser 0%."},
    {.falla = [](F f) { return MasDeDosDecimales(Porcentaje(f)); }, .mensaje = kDosDecimales},
}};

}  // namespace

frmDetalleSocios::frmDetalleSocios(RunState& run) : RegistroDetalle(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sTipoSocio", sTipoSocio);
    Publicar("sTipoDoc", sTipoDoc);
    Publicar("sNumDoc", sNumDoc);

    Add(fraSocio, "fraSocio").Caption = "Registro de Principales Socios";
    fraSocio.Add(lblTipoSocio, "lblTipoSocio").Caption = "Tipo de Socio :";
    fraSocio.Add(cboTipoSocio240, "cboTipoSocio240").Style = vbComboDropdownList;
    fraSocio.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento :";
    fraSocio.Add(CmbTipDoc245, "CmbTipDoc245").Style = vbComboDropdownList;
    fraSocio.Add(txtDescDoc, "txtDescDoc").MaxLength = 25;
    Bloquear(txtDescDoc, true);
    fraSocio.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraSocio.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraSocio.Add(lblNombre, "lblNombre").Caption = "Nombre o Razón Social :";
    fraSocio.Add(TxtAccion, kNombre).MaxLength = 40;
    fraSocio.Add(lblNacimiento, "lblNacimiento").Caption = "Fecha de Nacimiento :";
    fraSocio.Add(MaskEdBox1, "MaskEdBox1").Mask = "##/##/####";
    fraSocio.Add(lblPais, "lblPais").Caption = "País de Residencia :";
    fraSocio.Add(cboPais260, "cboPais260").Style = vbComboDropdownList;
    Bloquear(cboPais260, true);  // until a kind that needs a country is chosen
    fraSocio.Add(lblPorcentaje, "lblPorcentaje").Caption = "Porcentaje de Participación :";
    // Six characters hold 100.00, the largest share with two decimals.
    fraSocio.Add(TxtValor, kPorcentaje).MaxLength = 6;
    TxtValor(kPorcentaje).Alignment = vbRightJustify;
    fraSocio.Add(lblConstitucion, "lblConstitucion").Caption = "Fecha en que se Constituye como Socio :";
    fraSocio.Add(MaskEdBox2, "MaskEdBox2").Mask = "##/##/####";
    Add(cmdAccion, 0).Caption = "&Grabar";
    Add(cmdAccion, 1).Caption = "&Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetalleSocios::cmdAccion_Click);
    cboTipoSocio240.OnClick = [this] { cboTipoSocio240_Click(); };
    CmbTipDoc245.OnClick = [this] { CmbTipDoc245_Click(); };
    cboPais260.OnClick = [this] { cboPais260_Click(); };
    MaskEdBox1.OnChange = [this] { MaskEdBox_Change(MaskEdBox1); };
    MaskEdBox2.OnChange = [this] { MaskEdBox_Change(MaskEdBox2); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    BloquearPegado(txtNumDoc, false);
    TxtAccion.Wire(&TextBox::OnKeyPress, this, &frmDetalleSocios::TxtAccion_KeyPress);
    BloquearPegado(TxtAccion(kNombre), true);
    TxtValor.Wire(&TextBox::OnKeyPress, this, &frmDetalleSocios::TxtValor_KeyPress);
    TxtValor.Wire(&TextBox::OnChange, this, &frmDetalleSocios::TxtValor_Change);
    DarRegla(txtNumDoc, ReglaNumeroDocumento(CmbTipDoc245), TextEditControl::ShownAs::UpperCase);
    DarRegla(TxtAccion(kNombre), ReglaNombre(), TextEditControl::ShownAs::UpperCase);
    // The percentage: digits and one decimal point; no amount, it shows as typed.
    DarRegla(TxtValor(kPorcentaje), [this](int KeyAscii, const std::string& texto) -> int {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        // Returning 0 drops the key, here a second decimal point: after "12.5" another one is
        // refused.
        if (KeyAscii == '.' && InStr(texto, ".") > 0) return 0;
        return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), true, false, false);
    });
    BloquearPegado(TxtValor(kPorcentaje), true);
}

// The kinds and document types must be listed before Cargar can find the stored codes. The
// countries are not loaded here; cboTipoSocio240_Click fills them for the kinds that need one. A
// set sTipoSocio is what makes the form load a row.
void frmDetalleSocios::Form_Load() {
    Database& db = BaseAbierta(run_);
    CargaComboParametro(db, cboTipoSocio240, "841", "", 35, 1, true, false, kOrdenCodigo);
    LlenarTiposDoc(CmbTipDoc245, tipodoc::kUsoSocios, true);
    NacimientoDelTipo();  // no type chosen yet: closed
    if (!sTipoSocio.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

void frmDetalleSocios::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

// ---- the chosen codes ----------------------------------------------------------------------

std::string frmDetalleSocios::TipoSocio() const {
    // The kind's code stands at the right end of the item, within its last ten characters. The
    // document list is built the other way round, with the code in the first two, and the
    // country's code is within the last four.
    return Trim(qz::Right(cboTipoSocio240.List(cboTipoSocio240.ListIndex), 10));
}

std::string frmDetalleSocios::TipoDocumento() const {
    return Trim(qz::Left(CmbTipDoc245.List(CmbTipDoc245.ListIndex), 2));
}

std::string frmDetalleSocios::Pais() const {
    return Trim(qz::Right(cboPais260.List(cboPais260.ListIndex), 4));
}

// ---- the kind and the document -------------------------------------------------------------

void frmDetalleSocios::cboTipoSocio240_Click() {
    // Limpiar sets bCargando while it takes the selection away, so the reset does not run the
    // steps for a new kind. Otherwise the number, name and dates are emptied and reopened first,
    // which also undoes the locks of kind 05, and the branches below then close what the new kind
    // does not use.
    if (bCargando) return;
    consolidado_ = false;
    for (TextBox* c : {&txtNumDoc, &TxtAccion(kNombre)}) {
        Bloquear(*c, false);
        c->Text = "";
    }
    for (MaskedEdit* c : {&MaskEdBox1, &MaskEdBox2}) {
        c->Text = std::string(kFechaVacia);
        Bloquear(*c, false);
    }
    // Picks the first item whose two leading characters match the code. An empty code finds the
    // blank item, and a code that is not in the list leaves the choice as it was.
    auto elegirTipo = [this](std::string_view codigo) {
        for (int i = 0; i < CmbTipDoc245.ListCount(); ++i)
            if (Trim(qz::Left(CmbTipDoc245.List(i), 2)) == codigo) {
                // The type's click runs even when the item was already chosen: the kind has
                // just reopened the birth date.
                if (CmbTipDoc245.ListIndex == i)
                    CmbTipDoc245_Click();
                else
                    CmbTipDoc245.ListIndex = i;
                return;
            }
    };
    // Emptying the list, and not just locking it, keeps a country of the former kind from being
    // saved.
    auto sinPais = [this] {
        cboPais260.Clear();
        Bloquear(cboPais260, true);
    };
    auto conPais = [this] {
        Bloquear(cboPais260, false);
        CargaComboParametro(BaseAbierta(run_), cboPais260, "976", "", 45, 1, true, false, kOrdenDescripcion);
    };
    const std::string tipo = TipoSocio();
    if (tipo == "02") {
        elegirTipo("06");
        CmbTipDoc245.Locked = true;
        sinPais();
    } else if (tipo == "04") {
        // Kind 04 goes without a document type. The combo is disabled as well as locked because
        // Completo excuses an empty type just when the combo is disabled.
        elegirTipo("");
        CmbTipDoc245.Locked = true;
        CmbTipDoc245.Enabled = false;
        conPais();
    } else if (tipo == "05") {
        // For period 2010 both dates become 01/01/2010. As they are equal, the check that birth
        // must not come after the partnership date holds.
        txtNumDoc.Text = std::string(kNumeroConsolidado);
        TxtAccion(kNombre).Text = std::string(kNombreConsolidado);
        MaskEdBox1.Text = "01/01/" + run_.gsPeriodo;
        MaskEdBox2.Text = "01/01/" + run_.gsPeriodo;
        for (Control* c :
             std::initializer_list<Control*>{&txtNumDoc, &TxtAccion(kNombre), &MaskEdBox1, &MaskEdBox2})
            Bloquear(*c, true);
        sinPais();
        // The click this causes empties the number, then sees 99, writes the fixed number and name
        // again and sets consolidado_.
        elegirTipo("99");
        // Has to follow elegirTipo, because the click handler unlocks the combo for kinds other
        // than 02 and 04.
        CmbTipDoc245.Locked = true;
    } else {
        CmbTipDoc245.Locked = false;
        CmbTipDoc245.Enabled = true;
        // The consolidated type belongs to the consolidated kind alone: another kind gives it back
        // for the blank item, as before any type was chosen.
        if (TipoDocumento() == "99") elegirTipo("");
        if (tipo == "03")
            conPais();
        else
            sinPais();
    }
    // The type left shown keeps its rule under the new kind.
    NacimientoDelTipo();
    bCambio = true;
}

void frmDetalleSocios::CmbTipDoc245_Click() {
    AjustarAnchoCombo(*this, CmbTipDoc245, 40);
    const std::string item = CmbTipDoc245.List(CmbTipDoc245.ListIndex);
    // The item is laid out in columns: the description takes positions 8 to 67 and the longest
    // number allowed 68 and 69, so "08" there limits the box to 8 characters. The blank item has
    // no such figure and gets 15.
    txtNumDoc.MaxLength = Trim(item).empty() ? 15 : static_cast<int>(Val(Mid(item, 68, 2)));
    // A number typed for one type is not carried over to the next, so code that sets both must set
    // the type first.
    txtNumDoc.Text = "";
    txtDescDoc.Text = Mid(item, 8, 60);
    if (CmbTipDoc245.ListIndex < 0) {
        txtNumDoc.Enabled = false;
        txtNumDoc.Text = "";
    } else {
        txtNumDoc.Enabled = true;
    }
    // The part above also runs while bCargando is set, as the number box must fit the item shown.
    // The part below depends on the kind and marks a change, so it is skipped.
    if (bCargando) return;

    const std::string socio = TipoSocio();
    // Repeats the restriction of the kind after a choice of type: 02 and 04 lock the combo, and 04
    // disables it too.
    CmbTipDoc245.Locked = socio == "02" || socio == "04";
    CmbTipDoc245.Enabled = socio != "04";

    const std::string tipo = TipoDocumento();
    // Leaving 99 gives back the number and the name it filled and locked.
    if (consolidado_ && tipo != "99") {
        for (TextBox* c : {&txtNumDoc, &TxtAccion(kNombre)}) {
            c->Text = "";
            Bloquear(*c, false);
        }
        consolidado_ = false;
    }
    NacimientoDelTipo();
    if (tipo == "99") {
        txtNumDoc.Text = std::string(kNumeroConsolidado);
        TxtAccion(kNombre).Text = std::string(kNombreConsolidado);
        Bloquear(txtNumDoc, true);
        Bloquear(TxtAccion(kNombre), true);
        consolidado_ = true;
    }
    bCambio = true;
}

// Asked both by Cargar and by EscribirCampos, so the date shown and the date saved follow one
// rule.
bool frmDetalleSocios::ConNacimiento() const {
    return TipoDocumento() == "01" || TipoSocio() == "05";
}

// The birth date is open only for the national identity document (01); under any other type, or
// none, it is emptied and closed. The consolidated kind keeps the fixed date it set.
void frmDetalleSocios::NacimientoDelTipo() {
    if (TipoSocio() == "05") return;
    if (TipoDocumento() == "01") {
        Bloquear(MaskEdBox1, false);
        return;
    }
    MaskEdBox1.Text = std::string(kFechaVacia);
    Bloquear(MaskEdBox1, true);
}

void frmDetalleSocios::cboPais260_Click() {
    bCambio = true;
}

// ---- the inputs ----------------------------------------------------------------------------

bool frmDetalleSocios::ValidarFecha(const MaskedEdit& caja) const {
    // The bounds are compared as yyyymmdd text, from 1850 up to today. The month needs its own
    // test: 15/13/1990 gives 19901315, which lies within the bounds, and is refused for month 13.
    const std::string t = caja.Text;
    if (InStr(t, "_") > 0) return false;
    const std::string fecha = AnhoMesDia(caja);
    if (Val(fecha) == 0 || fecha < "18500101" || fecha > FormatDate(Today(), "yyyymmdd")) return false;
    const double mes = Val(Mid(t, 4, 2));
    return mes >= 1 && mes <= 12;
}

void frmDetalleSocios::MaskEdBox_Change(MaskedEdit& caja) {
    // The event comes while the date is still being typed, so remaining blanks just mark a change.
    // The checks start once the last blank is filled.
    if (InStr(caja.Text.get(), "_") > 0) {
        bCambio = true;
        return;
    }
    if (FechaMala(*this, caja)) {
        Mensaje("La Fecha no es Válida.");
        caja.SetFocus();
        return;
    }
    // The other box takes part once it is filled, but the comparison keeps its direction whichever
    // box was edited. A birth on 10/05/1990 with a partnership from 01/01/1980 compares 19900510
    // with 19800101 and brings the message.
    const MaskedEdit& otra = &caja == &MaskEdBox1 ? MaskEdBox2 : MaskEdBox1;
    if (!Vacia(otra) && AnhoMesDia(MaskEdBox1) > AnhoMesDia(MaskEdBox2)) {
        Mensaje(kMensajeOrden);
        caja.SetFocus();
        return;
    }
    bCambio = true;
}

void frmDetalleSocios::txtNumDoc_KeyPress(int& KeyAscii) {
    Filtrar(txtNumDoc, KeyAscii, true);
}

void frmDetalleSocios::TxtAccion_KeyPress(int Index, int& KeyAscii) {
    Filtrar(TxtAccion(Index), KeyAscii);
    bCambio = true;
}

void frmDetalleSocios::TxtValor_KeyPress(int Index, int& KeyAscii) {
    Filtrar(TxtValor(Index), KeyAscii);
}

// Warns while the user types and leaves the text alone; the rule table holds the same two limits
// for saving. The tests are independent, so 100.555 shows both messages.
void frmDetalleSocios::TxtValor_Change(int /*Index*/) {
    if (bCargando) return;
    const std::string texto = Porcentaje(*this);
    if (Val(texto) > 100) Mensaje(kMayorCien);
    if (MasDeDosDecimales(texto)) Mensaje(kDosDecimales);
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleSocios::AlgoIngresado() const {
    // One filled input is enough. Together with Completo this makes the completeness rule skip a
    // form that is wholly blank.
    return !Trim(cboTipoSocio240.Text.get()).empty() || !Trim(TxtAccion(kNombre).Text.get()).empty() ||
           !TipoDocumento().empty() || !Trim(txtNumDoc.Text.get()).empty() || !Pais().empty() ||
           !Trim(Porcentaje(*this)).empty() || !Vacia(MaskEdBox1) || !Vacia(MaskEdBox2);
}

bool frmDetalleSocios::Completo() const {
    // Type, number, country and birth date may be empty when their control is disabled, so a kind
    // that closes an input does not block the save. Kind, name, percentage and partnership date
    // have no such exception.
    return !TipoSocio().empty() && !Trim(TxtAccion(kNombre).Text.get()).empty() &&
           (!TipoDocumento().empty() || !CmbTipDoc245.Enabled) &&
           (!Trim(txtNumDoc.Text.get()).empty() || !txtNumDoc.Enabled) &&
           (!Pais().empty() || !cboPais260.Enabled) && !Trim(Porcentaje(*this)).empty() &&
           (!Vacia(MaskEdBox1) || !MaskEdBox1.Enabled) && !Vacia(MaskEdBox2);
}

bool frmDetalleSocios::Valida() {
    return Validar<frmDetalleSocios>(*this, kReglas);
}

// The kind is left out, so the same document entered under two kinds gives the same key. For kind
// 04 without a type the type column is dropped too, and the number alone identifies the row.
ClaveFila frmDetalleSocios::ClaveDeEntradas() const {
    ClaveFila clave;
    const std::string tipo = TipoDocumento();
    if (!(TipoSocio() == "04" && tipo.empty())) clave.emplace_back("tipo_doc_socio", ComoNumero(tipo));
    clave.emplace_back("nro_doc_socio", Value(Trim(txtNumDoc.Text.get())));
    return clave;
}

// The row loaded is the row changed: its kind belongs to the key too, since the import can store
// two partners with one document under two kinds.
ClaveFila frmDetalleSocios::ClaveDePropiedades() const {
    return {{"tipo_socio", Value(sTipoSocio)},
            {"tipo_doc_socio", ComoNumero(sTipoDoc)},
            {"nro_doc_socio", Value(sNumDoc)}};
}

// Unlike ClaveDeEntradas, this names the kind and keeps the type column even when the type is
// blank.
ClaveFila frmDetalleSocios::ClaveNueva() const {
    return {{"tipo_socio", Value(TipoSocio())},
            {"tipo_doc_socio", ComoNumero(TipoDocumento())},
            {"nro_doc_socio", Value(Trim(txtNumDoc.Text.get()))}};
}

void frmDetalleSocios::EscribirCampos(Recordset& rs) const {
    auto fecha = [](const MaskedEdit& caja) { return ComoFecha(caja.Text.get()); };
    rs["des_nom_razon"] = Value(TxtAccion(kNombre).Text.get());
    // A row stored with a birth date under another type is saved without it.
    rs["fec_nac_socio"] = ConNacimiento() ? fecha(MaskEdBox1) : Value::Null();
    rs["cod_pais"] = Value(Pais());
    // Going through Val stores the number and not the typing, so "12." is saved as 12.
    rs["Porcentaje"] = Value(FormatNumber(Val(Porcentaje(*this)), ""));
    rs["fec_cosnt_socio"] = fecha(MaskEdBox2);
}

void frmDetalleSocios::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        // The kind comes first, the type second and the number after both, because the click
        // handlers of the two combos empty inputs that are filled further down.
        UbicaComboCodigoFinal(cboTipoSocio240, sTipoSocio, 2);
        // The blank type of a foreign company (stored as 0) is the blank item; under the other
        // kinds 0 is the type "00".
        const bool blanco = sTipoSocio == "04" && Val(sTipoDoc) == 0;
        // A stored type of "1" is looked up as "01", the two-digit form the list uses.
        UbicaComboCodigo(CmbTipDoc245, blanco ? std::string() : FormatText(sTipoDoc, "00"), 2);
        txtNumDoc.Text = sNumDoc;
        TxtAccion(kNombre).Text = rs->Fields("des_nom_razon").Text();
        // Shown as the save would store it: a date stored under a type without one is not shown,
        // and stays stored until the row is saved.
        MaskEdBox1.Text =
            ConNacimiento() ? CajaDeFecha(rs->Fields("fec_nac_socio")) : std::string(kFechaVacia);
        const Value pais = rs->Fields("cod_pais");
        // The list holds countries just for the kinds that need one; with an empty list there is
        // nothing to find.
        if (!pais.IsNull() && cboPais260.ListCount() > 0) UbicaComboCodigoFinal(cboPais260, pais.Text(), 4);
        TxtValor(kPorcentaje).Text = rs->Fields("Porcentaje").Text();
        MaskEdBox2.Text = CajaDeFecha(rs->Fields("fec_cosnt_socio"));
    }
    // These inputs make up the key, so they are closed even when the row could not be read.
    for (Control* c : std::initializer_list<Control*>{&cboTipoSocio240, &CmbTipDoc245, &txtNumDoc})
        Bloquear(*c, true);
}

// A change ends the visit at once. When adding, the list is refreshed before it is counted so that
// the new row is included: 48 rows plus the one just saved reach the limit of 49. Below the limit,
// or without an open return form, the base decides.
bool frmDetalleSocios::DespuesDeGrabar() {
    if (!ModoNuevo()) return true;
    if (Frm937* f = Declaracion()) {
        f->RefrescarLista(f->dtaSocios);
        if (Frm937::FilasLista(f->dtaSocios) >= kSociosPorVisita) return true;
    }
    return RegistroDetalle::DespuesDeGrabar();
}

void frmDetalleSocios::Limpiar() {
    bCargando = true;
    cboTipoSocio240.ListIndex = -1;
    CmbTipDoc245.ListIndex = -1;
    txtNumDoc.Text = "";
    TxtAccion(kNombre).Text = "";
    MaskEdBox1.Text = std::string(kFechaVacia);
    MaskEdBox2.Text = std::string(kFechaVacia);
    cboPais260.ListIndex = -1;
    TxtValor(kPorcentaje).Text = "";
    consolidado_ = false;
    // With no kind and no type left, this empties and closes the birth date, as when the form
    // opens.
    NacimientoDelTipo();
    bCargando = false;
    // Must come last: the date boxes and the country list mark a change when they are reset,
    // without looking at bCargando.
    bCambio = false;
}

}  // namespace qz
