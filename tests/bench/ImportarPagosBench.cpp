// The box 128 payments import of an archive whose member holds 10,000 lines: the archive listed
// and its member taken out, every line checked, the kind's rows replaced in one transaction.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "details/fixedassets/ImportacionPagos.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "tests/platform/zip/ArchivoZip.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLineas = 10000;

void BM_ImportarPagos10000(benchmark::State& state) {
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    qz::test::DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    // PrepararCorrida leaves gsRuc unset, and the archive's name is built from it below.
    run.gsRuc = qz::test::kRucGrabada;
    const fs::path carpeta = inst.Carpeta() / "entrada";
    fs::create_directories(carpeta);
    // Distinct months, so that every line is stored.
    std::string datos;
    // The first field runs from 100000 to 109999, six digits without a repeat: i = 7 gives
    // 100007|7|1|2|3|4|5|.
    for (int i = 0; i < kLineas; ++i)
        datos += std::to_string(100000 + i) + "|" + std::to_string(i) + "|1|2|3|4|5|\r\n";
    // The member takes the archive's name with the four characters of .ZIP cut off and .001 put in
    // their place.
    const std::string nombre = qz::KeyNombreArchivo(run.gsRuc, run.gsFormulario, "_PC.ZIP");
    qz::test::EscribirArchivo(
        carpeta / nombre,
        qz::test::BytesZip(
            {{.nombre = nombre.substr(0, nombre.size() - 4) + ".001", .datos = datos, .deflate = true}}));

    qz::ImportacionPagos f(run, qz::FilaImportarPagos("FrmImportar"));
    f.AttachDesktop(&desk);
    f.Load();
    f.DirList.Path = carpeta.string();
    if (f.flListaFiles.ListCount() != 1) {
        state.SkipWithError("the archive is not listed");
        return;
    }
    for (auto _ : state) {
        // The flag is cleared because a true left by the previous pass would hide a failed import;
        // this preparation stays out of the measured time.
        state.PauseTiming();
        desk.mensajes.clear();
        run.giImportado = false;
        state.ResumeTiming();
        f.CmdGrabar_Click();
        if (!run.giImportado) state.SkipWithError("the import failed");
    }
    // The count holds after several passes because each import replaces the rows: three passes
    // that appended would leave 30000. A smaller count means that some lines were not stored.
    qz::Recordset rs = run.gdbBase->OpenRecordset("SELECT COUNT(*) FROM TMPACTA WHERE tipo_asist = '4'");
    if (rs.Field(0).ToDouble() != kLineas) state.SkipWithError("not every line was stored");
    state.counters["lineas"] = kLineas;
}
BENCHMARK(BM_ImportarPagos10000)->Unit(benchmark::kMillisecond);

}  // namespace
