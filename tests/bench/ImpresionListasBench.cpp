// The printout of a saved return without annexes, every box stored and 1,000 rows in each list
// after the identification (non-domiciled, the ten register lists, vehicles): its markup file,
// and that file printed to a PDF through the preview's print path (Qt's offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "printout/Reporte.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "tests/printout/FilasDetalle.h"

namespace {

using qz::Value;

// Rows written to each list table. With all lists equally long, the `hojas` counter can be
// compared between runs as long as this number stays the same.
constexpr int kFilas = 1000;

// `run` is declared after `inst` and `qt`, so it is destroyed before the installation and desktop
// it was prepared with.
struct Impresion {
    qz::test::Instalacion inst;
    qz::QtDesktop qt;
    qz::RunState run;
    bool ok = false;

    // `ok` turns true only at the end. When the Inskel run fails, the benchmark is already marked
    // as skipped and both callers return before their loops.
    explicit Impresion(benchmark::State& state) {
        if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
        qz::test::PrepararCorrida(run, inst, qt);
        qz::Database& db = *run.gdbBase;
        qz::test::SembrarDeclaracionGrabada(db, 0);
        for (const auto& [tabla, fijas] : qz::test::kRegistrosImpresos)
            qz::test::LlenarFilas(db, tabla, kFilas, fijas, qz::test::kRucGrabada);
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        run.gsRuc = qz::test::kRucGrabada;
        run.gsRazonSocial = "COMERCIAL LOS ANDES S.A.C.";
        run.gsNombreArchivo = "00000001.PRN";
        run.gbConAnexos = false;
        qz::RegistrarForma<qz::frmPreview>(run, "frmPreview");
        ok = true;
    }
};

void BM_ArchivoListas(benchmark::State& state) {
    Impresion i(state);
    if (!i.ok) return;
    for (auto _ : state) qz::ImprimeReporte(i.run);
    state.counters["hojas"] = i.run.giTotalPaginas;
}
BENCHMARK(BM_ArchivoListas)->Unit(benchmark::kMillisecond);

void BM_PdfListas(benchmark::State& state) {
    Impresion i(state);
    if (!i.ok) return;
    // Done once outside the timing: the loop prints the markup file this call writes, so the file
    // has to exist first.
    qz::ImprimeReporte(i.run);
    const auto pdf = std::filesystem::path(i.run.gsRutaRpt) / "00000001.pdf";
    // The factory outlives this statement inside `run`, so it holds its own copy of the path. Each
    // call hands over a new canvas on that same path, whatever printer name it is given.
    i.run.printer = [pdf](const std::string&) -> std::unique_ptr<qz::Canvas> {
        return qz::QtCanvas::ForPrinter(pdf.string());
    };
    for (auto _ : state) qz::MostrarArchivo(i.run, i.run.gsNombreArchivo, "IMPRIMIR");
    state.counters["hojas"] = i.run.giTotalPaginas;
    // Read after the loop, so the size is that of the last PDF. `file_size` throws when there is
    // no such file.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}
BENCHMARK(BM_PdfListas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that. The final 1 replaces a value inherited from the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
