// The box 131 assistant over a saved return with 16 months of every assistant kind, open in the
// return form where the return-form opener keeps it: opened through the dispatcher as box 131
// opens it, and accepted (the kind "9" months deleted and written again in one transaction).
#include <benchmark/benchmark.h>

#include <string>

#include "common/Casillas.h"
#include "details/annexes/AsistenteLote.h"
#include "details/assistants/AsistenteMensual.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;

constexpr const char* kMes =
    "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, saluti, tipo_asist, factor, "
    "cNumero) "
    "VALUES (6, ?, '2010', '0951', ?, ?, ?, 1, '000000')";

struct Declaracion : qz::test::DeclaracionRegistros {
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        db.Execute("DELETE FROM ACTA");
        for (const qz::MesesAsistente& m : qz::kMesesAsistentes)
            for (int i = 1; i <= 16; ++i)
                db.Execute(kMes, {kRucGrabada, qz::PeriodoPago("2010", i), std::to_string(1000 * i),
                                  std::string(m.tipo)});
    }
    static bool Completa(qz::Frm937& f) {
        return f.Run().gdbBase->Scalar("SELECT COUNT(*) FROM TMPACTA").ToLong() == 64;
    }
};

void BM_Asistente131AbiertoYAceptado(benchmark::State& state) {
    Declaracion d(state);
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state) {
        d.desk.OnModal<qz::AsistenteMensual>([&](qz::AsistenteMensual& f) {
            bien = bien && f.TxtUtilSaldo(16).Text.get() == "16,000";
            f.CmdGrabar.UserClick();
            bien = bien && !f.IsLoaded();
        });
        const qz::Value v = qz::AbrirDetalle(d.run, kRucGrabada, 1, "frmAnexo131", "", "131", false, "");
        bien = bien && v.ToDouble() == 1000.0 * (3 + 16) * 14 / 2;
    }
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the months did not load or were not stored");
}
BENCHMARK(BM_Asistente131AbiertoYAceptado)->Unit(benchmark::kMillisecond);

// The additions assistant of one lot of a saved return with 255 lots, each with its additions
// row: opened as the lot annex opens it, and accepted (the lot's row found and written again).
struct DeclaracionLotes : qz::test::DeclaracionRegistros {
    explicit DeclaracionLotes(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        db.Execute("DELETE FROM F943ADMINH");
        for (int i = 1; i <= 255; ++i) {
            qz::Params p;
            p.emplace_back(kRucGrabada);
            p.emplace_back(static_cast<std::int64_t>(i));
            p.emplace_back("LOTE-" + std::to_string(i));
            db.Execute(
                "INSERT INTO F943ADMINH (tip_doc_d, doc_id_d, periodo, formulario, nro_anexo, num_conc_lote, "
                "mto_adicion_1, mto_adicion_28, mto_adicion_tot, cnumero) "
                "VALUES (6, ?, '2010', '0951', ?, ?, '1000', '250', '1250', '000000')",
                p);
        }
    }
    static bool Completa(qz::Frm937& f) {
        return f.Run().gdbBase->Scalar("SELECT COUNT(*) FROM TMPF943ADMINH").ToLong() == 255;
    }
};

void BM_AdicionesLoteAbiertoYAceptado(benchmark::State& state) {
    DeclaracionLotes d(state);
    if (!d.forma) return;
    bool bien = true;
    for (auto _ : state) {
        d.desk.OnModal<qz::DetAdicionesMH>([&](qz::DetAdicionesMH& f) {
            bien = bien && f.TxtTotal.Text.get() == "1,250";
            f.CmdGrabar.UserClick();
            bien = bien && !f.IsLoaded();
        });
        const qz::Value v = qz::AbrirDetalle(d.run, kRucGrabada, 1, "DetAdicionesMH", "", "", false, "",
                                             {qz::Value("128"), qz::Value("LOTE-128"), qz::Value("H")});
        bien = bien && v.Text() == "1250";
    }
    if (!bien || d.desk.mensajes != 0) state.SkipWithError("the lot's row did not load or was not stored");
}
BENCHMARK(BM_AdicionesLoteAbiertoYAceptado)->Unit(benchmark::kMillisecond);

}  // namespace
