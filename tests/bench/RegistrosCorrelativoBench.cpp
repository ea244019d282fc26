// The impairment, extraordinary losses and financial operations registers over a saved return
// with 1,000 rows in each of their tables (operations: 1,000 of each kind), open in the return
// form where the return-form opener keeps it: a register opened on a stored row through the
// dispatcher (closed at once), and a new row saved by the save button of the open dialog, the
// next correlative over those rows included.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "details/registers/frmDetalleDesmedros.h"
#include "details/registers/frmOperacFinancieras.h"
#include "details/registers/frmPerdidasExtraord.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;
// Also the highest correlative in each table, since `Sembrar` numbers its rows from 1. A new row
// is therefore expected to get 1001.
constexpr int kFilas = 1000;
// A row in the middle of the table. It has to lie between 1 and kFilas, and the expected names,
// numbers and amounts are derived from it.
constexpr int kFilaAbierta = 500;

// Document type, document number and court are the same in every row. The opening benchmark
// repeats them in its keys, so they have to be changed together.
constexpr const char* kDesmedro =
    "INSERT INTO F935DESMEDROS (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, num_corr_desm, ind_destruccion, "
    "tip_documento, num_documento, des_ape_nom, id_juzg_paz, fec_com_zevora, fec_destruccion, mto_desmedro, "
    "cNumero) VALUES (6, ?, '2010', '0951', ?, 1, 6, '20604455660', ?, '1', ?, ?, ?, '000000')";
// The amount bound last goes to mto_del_comet, while mto_caso_fort stays empty. The check on the
// opened form reads it back from `txtvalor(1)`.
constexpr const char* kPerdida =
    "INSERT INTO F935PEREXTRA (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, num_corr_perd, fec_perd_extra, "
    "ind_perd_cub, ind_hech_inut, ind_hech_delic, fec_res_judic, ind_ident_juz, mto_caso_fort, "
    "mto_del_comet, "
    "cNumero) VALUES (6, ?, '2010', '0951', ?, ?, '1', '0', '1', ?, '2', '', ?, '000000')";
// ind_tipo_oper comes before the correlative, and both are bound, because the two kinds are
// numbered separately.
constexpr const char* kOperacion =
    "INSERT INTO F943OPERFIN (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, ind_tipo_oper, correl_cont, "
    "ind_plazo, "
    "tip_documento, num_documento, des_nom_razon, fec_ini_contrato, fec_fin_contrato, cNumero) "
    "VALUES (6, ?, '2010', '0951', ?, ?, '0', 1, ?, ?, ?, ?, '000000')";

// Used both to write the rows and to check the opened forms, so the two cannot drift apart. The
// number in the name tells which row was loaded.
std::string Nombre(int i) {
    return "PEREZ ROJAS JUAN " + std::to_string(i);
}
// `texto` must be a date that `FechaDeCaja` can read, day first, because its result is
// dereferenced directly.
qz::Value Fecha(std::string_view texto) {
    return qz::Value(*qz::FechaDeCaja(texto));
}

// The saved return with kFilas rows in each table, open in its form.
struct Declaracion : qz::test::DeclaracionRegistros {
    // `Sembrar` fills the permanent tables before the return is loaded, and `Completa` then counts
    // what its lists show.
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        // Starts at 1 and leaves no gaps, so row i has correlative i and the next free number is
        // kFilas + 1.
        for (int i = 1; i <= kFilas; ++i) {
            db.Execute(kDesmedro, {kRucGrabada, i, Nombre(i), Fecha("01/12/2010"), Fecha("20/12/2010"),
                                   std::to_string(1500 + i)});
            db.Execute(kPerdida,
                       {kRucGrabada, i, Fecha("15/03/2010"), Fecha("20/12/2010"), std::to_string(300 + i)});
            // Each correlative is written once for each kind with the same document and name,
            // 2,000 rows in all. Only the kind tells operation 500 of one list from operation 500
            // of the other.
            for (int tipo : {1, 2})
                db.Execute(kOperacion, {kRucGrabada, tipo, i, std::to_string(40000000 + i), Nombre(i),
                                        Fecha("01/03/2005"), Fecha("28/02/2012")});
        }
    }
    static bool Completa(qz::Frm937& f) {
        // The two kinds of operation appear in separate lists, each expected to hold 1,000 rows
        // and not 2,000. One short list is enough to leave `forma` null and skip the benchmark.
        return qz::Frm937::FilasLista(f.dtaDesmedros) == kFilas &&
               qz::Frm937::FilasLista(f.dtaPerdidasExtraord) == kFilas &&
               qz::Frm937::FilasLista(f.dtaOperAdministradas) == kFilas &&
               qz::Frm937::FilasLista(f.dtaAdministradorOper) == kFilas;
    }
};

template <class F>
void AbrirGuardado(benchmark::State& state, const char* clase, const std::vector<qz::Value>& claves,
                   std::function<bool(const F&)> cargado) {
    // Building the return takes place before the helper starts its timing loop. If it fails,
    // `forma` is null and the helper returns at once.
    Declaracion d(state);
    qz::test::AbrirGuardado<F>(state, d, clase, claves, std::move(cargado));
}

// A new row saved takes correlative kFilas + 1, and is removed by it afterwards.
template <class F>
void GrabarNuevo(benchmark::State& state, const char* clase, const std::vector<qz::Value>& claves,
                 const std::string& donde, std::function<void(F&, int)> llenar) {
    Declaracion d(state);
    // The iteration number is ignored: the helper deletes the row after each save, so each new one
    // gets 1001 again. The same value serves to count the row and to delete it, so a save under
    // another correlative is found zero times and reported as not stored. The button lambda spells
    // out its reference return type, as a deduced one would be a copy.
    qz::test::GrabarNuevo<F>(
        state, d, clase, claves, donde, [](int) { return qz::Params{qz::Value(kFilas + 1)}; },
        std::move(llenar), [](F& f) -> qz::CommandButton& { return f.CmdGrabar; });
}

// ---- opening a stored row ------------------------------------------------------------------

void BM_AbrirDesmedroGuardado(benchmark::State& state) {
    // Keys in order: destruction indicator, document type, document number, court and correlative.
    // The first four are equal in all the seeded rows, so the correlative alone picks out row 500.
    AbrirGuardado<qz::frmDetalleDesmedros>(
        state, "frmDetalleDesmedros",
        {qz::Value(1), qz::Value(6), "20604455660", "1", qz::Value(kFilaAbierta)},
        [](const qz::frmDetalleDesmedros& f) {
            // The name ends in 500 only for the row asked for. The disabled document input shows
            // that the form opened on an existing row and not as a new one.
            return f.txtNombres.Text.get() == Nombre(kFilaAbierta) &&
                   f.mkeFecDestrucc.Text.get() == "20/12/2010" && !f.txtNumDoc.Enabled.get();
        });
}
// Without manual time, the figure covers the whole iteration: dispatch, loading the row, the
// checks and closing.
BENCHMARK(BM_AbrirDesmedroGuardado)->Unit(benchmark::kMillisecond);

void BM_AbrirPerdidaGuardada(benchmark::State& state) {
    AbrirGuardado<qz::frmPerdidasExtraord>(
        state, "frmPerdidasExtraord", {qz::Value(kFilaAbierta)}, [](const qz::frmPerdidasExtraord& f) {
            // Row 500 was stored with 300 + 500, so the input must read 800. The judicial date is
            // equal in all rows and shows only that dates are loaded.
            return f.txtvalor(1).Text.get() == std::to_string(300 + kFilaAbierta) &&
                   f.mkeFecResolJudic.Text.get() == "20/12/2010";
        });
}
BENCHMARK(BM_AbrirPerdidaGuardada)->Unit(benchmark::kMillisecond);

void BM_AbrirOperacionGuardada(benchmark::State& state) {
    // Keys in order: kind, correlative, document type and document number. For row 500 the number
    // is 40000500, which the row of kind 1 shares, so the leading 2 matters.
    AbrirGuardado<qz::frmOperacFinancieras>(
        state, "frmOperacFinancieras",
        {qz::Value(2), qz::Value(kFilaAbierta), qz::Value(1), std::to_string(40000000 + kFilaAbierta)},
        [](const qz::frmOperacFinancieras& f) {
            return f.txtDesNomRazon.Text.get() == Nombre(kFilaAbierta) &&
                   f.mkeFecFinContrato.Text.get() == "28/02/2012" && !f.txtNumDoc.Enabled.get();
        });
}
BENCHMARK(BM_AbrirOperacionGuardada)->Unit(benchmark::kMillisecond);

// ---- saving a new row ----------------------------------------------------------------------

void BM_GrabarDesmedroNuevo(benchmark::State& state) {
    // A new row has no keys yet, so five blanks take the places of the five keys used to open a
    // stored one.
    GrabarNuevo<qz::frmDetalleDesmedros>(state, "frmDetalleDesmedros", {"", "", "", "", ""},
                                         "TMPF935DESMEDROS WHERE num_corr_desm = ?",
                                         [](qz::frmDetalleDesmedros& f, int) {
                                             // Fixes the form's current date before any date is
                                             // typed, so the result does not depend on the day the
                                             // benchmark is run. Both dates typed below fall
                                             // before it.
                                             f.hoy = [] { return qz::Date{2011, 1, 31}; };
                                             f.cboDestruccionEfectuada.UserSelectItem(1);
                                             f.txtJuzgado.UserType("JUZGADO DE PAZ 3");
                                             // Only the digits are typed, day first: 01122010 is
                                             // 01/12/2010. The destruction date that follows is
                                             // two weeks later.
                                             f.mkeFecComZevora.UserType("01122010");
                                             f.mkeFecDestrucc.UserType("15122010");
                                             // Last input before the save. The helper starts its
                                             // clock after this function returns, so none of the
                                             // typing is timed.
                                             f.txtImporteDesmedro.UserType("4200");
                                         });
}
BENCHMARK(BM_GrabarDesmedroNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GrabarPerdidaNueva(benchmark::State& state) {
    GrabarNuevo<qz::frmPerdidasExtraord>(state, "frmPerdidasExtraord", {""},
                                         "TMPF935PEREXTRA WHERE num_corr_perd = ?",
                                         [](qz::frmPerdidasExtraord& f, int) {
                                             f.mkePerdidaExtraord.UserType("15032010");
                                             // The options are clicked as a user would, so their
                                             // handlers run before the amount is entered.
                                             f.OptPerdidaExtraorIndem(0).UserClick();
                                             f.OptPerdExtraorHInutil(1).UserClick();
                                             // The new loss puts its amount in `txtvalor(0)`,
                                             // whereas the seeded rows show theirs in
                                             // `txtvalor(1)`.
                                             f.txtvalor(0).UserType("1800");
                                         });
}
BENCHMARK(BM_GrabarPerdidaNueva)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GrabarOperacionNueva(benchmark::State& state) {
    // The kind is given even for a new row, as it decides which numbering applies. The condition
    // needs only the correlative: the seeded rows of both kinds end at 1000, so 1001 matches just
    // the row saved here.
    GrabarNuevo<qz::frmOperacFinancieras>(state, "frmOperacFinancieras", {qz::Value(2), "", "", ""},
                                          "TMPF943OPERFIN WHERE correl_cont = ?",
                                          [](qz::frmOperacFinancieras& f, int) {
                                              // Finds the document type by the code at the start
                                              // of its text, so the benchmark does not depend on
                                              // the order of the items.
                                              for (int i = 0; i < f.cboTipoDoc.ListCount(); ++i)
                                                  if (qz::Trim(qz::Left(f.cboTipoDoc.List(i), 2)) == "01")
                                                      f.cboTipoDoc.UserSelectItem(i);
                                              // Lies outside the seeded documents, 40000001 to
                                              // 40001000, so the new operation does not repeat one
                                              // of them.
                                              f.txtNumDoc.UserType("70000001");
                                              f.txtDesNomRazon.UserType("ROJAS PEREZ ANA");
                                              f.mkeFecContrato.UserType("01022006");
                                              // The duration is chosen by option, and no end date
                                              // is typed after it.
                                              f.optPlazoDuracion(1).UserClick();
                                          });
}
// Manual time again: the figure is the click on the save button alone, without opening the dialog,
// filling it in or deleting the row.
BENCHMARK(BM_GrabarOperacionNueva)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
