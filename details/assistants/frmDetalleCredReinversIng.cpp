/*
 * Edits one row identified by a legal norm, through one of two layouts in the same window: Frame1
 * with a single amount, or Frame2 with three amounts and a Temporal / Permanente choice. sCasilla
 * steers it all: DeLote picks the table and the key columns, while DeBases picks the controls that
 * validation, keys, loading and writing work on. The caller has to set sCasilla before Preparar
 * runs, and for a stored row also the properties that Cargar searches by. The three Clave methods
 * build the row's key from different sources, and EscribirCampos adds the values that are not part
 * of it.
 */
#include "details/assistants/frmDetalleCredReinversIng.h"

#include <array>

#include "common/Tablas.h"
#include "details/assistants/AsistenteCasilla.h"
#include "details/assistants/frmLstDetalleCredReinvers.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Starting settings, copied into filaUso for each form. Preparar changes that copy for the lot
// uses, so this constant keeps describing the credits table.
constexpr FilaRegistro kFila{
    .clase = "frmDetalleCredReinversIng", .titulo = "", .tabla = kTablaF951Creditos, .ayuda = 1032};

// The amount boxes of the bases layout name no cuenta here; their changes reach bases_ through the
// OnChange handler wired in the constructor.
constexpr TeclasDeEntrada kTeclas[] = {
    {.control = "txtNumero",
     .filtro = FiltroEntrada::Propio,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtMtoRetenido",
     .filtro = FiltroEntrada::Numero,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    // The number of the bases layout takes txtNumero's keys, without marking a change.
    {.control = "TxtNumero1", .filtro = FiltroEntrada::Propio, .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtMonto",
     .indice = 0,
     .filtro = FiltroEntrada::Numero,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtMonto",
     .indice = 1,
     .filtro = FiltroEntrada::Numero,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtMonto",
     .indice = 2,
     .filtro = FiltroEntrada::Numero,
     .pegado = PegadoEntrada::TeclaYRaton},
};

using F = const frmDetalleCredReinversIng&;
std::string MontoCredito(F f) {
    return Trim(f.TxtMtoRetenido.Text.get());
}
// The empty-amount rule stands before the zero rule because Val gives 0 for empty text too: a
// blank box meets both conditions, while "0" meets just the last one.
constexpr std::array<ReglaRegistro<frmDetalleCredReinversIng>, 4> kReglasCredito{{
    {.falla = [](F f) { return f.cboNorma.ListIndex < 0; },
     .mensaje = "Seleccione el tipo de norma ",
     .foco = "cboNorma"},
    {.falla = [](F f) { return Trim(f.txtNumero.Text.get()).empty(); },
     .mensaje = "Registre el número de la norma.",
     .foco = "txtNumero"},
    {.falla = [](F f) { return MontoCredito(f).empty(); },
     .mensaje = "Registre el monto del crédito.",
     .foco = "TxtMtoRetenido"},
    {.falla = [](F f) { return Val(MontoCredito(f)) == 0; },
     .mensaje = "El monto del crédito debe ser mayor a 0.",
     .foco = "TxtMtoRetenido"},
}};
constexpr std::array<ReglaRegistro<frmDetalleCredReinversIng>, 2> kReglasNorma{{
    {.falla = [](F f) { return f.CboNorma1.ListIndex < 0; },
     .mensaje = "Seleccione el tipo de norma ",
     .foco = "CboNorma1"},
    {.falla = [](F f) { return Trim(f.TxtNumero1.Text.get()).empty(); },
     .mensaje = "Registre el número de la norma.",
     .foco = "TxtNumero1"},
}};

// An empty box returns empty text without reaching the format, so EscribirCampos hands on a blank
// amount as blank and not as a number.
std::string Digitos(const TextBox& caja) {
    return caja.Text.get().empty() ? std::string() : FormatText(caja.Text.get(), "############0");
}

}  // namespace

// RegistroDeUso is the first base, so filaUso is already built when EntradaCasilla receives it.
// Swapping the bases would pass on an object that does not exist yet.
frmDetalleCredReinversIng::frmDetalleCredReinversIng(RunState& run)
    : RegistroDeUso{kFila}, EntradaCasilla(run, filaUso) {
    Publicar("iAccion", iAccion);
    Publicar("sCasilla", sCasilla);
    Publicar("sTipoNorma", sTipoNorma);
    Publicar("sNumNorma", sNumNorma);
    Publicar("sAnhoNorma", sAnhoNorma);
    Publicar("sArticNorma", sArticNorma);
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("sNumLote_Con", sNumLote_Con);
    Publicar("sTipo", sTipo);

    Add(Frame1, "Frame1").Caption = "Norma";
    Frame1.Add(lblTipo, "lblTipo").Caption = "Tipo  :";
    Frame1.Add(cboNorma, "cboNorma").Style = vbComboDropdownList;
    Frame1.Add(lblNumero, "lblNumero").Caption = "Número :";
    Frame1.Add(txtNumero, "txtNumero").MaxLength = 15;
    Frame1.Add(lblMonto, "lblMonto").Caption = "Monto :";
    Frame1.Add(TxtMtoRetenido, "TxtMtoRetenido").MaxLength = 11;
    TxtMtoRetenido.Alignment = vbRightJustify;

    Add(Frame2, "Frame2").Caption = "Norma";
    Frame2.Add(lblTipo1, "lblTipo1").Caption = "Tipo  :";
    Frame2.Add(CboNorma1, "CboNorma1").Style = vbComboDropdownList;
    Frame2.Add(lblNumero1, "lblNumero1").Caption = "Número :";
    Frame2.Add(TxtNumero1, "TxtNumero1").MaxLength = 15;
    // The check boxes and amount boxes are not added in this constructor: bases_ was given both
    // arrays when it was built, and takes the frame and the label array here.
    bases_.Declarar(Frame2, Label1, " Temporal / Permanente");

    Add(cmdAccion, 0).Caption = "&Aceptar";
    Add(cmdAccion, 1).Caption = "&Salir";

    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetalleCredReinversIng::cmdAccion_Click);
    TxtMonto.Wire(&TextBox::OnChange, [this](int) { bases_.Cambio(); });
    // While a box has the focus it holds plain digits, at most ten, so the user edits the number
    // without separators.
    TxtMonto.Wire(&TextBox::OnGotFocus, [this](int i) {
        TxtMonto(i).MaxLength = 10;
        TxtMonto(i).Text = FormatText(TxtMonto(i).Text.get(), kFormatoDigitos);
    });
    // The limit goes up before the text is rewritten, because the separators need room: ten digits
    // and three separators, as in 1,234,567,890, make 13 characters.
    TxtMonto.Wire(&TextBox::OnLostFocus, [this](int i) {
        TxtMonto(i).MaxLength = 13;
        TxtMonto(i).Text = FormatText(TxtMonto(i).Text.get(), kFormatoMiles);
    });
    ConectarEntradas(kTeclas);
    for (TextBox* t : {&txtNumero, &TxtNumero1}) t->Shows = TextEditControl::ShownAs::UpperCase;
}

// A code that matches no use gives false, here and in DeBases, so the form then behaves as the
// credit layout on the table named in kFila.
bool frmDetalleCredReinversIng::DeLote() const {
    const UsoCredito* u = UsoDeCasilla(sCasilla);
    return u && u->lote;
}

// The layout follows from the use having a bases heading, not from the code itself. Use "546"
// carries "MONTO ADICION" and gives true; lot use "1" has an empty heading and gives false.
bool frmDetalleCredReinversIng::DeBases() const {
    const UsoCredito* u = UsoDeCasilla(sCasilla);
    return u && !u->montoBases.empty();
}

// Has to run before a row is read or written, since it settles the table. The change is made in
// filaUso, this form's own copy of the settings.
void frmDetalleCredReinversIng::Preparar() {
    if (DeLote()) {
        filaUso.tabla = kTablaF943Otras;
        filaUso.sinCNumero = true;
    }
    const UsoCredito* u = UsoDeCasilla(sCasilla);
    Caption = u ? std::string(u->tituloEntrada) : std::string();
    Frame1.Visible = !DeBases();
    Frame2.Visible = DeBases();
    Width = DeBases() ? 9000 : 6000;
    Label1(2).Caption = u ? std::string(u->montoBases) : std::string();
    // Just the combo of the visible layout is filled. Code that reads the norm must therefore
    // choose the combo through DeBases, as CodigoNorma does.
    CargaComboParametro(BaseAbierta(run_), DeBases() ? CboNorma1 : cboNorma, "833", "", 25, 1, true, false,
                        kOrdenDescripcion);
}

void frmDetalleCredReinversIng::Terminar() {
    HelpContextID = Fila().ayuda;
}

void frmDetalleCredReinversIng::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

// A result of 0 discards the keystroke. The apostrophe is refused first, before the shared text
// rule is asked.
int frmDetalleCredReinversIng::ReglaPropia(const TeclasDeEntrada& /*entrada*/, int KeyAscii,
                                           const std::string& texto) const {
    if (KeyAscii == '\'') return 0;
    return ReglaNombreTexto(true)(KeyAscii, texto);
}

bool frmDetalleCredReinversIng::TeclaPropia(const TeclasDeEntrada& /*entrada*/, int /*tecla*/,
                                            int /*KeyAscii*/) {
    return true;
}

// With nothing chosen the result is empty text; the check also keeps List from being asked for row
// -1.
std::string frmDetalleCredReinversIng::CodigoNorma() const {
    const ComboBox& c = DeBases() ? CboNorma1 : cboNorma;
    if (c.ListIndex < 0) return {};
    return Trim(Right(c.List(c.ListIndex), 10));
}

std::string frmDetalleCredReinversIng::Numero() const {
    return Trim(DeBases() ? TxtNumero1.Text.get() : txtNumero.Text.get());
}

// The amounts are examined once the norm and its number have passed, so the user gets the messages
// of one stage at a time.
bool frmDetalleCredReinversIng::Valida() {
    if (!DeBases()) return Validar<frmDetalleCredReinversIng>(*this, kReglasCredito);
    return Validar<frmDetalleCredReinversIng>(*this, kReglasNorma) && ValidaBases();
}

// Each branch is an else-if chain that keeps the first failure, so one message is shown per
// attempt and the order of the tests decides which.
bool frmDetalleCredReinversIng::ValidaBases() {
    const std::string clase = Trim(sCasilla) == "546" ? "Adición" : "Deducción";
    auto vacia = [this](int i) { return bases_.Vacia(i); };
    // The format drops thousands separators before the conversion, so "1,500" is compared as 1500.
    auto valor = [this](int i) { return Entero(FormatText(TxtMonto(i).Text.get(), "##########")); };
    std::string falla;
    if (!bases_.Temporal() && !bases_.Permanente()) {
        // With neither kind ticked, three blank boxes mean nothing was entered; a single filled
        // box is enough to ask for the kind instead.
        falla = vacia(0) && vacia(1) && vacia(2) ? "No ha ingresado montos."
                                                 : "Debe elegir entre Temporal o Permanente.";
    } else if (bases_.Temporal()) {
        // Boxes 0, 1 and 2 are the accounting base, the tax base and the resulting amount. A
        // temporary difference needs all three filled, but one base may be zero: 0 and 500 pass, 0
        // and 0 do not.
        if (vacia(0))
            falla = "Debe ingresar Base Contable";
        else if (vacia(1))
            falla = "Debe ingresar Base Tributaria";
        else if (vacia(2))
            falla = "No se ha registrado Monto " + clase;
        else if (valor(0) == 0 && valor(1) == 0)
            falla = "Debe ingresar algun montos mayor a 0";
    } else {
        // A permanent difference has no accounting base, so box 0 must be blank and the tax base
        // alone has to be other than zero.
        if (!vacia(0))
            falla = "No debe haber valor en el Monto contable";
        else if (vacia(1))
            falla = "Debe ingresar Base Tributaria";
        else if (vacia(2))
            falla = "No se ha registrado Monto " + clase;
        else if (valor(1) == 0)
            falla = "Monto Tributario debe ser mayor a 0";
    }
    if (falla.empty()) return true;
    run_.desktop->MsgBox(falla, vbExclamation + vbOKOnly, Caption.get());
    return false;
}

// Built from what the user has typed. Outside the lot uses it leaves out year and article, so a
// stored row with the same norm and number matches whatever those two hold.
ClaveFila frmDetalleCredReinversIng::ClaveDeEntradas() const {
    if (DeLote())
        return {{"num_conc_lote", Value(sNumLote_Con)},
                {"tip_adi_ded", ComoNumero(sCasilla)},
                {"tip_norma", ComoNumero(CodigoNorma())},
                {"num_norma", Value(Numero())}};
    return {{"casilla", Value(Trim(sCasilla))},
            {"tip_norma", ComoNumero(CodigoNorma())},
            {"num_norma", Value(Numero())}};
}

// Built from the properties and not from the controls, so Cargar can find the row while the boxes
// are still blank. Year and article take part here, which singles out one row among those sharing
// a number.
ClaveFila frmDetalleCredReinversIng::ClaveDePropiedades() const {
    if (DeLote())
        return {{"num_conc_lote", Value(sNumLote_Con)},
                {"tip_adi_ded", ComoNumero(sCasilla)},
                {"tip_norma", ComoNumero(sTipoNorma)},
                {"num_norma", Value(sNumNorma)}};
    return {{"casilla", Value(Trim(sCasilla))},
            {"tip_norma", ComoNumero(sTipoNorma)},
            {"num_norma", Value(sNumNorma)},
            {"anho_norma", Value(sAnhoNorma)},
            {"art_norma", Value(sArticNorma)}};
}

ClaveFila frmDetalleCredReinversIng::ClaveNueva() const {
    if (DeLote())
        return {{"nro_anexo", ComoNumero(sNumAnexo)},
                {"tip_adi_ded", ComoNumero(sCasilla)},
                {"num_conc_lote", Value(sNumLote_Con)},
                {"tip_norma", ComoNumero(CodigoNorma())},
                {"num_norma", Value(Numero())}};
    // The form has no controls for year and article, so a new row gets zeros in both: norm 1 with
    // number 123 is stored with year "0000" and article "00000".
    return {{"casilla", Value(Trim(sCasilla))},
            {"tip_norma", ComoNumero(CodigoNorma())},
            {"num_norma", Value(Numero())},
            {"anho_norma", Value("0000")},
            {"art_norma", Value("00000")}};
}

void frmDetalleCredReinversIng::EscribirCampos(Recordset& rs) const {
    if (!DeBases()) {
        rs["mto_credito"] = Value(ImporteEnDigitos(Trim(TxtMtoRetenido.Text.get())));
        return;
    }
    // The letter written here is what Cargar compares to tick the boxes again, so both places must
    // use the same "T" and "P".
    rs["tipo"] = Value(bases_.Temporal() ? "T" : bases_.Permanente() ? "P" : "");
    rs["mto_base_cont"] = Value(Digitos(TxtMonto(0)));
    rs["mto_base_trib"] = Value(Digitos(TxtMonto(1)));
    rs["mto_credito"] = Value(Digitos(TxtMonto(2)));
}

// Norm and number are shown from the properties, since they are the key the row was found by; the
// record supplies the remaining values.
void frmDetalleCredReinversIng::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        if (!DeBases()) {
            UbicaComboCodigoFinal(cboNorma, sTipoNorma, 1);
            txtNumero.Text = sNumNorma;
            TxtMtoRetenido.Text = rs->Fields("mto_credito").Text();
        } else {
            UbicaComboCodigoFinal(CboNorma1, sTipoNorma, 1);
            TxtNumero1.Text = sNumNorma;
            const std::string tipo = rs->Fields("tipo").Text();
            if (tipo == "T") ChkElegir(0).Value = vbChecked;
            if (tipo == "P") ChkElegir(1).Value = vbChecked;
            TxtMonto(0).Text = rs->Fields("mto_base_cont").Text();
            TxtMonto(1).Text = rs->Fields("mto_base_trib").Text();
            TxtMonto(2).Text = rs->Fields("mto_credito").Text();
        }
    }
    // Locked whether or not a row was found. Both controls feed the key, so a change to a stored
    // row is limited to its amounts and its kind.
    Bloquear(DeBases() ? static_cast<Control&>(CboNorma1) : cboNorma, true);
    Bloquear(DeBases() ? TxtNumero1 : txtNumero, true);
}

// Assigning the boxes can fire their change handlers. bCargando is raised meanwhile, and bCambio
// is cleared last so that nothing marked by the clearing counts as a user's change.
void frmDetalleCredReinversIng::Limpiar() {
    bCargando = true;
    TxtMtoRetenido.Text = "";
    txtNumero.Text = "";
    TxtNumero1.Text = "";
    cboNorma.ListIndex = -1;
    CboNorma1.ListIndex = -1;
    ChkElegir(0).Value = vbUnchecked;
    ChkElegir(1).Value = vbUnchecked;
    for (int i = 0; i < 3; ++i) TxtMonto(i).Text = "";
    bCargando = false;
    bCambio = false;
}

}  // namespace qz
