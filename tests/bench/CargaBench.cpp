// Inskel's whole run (tables, keys, field properties, reference rows) on a fresh demo
// installation, beside loading the same final database with the sqlite3 shell from its dump
// in one transaction; and the reference-data load alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer/CargaDatos.h"
#include "installer/Inskel.h"
#include "tests/bench/InstalacionBench.h"

namespace {

namespace fs = std::filesystem;
using qz::test::CorrerInskelUnaVez;
using qz::test::DesktopGrabador;
using qz::test::EnInstalacionNueva;
using qz::test::Instalacion;

bool Sistema(const std::string& orden) {
    return std::system(orden.c_str()) == 0;
}

// The program in this process, as the tests run it.
void BM_CargaInskelEnProceso(benchmark::State& state) {
    qz::test::InskelEnInstalacionNueva(state);
}
BENCHMARK(BM_CargaInskelEnProceso)->Unit(benchmark::kMillisecond);

// The built program as its own process, as an installation runs it.
void BM_CargaInskelPrograma(benchmark::State& state) {
    const std::string programa = std::string(QZ_BIN_DIR) + "/inskel";
    EnInstalacionNueva(
        state,
        [&](const Instalacion& inst) {
            return "QZ900_INI_DIR='" + inst.Carpeta().string() + "' '" + programa + "' 2>/dev/null";
        },
        [&](const Instalacion&, const std::string& orden) {
            if (!Sistema(orden)) state.SkipWithError("inskel failed");
        });
}
BENCHMARK(BM_CargaInskelPrograma)->Unit(benchmark::kMillisecond);

// The same final database (base tables, the tables Inskel adds, every row) loaded by the
// sqlite3 shell from its dump, which holds it in one transaction.
void BM_CargaVolcadoSqlite3(benchmark::State& state) {
    Instalacion inst;
    if (!CorrerInskelUnaVez(state, inst)) return;
    const fs::path volcado = inst.Carpeta() / "volcado.sql";
    const fs::path destino = inst.Carpeta() / "volcado.db";
    if (!Sistema("sqlite3 '" + inst.BaseDatos().string() + "' .dump > '" + volcado.string() + "'")) {
        state.SkipWithError("sqlite3 .dump failed");
        return;
    }
    const std::string orden =
        "sqlite3 -bail '" + destino.string() + "' < '" + volcado.string() + "' >/dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(destino);
        state.ResumeTiming();
        if (!Sistema(orden)) state.SkipWithError("sqlite3 load failed");
    }
}
BENCHMARK(BM_CargaVolcadoSqlite3)->Unit(benchmark::kMillisecond);

// The reference-data load alone, on an installation whose tables are already there.
void BM_CargaDatosSola(benchmark::State& state) {
    Instalacion inst;
    if (!CorrerInskelUnaVez(state, inst)) return;
    for (auto _ : state) {
        DesktopGrabador desktop;
        qz::Inskel inskel(desktop);
        inskel.gsSysPath = inst.Carpeta().string() + "/";
        if (!inskel.AbrirBaseDatos(inskel.gsSysPath) || !qz::CargarDatos(inskel))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_CargaDatosSola)->Unit(benchmark::kMillisecond);

}  // namespace
