// Repluma on a saved return with every box stored and 1,000 rows in each detail table: settings,
// database, the SPOOL row, both report files, the rendering and the copy, in this process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "platform/forms/ConsoleDesktop.h"
#include "satellites/reportprinter/Repluma.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

void BM_Repluma(benchmark::State& state) {
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    {
        qz::Database db = inst.Abrir();
        state.counters["filas"] = static_cast<double>(qz::test::SembrarDeclaracionGrabada(db, 1000));
        db.Execute("UPDATE CAB SET Efectivo = '', cheque = '1500', bcolibrad = '09', nrocheque = '778899'");
    }
    const std::filesystem::path antes = std::filesystem::current_path();
    for (auto _ : state) {
        std::ostringstream mensajes;
        qz::ConsoleDesktop desk(mensajes);
        qz::Satelite sat(desk, "repluma", qz::Satelite::SystemDB::NoGrabar);
        if (!sat.Preparar("0620501122336    0951201000"
                          "0ETIQUETA") ||
            qz::Repluma(sat).Main() != 0)
            state.SkipWithError("repluma failed");
    }
    std::filesystem::current_path(antes);
}
BENCHMARK(BM_Repluma)->Unit(benchmark::kMillisecond);

}  // namespace
