// The royalties register: one royalty paid to a domiciled beneficiary (contract date, the
// beneficiary's identity document and name, the accrued amount) added or changed in
// TMPF935REGALIAS. One beneficiary may hold several royalties under different contract dates.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleRegalias : public RegistroDetalle {
  public:
    explicit frmDetalleRegalias(RunState& run);

    std::int16_t iAccion = 0;
    std::string sTipDocumento;  // key of the row to change; the type as the list shows it (6)
    std::string sNumDocumento;
    std::string sFechaContrato;  // dd/mm/yyyy

    Frame fraRegalia;
    Label lblFecContrato, lblTipoDoc, lblNumDoc, lblNomBeneficiario, lblMontoDevengado;
    MaskedEdit mkeFecContrato;
    ComboBox cboTipoDoc;
    TextBox txtDescDoc, txtNumDoc, txtNomBeneficiario, txtMontoDevengado;
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void cboTipoDoc_Click();
    void mkeFecContrato_KeyPress(int& KeyAscii);
    void txtNumDoc_KeyPress(int& KeyAscii);
    void txtNomBeneficiario_KeyPress(int& KeyAscii);
    void txtMontoDevengado_KeyPress(int& KeyAscii);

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
    Control* PrimeraEntrada() override { return &mkeFecContrato; }
};

}  // namespace qz
