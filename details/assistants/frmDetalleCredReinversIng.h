// The entry of one credit or line by legal norm of the list behind boxes 125, 129, 136, 546 and
// 554 and the lot uses "1" and "2": the kind and number of the norm with the credit's amount,
// or, for 546 and 554, with the Temporal / Permanente bases of an addition or deduction.
#pragma once

#include <cstdint>
#include <string>

#include "details/assistants/BasesAdicion.h"
#include "details/boxlists/EntradaCasilla.h"

namespace qz {

// The register settings of the use, held before the frame that reads them (chosen at load).
struct RegistroDeUso {
    FilaRegistro filaUso;
};

class frmDetalleCredReinversIng : private RegistroDeUso, public EntradaCasilla {
  public:
    explicit frmDetalleCredReinversIng(RunState& run);

    std::uint8_t iAccion = 0;
    std::string sCasilla;                                        // the use
    std::string sTipoNorma, sNumNorma, sAnhoNorma, sArticNorma;  // the row to change
    std::string sNumAnexo, sNumLote_Con, sTipo;                  // lot uses

    // Credit layout.
    Frame Frame1;
    Label lblTipo, lblNumero, lblMonto;
    ComboBox cboNorma;
    TextBox txtNumero, TxtMtoRetenido;
    // Bases layout.
    Frame Frame2;
    Label lblTipo1, lblNumero1;
    ComboBox CboNorma1;
    TextBox TxtNumero1;
    ControlArray<Label> Label1{"Label1"};
    ControlArray<CheckBox> ChkElegir{"ChkElegir"};
    ControlArray<TextBox> TxtMonto{"TxtMonto"};
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void cmdAccion_Click(int Index);
    std::string CalcularMonto() const { return bases_.CalcularMonto(); }

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    bool DeLote() const;
    bool DeBases() const;  // uses 546 and 554
    // The chosen kind's code (the item's last ten characters, trimmed) of the visible layout.
    std::string CodigoNorma() const;
    std::string Numero() const;  // the visible layout's number, trimmed

  protected:
    int Accion() const override { return iAccion; }
    void Preparar() override;
    bool HayClave() const override { return !sNumNorma.empty(); }
    void Terminar() override;
    int ReglaPropia(const TeclasDeEntrada& entrada, int KeyAscii, const std::string& texto) const override;
    bool TeclaPropia(const TeclasDeEntrada& entrada, int tecla, int KeyAscii) override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override;
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return DeBases() ? static_cast<Control*>(&CboNorma1) : &cboNorma; }

  private:
    bool ValidaBases();
    BasesAdicion bases_{ChkElegir, TxtMonto, false};
};

}  // namespace qz
