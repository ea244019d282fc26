// The assistant of box 108: the tax losses of the years 2002 to 2009 still pending and the part
// of each compensated in this return, checked against each other and against the net income
// (box 106), stored as the boxes 881 to 897 (without 895) of the saved return. Hands back the
// total compensation.
#pragma once

#include <array>
#include <string>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

class FrmAnexo108 : public AsistenteCasilla {
  public:
    explicit FrmAnexo108(RunState& run);

    double sValor106 = 0;  // box 106, the net income of the year
    double sValor107 = 0;  // box 107
    double dTotal = 0;     // handed back: the total compensation

    // The box of each input: the balances of 2002 to 2009, then their compensations.
    static constexpr std::array<int, 16> kCasillas = {881, 882, 883, 884, 889, 891, 893, 896,
                                                      885, 886, 887, 888, 890, 892, 894, 897};
    static constexpr int kAnios = 8;

    Label Label2;
    ControlArray<Label> lbl117{"lbl117"};
    Frame fraDeduccion;
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    TextBox TxtTotal, TxtTotalCP;
    CommandButton CmdGrabar, cmdCancelar;

    void Form_Load();
    void TxtMonto_Change(int Index);
    void CmdGrabar_Click();
    void cmdCancelar_Click();
    bool Valida();

  private:
    void Recalcular();
};

}  // namespace qz
