// The cost-movement annex of boxes 317, 380, 381 and 382: the historical cost of the fixed
// assets by class, from the initial balance through the additions and retirements to the final
// balance. Cancelar too hands back the box total shown.
#pragma once

#include "details/fixedassets/AnexoActivoFijo.h"

namespace qz {

class FrmAnexo317A : public AnexoActivoFijo {
  public:
    explicit FrmAnexo317A(RunState& run);

    ControlArray<TextBox>& TxtSaldoIni;
    ControlArray<TextBox>& TxtAdiCompMej;
    ControlArray<TextBox>& TxtAdiAportes;
    ControlArray<TextBox>& TxtAdiCosto;
    ControlArray<TextBox>& TxtAdiIncMayorVal;
    ControlArray<TextBox>& TxtAdiIncRevVol;
    ControlArray<TextBox>& TxtAdiOtras;
    ControlArray<TextBox>& TxtRetVentas;
    ControlArray<TextBox>& TxtRetOtros;
};

}  // namespace qz
