// The documents behind one financial-statement box (301 ... 408): the list frame on
// TMPF935CASEF filtered by the box, with a fifth button that imports the box's documents from a
// text file. The box total goes back through TxtTotalImp.
#pragma once

#include <string>
#include <vector>

#include "details/boxlists/ListaCasilla.h"

namespace qz {

class frmAsisCasillasEF : public ListaCasilla {
  public:
    explicit frmAsisCasillasEF(RunState& run);

    std::string sCasilla;  // three digits
    std::string sTitulo;

    Label lblTitulo;

    void Form_Load();
    void Form_Activate();
    void cmdAccion_Click(int Index);
    void Importar();

    // The help topic of the box under the return's chart of accounts.
    int Ayuda() const;

  protected:
    std::string Casilla() const override { return sCasilla; }
    std::vector<Value> ClavesNuevo() const override { return {Value(sCasilla), Value(""), Value("")}; }
};

}  // namespace qz
