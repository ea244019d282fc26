// The donation entry: one donation (kind, donee's RUC and name, date, amount) added to or
// changed in TMPF951DONAC; the donations make up box 227. Its key is the kind, the donee's RUC
// and the date.
#pragma once

#include <cstdint>
#include <string>

#include "details/boxlists/EntradaCasilla.h"

namespace qz {

class frmDetalleDonaciones : public EntradaCasilla {
  public:
    explicit frmDetalleDonaciones(RunState& run);

    std::int16_t iAccion = 0;
    std::string sRucDonante;    // key of the row to change; empty for a new row
    std::string sFecDonacion;   // dd/mm/yyyy
    std::string sTipoDonacion;  // the kind's code

    Frame fraDonacion;
    Label lblDonacion, lblNumRUC, lblNombres, lblFecDonacion, lblMontoDonacion;
    ComboBox cboDonacion;
    TextBox TxtDonacion, txtNumRUC, txtNombres, txtMontoDonacion;
    MaskedEdit mkeFecDonacion;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void cmdAccion_Click(int Index);
    void cboDonacion_Click();
    void txtMontoDonacion_Change();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen kind's code (the item's last character); empty when none is chosen.
    std::string CodigoDonacion() const;

  protected:
    int Accion() const override { return iAccion; }
    void Preparar() override;
    bool HayClave() const override { return !sRucDonante.empty(); }
    void Terminar() override;
    int ReglaPropia(const TeclasDeEntrada& entrada, int KeyAscii, const std::string& texto) const override;
    bool TeclaPropia(const TeclasDeEntrada& entrada, int tecla, int KeyAscii) override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &txtNumRUC; }
};

}  // namespace qz
