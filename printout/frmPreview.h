// The preview window: a print-markup file of the report folder drawn sheet by sheet on picture
// boxes (each keeps what was drawn and paints it when shown), paged and scrolled, and sent to
// the printer by the same reader in print mode. MostrarArchivo creates one per report.
//
// A range is in force while gbRangoPaginas is set: only the pages giPaginaDesde to
// giPaginaHasta are drawn or printed. Printing starts a printer page only before the first
// drawing after a page break, so an orientation tag read after the break applies to that page
// and no empty page ends the document. A line that cannot be read is skipped. A print that
// went to a file (no printer configured) tells the user the file's path once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/print/Canvas.h"
#include "shell/Despachador.h"
#include "shell/RunState.h"

namespace qz {

class frmPreview : public FormaVistaPrevia {
  public:
    explicit frmPreview(RunState& run);

    PictureBox picFondo;
    ControlArray<PictureBox> picPrevia{"picPrevia"};
    ControlArray<ScrollBar> vsbPic{"vsbPic"};
    ScrollBar HScroll1;
    Toolbar tlbPrevia;

    std::string sObject;           // "PresPrevia" or "IMPRIMIR"
    std::int16_t iNroHoja = 0;     // the sheet on display
    std::int16_t iTotalHojas = 1;  // sheets of the last preview pass

    void Form_Load();
    void tlbPrevia_ButtonClick(ToolbarButton& Button);
    void vsbPic_Change(int Index);
    void HScroll1_Change();
    void picFondo_Resize();

    // Reads the file and draws it on the sheets ("PresPrevia") or prints it (any other kind).
    void pDesencripta(const std::string& sNombreArchivo, const std::string& sTipo) override;
    // 0 the first sheet, -2 the previous one, -1 the next one.
    void pMostrar(std::int16_t Nrohoja);

    // The text at (X, Y) in the report's font; a sheet that is not there draws nothing.
    void ppos(std::int16_t X, std::int16_t Y, const std::string& stexto, bool bColo, std::int16_t iTama,
              std::int16_t iHoja);
    // The same from a point between twips, condensed where it must to end by `fin` (the text
    // that follows on its line or the frame it stands in).
    void ppos(double X, std::int16_t Y, const std::string& stexto, bool bColo, std::int16_t iTama,
              std::int16_t iHoja, double fin);
    void pCuadro(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t iHoja);
    void pPosVerti(std::int16_t X, std::int16_t Y, const std::string& stexto, bool bColo, std::int16_t iTama,
                   std::int16_t iHoja);

  private:
    // pDesencripta; false when the file is missing or printing failed (its message shown).
    bool Desencripta(const std::string& sNombreArchivo, const std::string& sTipo);
    void Previsualizar(const std::vector<std::string>& lineas);
    // Prints the lines of the file `sNombreArchivo` on a new print job; false when it failed
    // (its message shown).
    bool Imprimir(const std::string& sNombreArchivo, const std::vector<std::string>& lineas);
    Canvas* Hoja(std::int16_t iHoja);
    // A new sheet at the next index; returns it.
    PictureBox& NuevaHoja();
    // The bars reach the shown sheet's edges, and no further, in the room picFondo has.
    void AjustaBarras();

    RunState& run_;
    Canvas* impresora_ = nullptr;  // the print job while printing
    std::string archivoImpreso_;   // the file the last print went to; empty on a printer
};

// Text drawing on any canvas as the preview and its printing do it.
void DibujaTextoReporte(Canvas& c, int x, int y, const std::string& texto, bool negrita, int tamano);
// The same, condensed where it must to end by `fin`.
void DibujaTextoReporte(Canvas& c, double x, int y, const std::string& texto, bool negrita, int tamano,
                        double fin);
void DibujaCuadroReporte(Canvas& c, int x1, int y1, int x2, int y2, std::string_view fuente);
void DibujaTextoVertical(Canvas& c, int x, int y, const std::string& texto, bool negrita, int tamano);

}  // namespace qz
