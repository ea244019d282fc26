/*
 * Edits one document row of a box, either new or identified by sTipoDoc and sNumDoc. The base
 * class drives the sequence through the overrides here: Preparar fills the type list, Cargar or
 * Limpiar sets the inputs, Valida checks them and EscribirCampos writes them. The document type
 * governs the rest of the form: cboDocumento_Click decides from it which kind of name applies and
 * which inputs are locked. While bCargando is set, the click handlers neither move the focus nor
 * mark the form as changed.
 */
#include "details/assistants/frmAsisCasillasEFIng.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaRegistro kFila{.clase = "frmAsisCasillasEFIng",
                             .titulo = "Detalle de Asistente Casilla",
                             .tabla = kTablaF935Casef,
                             .conSemana = true};

// These are compared with the two-digit text of CodigoTipo, so the leading zero matters: "6" would
// not match.
constexpr std::string_view kRuc = "06", kOtros = "00", kConsolidado = "99";
constexpr std::string_view kFormatoSaldo = "###############";
// Three names of 20 letters, joined by a space and by a comma with a space, make 63 characters, so
// the joined name can lose its last three. The separate name columns keep them whole.
constexpr int kLargoNombreCompleto = 60;

// TxtNumDoc is the only input with a filter of its own, because the keys it accepts depend on the
// chosen document type; ReglaPropia and TeclaPropia decide on them.
constexpr TeclasDeEntrada kTeclas[] = {
    {.control = "TxtNumDoc",
     .filtro = FiltroEntrada::Propio,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtRazon",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtApePat",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtApeMat",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtNombre1",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtSaldo",
     .filtro = FiltroEntrada::Numero,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "optDesc", .indice = 0},
    {.control = "optDesc", .indice = 1},
};

std::string Recortado(const TextEditControl& t) {
    return Trim(t.Text.get());
}

// Both the typed key and the key of the row to change are built here, so they compare alike. The
// type goes in as a number, 06 as 6, while the box and the document number stay text.
ClaveFila ClaveDocumento(std::string_view casilla, std::string_view tipo, std::string_view numero) {
    return {{"casilla", Value(casilla)}, {"tipo_doc", ComoNumero(tipo)}, {"nro_doc", Value(numero)}};
}

using F = const frmAsisCasillasEFIng&;
// The checks for an empty number and a missing type stand before those that examine the number,
// which need both.
constexpr std::array<ReglaRegistro<frmAsisCasillasEFIng>, 6> kReglasDocumento{{
    {.falla = [](F f) { return Recortado(f.TxtNumDoc).empty(); },
     .mensaje = "Número de Documento Inválido",
     .foco = "TxtNumDoc",
     .soloHabilitado = true},
    {.falla = [](F f) { return f.CodigoTipo().empty(); },
     .mensaje = "Tipo de Documento Inválido",
     .foco = "cboDocumento"},
    {.falla = [](F f) { return !ValidaNumeroDoc(f.Run(), f.CodigoTipo(), f.TxtNumDoc.Text.get()); },
     .mensaje = "Número de Documento Inválido",
     .foco = "TxtNumDoc",
     .soloHabilitado = true},
    {.falla =
         [](F f) { return f.CodigoTipo() == kRuc && !UtilDe(f.Run()).ValidaRUC(f.TxtNumDoc.Text.get()); },
     .mensaje = "Número de RUC es Invalido",
     .foco = "TxtNumDoc",
     .soloHabilitado = true},
    {.falla =
         [](F f) {
             // Only box 303 refuses the declarant's own RUC; the same number in box 301 passes
             // this rule.
             return f.CodigoTipo() == kRuc && f.sCasilla == "303" && Recortado(f.TxtNumDoc) == f.sRuc;
         },
     .mensaje = "El número de RUC no puede ser igual al del declarante.",
     .foco = "TxtNumDoc",
     .soloHabilitado = true},
    {.falla = [](F f) { return f.optDesc(0).Value.get() && Recortado(f.TxtRazon).empty(); },
     .mensaje = "Ingrese Razón Social",
     .foco = "TxtRazon"},
}};

}  // namespace

frmAsisCasillasEFIng::frmAsisCasillasEFIng(RunState& run) : EntradaCasilla(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sCasilla", sCasilla);
    Publicar("sTipoDoc", sTipoDoc);
    Publicar("sNumDoc", sNumDoc);

    Add(fraDocumento, "fraDocumento").Caption = "Documento";
    fraDocumento.Add(lblDocumento, "lblDocumento").Caption = "Tipo de Documento :";
    fraDocumento.Add(cboDocumento, "cboDocumento").Style = vbComboDropdownList;
    fraDocumento.Add(txtDescDoc, "txtDescDoc").Enabled = false;
    fraDocumento.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraDocumento.Add(TxtNumDoc, "TxtNumDoc").MaxLength = 15;
    TxtNumDoc.Alignment = vbRightJustify;
    Add(fraDesc, "fraDesc").Caption = "Nombre o Razón Social";
    fraDesc.Add(optDesc, 0).Caption = "Razón Social";
    fraDesc.Add(optDesc, 1).Caption = "Nombre ";
    fraDesc.Add(fraDescripcion, 0).BorderStyle = 0;
    fraDescripcion(0).Add(lblRazon, "lblRazon").Caption = "Razón Social :";
    fraDescripcion(0).Add(TxtRazon, "TxtRazon").MaxLength = 40;
    fraDesc.Add(fraDescripcion, 1).BorderStyle = 0;
    fraDescripcion(1).Add(lblApePat, "lblApePat").Caption = "Apellido Paterno :";
    fraDescripcion(1).Add(TxtApePat, "TxtApePat").MaxLength = 20;
    fraDescripcion(1).Add(lblApeMat, "lblApeMat").Caption = "Apellido Materno :";
    fraDescripcion(1).Add(txtApeMat, "txtApeMat").MaxLength = 20;
    fraDescripcion(1).Add(lblNombre1, "lblNombre1").Caption = "Nombres :";
    fraDescripcion(1).Add(txtNombre1, "txtNombre1").MaxLength = 20;
    Add(fraSaldo, "fraSaldo");
    fraSaldo.Add(txtSaldo, "txtSaldo").MaxLength = 12;
    txtSaldo.Alignment = vbRightJustify;
    Add(cmdAccion, 0).Caption = "&Grabar";
    Add(cmdAccion, 1).Caption = "&Salir";
    // The click handlers are not connected yet, so setting the option does not switch the frames
    // and MostrarNombres has to be called directly.
    optDesc(1).Value = true;
    MostrarNombres(true);

    OnActivate = [this] { Form_Activate(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmAsisCasillasEFIng::cmdAccion_Click);
    optDesc.Wire(&OptionButton::OnClick, this, &frmAsisCasillasEFIng::optDesc_Click);
    cboDocumento.OnClick = [this] { cboDocumento_Click(); };
    // EscribirCampos joins these three texts untrimmed, so a space left at the end of one would
    // end up inside the full name.
    for (TextBox* t : {&TxtApePat, &txtApeMat, &txtNombre1})
        t->OnLostFocus = [t] { t->Text = Trim(t->Text.get()); };
    txtSaldo.OnLostFocus = [this] { txtSaldo_LostFocus(); };
    ConectarEntradas(kTeclas);
    TxtNumDoc.Shows = TextEditControl::ShownAs::UpperCase;
}

void frmAsisCasillasEFIng::Preparar() {
    BusyPointer reloj(run_.desktop);
    Caption = "Detalle de Asistente Casilla " + sCasilla;
    bCambio = false;
    txtSaldo.Text = "";
    fraSaldo.Caption = "Saldo al 31/12/" + run_.gsPeriodo;
    // The types must be in the list before Cargar can select the one of the stored row.
    LlenarTiposDoc(cboDocumento, tipodoc::kUsoCasillasEF);
}

void frmAsisCasillasEFIng::Terminar() {
    try {
        // If the lookup throws, the error is shown and the form still opens, with uit_ empty.
        uit_ = ValorUIT(BaseAbierta(run_), run_.gsPeriodo);
    } catch (const DbError& e) {
        Mensaje("Error Número : " + std::to_string(e.Number()) + "\n" + e.what());
    }
    Form_Activate();
}

void frmAsisCasillasEFIng::Form_Activate() {
    HelpContextID = sCasilla == "301" || sCasilla == "303" || sCasilla == "304" ? 1035 : 1040;
}

void frmAsisCasillasEFIng::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

void frmAsisCasillasEFIng::MostrarNombres(bool persona) {
    fraDescripcion(0).Visible = !persona;
    fraDescripcion(1).Visible = persona;
}

void frmAsisCasillasEFIng::cboDocumento_Click() {
    ElegirTipoDoc(cboDocumento, TxtNumDoc, txtDescDoc);
    fraDesc.Enabled = true;
    const std::string tipo = CodigoTipo();
    // The option first: its switch opens the inputs that the type then locks.
    optDesc(tipo == kRuc || tipo == kConsolidado ? 0 : 1).Value = true;
    // Type 06 starts on the business name and 00 on the person, and both let the user switch. Type
    // 99 is held to the business name, and the remaining types to the person.
    const bool puedeElegir = tipo == kOtros || tipo == kRuc;
    TxtNumDoc.Enabled = tipo != kConsolidado;
    if (tipo == kConsolidado) TxtNumDoc.Text = std::string(kNumeroConsolidado);
    optDesc(0).Enabled = puedeElegir;
    optDesc(1).Enabled = puedeElegir;
    TxtRazon.Enabled = tipo != kConsolidado;
    // consolidado_ still tells about the previous type here. Leaving 99 clears the fixed name, but
    // going from 06 to 00 keeps a business name the user typed.
    if (tipo == kConsolidado)
        TxtRazon.Text = std::string(kRazonConsolidado);
    else if (consolidado_)
        TxtRazon.Text = "";  // 99 left: its business name goes
    consolidado_ = tipo == kConsolidado;
    // Reading the option back keeps the visible frame in step with it even if setting it raised no
    // click.
    MostrarNombres(optDesc(1).Value.get());
    if (bCargando) return;
    if (TxtNumDoc.Enabled) TxtNumDoc.SetFocus();
    bCambio = true;
}

void frmAsisCasillasEFIng::optDesc_Click(int Index) {
    const bool persona = Index == 1;
    MostrarNombres(persona);
    // Switching enables and shows the chosen side but does not clear the other, so its text is
    // still there if the user switches back.
    fraDescripcion(persona ? 1 : 0).Enabled = true;
    if (persona) {
        for (TextBox* t : {&TxtApePat, &txtApeMat, &txtNombre1}) t->Enabled = true;
    } else {
        TxtRazon.Enabled = true;
    }
    if (bCargando) return;
    (persona ? TxtApePat : TxtRazon).SetFocus();
    bCambio = true;
}

void frmAsisCasillasEFIng::txtSaldo_LostFocus() {
    // The format has no final 0, so a balance of 0 becomes an empty text, which Valida then
    // reports as missing.
    txtSaldo.Text = FormatNumber(Val(txtSaldo.Text.get()), kFormatoSaldo);
}

int frmAsisCasillasEFIng::ReglaPropia(const TeclasDeEntrada& /*entrada*/, int KeyAscii,
                                      const std::string& texto) const {
    // This rule only drops the key, as it is const and cannot show anything; TeclaPropia tells the
    // user that a type is needed first.
    if (cboDocumento.ListIndex < 0) return 0;  // no type: no key
    return ReglaNumeroDocumento(cboDocumento)(KeyAscii, texto);
}

bool frmAsisCasillasEFIng::TeclaPropia(const TeclasDeEntrada& /*entrada*/, int /*tecla*/, int KeyAscii) {
    if (cboDocumento.ListIndex < 0) {
        Mensaje("Tipo de Documento Inválido");
        cboDocumento.SetFocus();
        return false;
    }
    return KeyAscii != 0;
}

bool frmAsisCasillasEFIng::Valida() {
    if (!Validar<frmAsisCasillasEFIng>(*this, kReglasDocumento)) return false;
    // The maternal surname is optional; the paternal surname and the given names are not.
    if (optDesc(1).Value.get() && (Recortado(TxtApePat).empty() || Recortado(txtNombre1).empty())) {
        Reportar(MensajeError(BaseAbierta(run_), 8), "TxtApePat");
        return false;
    }
    if (Recortado(txtSaldo).empty()) {
        Reportar("Debe ingresar el Saldo al 31/12/" + run_.gsPeriodo, "txtSaldo");
        return false;
    }
    // The limit is strict: with a tax unit of 3600, a balance of 10800 is refused and 10801
    // passes. Type 99 is exempt, as it gathers the small balances. With an empty uit_ the limit is
    // 0, so the balance only has to be positive.
    if (CodigoTipo() != kConsolidado && !(Val(Recortado(txtSaldo)) > 3 * Val(uit_))) {
        Reportar("El Saldo debe ser Mayor a 3 UIT", "txtSaldo");
        return false;
    }
    return true;
}

ClaveFila frmAsisCasillasEFIng::ClaveDeEntradas() const {
    return ClaveDocumento(sCasilla, CodigoTipo(), Recortado(TxtNumDoc));
}

ClaveFila frmAsisCasillasEFIng::ClaveDePropiedades() const {
    return ClaveDocumento(sCasilla, sTipoDoc, sNumDoc);
}

// The columns of the other kind keep what they held.
void frmAsisCasillasEFIng::EscribirCampos(Recordset& rs) const {
    // tipo_des records which kind of name was written, and Cargar relies on it. des_nom_razon is
    // filled for both kinds because it is the column the list displays.
    if (optDesc(0).Value.get()) {
        rs["tipo_des"] = Value("0");
        rs["des_nom_razon"] = Value(TxtRazon.Text.get());
        rs["des_razon"] = Value(TxtRazon.Text.get());
    } else {
        rs["tipo_des"] = Value("1");
        rs["des_nom_razon"] =
            Value(qz::Left(TxtApePat.Text.get() + " " + txtApeMat.Text.get() + ", " + txtNombre1.Text.get(),
                           kLargoNombreCompleto));
        rs["des_apellido_p"] = Value(TxtApePat.Text.get());
        rs["des_apellido_m"] = Value(txtApeMat.Text.get());
        rs["des_nombres"] = Value(txtNombre1.Text.get());
    }
    rs["saldo"] = Value(FormatNumber(Val(Recortado(txtSaldo)), kFormatoSaldo));
}

void frmAsisCasillasEFIng::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        // The type goes first, since its click handler can change the option, the number and the
        // business name that the next lines fill. The stored type is padded, 6 to 06, to match the
        // codes in the list.
        UbicaComboCodigo(cboDocumento, FormatNumber(Val(sTipoDoc), "00"), 2);
        TxtNumDoc.Text = sNumDoc;
        const auto texto = [&rs](std::string_view campo) {
            const Value v = rs->Fields(campo);
            return v.IsNull() ? std::string() : v.Text();
        };
        // Anything but 0 is read as a person, including a Null, which texto turns into an empty
        // string.
        if (texto("tipo_des") == "0") {
            optDesc(0).Value = true;
            TxtRazon.Text = texto("des_razon");
        } else {
            optDesc(1).Value = true;
            TxtApePat.Text = texto("des_apellido_p");
            txtApeMat.Text = texto("des_apellido_m");
            txtNombre1.Text = texto("des_nombres");
        }
        txtSaldo.Text = texto("saldo");
    }
    // Type and number identify the stored row, so they cannot be edited while it is being changed.
    Bloquear(cboDocumento, true);
    Bloquear(TxtNumDoc, true);
    // Setting the option above can enable the business name again through optDesc_Click, so the
    // lock of type 99 is repeated at the end.
    if (CodigoTipo() == kConsolidado) TxtRazon.Enabled = false;
}

void frmAsisCasillasEFIng::Limpiar() {
    // The flag covers the whole reset, so that the handlers raised by it do not take the focus or
    // set bCambio.
    bCargando = true;
    LlenarTiposDoc(cboDocumento, tipodoc::kUsoCasillasEF);
    txtDescDoc.Text = "";
    TxtNumDoc.Text = "";
    optDesc(1).Value = true;
    // Called directly as well, because the option may already have been set and then its
    // assignment need not raise a click.
    optDesc_Click(1);
    for (TextBox* t : {&TxtRazon, &TxtApePat, &txtApeMat, &txtNombre1, &txtSaldo}) t->Text = "";
    // The business name was just emptied, so the next type chosen has no fixed name to remove.
    consolidado_ = false;
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
