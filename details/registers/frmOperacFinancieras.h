// The financial operations register: one contract with a counterpart (its identity document
// and name, the start date and the end date or an indefinite term) added or changed in
// TMPF943OPERFIN, under the kind of the list that opened it: 1 the taxpayer's operations a third
// party administered, 2 third parties' operations the taxpayer administered. Each kind of a
// return numbers its operations with a correlative of its own.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmOperacFinancieras : public RegistroDetalle {
  public:
    explicit frmOperacFinancieras(RunState& run);

    std::int16_t iAccion = 0;
    std::string sIndTipo;       // the operation kind, "1" or "2"
    std::string sCorrContrato;  // key of the row to change; empty for a new one, then the one it took
    std::string sTipDocumento;  // the type as a number
    std::string sNumDocumento;

    Frame fraOperacion, fraPlazo;
    Label lblTipoDoc, lblNumDoc, lblDesNomRazon, lblFecContrato, lblPlazo, lblFecFinContrato;
    ComboBox cboTipoDoc;
    TextBox txtDescDoc, txtNumDoc, txtDesNomRazon;
    MaskedEdit mkeFecContrato, mkeFecFinContrato;
    ControlArray<OptionButton> optPlazoDuracion{"optPlazoDuracion"};  // (1) "Si", (0) "No"
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void cboTipoDoc_Click();
    void txtNumDoc_KeyPress(int& KeyAscii);
    void txtDesNomRazon_KeyPress(int& KeyAscii);
    void mkeFecha_KeyPress(int& KeyAscii);
    void optPlazoDuracion_Click(int Index);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen type's code (the item's first two characters, trimmed); empty when none.
    std::string TipoDocumento() const;

  protected:
    int Accion() const override { return iAccion; }
    bool TomarCorrelativo() override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &cboTipoDoc; }
};

}  // namespace qz
