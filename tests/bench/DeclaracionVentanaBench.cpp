// The return form of a saved return with 1,000 rows in each detail table, in the real window
// (Qt's offscreen platform): opening it, and a list read again while the window shows; the
// rentals list read again with and without the window.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::Frm937;
using qz::QtDesktop;

// Lets the window lay out and paint.
void Pintar() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A message box shown meanwhile is answered with its default button.
void ResponderMensajes() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
                b->click();
    });
    timer->start();
}

// An installation with the saved return, and Dorvane's run state on the Qt desktop.
struct Grabada {
    qz::test::Instalacion inst;
    QtDesktop qt;
    qz::RunState run;
    bool ok = false;

    explicit Grabada(benchmark::State& state) {
        if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
        qz::test::PrepararCorrida(run, inst, qt);
        state.counters["filas"] =
            static_cast<double>(qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 1000));
        ok = true;
    }
    std::unique_ptr<Frm937> Mostrar() {
        auto f = std::make_unique<Frm937>(run);
        f->iAccion = 1;
        f->sRuc = qz::test::kRucGrabada;
        f->sRazon = "COMERCIAL LOS ANDES S.A.C.";
        qt.ShowModeless(*f);
        Pintar();
        return f;
    }
};

void BM_VentanaDeclaracionGrabada(benchmark::State& state) {
    Grabada g(state);
    if (!g.ok) return;
    for (auto _ : state) {
        auto f = g.Mostrar();
        if (!f->IsLoaded() || !g.qt.WindowOf(*f)) state.SkipWithError("the window did not show");
        state.PauseTiming();
        f.reset();
        Pintar();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VentanaDeclaracionGrabada)->Unit(benchmark::kMillisecond);

// The partners' list read again, on its tab (shown) or with another tab in front.
void BM_RefrescarLista(benchmark::State& state) {
    Grabada g(state);
    if (!g.ok) return;
    auto f = g.Mostrar();
    if (state.range(0)) {
        f->SSTab1.Tab = 5;
        f->SSTab4.Tab = 5;
        Pintar();
    }
    for (auto _ : state) {
        f->dtaSocios.Refresh();
        Pintar();
    }
    state.counters["filas_lista"] = f->grdPricipalesSocios.RowCount();
}
BENCHMARK(BM_RefrescarLista)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rentals list of 1,000 rows read again as its buttons do after a click; range(0): 0
// without a window, 1 in the window on the rentals tab.
void BM_RefrescarAlquileres(benchmark::State& state) {
    const bool ventana = state.range(0) != 0;
    qz::test::Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    qz::test::DesktopGrabador grabador;
    qz::QtDesktop qt;
    qz::Desktop& desk = ventana ? static_cast<qz::Desktop&>(qt) : grabador;
    qz::RunState run;
    qz::test::PrepararCorrida(run, inst, desk);
    qz::test::SembrarDeclaracionGrabada(*run.gdbBase, 1000);

    auto f = std::make_unique<qz::Frm937>(run);
    f->iAccion = 1;
    f->sRuc = qz::test::kRucGrabada;
    f->sRazon = "COMERCIAL LOS ANDES S.A.C.";
    desk.ShowModeless(*f);
    if (!f->IsLoaded()) {
        state.SkipWithError("the return did not open");
        return;
    }
    if (ventana) {
        Pintar();
        f->SSTab1.Tab = 5;
        f->SSTab4.Tab = 6;
        Pintar();
        if (f->SSTab1.Tab != 5 || f->SSTab4.Tab != 6 || !qt.WidgetOf(f->grdAlquileres)->isVisible()) {
            state.SkipWithError("the rentals tab did not come in front");
            return;
        }
    }
    for (auto _ : state) {
        f->RefrescarLista(f->dtaAlquileres);
        if (ventana) Pintar();
    }
    state.counters["filas_lista"] = f->grdAlquileres.RowCount();
    if (f->grdAlquileres.RowCount() != 1000) state.SkipWithError("the list does not hold 1,000 rows");
    f.reset();
    if (ventana) Pintar();
}
BENCHMARK(BM_RefrescarAlquileres)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ResponderMensajes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
