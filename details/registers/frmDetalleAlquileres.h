// The rentals register: one landlord from whom the taxpayer rents or sub-rents an asset (names
// or business name, identity document, annual rent) added or changed in TMPF935ALQUILER. One
// document (type and number) is one landlord of a return.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleAlquileres : public RegistroDetalle {
  public:
    explicit frmDetalleAlquileres(RunState& run);

    std::int16_t iAccion = 0;
    std::string sTipoDoc;  // key of the row to change; the type as the table stores it (6)
    std::string sNumDoc;

    Frame fraAlquiler;
    Label lblNombres, lblDocumento, lblTipo, lblDescTipo, lblNumDoc, lblMontoAnual;
    TextBox txtNombresAlquiler, txtDescDoc, txtNumDoc, txtMontoAnual;
    ComboBox CmbTipDoc245;
    CommandButton CmdGrabar, cmdCancelar;

    void Form_Load();
    void CmbTipDoc245_Click();
    void txtNumDoc_KeyPress(int& KeyAscii);
    void txtNombresAlquiler_KeyPress(int& KeyAscii);
    void txtNombresAlquiler_LostFocus();
    void txtMontoAnual_KeyPress(int& KeyAscii);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen type's code (the item's first two characters, trimmed); empty when none.
    std::string TipoDocumento() const;

  protected:
    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &CmbTipDoc245; }

  private:
    void LlenarTipos();
};

}  // namespace qz
