/*
 * Collects one donation, checks it against the return's period and hands it to the inherited save.
 * Preparar fills the list of kinds, whose items end in a one-character code; that code decides
 * whether the description box shows, whether it is required and whether it is stored. The RUC and
 * the amount have their own key rules in ReglaPropia and TeclaPropia, and the amount's length
 * limit moves with its decimal point. The row's key comes from the inputs or from the properties
 * the caller set, and both go through ClaveDonacion.
 */
#include "details/boxlists/frmDetalleDonaciones.h"

#include <array>

#include "common/Tablas.h"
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

// The help number given here reaches the form through Fila() in Terminar.
constexpr FilaRegistro kFila{.clase = "frmDetalleDonaciones",
                             .titulo = "Detalle de Donaciones -  Casilla 227",
                             .tabla = kTablaF951Donac,
                             .ayuda = 1043,
                             .duplicado = "Ya existe registrada una donación para ese número de RUC y Fecha"};

// The kind that needs a description ("Otros (Especificar)").
constexpr std::string_view kOtros = "9";
// A donee is always named by its RUC.
constexpr int kTipoDocRuc = 6;
// Characters of the kinds' list when dropped down.
constexpr int kAnchoDonacion = 60;
// The amount's length without and with a decimal point.
constexpr int kLargoEntero = 12, kLargoDecimal = 15;

// The two boxes marked Propio are the ones ReglaPropia and TeclaPropia handle. Those methods test
// for txtNumRUC and treat what remains as the amount, so a further box marked Propio needs a
// branch of its own there. The date has no filter here because its mask limits what can be typed.
constexpr TeclasDeEntrada kTeclas[] = {
    {.control = "TxtDonacion",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtNumRUC", .filtro = FiltroEntrada::Propio, .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtNombres",
     .filtro = FiltroEntrada::Nombre,
     .cuenta = CuentaEntrada::Cambio,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "mkeFecDonacion", .pegado = PegadoEntrada::Tecla},
    {.control = "txtMontoDonacion",
     .filtro = FiltroEntrada::Propio,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
};

std::string Recortado(const TextEditControl& t) {
    return Trim(t.Text.get());
}

// The row's key: the kind, the donee's RUC and the date (compared as a date).
ClaveFila ClaveDonacion(std::string_view tipo, std::string_view ruc, std::string_view fecha) {
    // The document type is a fixed part of the key, so rows stored with another type are not
    // matched. The kind and the date go through ComoNumero and ComoFecha while the RUC stays text;
    // having one builder keeps the typed key and the caller's key in the same form.
    ClaveFila clave;
    clave.emplace_back("tip_donacion", ComoNumero(tipo));
    clave.emplace_back("tip_documento", Value(static_cast<std::int64_t>(kTipoDocRuc)));
    clave.emplace_back("num_documento", Value(ruc));
    clave.emplace_back("fec_donacion", ComoFecha(fecha));
    return clave;
}

// Complete means that no "_" is left, the PromptChar set in the constructor; the two must change
// together. It says nothing about the date being real: "99/99/2020" is complete, "15/0_/2020" is
// not.
bool FechaCompleta(const frmDetalleDonaciones& f) {
    return InStr(f.mkeFecDonacion.Text.get(), "_") == 0;
}

// Rules without a focus: the focus stays where it was.
using F = const frmDetalleDonaciones&;
// Four rules share the date and split it into cases: complete but not a date, complete but outside
// the period, partly typed, and untouched (equal to kFechaVacia). FechaCompleta keeps them apart,
// so a half-typed date is not reported as missing. An empty amount also satisfies the zero test,
// as Val gives 0 for it; its own rule gives it a clearer message.
constexpr std::array<ReglaRegistro<frmDetalleDonaciones>, 12> kReglas{{
    {.falla = [](F f) { return f.cboDonacion.ListIndex < 0; },
     .mensaje = "Debe seleccionar la modalidad de donación efectuada"},
    {.falla = [](F f) { return f.CodigoDonacion() == kOtros && Recortado(f.TxtDonacion).empty(); },
     .mensaje = "Debe especificar la donación"},
    {.falla = [](F f) { return Recortado(f.txtNumRUC).empty(); },
     .mensaje = "Debe registrar el número de RUC "},
    {.falla = [](F f) { return !UtilDe(f.Run()).ValidaRUC(Recortado(f.txtNumRUC)); },
     .mensaje = "El  número de RUC registrado no es válido"},
    {.falla = [](F f) { return Recortado(f.txtNumRUC) == f.sRuc; },
     .mensaje = "El  número de RUC registrado no debe ser igual al RUC del declarante."},
    {.falla = [](F f) { return Recortado(f.txtNombres).empty(); },
     .mensaje = "Debe registrar Apellidos y Nombres, o Razón Social"},
    {.falla = [](F f) { return FechaCompleta(f) && !FechaDeCaja(f.mkeFecDonacion.Text.get()); },
     .mensaje = "La Fecha de donación no es Válida "},
    {.falla =
         [](F f) {
             // The period is joined to day and month as it stands, so it must be a plain year:
             // "2020" gives the range 01/01/2020 to 31/12/2020. Completeness is tested first,
             // which keeps half-typed text out of ValidaFechaRango.
             const std::string& periodo = f.Run().gsPeriodo;
             return FechaCompleta(f) &&
                    !UtilDe(f.Run()).ValidaFechaRango(f.mkeFecDonacion.Text.get(), "01/01/" + periodo,
                                                      "31/12/" + periodo);
         },
     .mensaje = "La Fecha de Donación Registrada No es Válida"},
    {.falla = [](F f) { return !FechaCompleta(f) && f.mkeFecDonacion.Text.get() != kFechaVacia; },
     .mensaje = "La Fecha de Donación No es Válida "},
    {.falla = [](F f) { return f.mkeFecDonacion.Text.get() == kFechaVacia; },
     .mensaje = "Debe registrar la Fecha de Donación."},
    {.falla = [](F f) { return Recortado(f.txtMontoDonacion).empty(); },
     .mensaje = "Debe registrar el monto de la donación"},
    {.falla = [](F f) { return Val(Recortado(f.txtMontoDonacion)) == 0; },
     .mensaje = "El monto de la donación No puede ser 0. "},
}};

}  // namespace

frmDetalleDonaciones::frmDetalleDonaciones(RunState& run) : EntradaCasilla(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sRucDonante", sRucDonante);
    Publicar("sFecDonacion", sFecDonacion);
    Publicar("sTipoDonacion", sTipoDonacion);

    Add(fraDonacion, "fraDonacion").Caption = "Registro del Detalle de Donaciones";
    fraDonacion.Add(lblDonacion, "lblDonacion").Caption = "Seleccione la modalidad de donación efectuada :";
    fraDonacion.Add(cboDonacion, "cboDonacion").Style = vbComboDropdownList;
    fraDonacion.Add(TxtDonacion, "TxtDonacion").MaxLength = 30;
    // Hidden until cboDonacion_Click finds the kind that needs a description.
    TxtDonacion.Visible = false;
    fraDonacion.Add(lblNumRUC, "lblNumRUC").Caption = "RUC de la entidad beneficiaria : ";
    fraDonacion.Add(txtNumRUC, "txtNumRUC").MaxLength = 11;
    txtNumRUC.Alignment = vbRightJustify;
    fraDonacion.Add(lblNombres, "lblNombres").Caption = "Nombre o denominación de la entidad beneficiaria : ";
    fraDonacion.Add(txtNombres, "txtNombres").MaxLength = 40;
    fraDonacion.Add(lblFecDonacion, "lblFecDonacion").Caption = "Fecha de Donación : ";
    fraDonacion.Add(mkeFecDonacion, "mkeFecDonacion").Mask = "##/##/####";
    mkeFecDonacion.PromptChar = "_";
    fraDonacion.Add(lblMontoDonacion, "lblMontoDonacion").Caption = "Monto de la Donación : ";
    fraDonacion.Add(txtMontoDonacion, "txtMontoDonacion").MaxLength = kLargoEntero;
    txtMontoDonacion.Alignment = vbRightJustify;
    Add(cmdAccion, 0).Caption = "&Grabar";
    Add(cmdAccion, 1).Caption = "&Salir";

    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetalleDonaciones::cmdAccion_Click);
    cboDonacion.OnClick = [this] { cboDonacion_Click(); };
    mkeFecDonacion.OnChange = [this] { CambioFecha(mkeFecDonacion); };
    txtMontoDonacion.OnChange = [this] { txtMontoDonacion_Change(); };
    ConectarEntradas(kTeclas);
}

// The items must end in the kind's code: CodigoDonacion reads it from there, and Cargar looks a
// stored kind up by the same ending.
void frmDetalleDonaciones::Preparar() {
    BusyPointer reloj(run_.desktop);
    CargaComboParametro(BaseAbierta(run_), cboDonacion, "860", "", 50, 1, true, false, kOrdenCodigo);
    AjustarAnchoCombo(*this, cboDonacion, kAnchoDonacion);
}

void frmDetalleDonaciones::Terminar() {
    HelpContextID = Fila().ayuda;
}

void frmDetalleDonaciones::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

// Without a choice ListIndex is -1 and the result is empty, which cannot equal kOtros. Taking one
// character works for one-character codes alone: a code "10" would be read as "0".
std::string frmDetalleDonaciones::CodigoDonacion() const {
    if (cboDonacion.ListIndex < 0) return {};
    return Right(cboDonacion.List(cboDonacion.ListIndex), 1);
}

// Changes the visibility and leaves the text alone, so switching kinds back and forth does not
// lose a description. EscribirCampos tests the kind again before it stores the text.
void frmDetalleDonaciones::cboDonacion_Click() {
    TxtDonacion.Visible = CodigoDonacion() == kOtros;
}

// The longer limit leaves room for twelve digits, the point and two decimals. "1500.25" gets 15;
// once the point is deleted the limit is 12 again.
void frmDetalleDonaciones::txtMontoDonacion_Change() {
    txtMontoDonacion.MaxLength = InStr(txtMontoDonacion.Text.get(), ".") > 0 ? kLargoDecimal : kLargoEntero;
}

// Returns the key to let through, or 0 to drop it. The box's current text is needed to refuse a
// second point: with "12.5" in the box, another "." gives 0.
int frmDetalleDonaciones::ReglaPropia(const TeclasDeEntrada& entrada, int KeyAscii,
                                      const std::string& texto) const {
    if (entrada.control == "txtNumRUC")
        return KeyAscii == vbKeyBack || (KeyAscii >= '0' && KeyAscii <= '9') ? KeyAscii : 0;
    // The amount: digits and one decimal point.
    if (!Util::TeclaDeUnByte(KeyAscii) || (KeyAscii == '.' && InStr(texto, ".") > 0)) return 0;
    // TeclaDeUnByte has been checked above, before the key is narrowed to 16 bits here.
    return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), true, false, false);
}

// Lifts the limit at the keystroke because txtMontoDonacion_Change would come too late: with
// "123456789012" the box is full at 12, and the point could not enter to cause a change. The RUC
// box and a refused second point answer false.
bool frmDetalleDonaciones::TeclaPropia(const TeclasDeEntrada& entrada, int tecla, int KeyAscii) {
    if (entrada.control == "txtNumRUC") return false;
    if (tecla == '.' && KeyAscii == 0) return false;  // a second point
    // A point allows the decimals' length.
    if (KeyAscii == '.') txtMontoDonacion.MaxLength = kLargoDecimal;
    return true;
}

bool frmDetalleDonaciones::Valida() {
    return Validar<frmDetalleDonaciones>(*this, kReglas);
}

// Serves new rows too, through ClaveNueva, so it must describe the same columns as
// ClaveDePropiedades.
ClaveFila frmDetalleDonaciones::ClaveDeEntradas() const {
    return ClaveDonacion(CodigoDonacion(), Recortado(txtNumRUC), mkeFecDonacion.Text.get());
}

// HayClave looks at sRucDonante alone, but the key needs all three strings; a caller opening a row
// for change has to set the kind and the date as well.
ClaveFila frmDetalleDonaciones::ClaveDePropiedades() const {
    return ClaveDonacion(sTipoDonacion, sRucDonante, sFecDonacion);
}

// Only the kind "Otros" carries a description: a description typed for it and left in the
// hidden box is not written with a donation of another kind. The column takes no empty text:
// no description is Null.
void frmDetalleDonaciones::EscribirCampos(Recordset& rs) const {
    rs["des_nom_razon"] = Value(Recortado(txtNombres));
    rs["mto_donacion"] = Value(Recortado(txtMontoDonacion));
    const std::string descripcion = CodigoDonacion() == kOtros ? Recortado(TxtDonacion) : std::string();
    rs["des_donacion"] = descripcion.empty() ? Value::Null() : Value(descripcion);
}

// A missing recordset and an empty one are treated alike: the boxes are left as they were and the
// key inputs are still locked.
void frmDetalleDonaciones::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        // The 1 is the length of the code at the item's end, matching what CodigoDonacion takes.
        UbicaComboCodigoFinal(cboDonacion, sTipoDonacion, 1);
        txtNumRUC.Text = rs->Fields("num_documento").Text();
        txtNombres.Text = rs->Fields("des_nom_razon").Text();
        mkeFecDonacion.Text = CajaDeFecha(rs->Fields("fec_donacion"));
        txtMontoDonacion.Text = rs->Fields("mto_donacion").Text();
        TxtDonacion.Text = rs->Fields("des_donacion").Text();
    }
    // These three inputs form the variable part of the key. Locking them keeps a change on the row
    // that was opened; the name, the amount and the description stay editable.
    for (Control* c : std::initializer_list<Control*>{&cboDonacion, &txtNumRUC, &mkeFecDonacion})
        Bloquear(*c, true);
}

// The description keeps its text: it shows again when "Otros" is chosen.
void frmDetalleDonaciones::Limpiar() {
    bCargando = true;
    cboDonacion.ListIndex = -1;
    // Hidden directly, so the result does not depend on whether setting ListIndex runs the click
    // handler.
    TxtDonacion.Visible = false;
    txtNumRUC.Text = "";
    txtNombres.Text = "";
    txtMontoDonacion.Text = "";
    // The blank date must be kFechaVacia and not empty text. Empty text contains no "_", so
    // FechaCompleta would take it as complete and the user would be told of an invalid date
    // instead of a missing one.
    mkeFecDonacion.Text = std::string(kFechaVacia);
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
