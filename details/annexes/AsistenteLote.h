// The additions and deductions assistants of a hydrocarbon lot or a mining concession: one
// amount per concept, kept in one working row of the lot (found by the return and the lot
// alone), the "Otros" line taken from the list of other additions or deductions, the total
// handed back to the annex. One row per assistant gives what differs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

struct FilaLote {
    std::string_view clase;
    std::string_view tabla;         // the working table; its amounts by position, from kPrimerMonto
    std::string_view columnaTotal;  // addressed by name
    int lineas;                     // amount boxes 0 to lineas - 1
    int otros;                      // the box that takes the list's total
    int casillaTextos;              // the box assistant (103 or 105) whose line captions these share
    // The boxes of each page top to bottom; one page when the second is empty.
    std::span<const int> pagina1, pagina2;
    std::string_view marco1, marco2;
    std::string_view titulo;  // after "Mineras" or "Hidrocarburos"
    std::string_view disenado;
    std::string_view tipo, total;     // the heading and the total's label
    std::string_view argumentoLista;  // the list of other lines: "1" additions, "2" deductions
};

class AsistenteLote : public AsistenteCasilla {
  public:
    // Column position (from 0) of box 0's amount; box i is at kPrimerMonto + i.
    static constexpr int kPrimerMonto = 6;

    // ---- set by the dispatcher ---------------------------------------------------------
    std::string sNumAnexo;     // the annex number: the caption, and nro_anexo of a new row
    std::string sNumLote_Con;  // the lot or concession: the row
    std::string sTipo;         // "M" a mining concession, anything else a hydrocarbon lot
    std::string sTotal;        // handed back: the total in plain digits, or ""

    Frame fraPagina1, fraPagina2;  // named by the row
    Label lblTipo, lblMonto, lblTotal;
    ControlArray<Label> lblLinea{"lblLinea"};
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    ScrollBar VScroll1{true};  // pages 1 and 2
    TextBox TxtTotal;
    CommandButton CmdGrabar, cmdCancelar;

    void Form_Load();
    void TxtMonto_Change(int Index);
    void TxtMonto_KeyPress(int Index, int& KeyAscii);
    void TxtMonto_DblClick(int Index);
    void VScroll1_Change();
    void CmdGrabar_Click();
    void CmdCancelar_Click();

    const FilaLote& Fila() const { return fila_; }
    bool HayMonto() const { return hayMonto_; }

  protected:
    AsistenteLote(RunState& run, const FilaLote& fila);

  private:
    void Cargar();
    // Stores the boxes in the row, or deletes the row when every box is empty. False when the
    // database refused (the row as it was, the error shown).
    bool Grabar();
    // Stores the "Otros" line and the total of the stored lines plus "Otros", adding the row
    // when it is missing.
    void ActualizarOtros();
    void AbrirOtros();
    bool DosPaginas() const { return !fila_.pagina2.empty(); }
    // " FROM <table> WHERE <the lot's row>", its values in `p`.
    std::string DeLaFila(Params& p) const;
    // Opens the lot's row for change, adding it with its key when there is none.
    Recordset FilaEditable(Database& db) const;

    const FilaLote& fila_;
    std::string ruc_;  // sRuc, trimmed once at the load
    bool hayMonto_ = false;
};

class DetAdicionesMH : public AsistenteLote {
  public:
    explicit DetAdicionesMH(RunState& run);
};

class DetDeduccionesMH : public AsistenteLote {
  public:
    explicit DetDeduccionesMH(RunState& run);
};

}  // namespace qz
