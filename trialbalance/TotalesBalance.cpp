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
    if (!std::isfinite(diezmilesimos) || std::fabs(diezmilesimos) >= 9.2233720368547758e18)
        throw OverflowError();
    return static_cast<Moneda>(diezmilesimos);
}

Moneda MonedaDeTexto(std::string_view texto) {
    return MonedaDeNumero(Val(texto));
}

std::string TextoMoneda(Moneda valor) {
    const bool negativo = valor < 0;
    // Through unsigned so that the most negative value has its magnitude too.
    const unsigned long long magnitud =
        negativo ? 0ULL - static_cast<unsigned long long>(valor) : static_cast<unsigned long long>(valor);
    std::string texto = std::to_string(magnitud / kMonedaUnidad);
    if (const unsigned long long fraccion = magnitud % kMonedaUnidad; fraccion != 0) {
        std::string decimales = std::to_string(fraccion);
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
    aTotalesBalance.fill(0);
    Recordset rs = db.OpenRecordset("SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
    for (; !rs.Eof(); rs.MoveNext())
        for (std::size_t k = 1; k <= kColumnasBalance.size(); ++k)
            aTotalesBalance[k] += MonedaDeTexto(rs.Fields(kColumnasBalance[k - 1]).Text());
    rs.Close();
}

}  // namespace qz
