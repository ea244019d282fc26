// The list of saved returns of the run's period and form number: open one in the return form
// for change (iOpcion 1) or delete it from every table of a return (iOpcion 3).
#pragma once

#include <cstdint>

#include "declarations/ListaDeclaraciones.h"

namespace qz {

// The state column's pictures by the header's estado.
inline constexpr std::string_view kEstadoValida = "✔";      // "0": passed the validation
inline constexpr std::string_view kEstadoGrabada = "🖫";  // "1": saved
inline constexpr std::string_view kEstadoErrores = "✘";     // "9": saved with inconsistencies

class FrmContAbrir : public ListaDeclaraciones {
  public:
    explicit FrmContAbrir(RunState& run);

    std::int16_t iOpcion = 0;  // 1 modify, 3 delete; set before the show

    ControlArray<CommandButton> CmdOpciones{"CmdOpciones"};  // 0 acts by iOpcion, 1 Salir
    DataControl DtaNew;

    void Form_Load() override;
    void Form_Activate() override;
    void CmdOpciones_Click(int Index);
    void grdContrib_DblClick() override;

    // Runs the list query and makes the remembered row current again.
    void pCargadatos();

  private:
    void Modificar();
    void Eliminar();
    void Salir();
};

}  // namespace qz
