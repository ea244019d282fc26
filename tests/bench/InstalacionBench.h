// Benchmark helpers: a fresh demo installation per iteration, and an installation on which
// Inskel has already run.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>

#include "tests/installer/InstalacionPrueba.h"

namespace qz::test {

// Times `medir(inst, preparado)` once an iteration, each time on a fresh demo installation.
// Making the installation, `preparado = preparar(inst)` and removing the installation are
// not timed.
template <class Preparar, class Medir>
void EnInstalacionNueva(benchmark::State& state, Preparar preparar, Medir medir) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Instalacion> inst(std::in_place);
        auto preparado = preparar(*inst);
        state.ResumeTiming();
        medir(*inst, preparado);
        state.PauseTiming();
        inst.reset();
        state.ResumeTiming();
    }
}

// A whole run of Inskel, in this process, on a fresh demo installation.
inline void InskelEnInstalacionNueva(benchmark::State& state) {
    EnInstalacionNueva(
        state, [](const Instalacion&) { return DesktopGrabador(); },
        [&](const Instalacion& inst, DesktopGrabador& desktop) {
            if (inst.Ejecutar(desktop) != 0) state.SkipWithError("inskel failed");
        });
}

// Runs Inskel once on `inst`. False, with the benchmark skipped, when that run fails.
inline bool CorrerInskelUnaVez(benchmark::State& state, const Instalacion& inst) {
    DesktopGrabador primera;
    if (inst.Ejecutar(primera) == 0) return true;
    state.SkipWithError("inskel failed");
    return false;
}

}  // namespace qz::test
