/*
 * Computes the amount of a line from its two bases according to the kind ticked. Ticks arrive
 * through Click and edits through Cambio, and both end in Aplicar, which sets the state of the
 * accounting base and writes the amount. The controls belong to the form and are held by
 * reference, so they must outlive this object.
 */
#include "details/assistants/BasesAdicion.h"

#include <cstdlib>

#include "details/assistants/AsistenteCasilla.h"
#include "platform/forms/Constants.h"
#include "platform/text/Legacy.h"

namespace qz {

// Skips other characters and stops at the point: "(1,234.50)" gives -1234. A sign counts only
// before the first digit.
std::int64_t Entero(std::string_view texto) {
    std::int64_t n = 0;
    bool negativo = false, alguno = false;
    for (char c : texto) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            alguno = true;
        } else if ((c == '-' || c == '(') && !alguno) {
            negativo = true;
        } else if (c == '.') {
            break;
        }
    }
    return negativo ? -n : n;
}

void BasesAdicion::Declarar(Frame& marco, ControlArray<Label>& etiquetas, std::string_view eleccion) {
    marco.Add(etiquetas, 3).Caption = std::string(eleccion);
    marco.Add(elegir_, 0).Caption = "Temporal";
    marco.Add(elegir_, 1).Caption = "Permanente";
    marco.Add(etiquetas, 0).Caption = "BASE CONTABLE";
    marco.Add(etiquetas, 1).Caption = "BASE TRIBUTARIA";
    marco.Add(etiquetas, 2);
    for (int i = 0; i < 3; ++i) marco.Add(montos_, i).Alignment = vbRightJustify;
    montos_(2).Locked = true;
    montos_(2).BackColor = vbButtonFace;
    elegir_.Wire(&CheckBox::OnClick, [this](int i) { Click(i); });
}

// Bases 1,000 and 1,500 give "500" in either order; 1,500 alone gives "1500".
std::string BasesAdicion::CalcularMonto() const {
    const std::string a = Vacia(0) ? std::string() : FormatText(montos_(0).Text.get(), kFormatoDigitos);
    const std::string b = Vacia(1) ? std::string() : FormatText(montos_(1).Text.get(), kFormatoDigitos);
    if (!a.empty() && !b.empty()) {
        const std::int64_t d = Entero(a) - Entero(b);
        return FormatNumber(static_cast<double>(d < 0 ? -d : d), kFormatoMiles);
    }
    return a.empty() ? b : a;
}

void BasesAdicion::Click(int Index) {
    // Unticking stops here, so clearing the other box does not bounce back.
    if (elegir_(Index).Value.get() != vbChecked) return;
    elegir_(1 - Index).Value = vbUnchecked;
    Aplicar();
}

void BasesAdicion::Cambio() {
    if (Temporal() || Permanente()) {
        Aplicar();
    } else if (vaciaSinEleccion_ && Vacia(0) && Vacia(1)) {
        montos_(2).Text = "";
    }
}

void BasesAdicion::Aplicar() {
    TextBox& contable = montos_(0);
    if (Temporal()) {
        contable.Enabled = true;
        contable.BackColor = vbWhite;
        montos_(2).Text = CalcularMonto();
    } else if (Permanente()) {
        // Only the tax base counts for a permanent difference, so the other is emptied and closed.
        contable.Text = "";
        contable.Enabled = false;
        contable.BackColor = vbButtonFace;
        montos_(2).Text = montos_(1).Text.get();
    }
}

}  // namespace qz
