// The page-range dialog of the return printout: the report's page count with a notice, and
// the first and last page to preview. Each accepted range opens one preview of the report file
// named by the tag; the dialog stays until Cancelar. A range is in force only while the dialog
// is open: it clears gbRangoPaginas and the range when it closes.
#pragma once

#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

class frmImpxPag : public Form {
  public:
    explicit frmImpxPag(RunState& run);
    ~frmImpxPag() override;

    TextBox Text1;
    TextBox txtTotPaginas;
    Frame Frame1;
    Label Label2;
    TextBox txtPagDesde;
    Label Label1;
    TextBox txtPagHasta;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void Form_Unload(int& Cancel);
    void cmdAccion_Click(int Index);
    void txtPagDesde_KeyPress(int& KeyAscii);
    void txtPagHasta_KeyPress(int& KeyAscii);

  private:
    void Preliminar();
    // The page boxes' key rule: digits, the point, the blank and Backspace; 0 for any other key.
    static int ReglaPagina(int KeyAscii, const std::string& texto);
    void FiltraTecla(const TextBox& caja, int& KeyAscii);
    void QuitaRango();

    RunState& run_;
};

}  // namespace qz
