// The consultations: three parameter catalogues (banks, countries, tax-unit values) in a
// read-only grid, chosen by the last menu command (giOpcion 1, 2, 3).
#pragma once

#include <cstdint>
#include <string>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

// One catalogue of the consultations: caption, statement (the catalogue number bound as its
// one parameter), the catalogue, and the column captions.
struct ConsultaCatalogo {
    std::int16_t opcion;
    std::string_view caption;
    std::string_view sql;
    std::string_view numero;
    std::string_view columnaCodigo;
    std::string_view columnaDescripcion;
};
// The catalogue of an option, or nullptr for any other option.
const ConsultaCatalogo* ConsultaDeOpcion(std::int16_t opcion);

class FrmConsultas : public Form {
  public:
    explicit FrmConsultas(RunState& run);

    DataControl Dta1;
    Grid grdBancos;
    CommandButton CmdSalir;

    void Form_Load();
    void Form_Activate();
    void CmdSalir_Click();

  private:
    RunState& run_;
};

}  // namespace qz
