// The foreign-source tax-credit entry: the income tax paid abroad in one country (box 123)
// added or changed in TMPF935RTAFTEEXT; read-only for a sent return.
#pragma once

#include <cstdint>
#include <string>

#include "details/boxlists/EntradaCasilla.h"

namespace qz {

class frmDetalleFuenteExt : public EntradaCasilla {
  public:
    explicit frmDetalleFuenteExt(RunState& run);

    std::uint8_t iAccion = 0;
    std::string sCodPais;  // the country of the row to change; empty for a new one

    Frame fra001, fraPais;
    Label lblPais, lblMtoImpuesto;
    ComboBox cboPais;
    TextBox TxtMtoImpuesto;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void cmdAccion_Click(int Index);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen country's code (the item's last ten characters, trimmed); empty when none.
    std::string CodigoPais() const;

  protected:
    int Accion() const override { return iAccion; }
    void Preparar() override;
    bool HayClave() const override { return !sCodPais.empty(); }
    void Terminar() override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &cboPais; }
};

}  // namespace qz
