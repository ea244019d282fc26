// The location picker: the maker's location control, offering the locations that the zone of the
// return form's zone button (gsZonaUbigeo) takes; Aceptar leaves the chosen code in gsUbigeo.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

// The zone mask of a zone: "1000000000" for "1", "0100000000" for "2", empty for any other.
std::string MascaraZona(std::string_view zona);

class frmUbigeo : public Form {
  public:
    explicit frmUbigeo(RunState& run);

    UbigeoKRM UbigeoKRM1;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void cmdAccion_Click(int Index);

  private:
    RunState& run_;
};

}  // namespace qz
