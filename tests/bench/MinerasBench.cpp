// The mining concession annex: one amount typed into input 8 of a filled concession until its
// cascade ends (every computed input written again, down to the final balances), and the opening
// of a stored concession timed to its close.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "details/annexes/frmDetalleMineras.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::frmDetalleMineras;

using qz::test::kRucGrabada;

// A saved return with a filled concession in the working table.
struct DeclaracionMineras : qz::test::DeclaracionRegistros {
    // `Sembrar` runs before the return is loaded and `Completa` after it, so the first writes the
    // permanent table and the second looks at the working one.
    explicit DeclaracionMineras(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        // Drops the concessions the seeded return may hold, since `Completa` accepts exactly one.
        db.Execute("DELETE FROM F941MINERIA");
        qz::Params p;
        p.emplace_back(kRucGrabada);
        // The amounts agree with each other, deductions mostly stored as negatives: 500000 −
        // 200000 + 1000 + 500 − 1000 = 300500; less 5000 is 295500; 30% of it is 88650; less 1000
        // and 20000 is 67650; less the 500 of mto_pagos_itan is 67150, the balance the benchmarks
        // look at.
        db.Execute(
            "INSERT INTO F941MINERIA (tip_doc_d, doc_id_d, periodo, formulario, nro_anexo, nro_concesion, "
            "des_activ_rel, fec_firma_conv, fec_vigen_conv, num_plazo_dura, mto_tot_activo, mto_tot_pasivo, "
            "mto_tot_patrim, mto_vtas_netas, mto_cost_vntas, mto_otros_ingr, mto_rei_positi, mto_otros_gast, "
            "mto_res_utilid, mto_res_perdid, mto_tot_renta, mto_tot_perdida, mto_per_ejer_a, "
            "mto_rta_neta_im, "
            "tasa_imp_renta, mto_imp_renta, mto_crd_sd_dev, mto_pag_cuenta, mto_sub_total, mto_pagos_itan, "
            "mto_sld_itan_na, mto_sld_fa_fis, mto_sld_fa_con, mto_act_saldo, ind_sistema, cnumero) "
            "VALUES (6, ?, '2010', '0951', 1, 'C1', 'MINA DEL SUR', NULL, NULL, '12', '1000', "
            "'400', '600', '500000', '-200000', '1000', '500', '-1000', '300500', '0', '300500', '0', "
            "'-5000', "
            "'295500', '30.00', '88650', '-1000', '-20000', '67650', '500', '0', '67150', '0', '100', 'B', "
            "'000000')",
            p);
    }
    // Proves that loading the return brought the concession into the working table, from which the
    // annex is opened.
    static bool Completa(qz::Frm937& f) {
        return f.Run().gdbBase->Scalar("SELECT COUNT(*) FROM TMPF941MINERIA").ToLong() == 1;
    }
};

void BM_MineraMontoTecleadoHastaElSaldo(benchmark::State& state) {
    DeclaracionMineras d(state);
    if (!d.forma) return;
    bool bien = true;
    // The whole timing loop runs inside one showing of the annex, so opening and closing it stay
    // out of the figures.
    d.Abrir<frmDetalleMineras>("frmDetalleMineras", 2, {"1", "C1", "1", false}, [&](frmDetalleMineras& f) {
        qz::TextBox& ventas = f.txtValor(8);
        // The input takes the focus once, before the loop, and keeps it for all the keystrokes.
        ventas.UserFocus();
        long n = 0;
        for (auto _ : state) {
            ++n;
            const auto desde = std::chrono::steady_clock::now();
            // Odd iterations type a digit and even ones press Backspace, so the amount does not
            // grow longer with the number of iterations. Both kinds of edit enter the average.
            if (n % 2)
                bien = ventas.UserType("1") && bien;
            else
                ventas.UserKey(qz::vbKeyBack);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
        }
        bien = bien && f.txtValor(34).Text.get() != "67150";
        // Clears the change flag before unloading, so the edited annex closes without asking, and
        // no message is counted below.
        qz::test::Cerrar(f);
    });
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the cascade did not run");
}
// Manual time makes the benchmark report the seconds given to `SetIterationTime`, which cover the
// keystroke alone.
BENCHMARK(BM_MineraMontoTecleadoHastaElSaldo)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MineraGuardadaAbierta(benchmark::State& state) {
    DeclaracionMineras d(state);
    qz::test::AbrirGuardado<frmDetalleMineras>(
        state, d, "frmDetalleMineras", {"1", "C1", "1", false}, [](const frmDetalleMineras& f) {
            // Both values come from the stored row: 67150 is its mto_sld_fa_fis, and the selected
            // option goes with its ind_sistema.
            return f.txtValor(34).Text.get() == "67150" && f.optSistema(1).Value.get();
        });
}
BENCHMARK(BM_MineraGuardadaAbierta)->Unit(benchmark::kMillisecond);

}  // namespace
