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

// `filas` rows of the return in `tabla` (a saved or a sent table, the sent ones under
// correlative "1"), every column filled as the saved table `modelo` takes it, texts made unique
// by the row's number.
void Llenar(qz::Database& db, const std::string& tabla, const std::string& modelo, int filas) {
    auto campos = db.Fields(tabla);
    for (auto& f : campos)
        for (const auto& m : db.Fields(modelo))
            if (qz::UCase(m.name) == qz::UCase(f.name)) {
                f.type = m.type;
                f.size = m.size;
            }
    std::string cols, marcas;
    for (const auto& f : campos) {
        cols += (cols.empty() ? "" : ", ") + f.name;
        marcas += marcas.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT OR IGNORE INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")";
    qz::Transaction tr(db);
    for (int i = 0; i < filas; ++i) {
        qz::Params p;
        for (const auto& f : campos) {
            const std::string n = qz::UCase(f.name);
            if (n == "TIP_DOC_D")
                p.emplace_back(6);
            else if (n == "DOC_ID_D")
                p.emplace_back(kRucGrabada);
            else if (n == "PERIODO")
                p.emplace_back("2010");
            else if (n == "FORMULARIO")
                p.emplace_back("0951");
            else if (n == "CORREL")
                p.emplace_back("1");
            else if (f.type == qz::FieldType::Text)
                p.emplace_back(qz::Right(std::to_string(100000 + i), f.size));
            else if (f.type == qz::FieldType::Date)
                p.emplace_back(qz::Value());
            else
                p.emplace_back(i % 200);
        }
        db.Execute(sql, p);
    }
    tr.Commit();
}

// The saved return (or its sent copy): the header, 1,000 boxes, and 1,000 rows in ACTA and in
// each detail table. Returns the rows written.
long Sembrar(qz::Database& db, bool enviada) {
    long filas = 0;
    for (std::string_view t : qz::kTablasDeclaracion) {
        const std::string tabla = enviada ? qz::TablaEnviada(t) : std::string(t);
        Llenar(db, tabla, std::string(t), t == qz::kTablaCab ? 1 : kFilas);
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
