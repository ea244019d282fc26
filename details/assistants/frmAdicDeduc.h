// The line assistant of the addition and deduction annexes: whether one line's difference is
// temporary or permanent, its accounting and tax bases and the amount computed from them, kept
// as the line's row of TMPF945ADICDEDUC. Hands the amount back.
#pragma once

#include <string>

#include "details/assistants/AsistenteCasilla.h"
#include "details/assistants/BasesAdicion.h"

namespace qz {

class frmAdicDeduc : public AsistenteCasilla {
  public:
    explicit frmAdicDeduc(RunState& run);

    std::string TotIni;          // the line's text when opened
    std::string sCasilla;        // the line's box
    std::string sNumAnexo;       // "103" additions, "105" deductions
    std::string sTipoAdicDeduc;  // the line's description
    std::string sTotal;          // handed back

    Label lblBienes;
    Frame fraDeduccion;
    ControlArray<Label> Label1{"Label1"};
    ControlArray<CheckBox> ChkElegir{"ChkElegir"};
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    CommandButton CmdGrabar, cmdCancelar;

    void Form_Load();
    std::string CalcularMonto() const { return bases_.CalcularMonto(); }
    void Cargar();
    // Stores the line's row, or deletes it when the amount is empty. False when the database
    // refused (the error was shown).
    bool Grabar();
    void CmdGrabar_Click();
    void cmdCancelar_Click();

  private:
    std::string Clase() const;  // "Adición" or "Deducción"
    void Aviso(const std::string& texto);

    BasesAdicion bases_{ChkElegir, TxtMonto, true};
};

}  // namespace qz
