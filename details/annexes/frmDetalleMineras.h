// The mining concession annex: one concession of the return (agreement, balance sheet, results,
// tax, credits and balances) added or changed in TMPF941MINERIA. New concessions are numbered on
// from the list's highest annex and several can be added in one opening; the single annex of the
// concessions without a stability agreement is number 0. Inputs 14, 17 and 18 open the legal
// distribution and the concession's additions and deductions; the computed inputs follow every
// change.
#pragma once

#include <cstdint>
#include <string>

#include "details/annexes/AnexoMineroHidro.h"
#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleMineras : public RegistroDetalle {
  public:
    explicit frmDetalleMineras(RunState& run);

    // ---- set by the opener -------------------------------------------------------------
    std::int16_t iAccion = 0;  // 1 new concessions, 2 the concession sNumConcesion
    std::string sNumAnexo;
    std::string sNumConcesion;
    bool bActivaRei = false;
    bool bSinConvenio = false;  // the annex of the concessions without a stability agreement

    bool bobliga = false;  // the loss carry-forward system must be chosen
    bool& bModificado = bCambio;
    bool bLimpiando = false;  // Limpiar empties the inputs: no exclusive-pair question

    Frame fraAnexo, Frasistema;
    ControlArray<Label> lblTab2{"lblTab2"};
    ControlArray<Label> lblValor{"lblValor"};
    ControlArray<TextBox> txtValor{"txtValor"};
    MaskedEdit mkeFecFirma, mkeFecVigencia;
    Label lblSistema;
    ControlArray<OptionButton> optSistema{"optSistema"};
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void CmdGrabar_Click() { Guardar(); }
    void CmdCancelar_Click() { Salir(); }
    void mkeFecFirma_Change();
    void mkeFecVigencia_Change();
    void mkeFecha_KeyPress(int& KeyAscii);

    void TxtValor_Change(int Index);
    void TxtValor_KeyPress(int Index, int& KeyAscii);
    void TxtValor_GotFocus(int Index);
    void TxtValor_LostFocus(int Index);
    void TxtValor_DblClick(int Index);

    // ---- calculations --------------------------------------------------------------------
    void SistemaPerdida();
    void Calcular_Util_Perd();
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
    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override;
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &txtValor(0); }
    std::optional<std::string> OtroDuplicado() override;
    void Descartar() override;

  private:
    // Inputs 14, 17 and 18: the legal distribution, the additions or the deductions.
    void AbrirAsistente(int Index);
    void ReglaEntrada22();
    void ReglaEntrada36();
    void Encabezado();
    // The agreement's dates, their labels and the term shown or hidden.
    void MostrarConvenio(bool mostrar);
};

}  // namespace qz
