// A click on the mining annex list of a saved return with 255 concessions, each carrying an REI
// amount: Modificar opens a stand-in annex form, then the list is read again, its totals and
// box 142 worked out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

// The mining annex form with the members the dispatcher sets; it closes at once.
class MineraVacia : public qz::FormaPublica {
  public:
    explicit MineraVacia(qz::RunState&) : qz::FormaPublica("frmDetalleMineras") {
        Publicar("sRuc", sRuc);
        Publicar("iAccion", iAccion);
        Publicar("bHistorico", bHistorico);
        Publicar("sCorrel", sCorrel);
        Publicar("sNumAnexo", sNumAnexo);
        Publicar("sNumConcesion", sNumConcesion);
        Publicar("bActivaRei", bActivaRei);
        Publicar("bSinConvenio", bSinConvenio);
    }
    std::string sRuc, sCorrel, sNumAnexo, sNumConcesion;
    std::int16_t iAccion = 0;
    bool bHistorico = false, bActivaRei = false, bSinConvenio = false;
};

void BM_ClickMineria255(benchmark::State& state) {
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    qz::test::DesktopGrabador desk;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 10);
    run.gdbBase->Execute("DELETE FROM F941MINERIA");
    qz::test::LlenarTablaDetalle(*run.gdbBase, "F941MINERIA", 255);
    qz::RegistrarForma<MineraVacia>(run, "frmDetalleMineras");

    qz::Frm937 f(run);
    f.iAccion = 1;
    f.sRuc = qz::test::kRucGrabada;
    f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
    f.AttachDesktop(&desk);
    f.Load();
    if (!f.IsLoaded() || qz::Frm937::FilasLista(f.dtaMineria) != 255) {
        state.SkipWithError("the return did not open with 255 concessions");
        return;
    }
    f.grdMineria.SetRow(200);
    for (auto _ : state) f.cmdMineria(1).OnClick();
    if (!run.gbCargando || f.txtValor(142).Text.get().empty()) state.SkipWithError("box 142 not worked out");
    state.counters["concesiones"] = static_cast<double>(qz::Frm937::FilasLista(f.dtaMineria));
}
BENCHMARK(BM_ClickMineria255)->Unit(benchmark::kMillisecond);

}  // namespace
