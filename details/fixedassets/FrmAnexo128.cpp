/*
 * Builds the month grid of box 128, fills it from the working table and writes it back when
 * accepted. Form_Load reads the rows of this form's kind into the cells. An edited amount
 * recomputes its month's total, and the change of that total recomputes the grand total. Aceptar
 * replaces the stored rows and hands the grand total back through sTotal. Importar opens the
 * payments dialog, which rewrites the same rows, and then loads them again. The column order of
 * kColumnasPago, Columna and the SQL lists has to stay the same throughout.
 */
#include "details/fixedassets/FrmAnexo128.h"

#include <map>

#include "common/Casillas.h"
#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Marks this form's rows in the shared table; the FrmImportar row of the payments import writes
// the same value, which is how imported months reach this grid.
constexpr std::string_view kTipo = "4";
// The row captions keep the year they were drawn with.
constexpr int kAnioEtiquetas = 2010;

// The grid's geometry, in twips.
constexpr int kAnchoMes = 1300, kAnchoCelda = 1400, kAltoFila = 315, kCabecera = 840, kMargen = 30;

// Left edge of a column: 1 starts at 1300, 2 at 1300 + 1430 = 2730. Column 8 does not exist, but
// its edge, 11310, serves as the width of the whole grid.
int Izquierda(int columna) {  // 0 the month captions, 1 to 7 the amounts and the total
    return columna == 0 ? 0 : kAnchoMes + (columna - 1) * (kAnchoCelda + kMargen);
}
// Top of a row counted from 1: row 1 lies at 840, just under the headings, and row 17, the grand
// total's, at 840 + 16 * 315 = 5880.
int Arriba(int fila) {
    return kCabecera + (fila - 1) * kAltoFila;
}

}  // namespace

// Gives the six named arrays a number, so that loading, adding up and storing can loop over them.
// The order must match kColumnasPago, or amounts would go to another column of the table. An index
// outside 0 to 5 throws from at().
ControlArray<TextBox>& FrmAnexo128::Columna(int c) {
    std::array<ControlArray<TextBox>*, 6> columnas{&TxtUtilSaldo, &TxtCompen,    &TxtCompenItan,
                                                   &TxtCompenLey, &TxtOtrosCred, &TxtPagos};
    return *columnas.at(static_cast<std::size_t>(c));
}

FrmAnexo128::FrmAnexo128(RunState& run) : AsistenteCasilla(run, "FrmAnexo128") {
    Caption = "Asistente de Cálculo de Casilla";
    Publicar("sTotal", sTotal);
    const int ancho = Izquierda(8);
    Width = ancho + 1500;

    Add(lblTitulo, "lblTitulo").Caption = "Pagos a cuenta mensuales del ejercicio :";
    lblTitulo.FontBold = true;
    // Sixteen month rows, then two row heights more for the grand total line: 5880 + 630 = 6510.
    Add(picMeses, "picMeses").Move(0, 0, ancho, Arriba(kMeses + 1) + 2 * kAltoFila);
    picMeses.BorderStyle = 0;
    picMeses.TabStop = false;
    picMeses.Add(lblMes, "lblMes").Caption = "Mes en que efectuó el Pago";
    lblMes.WordWrap = true;
    lblMes.Move(Izquierda(0), 0, kAnchoMes, kCabecera - 60);
    for (int c = 0; c <= 6; ++c) {
        Label& l = picMeses.Add(lblColumna, c + 1);
        l.Caption = c < 6 ? std::string(kColumnasPago[static_cast<std::size_t>(c)].titulo) : "Total";
        l.WordWrap = true;
        l.Alignment = vbCenter;
        l.Move(Izquierda(c + 1), 0, kAnchoCelda, kCabecera - 60);
    }
    // Row by row, the six amounts of a month in tab order, then its total.
    for (int i = 1; i <= kMeses; ++i) {
        // Rows 13 to 16 run into the next year: row 13 becomes month 1 and is captioned "01 -
        // 2011".
        const int mes = i <= 12 ? i : i - 12;
        Label& l = picMeses.Add(lblPeriodo, i);
        l.Caption =
            FormatNumber(mes, "00") + " - " + std::to_string(i <= 12 ? kAnioEtiquetas : kAnioEtiquetas + 1);
        l.Move(Izquierda(0), Arriba(i) + 30, kAnchoMes, kAltoFila - 30);
        for (int c = 0; c < 6; ++c) {
            TextBox& t = picMeses.Add(Columna(c), i);
            t.Move(Izquierda(c + 1), Arriba(i), kAnchoCelda, kAltoFila - 15);
            t.Alignment = vbRightJustify;
            t.BackColor = vbWhite;
            SinPegar(t);
        }
        TextBox& total = picMeses.Add(TxtTotal, i);
        total.Move(Izquierda(7), Arriba(i), kAnchoCelda, kAltoFila - 15);
        total.Alignment = vbRightJustify;
        // Computed cell: it changes only through CalcularTotal.
        total.Enabled = false;
        total.BackColor = vbButtonFace;
    }
    picMeses.Add(lblTotalImp, "lblTotalImp").Caption = "Total importe :";
    lblTotalImp.Alignment = vbRightJustify;
    lblTotalImp.Move(Izquierda(6), Arriba(kMeses + 1) + 60, kAnchoCelda, kAltoFila - 30);
    picMeses.Add(TxtTotalImp, "TxtTotalImp")
        .Move(Izquierda(7), Arriba(kMeses + 1) + 30, kAnchoCelda, kAltoFila - 15);
    TxtTotalImp.Alignment = vbRightJustify;
    TxtTotalImp.Enabled = false;
    TxtTotalImp.BackColor = vbButtonFace;
    Add(CmdImportar, "CmdImportar").Caption = "&Importar";
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCerrar, "cmdCerrar").Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    for (int c = 0; c < 6; ++c) EntradasImporte(Columna(c), [this](int i) { CalcularTotal(i); });
    // The grand total hangs on the month totals, not on the amounts, so CalcularTotal need not
    // call CalcularTotalImp itself.
    TxtTotal.Wire(&TextBox::OnChange, [this](int) { CalcularTotalImp(); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCerrar.OnClick = [this] { cmdCerrar_Click(); };
    CmdImportar.OnClick = [this] { CmdImportar_Click(); };
}

void FrmAnexo128::Form_Load() {
    BusyPointer reloj(run_.desktop);
    Caption = "Asistente de Cálculo de Casilla 128";
    // The month comes first and the six amounts follow in kColumnasPago order, hence Field(0) for
    // the key and Field(c + 1) for amount c below.
    std::string sql = "SELECT per_pag";
    for (const ColumnaPago& c : kColumnasPago) sql += ", " + std::string(c.campo);
    Recordset rs =
        BaseAbierta(run_).OpenRecordset(sql + " FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = ?",
                                        {std::string(kTipo)}, RecordsetType::Snapshot);
    // Rows are gathered by month first, because the query sets no order and the grid asks for its
    // months by key.
    std::map<std::string, std::array<std::string, 6>> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::array<std::string, 6> montos;
        for (int c = 0; c < 6; ++c) {
            const Value v = rs.Field(c + 1);
            // A null column, as the import leaves for an empty field, is read as empty text.
            montos[static_cast<std::size_t>(c)] = v.IsNull() ? std::string() : v.Text();
        }
        filas.emplace(rs.Field(0).Text(), montos);  // the first row of a month
    }
    rs.Close();
    for (int i = 1; i <= kMeses; ++i) {
        const auto it = filas.find(PeriodoPago(run_.gsPeriodo, i));
        if (it == filas.end()) continue;
        for (int c = 0; c < 6; ++c)
            Columna(c)(i).Text = FormatText(it->second[static_cast<std::size_t>(c)], kFormatoMiles);
    }
    // A historical return is for viewing only: the amounts are greyed and both buttons that could
    // change the rows are hidden.
    if (bHistorico) {
        for (int c = 0; c < 6; ++c)
            for (TextBox* t : Columna(c).Elements()) Gris(*t, true);
        CmdGrabar.Visible = false;
        CmdImportar.Visible = false;
    }
    HelpContextID = 1032;
}

void FrmAnexo128::Form_Activate() {
    TxtUtilSaldo(1).SetFocus();
}

// Keeps a blank month apart from a zero one: six empty cells give an empty total, while a single
// typed 0 gives a formatted zero.
void FrmAnexo128::CalcularTotal(int Index) {
    double suma = 0;
    bool vacias = true;
    for (int c = 0; c < 6; ++c) {
        const std::string texto = Columna(c)(Index).Text.get();
        vacias = vacias && texto.empty();
        suma += Importe(texto);
    }
    TxtTotal(Index).Text = vacias ? std::string() : FormatNumber(suma, kFormatoMiles);
}

// Adds the month totals, blank while all of them are blank. A negative sum shows as 0: months of
// 500 and -800 add up to -300 and give 0, though the month itself keeps its negative total.
void FrmAnexo128::CalcularTotalImp() {
    double suma = 0;
    bool vacias = true;
    for (TextBox* t : TxtTotal.Elements()) {
        vacias = vacias && t->Text.get().empty();
        suma += Importe(t->Text.get());
    }
    TxtTotalImp.Text = vacias ? std::string() : FormatNumber(suma < 0 ? 0 : suma, kFormatoMiles);
}

void FrmAnexo128::CmdGrabar_Click() {
    const std::string tabla = TablaTrabajo(kTablaActa);
    std::string columnas = "per_pag";
    for (const ColumnaPago& c : kColumnasPago) columnas += ", " + std::string(c.campo);
    // The delete and the inserts go through one Almacenar call, so the sixteen months are replaced
    // as a set and its result tells whether the form may close.
    const bool grabado = Almacenar([&](Database& db) {
        db.Execute("DELETE FROM " + tabla + " WHERE TIPO_ASIST = ?", {std::string(kTipo)});
        for (int i = 1; i <= kMeses; ++i) {
            Params p;
            p.emplace_back(PeriodoPago(run_.gsPeriodo, i));
            bool vacia = true;
            for (int c = 0; c < 6; ++c) {
                const std::string texto = Trim(Columna(c)(i).Text.get());
                vacia = vacia && texto.empty();
                // A blank amount in a month that has others is stored as one space, not as null or
                // zero.
                p.emplace_back(texto.empty() ? std::string(" ") : FormatText(texto, kFormatoDigitos));
            }
            // A month with no amounts gets no row at all.
            if (vacia) continue;
            // The last two values answer to tipo_asist and factor: one month, six amounts and
            // these make the nine placeholders.
            p.emplace_back(std::string(kTipo));
            p.emplace_back(1);
            db.Execute("INSERT INTO " + tabla + " (" + columnas +
                           ", tipo_asist, factor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       p);
        }
    });
    // When storing fails the form stays open with its cells, and sTotal keeps its former value.
    if (!grabado) return;
    const std::string total = TxtTotalImp.Text.get();
    sTotal = total.empty() ? std::string() : FormatText(total, "(###,###,###,##0)");
    Unload();
}

void FrmAnexo128::cmdCerrar_Click() {
    Unload();
}

void FrmAnexo128::CmdImportar_Click() {
    // The dialog works out the name of the file it looks for from gsRuc, so it must be set before
    // the dialog opens.
    run_.gsRuc = sRuc;
    // Lowered first, so that the reload below happens only if this run of the dialog raised it.
    run_.giImportado = false;
    MostrarForma(run_, "FrmImportar");
    run_.desktop->SetMousePointer(vbDefault);
    if (run_.giImportado) Form_Load();
    Form_Activate();
}

}  // namespace qz
