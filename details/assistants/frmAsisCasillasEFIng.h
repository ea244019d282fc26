// The entry of one document behind a financial-statement box: its type and number, a person's
// names or a business name, and its balance at the end of the year, written to TMPF935CASEF.
// Balances of three tax units or less go together into the box's consolidated row, type 99.
#pragma once

#include <cstdint>
#include <string>

#include "details/boxlists/EntradaCasilla.h"

namespace qz {

inline constexpr std::string_view kNumeroConsolidado = "000000000000";
inline constexpr std::string_view kRazonConsolidado = "CONSOLIDADO SALDOS MENORES A 3 UIT";

class frmAsisCasillasEFIng : public EntradaCasilla {
  public:
    explicit frmAsisCasillasEFIng(RunState& run);

    std::uint8_t iAccion = 0;  // 1 new, 2 change
    std::string sCasilla;
    std::string sTipoDoc;  // the row to change
    std::string sNumDoc;

    Frame fraDocumento, fraDesc, fraSaldo;
    Label lblDocumento, lblNumDoc;
    ComboBox cboDocumento;
    TextBox txtDescDoc, TxtNumDoc;
    ControlArray<OptionButton> optDesc{"optDesc"};
    ControlArray<Frame> fraDescripcion{"fraDescripcion"};
    Label lblRazon, lblApePat, lblApeMat, lblNombre1;
    TextBox TxtRazon, TxtApePat, txtApeMat, txtNombre1, txtSaldo;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Activate();
    void cmdAccion_Click(int Index);
    void cboDocumento_Click();
    void optDesc_Click(int Index);
    void txtSaldo_LostFocus();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // The chosen type's two-digit code, trimmed; empty when none is chosen.
    std::string CodigoTipo() const { return CodigoTipoDoc(cboDocumento); }
    // The tax unit of the period as looked up at load; empty when the catalogue has none.
    const std::string& UIT() const { return uit_; }

  protected:
    int Accion() const override { return iAccion; }
    bool HayClave() const override { return iAccion == 2; }
    void Preparar() override;
    void Terminar() override;
    int ReglaPropia(const TeclasDeEntrada& entrada, int KeyAscii, const std::string& texto) const override;
    bool TeclaPropia(const TeclasDeEntrada& entrada, int tecla, int KeyAscii) override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &cboDocumento; }

  private:
    // Business-name frame or person frame shown.
    void MostrarNombres(bool persona);
    std::string uit_;
    // The business name holds what type 99 filled and locked.
    bool consolidado_ = false;
};

}  // namespace qz
