/*
 * Edits one vehicle row, identified by its category and plate. Form_Load reads the stored row when
 * iAccion is 2; cmdAccion_Click then saves or leaves. Before a save, Valida applies kReglas to the
 * inputs, and EscribirCampos supplies the columns outside the key. bCargando is raised while code
 * fills or empties the boxes, so that their change handlers do not set bCambio. The percentage box
 * has the most involved path: its key, change and focus handlers together limit its length, cap it
 * at 100 and format it.
 */
#include "details/registers/frmDetVehiculos.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr FilaRegistro kFila{.clase = "frmDetVehiculos",
                             .titulo = "Detalle de Vehículos",
                             .tabla = kTablaF935Vehic,
                             .ayuda = 1044,
                             .conSemana = true};

// The position in this array is the index of the option button in optCategVeh. Categoria and
// Cargar both rely on it, so a reordering must also be made in the captions set by the
// constructor.
constexpr std::array<std::string_view, 3> kCategorias{"A2", "A3", "A4"};
// What the "####" mask holds when no digit has been typed. It is translated to and from an empty
// text when the row is written and read.
constexpr std::string_view kAnhoVacio = "____";

bool AnhoInvalido(const frmDetVehiculos& f) {
    const std::string anho = f.MkeAnho.Text;
    // The year is optional. A partly typed one such as "20__" goes on to the checks and fails,
    // since it is below 1800. Both limits are accepted: with gsPeriodo at "2020", 1800 and 2020
    // pass while 1799 and 2021 fail.
    if (anho == kAnhoVacio) return false;
    return !UtilDe(f.Run()).ValidaNumero(anho) || Val(anho) < 1800 || Val(anho) > Val(f.Run().gsPeriodo);
}

bool PorcentajeInvalido(const frmDetVehiculos& f) {
    // Blank is accepted because the percentage is optional, but a typed zero is not: 0 and 100.01
    // fail, 0.01 and 100 pass.
    if (Trim(f.txtSaldo.Text.get()).empty()) return false;
    const double v = Val(f.txtSaldo.Text.get());
    return v <= 0 || v > 100;
}

using Regla = ReglaRegistro<frmDetVehiculos>;
// The messages are fixed, so the table can be a compile-time constant. The category rule names no
// control in foco, as the choice is spread over three buttons.
constexpr std::array<Regla, 5> kReglas{{
    {.falla = [](const frmDetVehiculos& f) { return f.Categoria().empty(); },
     .mensaje = "Debe Seleccionar la Categoría del Vehículo."},
    {.falla = [](const frmDetVehiculos& f) { return Trim(f.txtPlaca.Text.get()).empty(); },
     .mensaje = "Debe Ingresar la placa del Vehículo",
     .foco = "txtPlaca"},
    {.falla = [](const frmDetVehiculos& f) { return Trim(f.txtMarca.Text.get()).empty(); },
     .mensaje = "Debe Ingresar la marca del Vehículo",
     .foco = "txtMarca"},
    {.falla = AnhoInvalido, .mensaje = "El año de Adquisición no es válido.", .foco = "MkeAnho"},
    {.falla = PorcentajeInvalido,
     .mensaje = "El porcentaje de Depreciación debe ser mayor que 0 y menor o igual a 100%.",
     .foco = "txtSaldo"},
}};

}  // namespace

frmDetVehiculos::frmDetVehiculos(RunState& run) : RegistroDetalle(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sCategoria", sCategoria);
    Publicar("sPlaca", sPlaca);

    Add(fraCategoria, "fraCategoria").Caption = "Categoría";
    fraCategoria.Add(optCategVeh, 0).Caption = "A2 : de 1,051 a 1,500 cc.";
    fraCategoria.Add(optCategVeh, 1).Caption = "A3 : de 1,501 a 2,000 cc.";
    fraCategoria.Add(optCategVeh, 2).Caption = "A4 : más de 2,000 cc.";
    Add(lblPlaca, "lblPlaca").Caption = "Placa :";
    Add(txtPlaca, "txtPlaca").MaxLength = 20;
    Add(lblMarca, "lblMarca").Caption = "Marca :";
    Add(txtMarca, "txtMarca").MaxLength = 40;
    Add(lblAnho, "lblAnho").Caption = "Año de Adquisición :";
    Add(MkeAnho, "MkeAnho").Mask = "####";
    Add(lblSaldo, "lblSaldo").Caption = "Porcentaje de Depreciación Acumulado :";
    Add(txtSaldo, "txtSaldo").MaxLength = 6;
    txtSaldo.Alignment = vbRightJustify;
    Add(lblPorcentaje, "lblPorcentaje").Caption = "%";
    Add(cmdAccion, 0).Caption = "&Aceptar";
    Add(cmdAccion, 1).Caption = "&Salir";

    OnLoad = Cargado([this] { Form_Load(); });
    OnActivate = [this] { Form_Activate(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetVehiculos::cmdAccion_Click);
    MkeAnho.OnChange = [this] { MkeAnho_Change(); };
    MkeAnho.OnKeyPress = [this](int& k) { MkeAnho_KeyPress(k); };
    txtPlaca.OnChange = [this] { txtPlaca_Change(); };
    txtPlaca.OnKeyPress = [this](int& k) { txtPlaca_KeyPress(k); };
    BloquearPegado(txtPlaca, true);
    txtMarca.OnChange = [this] { txtMarca_Change(); };
    txtMarca.OnKeyPress = [this](int& k) { txtMarca_KeyPress(k); };
    txtMarca.OnLostFocus = [this] { txtMarca_LostFocus(); };
    BloquearPegado(txtMarca, false);
    txtSaldo.OnGotFocus = [this] { txtSaldo_GotFocus(); };
    txtSaldo.OnKeyPress = [this](int& k) { txtSaldo_KeyPress(k); };
    txtSaldo.OnChange = [this] { txtSaldo_Change(); };
    txtSaldo.OnLostFocus = [this] { txtSaldo_LostFocus(); };
    BloquearPegado(txtSaldo, true);
    DarRegla(txtPlaca, ReglaCodigo(true), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtMarca, ReglaNombreTexto(true), TextEditControl::ShownAs::UpperCase);
    // The percentage: digits and one decimal point (its length is the box's, set by its keys).
    DarRegla(txtSaldo, [this](int KeyAscii, const std::string& texto) -> int {
        // Returning 0 drops the key. This test comes before the cast to 16 bits, so the cast
        // cannot cut a larger key code down to one that looks valid.
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        const int k = UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), true, false, false);
        // The decision uses the text passed in, not the box: with "12.5" a further point gives 0,
        // with "12" it is let through.
        return k == '.' && InStr(texto, ".") > 0 ? 0 : k;
    });
    // Left, the box shows its number with two decimals (txtSaldo_LostFocus): "12.5" holds 12.50.
    txtSaldo.HoldsOf = [](const std::string& texto) { return FormatText(texto, "##0.#0"); };
    txtSaldo.HoldsByName = true;
}

void frmDetVehiculos::Form_Load() {
    {
        BusyPointer reloj(run_.desktop);
        bCambio = false;
        bCargando = true;
    }
    if (iAccion == 2) Cargar();
    bCargando = false;
}

void frmDetVehiculos::Form_Activate() {
    HelpContextID = Fila().ayuda;
}

void frmDetVehiculos::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

std::string frmDetVehiculos::Categoria() const {
    for (std::size_t i = 0; i < kCategorias.size(); ++i)
        if (optCategVeh(static_cast<int>(i)).Value) return std::string(kCategorias[i]);
    // An empty result means no button is chosen, which is what the first rule in kReglas tests.
    return {};
}

ClaveFila frmDetVehiculos::ClaveDeEntradas() const {
    return {{"cod_categ", Value(Categoria())}, {"des_placa", Value(txtPlaca.Text.get())}};
}

ClaveFila frmDetVehiculos::ClaveDePropiedades() const {
    return {{"cod_categ", Value(sCategoria)}, {"des_placa", Value(sPlaca)}};
}

bool frmDetVehiculos::Valida() {
    return Validar<frmDetVehiculos>(*this, kReglas);
}

void frmDetVehiculos::Cargar() {
    // The row is looked up by sCategoria and sPlaca, which therefore have to be set before the
    // form loads. A category outside kCategorias leaves the buttons untouched.
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        const std::string categoria = rs->Fields("cod_categ").Text();
        for (std::size_t i = 0; i < kCategorias.size(); ++i)
            if (categoria == kCategorias[i]) optCategVeh(static_cast<int>(i)).Value = true;
        txtPlaca.Text = rs->Fields("des_placa").Text();
        txtMarca.Text = rs->Fields("des_marca").Text();
        const std::string anho = rs->Fields("anho_adquisic").Text();
        MkeAnho.Text = anho.empty() ? std::string(kAnhoVacio) : anho;
        txtSaldo.Text = rs->Fields("por_deprec").Text();
    }
    // Category and plate form the key, so they are locked on this path whether or not the row was
    // found; the other inputs stay editable.
    for (OptionButton* o : optCategVeh.Elements()) Bloquear(*o, true);
    Bloquear(txtPlaca, true);
}

void frmDetVehiculos::EscribirCampos(Recordset& rs) const {
    const std::string anho = MkeAnho.Text;
    rs["des_marca"] = Value(txtMarca.Text.get());
    // The blank mask is stored as an empty text, the reverse of what Cargar does, so underscores
    // never reach the column.
    rs["anho_adquisic"] = Value(anho == kAnhoVacio ? std::string() : anho);
    rs["por_deprec"] = Value(Trim(txtSaldo.Text.get()).empty() ? std::string() : txtSaldo.Text.get());
}

bool frmDetVehiculos::DespuesDeGrabar() {
    // Declaracion may give null, and then there is no list to refresh. The data is refreshed
    // before the grid is redrawn, and the base class step runs in both cases.
    if (Frm937* f = Declaracion()) {
        f->RefrescarLista(f->dtaVehiculos);
        f->grdVehiculos.Refresh();
    }
    return RegistroDetalle::DespuesDeGrabar();
}

void frmDetVehiculos::Limpiar() {
    bCargando = true;
    for (OptionButton* o : optCategVeh.Elements()) o->Value = false;
    txtPlaca.Text = "";
    txtMarca.Text = "";
    txtSaldo.Text = "";
    // Writing the blank pattern does not trigger the warning in MkeAnho_Change, which ignores a
    // text that contains "_".
    MkeAnho.Text = std::string(kAnhoVacio);
    bCambio = false;
    bCargando = false;
}

// ---- the inputs ----------------------------------------------------------------------------

void frmDetVehiculos::MkeAnho_Change() {
    const std::string anho = MkeAnho.Text;
    // Waits until the four digits are there, so "202_" raises no message while typing. The lower
    // limit of 1800 is left to AnhoInvalido.
    if (InStr(anho, "_") == 0 && Val(run_.gsPeriodo) < Val(anho)) {
        Mensaje("El año no es válido.");
        MkeAnho.SetFocus();
    }
}

void frmDetVehiculos::MkeAnho_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab();
}

void frmDetVehiculos::txtPlaca_Change() {
    if (!bCargando) bCambio = true;
}

void frmDetVehiculos::txtPlaca_KeyPress(int& KeyAscii) {
    Filtrar(txtPlaca, KeyAscii);
}

void frmDetVehiculos::txtMarca_Change() {
    if (!bCargando) bCambio = true;
}

void frmDetVehiculos::txtMarca_KeyPress(int& KeyAscii) {
    Filtrar(txtMarca, KeyAscii);
}

void frmDetVehiculos::txtMarca_LostFocus() {
    txtMarca.Text = Trim(txtMarca.Text.get());
}

void frmDetVehiculos::txtSaldo_GotFocus() {
    // "100.00" needs six characters, so the limit, which typing may have lowered to 3, is raised
    // before the formatted text goes in.
    txtSaldo.MaxLength = 6;
    txtSaldo.Text = FormatText(txtSaldo.Text.get(), "###.#0");
}

void frmDetVehiculos::txtSaldo_KeyPress(int& KeyAscii) {
    // Both flags are taken before Filtrar, which may set KeyAscii to 0; afterwards a rejected
    // second point could no longer be recognised. With "12" in the box, typing "3" sets the limit
    // to 3, and typing "." sets it to 6 to make room for decimals.
    const bool conPunto = InStr(txtSaldo.Text.get(), ".") > 0;
    const bool segundoPunto = KeyAscii == '.' && conPunto;
    Filtrar(txtSaldo, KeyAscii);
    // A second point changes nothing, so it neither touches the length limit nor counts as a
    // change.
    if (segundoPunto) return;
    // At most three whole digits until a point is typed.
    txtSaldo.MaxLength = KeyAscii == '.' || conPunto ? 6 : 3;
    if (!txtSaldo.Text.get().empty() && Val(txtSaldo.Text.get()) > 100) txtSaldo.Text = "100.00";
    if (!bCargando) bCambio = true;
}

void frmDetVehiculos::txtSaldo_Change() {
    // A key press sees the text before its own character is added, so the cap is applied again
    // here: "25" followed by "0" becomes "100.00". That value is not above 100, so a further
    // change event caused by the assignment stops there.
    if (!txtSaldo.Text.get().empty() && Val(txtSaldo.Text.get()) > 100) txtSaldo.Text = "100.00";
}

void frmDetVehiculos::txtSaldo_LostFocus() {
    txtSaldo.MaxLength = 6;
    // The 0 before the point keeps a whole digit in view, so .5 is shown as 0.50 once the box is
    // left.
    txtSaldo.Text = FormatText(txtSaldo.Text.get(), "##0.#0");
}

}  // namespace qz
