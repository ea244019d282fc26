/*
 * Takes a first and last page from the user, checks them against the report's total and previews
 * that range. The pages travel through the run state, not as arguments: Preliminar stores them
 * before it opens the preview, and closing the dialog clears them. Tag and txtTotPaginas are not
 * filled here, yet Preliminar depends on both, so they must be set before the user accepts.
 */
#include "printout/frmImpxPag.h"

#include <algorithm>

#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kGris = static_cast<int>(0x8000000F);
// The largest signed 16-bit value, the upper bound for the pages handed to CInt.
constexpr double kMayorPagina = 32767;

}  // namespace

frmImpxPag::frmImpxPag(RunState& run) : Form("frmImpxPag"), run_(run) {
    Left = 2040;
    Top = 1665;
    Width = 5625;
    Height = 2880;
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    Moveable = false;
    ShowInTaskbar = false;

    Add(Text1, "Text1").Move(120, 120, 5355, 1215);
    Text1.MultiLine = true;
    Text1.BorderStyle = 0;
    Text1.BackColor = kGris;
    Text1.FontBold = true;
    Text1.Locked = true;
    Text1.TabStop = false;
    Text1.Text =
        "El reporte generado contiene                  páginas. \r\n"
        "\r\n"
        "Si su consulta contiene más de 10 páginas puede\r\n"
        "ocasionar la caida del programa debido a la saturación de \r\n"
        "la memoria de la computadora.\r\n"
        "Se recomienda imprimir en rangos no mayores a 10 páginas.";
    // Sits over the run of blanks in the first line of Text1, so the number reads as part of that
    // sentence; moving either box or changing the blanks breaks the match.
    Add(txtTotPaginas, "txtTotPaginas").Move(2760, 120, 735, 255);
    txtTotPaginas.BorderStyle = 0;
    txtTotPaginas.BackColor = kGris;
    txtTotPaginas.Alignment = vbCenter;
    txtTotPaginas.FontBold = true;
    txtTotPaginas.Locked = true;
    txtTotPaginas.TabStop = false;
    Add(Frame1, "Frame1").Move(180, 1440, 5235, 795);
    Frame1.Caption = "Imprimir";
    Frame1.Add(Label2, "Label2").Move(180, 300, 675, 315);
    Label2.Caption = "&Desde :";
    Frame1.Add(txtPagDesde, "txtPagDesde").Move(900, 300, 615, 315);
    Frame1.Add(Label1, "Label1").Move(1980, 300, 675, 315);
    Label1.Caption = "&Hasta :";
    Frame1.Add(txtPagHasta, "txtPagHasta").Move(2640, 300, 615, 315);
    Add(cmdAccion, 0).Caption = "&Preliminar";
    cmdAccion(0).Move(2750, 2400, 1305, 375);
    cmdAccion(0).Default = true;
    Add(cmdAccion, 1).Caption = "&Cancelar";
    cmdAccion(1).Move(4100, 2400, 1305, 375);

    OnLoad = [this] { Form_Load(); };
    OnUnload = [this](int& Cancel) { Form_Unload(Cancel); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmImpxPag::cmdAccion_Click);
    txtPagDesde.OnKeyPress = [this](int& k) { txtPagDesde_KeyPress(k); };
    txtPagHasta.OnKeyPress = [this](int& k) { txtPagHasta_KeyPress(k); };
    // FiltraTecla reads the rule back from the box, so both page boxes need it set.
    for (TextBox* t : {&txtPagDesde, &txtPagHasta}) t->KeyRule = ReglaPagina;
}

frmImpxPag::~frmImpxPag() {
    // Covers a form destroyed without being unloaded; after an unload it merely writes the same
    // values again.
    QuitaRango();
}

void frmImpxPag::Form_Load() {
    // Only the first page gets a default here; a last page left blank is refused by Preliminar.
    txtPagDesde.Text = "1";
}

void frmImpxPag::Form_Unload(int& /*Cancel*/) {
    QuitaRango();
}

// Once the dialog is gone, a print or a preview takes every page.
void frmImpxPag::QuitaRango() {
    run_.gbRangoPaginas = false;
    run_.giPaginaDesde = 0;
    run_.giPaginaHasta = 0;
}

void frmImpxPag::cmdAccion_Click(int Index) {
    if (Index == 0)
        Preliminar();
    else if (Index == 1)
        Unload();
}

void frmImpxPag::Preliminar() {
    Desktop& desk = *run_.desktop;
    const double desde = Val(txtPagDesde.Text.get());
    const double hasta = Val(txtPagHasta.Text.get());
    const double total = Val(txtTotPaginas.Text.get());
    const char* mensaje = nullptr;
    // The first failed check decides the message. Blank text also reads as 0, so the blank test
    // comes before the numeric one to ask for a page instead of complaining about its value.
    if (Trim(txtPagDesde.Text.get()).empty())
        mensaje = "Ingrese página de inicio.";
    else if (desde <= 0)
        mensaje = "Página inicial debe ser a partir de 1.";
    else if (total < desde)
        mensaje = "Página inicial no debe ser mayor a total de páginas del reporte.";
    else if (Trim(txtPagHasta.Text.get()).empty())
        mensaje = "Ingrese página de Fin.";
    else if (hasta < desde)
        mensaje = "Página final no debe ser menor a página inicial.";
    if (mensaje) {
        desk.MsgBox(mensaje, vbCritical, Caption);
        // Nothing has been stored yet, so a refused entry leaves the range of an earlier preview
        // as it was.
        return;
    }
    // The last page stops at the report's end, within 16 bits.
    const double limite = std::min(total, kMayorPagina);
    // A last page beyond the end is accepted and cut: with 12 pages in total, 3 to 50 becomes 3 to
    // 12.
    run_.giPaginaDesde = CInt(std::min(desde, limite));
    run_.giPaginaHasta = CInt(std::min(hasta, limite));
    run_.gbRangoPaginas = true;
    // Comes last because the preview reads the range from the run state while it lays out its
    // sheets.
    MostrarArchivo(run_, Tag.get(), "Vprevia");
}

int frmImpxPag::ReglaPagina(int KeyAscii, const std::string& /*texto*/) {
    const bool admitida =
        KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == ' ';
    return admitida ? KeyAscii : 0;
}

void frmImpxPag::FiltraTecla(const TextBox& caja, int& KeyAscii) {
    // Enter moves on like Tab. The test must precede the key rule, which does not admit 13 and
    // turns it into 0.
    if (KeyAscii == 13) EnviarTab(run_, "TAB");
    KeyAscii = caja.KeyRule(KeyAscii, caja.Text.get());
}

void frmImpxPag::txtPagDesde_KeyPress(int& KeyAscii) {
    FiltraTecla(txtPagDesde, KeyAscii);
}

void frmImpxPag::txtPagHasta_KeyPress(int& KeyAscii) {
    FiltraTecla(txtPagHasta, KeyAscii);
}

}  // namespace qz
