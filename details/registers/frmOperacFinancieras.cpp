/*
 * Edits one contract of the financial operations register and supplies the checks, keys and column
 * values for saving it. When sNumDocumento is given, Form_Load reads the stored row into the
 * inputs and locks its document. The properties hold the key of the row to change, while the
 * inputs give the document as the form now shows it. The choice of an indefinite term steers the
 * end date throughout: its box, its checks and the value stored.
 */
#include "details/registers/frmOperacFinancieras.h"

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

constexpr FilaRegistro kFila{.clase = "frmOperacFinancieras",
                             .titulo = "Operacion financiera",
                             .tabla = kTablaF943Operfin,
                             .ayuda = 1051};

constexpr int kSi = 1, kNo = 0;
// The contract dates the register takes: fixed, not derived from the period.
constexpr std::string_view kInicioDesde = "01/01/1950";
constexpr std::string_view kInicioHasta = "31/12/2010";
constexpr std::string_view kFinHasta = "31/12/2099";
constexpr std::string_view kFechaNoValida = "La Fecha no es Válida.";

bool EsRuc(const frmOperacFinancieras& f) {
    return Val(f.TipoDocumento()) == 6;
}
// True only with "No" chosen. With neither option set it is false, so the end date rules stay
// quiet and the rule on the choice itself reports.
bool Definido(const frmOperacFinancieras& f) {
    return f.optPlazoDuracion(kNo).Value;
}

using Regla = ReglaRegistro<frmOperacFinancieras>;
using F = const frmOperacFinancieras&;
// A rule's falla returns true when the input is wrong. For the start date the order goes from an
// incomplete mask to an impossible date to the allowed range, so the more basic fault stands
// first.
constexpr std::array<Regla, 12> kReglas{{
    {.falla = [](F f) { return f.cboTipoDoc.ListIndex < 0; },
     .mensaje = "Debe seleccionar el tipo de documento.",
     .foco = "cboTipoDoc"},
    {.falla = [](F f) { return Trim(f.txtNumDoc.Text.get()).empty(); },
     .mensaje = "Registre el número de documento.",
     .foco = "txtNumDoc"},
    {.falla =
         [](F f) {
             // Going through the number drops the padding: "06" is passed as "6", the form in
             // which the partners import also passes it.
             return !ValidaNumeroDoc(f.Run(), DoubleToText(Val(f.TipoDocumento())), f.txtNumDoc.Text.get());
         },
     .mensaje = "El número de documento es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && !UtilDe(f.Run()).ValidaRUC(f.txtNumDoc.Text.get()); },
     .mensaje = "El número de RUC es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return EsRuc(f) && Trim(f.txtNumDoc.Text.get()) == f.sRuc; },
     .mensaje = "El número de RUC no debe ser igual al RUC del declarante.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return Trim(f.txtDesNomRazon.Text.get()).empty(); },
     .mensaje = "Registre los nombres o razón social .",
     .foco = "txtDesNomRazon"},
    {.falla = [](F f) { return InStr(f.mkeFecContrato.Text.get(), "_") > 0; },
     .mensaje = "Registre correctamente la fecha .",
     .foco = "mkeFecContrato"},
    {.falla = [](F f) { return !FechaDeCaja(f.mkeFecContrato.Text.get()); },
     .mensaje = kFechaNoValida,
     .foco = "mkeFecContrato"},
    {.falla =
         [](F f) {
             return !UtilDe(f.Run()).ValidaFechaRango(f.mkeFecContrato.Text.get(), kInicioDesde,
                                                      kInicioHasta);
         },
     .mensaje = kFechaNoValida,
     .foco = "mkeFecContrato"},
    {.falla = [](F f) { return !f.optPlazoDuracion(kSi).Value && !f.optPlazoDuracion(kNo).Value; },
     .mensaje = "Seleccione si el plazo de duración es o no indefinido ."},
    {.falla = [](F f) { return Definido(f) && InStr(f.mkeFecFinContrato.Text.get(), "_") > 0; },
     .mensaje = "Registre correctamente la fecha de fin del contrato.",
     .foco = "mkeFecFinContrato"},
    {.falla =
         [](F f) {
             // The end date is tested only for a definite term. An unreadable one fails at
             // FechaDeCaja and the range is not tried. The lower limit is the start date in the
             // form: with 01/06/2010 there, the range runs from 01/06/2010 to 31/12/2099.
             return Definido(f) &&
                    (!FechaDeCaja(f.mkeFecFinContrato.Text.get()) ||
                     !UtilDe(f.Run()).ValidaFechaRango(f.mkeFecFinContrato.Text.get(),
                                                       f.mkeFecContrato.Text.get(), kFinHasta));
         },
     .mensaje = "La Fecha de fin del contrato no puede ser mayor a la fecha de inicio del contrato.",
     .foco = "mkeFecContrato"},
}};

}  // namespace

frmOperacFinancieras::frmOperacFinancieras(RunState& run) : RegistroDetalle(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sIndTipo", sIndTipo);
    Publicar("sCorrContrato", sCorrContrato);
    Publicar("sTipDocumento", sTipDocumento);
    Publicar("sNumDocumento", sNumDocumento);

    Add(fraOperacion, "fraOperacion").Caption = "Operacion";
    fraOperacion.Add(lblTipoDoc, "lblTipoDoc").Caption = "Tipo de Documento :";
    // A closed list takes no typed text, so a ListIndex below 0 means that no type is chosen.
    fraOperacion.Add(cboTipoDoc, "cboTipoDoc").Style = vbComboDropdownList;
    fraOperacion.Add(txtDescDoc, "txtDescDoc");
    Bloquear(txtDescDoc, true);
    fraOperacion.Add(lblNumDoc, "lblNumDoc").Caption = "Número de Documento :";
    fraOperacion.Add(txtNumDoc, "txtNumDoc").MaxLength = 15;
    fraOperacion.Add(lblDesNomRazon, "lblDesNomRazon").Caption = "Apellidos y nombres / Razón Social :";
    fraOperacion.Add(txtDesNomRazon, "txtDesNomRazon").MaxLength = 40;
    fraOperacion.Add(lblFecContrato, "lblFecContrato").Caption = "Fecha Inicio de Contrato  :";
    // Places not yet filled show as "_", which the date rules look for.
    fraOperacion.Add(mkeFecContrato, "mkeFecContrato").Mask = "##/##/####";
    fraOperacion.Add(lblPlazo, "lblPlazo").Caption = "¿ Plazo de Duración Indefinido ? :";
    fraOperacion.Add(fraPlazo, "fraPlazo").BorderStyle = 0;
    fraPlazo.Add(optPlazoDuracion, kSi).Caption = "Si";
    fraPlazo.Add(optPlazoDuracion, kNo).Caption = "No";
    fraOperacion.Add(lblFecFinContrato, "lblFecFinContrato").Caption = "Fecha fin de Contrato :";
    fraOperacion.Add(mkeFecFinContrato, "mkeFecFinContrato").Mask = "##/##/####";
    // Starts locked, as no option is chosen yet; optPlazoDuracion_Click opens it.
    Bloquear(mkeFecFinContrato, true);
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { Guardar(); };
    CmdCancelar.OnClick = [this] { Salir(); };
    cboTipoDoc.OnClick = [this] { cboTipoDoc_Click(); };
    txtNumDoc.OnKeyPress = [this](int& k) { txtNumDoc_KeyPress(k); };
    txtDesNomRazon.OnKeyPress = [this](int& k) { txtDesNomRazon_KeyPress(k); };
    DarRegla(txtNumDoc, ReglaNumeroDocumento(cboTipoDoc), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtDesNomRazon, ReglaNombre(), TextEditControl::ShownAs::UpperCase);
    for (MaskedEdit* m : {&mkeFecContrato, &mkeFecFinContrato}) {
        m->OnKeyPress = [this](int& k) { mkeFecha_KeyPress(k); };
        // m is captured by value, as the loop variable is gone when the event comes. The boxes it
        // points to are members of the form.
        m->OnChange = [this, m] { CambioFecha(*m); };
    }
    optPlazoDuracion.Wire(&OptionButton::OnClick, this, &frmOperacFinancieras::optPlazoDuracion_Click);
    BloquearPegado(txtNumDoc, false);
    BloquearPegado(txtDesNomRazon, true);
}

void frmOperacFinancieras::Form_Load() {
    // The list must be filled before Cargar, which picks the stored type in it.
    LlenarTiposDoc(cboTipoDoc, tipodoc::kUsoRegistros);
    if (!sNumDocumento.empty()) Cargar();
    HelpContextID = Fila().ayuda;
}

std::string frmOperacFinancieras::TipoDocumento() const {
    return CodigoTipoDoc(cboTipoDoc);
}

// ---- the inputs ----------------------------------------------------------------------------

void frmOperacFinancieras::cboTipoDoc_Click() {
    ElegirTipoDoc(cboTipoDoc, txtNumDoc, txtDescDoc);
}

void frmOperacFinancieras::txtNumDoc_KeyPress(int& KeyAscii) {
    Filtrar(txtNumDoc, KeyAscii, true);
}

void frmOperacFinancieras::txtDesNomRazon_KeyPress(int& KeyAscii) {
    Filtrar(txtDesNomRazon, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmOperacFinancieras::mkeFecha_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab();
}

// "Si" (indefinite) empties and locks the end date; "No" opens it.
void frmOperacFinancieras::optPlazoDuracion_Click(int Index) {
    if (Index == kSi) mkeFecFinContrato.Text = std::string(kFechaVacia);
    Bloquear(mkeFecFinContrato, Index == kSi);
}

// ---- the check and the row -----------------------------------------------------------------

bool frmOperacFinancieras::Valida() {
    return Validar<frmOperacFinancieras>(*this, kReglas);
}

bool frmOperacFinancieras::TomarCorrelativo() {
    // The next number is asked for within the operation type in sIndTipo. It goes into
    // sCorrContrato, from which both key builders read it, so it must be taken before a new row's
    // key is built. If none can be had, sCorrContrato stays as it was.
    const std::optional<long> siguiente =
        SiguienteCorrelativo("correl_cont", {{"ind_tipo_oper", ComoNumero(sIndTipo)}});
    if (!siguiente) return false;
    sCorrContrato = std::to_string(*siguiente);
    return true;
}

// The operation type and the contract's number have no input, so they come from the properties
// here too; only the document is read from the form. Its number is trimmed, as in the rules that
// test it for blank and against sRuc.
ClaveFila frmOperacFinancieras::ClaveDeEntradas() const {
    return {{"ind_tipo_oper", ComoNumero(sIndTipo)},
            {"correl_cont", ComoNumero(sCorrContrato)},
            {"tip_documento", ComoNumero(TipoDocumento())},
            {"num_documento", Value(Trim(txtNumDoc.Text.get()))}};
}

ClaveFila frmOperacFinancieras::ClaveDePropiedades() const {
    return {{"ind_tipo_oper", ComoNumero(sIndTipo)},
            {"correl_cont", ComoNumero(sCorrContrato)},
            {"tip_documento", ComoNumero(sTipDocumento)},
            {"num_documento", Value(sNumDocumento)}};
}

void frmOperacFinancieras::EscribirCampos(Recordset& rs) const {
    // With neither option chosen the row would count as indefinite, so Valida has to pass before
    // this runs.
    const bool indefinido = !Definido(*this);
    rs["des_nom_razon"] = Value(txtDesNomRazon.Text.get());
    rs["fec_ini_contrato"] = ComoFecha(mkeFecContrato.Text.get());
    // Cargar tells an indefinite term by this Null alone and does not read ind_plazo, so both
    // columns must follow the same flag.
    rs["fec_fin_contrato"] = indefinido ? Value::Null() : ComoFecha(mkeFecFinContrato.Text.get());
    rs["ind_plazo"] = Value(indefinido ? "1" : "0");
}

// Without bCargando: the start date filled marks bCambio; leaving asks only about what Grabar
// would change (HayCambios).
void frmOperacFinancieras::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        // The code is padded to two digits for the search: "6" is looked for as "06".
        UbicaComboCodigo(cboTipoDoc, FormatText(sTipDocumento, "00"), 2);
        txtNumDoc.Text = sNumDocumento;
        txtDesNomRazon.Text = rs->Fields("des_nom_razon").Text();
        mkeFecContrato.Text = CajaDeFecha(rs->Fields("fec_ini_contrato"));
        const Value fin = rs->Fields("fec_fin_contrato");
        if (!fin.IsNull()) mkeFecFinContrato.Text = CajaDeFecha(fin);
        // The click handler empties the end date only for kSi, which is set here only when there
        // is no date, so the one just written cannot be lost.
        optPlazoDuracion(fin.IsNull() ? kSi : kNo).Value = true;
    }
    // Type and number are part of the key: changed here, they would make ClaveDeEntradas name
    // another row. The locks are set even when no row was found.
    Bloquear(cboTipoDoc, true);
    Bloquear(txtNumDoc, true);
}

void frmOperacFinancieras::Limpiar() {
    // While this is set, handlers that test it do not mark a change; bCambio is cleared last, so
    // the emptied form counts as unchanged.
    bCargando = true;
    cboTipoDoc.ListIndex = -1;
    txtNumDoc.Text = "";
    txtDesNomRazon.Text = "";
    mkeFecContrato.Text = std::string(kFechaVacia);
    // Both options go off, so a term has to be chosen again before Valida can pass.
    for (OptionButton* o : optPlazoDuracion.Elements()) o->Value = false;
    mkeFecFinContrato.Text = std::string(kFechaVacia);
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
