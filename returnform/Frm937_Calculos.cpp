// Box calculations of the return form.
#include <array>
#include <cmath>

#include "common/Casillas.h"
#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"

namespace qz {
// Reads one working-table record per month from desde to hasta and adds its amounts. The row
// number comes from the four wrappers below; at() throws if it lies outside the table.
void Frm937::TotalDeMeses(int fila, int casilla) {
    const MesesAsistente* t = &kMesesAsistentes.at(static_cast<std::size_t>(fila));

    double total = 0;
    // Tells "no record in any month", which empties the box, from records that add up to zero,
    // which show a formatted zero.
    bool hallado = false;
    for (int p = t->desde; p <= t->hasta; ++p) {
        const std::string periodo = PeriodoPago(run_.gsPeriodo, p);
        Recordset rs = Base().OpenRecordset(
            "SELECT * FROM " + TablaTrabajo(kTablaActa) + " WHERE PER_PAG = ? AND TIPO_ASIST = ?",
            {periodo, std::string(t->tipo)});
        if (rs.Eof()) continue;
        hallado = true;
        const std::initializer_list<std::string_view> todas = {"saluti", "compen",    "otrcre",
                                                               "pago_r", "pago_iean", "pago_iean_r"};
        const std::initializer_list<std::string_view> una = {"saluti"};
        for (std::string_view c : t->todasLasColumnas ? todas : una) total += Numero(rs[c].Text());
    }
    // A negative total counts as nothing: -50 is shown as zero.
    if (total < 0) total = 0;
    txtValor(casilla).Text = hallado ? FormatNumber(total, kResta) : std::string();
}

void Frm937::Calcular128(int casilla) {
    TotalDeMeses(0, casilla);
}
void Frm937::Calcular131(int casilla) {
    TotalDeMeses(1, casilla);
}
void Frm937::Calcular130(int casilla) {
    TotalDeMeses(2, casilla);
}
void Frm937::Calcular126(int casilla) {
    TotalDeMeses(3, casilla);
}

void Frm937::Activar120() {
    // With all four boxes empty, box 120 keeps its present state.
    if (txtValor(100).Text.get().empty() && txtValor(101).Text.get().empty() &&
        txtValor(103).Text.get().empty() && txtValor(105).Text.get().empty())
        return;
    auto v = [&](int c) { return Numero(txtValor(c).Text.get()); };
    // The absolute values make 101 and 105 subtract whatever sign they carry. 100 + 20 - 150 - 0 =
    // -30 opens box 120; a result of exactly 0 closes it.
    if (v(100) + v(103) - std::abs(v(101)) - std::abs(v(105)) < 0)
        Habcasilla(120);
    else
        Descasilla(120);
}

}  // namespace qz
