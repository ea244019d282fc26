// The tax and the balances of the return form: the rate and the tax of box 113, the coefficient
// of box 610, the net result and taxable income, the debt balances, the balance to pay or in
// favour, and the tax on financial transactions.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/Proporcion.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"

namespace qz {
namespace {

// Enabled but not editable, grey: a box the system computes.
void Bloquear(TextBox& t) {
    t.Enabled = true;
    t.Locked = true;
    t.BackColor = vbButtonFace;
}

// Closed on button face, then emptied.
void Cerrar(TextBox& t) {
    Conmutar(t, false, {.vaciar = Vaciar::Despues});
}

// ---- tax rate ----------------------------------------------------------------------------------

enum class Caja113 { SinCambio, Bloqueada };
struct Tasa {
    std::string_view tasa;  // gsTasa
    int porcentaje;         // of box 110
    Caja113 caja;
};
// By rule, 1 to 13; rules 3 and 4 leave the tax to the user.
constexpr Tasa kTasas[] = {
    {},
    {"0", 0, Caja113::Bloqueada},    // 1 exonerated
    {"30", 0, Caja113::Bloqueada},   // 2 not subject
    {},                              // 3 typed tax
    {},                              // 4 non-domiciled
    {"15", 15, Caja113::Bloqueada},  // 5 benefit code 1 or 2
    {"10", 10, Caja113::Bloqueada},  // 6 benefit code 3
    {"30", 30, Caja113::SinCambio},  // 7 no Amazon tab
    {"30", 30, Caja113::Bloqueada},  // 8 outside the Amazon
    {"10", 10, Caja113::Bloqueada},  // 9 Amazon zone 1
    {"5", 5, Caja113::Bloqueada},    // 10 Amazon zone 2
    {"30", 30, Caja113::SinCambio},  // 11 Amazon, no zone
    {"30", 30, Caja113::Bloqueada},  // 12 Amazon, domicile elsewhere
    {"30", 30, Caja113::SinCambio},  // 13 general
};

bool Si(const ControlArray<OptionButton>& opt, int indice) {
    return opt(indice).Value.get();
}

// The code at the end of the chosen benefit, empty when none.
std::string BeneficioElegido(const ComboBox& cbo) {
    const int i = cbo.ListIndex.get();
    return i < 0 ? std::string() : Trim(Right(cbo.List(i), 10));
}

int ReglaTasa(const Frm937& f) {
    const std::string codigo = BeneficioElegido(f.cboBeneficiosTrib);
    const bool beneficio = Si(f.OptBeneficiosTrib, 1);
    if (f.sGrab803 == "1" || Si(f.OptTipoCont, 1)) return 1;
    if (f.sGrab217 == "1" || Si(f.OptInafectacion, 1)) return 2;
    if (f.sGrab804 == "1" || Si(f.OptConvEstab, 1) || (beneficio && f.txtValor(201).Enabled.get())) return 3;
    if (f.sGrab807 == "0" || Si(f.OptDomiciliado, 0)) return 4;
    if ((codigo == "1" || codigo == "2") && beneficio) return 5;
    if (codigo == "3" && beneficio) return 6;
    if (!f.SSTab2.TabVisible(3)) return 7;
    if (Si(f.OptUbicAmazonia, 0) && Si(f.OptLeyAmazonia, 0)) return 8;
    const bool amazonia = Si(f.OptUbicAmazonia, 1) || Si(f.OptLeyAmazonia, 1);
    if (amazonia && Si(f.OptDomFiscal, 1)) {
        if (Si(f.OptZona, 0)) return 9;
        if (Si(f.OptZona, 1)) return 10;
        return 11;
    }
    if (amazonia && Si(f.OptDomFiscal, 0)) return 12;
    return 13;
}

}  // namespace

// ---- tax rate and tax ------------------------------------------------------------------------

void Frm937::Calcular113() {
    run_.gsTasa = "30";
    const int regla = ReglaTasa(*this);
    if (regla == 3) {
        if (!bHistorico) Habcasilla(113);
        return;
    }
    if (regla == 4) {
        Habcasilla(113);
        return;
    }
    const Tasa& t = kTasas[regla];
    run_.gsTasa = std::string(t.tasa);
    if (t.caja == Caja113::Bloqueada) Bloquear(txtValor(113));
    const double impuesto = Proporcion(Numero(txtValor(110).Text.get()), t.porcentaje, 100);
    txtValor(113).Text = FormatNumber(impuesto, kMonto);
    if (impuesto > 0)
        CalcularCoef();
    else if (impuesto == 0)
        CalcularPor();
}

void Frm937::CalcularPor() {
    const std::string codigo = BeneficioElegido(cboBeneficiosTrib);
    std::string_view por;
    if (OptTipoCont(1).Value.get() || OptConvEstab(1).Value.get())
        por = "0";
    else if (OptLeyAmazonia(0).Value.get() && codigo.empty())
        por = "0.020";
    else if (codigo == "1" || codigo == "2")
        por = "0.0100";
    else if (codigo == "3" || OptZona(0).Value.get())
        por = "0.0070";
    else if (OptZona(1).Value.get())
        por = "0.0040";
    else
        por = "0.020";
    txtValor(610).Text = std::string(por);
}

void Frm937::CalcularCoef() {
    if (OptTipoCont(1).Value.get()) {
        txtValor(610).Text = "0";
        return;
    }
    bool vacias = true;
    for (int c : {113, 463, 473, 475, 477}) vacias = vacias && txtValor(c).Text.get().empty();
    if (vacias) {
        txtValor(610).Text = "";
        return;
    }
    const double divisor =
        std::fabs(Numero(txtValor(463).Text.get())) + std::fabs(Numero(txtValor(473).Text.get())) +
        std::fabs(Numero(txtValor(475).Text.get())) + std::fabs(Numero(run_.gaDistribucion(477, 432)));
    if (divisor > 0) {
        const double diezmilesimas = Proporcion(std::fabs(Numero(txtValor(113).Text.get())), 10000, divisor);
        txtValor(610).Text = FormatNumber(diezmilesimas / 10000, kCoeficiente);
    } else {
        txtValor(610).Text = "0";
    }
}

void Frm937::RefrescarPor() {
    for (int c : {100, 101, 103, 105})
        if (!txtValor(c).Text.get().empty()) return;
    LimpiarCasillas({106, 107});
}

// ---- net result, taxable income and debt balances ----------------------------------------------

void Frm937::Calcular106y107() {
    bool vacias = true;
    for (int c : {100, 101, 103, 105}) vacias = vacias && txtValor(c).Text.get().empty();
    if (vacias) {
        LimpiarCasillas({106, 107});
        return;
    }
    auto v = [&](int c) { return Numero(txtValor(c).Text.get()); };
    const double r = v(100) + v(103) - std::fabs(v(101)) - std::fabs(v(105));
    if (r >= 0) {
        txtValor(106).Text = FormatNumber(r, kConSigno);
        txtValor(107).Text = FormatNumber(0, kResta);
        Descasilla(120);
    } else {
        txtValor(106).Text = "0";
        txtValor(107).Text = FormatNumber(std::fabs(r), kResta);
        Habcasilla(120);
    }
}

void Frm937::Calcular110y111() {
    Desktop& desk = *run_.desktop;
    auto vacia = [&](int c) { return txtValor(c).Text.get().empty(); };

    if (vacia(106) && vacia(108)) {
        txtValor(110).Text = "";
    } else {
        txtValor(110).Text = FormatNumber(ValorCasilla(106) - std::fabs(ValorCasilla(108)), kMonto);
        if (Numero(txtValor(110).Text.get()) < 0) txtValor(110).Text = "0";
    }

    if (vacia(106) && vacia(107) && vacia(108)) {
        txtValor(111).Text = "";
    } else {
        txtValor(111).Text = "";
        desk.DoEvents();
        const double ts = Numero(TxtTotalSaldo.Text.get());
        const double v106 = ValorCasilla(106), v107 = ValorCasilla(107);
        const double v108 = std::fabs(ValorCasilla(108)), v120 = std::fabs(ValorCasilla(120));
        const double g = !vacia(106) && !vacia(108) ? v108 - std::fabs(v106) : 0;
        if (g < 0) {
            txtValor(111).Text = FormatNumber(std::fabs(ts - v108), kResta);
        } else {
            const double m = std::fabs(v107) > v120 ? v120 : std::fabs(v107);
            if (!vacia(106) && v106 != 0)
                txtValor(111).Text = FormatNumber(std::fabs(m + v106 - std::fabs(ts)), kResta);
            if (!vacia(107) && v107 != 0)
                txtValor(111).Text = FormatNumber(std::fabs(m + v107 - std::fabs(ts)), kResta);
        }
    }

    desk.DoEvents();
    desk.DoEvents();
    Calcular113();
}

namespace {

// a - |b| - |c| + |d|, floored at 0, or the empty text when the four boxes are empty.
std::string SaldoDeuda(const Frm937& f, int a, int b, int c, int d) {
    bool vacias = true;
    for (int n : {a, b, c, d}) vacias = vacias && f.txtValor(n).Text.get().empty();
    if (vacias) return {};
    auto v = [&](int n) { return Numero(f.txtValor(n).Text.get()); };
    double s = v(a) - std::fabs(v(b)) - std::fabs(v(c)) + std::fabs(v(d));
    if (s < 0) s = 0;
    return FormatNumber(s, kConSigno);
}

}  // namespace

void Frm937::Calcular146() {
    if (bEnCarga) return;
    txtValor(146).Text = SaldoDeuda(*this, 505, 141, 144, 145);
}

void Frm937::Calcular165() {
    txtValor(165).Text = SaldoDeuda(*this, 565, 143, 163, 164);
}

std::string Frm937::SaldoDeudaTrib() {
    if (txtValor(180).Text.get().empty() && txtValor(181).Text.get().empty()) return {};
    return FormatNumber(Numero(txtValor(180).Text.get()) + Numero(txtValor(181).Text.get()), kMonto);
}

// ---- balance to pay or in favour ---------------------------------------------------------------

void Frm937::Calcular506() {
    if (OptMineria(1).Value.get() && !OptHidrocarburos(1).Value.get()) return;
    auto v = [&](int c) { return Numero(txtValor(c).Text.get()); };
    const double s = v(504) - std::fabs(v(127)) - std::fabs(v(128)) - std::fabs(v(129)) - std::fabs(v(130)) -
                     std::fabs(v(124));
    txtValor(506).Text = FormatNumber(s, kConSigno);
}

namespace {

// Income tax in play: the return rectifies nothing, or its rectification covers the income tax.
bool RentaEnJuego(const Frm937& f) {
    return f.OptRectifica(0).Value.get() || f.ChkRenta.Value.get() == vbChecked;
}

// Box 144 opens unless a rectification leaves the income tax out.
void Regla144(Frm937& f) {
    if (!f.OptRectifica(1).Value.get() || f.ChkRenta.Value.get() == vbChecked)
        Conmutar(f.txtValor(144), true);
}

// Box 138 for a balance in favour as the choice of box 137 gives it; nothing for no choice.
std::optional<std::string> SaldoElegido(const Frm937& f) {
    const std::string eleccion = f.txtValor(137).Text.get();
    const double v = Numero(f.txtValor(506).Text.get());
    const double p = std::fabs(Numero(f.txtValor(131).Text.get()));
    if (eleccion == "1") return FormatNumber(v >= 0 ? p - std::fabs(v) : p + std::fabs(v), kDevolucion);
    if (eleccion == "2") return v >= 0 ? std::string("(0)") : f.txtValor(506).Text.get();
    return std::nullopt;
}

// A balance e > 0 to pay: box 139, and the boxes that adjust it open.
void APagar(Frm937& f, double e) {
    f.txtValor(138).Text = "0";
    f.txtValor(139).Text = FormatNumber(std::fabs(e), kMonto);
    if (RentaEnJuego(f))
        for (int c : {141, 145}) Conmutar(f.txtValor(c), true);
}

// The tax less the ITAN payments (box 506 plus the negative box 131).
double SaldoITAN(const Frm937& f) {
    return Numero(f.txtValor(131).Text.get()) + Numero(f.txtValor(506).Text.get());
}

// Sets the tax off against the ITAN payments: box 139 to pay or box 138 in favour. Returns the
// balance, positive to pay.
double Saldo(Frm937& f, bool hidrocarburos) {
    const double e = SaldoITAN(f);
    if (e > 0) {
        APagar(f, e);
        return e;
    }
    const std::string favor = FormatNumber(std::fabs(e), kResta);
    f.txtValor(138).Text = favor == "(0)" ? std::string("0") : favor;
    f.txtValor(139).Text = "0";
    if (hidrocarburos) {
        Cerrar(f.txtValor(145));
        Conmutar(f.txtValor(141), true);
    } else {
        for (int c : {141, 145}) Cerrar(f.txtValor(c));
    }
    return e;
}

// Box 137 after the split: closed without a balance in favour, else its choice rewrites box 138.
void Eleccion(Frm937& f, double saldo) {
    if (saldo >= 0) {
        Cerrar(f.txtValor(137));
        return;
    }
    if (RentaEnJuego(f)) Conmutar(f.txtValor(137), true);
    if (auto elegido = SaldoElegido(f)) f.txtValor(138).Text = *elegido;
}

// Boxes 137 to 139 from the totals of the mining annexes.
void SaldoMinero(Frm937& f) {
    const std::string c = f.txtSaldoFavorContrib.Text.get();
    const std::string t = f.txtTotalSaldoItanNoAplicado.Text.get();
    const std::string fisco = f.txtSaldoFavorFisco.Text.get();
    const std::string g = f.sGrab137;
    if (g == "1" || g == "2") f.txtValor(137).Text = g;
    if (RentaEnJuego(f) && Numero(f.txtValor(138).Text.get()) != 0) Conmutar(f.txtValor(137), true);
    if (g == "2")
        f.txtValor(138).Text = FormatNumber(Numero(t) + Numero(c), kMinera);
    else if (!c.empty())
        f.txtValor(138).Text = FormatNumber(Numero(c), kMinera);
    else if (g == "1")
        f.txtValor(138).Text = "";
    Conmutar(f.txtValor(141), true);
    f.txtValor(139).Text = FormatText(fisco, "####,###,###,##0");
}

}  // namespace

void Frm937::Calcular505_138y139() {
    // A rectification of the ITF alone leaves the income-tax debt empty.
    if (bEnCarga || SoloITF()) return;
    const bool mineria = OptMineria(1).Value.get();
    const bool hidrocarburos = OptHidrocarburos(1).Value.get();

    if (sGrab217 == "1" || OptInafectacion(1).Value.get()) {
        LimpiarCasillas({138, 139});
        for (int c : {141, 144, 145}) Cerrar(txtValor(c));
    } else if (mineria || hidrocarburos) {
        if (hidrocarburos) {
            // The split takes box 506 as these two leave it.
            Calcular504();
            Calcular506();
            Regla144(*this);
            Eleccion(*this, Saldo(*this, true));
        }
        if (mineria) SaldoMinero(*this);
    } else if (sGrab804 == "1" || OptConvEstab(1).Value.get()) {
        Regla144(*this);
        const double e = SaldoITAN(*this);
        if (e > 0) {
            APagar(*this, e);
        } else {
            const std::string favor = SaldoElegido(*this).value_or(FormatNumber(std::fabs(e), kResta));
            txtValor(138).Text = favor == "(0)" ? std::string("0") : favor;
            txtValor(139).Text = "0";
            for (int c : {141, 145}) Cerrar(txtValor(c));
        }
    } else {
        Regla144(*this);
        Eleccion(*this, Saldo(*this, false));
    }

    txtValor(505).Text =
        FormatNumber(Numero(txtValor(139).Text.get()) + Numero(txtValor(142).Text.get()), kConSigno);
}

// ---- tax on financial transactions -------------------------------------------------------------

void Frm937::Calcular157() {
    if (txtValor(155).Text.get().empty() && txtValor(156).Text.get().empty()) {
        txtValor(157).Text = "";
        return;
    }
    const double d = Numero(txtValor(155).Text.get()) - Numero(txtValor(156).Text.get());
    txtValor(157).Text = d >= 0 ? FormatNumber(d, kMonto) : std::string("0");
}

void Frm937::Calcular158() {
    if (txtValor(155).Text.get().empty()) {
        txtValor(158).Text = "";
        return;
    }
    txtValor(158).Text = FormatNumber(Proporcion(Numero(txtValor(155).Text.get()), 15, 100), kMonto);
}

void Frm937::Calcular159() {
    if (txtValor(157).Text.get().empty() && txtValor(158).Text.get().empty()) {
        txtValor(159).Text = "";
        return;
    }
    const double d = Numero(txtValor(157).Text.get()) - Numero(txtValor(158).Text.get());
    txtValor(159).Text = d >= 0 ? FormatNumber(d, kMonto) : std::string("0");
}

void Frm937::Calcular160() {
    const double v = Numero(txtValor(159).Text.get());
    if (txtValor(159).Text.get().empty() || v < 0) {
        txtValor(160).Text = "";
        return;
    }
    // 0.05 % twice: a thousandth of the base.
    txtValor(160).Text = FormatNumber(Proporcion(v, 1, 1000), kMonto);
}

void Frm937::Calcular161() {
    const double v = Numero(txtValor(160).Text.get());
    if (txtValor(160).Text.get().empty() || v < 0)
        txtValor(161).Text = "";
    else
        txtValor(161).Text = FormatNumber(v, kMonto);
    txtValor(565).Text = txtValor(161).Text.get();
}

}  // namespace qz
