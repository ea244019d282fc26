// The list of sent returns of the run's period and form number. Its mode comes from the run
// state: register the order number (giOpcion 1), delete a sent copy (giOpcion 3), or recover a
// sent copy over the saved return (gbRecuperar). It stays loaded beneath the forms it opens,
// which read the cells of its current row.
#pragma once

#include <vector>

#include "declarations/ListaDeclaraciones.h"

namespace qz {

class FrmContAbrirEnv : public ListaDeclaraciones {
  public:
    explicit FrmContAbrirEnv(RunState& run);

    ControlArray<CommandButton> CmdOpciones{"CmdOpciones"};  // 0 acts by mode, 1 Salir, 2 Visualizar
    DataControl DtaNew;

    void Form_Load() override;
    void Form_Activate() override;
    void CmdOpciones_Click(int Index);
    void grdContrib_DblClick() override;

  private:
    void Registrar();
    void Visualizar();
    void Recuperar();
    void Eliminar();
    void Salir();
    // The five values the return form opens a sent return with.
    std::vector<Value> ParametrosDeclaracion() const;
};

}  // namespace qz
