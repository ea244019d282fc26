// The list of saved returns of the run's period and form number: open one in the return form
// for change (iOpcion 1) or delete it from every table of a return (iOpcion 3).
#pragma once

#include <cstdint>

#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// The state column's pictures by the header's estado.
inline constexpr std::string_view kEstadoValida = "✔";      // "0": passed the validation
inline constexpr std::string_view kEstadoGrabada = "🖫";  // "1": saved
inline constexpr std::string_view kEstadoErrores = "✘";     // "9": saved with inconsistencies

class FrmContAbrir : public FormaPublica {
  public:
    explicit FrmContAbrir(RunState& run);

    std::int16_t iOpcion = 0;  // 1 modify, 3 delete; set before the show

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

    // Runs the list query and makes the remembered row current again.
    void pCargadatos();

    // The row made current at each load (0-based), written by Modificar.
    long Posicion() const { return posicion_; }

  private:
    void Modificar();
    void Eliminar();
    void Salir();

    RunState& run_;
    long posicion_ = 0;
};

}  // namespace qz
