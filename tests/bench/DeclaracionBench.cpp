// Opening a saved return in the return form: every box stored and 1,000 rows in each detail
// table with a working copy.
#include <benchmark/benchmark.h>

#include "returnform/Frm937.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::test::DesktopGrabador;
using qz::test::Instalacion;

void BM_AbrirDeclaracionGrabada(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    state.counters["filas"] = static_cast<double>(qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 1000));

    for (auto _ : state) {
        qz::Frm937 f(run);
        f.iAccion = 1;
        f.sRuc = qz::test::kRucGrabada;
        f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
        f.AttachDesktop(&desk);
        f.Load();
        if (!f.IsLoaded()) state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_AbrirDeclaracionGrabada)->Unit(benchmark::kMillisecond);

// One keystroke into box 461 of a saved return with every box filled (plan 1), until the chain
// of boxes that follow it ends: a digit, then Backspace, in turn.
void BM_TeclaCasilla461(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 10);
    qz::Frm937 f(run);
    f.iAccion = 1;
    f.sRuc = qz::test::kRucGrabada;
    f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
    desk.ShowModeless(f);
    if (!f.IsLoaded() || !f.OptPlan(1).Value.get()) {
        state.SkipWithError("the return did not open under plan 1");
        return;
    }
    f.SSTab1.Tab = 1;
    f.SSTab3.Tab = 2;
    qz::TextBox& caja = f.txtValor(461);
    if (!caja.UserFocus()) {
        state.SkipWithError("box 461 cannot take the focus");
        return;
    }
    long escrituras = 0;  // box texts changed along the chain
    for (qz::TextBox* t : f.txtValor.Elements())
        t->Subscribe([&](qz::Control&, std::string_view p) { escrituras += p == "Text"; });
    bool digito = true;
    for (auto _ : state) {
        caja.UserKey(digito ? '5' : qz::vbKeyBack);
        digito = !digito;
    }
    state.counters["cajas"] =
        benchmark::Counter(static_cast<double>(escrituras), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TeclaCasilla461)->Unit(benchmark::kMillisecond);

// Saving that return from the form: every box, the answers that copy the detail tables (not a
// rectification, donations, the trial balance) and the 1,000 working rows per table that the
// load brought back. Mining and hydrocarbons are answered No: their annex numbers stop at 255,
// so 1,000 annexes would be refused; their tables are emptied for the return instead.
void BM_GrabarDeclaracion(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    state.counters["filas"] = static_cast<double>(qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 1000));

    qz::Frm937 f(run);
    f.iAccion = 1;
    f.sRuc = qz::test::kRucGrabada;
    f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
    f.AttachDesktop(&desk);
    f.Load();
    if (!f.IsLoaded()) {
        state.SkipWithError("the load failed");
        return;
    }
    f.OptRectifica(0).Value = true;
    f.OptITF(0).Value = true;
    f.OptMineria(0).Value = true;
    f.OptHidrocarburos(0).Value = true;
    f.OptDonaciones(1).Value = true;
    f.txtValor(227).Enabled = true;
    f.txtValor(227).Text = "1000";
    f.OptActEco(1).Value = true;
    f.txtValor(208).Text = "";  // every box holds 1000: no accountant's number to refuse
    for (auto _ : state) {
        f.CmdGrabar_Click();
        const std::string ultimo = desk.mensajes.empty() ? std::string() : desk.mensajes.back().text;
        if (f.bErrorGrabacion || ultimo.find("fue grabada") == std::string::npos) {
            state.SkipWithError(("the save did not end: " + ultimo).c_str());
            break;
        }
    }
    long guardadas = 0;
    for (const char* t : qz::test::kTablasDetalle)
        guardadas += run.gdbBase->Scalar("SELECT count(*) FROM " + std::string(t)).ToLong();
    state.counters["guardadas"] = static_cast<double>(guardadas);
}
BENCHMARK(BM_GrabarDeclaracion)->Unit(benchmark::kMillisecond);

}  // namespace
