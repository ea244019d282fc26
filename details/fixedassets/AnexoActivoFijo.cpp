/*
 * Builds, loads, totals and stores a grid of fixed-asset amounts, nine asset classes by the
 * columns of a configuration, for one casilla at a time. The constructor creates and wires the
 * controls from cfg_; Form_Load fills them from the saved or the sent table. An edit goes from
 * Celda_Change to the total of its line, whose own change event adds up the casilla total. Aceptar
 * hands Grabar to Almacenar, which writes the line totals and the detail rows, and sTotal holds
 * the resulting figure. The cells' formatted text is the working copy of the amounts, so the sums
 * parse it again.
 */
#include "details/fixedassets/AnexoActivoFijo.h"

#include <cmath>

#include "common/ControlFila.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kMiles = "##,###,###,##0";
// Used to parse and to store as well as to show: no separators and no decimals, and the final 0
// keeps a zero amount as "0" instead of an empty text.
constexpr std::string_view kDigitos = "##########0";
constexpr std::string_view kParentesis = "(#,###,###,##0)";
constexpr std::string_view kTasa = "##0.#0";

// Grid geometry (twips): the heading rows, then the nine lines; lines 2 and 3 are taller to fit
// their class names.
constexpr int kNivel = 330;
// Comes to 1650: three group rows of 330, plus 660 that stay free for a column title even under
// three groups.
constexpr int kCabecera = 3 * kNivel + 660;
// Indexed by line minus one, so it needs an entry for each of the kClases lines.
constexpr std::array<int, 9> kAltos = {300, 480, 660, 300, 300, 300, 300, 300, 300};
constexpr int kAltoTabla = 5300;
constexpr int kAnchoClases = 2120;
// At scroll value 0 the grid starts this share (in %) of the width to the right.
constexpr int kInicio = -23;

// Lengths and patterns of a kind of cell: on focus, on leaving.
struct Formato {
    // Focus values apply while the user types plain digits; leaving values must also leave room
    // for the separators or parentheses that the pattern adds.
    int largoFoco;
    std::string_view foco;
    int largoSalida;
    std::string_view salida;
};

// The leaving length is the focus length plus what the pattern inserts: 11 digits of a Saldo grow
// to 14 characters with three commas ("12,345,678,901"), 10 of an Importe to 13, and 10 of a
// Retiro to 15 with the parentheses. Changing a pattern or a length alone breaks that match. The
// empty focus pattern of Retiro is not used, because Celda_GotFocus formats that kind by itself.
Formato FormatoDe(Celda c) {
    switch (c) {
        case Celda::Saldo:
            return {11, kDigitos, 14, kMiles};
        case Celda::Importe:
            return {10, "#########0", 13, "#,###,###,##0"};
        case Celda::Retiro:
            return {10, {}, 15, kParentesis};
        case Celda::Tasa:
            return {6, "###.#0", 6, kTasa};
        case Celda::TotalCargo:
            return {15, kDigitos, 15, kMiles};
    }
    return {};
}

// "a  b" -> "a b".
std::string UnBlanco(std::string_view s) {
    // A blank is kept only after a character that is not blank, so leading blanks vanish and a run
    // at the end leaves one.
    std::string r;
    for (char ch : s)
        if (ch != ' ' || (!r.empty() && r.back() != ' ')) r += ch;
    return r;
}

// Val stops at the first character that is not part of a number, so "1,234" would read as 1.
// Formatting with kDigitos first removes the comma and gives 1234; it also rounds to a whole
// amount.
double ValorTexto(std::string_view texto) {
    return Val(FormatText(texto, kDigitos));
}

}  // namespace

// The column arrays must exist before Construir runs, since it reaches the cells through Columna.
// While looking through the configuration it also notes the position of the TotalCargo column;
// CalcularTotCarPer does nothing when cargo_ is negative.
AnexoActivoFijo::AnexoActivoFijo(RunState& run, const ConfigAnexo& cfg)
    : AsistenteCasilla(run, std::string(cfg.clase)), cfg_(cfg) {
    Publicar("sTotal", sTotal);
    KeepWithControls(sTotal);  // follows the total shown: back with it when a write is put back
    for (std::size_t c = 0; c < cfg_.columnas.size(); ++c) {
        columnas_.push_back(std::make_unique<ControlArray<TextBox>>(std::string(cfg_.columnas[c].arreglo)));
        if (cfg_.columnas[c].celda == Celda::TotalCargo) cargo_ = static_cast<int>(c);
    }
    Construir();
}

// Top of a line in twips, for lines counted from 1. With a nonzero `alto` it gives the top that
// centres a box of that height in the line: Linea(2, 300) is 1650 + 300 + (480 - 300) / 2 = 2040,
// while Linea(2, 0) is 1950, where the class label starts.
int AnexoActivoFijo::Linea(int index, int alto) const {
    int top = kCabecera;
    for (int i = 1; i < index; ++i) top += kAltos[static_cast<std::size_t>(i - 1)];
    return alto ? top + (kAltos[static_cast<std::size_t>(index - 1)] - alto) / 2 : top;
}

// Creation order matters here, because it sets the tab order of the cells. Positions in the grid
// come from the configured left and width of each column, and the total column is placed directly
// after the last one with the same width.
void AnexoActivoFijo::Construir() {
    Caption = " ";
    const int n = static_cast<int>(cfg_.columnas.size());
    Add(Label2, "Label2").FontBold = true;
    Add(Label4, "Label4").FontBold = true;
    Add(Label3, "Label3");
    for (Label* l : {&Label2, &Label4, &Label3}) l->Alignment = vbCenter;

    Add(picTabla, "picTabla").Move(0, 0, cfg_.ancho, kAltoTabla);
    // Last column, total column of equal width, and 75 twips of margin on each side.
    const int anchoColumnas = cfg_.columnas.back().left + 2 * cfg_.columnas.back().width + 2 * 75;
    picTabla.Add(picColumnas, "picColumnas")
        .Move(static_cast<int>(std::lround(-cfg_.ancho * kInicio / 100.0)), 0, anchoColumnas, kAltoTabla);
    for (PictureBox* p : {&picTabla, &picColumnas, &picClases}) {
        p->BorderStyle = 0;
        p->TabStop = false;
    }
    picTabla.ToolTipText = "Movimiento por clase de activo";
    picColumnas.ToolTipText = "Columnas de importes";

    // The cells in tab order: the left part line by line, then the right part.
    auto celda = [&](int c, int i) {
        const ColumnaAnexo& k = cfg_.columnas[static_cast<std::size_t>(c)];
        TextBox& t = picColumnas.Add(Columna(c), i);
        t.Move(k.left, Linea(i, 300), k.width, 300);
        t.Alignment = vbRightJustify;
        std::string nombre;
        // Group names come before the column title and the class, so a cell reached by keyboard or
        // pointer can be identified without its headings. Empty group levels add no comma.
        for (std::string_view g : k.grupos)
            if (!g.empty()) nombre += std::string(g) + ", ";
        t.ToolTipText = UnBlanco(nombre + std::string(k.titulo) + ", " +
                                 std::string(kClasesActivo[static_cast<std::size_t>(i - 1)]));
        // The charge total is computed from other cells of its line, so it is locked, but it can
        // still take the focus; Celda_KeyPress moves on from it.
        const bool calculada = k.celda == Celda::TotalCargo;
        t.Locked = calculada;
        t.BackColor = calculada ? vbButtonFace : vbWhite;
        SinPegar(t);
    };
    // Two passes, each over the nine lines: Tab goes through the whole left part before entering
    // the right one. Celda_KeyPress gives Enter a different path, along the line.
    for (auto [desde, hasta] : {std::pair{0, cfg_.izquierda}, std::pair{cfg_.izquierda, n}})
        for (int i = 1; i <= kClases; ++i)
            for (int c = desde; c < hasta; ++c) celda(c, i);
    const int totalLeft = cfg_.columnas.back().left + cfg_.columnas.back().width;
    const int totalWidth = cfg_.columnas.back().width;
    for (int i = 1; i <= kClases; ++i) {
        TextBox& t = picColumnas.Add(TxtTotal, i);
        t.Move(totalLeft, Linea(i, 300), totalWidth, 300);
        t.Alignment = vbRightJustify;
        t.ToolTipText = UnBlanco(std::string(cfg_.tituloTotal) + ", " +
                                 std::string(kClasesActivo[static_cast<std::size_t>(i - 1)]));
        t.BackColor = vbButtonFace;
        // A locked total still takes the focus and so can scroll the right part into view; a
        // disabled one is skipped by Tab.
        if (cfg_.totalesConFoco)
            t.Locked = true;
        else
            t.Enabled = false;
        SinPegar(t);
    }
    // 60 twips under the last line: 4590 + 300 + 60 = 4950. The total box of 300 then ends at
    // 5250, inside the 5300 of kAltoTabla, so taller lines need a taller table.
    const int pie = Linea(kClases, 0) + kAltos.back() + 60;
    Label& etiqueta = picColumnas.Add(Label1, 0);
    etiqueta.Move(totalLeft - 2700, pie + 30, 2400, 270);
    etiqueta.Alignment = vbRightJustify;
    // HScroll1_Change shows it once the grid is moved from its starting position.
    etiqueta.Visible = false;
    picColumnas.Add(TxtTotalCas, "TxtTotalCas").Move(totalLeft - 240, pie, totalWidth + 240, 300);
    TxtTotalCas.Enabled = false;
    TxtTotalCas.Alignment = vbRightJustify;
    TxtTotalCas.BackColor = vbButtonFace;

    // Headings: a group over the run of columns under it, a column's heading below its groups.
    int titulo = 0;
    auto encabezado = [&](std::string_view texto, int left, int top, int width, int height) {
        Label& l = picColumnas.Add(lblTitulo, titulo++);
        l.Caption = std::string(texto);
        l.Move(left, top, width, height);
        l.Alignment = vbCenter;
        l.WordWrap = true;
        l.BorderStyle = 1;
        l.FontSize = 8;
    };
    // For each level, neighbouring columns are joined while their groups agree on this level and
    // on those above it. Comparing the upper levels too keeps two subgroups of the same name apart
    // when their parents differ. An empty group draws nothing, but its run is still stepped over.
    for (std::size_t nivel = 0; nivel < 3; ++nivel)
        for (int c = 0; c < n;) {
            const auto& k = cfg_.columnas[static_cast<std::size_t>(c)];
            int fin = c + 1;
            auto mismoGrupo = [&](const ColumnaAnexo& o) {
                for (std::size_t g = 0; g <= nivel; ++g)
                    if (o.grupos[g] != k.grupos[g]) return false;
                return true;
            };
            while (fin < n && mismoGrupo(cfg_.columnas[static_cast<std::size_t>(fin)])) ++fin;
            if (!k.grupos[nivel].empty()) {
                const auto& ultima = cfg_.columnas[static_cast<std::size_t>(fin - 1)];
                encabezado(k.grupos[nivel], k.left, static_cast<int>(nivel) * kNivel,
                           ultima.left + ultima.width - k.left, kNivel);
            }
            c = fin;
        }
    for (const ColumnaAnexo& k : cfg_.columnas) {
        // Counts the groups above the column, which must fill the levels from the top without
        // gaps. With one group the title starts at 330 and is 1320 high; with none it takes the
        // full 1650.
        int profundidad = 0;
        for (std::string_view g : k.grupos) profundidad += g.empty() ? 0 : 1;
        encabezado(k.titulo, k.left, profundidad * kNivel, k.width, kCabecera - profundidad * kNivel);
    }
    encabezado(cfg_.tituloTotal, totalLeft, 0, totalWidth, kCabecera);

    // The class column, over the grid where the grid slides under it.
    picTabla.Add(picClases, "picClases").Move(0, 0, kAnchoClases, kAltoTabla);
    picClases.ToolTipText = "Clases de activo";
    Label& cabeza = picClases.Add(lblClase, 0);
    cabeza.Caption = std::string(cfg_.tituloClases);
    cabeza.Move(0, 0, kAnchoClases, kCabecera);
    cabeza.Alignment = vbCenter;
    cabeza.WordWrap = true;
    cabeza.BorderStyle = 1;
    for (int i = 1; i <= kClases; ++i) {
        Label& l = picClases.Add(lblClase, i);
        l.Caption = std::string(kClasesActivo[static_cast<std::size_t>(i - 1)]);
        l.Move(0, Linea(i, 0), kAnchoClases, kAltos[static_cast<std::size_t>(i - 1)]);
        l.WordWrap = true;
        l.BorderStyle = 1;
        l.FontSize = 8;
    }

    Add(HScroll1, "HScroll1").ToolTipText = "Desplazar columnas";
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCerrar, "cmdCerrar").Caption = "&Cancelar";
    // Tab order: Aceptar, the scroll bar, Cancelar.
    const int barra = HScroll1.TabIndex;
    // The two indexes are exchanged, which is why the old one of the scroll bar is kept before it
    // is overwritten.
    HScroll1.TabIndex = CmdGrabar.TabIndex.get();
    CmdGrabar.TabIndex = barra;

    OnLoad = [this] { Form_Load(); };
    for (int c = 0; c < n; ++c) {
        ControlArray<TextBox>& a = Columna(c);
        a.Wire(&TextBox::OnChange, [this, c](int i) { Celda_Change(c, i); });
        // The part is scrolled into view first, since focus can arrive by Tab in a column that the
        // class column covers or that lies outside the table.
        a.Wire(&TextBox::OnGotFocus, [this, c](int i) {
            MostrarParte(c);
            Celda_GotFocus(c, i);
        });
        a.Wire(&TextBox::OnLostFocus, [this, c](int i) { Celda_LostFocus(c, i); });
        a.Wire(&TextBox::OnKeyPress, [this, c](int i, int& k) { Celda_KeyPress(c, i, k); });
        // The same rule serves the control itself and Celda_KeyPress, which calls it through
        // t.KeyRule, so both accept the same characters.
        a.Wire(&TextBox::KeyRule,
               [this, c](int, int k, const std::string& t) { return ReglaCelda(c, k, t); });
        const Celda celda = cfg_.columnas[static_cast<std::size_t>(c)].celda;
        for (TextBox* t : a.Elements())
            t->Shows = celda == Celda::Tasa     ? TextEditControl::ShownAs::Typed
                       : celda == Celda::Retiro ? TextEditControl::ShownAs::Deduction
                                                : TextEditControl::ShownAs::Amount;
    }
    TxtTotal.Wire(&TextBox::OnChange, [this](int i) { TxtTotal_Change(i); });
    // The total column has no entry in cfg_.columnas; passing n, one past the last index, makes
    // MostrarParte treat it as part of the right side.
    TxtTotal.Wire(&TextBox::OnGotFocus, [this, n](int) { MostrarParte(n); });
    HScroll1.OnChange = [this] { HScroll1_Change(); };
    HScroll1.OnScroll = [this] { HScroll1_Change(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCerrar.OnClick = [this] { cmdCerrar_Click(); };
}

// Finds a column by its configured array name, and throws std::out_of_range when the configuration
// has no such name.
ControlArray<TextBox>& AnexoActivoFijo::Columna(std::string_view arreglo) const {
    for (std::size_t c = 0; c < cfg_.columnas.size(); ++c)
        if (cfg_.columnas[c].arreglo == arreglo) return *columnas_[c];
    throw std::out_of_range(std::string(arreglo));
}

// Looks up the casilla named in the run state. It gives nullptr when the configuration does not
// list it: Form_Load then leaves the titles alone, and Grabar writes the detail rows without
// touching any casilla.
const CasillaAnexo* AnexoActivoFijo::Casilla() const {
    for (const CasillaAnexo& c : cfg_.casillas)
        if (c.casilla == run_.gsCasillaAnexo) return &c;
    return nullptr;
}

// ---- load ---------------------------------------------------------------------------------

void AnexoActivoFijo::Form_Load() {
    BusyPointer reloj(run_.desktop);
    HelpContextID = run_.gsPlanCuentas == "1" ? 1035 : 1055;
    Label3.Caption = "Valor histórico al 31 de diciembre de " + run_.gsPeriodo;
    Label1(0).Caption = "Total casilla " + run_.gsCasillaAnexo;
    HScroll1.Min = 0;
    HScroll1.Max = kDerecha;
    // Both steps equal the full range, so one click on an arrow or on the bar goes from one end to
    // the other. Dragging can still stop in between, which HScroll1_Change handles.
    HScroll1.SmallChange = kDerecha;
    HScroll1.LargeChange = kDerecha;
    HScroll1.Value = 0;
    Cargar();
    if (bHistorico) {
        // A sent declaration is for reading only: its cells are greyed and there is no Aceptar to
        // store them.
        for (const auto& columna : columnas_)
            for (TextBox* t : columna->Elements()) Gris(*t, true);
        CmdGrabar.Visible = false;
    }
    if (const CasillaAnexo* c = Casilla()) {
        Label2.Caption = std::string(c->titulo);
        Label4.Caption = std::string(c->titulo2);
        Label4.Visible = !c->titulo2.empty();
    }
}

// Fills the grid from the rows of this taxpayer, period, form and casilla. Lines without a row
// stay as they are, and a null column is shown as empty text.
void AnexoActivoFijo::Cargar() {
    const std::string tabla = bHistorico ? TablaEnviada(cfg_.tabla) : std::string(cfg_.tabla);
    const ClaveSql clave = ClaveDeclaracion(Trim(sRuc), run_.gsPeriodo, run_.gsFormulario,
                                            {.enviada = bHistorico, .correl = sCorrel});
    Recordset rs =
        BaseAbierta(run_).OpenRecordset("SELECT * FROM " + tabla + clave.donde + " AND CASILLA = ?",
                                        clave.Mas({run_.gsCasillaAnexo}), RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int linea = static_cast<int>(Val(rs["ClaseAct"].Text()));
        if (linea < 1 || linea > kClases) continue;
        for (std::size_t c = 0; c < cfg_.columnas.size(); ++c) {
            const ColumnaAnexo& k = cfg_.columnas[c];
            const Value v = rs[k.campo];
            const std::string guardado = v.IsNull() ? std::string() : v.Text();
            std::string texto;
            // A withdrawal is shown in parentheses whatever sign it was stored with: both 1500 and
            // -1500 appear as (1,500). A blank one stays blank rather than turning into (0).
            if (k.celda == Celda::Retiro)
                texto =
                    Trim(guardado).empty() ? "" : FormatNumber(std::fabs(ValorTexto(guardado)), kParentesis);
            else
                texto = FormatText(guardado, k.celda == Celda::Tasa ? kTasa : kMiles);
            Columna(static_cast<int>(c))(linea).Text = texto;
        }
        // Has to follow the cells: setting each of them raises Celda_Change, which recomputes the
        // line total, and the stored figure must be the one that remains. Setting it in turn
        // refreshes the casilla total.
        const Value fin = rs["SaldoFin"];
        TxtTotal(linea).Text = FormatText(fin.IsNull() ? std::string() : fin.Text(), kMiles);
    }
    rs.Close();
}

// ---- totals -------------------------------------------------------------------------------

double AnexoActivoFijo::Valor(const TextBox& caja) {
    return ValorTexto(caja.Text.get());
}

// Adds the columns marked enTotal and subtracts withdrawals by absolute value, so the sign their
// text carries has no effect: 1,000 + 500 with a withdrawal of (200) gives 1,300. A negative
// result is shown as 0. When all those cells are empty the total is empty too, which keeps
// "nothing entered" distinct from zero.
void AnexoActivoFijo::CalcularTotal(int index) {
    bool vacia = true;
    double total = 0;
    for (std::size_t c = 0; c < cfg_.columnas.size(); ++c) {
        const ColumnaAnexo& k = cfg_.columnas[c];
        if (!k.enTotal) continue;
        const TextBox& t = Columna(static_cast<int>(c))(index);
        vacia = vacia && t.Text->empty();
        total += k.celda == Celda::Retiro ? -std::fabs(Valor(t)) : Valor(t);
    }
    if (vacia) {
        TxtTotal(index).Text = "";
        return;
    }
    TxtTotal(index).Text = FormatNumber(std::max(total, 0.0), kMiles);
}

// Sums the enCargo columns of a line into its charge total, without a lower limit. Writing that
// cell raises Celda_Change for it, and this is how the new charge reaches the line total when the
// column counts there.
void AnexoActivoFijo::CalcularTotCarPer(int index) {
    if (cargo_ < 0) return;
    bool vacia = true;
    double total = 0;
    for (std::size_t c = 0; c < cfg_.columnas.size(); ++c) {
        if (!cfg_.columnas[c].enCargo) continue;
        const TextBox& t = Columna(static_cast<int>(c))(index);
        vacia = vacia && t.Text->empty();
        total += Valor(t);
    }
    Columna(cargo_)(index).Text = vacia ? std::string() : FormatNumber(total, kMiles);
}

// Adds all the lines again instead of applying a difference, so the changed index is not needed.
// The casilla total is empty only if every line total is blank; Grabar relies on that to tell an
// empty annex from one that adds up to 0.
void AnexoActivoFijo::TxtTotal_Change(int /*index*/) {
    bool vacias = true;
    double total = 0;
    for (TextBox* t : TxtTotal.Elements()) {
        vacias = vacias && Trim(t->Text.get()).empty();
        total += Valor(*t);
    }
    TxtTotalCas.Text = vacias ? std::string() : FormatNumber(std::max(total, 0.0), kMiles);
    // With this option sTotal follows the screen, separators included, even before Aceptar.
    if (cfg_.devuelveMostrado) sTotal = TxtTotalCas.Text.get();
}

// ---- cells --------------------------------------------------------------------------------

void AnexoActivoFijo::Celda_Change(int col, int index) {
    const ColumnaAnexo& k = cfg_.columnas[static_cast<std::size_t>(col)];
    TextBox& t = Columna(col)(index);
    // A rate is limited to 100 and, on its own, starts no recalculation: 100.5 becomes 100.00,
    // while an empty cell stays empty.
    if (k.celda == Celda::Tasa) {
        if (!t.Text->empty() && Val(t.Text.get()) > 100) t.Text = "100.00";
        return;
    }
    // Runs first for the edited column; if that column belongs to the charge, the step below
    // updates the charge cell, whose change brings the line total up to date again.
    CalcularTotal(index);
    if (k.enCargo || k.celda == Celda::TotalCargo) CalcularTotCarPer(index);
}

// Turns the shown text into plain digits for typing: "1,234,567" becomes "1234567", and a
// withdrawal "(1,500)" becomes "1500", without parentheses or sign. A blank withdrawal is left
// blank.
void AnexoActivoFijo::Celda_GotFocus(int col, int index) {
    const Celda celda = cfg_.columnas[static_cast<std::size_t>(col)].celda;
    const Formato f = FormatoDe(celda);
    TextBox& t = Columna(col)(index);
    t.MaxLength = f.largoFoco;
    if (celda != Celda::Retiro)
        t.Text = FormatText(t.Text.get(), f.foco);
    else if (!Trim(t.Text.get()).empty())
        t.Text = FormatNumber(std::fabs(Val(FormatText(t.Text.get(), "##########"))), "0");
}

void AnexoActivoFijo::Celda_LostFocus(int col, int index) {
    const Celda celda = cfg_.columnas[static_cast<std::size_t>(col)].celda;
    const Formato f = FormatoDe(celda);
    TextBox& t = Columna(col)(index);
    // Raised before the text is set, because the formatted amount is longer than the digits typed.
    t.MaxLength = f.largoSalida;
    if (celda != Celda::Retiro || !Trim(t.Text.get()).empty()) t.Text = FormatText(t.Text.get(), f.salida);
}

// Handles Enter as movement and passes the key through the column's rule; a KeyAscii of 0
// afterwards means the key is dropped.
void AnexoActivoFijo::Celda_KeyPress(int col, int index, int& KeyAscii) {
    const Celda celda = cfg_.columnas[static_cast<std::size_t>(col)].celda;
    TextBox& t = Columna(col)(index);
    const int ultima = static_cast<int>(cfg_.columnas.size()) - 1;
    // Any key leaves the computed cell, as there is nothing to type in it.
    if (celda == Celda::TotalCargo) {
        EnviarTab(run_, "TAB");
        return;
    }
    if (celda == Celda::Tasa) {
        if (KeyAscii == vbKeyReturn) EnviarTab(run_, "TAB");
        const bool conPunto = t.Text->find('.') != std::string::npos;
        const bool segundoPunto = KeyAscii == '.' && conPunto;
        KeyAscii = t.KeyRule(KeyAscii, t.Text.get());
        if (segundoPunto) return;
        // Without a point only three characters fit, enough for 100; once a point is typed or
        // present the limit is 6, as in "100.00". A second point returns earlier and leaves the
        // limit unchanged.
        t.MaxLength = (KeyAscii == '.' || conPunto) ? 6 : 3;
        if (!t.Text->empty() && Val(t.Text.get()) > 100) t.Text = "100.00";
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        // Enter follows the line across both parts, where Tab would go down the left part. From
        // the last left column it scrolls right and stays on the line; from the last column it
        // scrolls back to the start of the next line. The first jump needs a column after the left
        // part, so izquierda must be less than the number of columns.
        if (col == cfg_.izquierda - 1) {
            HScroll1.Value = kDerecha;
            Columna(col + 1)(index).SetFocus();
        } else if (col == ultima && index < kClases) {
            HScroll1.Value = 0;
            Columna(0)(index + 1).SetFocus();
        } else {
            EnviarTab(run_, "TAB");
        }
    }
    KeyAscii = t.KeyRule(KeyAscii, t.Text.get());
}

int AnexoActivoFijo::ReglaCelda(int col, int KeyAscii, const std::string& texto) const {
    const Celda celda = cfg_.columnas[static_cast<std::size_t>(col)].celda;
    if (celda == Celda::TotalCargo) return KeyAscii;  // every key goes through (and moves on)
    // Checked before the casts below, which narrow the key to 16 bits.
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    const Util& util = UtilDe(run_);
    if (celda == Celda::Tasa) {
        const int k = util.FiltraNumero(static_cast<std::int16_t>(KeyAscii), true, false, false);
        // A rate may hold one decimal point; another one is refused by returning 0.
        return k == '.' && texto.find('.') != std::string::npos ? 0 : k;
    }
    return util.FiltraNumero(static_cast<std::int16_t>(KeyAscii), false, false, false);
}

void AnexoActivoFijo::MostrarParte(int col) {
    HScroll1.Value = col >= cfg_.izquierda ? kDerecha : 0;
}

void AnexoActivoFijo::HScroll1_Change() {
    const int v = HScroll1.Value;
    Label1(0).Visible = v != 0;
    // Value 0 stands for the start position, not for an offset of zero. With a width of 10,000 it
    // puts the grid at 2300, to the right of the 2120 of the class column; a value of 50 would put
    // it at -5000.
    const int p = v == 0 ? kInicio : v;
    picColumnas.Left = static_cast<int>(std::lround(-cfg_.ancho * p / 100.0));
}

// ---- Aceptar and Cancelar -------------------------------------------------------------------

std::string AnexoActivoFijo::Guardado(const TextBox& caja, Celda celda) {
    const std::string& texto = caja.Text.get();
    // Blank stays empty instead of being stored as 0. Otherwise separators are removed, "1,500"
    // becoming "1500", while a rate keeps its two decimals.
    if (Trim(texto).empty()) return {};
    return FormatText(texto, celda == Celda::Tasa ? kTasa : kDigitos);
}

// Replaces everything stored for the casilla: old values are erased first, so an annex that has
// been emptied leaves neither casillas nor rows behind. Otherwise all nine lines are written,
// including those without amounts.
void AnexoActivoFijo::Grabar(Database& db) const {
    const bool lleno = !TxtTotalCas.Text->empty();
    if (const CasillaAnexo* cas = Casilla()) {
        // Clears the configured ranges even when new totals follow, so a value left from an
        // earlier save cannot survive.
        for (int r = 0; r < cas->nRangos; ++r) BorrarCasillas(db, {cas->rangos[static_cast<std::size_t>(r)]});
        if (lleno)
            for (int i = 1; i <= kClases; ++i)
                GrabarCasilla(db, cas->det[static_cast<std::size_t>(i - 1)], TxtTotal(i).Text.get());
    }
    const std::string ruc = Trim(sRuc);
    const std::string tabla(cfg_.tabla);
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    const std::string donde = clave.donde + " AND CASILLA = ?";
    db.Execute("DELETE FROM " + tabla + donde, clave.Mas({run_.gsCasillaAnexo}));
    if (!lleno) return;
    for (int i = 1; i <= kClases; ++i) {
        const std::string claseAct = std::to_string(i);
        Recordset rs = db.OpenRecordset("SELECT * FROM " + tabla + donde + " AND CLASEACT = ?",
                                        clave.Mas({run_.gsCasillaAnexo, claseAct}), RecordsetType::Dynaset);
        if (rs.Eof()) {
            rs.AddNew();
            rs[kColTipDoc] = kTipDocRuc;
            rs[kColDocId] = ruc;
            rs[kColPeriodo] = run_.gsPeriodo;
            rs["Semana"] = 0;
            rs[kColFormulario] = run_.gsFormulario;
            rs["Casilla"] = run_.gsCasillaAnexo;
            rs["ClaseAct"] = claseAct;
        } else {
            rs.Edit();
        }
        for (std::size_t c = 0; c < cfg_.columnas.size(); ++c)
            rs[cfg_.columnas[c].campo] = Guardado(Columna(static_cast<int>(c))(i), cfg_.columnas[c].celda);
        rs["SaldoFin"] = Guardado(TxtTotal(i), Celda::Importe);
        // Computed from the row being written, so it comes after the other columns and before
        // Update; a column set later would not be reflected in it.
        rs[kColCNumero] = CalcularCNumero(rs, 7);
        rs.Update();
        rs.Close();
    }
}

void AnexoActivoFijo::CmdGrabar_Click() {
    const std::string antes = sTotal;
    // Plain digits replace the shown form, "1,234" becoming "1234". The previous value is put back
    // if Almacenar reports failure, in which case the form stays open with its cells.
    sTotal = TxtTotalCas.Text->empty() ? std::string() : FormatText(TxtTotalCas.Text.get(), "############0");
    if (!Almacenar([this](Database& db) { Grabar(db); })) {
        sTotal = antes;
        return;
    }
    Unload();
}

// Stores nothing and leaves sTotal as it stands; with devuelveMostrado that is the total last
// shown.
void AnexoActivoFijo::cmdCerrar_Click() {
    Unload();
}

}  // namespace qz
