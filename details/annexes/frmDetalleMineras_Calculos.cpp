// The mining concession annex as the user types: the recalculation run by every change of an
// input, its calculations and the rules of inputs 22 and 36.
#include <cmath>
#include <cstdint>

#include "common/Proporcion.h"
#include "details/annexes/frmDetalleMineras.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Recalculates the annex in a cascade: a change of an input runs the calculations that read it,
// and what they write raises further changes. From the totals 19 and 20 the path leads to the net
// income 23, the tax 26, the subtotal 31 and the balances 33 to 35. Amounts are read back from the
// texts of the boxes, and Magnitud drops the sign where a deduction may stand in parentheses. The
// calculations defined here write only to inputs numbered above those they read, so the cascade
// ends.
double Magnitud(const ControlArray<TextBox>& cajas, int i) {
    return std::fabs(Numero(cajas(i).Text.get()));
}

// Zero or more as an amount, below zero as its magnitude in parentheses; never "-0".
std::string ConSigno(double x) {
    const double r = RoundHalfAway(x);
    return r < 0 ? FormatNumber(-r, kResta) : FormatNumber(std::fabs(r), kMonto);
}

}  // namespace

void frmDetalleMineras::TxtValor_Change(int Index) {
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
            ReglaEntrada36();
            break;
        case 11:
        case 12: {
            const int otra = Index == 11 ? 12 : 11;
            if (!bLimpiando)
                VerificarExcluyentes(run_, Caption.get(), txtValor, Index, lblValor(Index).Caption.get(),
                                     otra, lblValor(otra).Caption.get());
            Calcular_Util_Perd();
            ReglaEntrada36();
            break;
        }
        case 15:
        case 16:
        case 17:
        case 18:
            CalcularTot_RtaImp_Perd();
            break;
        case 19:
            // The rule goes first because it may empty 22, and the net income must not subtract
            // the old amount.
            ReglaEntrada22();
            CalcularRenta_Neta_Imponible();
            break;
        case 20:
            ReglaEntrada22();
            SistemaPerdida();
            CalcularRenta_Neta_Imponible();
            break;
        case 21:
            SistemaPerdida();
            CalcularRenta_Neta_Imponible();
            break;
        case 22:
            CalcularRenta_Neta_Imponible();
            break;
        case 23:
        case 24:
        case 25:
            CalcularImpuesto_a_la_Renta();
            break;
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            CalcularSub_Total();
            break;
        case 31:
        case 32:
            // Input 33 has to be current before the final balances read it. The second call is
            // made directly because 33 may keep its value, as when 31 goes from 100 to 200 with 32
            // at 0.
            CalcularSaldo_ITAN();
            CalcularSaldo_a_Favor();
            break;
        case 33:
            CalcularSaldo_a_Favor();
            break;
        default:
            break;
    }
    if (!bCargando) bModificado = true;
}

void frmDetalleMineras::CalcularTot_RtaImp_Perd() {
    const auto m = [this](int i) { return Magnitud(txtValor, i); };
    // With 15 at 1000, 16 at 0, 17 at 200 and 18 at 1500, t is -300, a loss.
    const double t = m(15) - m(16) + m(17) - m(18);
    EscribirResultados(txtValor(19), txtValor(20), t, kMonto, kResta);
}

void frmDetalleMineras::CalcularRenta_Neta_Imponible() {
    const auto m = [this](int i) { return Magnitud(txtValor, i); };
    const double n = m(19) - m(20) - m(21) - m(22);
    // Losses and investments can only bring the income down to zero: 1000 less 300 and 800 gives
    // "0", not -100.
    txtValor(23).Text = n >= 0 ? FormatNumber(n, kMonto) : std::string("0");
}

// The rate in hundredths; the tax on the exact product, halves away from zero; the minimum tax
// is a floor.
void frmDetalleMineras::CalcularImpuesto_a_la_Renta() {
    // Without a rate the tax stays 0, yet the minimum in 25 still applies. A rate of 29.5 becomes
    // 2950 hundredths, and on 1000 gives 295; a minimum of 300 would then replace it.
    double impuesto = 0;
    if (!Trim(txtValor(24).Text.get()).empty()) {
        const double tasa = std::fabs(Val(FormatText(txtValor(24).Text.get(), "###########0.00")));
        const auto centesimos = static_cast<std::int64_t>(RoundHalfAway(tasa * 100));
        impuesto = Proporcion(Magnitud(txtValor, 23), centesimos, 10000);
    }
    const double minimo = Numero(txtValor(25).Text.get());
    if (minimo > impuesto) impuesto = minimo;
    txtValor(26).Text = FormatNumber(impuesto, kMonto);
}

void frmDetalleMineras::CalcularSub_Total() {
    const auto m = [this](int i) { return Magnitud(txtValor, i); };
    double d = m(26) - m(27);
    // Credits in 27 cannot push the tax below zero, while those in 28 to 30 can. With 26 at 100,
    // 27 at 150 and 28 at 30, the result is -30 and not -80.
    if (d < 0) d = 0;
    txtValor(31).Text = ConSigno(d - m(28) - m(29) - m(30));
}

void frmDetalleMineras::CalcularSaldo_ITAN() {
    const double s = Numero(txtValor(31).Text.get()), p = Numero(txtValor(32).Text.get());
    // With nothing to pay, the whole of 32 remains unapplied; otherwise only the excess does, so
    // 31 at 100 and 32 at 150 leave 50.
    if (s <= 0)
        txtValor(33).Text = FormatNumber(p, kMonto);
    else if (s - p > 0)
        txtValor(33).Text = "0";
    else
        txtValor(33).Text = FormatNumber(p - s, kMonto);
}

void frmDetalleMineras::CalcularSaldo_a_Favor() {
    const double s = Numero(txtValor(31).Text.get()), p = Numero(txtValor(32).Text.get()),
                 b = Numero(txtValor(33).Text.get());
    if (s != 0 && s - p > 0) {
        txtValor(34).Text = FormatNumber(s - p, kMonto);
        txtValor(35).Text = FormatText("0", "(#########0)");
        return;
    }
    txtValor(34).Text = "0";
    // With 31 at 100 and 32 at 150, input 33 is 50 and the result -50. When 31 is already
    // negative, say -30 with 33 at 20, both add up to -50.
    txtValor(35).Text = ConSigno(s > 0 ? -b : s - b);
}

// Amazon investments only against a taxable income.
void frmDetalleMineras::ReglaEntrada22() {
    TextBox& caja = txtValor(22);
    const bool renta = Numero(txtValor(19).Text.get()) > 0;
    if (!renta) caja.Text = "";
    Bloquear(caja, !renta);
}

// The update of the balance only with an REI amount.
void frmDetalleMineras::ReglaEntrada36() {
    TextBox& caja = txtValor(36);
    // Tests for text, not for value, so a typed "0" also opens input 36.
    const bool rei = !txtValor(11).Text.get().empty() || !txtValor(12).Text.get().empty();
    if (!rei) caja.Text = "";
    Bloquear(caja, !rei);
}

}  // namespace qz
