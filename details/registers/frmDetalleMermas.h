// The inventory shrinkage register: one shrinkage backed by a technical report (who prepared it,
// the report's number and date, their document, name and licence, the amount) added or changed
// in TMPF935MERMAS. One document stands under one issuer kind only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "details/registers/RegistroInformeTecnico.h"

namespace qz {

class frmDetalleMermas : public RegistroInformeTecnico {
  public:
    explicit frmDetalleMermas(RunState& run);

    std::string sIndInfTecnico;  // key of the row to change: the issuer kind

    Label lblMontoMerma;
    TextBox txtMontoMerma;

    void cboInformeElabPor_Click();
    void txtDesNomRazon_KeyPress(int& KeyAscii);
    void txtMontoMerma_KeyPress(int& KeyAscii);

    // Whether the typed document is stored under another issuer kind; nothing when the lookup
    // failed (shown).
    std::optional<bool> ExisteOtroInforme();

  protected:
    std::string_view ColumnaCodigo() const override { return "ind_inf_tecnico"; }
    bool CodigoNumerico() const override { return true; }
    const std::string& CodigoClave() const override { return sIndInfTecnico; }
    bool ColegiaturaExigida() const override;
    bool ValidaPropias() override;
    void CargarPropias(const Recordset& rs) override;
    void LimpiarPropias() override;
    void EscribirPropias(Recordset& rs) const override;
    std::optional<std::string> OtroDuplicado() override;
};

}  // namespace qz
