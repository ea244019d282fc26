// The print-markup file of a saved return with its annexes: every box stored and 1,000 rows in
// each detail table that its pages list and in each annex table and list the sections count,
// the credits under boxes 546 and 554 included; the assistants' classes and months filled.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include "printout/Reporte.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "tests/printout/FilasDetalle.h"

namespace {

using qz::Value;
using qz::test::DesktopGrabador;
using qz::test::Instalacion;

constexpr int kFilas = 1000;

struct Tabla {
    const char* nombre;
    std::map<std::string, Value> fijas;
};

void BM_ImprimeReporteConAnexos(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::Database& db = *run.gdbBase;
    qz::test::SembrarDeclaracionGrabada(db, 0);
    db.Execute(
        "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) "
        "VALUES (6, ?, '2010', '0951', '819', '1')",
        {std::string(qz::test::kRucGrabada)});
    // Argument 1: only the assistants' rows and the credits behind boxes 103 and 105.
    const bool soloAsistentes = state.range(0) == 1;
    if (!soloAsistentes)
        for (const auto& [tabla, fijas] : qz::test::kRegistrosImpresos)
            qz::test::LlenarFilas(db, tabla, kFilas, fijas, qz::test::kRucGrabada);
    const Tabla tablas[] = {
        {"F951DONAC", {}},
        {"F935CASEF", {{"Casilla", "301"}}},
        {"F935CASEF", {{"Casilla", "304"}}},
        {"F935CASEF", {{"Casilla", "303"}}},
        {"F935CASEF", {{"Casilla", "335"}}},
        {"F935CASEF", {{"Casilla", "337"}}},
        {"F935RTAFTEEXT", {{"casilla", 123}}},
        {"F951CREDITOS", {{"casilla", "125"}}},
        {"F951CREDITOS", {{"casilla", "136"}}},
        {"F941HIDROCAR", {}},
        {"F941MINERIA", {}},
        {"F943ADMINH", {}},
        {"F943DEMINH", {}},
        {"F941DISLEG", {}},
        {"F943OTRAS", {}},
        {"F951CREDITOS", {{"casilla", "546"}}},
        {"F951CREDITOS", {{"casilla", "554"}}},
    };
    for (const Tabla& t : tablas)
        if (!soloAsistentes || std::string_view(t.nombre) == "F951CREDITOS")
            qz::test::LlenarFilas(db, t.nombre, kFilas, t.fijas, qz::test::kRucGrabada);
    // The assistants' schedules: every asset class of boxes 317 and 328 and every month listed.
    for (int clase = 1; clase <= 9; ++clase) {
        const std::string c = std::to_string(clase);
        qz::test::LlenarFilas(db, "F935MOV_IME", 1, {{"casilla", "317"}, {"claseact", c}},
                              qz::test::kRucGrabada);
        qz::test::LlenarFilas(db, "F935MOVDA_IME", 1, {{"casilla", "328"}, {"claseact", c}},
                              qz::test::kRucGrabada);
    }
    for (const char* tipo : {"4", "7", "8", "9"})
        for (int mes = 1; mes <= 16; ++mes) {
            const int ano = mes <= 12 ? 2010 : 2011, m = mes <= 12 ? mes : mes - 12;
            qz::test::LlenarFilas(
                db, "ACTA", 1,
                {{"per_pag", std::to_string(ano * 100 + m)}, {"tipo_asist", tipo}, {"factor", 0.5}},
                qz::test::kRucGrabada);
        }

    run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
    run.gsRuc = qz::test::kRucGrabada;
    run.gsRazonSocial = "COMERCIAL LOS ANDES S.A.C.";
    run.gsNombreArchivo = "00000001.PRN";
    run.gbConAnexos = true;
    for (auto _ : state) {
        qz::ImprimeReporte(run);
        if (!desk.mensajes.empty()) {
            state.SkipWithError(desk.mensajes.front().text.c_str());
            return;
        }
    }
    state.counters["hojas"] = run.giTotalPaginas;
}
BENCHMARK(BM_ImprimeReporteConAnexos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
