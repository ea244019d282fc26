// The assistant of box 127: the credit balance of the previous year in three parts, each a box
// of the saved return only (202 the balance of 2009, 203 and 204 what was applied of it in 2010
// and 2011). Box 127 is 202 less 203 and 204; the text for it is handed back in parentheses.
#pragma once

#include <string>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

class frmSaldoFavorEjercAnt : public AsistenteCasilla {
  public:
    explicit frmSaldoFavorEjercAnt(RunState& run);

    // In: box 127 as digits ("-1234"); out: the text for box 127.
    std::string sTotal;

    static constexpr int kPartes[] = {202, 203, 204};
    static constexpr int kTotal = 127;

    Label lblTitulo;
    ControlArray<Label> lblCasilla{"lblCasilla"}, lblDescripcion{"lblDescripcion"};
    ControlArray<TextBox> TxtValor{"TxtValor"};
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void TxtValor_Change(int Index);
    void cmdAccion_Click(int Index);

  private:
    void Aceptar();
    void Salir();
    double Parte(int casilla) const;
};

}  // namespace qz
