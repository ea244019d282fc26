// The depreciation-movement annex of boxes 328 and 383: the accumulated depreciation of the
// fixed assets by class, with the rate, the charges of the period and their total, the
// retirements and the final balance. Only Aceptar hands back a total.
#pragma once

#include "details/fixedassets/AnexoActivoFijo.h"

namespace qz {

class FrmAnexo328B : public AnexoActivoFijo {
  public:
    explicit FrmAnexo328B(RunState& run);

    ControlArray<TextBox>& TxtSaldoIni;
    ControlArray<TextBox>& TxtDeprec;
    ControlArray<TextBox>& TxtCarDPSaldoIni;
    ControlArray<TextBox>& TxtCarDPCompMej;
    ControlArray<TextBox>& TxtCarDPCosto;
    ControlArray<TextBox>& TxtCarDPIncMayorVal;
    ControlArray<TextBox>& TxtCarDPIncRevVol;
    ControlArray<TextBox>& TxtCarDPOtras;
    ControlArray<TextBox>& TxtCarDPTotCarPer;
    ControlArray<TextBox>& TxtRetVentas;

    // Paints the charge-of-the-period cells: white when active, the button face otherwise.
    void ActivarCasillas(bool bActiva);
};

}  // namespace qz
