// The hydrocarbon lot annex: one lot of the return (agreement, balance sheet, results and tax)
// added or changed in TMPF941HIDROCAR. New lots are numbered on from the list's highest annex
// and several can be added in one opening; boxes 14, 18 and 19 open the legal distribution and
// the lot's additions and deductions, and the computed boxes follow every change.
#pragma once

#include <cstdint>
#include <string>

#include "details/annexes/AnexoMineroHidro.h"
#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleHidrocarburos : public RegistroDetalle {
  public:
    explicit frmDetalleHidrocarburos(RunState& run);

    // ---- set by the opener -------------------------------------------------------------
    std::int16_t iAccion = 0;  // 1 new lots, 2 the lot sNumLote
    std::string sNumAnexo;
    std::string sNumLote;
    bool bActivaRei = false;
    bool bActivaPerdOtrCont = false;
    bool bobliga = false;  // the loss carry-forward system must be chosen

    Frame fraConvenio, fraBalance, fraSistema, fraResultados;
    ControlArray<Label> lblTab2{"lblTab2"};
    ControlArray<Label> lblValor{"lblValor"};
    ControlArray<TextBox> txtvalor{"txtvalor"};
    Label lblFecFirma, lblFecVigencia, lblSistema;
    MaskedEdit mkeFecFirma, mkeFecVigencia;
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

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

  protected:
    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override;
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &txtvalor(0); }
    std::optional<std::string> OtroDuplicado() override;
    void Descartar() override;

  private:
    // Boxes 14, 18 and 19: the legal distribution, the additions or the deductions of the lot.
    void AbrirAsistente(int Index);
    void ReglaCasilla17();
    void ReglaCasilla23();
    void Encabezado();
};

}  // namespace qz
