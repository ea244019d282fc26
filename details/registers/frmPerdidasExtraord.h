// The extraordinary losses register: one loss of the return (its date, whether compensation or
// insurance covers it, whether legal action over the offence is useless, whether the offence
// was proven in court with the resolution's date and the court, and the amount by fortuitous
// event or by offence) added or changed in TMPF935PEREXTRA. Each loss of a return takes the
// next correlative.
#pragma once

#include <cstdint>
#include <string>

#include "details/registers/RegistroDetalle.h"

namespace qz {

class frmPerdidasExtraord : public RegistroDetalle {
  public:
    explicit frmPerdidasExtraord(RunState& run);

    std::int16_t iAccion = 0;
    std::string sNumPerdida;  // the correlative of the loss to change; empty for a new one

    Frame fraPerdida, fraIndem, fraHInutil, fraHecho;
    Label lblFecPerdida, lblIndem, lblHInutil, lblHecho, lblFecResol, lblJuzgado, lblImportes,
        lblCasoFortuito, lblDelitos;
    MaskedEdit mkePerdidaExtraord, mkeFecResolJudic;
    // Each answer: (1) "Si", (0) "No".
    ControlArray<OptionButton> OptPerdidaExtraorIndem{"OptPerdidaExtraorIndem"};
    ControlArray<OptionButton> OptPerdExtraorHInutil{"OptPerdExtraorHInutil"};
    ControlArray<OptionButton> OptPerdidaExtraorHecho{"OptPerdidaExtraorHecho"};
    ComboBox cboIdentifJuzgado;
    ControlArray<TextBox> txtvalor{"txtvalor"};  // (0) fortuitous event, (1) offences
    CommandButton CmdGrabar, CmdCancelar;

    void Form_Load();
    void OptPerdidaExtraorIndem_Click(int Index);
    void OptPerdExtraorHInutil_Click(int Index);
    void OptPerdidaExtraorHecho_Click(int Index);
    void txtvalor_KeyPress(int Index, int& KeyAscii);

    bool Valida() override;
    void Limpiar() override;
    void Cargar() override;

    // "No" chosen on all three questions: the amounts are locked and may stay empty.
    bool TodoNo() const;

  protected:
    int Accion() const override { return iAccion; }
    bool TomarCorrelativo() override;
    ClaveFila ClaveDeEntradas() const override;
    ClaveFila ClaveDePropiedades() const override { return ClaveDeEntradas(); }
    ClaveFila ClaveNueva() const override { return ClaveDeEntradas(); }
    void EscribirCampos(Recordset& rs) const override;
    Control* PrimeraEntrada() override { return &mkePerdidaExtraord; }

  private:
    // The effects of the answers, without the edit flag.
    void NoProbado();
    void Inutil(bool inutil);
    void BloquearImportes();
};

}  // namespace qz
