// The sample form of the form layer's tests as the Qt desktop's tests show it, with what only
// they look at: a masked date box with its label, a grid bound to a data control on the third
// page, and a count of the entries in `log`.
#pragma once

#include <algorithm>
#include <string>

#include "tests/platform/forms/SampleForm.h"

namespace qz::testing {

class FrmMuestraGui : public FrmMuestra {
  public:
    Label lblFecha;
    MaskedEdit mskFecha;
    DataControl dtaSocios;
    Grid grdSocios;

    FrmMuestraGui() {
        fraDatos.Add(lblFecha, "lblFecha").Caption = "Fecha :";
        fraDatos.Add(mskFecha, "mskFecha").Mask = "##/##/####";
        TabPage& otros = SSTab1.Page(2);
        otros.Add(dtaSocios, "dtaSocios").Visible = false;
        otros.Add(grdSocios, "grdSocios");
        grdSocios.AddColumn("Tipo", "tipo");
        grdSocios.AddColumn("Número", "numero");
        grdSocios.AddColumn("Nombre o razón social", "nombre");
        grdSocios.SetDataSource(dtaSocios);
    }

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

}  // namespace qz::testing
