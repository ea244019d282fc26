// The obsolescence register: one fixed asset written off for disuse or obsolescence, backed by
// a technical report (asset type, the report's number and date, the expert's document, name and
// licence, the asset's value and the date of the disuse) added or changed in TMPF943DESUSO. One
// document may stand under several asset types.
#pragma once

#include <string>
#include <string_view>

#include "details/registers/RegistroInformeTecnico.h"

namespace qz {

class frmDetalleDesuso : public RegistroInformeTecnico {
  public:
    explicit frmDetalleDesuso(RunState& run);

    std::string stipActivo;  // key of the row to change: the asset type

    Label lblBien, lblFecDesuso;
    TextBox txtBien;
    MaskedEdit mkeFecDesuso;

    void txtDesNomRazon_KeyPress(int& KeyAscii);
    void txtBien_KeyPress(int& KeyAscii);
    void mkeFecDesuso_Change();
    void mkeFecDesuso_KeyPress(int& KeyAscii);

  protected:
    std::string_view ColumnaCodigo() const override { return "cod_activo"; }
    bool CodigoNumerico() const override { return false; }
    const std::string& CodigoClave() const override { return stipActivo; }
    bool ValidaPropias() override;
    void CargarPropias(const Recordset& rs) override;
    void LimpiarPropias() override;
    void EscribirPropias(Recordset& rs) const override;
};

}  // namespace qz
