// Benchmark helpers for the registers: a saved return open in its form where the return-form
// opener keeps it, a register opened through the dispatcher as the lists open it, and the
// opening of a stored row timed to its close.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/ScriptedDesktop.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace qz::test {

// Modal shows run the benchmark's scripts; every message box gets its default answer, counted.
class EscritorioRegistros : public ScriptedDesktop {
  public:
    int ShowMessage(const MessageBoxRequest& r) override {
        ++mensajes;
        return r.DefaultAnswer();
    }
    int mensajes = 0;
};

// The saved return of kRucGrabada with the rows `sembrar` adds, open in its form in
// run.gfrmDeclaracion. `forma` is null, the benchmark skipped, when the form did not open or
// `completa` does not hold for it.
struct DeclaracionRegistros {
    DeclaracionRegistros(benchmark::State& state, const std::function<void(Database&)>& sembrar,
                         const std::function<bool(Frm937&)>& completa) {
        if (!CorrerInskelUnaVez(state, inst)) return;
        PrepararCorrida(run, inst, desk);
        Database& db = *run.gdbBase;
        SembrarDeclaracionGrabada(db, 0);
        Transaction tr(db);
        sembrar(db);
        tr.Commit();
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);

        auto f = std::make_unique<Frm937>(run);
        f->iAccion = 1;
        f->sRuc = kRucGrabada;
        f->sRazon = "COMERCIAL LOS ANDES S.A.C.";
        f->AttachDesktop(&desk);
        f->Load();
        forma = f.get();
        run.gfrmDeclaracion = std::move(f);
        if (!forma->IsLoaded() || !completa(*forma)) {
            state.SkipWithError("the return did not open with its lists");
            forma = nullptr;
            return;
        }
        desk.mensajes = 0;
    }
    ~DeclaracionRegistros() {
        if (forma) {
            forma->AlgunCambio = false;
            forma->Unload();
        }
        run.gfrmDeclaracion.reset();
    }
    DeclaracionRegistros(const DeclaracionRegistros&) = delete;
    DeclaracionRegistros& operator=(const DeclaracionRegistros&) = delete;

    // The register of `clase` opened as the lists open it; `script` runs while it is shown.
    template <class F>
    bool Abrir(const char* clase, int accion, const std::vector<Value>& claves,
               std::function<void(F&)> script) {
        bool abierto = false;
        desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        AbrirDetalle(run, kRucGrabada, static_cast<std::int16_t>(accion), clase, "", "", false, "", claves);
        return abierto;
    }

    Instalacion inst;
    EscritorioRegistros desk;
    RunState run;
    Frm937* forma = nullptr;
};

// Closes a register at once, without the question.
inline void Cerrar(RegistroDetalle& f) {
    f.bCambio = false;
    f.Unload();
}

// Opening the register of `clase` on the stored row of `claves`, timed to its close; `cargado`
// tells that the row's inputs were filled.
template <class F>
void AbrirGuardado(benchmark::State& state, DeclaracionRegistros& d, const char* clase,
                   const std::vector<Value>& claves, std::function<bool(const F&)> cargado) {
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state)
        bien = d.Abrir<F>(clase, 2, claves, [&](F& f) {
            bien = bien && cargado(f);
            Cerrar(f);
        }) && bien;
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the stored row did not load");
}

// The save button of a new row entered by `llenar` (the n-th) in the dialog opened for new rows
// with `claves`, timed: the rules, the duplicate tests, the row written, the inputs cleared. The
// row, found by `donde` ("TABLE WHERE ...") with the values `fila`(n), must be stored once; it is
// removed afterwards, untimed.
template <class F>
void GrabarNuevo(benchmark::State& state, DeclaracionRegistros& d, const char* clase,
                 const std::vector<Value>& claves, const std::string& donde, std::function<Params(int)> fila,
                 std::function<void(F&, int)> llenar, std::function<CommandButton&(F&)> grabar) {
    if (!d.forma) return;
    bool grabado = true;
    int n = 0;
    for (auto _ : state) {
        ++n;
        d.Abrir<F>(clase, 1, claves, [&](F& f) {
            llenar(f, n);
            const auto desde = std::chrono::steady_clock::now();
            grabar(f).UserClick();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
            grabado = grabado && f.IsLoaded() && !f.bCambio &&
                      d.run.gdbBase->Scalar("SELECT count(*) FROM " + donde, fila(n)).ToLong() == 1;
            Cerrar(f);
        });
        d.run.gdbBase->Execute("DELETE FROM " + donde, fila(n));
    }
    if (!grabado || d.desk.mensajes != 0) state.SkipWithError("the new row was not stored");
}

}  // namespace qz::test
