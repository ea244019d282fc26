// The box detail lists of boxes 227, 278, 123 and 136 over a saved return with 1,000 rows in each
// working table (put in directly: the donation limit holds for Nuevo only): each list opened as
// the box opens it, timed from the opening to its Salir, with the rows read, the codes' texts
// and the total worked out.
#include <benchmark/benchmark.h>

#include <string>

#include "details/boxlists/ListaCasilla.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;
// The totals expected by the benchmarks at the end are worked out from this count, so changing it
// means changing those texts too.
constexpr int kFilas = 1000;

// Values are bound in the order RUC, donation type, document number, name, date, amount. The
// remaining columns are fixed.
constexpr const char* kDonacion =
    "INSERT INTO TMPF951DONAC (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, tip_donacion, tip_documento, "
    "num_documento, des_nom_razon, fec_donacion, mto_donacion, cNumero) "
    "VALUES (6, ?, '2010', '0951', ?, 6, ?, ?, ?, ?, '000000')";
constexpr const char* kEmpresa =
    "INSERT INTO TMPF943REOEMP (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, casilla, nro_ruc, des_razon, "
    "des_ape_pat, des_ape_mat, des_nombres, cNumero) VALUES (6, ?, '2010', '0951', '278', ?, ?, '', '', '', "
    "'000000')";
constexpr const char* kCredito =
    "INSERT INTO TMPF935RTAFTEEXT (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, casilla, cod_pais, "
    "mto_impuesto, "
    "cNumero) VALUES (6, ?, '2010', '0951', 123, ?, ?, '000000')";

constexpr const char* kCreditoNorma =
    "INSERT INTO TMPF951CREDITOS (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, casilla, tip_norma, num_norma, "
    "anho_norma, art_norma, mto_credito, cNumero) VALUES (6, ?, '2010', '0951', '136', ?, ?, '0000', "
    "'00000', ?, "
    "'000000')";

struct Declaracion : qz::test::DeclaracionRegistros {
    // Nothing is added before the return opens. `Sembrar` goes in as the base's second callback,
    // which runs after `Load`, because the rows belong in the working tables.
    explicit Declaracion(benchmark::State& state)
        : DeclaracionRegistros(
              state, [](qz::Database&) {}, Sembrar) {}

    // Into the working tables once the return has loaded them.
    static bool Sembrar(qz::Frm937& f) {
        qz::Database& db = *f.Run().gdbBase;
        // One transaction covers the 4,000 inserts, four for each pass of the loop.
        qz::Transaction tr(db);
        for (int i = 0; i < kFilas; ++i) {
            // Always eight digits, so the prefixes 201 and 202 give eleven-digit numbers that
            // differ from row to row: row 7 has 20110000007 as donee and 20210000007 as company.
            const std::string n = std::to_string(10000000 + i);
            db.Execute(kDonacion, {kRucGrabada, qz::Value(static_cast<std::int64_t>(i % 4 + 1)), "201" + n,
                                   "ENTIDAD " + n, qz::ComoFecha("15/03/2010"), std::to_string(100 + i)});
            // This table gets no amount, which is why its list is checked against a row count and
            // not a sum.
            db.Execute(kEmpresa, {kRucGrabada, "202" + n, "EMPRESA " + n});
            db.Execute(kCredito, {kRucGrabada, std::to_string(1000 + i), std::to_string(50 + i)});
            db.Execute(kCreditoNorma, {kRucGrabada, qz::Value(static_cast<std::int64_t>(i % 3 + 1)), "N-" + n,
                                       std::to_string(50 + i)});
        }
        tr.Commit();
        return true;
    }
};

// `clave` is what the dispatcher is asked for and `clase` the form expected to appear. `total` is
// compared as displayed text, thousands separator included. `casilla` stays empty for the lists
// that are opened without a box number.
void AbrirLista(benchmark::State& state, const char* clave, const char* clase, const char* total,
                const char* casilla = "") {
    Declaracion d(state);
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state) {
        // Reset on each pass, so a list that never appears counts as a failure and cannot pass on
        // the result of the pass before.
        bool abierta = false;
        // The script has to be in place before `AbrirDetalle`, which shows the list and runs it.
        // The cast throws if the form shown is not a `ListaCasilla`.
        d.desk.OnModal(clase, [&](qz::Form& f) {
            auto& l = dynamic_cast<qz::ListaCasilla&>(f);
            abierta = l.grdDetalleCasilla.RowCount() == kFilas && l.txtTotal.Text.get() == total;
            // Leaves the list through its own button, so that `AbrirDetalle` can return and the
            // iteration end.
            l.cmdAccion(3).UserClick();
        });
        qz::AbrirDetalle(d.run, kRucGrabada, 1, clave, "", casilla, false, "", {});
        bien = bien && abierta;
    }
    // The base sets `mensajes` to zero once the return is open, so a count here comes from opening
    // the lists.
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the list did not show its rows and total");
}

void BM_AbrirListaDonaciones(benchmark::State& state) {
    // Amounts run from 100 to 1,099: 1,000 × 100 + (0 + 1 + … + 999 = 499,500) = 599,500.
    AbrirLista(state, "frmAnexo227", "frmListDetDonaciones", "599,500");
}
void BM_AbrirListaEmpresasReorganizadas(benchmark::State& state) {
    // The total of this list is its number of companies, shown without a separator.
    AbrirLista(state, "frmAnexo278", "frmListaDetEmpReorg", "1000");
}
void BM_AbrirListaFuenteExtranjera(benchmark::State& state) {
    // Amounts run from 50 to 1,049: 50,000 + 499,500 = 549,500.
    AbrirLista(state, "frmAnexo123", "frmLstDetFuenteExt", "549,500");
}
void BM_AbrirListaCreditosNorma(benchmark::State& state) {
    // Same amounts as the foreign source list, hence the same total. This one also passes its box
    // number, the 136 stored in its rows.
    AbrirLista(state, "frmAnexo136", "frmLstDetalleCredReinvers", "549,500", "136");
}
BENCHMARK(BM_AbrirListaDonaciones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirListaEmpresasReorganizadas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirListaFuenteExtranjera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirListaCreditosNorma)->Unit(benchmark::kMillisecond);

}  // namespace
