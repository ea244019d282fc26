// The trial balance over the installed chart: the working table seeded with plan 2 (every
// account but its result account, with the saved amounts laid over), the tab's totals and result
// boxes over every account with amounts, the per-account form opened on those accounts, the
// import of a 10,000-line file and the trial-balance text file of every account of plan 2.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/forms/ScriptedDesktop.h"
#include "platform/text/TextFile.h"
#include "returnform/Frm937.h"
#include "shell/RunState.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/TotalesBalance.h"
#include "trialbalance/frmDetalleBalance.h"
#include "trialbalance/frmTransferencia.h"

namespace {

// An installation with the working trial balance of plan 2, every account holding amounts.
struct Balance {
    // Each step needs the one before: the installed database, the run opened on it, the plan, then
    // the seeded rows. Every early return has already marked the benchmark as skipped and leaves
    // listo false, so a benchmark must test listo before it touches run.gdbBase.
    explicit Balance(benchmark::State& state) {
        if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
        qz::test::PrepararCorrida(run, inst, desk);
        run.gsPlanCuentas = "2";
        if (!qz::SembrarBalance(run, "2", std::nullopt)) {
            state.SkipWithError("the trial balance was not seeded");
            return;
        }
        // The amounts agree with each other: 1234567890 less 987654321 is 246913569, the figure
        // used for both the debit balance and the balance-sheet column.
        run.gdbBase->Execute(
            "UPDATE TMPF945BALANCE SET saldos_ini_d = '1234567890', mov_ejerci_h = '987654321', "
            "suma_mayor_d = '1234567890', suma_mayor_h = '987654321', saldo_deudor = '246913569', "
            "cuenta_bal_a = '246913569'");
        // Counted once here, as the number of accounts that the form benchmark later expects to
        // find listed.
        cuentas = run.gdbBase->Scalar("SELECT count(*) FROM TMPF945BALANCE").ToLong();
        // A chart this small would make the times meaningless, so the benchmarks refuse to run on
        // it.
        listo = cuentas > 1000;
        if (!listo) state.SkipWithError("plan 2 has too few accounts");
    }

    // Members are destroyed in reverse order, so the run goes before the desktop and the
    // installation it was prepared with.
    qz::test::Instalacion inst;
    qz::ScriptedDesktop desk;
    qz::RunState run;
    long cuentas = 0;
    bool listo = false;
};

void BM_SembrarPlan2(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    // The table already holds the rows seeded by Balance, so each pass times a seeding over a
    // filled table.
    for (auto _ : state)
        if (!qz::SembrarBalance(b.run, "2", std::nullopt)) state.SkipWithError("the seeding failed");
    state.counters["cuentas"] = static_cast<double>(b.cuentas);
}
BENCHMARK(BM_SembrarPlan2)->Unit(benchmark::kMillisecond);

void BM_TotalesDelBalance(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    for (auto _ : state) {
        // Zeroed on each pass, so that no sums carry over from the pass before.
        qz::TotalesDeBalance totales{};
        qz::TotalesBalance(*b.run.gdbBase, totales);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(qz::ResultadoDeTotales(totales));
    }
}
BENCHMARK(BM_TotalesDelBalance)->Unit(benchmark::kMillisecond);

void BM_AbrirDetalleBalance(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    b.run.gsCuentaBalance = "10";
    bool bien = true;
    for (auto _ : state) {
        // A new form on each pass puts construction, loading and unloading all inside the time.
        qz::frmDetalleBalance d(b.run);
        d.AttachDesktop(&b.desk);
        d.Load();
        bien = bien && d.nCuentas == b.cuentas;
        d.Unload();
    }
    if (!bien) state.SkipWithError("the form did not list every account");
}
BENCHMARK(BM_AbrirDetalleBalance)->Unit(benchmark::kMillisecond);

// 10,000 lines over the accounts of plan 2, every line accepted, imported into the seeded chart.
void BM_ImportarDiezMilLineas(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    namespace fs = std::filesystem;
    // The process id keeps the folders of two runs at the same time apart.
    const fs::path carpeta = fs::temp_directory_path() / ("qz-bench-balance-" + std::to_string(::getpid()));
    fs::create_directories(carpeta / "RPT");
    b.run.gsRuc = "20501122336";
    b.run.gsRutaRpt = (carpeta / "RPT").string() + "/";
    {
        // Binary mode keeps the CR LF endings as written. The enclosing block closes the file, and
        // so flushes it, before the import reads it.
        std::ofstream out(carpeta / ("0951" + b.run.gsRuc + "2010.TXT"), std::ios::binary);
        qz::Recordset rs = b.run.gdbBase->OpenRecordset(
            "SELECT codigo, indica FROM F945BALCUEN WHERE formulario = '0951' AND plan = '2' AND indica IN "
            "('1', "
            "'2') ORDER BY codigo");
        std::vector<std::string> lineas;
        // Accounts with indica "1" fill all six amounts, while those with "2" leave the first two
        // blank and start at the third.
        for (; !rs.Eof(); rs.MoveNext())
            lineas.push_back(rs[0].Text() +
                             (rs[1].Text() == "1" ? "|1500|20|300000|4000|50|6|" : "|||1250|300|7|80|"));
        for (int i = 0; i < 10000; ++i) out << lineas[static_cast<std::size_t>(i) % lineas.size()] << "\r\n";
    }
    long transferidos = 0;
    for (auto _ : state) {
        qz::frmTransferencia t(b.run);
        t.sDirectorio = carpeta.string();
        transferidos = t.Transferencia().transferidos;
    }
    // Removed before the check, so the folder goes even when the count is wrong.
    fs::remove_all(carpeta);
    if (transferidos != 10000) state.SkipWithError("not every line was imported");
    state.counters["lineas"] = 10000;
}
BENCHMARK(BM_ImportarDiezMilLineas)->Unit(benchmark::kMillisecond);

// The trial-balance text file of the 1,275 accounts of plan 2, the result account included.
void BM_ArchivoDelBalance(benchmark::State& state) {
    Balance b(state);
    if (!b.listo) return;
    // This seeding replaces the one made by Balance, so the amounts have to be laid over the rows
    // again below.
    if (!qz::SembrarBalanceImportacion(b.run)) return state.SkipWithError("the chart was not seeded");
    b.run.gdbBase->Execute(
        "UPDATE TMPF945BALANCE SET saldos_ini_d = '1234567890', mov_ejerci_h = '987654321', "
        "suma_mayor_d = '1234567890', suma_mayor_h = '987654321', saldo_deudor = '246913569', "
        "cuenta_bal_a = '246913569'");
    const std::filesystem::path archivo =
        std::filesystem::temp_directory_path() / ("qz-bench-KRM0951_" + std::to_string(::getpid()) + ".txt");
    // The form is never loaded here; its two writers are called directly, once sRuc is set.
    qz::Frm937 f(b.run);
    f.sRuc = "20501122336";
    for (auto _ : state) {
        qz::TextFileWriter salida(archivo);
        f.ArchivoCab935(salida);
        f.ArchivoDet935(salida);
        // Closing inside the loop counts the end of the writing in the time.
        salida.Close();
    }
    // Counted again because b.cuentas dates from the first seeding, which leaves the result
    // account out.
    state.counters["cuentas"] =
        static_cast<double>(b.run.gdbBase->Scalar("SELECT count(*) FROM TMPF945BALANCE").ToLong());
    std::filesystem::remove(archivo);
}
BENCHMARK(BM_ArchivoDelBalance)->Unit(benchmark::kMillisecond);

}  // namespace
