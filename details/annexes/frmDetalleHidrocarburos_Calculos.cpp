// The hydrocarbon lot annex as the user types: the recalculation run by every change of a box,
// its calculations and the rules of boxes 17 and 23.
#include <cmath>
#include <cstdint>

#include "common/Proporcion.h"
#include "details/annexes/frmDetalleHidrocarburos.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Drops the sign, so a loss enters the formulas as a plain amount and each formula decides whether
// to add or subtract it.
double Magnitud(const ControlArray<TextBox>& cajas, int i) {
    return std::fabs(Numero(cajas(i).Text.get()));
}

}  // namespace

// Calculations go on through the boxes they write: a change in 18 writes 20 and 21, whose changes
// write 24, whose change writes 27. The chain ends there because 27 has no case.
void frmDetalleHidrocarburos::TxtValor_Change(int Index) {
    switch (Index) {
        case 4:
            SistemaPerdida();
            break;
        case 8:
        case 9:
        case 10:
        case 13:
        case 14:
            Calcular_Util_Perd();
            break;
        case 11:
        case 12: {
            const int otra = Index == 11 ? 12 : 11;
            if (!bCargando)
                VerificarExcluyentes(run_, Caption.get(), txtvalor, Index, lblValor(Index).Caption.get(),
                                     otra, lblValor(otra).Caption.get());
            Calcular_Util_Perd();
            break;
        }
        case 15:
        case 16:
            // The rule goes first: it may empty box 17, which the total then subtracts.
            ReglaCasilla17();
            CalcularTot_RtaImp_Perd();
            break;
        case 17:
        case 18:
        case 19:
            CalcularTot_RtaImp_Perd();
            break;
        case 20:
            // Same order as above, since box 23 may be emptied before it is subtracted.
            ReglaCasilla23();
            CalcularRenta_Neta_Imponible();
            break;
        case 21:
            ReglaCasilla23();
            SistemaPerdida();
            CalcularRenta_Neta_Imponible();
            break;
        case 22:
            SistemaPerdida();
            CalcularRenta_Neta_Imponible();
            break;
        case 23:
            CalcularRenta_Neta_Imponible();
            break;
        case 24:
        case 25:
        case 26:
            CalcularImpuesto_a_la_Renta();
            break;
        default:
            break;
    }
    if (!bCargando) bCambio = true;
}

void frmDetalleHidrocarburos::CalcularTot_RtaImp_Perd() {
    const auto m = [this](int i) { return Magnitud(txtvalor, i); };
    // Profit 1000 with 100, 50 and 30 in boxes 17, 18 and 19 gives 920; a loss of 500 with
    // additions of 50 gives -450, for which the pattern in parentheses is passed.
    const double r = m(15) - m(16) - m(17) + m(18) - m(19);
    EscribirResultados(txtvalor(20), txtvalor(21), r, "######,###,###,##0", "(######,###,###,##0)");
}

void frmDetalleHidrocarburos::CalcularRenta_Neta_Imponible() {
    const auto m = [this](int i) { return Magnitud(txtvalor, i); };
    const double r = m(20) - m(21) - m(22) - m(23);
    // A negative result is shown as "0", so the tax is never calculated on a negative base.
    txtvalor(24).Text = r >= 0 ? FormatNumber(r, kMonto) : std::string("0");
}

// The rate in hundredths; the tax on the exact product, halves away from zero.
void frmDetalleHidrocarburos::CalcularImpuesto_a_la_Renta() {
    const double tasa = std::fabs(Val(FormatText(txtvalor(25).Text.get(), "##0.00")));
    // A rate of 29.5 becomes 2950, and 1000 in box 24 gives 1000 x 2950 / 10000 = 295.
    const auto centesimos = static_cast<std::int64_t>(RoundHalfAway(tasa * 100));
    double impuesto = Proporcion(Magnitud(txtvalor, 24), centesimos, 10000);
    const double minimo = Numero(txtvalor(26).Text.get());
    // Box 26 acts as a floor: with 300 there, the tax of 295 becomes 300.
    if (minimo > impuesto) impuesto = minimo;
    txtvalor(27).Text = FormatNumber(impuesto, kMonto);
}

// A loss before tax closes box 17; without one it opens when the opener allows it.
void frmDetalleHidrocarburos::ReglaCasilla17() {
    TextBox& caja = txtvalor(17);
    // With box 16 at zero and no permission from the opener, neither branch runs and the box keeps
    // its present lock.
    if (Magnitud(txtvalor, 16) > 0) {
        caja.Text = "";
        Bloquear(caja, true);
    } else if (bActivaPerdOtrCont) {
        Bloquear(caja, false);
    }
}

// Amazon investments only against a taxable income.
void frmDetalleHidrocarburos::ReglaCasilla23() {
    TextBox& caja = txtvalor(23);
    const bool renta = Numero(txtvalor(20).Text.get()) > 0;
    // Emptied before it is locked, so that no amount stays behind in a box the user can no longer
    // correct.
    if (!renta) caja.Text = "";
    Bloquear(caja, !renta);
}

}  // namespace qz
