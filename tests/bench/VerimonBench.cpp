// Verimon on a saved return with every box stored and 1,000 rows in each table that its rules
// read: settings, database, the sixteen rules, the report and the marker, in this process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "platform/forms/ConsoleDesktop.h"
#include "satellites/checker/Verimon.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

void BM_Verimon(benchmark::State& state) {
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    {
        qz::Database db = inst.Abrir();
        long filas = qz::test::SembrarDeclaracionGrabada(db, 1000);
        for (const char* t : {"F935MOV_IME", "F935MOVDA_IME", "ACTA"}) {
            qz::test::LlenarTablaDetalle(db, t, 1000);
            filas += db.Scalar("SELECT count(*) FROM " + std::string(t)).ToLong();
        }
        state.counters["filas"] = static_cast<double>(filas);
    }
    const std::filesystem::path antes = std::filesystem::current_path();
    long lineas = 0;
    for (auto _ : state) {
        std::ostringstream mensajes;
        qz::ConsoleDesktop desk(mensajes);
        qz::Satelite sat(desk, "verimon", qz::Satelite::SystemDB::Grabar);
        if (!sat.Preparar("0620501122336    0951201000"
                          "0") ||
            qz::Verimon(sat).Main() != 0)
            state.SkipWithError("verimon failed");
        lineas = static_cast<long>(mensajes.str().size());
    }
    std::filesystem::current_path(antes);
    state.counters["mensaje"] = static_cast<double>(lineas);
}
BENCHMARK(BM_Verimon)->Unit(benchmark::kMillisecond);

}  // namespace
