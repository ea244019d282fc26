// Dorvane, the main declaration program: the main window on a desktop of its own, until one
// of its exits ends the run.
#include <iostream>
#include <memory>
#include <optional>

#include "declarations/FrmContAbrir.h"
#include "declarations/FrmContAbrirEnv.h"
#include "declarations/FrmTipPrnR.h"
#include "details/RegistrarDetalles.h"
#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "platform/system/SingleInstance.h"
#include "printout/Reporte.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "shell/RunState.h"

int main() {
    // Windows on the display; without one, messages are lines on standard error.
    std::unique_ptr<qz::Desktop> desktop = qz::MakeWindowlessDesktop(std::cerr);
    auto* ventanas = dynamic_cast<qz::QtDesktop*>(desktop.get());
    if (ventanas) ventanas->SetApplicationTitle("Dorvane");

    qz::RunState& run = qz::App();
    run.desktop = desktop.get();
    qz::RegistrarForma<qz::Frm937>(run, "Frm937");
    qz::RegistrarForma<qz::FrmContAbrir>(run, qz::kFrmContAbrir);
    qz::RegistrarForma<qz::FrmContAbrirEnv>(run, qz::kFrmContAbrirEnv);
    qz::RegistrarForma<qz::FrmTipPrnR>(run, "FrmTipPrnR");
    qz::RegistrarForma<qz::frmImpxPag>(run, qz::kFrmImpxPag);
    qz::RegistrarForma<qz::frmPreview>(run, "frmPreview");
    qz::RegistrarDetalles(run);
    run.imprimeReporte = [](qz::RunState& r, const qz::NombrarReporte& n) {
        return qz::ImprimeReporte(r, n);
    };
    // The default printer; without one, a PDF file in the report folder named after the file
    // printed.
    run.printer = [&run](const std::string& impreso) -> std::unique_ptr<qz::Canvas> {
        return qz::QtCanvas::ForPrinter(qz::ArchivoPdf(run.gsRutaRpt, impreso));
    };

    // The lock of this copy, held until the process ends.
    std::optional<qz::SingleInstance> instancia;
    qz::EntornoArranque entorno;
    entorno.instanciaPrevia = [&instancia] {
        instancia.emplace("dorvane", qz::ProgramFolder());
        return instancia->PrevInstance();
    };

    int estado = 1;
    if (std::unique_ptr<qz::MDIFrm> principal = qz::Main(run, entorno)) {
        if (ventanas) {
            estado = ventanas->Run(*principal);
        } else {
            std::cerr << "dorvane: no display to show the main window on\n";
        }
    }

    // Everything that lives on the desktop goes before it.
    run.gfrmDeclaracion.reset();
    run.gdbBase.reset();
    run.goUtil.reset();
    run.desktop = nullptr;
    return estado;
}
