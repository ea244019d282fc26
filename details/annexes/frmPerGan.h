// The legal distribution of income: one amount itemised into two or five lines whose total is
// handed back. Behind boxes 476, 477 and 486 of the return form the lines live in gaDistribucion;
// behind the hydrocarbon and mining annexes in the annex's row of TMPF941DISLEG.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

// One line of a kind: its box label and caption.
struct LineaDistribucion {
    int casilla;
    std::string_view caption;
};

// A kind of the form, by the box that opens it.
struct ClaseDistribucion {
    int nCas;  // the row of gaDistribucion
    std::string_view caption;
    int lineas;  // lines shown
    std::array<LineaDistribucion, 5> linea;
    bool encabezados;  // column headings shown
};

class frmPerGan : public AsistenteCasilla {
  public:
    explicit frmPerGan(RunState& run);

    std::int16_t nCas = 0;     // 476, 477 or 486; 0 from an annex
    std::string TotIni;        // the caller's amount when opened
    std::string sNumAnexo;     // the annex number (annexes only)
    std::string sNumLote_Con;  // the block or concession number (annexes only)
    std::string sTipo;         // "H", "M", or empty from the return form
    std::string sTotal;        // handed back

    static constexpr int kLineas = 5;

    ControlArray<Label> lblTip{"lblTip"};
    Frame fraDeduccion;
    ControlArray<Label> lblCas{"lblCas"};  // 0 to 4 the box labels, 5 to 9 the captions
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    Label lblTotal;
    TextBox TxtTotal;
    CommandButton CmdGrabar, cmdCancelar;

    // The kind that nCas gives.
    const ClaseDistribucion& Clase() const;

    void Form_Load();
    void Cargar();
    // Stores the annex's row, or deletes it when every line is empty. False when the database
    // refused (the error was shown and the row left as it was).
    bool Grabar();
    void TxtMonto_Change(int Index);
    void CmdGrabar_Click();
    void CmdCancelar_Click();
};

}  // namespace qz
