// The cost-movement annex of box 317 over a saved return with its nine classes stored in full,
// open in the return form where the return-form opener keeps it: opened through the dispatcher
// as box 317 opens it and left with Cancelar, and opened and accepted (the box's DET boxes and
// movement rows deleted and written again in one transaction).
#include <benchmark/benchmark.h>

#include <string>

#include "details/fixedassets/FrmAnexo317A.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;

struct Declaracion : qz::test::DeclaracionRegistros {
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {
        run.gsCasillaAnexo = "317";
    }

    static void Sembrar(qz::Database& db) {
        db.Execute("DELETE FROM F935MOV_IME");
        for (int i = 1; i <= 9; ++i)
            db.Execute(
                "INSERT INTO F935MOV_IME (tip_doc_d, doc_id_d, periodo, formulario, semana, casilla, "
                "claseact, "
                "saldoini, AdiCompMej, AdiAportes, AdiCosto, AdiIncMayorVal, AdiIncRevVol, AdiOtras, "
                "RetVentas, "
                "RetOtros, SaldoFin, cnumero) "
                "VALUES (6, ?, '2010', '0951', 0, '317', ?, '9000', '800', '700', '600', '500', '400', "
                "'300', "
                "'-200', '-100', '12000', '000000')",
                {kRucGrabada, std::to_string(i)});
    }
    static bool Completa(qz::Frm937&) { return true; }
};

void Abrir(benchmark::State& state, bool aceptar) {
    Declaracion d(state);
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state) {
        d.desk.OnModal<qz::FrmAnexo317A>([&](qz::FrmAnexo317A& f) {
            bien = bien && f.TxtRetOtros(9).Text.get() == "(100)" && f.TxtTotalCas.Text.get() == "108,000";
            (aceptar ? f.CmdGrabar : f.cmdCerrar).UserClick();
            bien = bien && !f.IsLoaded();
        });
        const qz::Value v = qz::AbrirDetalle(d.run, kRucGrabada, 1, "frmanexo317A", "", "", false, "");
        bien = bien && qz::Val(qz::FormatText(v.Text(), "##########0")) == 108000;
    }
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the rows did not load or were not stored");
}

void BM_Anexo317AbiertoConNueveClases(benchmark::State& state) {
    Abrir(state, false);
}
BENCHMARK(BM_Anexo317AbiertoConNueveClases)->Unit(benchmark::kMillisecond);

void BM_Anexo317AbiertoYAceptado(benchmark::State& state) {
    Abrir(state, true);
}
BENCHMARK(BM_Anexo317AbiertoYAceptado)->Unit(benchmark::kMillisecond);

}  // namespace
