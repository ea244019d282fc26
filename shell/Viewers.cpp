/*
 * One template builds the form, lets an optional step prepare it and shows it modally; what the
 * user chose comes back through the run state.
 */
#include "shell/Viewers.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/forms/Desktop.h"
#include "shell/FrmConsist.h"
#include "shell/FrmConsultas.h"
#include "shell/frmAcercade.h"
#include "shell/frmUbigeo.h"

namespace qz {

namespace {
template <class F>
void Mostrar(RunState& run, const std::function<void(F&)>& preparar = {}) {
    // Tested before the form is built, so a run without a desktop constructs nothing.
    if (!run.desktop) throw std::logic_error("The run has no desktop to show forms on");
    auto forma = std::make_unique<F>(run);
    if (preparar) preparar(*forma);
    run.desktop->ShowModal(*forma);
}
}  // namespace

void MostrarConsultas(RunState& run) {
    Mostrar<FrmConsultas>(run);
}

void MostrarAcercade(RunState& run) {
    Mostrar<frmAcercade>(run);
}

void MostrarUbigeo(RunState& run) {
    // The caption is set between construction and showing, from gsZonaUbigeo as it stands at that
    // moment.
    Mostrar<frmUbigeo>(run, [&run](frmUbigeo& f) { f.Caption = "Ubigeo Zona " + run.gsZonaUbigeo; });
}

void MostrarInconsistencias(RunState& run) {
    Mostrar<FrmConsist>(run);
}

}  // namespace qz
