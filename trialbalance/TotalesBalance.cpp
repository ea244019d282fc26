/*
 * Converts between numbers, texts and exact currency values, and condenses the working trial
 * balance with them. TotalesBalance reads the amounts through MonedaDeTexto and adds whole
 * ten-thousandths, so no binary fraction enters the sums; ResultadoDeTotales turns the totals back
 * into text with TextoMoneda. Totals are numbered from 1, so total k belongs to kColumnasBalance[k
 * - 1].
 */
#include "trialbalance/TotalesBalance.h"

#include <cmath>
#include <cstdlib>

#include "common/Tablas.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr std::string_view kColumnasIngresadas[] = {"saldos_ini_d", "saldos_ini_h", "mov_ejerci_d",
                                                    "mov_ejerci_h", "tran_cance_d", "tran_cance_h"};

}  // namespace

Moneda MonedaDeNumero(double numero) {
    // Halves of a ten-thousandth go to the even neighbour, as the original's conversion did.
    const double diezmilesimos = std::nearbyint(numero * static_cast<double>(kMonedaUnidad));
    // Tested before the cast, because converting a double outside the target's range is undefined.
    // 1e34 stands for 30 whole digits and four decimals, the limit of MonedaDeTexto too.
    if (!std::isfinite(diezmilesimos) || std::fabs(diezmilesimos) >= 1e34) throw OverflowError();
    return static_cast<Moneda>(diezmilesimos);
}

// Blanks are skipped even between digits, and reading stops at the first other character: "1 234"
// gives 1234, "1,234" gives 1, and a text without digits gives 0.
Moneda MonedaDeTexto(std::string_view texto) {
    constexpr int kDigitosEnteros = 30;
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t i = 0;
    while (i < texto.size() && blanco(texto[i])) ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
    Moneda valor = 0;
    int enteros = 0, decimales = -1;  // -1: no point read yet
    int quinto = -1;                  // the fifth decimal digit, which rounds
    bool restoNoCero = false;         // some digit after the fifth is not zero
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (blanco(c)) continue;
        if (c == '.' && decimales < 0) {
            decimales = 0;
            continue;
        }
        if (c < '0' || c > '9') break;
        const int d = c - '0';
        if (decimales < 0) {
            // Leading zeros do not count towards the limit.
            if ((valor != 0 || d != 0) && ++enteros > kDigitosEnteros) throw OverflowError();
            valor = valor * 10 + d;
        } else if (decimales < 4) {
            valor = valor * 10 + d;
            ++decimales;
        } else if (quinto < 0) {
            quinto = d;
        } else if (d != 0) {
            restoNoCero = true;
        }
    }
    // Pads to four decimals: "12.5" arrives as 125 with one decimal and becomes 125000.
    for (int k = decimales < 0 ? 0 : decimales; k < 4; ++k) valor *= 10;
    // An exact half goes up only from an odd value: "2.00005" stays 20000, "2.00015" becomes
    // 20002, while "2.000051" is past the half and becomes 20001. The sign comes afterwards, so
    // negatives round alike.
    if (quinto > 5 || (quinto == 5 && (restoNoCero || valor % 2 != 0))) ++valor;
    return negativo ? -valor : valor;
}

std::string TextoMoneda(Moneda valor) {
    const bool negativo = valor < 0;
    // Through unsigned so that the most negative value has its magnitude too.
    using Natural = unsigned __int128;
    Natural magnitud = negativo ? Natural(0) - static_cast<Natural>(valor) : static_cast<Natural>(valor);
    auto digitos = [](Natural n) {
        std::string t;
        do {
            t.insert(t.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
            n /= 10;
        } while (n != 0);
        return t;
    };
    std::string texto = digitos(magnitud / kMonedaUnidad);
    if (const Natural fraccion = magnitud % kMonedaUnidad; fraccion != 0) {
        std::string decimales = digitos(fraccion);
        // A fraction of 50 means 0.0050: it is padded to "0050" before the trailing zeros go,
        // which leaves "005".
        decimales.insert(0, 4 - decimales.size(), '0');
        decimales.erase(decimales.find_last_not_of('0') + 1);
        texto += "." + decimales;
    }
    return negativo ? "-" + texto : texto;
}

bool HayDatosBalance(Database& db) {
    bool hay = false;
    Recordset rs = db.OpenRecordset("SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
    for (; !rs.Eof() && !hay; rs.MoveNext())
        for (std::string_view columna : kColumnasIngresadas) {
            const Value v = rs.Fields(columna);
            if (!v.IsMissing() && v.Text() != "") hay = true;
        }
    rs.Close();
    return hay;
}

void TotalesBalance(Database& db, TotalesDeBalance& aTotalesBalance) {
    // The loop only adds, so totals from an earlier call must go first.
    aTotalesBalance.fill(0);
    Recordset rs = db.OpenRecordset("SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
    for (; !rs.Eof(); rs.MoveNext())
        for (std::size_t k = 1; k <= kColumnasBalance.size(); ++k)
            aTotalesBalance[k] += MonedaDeTexto(rs.Fields(kColumnasBalance[k - 1]).Text());
    rs.Close();
}

ResultadoBalance ResultadoDeTotales(const TotalesDeBalance& totales) {
    ResultadoBalance r;
    for (std::size_t k = 1; k < totales.size(); ++k) r.pie[k] = TextoMoneda(totales[k]);
    const TotalesDeBalance& S = totales;
    // Totals of 1000 and 750 in columns 11 and 12 give c240 "0" and c241 "250"; swapped, they give
    // "250" and "0". Equal totals give "0" in both.
    const std::string porBalance = TextoMoneda(S[11] > S[12] ? S[11] - S[12] : S[12] - S[11]);
    const std::string porNaturaleza = TextoMoneda(S[13] > S[14] ? S[13] - S[14] : S[14] - S[13]);
    r.c240 = S[11] > S[12] ? "0" : porBalance;
    r.c241 = S[11] > S[12] ? porBalance : "0";
    r.c242 = S[13] > S[14] ? "0" : porNaturaleza;
    r.c243 = S[13] > S[14] ? porNaturaleza : "0";
    return r;
}

}  // namespace qz
