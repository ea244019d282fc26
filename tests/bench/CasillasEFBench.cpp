// The financial-statement box details: the import of a box file of 10,000 lines (half new
// documents, half refused, so the report runs to some 120 sheets), with the counters' repaints
// counted against the time taken; and the box list opened over 1,000 documents of a saved return,
// timed from the opening to its Salir with the rows, type names and total.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmImportarCasEF.h"
#include "platform/text/TextFile.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "tests/bench/RegistroBench.h"

namespace {

namespace fs = std::filesystem;
using qz::test::kRucGrabada;

// Keep this even: the checks below expect exactly half the lines accepted and half refused.
constexpr int kLineas = 10000;
constexpr int kFilas = 1000;

// Line `i`: even lines are new documents, odd ones fail the three-unit rule.
std::string Linea(int i) {
    const std::string n = std::to_string(i);
    return "7|P" + n + "|1|PEREZ " + n + "||ANA|" + "|" + (i % 2 == 0 ? "20000" : "100") + "|";
}

void BM_ImportarCasillaEF10000(benchmark::State& state) {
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
    // The name joins the form number, the taxpayer number and the box. The file must exist before
    // the form is pointed at its folder.
    qz::WriteLines(carpeta / ("0951" + std::string(kRucGrabada) + "301.TXT"), lineas);

    qz::frmImportarCasEF f(run);
    f.sRuc = kRucGrabada;
    f.sCasilla = "301";
    f.AttachDesktop(&desk);
    f.Load();
    f.DirDirectorio.Path = carpeta.string();
    // Exactly one listed file shows that the form recognised the name, so the import has something
    // to read.
    if (f.flFiles.ListCount() != 1) {
        state.SkipWithError("the file is not listed");
        return;
    }
    double segundos = 0;
    long repintados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the documents of the pass before would still be stored, and the even lines
        // would no longer be new. The SPOOL rows and the files in the report folder are cleared
        // too, all outside the time.
        run.gdbBase->Execute("DELETE FROM TMPF935CASEF");
        run.gdbBase->Execute("DELETE FROM SPOOL");
        for (const auto& e : fs::directory_iterator(run.gsRutaRpt)) fs::remove(e.path());
        state.ResumeTiming();
        // A clock of its own, because the repaint rate needs the seconds spent within the
        // benchmark's code; steady_clock never runs backwards.
        const auto inicio = std::chrono::steady_clock::now();
        if (!f.ImportarArchivo()) state.SkipWithError("the import failed");
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        repintados += f.repintados;
    }
    // With 10,000 lines both captions must begin with 5000, followed by two spaces. They show the
    // last pass.
    if (f.lblTransferidos.Caption.get() != std::to_string(kLineas / 2) + "  Registros Adicionados." ||
        f.lblRechazados.Caption.get() != std::to_string(kLineas / 2) + "  Registros Rechazados.")
        state.SkipWithError(
            ("unexpected counts: " + f.lblTransferidos.Caption.get() + ", " + f.lblRechazados.Caption.get())
                .c_str());
    // At most ten a second, plus the last one.
    state.counters["repintados_por_s"] = segundos > 0 ? repintados / segundos : 0;
    // The count of the last import alone, while the rate above uses the sum over all passes.
    state.counters["repintados"] = static_cast<double>(f.repintados);
    // The limit is ten per second of total import time plus two per pass: three passes taking 1.25
    // seconds allow 12 + 6 = 18 repaints.
    if (repintados > static_cast<long>(segundos * 10) + static_cast<long>(state.iterations()) * 2)
        state.SkipWithError("the counters were repainted more than ten times a second");
}
BENCHMARK(BM_ImportarCasillaEF10000)->Unit(benchmark::kMillisecond);

struct Declaracion : qz::test::DeclaracionRegistros {
    // The first callback leaves the saved database alone; the rows go straight into the working
    // table through the second one, which receives the return form.
    explicit Declaracion(benchmark::State& state)
        : DeclaracionRegistros(
              state, [](qz::Database&) {}, Sembrar) {}

    static bool Sembrar(qz::Frm937& f) {
        qz::Database& db = *f.Run().gdbBase;
        // One transaction for all the rows, as SQLite would otherwise commit each insert
        // separately.
        qz::Transaction tr(db);
        for (int i = 0; i < kFilas; ++i)
            db.Execute(
                "INSERT INTO TMPF935CASEF (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, semana, casilla, "
                "tipo_doc, "
                "nro_doc, tipo_des, des_nom_razon, des_razon, saldo, cNumero) VALUES (6, ?, '2010', '0951', "
                "0, "
                "'301', ?, ?, '0', ?, ?, ?, '000000')",
                {kRucGrabada, qz::Value(static_cast<std::int64_t>(i % 2 == 0 ? 6 : 7)),
                 "N" + std::to_string(i), "EMPRESA " + std::to_string(i), "EMPRESA",
                 std::to_string(20000 + i)});
        tr.Commit();
        return true;
    }
};

void BM_AbrirListaCasillaEF(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state) {
        // Reset on each pass, so a list that never opens counts as a failure.
        bool abierta = false;
        // Registered before AbrirDetalle, because the handler has to be in place when the modal
        // form appears.
        d.desk.OnModal("frmAsisCasillasEF", [&](qz::Form& f) {
            auto& l = dynamic_cast<qz::frmAsisCasillasEF&>(f);
            // The balances run from 20000 to 20999, so the total is 1000 * 20000 + 999 * 1000 / 2
            // = 20,499,500.
            abierta = l.grdDetalleCasilla.RowCount() == kFilas && l.txtTotal.Text.get() == "20,499,500";
            l.cmdAccion(3).UserClick();
        });
        qz::AbrirDetalle(d.run, kRucGrabada, 1, "frasiscasillasef", "", "", false, "",
                         {qz::Value("301"), qz::Value("Clientes")});
        bien = bien && abierta;
    }
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the list did not show its rows and total");
}
BENCHMARK(BM_AbrirListaCasillaEF)->Unit(benchmark::kMillisecond);

}  // namespace
