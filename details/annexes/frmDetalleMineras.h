// The mining concession annex: one concession of the return (agreement, balance sheet, results,
// tax, credits and balances) added or changed in TMPF941MINERIA. New concessions are numbered on
// from the list's highest annex and several can be added in one opening; the single annex of the
// concessions without a stability agreement is number 0. Inputs 14, 17 and 18 open the legal
// distribution and the concession's additions and deductions; the computed inputs follow every
// change.
#pragma once

#include <string>

#include "details/annexes/AnexoLoteConcesion.h"

namespace qz {

class frmDetalleMineras : public AnexoLoteConcesion {
  public:
    explicit frmDetalleMineras(RunState& run);

    // ---- set by the opener -------------------------------------------------------------
    std::string sNumConcesion;  // the concession changed (iAccion 2)
    bool bSinConvenio = false;  // the annex of the concessions without a stability agreement

    bool& bModificado = bCambio;
    bool bLimpiando = false;  // Limpiar empties the inputs: no exclusive-pair question

    Frame fraAnexo, Frasistema;
    ControlArray<TextBox>& txtValor = cajas_;

    void Form_Load() override;
    void TxtValor_Change(int Index) override;
    void TxtValor_GotFocus(int Index) override;
    void TxtValor_LostFocus(int Index) override;

    // ---- calculations --------------------------------------------------------------------
    void CalcularTot_RtaImp_Perd();
    void CalcularRenta_Neta_Imponible();
    void CalcularImpuesto_a_la_Renta();
    void CalcularSub_Total();
    void CalcularSaldo_ITAN();
    void CalcularSaldo_a_Favor();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // An annex with a stability agreement: its dates and term are checked.
    bool ConConvenio() const;

  protected:
    const std::string& Codigo() const override { return sNumConcesion; }
    Frame& MarcoSistema() override { return Frasistema; }
    bool SinConvenio() const override { return bSinConvenio; }
    void EscribirCampos(Recordset& rs) const override;

  private:
    void ReglaEntrada22();
    void ReglaEntrada36();
    // The agreement's dates, their labels and the term shown or hidden.
    void MostrarConvenio(bool mostrar);
};

}  // namespace qz
