// The Temporal / Permanente choice of an addition or deduction line with its two bases: the
// accounting base TxtMonto(0), the tax base TxtMonto(1) and the amount TxtMonto(2) computed from
// them. Serves the line assistant and the bases layout of the credits entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/Forms.h"

namespace qz {

// An amount box as an exact whole number: separators dropped, "(1,234)" is -1234, empty 0.
std::int64_t Entero(std::string_view texto);

class BasesAdicion {
  public:
    // `vaciaSinEleccion`: with neither box ticked, a change that leaves both bases empty empties
    // the amount (the line assistant); otherwise nothing happens then.
    BasesAdicion(ControlArray<CheckBox>& elegir, ControlArray<TextBox>& montos, bool vaciaSinEleccion)
        : elegir_(elegir), montos_(montos), vaciaSinEleccion_(vaciaSinEleccion) {}

    // Declares in `marco` the choice under its heading `eleccion` (Label1(3)), the base headings
    // Label1(0) and Label1(1), the amount's heading Label1(2) and the three amounts, the amount
    // locked; a tick then runs Click.
    void Declarar(Frame& marco, ControlArray<Label>& etiquetas, std::string_view eleccion);

    bool Temporal() const { return elegir_(0).Value.get() == vbChecked; }
    bool Permanente() const { return elegir_(1).Value.get() == vbChecked; }
    bool Vacia(int i) const { return montos_(i).Text.get().empty(); }

    // The amount of a temporary difference: the absolute difference of the two bases with
    // thousands separators, or the one base given as plain digits, or empty.
    std::string CalcularMonto() const;

    // ChkElegir_Click: the ticked box unticks the other and applies its kind.
    void Click(int Index);
    // TxtMonto_Change: the amount again by the kind ticked.
    void Cambio();

  private:
    void Aplicar();

    ControlArray<CheckBox>& elegir_;
    ControlArray<TextBox>& montos_;
    bool vaciaSinEleccion_;
};

}  // namespace qz
