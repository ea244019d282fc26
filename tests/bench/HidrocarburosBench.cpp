// The hydrocarbon lot annex: one amount typed into box 8 of a filled lot until its chain ends
// (the results, the taxable income and the tax written again), and the opening of a stored lot
// timed to its close.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "details/annexes/frmDetalleHidrocarburos.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::frmDetalleHidrocarburos;

using qz::test::kRucGrabada;

// A saved return with a filled lot in the working table.
struct DeclaracionLote : qz::test::DeclaracionRegistros {
    // Sembrar and Completa are static, so they can be handed to the base constructor before this
    // object is complete.
    explicit DeclaracionLote(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        // Completa accepts exactly one working row, so any other stored lot is removed first.
        db.Execute("DELETE FROM F941HIDROCAR");
        qz::Params p;
        p.emplace_back(kRucGrabada);
        // The amounts agree, so the chain starts from a consistent lot: 1000 - 400 = 600 for the
        // balance, 500000 - 200000 + 1000 - 1000 = 300000 for the result, and 30% of that is the
        // 90000 of tax. Cost and other expenses are stored negative.
        db.Execute(
            "INSERT INTO F941HIDROCAR (tip_doc_d, doc_id_d, periodo, formulario, nro_anexo, nro_lote, "
            "des_activ_rel, fec_firma_conv, fec_vigen_conv, num_plazo_dura, mto_tot_activo, mto_tot_pasivo, "
            "mto_tot_patrim, mto_vtas_netas, mto_cost_vntas, mto_otros_ingr, mto_rei_positi, mto_rei_negati, "
            "mto_otros_gast, mto_dis_le_rta, mto_res_utilid, mto_res_perdid, mto_per_ot_cnt, mto_adiciones, "
            "mto_deduccione, mto_tot_renta, mto_tot_perdida, mto_per_ejer_a, mto_inv_amazon, "
            "mto_rta_neta_im, tasa_imp_renta, mto_imp_min_renta, mto_imp_renta, ind_sistema, cnumero) "
            "VALUES (6, ?, '2010', '0951', 1, 'L1', 'LOTE DEL NORTE', NULL, NULL, '10', '1000', '400', "
            "'600', '500000', '-200000', '1000', '0', '0', '-1000', '', '300000', '0', '', '', '', "
            "'300000', '0', '', '', '300000', '30.00', '', '90000', 'B', '000000')",
            p);
    }
    // Counts the working table, not the one Sembrar filled: its single row shows that the lot was
    // copied for editing.
    static bool Completa(qz::Frm937& f) {
        return f.Run().gdbBase->Scalar("SELECT COUNT(*) FROM TMPF941HIDROCAR").ToLong() == 1;
    }
};

void BM_LoteMontoTecleadoHastaElImpuesto(benchmark::State& state) {
    DeclaracionLote d(state);
    if (!d.forma) return;
    bool bien = true;
    // The timing loop runs inside the callback, so one open annex serves all the iterations and
    // its opening is not timed.
    d.Abrir<frmDetalleHidrocarburos>(
        "frmDetalleHidrocarburos", 2, {"1", "L1", "1", "1"}, [&](frmDetalleHidrocarburos& f) {
            qz::TextBox& ventas = f.txtvalor(8);
            const std::string antes = f.txtvalor(27).Text;
            ventas.UserFocus();
            long n = 0;
            for (auto _ : state) {
                ++n;
                const auto desde = std::chrono::steady_clock::now();
                // Odd passes type a digit and even ones press Backspace, so the amount does not
                // grow with the iterations. UserType stands before bien because the short circuit
                // would otherwise skip the key after a failure.
                if (n % 2)
                    bien = ventas.UserType("1") && bien;
                else
                    ventas.UserKey(qz::vbKeyBack);
                state.SetIterationTime(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
            }
            bien = bien && f.txtvalor(27).Text.get() != antes;
            qz::test::Cerrar(f);
        });
    // A message shown on the way also fails the run, even if the keys were accepted.
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the chain did not run");
}
BENCHMARK(BM_LoteMontoTecleadoHastaElImpuesto)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoteGuardadoAbierto(benchmark::State& state) {
    DeclaracionLote d(state);
    // Text in box 27 is taken as the sign that the stored lot reached the form.
    qz::test::AbrirGuardado<frmDetalleHidrocarburos>(
        state, d, "frmDetalleHidrocarburos", {"1", "L1", "1", "1"},
        [](const frmDetalleHidrocarburos& f) { return !f.txtvalor(27).Text.get().empty(); });
}
BENCHMARK(BM_LoteGuardadoAbierto)->Unit(benchmark::kMillisecond);

}  // namespace
