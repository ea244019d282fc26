// The impairment register: one destruction of impaired inventory, before a notary (with the
// notary's RUC and name) or a justice of the peace (with the court's identification), with the
// date of the prior notice, the date of the destruction and the amount, added or changed in
// TMPF935DESMEDROS. Each row of a return takes the next correlative; a change rewrites only the
// two dates and the amount.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleDesmedros : public RegistroDetalle {
  public:
    explicit frmDetalleDesmedros(RunState& run);

    std::int16_t iAccion = 0;
    std::string sIndDestrucc;   // key of the row to change: the indicator ("1" notary, "2" court)
    std::string sTipDocumento;  // the notary's document type as a number
    std::string sNumDocumento;
    std::string sIndJuzPaz;    // the court's identification
    std::string sNumDesmedro;  // the correlative; empty for a new row, then the one it took

    Frame fraDesmedro;
    Label lblDestruccion, lblTipoDoc, lblNumDoc, lblNombres, lblJuzgado, lblFecComZevora, lblFecDestrucc,
        lblImporte;
    ComboBox cboDestruccionEfectuada, cboTipoDocumento;
    TextBox txtDescDoc, txtNumDoc, txtNombres, txtJuzgado, txtImporteDesmedro;
    MaskedEdit mkeFecComZevora, mkeFecDestrucc;
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void cboDestruccionEfectuada_Click();
    void cboTipoDocumento_Click();
    void txtNumDoc_KeyPress(int& KeyAscii);
    void txtNombres_KeyPress(int& KeyAscii);
    void txtJuzgado_KeyPress(int& KeyAscii);
    void txtImporteDesmedro_KeyPress(int& KeyAscii);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen indicator's code (the item's last 10 characters, trimmed); empty when none.
    std::string Indicador() const;
    // The chosen document type's code; empty when none.
    std::string TipoDocumento() const;

  protected:
    int Accion() const override { return iAccion; }
    bool TomarCorrelativo() override;
    // A new row is looked up and a change found by the correlative alone.
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override { return ClaveDeEntradas(); }
    ClaveFila ClaveNueva() const override;
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &cboDestruccionEfectuada; }
};

}  // namespace qz
