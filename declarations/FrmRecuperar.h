// The confirmation form of a recovery: shows the sent return of the current row of the
// sent-returns list beneath it and, on "&Recuperar", copies it over the saved return.
#pragma once

#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

class FrmContAbrirEnv;

class FrmRecuperar : public Form {
  public:
    FrmRecuperar(RunState& run, FrmContAbrirEnv& lista);

    Frame Frame1;
    ControlArray<Label> Label1{"Label1"};
    TextBox TxtRuc, TxtRazon, TxtNOrden, TxtFechaE;
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void CmdGrabar_Click();
    void CmdCancelar_Click();

  private:
    RunState& run_;
    FrmContAbrirEnv& lista_;
};

}  // namespace qz
