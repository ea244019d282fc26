// A whole run of Inskel (tables, keys, field properties, reference rows) on a fresh demo
// installation, and a second run on an installation already up to date.
#include <benchmark/benchmark.h>

#include <optional>

#include "installer/Inskel.h"
#include "tests/installer/InstalacionPrueba.h"

namespace {

using qz::test::DesktopGrabador;
using qz::test::Instalacion;

void BM_InskelPrimeraCorrida(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Instalacion> inst(std::in_place);
        DesktopGrabador desktop;
        state.ResumeTiming();
        if (inst->Ejecutar(desktop) != 0) state.SkipWithError("inskel failed");
        state.PauseTiming();
        inst.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InskelPrimeraCorrida)->Unit(benchmark::kMillisecond);

void BM_InskelSegundaCorrida(benchmark::State& state) {
    Instalacion inst;
    DesktopGrabador primera;
    inst.Ejecutar(primera);
    for (auto _ : state) {
        DesktopGrabador desktop;
        if (inst.Ejecutar(desktop) != 0) state.SkipWithError("inskel failed");
    }
}
BENCHMARK(BM_InskelSegundaCorrida)->Unit(benchmark::kMillisecond);

}  // namespace
