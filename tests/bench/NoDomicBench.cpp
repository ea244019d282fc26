// The non-domiciled party form over a saved return with 1,000 parties, open in the return form
// on its list: a new party typed into the form opened by the list's Nuevo, timed from Aceptar
// (the duplicate test, the row written with its control code) to the list read again and its
// total worked out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "details/boxlists/frmNoDomic.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;
constexpr int kFilas = 1000;

constexpr const char* kPagado =
    "INSERT INTO F935NODOMIC (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, Semana, tipo_doc, nro_doc, "
    "Beneficiario, cod_pais, direccion, No_retencion, retencion, mto_retenido, cNumero) "
    "VALUES (6, ?, '2010', '0951', 0, ?, ?, ?, ?, ?, ?, '0', '0', '000000')";

struct Declaracion : qz::test::DeclaracionRegistros {
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        for (int i = 0; i < kFilas; ++i)
            db.Execute(kPagado, {kRucGrabada, i % 2 ? "PASAPORTE" : "CE", "P-" + std::to_string(100000 + i),
                                 "BENEFICIARIO " + std::to_string(i), "9249",
                                 "AV. SIEMPRE VIVA " + std::to_string(i), std::to_string(20000 + i)});
    }
    static bool Completa(qz::Frm937& f) {
        f.EnlazarNoDomiciliados();
        return qz::Frm937::FilasLista(f.dtaNoDomiciliados) == kFilas &&
               !f.txtTotalNoSujeto.Text.get().empty();
    }
};

void BM_GrabarNoDomiciliadoNuevo(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    qz::Frm937& lista = *d.forma;
    bool listado = true;
    int n = 0;
    for (auto _ : state) {
        const std::string numero = "NEW" + std::to_string(++n);
        std::chrono::steady_clock::time_point desde;
        bool abierto = false;
        d.desk.OnModal<qz::frmNoDomic>([&](qz::frmNoDomic& f) {
            abierto = true;
            f.txtTipoDoc.UserType("PASAPORTE");
            f.txtNumDoc.UserType(numero);
            f.TxtBeneficiario.UserType("NUEVO BENEFICIARIO");
            f.cboPais.UserSelectItem(0);
            f.txtDireccion.UserType("CALLE 1");
            f.txtSinRetencion.UserType("50000");
            desde = std::chrono::steady_clock::now();
            f.cmdAccion(0).UserClick();
            listado = listado && !f.IsLoaded();
        });
        lista.cmdNoDomic_Click(0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
        listado = listado && abierto && qz::Frm937::FilasLista(lista.dtaNoDomiciliados) == kFilas + 1;
        d.run.gdbBase->Execute("DELETE FROM F935NODOMIC WHERE nro_doc = ?", {numero});
    }
    if (!listado || d.desk.mensajes != 0) state.SkipWithError("the new party was not listed");
}
BENCHMARK(BM_GrabarNoDomiciliadoNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
