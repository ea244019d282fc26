// The vehicles and partners registers over a saved return with 1,000 vehicles and 1,000 partners,
// open in the return form where the return-form opener keeps it: a register opened on a stored
// row through the dispatcher (closed at once), and a new row saved with the refresh of the list
// behind the dialog.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;
constexpr int kFilas = 1000;
constexpr int kFilaAbierta = 500;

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

// The saved return with kFilas vehicles and partners, open in its form.
struct Declaracion : qz::test::DeclaracionRegistros {
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        const qz::Value nacimiento(*qz::FechaDeCaja("15/03/1970")),
            constitucion(*qz::FechaDeCaja("01/02/2001"));
        for (int i = 0; i < kFilas; ++i) {
            db.Execute(kVehiculo, {kRucGrabada, Categoria(i), Placa(i), "TOYOTA COROLLA", "2005", "40.00"});
            db.Execute(kSocio, {kRucGrabada, "01", 1, Documento(i), "PEREZ ROJAS JUAN " + std::to_string(i),
                                nacimiento, "", "0.1", constitucion});
        }
    }
    static bool Completa(qz::Frm937& f) {
        return qz::Frm937::FilasLista(f.dtaVehiculos) == kFilas &&
               qz::Frm937::FilasLista(f.dtaSocios) == kFilas;
    }
};

using qz::test::Cerrar;

void BM_AbrirVehiculoGuardado(benchmark::State& state) {
    Declaracion d(state);
    qz::test::AbrirGuardado<qz::frmDetVehiculos>(
        state, d, "frmDetVehiculos", {Categoria(kFilaAbierta), Placa(kFilaAbierta)},
        [](const qz::frmDetVehiculos& f) {
            return f.txtPlaca.Text.get() == Placa(kFilaAbierta) && !f.txtPlaca.Enabled.get();
        });
}
BENCHMARK(BM_AbrirVehiculoGuardado)->Unit(benchmark::kMillisecond);

void BM_AbrirSocioGuardado(benchmark::State& state) {
    Declaracion d(state);
    qz::test::AbrirGuardado<qz::frmDetalleSocios>(
        state, d, "frmDetalleSocios", {"01", qz::Value(1), Documento(kFilaAbierta)},
        [](const qz::frmDetalleSocios& f) {
            return f.TxtAccion(10).Text.get() == "PEREZ ROJAS JUAN " + std::to_string(kFilaAbierta) &&
                   f.MaskEdBox1.Text.get() == "15/03/1970" && !f.txtNumDoc.Enabled.get();
        });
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
