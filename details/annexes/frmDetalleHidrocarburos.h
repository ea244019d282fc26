// The hydrocarbon lot annex: one lot of the return (agreement, balance sheet, results and tax)
// added or changed in TMPF941HIDROCAR. New lots are numbered on from the list's highest annex
// and several can be added in one opening; boxes 14, 18 and 19 open the legal distribution and
// the lot's additions and deductions, and the computed boxes follow every change.
#pragma once

#include <string>

#include "details/annexes/AnexoLoteConcesion.h"

namespace qz {

class frmDetalleHidrocarburos : public AnexoLoteConcesion {
  public:
    explicit frmDetalleHidrocarburos(RunState& run);

    // ---- set by the opener -------------------------------------------------------------
    std::string sNumLote;  // the lot changed (iAccion 2)
    bool bActivaPerdOtrCont = false;

    Frame fraConvenio, fraBalance, fraSistema, fraResultados;
    ControlArray<TextBox>& txtvalor = cajas_;
    Label lblFecFirma, lblFecVigencia;

    void Form_Load() override;
    void TxtValor_Change(int Index) override;
    void TxtValor_GotFocus(int Index) override;
    void TxtValor_LostFocus(int Index) override;

    // ---- calculations --------------------------------------------------------------------
    void CalcularTot_RtaImp_Perd();
    void CalcularRenta_Neta_Imponible();
    void CalcularImpuesto_a_la_Renta();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

  protected:
    const std::string& Codigo() const override { return sNumLote; }
    Frame& MarcoSistema() override { return fraSistema; }
    void EscribirCampos(Recordset& rs) const override;

  private:
    void ReglaCasilla17();
    void ReglaCasilla23();
};

}  // namespace qz
