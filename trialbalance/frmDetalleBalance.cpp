/*
 * Edits the working trial balance one account at a time. The lines of the combo serve as the
 * form's records: CargarCuentas packs the table's rows into fixed-width texts, cboCuentas_Click
 * unpacks the selected one into fourteen boxes, and CmdGrabar_Click packs the boxes into a new
 * line and updates the table from it. In between, SumasDelMayor and SaldoYUbicacion derive the
 * computed boxes from the typed ones. The account's kind, held at the end of the line, decides
 * which boxes are open.
 */
#include "trialbalance/frmDetalleBalance.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/util/Util.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {

namespace {

// Layout of a combo line: code at 1 to 6, description at 7 to 88, amount k from 89 + 20 * (k - 1),
// kind at 369 to 378. The code that packs a line and the code that cuts it up must both keep to
// these widths.
constexpr int kAnchoCodigo = 6, kAnchoDescripcion = 82, kAnchoImporte = 20, kAnchoTipo = 10;
constexpr int kInicioImportes = kAnchoCodigo + kAnchoDescripcion + 1;  // position 89
constexpr int kLargoLinea = kInicioImportes - 1 + 14 * kAnchoImporte + kAnchoTipo;

// What the kind of an account does to an input pair.
enum class Estado : std::uint8_t { Abierta, Cerrada, Vaciada };

struct Bloque {
    ControlArray<TextBox> frmDetalleBalance::*entradas;
    const char* titulo;
    const char* columnas[2];
    int largo;                   // characters typed at most
    Estado balance, resultados;  // kinds "1" and "2"; any other kind empties the pair
};

// The order must be that of kColumnasBalance, because Entrada finds box k by position: block (k -
// 1) / 2, side (k - 1) % 2. Box 9 is block 4, side 0, the debit of the transfers.
constexpr std::array<Bloque, 7> kBloques = {{
    {&frmDetalleBalance::txtSaldoIni,
     "Saldos Iniciales",
     {"Debe", "Haber"},
     13,
     Estado::Abierta,
     Estado::Vaciada},
    {&frmDetalleBalance::txtMovEjer,
     "Movimiento del Ejercicio",
     {"Debe", "Haber"},
     13,
     Estado::Abierta,
     Estado::Abierta},
    {&frmDetalleBalance::txtSumaMayor,
     "Sumas del Mayor",
     {"Debe", "Haber"},
     15,
     Estado::Cerrada,
     Estado::Cerrada},
    {&frmDetalleBalance::txtSaldo,
     "Saldos al 31/12/2010",
     {"Deudor", "Acreedor"},
     15,
     Estado::Cerrada,
     Estado::Cerrada},
    {&frmDetalleBalance::txtTransferCancela,
     "Transferencias y Cancelaciones",
     {"Debe", "Haber"},
     13,
     Estado::Abierta,
     Estado::Abierta},
    {&frmDetalleBalance::txtCuentasBalance,
     "Cuentas de Balance / Orden",
     {"Activo", "Pasivo"},
     15,
     Estado::Cerrada,
     Estado::Vaciada},
    {&frmDetalleBalance::txtResultados,
     "Resultados por Naturaleza",
     {"Pérdidas", "Ganancias"},
     15,
     Estado::Vaciada,
     Estado::Cerrada},
}};

void Poner(TextBox& t, Estado e) {
    // Only Vaciada touches the text; a closed box keeps the computed amount it shows.
    if (e == Estado::Vaciada) t.Text = "";
    const bool abierta = e == Estado::Abierta;
    t.Enabled = abierta;
    t.BackColor = abierta ? vbWhite : vbButtonFace;
}

}  // namespace

frmDetalleBalance::frmDetalleBalance(RunState& run) : Form("frmDetalleBalance"), run_(run) {
    Caption = "Registro Datos Balance de Comprobación";
    DialogoFijo(*this);

    Add(fraCuenta, "fraCuenta").Caption = "Cuenta";
    fraCuenta.Add(cboCuentas, "cboCuentas").Style = vbComboDropdownList;
    cboCuentas.Sorted = true;
    // A fixed-pitch font keeps the padded columns of the lines aligned.
    cboCuentas.FontName = "Courier New";
    cboCuentas.FontSize = 9;
    Add(fraBalance, "fraBalance").Caption = "Balance de Comprobación";
    for (std::size_t b = 0; b < kBloques.size(); ++b) {
        const Bloque& k = kBloques[b];
        Frame& marco = fraBalance.Add(fraBloque, static_cast<int>(b));
        marco.Caption = k.titulo;
        for (int i = 0; i < 2; ++i) {
            marco.Add(lblColumna, static_cast<int>(2 * b) + i).Caption = k.columnas[i];
            TextBox& t = marco.Add(this->*k.entradas, i);
            t.MaxLength = k.largo;
            t.Alignment = vbRightJustify;
            t.BackColor = vbWhite;
        }
    }
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCerrar, "cmdCerrar").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    cboCuentas.OnClick = [this] { cboCuentas_Click(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCerrar.OnClick = [this] { cmdCerrar_Click(); };
    // Boxes 1 to 4 feed the ledger sums in 5 and 6; those sums and the transfers in 9 and 10 feed
    // the rest. Boxes 7, 8 and 11 to 14 have no change handler, and SaldoYUbicacion writes only to
    // them, so the chain of changes ends there.
    for (int k = 1; k <= 14; ++k) {
        TextBox& t = Entrada(k);
        if (k <= 4)
            t.OnChange = [this] { SumasDelMayor(); };
        else if (k <= 6 || k == 9 || k == 10)
            t.OnChange = [this] { SaldoYUbicacion(); };
        t.OnKeyPress = [this, &t](int& KeyAscii) { Entrada_KeyPress(t, KeyAscii); };
        t.KeyRule = [this](int KeyAscii, const std::string&) { return ReglaEntrada(KeyAscii); };
        t.OnKeyDown = [this](int& KeyCode, int Shift) { Entrada_KeyDown(KeyCode, Shift); };
        t.OnMouseDown = [this](int Button, int, float, float) { Entrada_MouseDown(Button); };
    }
}

TextBox& frmDetalleBalance::Entrada(int k) {
    return (this->*kBloques[static_cast<std::size_t>((k - 1) / 2)].entradas)((k - 1) % 2);
}

// Reads the kind from the tail of the selected line, so the change handlers need no query on each
// keystroke.
std::string frmDetalleBalance::TipoCuenta() const {
    return Trim(Right(cboCuentas.List(cboCuentas.ListIndex), kAnchoTipo));
}

void frmDetalleBalance::Form_Load() {
    // CargarCuentas only increments the count, so it has to start from zero.
    nCuentas = 0;
    CargarCuentas();
    if (!run_.gsCuentaBalance.empty())
        for (int i = 0; i < cboCuentas.ListCount(); ++i)
            if (Trim(qz::Left(cboCuentas.List(i), kAnchoCodigo)) == run_.gsCuentaBalance) {
                cboCuentas.ListIndex = i;
                break;
            }
    HelpContextID = 1036;
}

std::string frmDetalleBalance::IndicadorCuenta(const std::string& codigo) {
    const Value v = run_.gdbBase->Scalar(
        "SELECT indica FROM F945BALCUEN WHERE codigo = ? AND formulario = ? AND plan = ?",
        {codigo, run_.gsFormulario, run_.gsPlanCuentas});
    // A missing kind becomes the empty text, which cboCuentas_Click handles like any kind other
    // than "1" and "2", by emptying all the pairs.
    return v.IsMissing() ? std::string() : v.Text();
}

std::string frmDetalleBalance::LineaCuenta(const Recordset& rs) {
    const Util& util = UtilDe(run_);
    const std::string codigo = rs.Fields("codigo").Text();
    std::string linea = util.AlineaIzquierda(codigo, kAnchoCodigo) +
                        util.AlineaIzquierda(rs.Fields("descrip").Text(), kAnchoDescripcion);
    for (std::string_view columna : kColumnasBalance)
        linea += util.AlineaDerecha(rs.Fields(columna).Text(), kAnchoImporte);
    return linea + util.AlineaDerecha(IndicadorCuenta(codigo), kAnchoTipo);
}

void frmDetalleBalance::CargarCuentas() {
    cboCuentas.Clear();
    Recordset rs = run_.gdbBase->OpenRecordset("SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
    for (; !rs.Eof(); rs.MoveNext()) {
        cboCuentas.AddItem(LineaCuenta(rs));
        ++nCuentas;
    }
    rs.Close();
    AjustarAnchoCombo(*this, cboCuentas, 90);
}

void frmDetalleBalance::cboCuentas_Click() {
    const std::string linea = cboCuentas.List(cboCuentas.ListIndex);
    for (int k = 1; k <= 14; ++k)
        Entrada(k).Text = Trim(Mid(linea, kInicioImportes + kAnchoImporte * (k - 1), kAnchoImporte));
    const std::string tipo = TipoCuenta();
    // Table order matters for an account of another kind: the ledger sums are emptied after the
    // inputs, whose change handler writes "0" into them.
    for (const Bloque& b : kBloques)
        for (int i = 0; i < 2; ++i)
            Poner((this->*b.entradas)(i), tipo == "1"   ? b.balance
                                          : tipo == "2" ? b.resultados
                                                        : Estado::Vaciada);
}

// For kind "1" a ledger sum is opening balance plus movement: 100 and 50.5 give 150.5. Kind "2"
// has its opening pair emptied, so the movement alone counts.
void frmDetalleBalance::SumasDelMayor() {
    const std::string tipo = TipoCuenta();
    auto lee = [](const TextBox& t) { return MonedaDeTexto(t.Text.get()); };
    if (tipo == "1") {
        // The debit is written before the credit, so SaldoYUbicacion can run once with the new
        // debit and the old credit; the write of the credit settles the result.
        txtSumaMayor(0).Text = TextoMoneda(lee(txtSaldoIni(0)) + lee(txtMovEjer(0)));
        txtSumaMayor(1).Text = TextoMoneda(lee(txtSaldoIni(1)) + lee(txtMovEjer(1)));
    } else if (tipo == "2") {
        txtSumaMayor(0).Text = TextoMoneda(lee(txtMovEjer(0)));
        txtSumaMayor(1).Text = TextoMoneda(lee(txtMovEjer(1)));
    } else {
        txtSumaMayor(0).Text = "0";
        txtSumaMayor(1).Text = "0";
    }
}

void frmDetalleBalance::SaldoYUbicacion() {
    const std::string tipo = TipoCuenta();
    if (tipo != "1" && tipo != "2") return;
    auto lee = [](const TextBox& t) { return MonedaDeTexto(t.Text.get()); };
    // Starts from the sums shown in the boxes, not from the inputs, so SumasDelMayor must have
    // written them first.
    const Moneda debe = lee(txtSumaMayor(0)), haber = lee(txtSumaMayor(1));
    const Moneda deudor = debe > haber ? debe - haber : 0;
    // Equal sums fall here and give 0 on both sides.
    const Moneda acreedor = debe > haber ? 0 : haber - debe;
    txtSaldo(0).Text = TextoMoneda(deudor);
    txtSaldo(1).Text = TextoMoneda(acreedor);
    // Sums of 1500 and 600 leave deudor 900; with 1000 in the transfer credit, n is 900 - 1000 =
    // -100, and the pair shows "0" and "100".
    const Moneda n = deudor - acreedor + lee(txtTransferCancela(0)) - lee(txtTransferCancela(1));
    ControlArray<TextBox>& par = tipo == "1" ? txtCuentasBalance : txtResultados;
    if (n < 0) {
        par(0).Text = "0";
        par(1).Text = TextoMoneda(-n);
    } else {
        par(0).Text = TextoMoneda(n);
        par(1).Text = "0";
    }
}

void frmDetalleBalance::CmdGrabar_Click() {
    const int c = cboCuentas.ListIndex;
    if (c < 0) return;
    const Util& util = UtilDe(run_);
    const std::string linea = cboCuentas.List(c);
    // Code, description and kind are carried over from the old line, so only the amounts change.
    std::string nueva = qz::Left(linea, kInicioImportes - 1);
    for (int k = 1; k <= 14; ++k) nueva += util.AlineaDerecha(Trim(Entrada(k).Text.get()), kAnchoImporte);
    nueva += Right(linea, kAnchoTipo);
    cboCuentas.RemoveItem(c);
    // The new line begins with the same code, so the sorted list puts it back at index c, on which
    // the selection below relies. One line out and one in also keeps nCuentas right.
    cboCuentas.AddItem(nueva);

    BusyPointer reloj(run_.desktop);
    std::string asignaciones;
    Params valores;
    // The amounts are cut out of the new line rather than read from the boxes again, so the table
    // gets the same texts as the list.
    for (int k = 1; k <= 14; ++k) {
        if (!asignaciones.empty()) asignaciones += ", ";
        asignaciones.append(kColumnasBalance[static_cast<std::size_t>(k - 1)]).append(" = ?");
        // The installed working table refuses the empty text: an empty input is stored as Null.
        const std::string importe =
            Trim(Mid(nueva, kInicioImportes + kAnchoImporte * (k - 1), kAnchoImporte));
        valores.push_back(importe.empty() ? Value::Null() : Value(importe));
    }
    // Goes in last, to match the placeholder of the WHERE clause.
    valores.emplace_back(Trim(qz::Left(nueva, kAnchoCodigo)));
    // A failed update leaves bGrabado as it was.
    if (EjecutarSQL(
            run_, "UPDATE " + TablaTrabajo(kTablaF945Balance) + " SET " + asignaciones + " WHERE codigo = ?",
            valores))
        bGrabado = true;

    // Moves on to the next account and stays on the last: with 3 accounts, saving index 1 selects
    // 2, and saving 2 keeps 2.
    cboCuentas.ListIndex = c + 1 < nCuentas ? c + 1 : c;
    reloj.Release();
    // This is the kind of the account just saved, not of the one now selected; the Enabled tests
    // keep the focus off a closed box.
    const std::string tipo = Trim(Right(nueva, kAnchoTipo));
    if (tipo == "1" && txtSaldoIni(0).Enabled) txtSaldoIni(0).SetFocus();
    if (tipo == "2" && txtMovEjer(0).Enabled) txtMovEjer(0).SetFocus();
}

void frmDetalleBalance::cmdCerrar_Click() {
    BusyPointer reloj(run_.desktop);
    Unload();
}

void frmDetalleBalance::Entrada_KeyPress(const TextBox& entrada, int& KeyAscii) {
    // Return moves on as Tab does, and the key still passes through the rule below.
    if (KeyAscii == vbKeyReturn) EnviarTab(run_, "TAB");
    KeyAscii = entrada.KeyRule(KeyAscii, entrada.Text.get());
}

int frmDetalleBalance::ReglaEntrada(int KeyAscii) const {
    // The one-byte test comes first so that the narrowing to 16 bits cannot alter the key. A
    // result of 0 cancels the keystroke.
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), false, false, false);
}

// Shift+Insert pastes and the menu key opens a menu that can paste, which would bring in text
// without passing the key rule; with the clipboard emptied there is nothing to paste.
void frmDetalleBalance::Entrada_KeyDown(int KeyCode, int Shift) {
    if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
        run_.desktop->ClipboardClear();
}

void frmDetalleBalance::Entrada_MouseDown(int Button) {
    // The right button opens the same menu, so the clipboard is emptied here too.
    if (Button == vbRightButton) run_.desktop->ClipboardClear();
}

// 88 + 14 * 20 + 10 = 378: changing a width stops the build until this total is revised as well.
static_assert(kLargoLinea == 378);

}  // namespace qz
