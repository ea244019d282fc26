// A whole run of Inskel (tables, keys, field properties, reference rows) on a fresh demo
// installation, and a second run on an installation already up to date.
#include <benchmark/benchmark.h>

#include "installer/Inskel.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::test::DesktopGrabador;
using qz::test::Instalacion;

void BM_InskelPrimeraCorrida(benchmark::State& state) {
    qz::test::InskelEnInstalacionNueva(state);
}
BENCHMARK(BM_InskelPrimeraCorrida)->Unit(benchmark::kMillisecond);

void BM_InskelSegundaCorrida(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    for (auto _ : state) {
        DesktopGrabador desktop;
        if (inst.Ejecutar(desktop) != 0) state.SkipWithError("inskel failed");
    }
}
BENCHMARK(BM_InskelSegundaCorrida)->Unit(benchmark::kMillisecond);

}  // namespace
