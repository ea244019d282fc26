// The partners import of a file of 10,000 lines, nearly all of them refused (each for its own
// reasons), so that the whole file is read: the form check, the lines checked, the few valid
// partners written and the error report of some 300 pages written and registered. The preview
// is not registered: the report is only written.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "details/registers/frmImportarSocios.h"
#include "platform/text/TextFile.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLineas = 10000;
constexpr int kValidas = 10;

// Line `i` of the file: the first kValidas are new partners, the others fail one rule or more.
std::string Linea(int i) {
    const std::string n = std::to_string(i);
    const std::string dni = std::to_string(40000000 + i);
    if (i < kValidas) return "1|1|" + dni + "|Socio número " + n + "|15/03/1970||5|01/02/2001|";
    switch (i % 6) {
        case 0:
            return "1|1|" + dni.substr(1) + "|Persona " + n + "|01/01/1970||50|01/01/2000|";
        case 1:
            return "5|1|" + dni + "|Nombre " + n + "|01/01/1970||50|01/01/2000|";
        case 2:
            return "1|1|" + dni + "|Ñandú " + n + "|01/01/1970||150|01/01/2000|";
        case 3:
            return "1|1|" + dni + "|Nombre " + n + "|01/01/2009||12.345|01/01/2000|";
        case 4:
            return "3|7|P" + n + "|Extranjero " + n + "|||10||";
        default:
            return "4|6|" + dni + "||31/02/1970|999|abc|01/01/1899|";
    }
}

void BM_ImportarSocios10000(benchmark::State& state) {
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    qz::test::DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
    fs::create_directories(run.gsRutaRpt);
    const fs::path carpeta = inst.Carpeta() / "entrada";
    fs::create_directories(carpeta);
    std::vector<std::string> lineas;
    for (int i = 0; i < kLineas; ++i) lineas.push_back(Linea(i));
    qz::WriteLines(carpeta / ("0951" + std::string(qz::test::kRucGrabada) + "SOCIOS.TXT"), lineas);

    qz::frmImportarSocios f(run);
    f.sRuc = qz::test::kRucGrabada;
    f.sRegActuales = "0";
    f.AttachDesktop(&desk);
    f.Load();
    f.DirDirectorio.Path = carpeta.string();
    if (f.flFiles.ListCount() != 1) {
        state.SkipWithError("the file is not listed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        run.gdbBase->Execute("DELETE FROM TMPF935SOCIOS");
        run.gdbBase->Execute("DELETE FROM SPOOL");
        for (const auto& e : fs::directory_iterator(run.gsRutaRpt)) fs::remove(e.path());
        f.sRegActuales = "0";
        state.ResumeTiming();
        if (!f.ImportarArchivo()) state.SkipWithError("the import failed");
    }
    if (f.lblTransferidos.Caption.get() != std::to_string(kValidas) + "  Registros Adicionados." ||
        f.lblRechazados.Caption.get() != std::to_string(kLineas - kValidas) + "  Registros Rechazados." ||
        !desk.mensajes.empty())
        state.SkipWithError(("unexpected counts or messages: " + f.lblTransferidos.Caption.get() + ", " +
                             f.lblRechazados.Caption.get())
                                .c_str());
    state.counters["lineas"] = kLineas;
}
BENCHMARK(BM_ImportarSocios10000)->Unit(benchmark::kMillisecond);

}  // namespace
