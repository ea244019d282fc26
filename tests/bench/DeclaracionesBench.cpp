// Deleting a saved return and recovering a sent one over it, with 1,000 rows in each detail
// table (and in the assistant rows): one transaction each over the 30 tables of a return.
#include <benchmark/benchmark.h>

#include "common/Tablas.h"
#include "declarations/ModDeclaraciones.h"
#include "declarations/ModRecuperar.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::test::DesktopGrabador;
using qz::test::Instalacion;
using qz::test::kRucGrabada;

constexpr int kFilas = 1000;

// The saved return (or its sent copy): the header, 1,000 boxes, and 1,000 rows in ACTA and in
// each detail table. Returns the rows written.
long Sembrar(qz::Database& db, bool enviada) {
    long filas = 0;
    for (std::string_view t : qz::kTablasDeclaracion) {
        const std::string tabla = enviada ? qz::TablaEnviada(t) : std::string(t);
        qz::test::LlenarTablaDetalle(db, tabla, t == qz::kTablaCab ? 1 : kFilas, std::string(t));
        filas += db.Scalar("SELECT count(*) FROM " + tabla).ToLong();
    }
    return filas;
}

void BM_EliminarDeclaracion(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::Database& db = *run.gdbBase;
    for (auto _ : state) {
        state.PauseTiming();
        state.counters["filas"] = static_cast<double>(Sembrar(db, false));
        state.ResumeTiming();
        qz::EliminarDeclaracion(db, kRucGrabada, "2010", "0951");
    }
    if (db.Scalar("SELECT count(*) FROM DET").ToLong() != 0) state.SkipWithError("rows left");
}
BENCHMARK(BM_EliminarDeclaracion)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecuperarDeclaracion(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;  // answers Yes, the default, to overwriting the saved return
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::Database& db = *run.gdbBase;
    // The sent-table list, as the installer loads it from its file.
    if (db.Scalar("SELECT count(*) FROM envio_t").ToLong() == 0)
        for (std::string_view t : qz::kTablasDeclaracion)
            db.Execute("INSERT INTO envio_t (formulario, tabla_o) VALUES ('0951', ?)", {qz::Value(t)});
    state.counters["filas"] = static_cast<double>(Sembrar(db, true));
    Sembrar(db, false);
    for (auto _ : state)
        if (!qz::RecuperarDeclaracion(run, "0951", kRucGrabada, "2010", "1"))
            state.SkipWithError("not recovered");
    if (db.Scalar("SELECT count(*) FROM F935SOCIOS").ToLong() != kFilas) state.SkipWithError("rows missing");
}
BENCHMARK(BM_RecuperarDeclaracion)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
