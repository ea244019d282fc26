// The preview of a long printout: a markup file of 350 sheets, made of the engine's sheets of a
// saved return with 1,000 rows in every list, read into the preview window's sheets, and the
// same file printed to a PDF file.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/QtCanvas.h"
#include "platform/text/TextFile.h"
#include "printout/Reporte.h"
#include "printout/frmPreview.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "tests/printout/FilasDetalle.h"

namespace {

using qz::test::DesktopGrabador;
using qz::test::Instalacion;

constexpr int kHojas = 350;

// The sheet number of a command line ("...|sheet|"), or -1.
int HojaDe(const std::string& l) {
    // Lines of other kinds carry no sheet number at the end, and the -1 makes Alargar drop them.
    if (!l.starts_with("pPos|") && !l.starts_with("pCuadro|")) return -1;
    // The line ends in a bar, so the search for the bar before the number starts one character
    // earlier. For "pPos|a|12|" the bars are at 6 and 9, and the text between them gives 12.
    const std::size_t fin = l.size() - 1, inicio = l.rfind('|', fin - 1);
    return std::stoi(l.substr(inicio + 1, fin - inicio - 1));
}

// The engine's sheets repeated, numbered on, up to `hojas` sheets.
std::vector<std::string> Alargar(const std::vector<std::string>& motor, int hojas) {
    std::vector<std::vector<std::string>> porHoja;
    for (const std::string& l : motor) {
        const int h = HojaDe(l);
        if (h < 0) continue;
        // Sheets may first appear in any order, so the list grows to the highest number met. A
        // number that is skipped stays as an empty sheet.
        if (static_cast<int>(porHoja.size()) <= h) porHoja.resize(static_cast<std::size_t>(h) + 1);
        // Cuts the old sheet number but keeps the bar before it: "pPos|a|12|" becomes "pPos|a|",
        // ready for the new number.
        porHoja[static_cast<std::size_t>(h)].push_back(l.substr(0, l.rfind('|', l.size() - 2) + 1));
    }
    std::vector<std::string> r{"<!font!>Courier New<!/font!>"};
    // The engine's sheets are used in rotation. With 12 of them, sheet 12 repeats the content of
    // sheet 0 but is numbered 12. The break goes before every sheet except the first, so 350
    // sheets have 349 breaks.
    for (int h = 0; h < hojas; ++h) {
        if (h > 0) r.push_back("pNuevaHoja");
        for (const std::string& l : porHoja[static_cast<std::size_t>(h) % porHoja.size()])
            r.push_back(l + std::to_string(h) + "|");
    }
    r.push_back("<!nHojas!>" + std::to_string(hojas) + "<!/nHojas!>");
    r.push_back("<!Color!>&H00FFFFC0&<!/Color!>");
    return r;
}

// Members are destroyed in reverse order, so the run state goes before the desktop and the
// installation it was prepared with.
struct Preparado {
    Instalacion inst;
    DesktopGrabador desk;
    qz::RunState run;
    bool ok = false;
};

bool Preparar(benchmark::State& state, Preparado& p) {
    if (!qz::test::CorrerInskelUnaVez(state, p.inst)) return false;
    qz::test::PrepararCorrida(p.run, p.inst, p.desk);
    qz::Database& db = *p.run.gdbBase;
    // No detail rows are asked for here, because the loop below fills the ten lists with 1,000
    // rows each.
    qz::test::SembrarDeclaracionGrabada(db, 0);
    for (const char* t : {"F935NODOMIC", "F943DESUSO", "F935PEREXTRA", "F935SOCIOS", "F935MERMAS",
                          "F935DESMEDROS", "F935REGALIAS", "F935ALQUILER", "F935VEHIC", "F951DONAC"})
        qz::test::LlenarFilas(db, t, 1000, {}, qz::test::kRucGrabada);
    p.run.gsRutaRpt = (p.inst.Carpeta() / "RPT").string();
    p.run.gsRuc = qz::test::kRucGrabada;
    p.run.gsRazonSocial = "COMERCIAL LOS ANDES S.A.C.";
    p.run.gsNombreArchivo = "00000001.PRN";
    p.run.gbConAnexos = true;
    // The folder, file name and return data above must be set before this call, which writes the
    // file read just below.
    qz::ImprimeReporte(p.run);
    const auto motor = qz::ReadLines(std::filesystem::path(p.run.gsRutaRpt) / "00000001.PRN");
    if (!motor) {
        state.SkipWithError("the printout wrote no file");
        return false;
    }
    // The long file gets its own name, so the engine's printout stays as it was written.
    qz::WriteLines(std::filesystem::path(p.run.gsRutaRpt) / "00000002.PRN", Alargar(*motor, kHojas));
    return true;
}

void BM_VistaPrevia350Hojas(benchmark::State& state) {
    Preparado p;
    if (!Preparar(state, p)) return;
    for (auto _ : state) {
        // The window is built anew in each iteration, so its construction is part of the measured
        // time.
        qz::frmPreview f(p.run);
        f.sObject = "PresPrevia";
        f.pDesencripta("00000002.PRN", "PresPrevia");
        if (f.iTotalHojas != kHojas) state.SkipWithError("not every sheet was read");
    }
    state.counters["hojas"] = kHojas;
}
BENCHMARK(BM_VistaPrevia350Hojas)->Unit(benchmark::kMillisecond);

void BM_Pdf350Hojas(benchmark::State& state) {
    Preparado p;
    if (!Preparar(state, p)) return;
    const std::string pdf = (std::filesystem::path(p.run.gsRutaRpt) / "00000002.pdf").string();
    // The path is captured by reference, so `pdf` must outlive every call that asks for a printer.
    p.run.printer = [&](const std::string&) -> std::unique_ptr<qz::Canvas> {
        return qz::QtCanvas::ForPdf(pdf);
    };
    for (auto _ : state) {
        // Removing the previous file ensures that the size read after the loop belongs to a file
        // written by the last iteration.
        std::filesystem::remove(pdf);
        qz::frmPreview f(p.run);
        f.pDesencripta("00000002.PRN", "xx");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}
BENCHMARK(BM_Pdf350Hojas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the application object is built, so this must come
    // first. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
