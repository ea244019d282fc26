/*
 * Runs two assistants with one class, each described by a constant row, k103 or k105, that gives
 * its texts, lines, box ranges and pages. Form_Load shows the stored boxes; a key or a double
 * click on a line opens that line's own assistant, and the value it returns replaces the text.
 * TxtMonto_Change then adds the lines into txtTotal, and both buttons end in Cerrar, which stores
 * the lines and hands the total back in sTotal. A line has the same index in the table, in lbl117
 * and in TxtMonto, so reordering a table means revising the page lists and the special indices
 * too.
 */
#include "details/assistants/AsistenteAdiciones.h"

#include "details/assistants/BasesAdicion.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Red is the low byte and blue the high one, the reverse of the usual RGB notation.
constexpr int kCian = 0xFFFF00;  // red 0, green 255, blue 255
// Lines are shown with this format, and kDigitosLinea serves for editing and adding: 1234567 is
// "1,234,567" in one and "1234567" in the other. The closing 0 in both makes a zero visible.
constexpr std::string_view kMilesLinea = "####,###,###,##0";
constexpr std::string_view kDigitosLinea = "############0";

// clang-format off
constexpr LineaAdicion kLineas103[] = {
    {520, "Mayor depreciación como consecuencia de revaluaciones voluntarias", "Base legal: inciso l) del Articulo 44 del TUO de la Ley del impuesto a la Renta"},
    {521, "Depreciaciones de activo fijo en exceso", "Base Legal : Inc f) del Artículo 37, 39 y 40 del TUO de la Ley del Impuesto a la Renta  y Artículo 22 del Reglamento"},
    {522, "Mermas y desmedros de existencias no sustentados", "Base Legal : Inc f) del Artículo 37 del TUO de la Ley del Impuesto a la Renta"},
    {523, "Adiciones por arrendamiento financiero", "Base Legal : D.Leg 299 y modificatorias"},
    {524, "La amortización de llaves, marcas,patentes,procedimientos de fabricación,juanillos y otros activos intangibles similares", "Base Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {525, "Agregados para lo señalado en el Artídulo 63 en empresas de construcción o similares", "Base Legal : Artículo 63 del TUO de la Ley del Impuesto a la Renta"},
    {526, "Gastos Personales y de sustento del contribuyente y sus familiares", "Base Legal : Inc. a) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {527, "El Impuesto a la Renta", "Base Legal :  Inc. b) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {528, "Multas, recargos, intereses moratorios y sanciones", "Base Legal :  Inc. c) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {529, "Donaciones y cualquier acto de liberalidad", "Base Legal :  Inc. d) del Artículo 44 de la Ley del Imp. a la Renta"},
    {530, "Sumas Invertidas en adquisición de bienes o mejoras de carácter permanente cargado a gastos", "Base Legal :  Inc. e) del Artículo 44 y Artículo 41 del TUO de la Ley del Impuesto a la Renta"},
    {531, "Las asignaciones destinadas a la constitución de reservas o provisiones cuya deducción no admite la Ley del Imp. a la Renta", "Base Legal :  Inc. f) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {532, "Parte que exceda el porcentaje usual de comisiones mercantiles originadas en el exterior", "Base Legal : Inc. h) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {533, "Gastos cuya documentación sustentatoria no cumpla con los requisitos y caract. establecidas en el Regl. de Comp. de Pago", "Base Legal : Inc j) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {534, "El Impuesto General a las Ventas que grava el retiro de bienes", "Base Legal : Inc k) del Artículo 44 del TUO de la Ley del Impuesto a la Renta"},
    {535, "Impuesto a la Renta de Terceros asumido por el contribuyente", "Base Legal : Artículo 47 del TUO de la Ley del Impuesto a la Renta"},
    {536, "La parte de los intereses que no excede el monto de los ingresos por intereses exonerados", "Base Legal :  Inc. a) del Artículo 37 del TUO de la Ley del Impuesto a la Renta"},
    {537, "Castigos por deudas incobrables que incumplen con los requisitos legales", "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del Impuesto a la Renta   e Inc. g) del Artículo 21 del Reglamento"},
    {538, "Provisiones por  deudas de cobranza dudosa que incumplen con los requisitos legales", "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. f) del Artículo 21 del Reglamento"},
    {539, "Exceso de remuneraciones al Directorio (6% de la utilidad comercial)", "Base Legal : Inc. m) del Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. l) del Artículo 21 del Reglamento"},
    {540, "Exceso de gastos de Representación (0.5  %  ingresos  brutos,  límite 40 UIT)", "Base Legal : Inc. q) del Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. m)  del Artículo 21 del Reglamento", " ."},
    {541, "Exceso de viaticos cargados a gastos", "Base Legal : Inc. r) del Artículo 37 del TUO de la Ley del Impuesto a la Renta  y  Artículo 21 del Reglamento"},
    {542, "Exceso de Gastos sustentados con boleta de venta", "Base Legal : Artículo 37 del TUO de la Ley del Impuesto a la Renta  e Inc. ñ) del Artículo 21 del Reglamento"},
    {543, "Gastos no devengados cargados a resultados", "Base Legal :  Inc. a) del Artículo 57 del TUO de la Ley del Impuesto a la Renta"},
    {544, "Gastos de ejercicios anteriores", "Base Legal :  Inc. a) del Artículo 57 del TUO de la Ley del Impuesto a la Renta"},
    {545, "Costos y/o Gastos pagados sin utilizar Medios de Pago", "Base Legal: artículo 8° de la Ley 28194", ".", true},
    {546, "", "", ""},
    {590, "Ajustes por aplicación de las normas de Precios de Transferencia", "Base Legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta.", ""},
};
// Boxes 547 to 554 take indices 0 to 7, and 600 follows at 8. The entry with an empty description
// is the "Otros" line, and its index must match .otros in k105.
constexpr LineaAdicion kLineas105[] = {
    {547, "Depreciaciones de activo fijo", "Base Legal : Inc. f) del Artículo 37, 39 y 40 del TUO de la Ley del Impuesto a la Renta y Artículo 22 del Reglamento"},
    {548, "Deducciones por arrendamiento financiero", "Base Legal : Artículo 19 del D.Leg 299 y D.S. 559-84-EFC"},
    {549, "La amortización de llaves, marcas, patentes, procedimientos de fabricación, juanillos y otros activos intangibles similares", "Base Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la Renta  e Inc. a) del Artículo 25 del Reglamento"},
    {550, "Deducciones  para lo señalado en el Artídulo 63 en empresas de construcción o similares", "Base Legal : Artículo 63 del TUO de la Ley del Impuesto a la Renta  y Artículo 36 del Reglamento"},
    {551, "Dividendos Percibidos", "Artículo 24-B del TUO de la Ley del Impuesto a la Renta"},
    {552, "Ingresos financieros exonerados", "Base Legal : Inc. a) del Artículo 37 del TUO de la Ley del Impuesto a la Renta"},
    {553, "Deducciones por personal con discapacidad empleado", "Base Legal: Inc. z) del Artículo 37 del TUO de la Ley del Impuesto a la Renta."},
    {554, "", "", ""},
    {600, "Ajustes por aplicación de las normas de precios de transferencia", "Base legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta", ""},
};
// clang-format on
// The caption of line 2 of the deductions writes its description without blanks after commas.
constexpr std::string_view kCaption105Linea2 =
    "La amortización de llaves, marcas,patentes,procedimientos de fabricación,juanillos y otros activos "
    "intangibles similares.";

// The page lists hold line indices in the order the controls are created. Between them they must
// name each line of the table, because Form_Load and Cerrar reach for a TxtMonto at every table
// index.
constexpr int kPagina103a[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Index 27, box 590, comes before 26, so that "Otros" closes the page although its index is lower.
constexpr int kPagina103b[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 26};
// Here too the adjustment line, index 8, goes ahead of "Otros", index 7.
constexpr int kPagina105[] = {0, 1, 2, 3, 4, 5, 6, 8, 7};

// The adjustment box has a range of its own because the numbers in between are not free: a single
// range from 520 to 590 would take in 547 to 554, which belong to k105, and Cerrar would delete
// them.
constexpr FilaAdiciones k103{.clase = "FrmAnexo103",
                             .titulo = "Asistente de Cálculo de Casilla 103",
                             .anexo = "103",
                             .lineas = kLineas103,
                             .otros = 26,
                             .rango = {520, 546},
                             .rangoAjuste = {590, 590},
                             .pagina1 = kPagina103a,
                             .pagina2 = kPagina103b,
                             .marco1 = "fraAdicion01",
                             .marco2 = "fraAdicion02",
                             .tipo = "Tipo de Adición",
                             .monto = "Monto Adición",
                             .total = "Total Adiciones :",
                             .cajaTotal = "txtTotal",
                             .tabTrasDigito = false};
// All nine lines fit on one page, so the second page and its frame name are empty. Unlike k103, a
// digit typed on a line here also moves the focus on, through tabTrasDigito.
constexpr FilaAdiciones k105{.clase = "FrmAnexo105",
                             .titulo = "Asistente de Cálculo de Casilla 105",
                             .anexo = "105",
                             .lineas = kLineas105,
                             .otros = 7,
                             .rango = {547, 554},
                             .rangoAjuste = {600, 600},
                             .pagina1 = kPagina105,
                             .pagina2 = {},
                             .marco1 = "fraDeduccion",
                             .marco2 = {},
                             .tipo = "Tipo de Deducción",
                             .monto = "      Monto         Deducción",
                             .total = "Total Deducciones :",
                             .cajaTotal = "TxtTotal",
                             .tabTrasDigito = true};

// The last line of the first page, which turns the page on Enter.
constexpr int kUltimaPagina1 = 12;

// Joins description, closing mark and legal base, normally on two lines; box 545 sets enLinea and
// gets a blank instead of the line break. An empty description gives just "Otros".
std::string CaptionDe(const FilaAdiciones& fila, int i) {
    const LineaAdicion& l = fila.lineas[static_cast<std::size_t>(i)];
    // Replaces only the visible caption; the Tag and the description passed to the line's
    // assistant still come from the table.
    if (fila.anexo == "105" && i == 2) return std::string(kCaption105Linea2) + "\n" + std::string(l.base);
    if (l.descripcion.empty()) return "Otros";
    const std::string d = std::string(l.descripcion) + std::string(l.cierre);
    return d + (l.enLinea ? " " : "\n") + std::string(l.base);
}

}  // namespace

// Any casilla other than 103 is taken as 105. The line is not checked against the table, so it
// must lie in 0 to 27 for 103 and in 0 to 8 for 105.
std::string CaptionLineaAdicion(int casilla, int linea) {
    return CaptionDe(casilla == 103 ? k103 : k105, linea);
}

FrmAnexo103::FrmAnexo103(RunState& run) : AsistenteAdiciones(run, k103) {
    Publicar("sCasilla481", sCasilla481);
    Publicar("sCasilla483", sCasilla483);
}
FrmAnexo105::FrmAnexo105(RunState& run) : AsistenteAdiciones(run, k105) {}

// Creates the boxes of both pages before the handlers are attached, so that the loop over
// Elements() further down finds them all.
AsistenteAdiciones::AsistenteAdiciones(RunState& run, const FilaAdiciones& fila)
    : AsistenteCasilla(run, std::string(fila.clase)), fila_(fila) {
    Publicar("sTotal", sTotal);
    Caption = std::string(fila.titulo);
    StartUpPosition = 1;

    Add(lblTipo, "lblTipo").Caption = std::string(fila.tipo);
    Add(lblMonto, "lblMonto").Caption = std::string(fila.monto);
    // Each number in lineas serves both as table index and as control index, which lets the
    // handlers go from a box to its line without a lookup.
    auto pagina = [&](Frame& marco, std::string_view nombre, std::span<const int> lineas) {
        Add(marco, std::string(nombre)).BorderStyle = 0;
        for (int i : lineas) {
            Label& etiqueta = marco.Add(lbl117, i);
            etiqueta.Caption = CaptionDe(fila, i);
            etiqueta.Tag = std::string(fila.lineas[static_cast<std::size_t>(i)].descripcion);
            TextBox& caja = marco.Add(TxtMonto, i);
            caja.Alignment = vbRightJustify;
            caja.Locked = true;
            caja.BackColor = kCian;
            SinPegar(caja);
        }
    };
    pagina(fraPagina1, fila.marco1, fila.pagina1);
    // The bar's value is the page number, 1 or 2. It is set before OnChange is attached, so this
    // first assignment does not run VScroll1_Change, which would move the focus while the form is
    // still being built.
    if (DosPaginas()) {
        pagina(fraPagina2, fila.marco2, fila.pagina2);
        fraPagina2.Visible = false;
        Add(VScroll1, "VScroll1");
        VScroll1.Min = 1;
        VScroll1.Max = 2;
        VScroll1.Value = 1;
        VScroll1.OnChange = [this] { VScroll1_Change(); };
        PaginasDeLineas(VScroll1, {Extremos(TxtMonto, fila.pagina1), Extremos(TxtMonto, fila.pagina2)});
    }
    Add(lblTotal, "lblTotal").Caption = std::string(fila.total);
    Add(txtTotal, std::string(fila.cajaTotal)).Enabled = false;
    txtTotal.Alignment = vbRightJustify;
    txtTotal.BackColor = vbButtonFace;
    SinPegar(txtTotal);
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCancelar, "cmdCancelar").Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    TxtMonto.Wire(&TextBox::OnChange, [this](int i) { TxtMonto_Change(i); });
    TxtMonto.Wire(&TextBox::OnKeyPress, [this](int i, int& k) { TxtMonto_KeyPress(i, k); });
    // Each line's value comes from its assistant, which its keys open: no key enters a box.
    TxtMonto.Wire(&TextBox::KeyRule, [](int, int, const std::string&) { return 0; });
    for (TextBox* caja : TxtMonto.Elements()) caja->Shows = TextEditControl::ShownAs::Amount;
    TxtMonto.Wire(&TextBox::OnDblClick, [this](int i) { TxtMonto_DblClick(i); });
    // On entry the amount loses its separators and the limit counts plain digits, with more room
    // for the "Otros" line than for the rest.
    TxtMonto.Wire(&TextBox::OnGotFocus, [this](int i) {
        TxtMonto(i).MaxLength = i == fila_.otros ? 13 : 10;
        TxtMonto(i).Text = FormatText(TxtMonto(i).Text.get(), kDigitosLinea);
    });
    TxtMonto.Wire(&TextBox::OnLostFocus, [this](int i) {
        // The limit is raised before the separators go in: ten digits become 13 characters, more
        // than the limit of 10 that most lines have while focused.
        TxtMonto(i).MaxLength = 16;
        TxtMonto(i).Text = FormatText(TxtMonto(i).Text.get(), kMilesLinea);
    });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

void AsistenteAdiciones::Form_Load() {
    BusyPointer reloj(run_.desktop);
    // The line is searched for by box number, as subtracting would not work: 546 - 520 gives index
    // 26, but 590 - 520 gives 70, far beyond the table. A line with no stored value keeps its box
    // as it was.
    for (const auto& [casilla, valor] : LeerCasillas({fila_.rango, fila_.rangoAjuste}))
        for (std::size_t i = 0; i < fila_.lineas.size(); ++i)
            if (fila_.lineas[i].casilla == casilla)
                TxtMonto(static_cast<int>(i)).Text = FormatText(valor, kMilesLinea);
    // A historical return loses the accept button, but its lines still open, with bHistorico
    // passed on to their assistants.
    if (bHistorico) {
        for (TextBox* caja : TxtMonto.Elements()) caja->BackColor = vbButtonFace;
        CmdGrabar.Visible = false;
    }
    HelpContextID = 1045;
}

// Adds the boxes of both pages, the hidden one included. "1,500" and "200" give "1,700"; if every
// box is empty the total is empty too, not zero.
void AsistenteAdiciones::TxtMonto_Change(int /*Index*/) {
    bool vacias = true;
    std::int64_t suma = 0;
    for (TextBox* caja : TxtMonto.Elements()) {
        if (caja->Text.get().empty()) continue;
        vacias = false;
        // Separators are removed before converting, so the regrouping done on entering and leaving
        // a box does not alter the sum.
        suma += Entero(FormatText(caja->Text.get(), kDigitosLinea));
    }
    txtTotal.Text = vacias ? std::string() : FormatNumber(static_cast<double>(suma), kMilesLinea);
}

// Hands the current text to the line's assistant and replaces it with whatever comes back, even an
// empty text.
void AsistenteAdiciones::AbrirLinea(int Index) {
    const LineaAdicion& l = fila_.lineas[static_cast<std::size_t>(Index)];
    TextBox& caja = TxtMonto(Index);
    const bool otros = Index == fila_.otros;
    // The "Otros" line has no description to pass, so it opens a different assistant, without the
    // annex and description that the other lines send.
    const Value v =
        otros ? AbrirDetalle(run_, sRuc, iAccion, "frmAnexo136", caja.Text.get(), std::to_string(l.casilla),
                             bHistorico, sCorrel)
              : AbrirDetalle(run_, sRuc, iAccion, "frmAdicDeduc", caja.Text.get(), std::to_string(l.casilla),
                             bHistorico, sCorrel, {Value(fila_.anexo), Value(l.descripcion)});
    caja.Text = v.Text();
    run_.desktop->DoEvents();
}

// Enter, the digits and Backspace all open the line's assistant; the key itself is not passed to
// it. What differs is where the focus goes afterwards.
void AsistenteAdiciones::TxtMonto_KeyPress(int Index, int& KeyAscii) {
    const bool enter = KeyAscii == vbKeyReturn;
    const bool digito = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack;
    if (enter || digito) {
        AbrirLinea(Index);
        const bool otros = Index == fila_.otros;
        if (enter && DosPaginas() && Index == kUltimaPagina1) {
            VScroll1.Value = 2;
        } else {
            // The focus returns to the line first, because TAB moves on from whichever control has
            // it. Enter advances in both forms; a digit or Backspace advances only in 105, and not
            // from its "Otros" line.
            TxtMonto(Index).SetFocus();
            run_.desktop->DoEvents();
            if (enter || (fila_.tabTrasDigito && !otros)) EnviarTab(run_, "TAB");
        }
    }
    // The rule wired in the constructor returns 0, so the key is swallowed whether or not it
    // opened an assistant.
    KeyAscii = TxtMonto(Index).KeyRule(KeyAscii, TxtMonto(Index).Text.get());
}

void AsistenteAdiciones::TxtMonto_DblClick(int Index) {
    int tecla = vbKeyReturn;
    TxtMonto_KeyPress(Index, tecla);
}

// The page is made visible before its first box takes the focus, since a hidden control cannot
// receive it. 0 and 13 are the first entries of the two page lists and must change with them.
void AsistenteAdiciones::VScroll1_Change() {
    const bool primera = VScroll1.Value.get() == 1;
    fraPagina1.Visible = primera;
    fraPagina2.Visible = !primera;
    TxtMonto(primera ? 0 : 13).SetFocus();
}

void AsistenteAdiciones::CmdGrabar_Click() {
    Cerrar();
}

// Ends exactly as accepting does: the amounts shown are stored and the total is handed back, so
// cancelling does not discard them.
void AsistenteAdiciones::cmdCancelar_Click() {
    Cerrar();
}

// A historical return skips the storing but still hands its total back.
void AsistenteAdiciones::Cerrar() {
    BusyPointer reloj(run_.desktop);
    if (!bHistorico) {
        const bool grabado = Almacenar([this](Database& db) {
            // Both ranges are emptied before the lines are written, so no earlier value is left
            // beside the new ones.
            BorrarCasillas(db, {fila_.rango, fila_.rangoAjuste});
            for (std::size_t i = 0; i < fila_.lineas.size(); ++i)
                GrabarCasilla(db, fila_.lineas[i].casilla, TxtMonto(static_cast<int>(i)).Text.get());
        });
        // When storing fails the form stays open with its amounts, and sTotal keeps its previous
        // value.
        if (!grabado) return;
    }
    const std::string total = txtTotal.Text;
    // The caller receives plain digits, "1700" for a displayed "1,700", and an empty text when no
    // line has an amount.
    sTotal = total.empty() ? std::string() : FormatText(total, kDigitosLinea);
    Unload();
}

}  // namespace qz
