// The addition (box 103) and deduction (box 105) assistants: one line per kind of addition or
// deduction, each a box of the saved return whose amount comes from the line assistant, or, on
// the "Otros" line, from the list of credits by legal norm. Closing stores the lines as boxes
// and hands their total back. One row per assistant gives what differs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

struct LineaAdicion {
    int casilla;
    std::string_view descripcion;   // the label's tag; empty on the "Otros" line
    std::string_view base;          // the legal basis, the caption's second part
    std::string_view cierre = ".";  // what closes the description in the caption
    bool enLinea = false;           // the basis follows on the same line
};

struct FilaAdiciones {
    std::string_view clase;
    std::string_view titulo;
    std::string_view anexo;  // "103" or "105"
    std::span<const LineaAdicion> lineas;
    int otros;  // the line that opens the list of credits
    RangoCasillas rango, rangoAjuste;
    // The lines of each page top to bottom; one page when the second is empty.
    std::span<const int> pagina1, pagina2;
    std::string_view marco1, marco2;
    std::string_view tipo, monto, total;  // column headings and the total's label
    std::string_view cajaTotal;
    bool tabTrasDigito;  // a digit on an ordinary line also moves the focus on
};

// The caption of line `linea` of the assistant of box 103 or 105: its concept, then its legal
// basis on a line of its own ("Otros" alone).
std::string CaptionLineaAdicion(int casilla, int linea);

class AsistenteAdiciones : public AsistenteCasilla {
  public:
    std::string sTotal;  // handed back: the total in plain digits, or ""

    Label lblTipo, lblMonto, lblTotal;
    Frame fraPagina1, fraPagina2;  // named by the row
    ControlArray<Label> lbl117{"lbl117"};
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    ScrollBar VScroll1{true};  // pages 1 and 2
    TextBox txtTotal;          // named by the row
    CommandButton CmdGrabar, cmdCancelar;

    void Form_Load();
    void TxtMonto_Change(int Index);
    void TxtMonto_KeyPress(int Index, int& KeyAscii);
    void TxtMonto_DblClick(int Index);
    void VScroll1_Change();
    void CmdGrabar_Click();
    void cmdCancelar_Click();

    const FilaAdiciones& Fila() const { return fila_; }

  protected:
    AsistenteAdiciones(RunState& run, const FilaAdiciones& fila);

  private:
    bool DosPaginas() const { return !fila_.pagina2.empty(); }
    // Opens the line's called form; its answer replaces the line's text.
    void AbrirLinea(int Index);
    void Cerrar();

    const FilaAdiciones& fila_;
};

class FrmAnexo103 : public AsistenteAdiciones {
  public:
    explicit FrmAnexo103(RunState& run);
    std::string sCasilla481, sCasilla483;  // set by the dispatcher, not used
};

class FrmAnexo105 : public AsistenteAdiciones {
  public:
    explicit FrmAnexo105(RunState& run);
};

}  // namespace qz
