// Test helper: a main window with its status bar, placed as the program places it.
#pragma once

#include "platform/forms/Forms.h"
#include "shell/Formularios.h"

namespace qz::test {

class VentanaPrueba : public Form {
  public:
    VentanaPrueba() : Form("MDIFrm") {
        IsMDIForm = true;
        Add(BarradeEstadoKRM1, "BarradeEstadoKRM1");
        PosicionaFormulario(*this, 0, 0, 7320, 9720);
    }
    BarradeEstadoKRM BarradeEstadoKRM1;
};

}  // namespace qz::test
