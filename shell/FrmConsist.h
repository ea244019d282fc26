// The inconsistency viewer: the validation's message file (gsNombreArchivo) shown read-only,
// printed as a numbered list on the default printer, and accepted with Aceptar, which sets
// gsAceptaInconsistencias to "A" and is the only way out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/print/Canvas.h"
#include "platform/text/Legacy.h"
#include "shell/RunState.h"

namespace qz {

class FrmConsist : public Form {
  public:
    explicit FrmConsist(RunState& run);

    Label Label1;
    TextBox TxtPreliminar;
    CommandButton cmdImprimir;
    CommandButton CmdGrabar;

    void Form_Load();
    void cmdImprimir_Click();
    void CmdGrabar_Click();

  private:
    RunState& run_;
};

// Prints the message file on the run's printer: a heading on the first page, the lines numbered
// 40 to a page, the count and a frame on the last page. Failures are shown (title "Impresión")
// and end the printout; the viewer stays open. A list that went to a file, there being no
// printer, names the file.
void ImprimeInconsistencias(RunState& run);

// The pages of the printout on a canvas, dated `ahora`; ends the document.
void DibujaInconsistencias(Canvas& impresora, const std::vector<std::string>& lineas, const Date& ahora);

// A text at (iX, iY) in "Courier new" of size iTamano, bold or not.
void ImprimeTexto(Canvas& impresora, int iX, int iY, std::string_view sTexto, bool bNegrita, int iTamano);
// The four sides of the rectangle (iX1, iY1)-(iX2, iY2), one pixel wide.
void DibujaRecuadro(Canvas& impresora, int iX1, int iY1, int iX2, int iY2);

// A print file (the PDF) that could not be written; its description names the file and the cause.
inline constexpr int kErrArchivoImpresion = 75;

// The message of a printout failure by its number; empty for a failure that shows nothing.
std::string MensajeImpresion(int numero, std::string_view descripcion);
// What the user is told of a print that went to the file `archivo`, there being no printer.
std::string AvisoArchivo(const std::string& archivo);

}  // namespace qz
