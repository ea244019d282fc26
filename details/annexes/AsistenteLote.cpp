/*
 * Runs the additions and deductions assistants of a lot through one class that takes its captions,
 * table, pages and special line from a FilaLote row. The constructor builds and wires the boxes,
 * the load fills them from the lot's row, and each change of an amount adds all the boxes again
 * into the total and sets hayMonto_. Accepting writes or deletes the row according to that flag;
 * cancelling stores only the "Otros" line and a total rebuilt from the stored lines. Both leave
 * the total in sTotal before unloading. The annex, the lot and the type must be set before the
 * load, which uses them for the caption and the row.
 */
#include "details/annexes/AsistenteLote.h"

#include <cstdlib>

#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/BasesAdicion.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// The bytes run blue, green, red from the highest down, the reverse of the usual RGB notation.
constexpr int kCian = 0xFFFF00;  // red 0, green 255, blue 255
constexpr std::string_view kSuma = "####,###,###,##0";
// The last box of the first page, which turns the page on Enter, and the first of the second.
constexpr int kUltimaPagina1 = 12;
constexpr int kPrimeraPagina2 = 13;

constexpr int kPaginaAdiciones1[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Box 27 comes before 26 so that "Otros" closes the page although its column is not the last; the
// deductions place 8 before 7 for the same reason.
constexpr int kPaginaAdiciones2[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 26};
constexpr int kPaginaDeducciones[] = {0, 1, 2, 3, 4, 5, 6, 8, 7};

// The two pages must hold boxes 0 to lineas - 1 between them (13 + 15 = 28 here), because the load
// and the save address every one of those boxes.
constexpr FilaLote kAdiciones{.clase = "DetAdicionesMH",
                              .tabla = "TMPF943ADMINH",
                              .columnaTotal = "mto_ADICION_tot",
                              .lineas = 28,
                              .otros = 26,
                              .casillaTextos = 103,
                              .pagina1 = kPaginaAdiciones1,
                              .pagina2 = kPaginaAdiciones2,
                              .marco1 = "fraAdicion01",
                              .marco2 = "fraAdicion02",
                              .titulo = " - Asistente de Cálculo de Adiciones - Anexo ",
                              .disenado = "Asistente de Cálculo de Adiciones",
                              .tipo = "Tipo de Adición",
                              .total = "Total Adiciones :",
                              .argumentoLista = "1"};
// The empty second page is what makes DosPaginas() false: no scroll bar and no second frame are
// added, and Enter never tries to turn a page.
constexpr FilaLote kDeducciones{.clase = "DetDeduccionesMH",
                                .tabla = "TMPF943DEMINH",
                                .columnaTotal = "mto_deduc_tot",
                                .lineas = 9,
                                .otros = 7,
                                .casillaTextos = 105,
                                .pagina1 = kPaginaDeducciones,
                                .pagina2 = {},
                                .marco1 = "fraDeduccion",
                                .marco2 = {},
                                .titulo = " - Asistente de Cálculo de Deducciones - Anexo ",
                                .disenado = "Asistente de Cálculo de Casilla 105",
                                .tipo = "Tipo de Deducción",
                                .total = "Total Deducciones :",
                                .argumentoLista = "2"};

// The lines carry the captions of the box assistants; the transfer-pricing line of the additions
// is written as the deductions write theirs.
std::string CaptionLinea(const FilaLote& fila, int i) {
    if (fila.casillaTextos == 103 && i == 27) return CaptionLineaAdicion(105, 8);
    return CaptionLineaAdicion(fila.casillaTextos, i);
}

}  // namespace

DetAdicionesMH::DetAdicionesMH(RunState& run) : AsistenteLote(run, kAdiciones) {}
DetDeduccionesMH::DetDeduccionesMH(RunState& run) : AsistenteLote(run, kDeducciones) {}

// Keeps a reference to the row, not a copy, so the row must outlive the form; the two constants
// above do.
AsistenteLote::AsistenteLote(RunState& run, const FilaLote& fila)
    : AsistenteCasilla(run, std::string(fila.clase), false), fila_(fila) {
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("sNumLote_Con", sNumLote_Con);
    Publicar("sTipo", sTipo);
    Publicar("sTotal", sTotal);
    KeepWithControls(hayMonto_);  // follows the amounts typed: back with them when a write is put back
    Caption = std::string(fila.disenado);
    StartUpPosition = 1;

    Add(lblTipo, "lblTipo").Caption = std::string(fila.tipo);
    lblTipo.Alignment = vbCenter;
    Add(lblMonto, "lblMonto").Caption = "      Monto";
    // The span gives only the order on the page. The index in the control array stays the box
    // number, so TxtMonto(i) still matches column kPrimerMonto + i wherever the box stands.
    auto pagina = [&](Frame& marco, std::string_view nombre, std::span<const int> cajas) {
        Add(marco, std::string(nombre)).BorderStyle = 0;
        for (int i : cajas) {
            Label& etiqueta = marco.Add(lblLinea, i);
            etiqueta.Caption = CaptionLinea(fila, i);
            etiqueta.BorderStyle = 1;
            etiqueta.FontName = "Times New Roman";  // small and serif
            etiqueta.FontSize = 7;
            TextBox& caja = marco.Add(TxtMonto, i);
            caja.Alignment = vbRightJustify;
            caja.BackColor = i == fila.otros ? kCian : vbWhite;
            SinPegar(caja);
        }
    };
    pagina(fraPagina1, fila.marco1, fila.pagina1);
    if (DosPaginas()) {
        pagina(fraPagina2, fila.marco2, fila.pagina2);
        fraPagina2.Visible = false;
        Add(VScroll1, "VScroll1").TabStop = false;  // the lines go on to Aceptar
        VScroll1.Min = 1;
        VScroll1.Max = 2;
        VScroll1.Value = 1;
        // Wired after Value is set, so the first page is chosen here without running the handler,
        // which would move the focus while the form is still being built.
        VScroll1.OnChange = [this] { VScroll1_Change(); };
        VScroll1.OnScroll = [this] { VScroll1_Change(); };
        PaginasDeLineas(VScroll1, {Extremos(TxtMonto, fila.pagina1), Extremos(TxtMonto, fila.pagina2)});
    }
    Add(lblTotal, "lblTotal").Caption = std::string(fila.total);
    Add(TxtTotal, "TxtTotal").Enabled = false;
    TxtTotal.Alignment = vbRightJustify;
    TxtTotal.BackColor = vbButtonFace;
    SinPegar(TxtTotal);
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCancelar, "cmdCancelar").Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    // Must be wired before the load: the amounts put in by Cargar pass through this handler, and
    // that is how hayMonto_ becomes true for a stored row.
    TxtMonto.Wire(&TextBox::OnChange, [this](int i) { TxtMonto_Change(i); });
    TxtMonto.Wire(&TextBox::OnGotFocus, [this](int i) { FormatoAlEntrar(TxtMonto(i)); });
    TxtMonto.Wire(&TextBox::OnLostFocus, [this](int i) { FormatoAlSalir(TxtMonto(i)); });
    TxtMonto.Wire(&TextBox::OnKeyPress, [this](int i, int& k) { TxtMonto_KeyPress(i, k); });
    for (TextBox* caja : TxtMonto.Elements()) CajaImporte(*caja);
    // The other items' value comes from their list, which their keys open: no key enters it.
    TxtMonto(fila_.otros).KeyRule = [](int, const std::string&) { return 0; };
    TxtMonto.Wire(&TextBox::OnDblClick, [this](int i) { TxtMonto_DblClick(i); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

void AsistenteLote::Form_Load() {
    // Trimmed before Cargar, because DeLaFila builds the key of the row from ruc_.
    ruc_ = Trim(sRuc);
    Caption = std::string(sTipo == "M" ? "Mineras" : "Hidrocarburos") + std::string(fila_.titulo) + sNumAnexo;
    if (!sNumLote_Con.empty()) Cargar();
    if (bHistorico) {
        for (TextBox* caja : TxtMonto.Elements()) Gris(*caja, true);
        CmdGrabar.Visible = false;
    }
    HelpContextID = 1045;
}

// The lot goes last in p because its placeholder closes the condition. Load, save and delete all
// use this text, so they address the same row; neither the annex number nor the type takes part in
// finding it.
std::string AsistenteLote::DeLaFila(Params& p) const {
    const ClaveSql clave = ClaveDeclaracion(ruc_, run_.gsPeriodo, run_.gsFormulario);
    p = clave.Mas({Value(sNumLote_Con)});
    return " FROM " + std::string(fila_.tabla) + clave.donde + " AND num_conc_lote = ?";
}

void AsistenteLote::Cargar() {
    Params p;
    // A statement of its own, so that p is already filled when it is passed on; C++ does not fix
    // the order in which the arguments of one call are evaluated.
    const std::string sql = "SELECT *" + DeLaFila(p);
    Recordset rs = BaseAbierta(run_).OpenRecordset(sql, p, RecordsetType::Snapshot);
    if (rs.Eof()) return;
    for (int i = 0; i < fila_.lineas; ++i) {
        const std::string texto = ImporteCargado(rs.Field(kPrimerMonto + i));
        // Only a box with a stored amount gets this limit; an empty one keeps the limit it had.
        if (!texto.empty()) TxtMonto(i).MaxLength = 17;
        TxtMonto(i).Text = texto;
    }
    // After the boxes, since each of them rewrites the total as it changes. The stored total is
    // therefore the one shown until an amount is changed.
    TxtTotal.Text = ImporteCargado(rs.Fields(fila_.columnaTotal));
    rs.Close();
}

void AsistenteLote::TxtMonto_Change(int /*Index*/) {
    hayMonto_ = false;
    std::int64_t suma = 0;
    for (TextBox* caja : TxtMonto.Elements()) {
        // Empty is not the same as zero: a box with "0" sets hayMonto_ and gives a total of "0",
        // while all boxes empty give an empty total. Boxes with 1200 and 300 give "1,500".
        if (caja->Text.get().empty()) continue;
        hayMonto_ = true;
        suma += Entero(caja->Text.get());
    }
    TxtTotal.Text = hayMonto_ ? FormatNumber(static_cast<double>(suma), kSuma) : std::string();
}

void AsistenteLote::AbrirOtros() {
    const Value v = AbrirDetalle(run_, sRuc, iAccion, "frmAnexo136", "", fila_.argumentoLista, bHistorico,
                                 sCorrel, {Value(sNumAnexo), Value(sNumLote_Con), Value(sTipo)});
    TxtMonto(fila_.otros).Text = v.Text();
    run_.desktop->DoEvents();
    // The focus must be back on this box before the caller sends TAB, or the move to the next
    // control would start from somewhere else.
    TxtMonto(fila_.otros).SetFocus();
    run_.desktop->DoEvents();
}

void AsistenteLote::TxtMonto_KeyPress(int Index, int& KeyAscii) {
    const bool otros = Index == fila_.otros;
    if (KeyAscii == vbKeyReturn) {
        if (otros) {
            AbrirOtros();
            EnviarTab(run_, "TAB");
        } else if (DosPaginas() && Index == kUltimaPagina1) {
            // Moving the bar is enough: VScroll1_Change shows the second page and puts the focus
            // on its first box.
            VScroll1.Value = 2;
        } else {
            EnviarTab(run_, "TAB");
        }
    } else if (otros && ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack)) {
        // The key is consumed before the list opens, so the digit or backspace that opened it does
        // not alter the amount brought back.
        KeyAscii = 0;
        AbrirOtros();
    }
    KeyAscii = TxtMonto(Index).KeyRule(KeyAscii, TxtMonto(Index).Text.get());
}

void AsistenteLote::TxtMonto_DblClick(int Index) {
    if (Index != fila_.otros) return;
    // Passed as Enter, so a double click opens the list and then moves on to the next control.
    int tecla = vbKeyReturn;
    TxtMonto_KeyPress(Index, tecla);
}

void AsistenteLote::VScroll1_Change() {
    const bool primera = VScroll1.Value.get() == 1;
    // The frames are switched before the focus moves, because a control in a hidden frame cannot
    // take it.
    fraPagina1.Visible = primera;
    fraPagina2.Visible = !primera;
    TxtMonto(primera ? 0 : kPrimeraPagina2).SetFocus();
}

// The row comes back in the middle of an addition or an edit, so nothing is stored until the
// caller runs Update. Key, annex number and lot are written only for a new row.
Recordset AsistenteLote::FilaEditable(Database& db) const {
    Params p;
    const std::string sql = "SELECT *" + DeLaFila(p);
    Recordset rs = db.OpenRecordset(sql, p, RecordsetType::Dynaset);
    if (rs.Eof()) {
        rs.AddNew();
        EscribirClaveDeclaracion(rs, ruc_, run_);
        rs["nro_anexo"] = Value(static_cast<std::int64_t>(Val(Trim(sNumAnexo))));
        rs["num_conc_lote"] = Value(sNumLote_Con);
    } else {
        rs.Edit();
    }
    return rs;
}

bool AsistenteLote::Grabar() {
    return Transaccion([this](Database& db) {
        if (!hayMonto_) {
            Params p;
            const std::string sql = "DELETE" + DeLaFila(p);
            db.Execute(sql, p);
            return;
        }
        Recordset rs = FilaEditable(db);
        for (int i = 0; i < fila_.lineas; ++i)
            rs[kPrimerMonto + i] = Value(ImporteGrabado(TxtMonto(i).Text.get()));
        rs[fila_.columnaTotal] = Value(ImporteGrabado(TxtTotal.Text.get()));
        rs["cNumero"] = Value("000000");
        rs.Update();
        rs.Close();
    });
}

// Adds the lines from the row, not from the boxes, so amounts typed and then cancelled reach
// neither the table nor the total. With 100 and 50 stored, "Otros" at 30 and an unsaved 999 in a
// box, the total is 180.
void AsistenteLote::ActualizarOtros() {
    Transaccion([this](Database& db) {
        Recordset rs = FilaEditable(db);
        std::int64_t suma = 0;
        for (int i = 0; i < fila_.lineas; ++i)
            if (i != fila_.otros) suma += Entero(rs.Field(kPrimerMonto + i).Text());
        const std::string otros = TxtMonto(fila_.otros).Text;
        rs[kPrimerMonto + fila_.otros] = Value(ImporteGrabado(otros));
        TxtTotal.Text = std::to_string(suma + Entero(otros));
        rs[fila_.columnaTotal] = Value(TxtTotal.Text.get());
        rs["cNumero"] = Value("000000");
        rs.Update();
        rs.Close();
    });
}

void AsistenteLote::CmdGrabar_Click() {
    {
        // The inner block ends the busy pointer before the form unloads. A failed save returns
        // with the form open and sTotal untouched.
        BusyPointer reloj(run_.desktop);
        if (!Grabar()) return;
    }
    const std::string total = TxtTotal.Text;
    sTotal = total.empty() ? std::string() : FormatText(total, "#########0");
    Unload();
}

void AsistenteLote::CmdCancelar_Click() {
    // Goes first because it rewrites TxtTotal, from which the returned total is taken.
    ActualizarOtros();
    const std::string total = TxtTotal.Text;
    sTotal = total.empty() ? std::string() : FormatText(total, "#########0");
    Unload();
}

}  // namespace qz
