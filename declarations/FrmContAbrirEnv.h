// The list of sent returns of the run's period and form number. Its mode comes from the run
// state: register the order number (giOpcion 1), delete a sent copy (giOpcion 3), or recover a
// sent copy over the saved return (gbRecuperar). It stays loaded beneath the forms it opens,
// which read the cells of its current row.
#pragma once

#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// Columns of the list that the other forms read.
inline constexpr int kCeldaRuc = 0, kCeldaRazon = 1, kCeldaNOrden = 4, kCeldaFechaEnv = 5, kCeldaControl = 6,
                     kCeldaCorrel = 7;

class FrmContAbrirEnv : public FormaPublica {
  public:
    explicit FrmContAbrirEnv(RunState& run);

    Frame Frame1;
    ControlArray<Label> Label1{"Label1"};
    Grid grdContrib;
    ControlArray<CommandButton> CmdOpciones{"CmdOpciones"};
    DataControl DtaNew;

    void Form_Load();
    void Form_Activate();
    void CmdOpciones_Click(int Index);
    void grdContrib_DblClick();
    void grdContrib_RowColChange(int LastRow, int LastCol);

    long Posicion() const { return posicion_; }

  private:
    // Runs the list query; a failure reaches the caller.
    void Consultar();
    void Registrar();
    void Visualizar();
    void Recuperar();
    void Eliminar();
    void Salir();
    // The five values the return form opens a sent return with.
    std::vector<Value> ParametrosDeclaracion() const;

    RunState& run_;
    long posicion_ = 0;
};

}  // namespace qz
