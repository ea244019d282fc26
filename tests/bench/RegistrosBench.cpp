// The vehicles and partners registers over a saved return with 1,000 vehicles and 1,000 partners,
// open in the return form where the return-form opener keeps it: a register opened on a stored
// row through the dispatcher (closed at once), and a new row saved with the refresh of the list
// behind the dialog.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "platform/forms/ScriptedDesktop.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "tests/bench/DeclaracionGrabada.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::test::kRucGrabada;
constexpr int kFilas = 1000;
constexpr int kFilaAbierta = 500;

// Modal shows run the benchmark's scripts; every message box gets its default answer, counted.
class Escritorio : public qz::ScriptedDesktop {
  public:
    int ShowMessage(const qz::MessageBoxRequest& r) override {
        ++mensajes;
        return r.DefaultAnswer();
    }
    int mensajes = 0;
};

constexpr const char* kVehiculo =
    "INSERT INTO F935VEHIC (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, SEMANA, cod_categ, des_placa, "
    "des_marca, anho_adquisic, por_deprec, cNumero) VALUES (6, ?, '2010', '0951', 0, ?, ?, ?, ?, ?, "
    "'000000')";
constexpr const char* kSocio =
    "INSERT INTO F935SOCIOS (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, tipo_socio, tipo_doc_socio, "
    "nro_doc_socio, des_nom_razon, fec_nac_socio, cod_pais, porcentaje, fec_cosnt_socio, cNumero) "
    "VALUES (6, ?, '2010', '0951', ?, ?, ?, ?, ?, ?, ?, ?, '000000')";

const char* Categoria(int i) {
    static const char* const categorias[] = {"A2", "A3", "A4"};
    return categorias[i % 3];
}
std::string Placa(int i) {
    return "PLC-" + std::to_string(100000 + i);
}
std::string Documento(int i) {
    return std::to_string(40000000 + i);
}

// The saved return with kFilas vehicles and partners, open in its form in run.gfrmDeclaracion.
struct Declaracion {
    explicit Declaracion(benchmark::State& state) {
        if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
        qz::test::PrepararCorrida(run, inst, desk);
        qz::Database& db = *run.gdbBase;
        qz::test::SembrarDeclaracionGrabada(db, 0);
        const qz::Value nacimiento(*qz::FechaDeCaja("15/03/1970")),
            constitucion(*qz::FechaDeCaja("01/02/2001"));
        qz::Transaction tr(db);
        for (int i = 0; i < kFilas; ++i) {
            db.Execute(kVehiculo, {kRucGrabada, Categoria(i), Placa(i), "TOYOTA COROLLA", "2005", "40.00"});
            db.Execute(kSocio, {kRucGrabada, "01", 1, Documento(i), "PEREZ ROJAS JUAN " + std::to_string(i),
                                nacimiento, "", "0.1", constitucion});
        }
        tr.Commit();
        qz::RegistrarDetalles(run);
        qz::ConectarMensajesUtil(run);

        auto f = std::make_unique<qz::Frm937>(run);
        f->iAccion = 1;
        f->sRuc = kRucGrabada;
        f->sRazon = "COMERCIAL LOS ANDES S.A.C.";
        f->AttachDesktop(&desk);
        f->Load();
        forma = f.get();
        run.gfrmDeclaracion = std::move(f);
        if (!forma->IsLoaded() || qz::Frm937::FilasLista(forma->dtaVehiculos) != kFilas ||
            qz::Frm937::FilasLista(forma->dtaSocios) != kFilas) {
            state.SkipWithError("the return did not open with its vehicles and partners");
            forma = nullptr;
            return;
        }
        desk.mensajes = 0;
    }
    ~Declaracion() {
        if (forma) {
            forma->AlgunCambio = false;
            forma->Unload();
        }
        run.gfrmDeclaracion.reset();
    }

    // The register of `clase` opened as the lists open it; `script` runs while it is shown.
    template <class F>
    bool Abrir(const char* clase, int accion, const std::vector<qz::Value>& claves,
               std::function<void(F&)> script) {
        bool abierto = false;
        desk.OnModal<F>([&](F& f) {
            abierto = true;
            script(f);
        });
        qz::AbrirDetalle(run, kRucGrabada, static_cast<std::int16_t>(accion), clase, "", "", false, "",
                         claves);
        return abierto;
    }

    long Filas(const char* tabla) {
        return run.gdbBase
            ->Scalar(std::string("SELECT count(*) FROM ") + tabla + " WHERE DOC_ID_D = ?", {kRucGrabada})
            .ToLong();
    }

    qz::test::Instalacion inst;
    Escritorio desk;
    qz::RunState run;
    qz::Frm937* forma = nullptr;
};

// Closes a register at once, without the question.
template <class F>
void Cerrar(F& f) {
    f.bCambio = false;
    f.Unload();
}

void BM_AbrirVehiculoGuardado(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool cargado = true;
    for (auto _ : state)
        d.Abrir<qz::frmDetVehiculos>("frmDetVehiculos", 2, {Categoria(kFilaAbierta), Placa(kFilaAbierta)},
                                     [&](qz::frmDetVehiculos& f) {
                                         cargado = cargado && f.txtPlaca.Text.get() == Placa(kFilaAbierta) &&
                                                   !f.txtPlaca.Enabled.get();
                                         Cerrar(f);
                                     });
    if (!cargado || d.desk.mensajes != 0) state.SkipWithError("the stored vehicle did not load");
}
BENCHMARK(BM_AbrirVehiculoGuardado)->Unit(benchmark::kMillisecond);

void BM_AbrirSocioGuardado(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool cargado = true;
    for (auto _ : state)
        d.Abrir<qz::frmDetalleSocios>(
            "frmDetalleSocios", 2, {"01", qz::Value(1), Documento(kFilaAbierta)},
            [&](qz::frmDetalleSocios& f) {
                cargado = cargado &&
                          f.TxtAccion(10).Text.get() == "PEREZ ROJAS JUAN " + std::to_string(kFilaAbierta) &&
                          f.MaskEdBox1.Text.get() == "15/03/1970" && !f.txtNumDoc.Enabled.get();
                Cerrar(f);
            });
    if (!cargado || d.desk.mensajes != 0) state.SkipWithError("the stored partner did not load");
}
BENCHMARK(BM_AbrirSocioGuardado)->Unit(benchmark::kMillisecond);

// The save button of a new vehicle typed in the open dialog: the duplicate test, the row written,
// the list behind read again, the inputs cleared. The row is removed afterwards, untimed.
void BM_GrabarVehiculoNuevo(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool listado = true;
    int n = 0;
    for (auto _ : state) {
        const std::string placa = "NEW-" + std::to_string(++n);
        d.Abrir<qz::frmDetVehiculos>("frmDetVehiculos", 1, {"", ""}, [&](qz::frmDetVehiculos& f) {
            f.optCategVeh(1).UserClick();
            f.txtPlaca.UserType(placa);
            f.txtMarca.UserType("NISSAN");
            f.MkeAnho.UserType("2008");
            f.txtSaldo.UserType("12.5");
            const auto desde = std::chrono::steady_clock::now();
            f.cmdAccion(0).UserClick();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
            listado = listado && qz::Frm937::FilasLista(d.forma->dtaVehiculos) == kFilas + 1 &&
                      f.txtPlaca.Text.get().empty();
            Cerrar(f);
        });
        d.run.gdbBase->Execute("DELETE FROM TMPF935VEHIC WHERE des_placa = ?", {placa});
    }
    if (!listado || d.desk.mensajes != 0) state.SkipWithError("the new vehicle was not listed");
}
BENCHMARK(BM_GrabarVehiculoNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same for a new partner: the partners list behind read again, and, holding 49 rows or more,
// the dialog closed.
void BM_GrabarSocioNuevo(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool listado = true;
    int n = 0;
    for (auto _ : state) {
        const std::string documento = std::to_string(70000000 + ++n);
        d.Abrir<qz::frmDetalleSocios>("frmDetalleSocios", 1, {"", "", ""}, [&](qz::frmDetalleSocios& f) {
            f.cboTipoSocio240.UserSelectItem(0);  // "01"
            for (int i = 0; i < f.CmbTipDoc245.ListCount(); ++i)
                if (f.CmbTipDoc245.List(i).substr(0, 2) == "01") f.CmbTipDoc245.UserSelectItem(i);
            f.txtNumDoc.UserType(documento);
            f.TxtAccion(10).UserType("ROJAS PEREZ ANA");
            f.MaskEdBox1.UserType("20071975");
            f.TxtValor(265).UserType("0.5");
            f.MaskEdBox2.UserType("01022005");
            const auto desde = std::chrono::steady_clock::now();
            f.cmdAccion(0).UserClick();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
            listado = listado && qz::Frm937::FilasLista(d.forma->dtaSocios) == kFilas + 1 && !f.IsLoaded();
            if (f.IsLoaded()) Cerrar(f);
        });
        d.run.gdbBase->Execute("DELETE FROM TMPF935SOCIOS WHERE nro_doc_socio = ?", {documento});
    }
    if (!listado || d.desk.mensajes != 0) state.SkipWithError("the new partner was not listed");
}
BENCHMARK(BM_GrabarSocioNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
