// The trial balance over the installed chart: the working table seeded with plan 2 (every
// account but its result account, with the saved amounts laid over), the tab's totals and result
// boxes over every account with amounts, and the per-account form opened on those accounts.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/forms/ScriptedDesktop.h"
#include "shell/RunState.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/TotalesBalance.h"
#include "trialbalance/frmDetalleBalance.h"

namespace {

// An installation with the working trial balance of plan 2, every account holding amounts.
struct Balance {
    explicit Balance(benchmark::State& state) {
        if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
        qz::test::PrepararCorrida(run, inst, desk);
        run.gsPlanCuentas = "2";
        if (!qz::SembrarBalance(run, "2", std::nullopt)) {
            state.SkipWithError("the trial balance was not seeded");
            return;
        }
        run.gdbBase->Execute(
            "UPDATE TMPF945BALANCE SET saldos_ini_d = '1234567890', mov_ejerci_h = '987654321', "
            "suma_mayor_d = '1234567890', suma_mayor_h = '987654321', saldo_deudor = '246913569', "
            "cuenta_bal_a = '246913569'");
        cuentas = run.gdbBase->Scalar("SELECT count(*) FROM TMPF945BALANCE").ToLong();
        listo = cuentas > 1000;
        if (!listo) state.SkipWithError("plan 2 has too few accounts");
    }

    qz::test::Instalacion inst;
    qz::ScriptedDesktop desk;
    qz::RunState run;
    long cuentas = 0;
    bool listo = false;
};

void BM_SembrarPlan2(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    for (auto _ : state)
        if (!qz::SembrarBalance(b.run, "2", std::nullopt)) state.SkipWithError("the seeding failed");
    state.counters["cuentas"] = static_cast<double>(b.cuentas);
}
BENCHMARK(BM_SembrarPlan2)->Unit(benchmark::kMillisecond);

void BM_TotalesDelBalance(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    for (auto _ : state) {
        qz::TotalesDeBalance totales{};
        qz::TotalesBalance(*b.run.gdbBase, totales);
        benchmark::DoNotOptimize(qz::ResultadoDeTotales(totales));
    }
}
BENCHMARK(BM_TotalesDelBalance)->Unit(benchmark::kMillisecond);

void BM_AbrirDetalleBalance(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    b.run.gsCuentaBalance = "10";
    bool bien = true;
    for (auto _ : state) {
        qz::frmDetalleBalance d(b.run);
        d.AttachDesktop(&b.desk);
        d.Load();
        bien = bien && d.nCuentas == b.cuentas;
        d.Unload();
    }
    if (!bien) state.SkipWithError("the form did not list every account");
}
BENCHMARK(BM_AbrirDetalleBalance)->Unit(benchmark::kMillisecond);

}  // namespace
