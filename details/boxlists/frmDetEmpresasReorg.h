// The reorganised-company entry: one company of the declarant's reorganisation (box 278) added
// or changed in TMPF943REOEMP, by its RUC; a legal entity (RUC beginning "20") by its business
// name, a person by surnames and names.
#pragma once

#include <cstdint>
#include <string>

#include "details/boxlists/EntradaCasilla.h"

namespace qz {

class frmDetEmpresasReorg : public EntradaCasilla {
  public:
    explicit frmDetEmpresasReorg(RunState& run);

    std::uint8_t iAccion = 0;
    std::string sNumRuc;  // the company to change; empty for a new one

    Frame fraDesc, frarazon, Franombres;
    Label lblNumDoc, lblRazon;
    ControlArray<Label> lblNombre{"lblNombre"};
    TextBox txtNumDoc, TxtRazon;
    ControlArray<TextBox> txtNombre{"txtNombre"};
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void cmdAccion_Click(int Index);
    void txtNumDoc_Change();

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // Whether the RUC typed is a legal entity's: its first two characters are "20".
    bool EsEmpresa() const;

  protected:
    int Accion() const override { return iAccion; }
    bool HayClave() const override { return !sNumRuc.empty(); }
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override;
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &txtNumDoc; }
};

}  // namespace qz
