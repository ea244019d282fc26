// The principal partners register: one partner, associate or holder of participations (kind,
// identity document, name, birth date, country, percentage, date of becoming a partner) added
// or changed in TMPF935SOCIOS. One document (type and number) is one partner of a return,
// whatever its kind.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmDetalleSocios : public RegistroDetalle {
  public:
    explicit frmDetalleSocios(RunState& run);

    std::uint8_t iAccion = 0;
    std::string sTipoSocio;  // key of the row to change
    std::string sTipoDoc;
    std::string sNumDoc;

    Frame fraSocio;
    Label lblTipoSocio, lblTipoDoc, lblNumDoc, lblNombre, lblNacimiento, lblPais, lblPorcentaje, lblConstitucion;
    ComboBox cboTipoSocio240, CmbTipDoc245, cboPais260;
    TextBox txtDescDoc, txtNumDoc;
    ControlArray<TextBox> TxtAccion{"TxtAccion"};
    ControlArray<TextBox> TxtValor{"TxtValor"};
    MaskedEdit MaskEdBox1, MaskEdBox2;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void cmdAccion_Click(int Index);
    void cboTipoSocio240_Click();
    void CmbTipDoc245_Click();
    void cboPais260_Click();
    void MaskEdBox_Change(MaskedEdit& caja);
    void txtNumDoc_KeyPress(int& KeyAscii);
    void TxtAccion_KeyPress(int Index, int& KeyAscii);
    void TxtValor_KeyPress(int Index, int& KeyAscii);
    void TxtValor_Change(int Index);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;
    // The date test of this form: a complete mask, from 01/01/1850 to today, month 1 to 12.
    bool ValidarFecha(const MaskedEdit& caja) const;

    // The chosen kind's code (the item's tail), the chosen type's code (its first two
    // characters, untrimmed) and the chosen country's code; empty when none is chosen.
    std::string TipoSocio() const;
    std::string TipoDocumento() const;
    std::string Pais() const;
    // Whether some input holds a value, and whether every input the kind needs is filled.
    bool AlgoIngresado() const;
    bool Completo() const;

  protected:
    int Accion() const override { return iAccion; }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override;
    void EscribirCampos(Recordset& rs) const override;
    bool DespuesDeGrabar() override;
    Control* PrimeraEntrada() override { return &cboTipoSocio240; }

  private:
    // Whether the row takes a birth date: under the identity document (01), and the consolidated
    // kind's fixed date.
    bool ConNacimiento() const;
    // The birth date opened or emptied and closed by the type shown.
    void NacimientoDelTipo();
    // The number and the name hold what type 99 filled and locked.
    bool consolidado_ = false;
};

}  // namespace qz
