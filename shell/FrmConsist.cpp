/*
 * Shows the validation messages in a locked text box and prints them as a numbered list. Loading
 * and printing each read the file named by gsNombreArchivo, so the printout follows the file as it
 * stands at that moment, not the text in the box. ImprimeInconsistencias reads the lines, gets a
 * canvas from the run's printer factory and passes both to DibujaInconsistencias. Failures on the
 * way are turned into a numbered FalloImpresion, whose number MensajeImpresion turns into the text
 * for the user.
 */
#include "shell/FrmConsist.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "platform/forms/Desktop.h"
#include "platform/text/TextFile.h"

namespace qz {

namespace {

constexpr std::string_view kFuente = "Courier new";
constexpr int kTamano = 8;
// The 40 lines of a full page start at 1000 and go down by 270, so the last one stands at 1000 +
// 39 * 270 = 11530.
constexpr int kLineasPorHoja = 40;
constexpr int kPrimeraLinea = 1000;
constexpr int kPaso = 270;

// Failures of the printout by the original's error numbers.
constexpr int kErrArchivoAbierto = 55;
constexpr int kErrArchivoNoExiste = 53;
constexpr int kErrImpresora = 482;
struct ErrorImpresion {
    int numero;
    std::string_view mensaje;  // empty: nothing is shown
};
// A number found here shows its fixed text, and an empty text suppresses the message box; a number
// not listed gets the technical message with its description.
constexpr std::array<ErrorImpresion, 4> kErroresImpresion{{
    {kErrArchivoAbierto, ""},
    {380, "No Existe Información a Imprimir.Verifique."},
    {kErrImpresora, "No existe una impresora seleccionada.Verifique."},
    {20545, "La Impresión ha sido Cancelada."},
}};

// A failure with its number, raised inside the printout.
struct FalloImpresion {
    int numero;
    std::string descripcion;
};

// The original's Str() of a whole number: a blank before a number that is not negative.
std::string Str(long n) {
    // 7 becomes " 7" and -7 stays "-7", so the numbered lines and the final count carry a leading
    // blank.
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace

FrmConsist::FrmConsist(RunState& run) : Form("FrmConsist"), run_(run) {
    Caption = "Inconsistencias detectadas";
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    Width = 8250;
    Height = 4125;
    Add(Label1, "Label1").Caption = "En su declaración se han detectado las siguientes inconsistencias :";
    Add(TxtPreliminar, "TxtPreliminar").MultiLine = true;
    TxtPreliminar.BorderStyle = 0;
    TxtPreliminar.ScrollBars = 3;
    TxtPreliminar.Locked = true;
    TxtPreliminar.FontName = "Courier New";
    TxtPreliminar.FontSize = 8.25;
    Add(cmdImprimir, "cmdImprimir").Caption = "&Imprimir";
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";

    OnLoad = [this] { Form_Load(); };
    cmdImprimir.OnClick = [this] { cmdImprimir_Click(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
}

// A missing message file shows an empty list (the validation writes it before the viewer opens).
void FrmConsist::Form_Load() {
    if (run_.desktop) run_.desktop->SetMousePointer(vbDefault);
    TxtPreliminar.Text = ReadTextFile(run_.gsNombreArchivo).value_or(std::string());
}

void FrmConsist::cmdImprimir_Click() {
    ImprimeInconsistencias(run_);
}

void FrmConsist::CmdGrabar_Click() {
    // Set before Unload, so the answer is already in the run state when the window closes.
    run_.gsAceptaInconsistencias = "A";
    Unload();
}

// Sets font, weight, size and position on every call, so no text depends on what an earlier one
// left on the canvas.
void ImprimeTexto(Canvas& impresora, int iX, int iY, std::string_view sTexto, bool bNegrita, int iTamano) {
    impresora.SetFontName(kFuente);
    impresora.SetFontBold(bNegrita);
    impresora.SetFontSize(iTamano);
    impresora.SetCurrentX(iX);
    impresora.SetCurrentY(iY);
    impresora.Print(sTexto);
}

void DibujaRecuadro(Canvas& impresora, int iX1, int iY1, int iX2, int iY2) {
    impresora.SetFontName(kFuente);
    impresora.SetDrawWidth(1);
    impresora.Line(iX1, iY1, iX1, iY2);
    impresora.Line(iX2, iY1, iX2, iY2);
    impresora.Line(iX1, iY1, iX2, iY1);
    impresora.Line(iX1, iY2, iX2, iY2);
}

// n numbers the messages through the whole list, while k counts the lines on the current page and
// sets their height: the third line of a page stands at 1000 + 270 * 2 = 1540.
void DibujaInconsistencias(Canvas& impresora, const std::vector<std::string>& lineas, const Date& ahora) {
    ImprimeTexto(impresora, 400, 300, FormatDate(ahora, "dd/mm/yyyy"), true, kTamano);
    ImprimeTexto(impresora, 4500, 300, "INCONSISTENCIAS DETECTADAS ", true, kTamano);
    ImprimeTexto(impresora, 400, 570, FormatDate(ahora, "hh:mm:ss"), true, kTamano);
    ImprimeTexto(impresora, 3500, 570, "DECLARACION PAGO ANUAL IMPUESTO A LA RENTA 3RA. CAT. 2006", true,
                 kTamano);
    long n = 0;
    int k = 0;
    for (const std::string& linea : lineas) {
        ++n;
        ++k;
        ImprimeTexto(impresora, 400, kPrimeraLinea + kPaso * (k - 1), Str(n) + ". " + linea, false, kTamano);
        // The page changes right after its 40th line, so a list of exactly 40 messages puts the
        // count and the frame alone on a second page, with k at 0.
        if (k == kLineasPorHoja) {
            impresora.NewPage();
            k = 0;
        }
    }
    // The count takes the row after the last line: with 3 lines on the page it stands at 1810 and
    // the frame closes at 2080. An empty list prints a count of 0 at 1000.
    ImprimeTexto(impresora, 500, kPrimeraLinea + kPaso * k, " Inconsistencias Detectadas : " + Str(n), false,
                 kTamano);
    DibujaRecuadro(impresora, 300, 720, 10000, 1270 + kPaso * k);
    impresora.EndDoc();
}

std::string AvisoArchivo(const std::string& archivo) {
    return "No hay impresora configurada. El reporte se guardó en el archivo:\n" + archivo;
}

// Number 53 is not in the table, so a missing message file reads "Error Técnico : ( 53) File not
// found", with the blank that Str adds.
std::string MensajeImpresion(int numero, std::string_view descripcion) {
    for (const ErrorImpresion& e : kErroresImpresion)
        if (e.numero == numero) return std::string(e.mensaje);
    return "Error Técnico : (" + Str(numero) + ") " + std::string(descripcion);
}

// The message file is read whole before the print job starts, so a missing file wastes no
// sheet.
void ImprimeInconsistencias(RunState& run) {
    BusyPointer reloj(run.desktop);
    std::string archivo;  // the file the list went to; empty on a printer
    try {
        const std::optional<std::vector<std::string>> lineas = ReadLines(run.gsNombreArchivo);
        if (!lineas) throw FalloImpresion{kErrArchivoNoExiste, "File not found"};
        // The inner try gives every standard exception of the printing a number; the outer handler
        // then has a single type to report.
        try {
            std::unique_ptr<Canvas> impresora;
            if (run.printer) impresora = run.printer(run.gsNombreArchivo);
            // Covers both a run without a printer factory and a factory that returns no canvas.
            // FalloImpresion does not derive from std::exception, so it passes the handlers below
            // with its number unchanged.
            if (!impresora) throw FalloImpresion{kErrImpresora, "Printer error"};
            DibujaInconsistencias(*impresora, *lineas, Now());
            archivo = impresora->Files().empty() ? std::string() : impresora->Files().back();
        } catch (const TextFileError& e) {
            // A file error keeps its own number and description, so the technical message can tell
            // the user the cause.
            throw FalloImpresion{e.Number(), e.Description()};
        } catch (const std::exception& e) {
            // This number is in the table, so the user sees its fixed text and not e.what().
            throw FalloImpresion{kErrImpresora, e.what()};
        }
    } catch (const FalloImpresion& f) {
        const std::string mensaje = MensajeImpresion(f.numero, f.descripcion);
        if (!mensaje.empty() && run.desktop) run.desktop->MsgBox(mensaje, vbCritical, "Impresión");
    }
    // The busy pointer ends before the notice, which waits for the user. After a failure archivo
    // is still empty, so the error box and this notice do not both appear.
    reloj.Release();
    if (!archivo.empty() && run.desktop)
        run.desktop->MsgBox(AvisoArchivo(archivo), vbInformation, "Impresión");
    if (run.desktop) run.desktop->DoEvents();
}

}  // namespace qz
