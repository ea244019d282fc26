// The vehicles register: one vehicle of the return's list (engine category, plate, make, year of
// acquisition, accumulated depreciation percentage) added or changed in TMPF935VEHIC. A saved
// row shows at once in the return form's list behind the dialog.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetVehiculos : public RegistroDetalle {
  public:
    explicit frmDetVehiculos(RunState& run);

    std::uint8_t iAccion = 0;
    std::string sCategoria;  // key of the row to change
    std::string sPlaca;

    Frame fraCategoria;
    ControlArray<OptionButton> optCategVeh{"optCategVeh"};
    Label lblPlaca, lblMarca, lblAnho, lblSaldo, lblPorcentaje;
    TextBox txtPlaca, txtMarca, txtSaldo;
    MaskedEdit MkeAnho;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void Form_Activate();
    void cmdAccion_Click(int Index);
    void MkeAnho_Change();
    void MkeAnho_KeyPress(int& KeyAscii);
    void txtPlaca_Change();
    void txtPlaca_KeyPress(int& KeyAscii);
    void txtMarca_Change();
    void txtMarca_KeyPress(int& KeyAscii);
    void txtMarca_LostFocus();
    void txtSaldo_GotFocus();
    void txtSaldo_KeyPress(int& KeyAscii);
    void txtSaldo_Change();
    void txtSaldo_LostFocus();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The code of the chosen category, empty when none is chosen.
    std::string Categoria() const;

  protected:
    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    bool DespuesDeGrabar() override;
};

}  // namespace qz
