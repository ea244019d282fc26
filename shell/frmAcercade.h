// The about box of the menu "Acerca de": the product family, the return, the version and the
// date of the last update read from the version catalogue.
#pragma once

#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

class frmAcercade : public Form {
  public:
    explicit frmAcercade(RunState& run);

    Image imgLogo;
    Label lblFamilia;
    Frame fraRenta;
    Label lblRenta;
    Label linRegla;
    TextBox Text3;
    TextBox txtVersion;
    TextBox txtDerechos;
    CommandButton cmdAceptar;

    void Form_Load();
    void cmdAceptar_Click();

  private:
    RunState& run_;
};

}  // namespace qz
