// The shrinkage, obsolescence, royalties and rentals registers over a saved return with 1,000
// rows in each of their tables, open in the return form where the return-form opener keeps it:
// a register opened on a stored row through the dispatcher (closed at once), and a new row saved
// by the save button of the open dialog.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "details/registers/frmDetalleAlquileres.h"
#include "details/registers/frmDetalleDesuso.h"
#include "details/registers/frmDetalleMermas.h"
#include "details/registers/frmDetalleRegalias.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/bench/RegistroBench.h"

namespace {

using qz::test::kRucGrabada;
// Completa compares every list with this same count, so the loop that stores the rows and the
// check that they were loaded cannot drift apart.
constexpr int kFilas = 1000;
// The derived values of row 500 are report INF-1500, document 40000500, name "PEREZ ROJAS JUAN
// 500", asset type 1 and rent 1700. It must stay below kFilas, or no stored row would match the
// keys.
constexpr int kFilaAbierta = 500;

// Eight values are bound, in the order Sembrar passes them. The document type is the constant 1,
// so the opening benchmarks pass 1 for that key.
constexpr const char* kMerma =
    "INSERT INTO F935MERMAS (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, ind_inf_tecnico, num_inf_tecnico, "
    "fec_inf_tecnico, tip_documento, num_documento, des_nom_razon, num_colegiatura, mto_merma, cNumero) "
    "VALUES (6, ?, '2010', '0951', ?, ?, ?, 1, ?, ?, ?, ?, '000000')";
// Nine values are bound. Unlike the shrinkage rows, these carry two dates, the report's before the
// document number and the obsolescence date just before the amount.
constexpr const char* kDesuso =
    "INSERT INTO F943DESUSO (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, cod_activo, num_inf_tecnico, "
    "fec_inf_tecnico, tip_documento, num_documento, des_nom_razon, num_colegiatura, fec_desuso, mto_bien, "
    "cNumero) VALUES (6, ?, '2010', '0951', ?, ?, ?, 1, ?, ?, ?, ?, ?, '000000')";
constexpr const char* kRegalia =
    "INSERT INTO F935REGALIAS (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, tip_documento, num_documento, "
    "des_ape_nom, fec_contrato, mto_regalia, cNumero) VALUES (6, ?, '2010', '0951', 1, ?, ?, ?, ?, '000000')";
// The document columns are named tipo_doc and nro_doc here, not tip_documento and num_documento as
// in the other three tables. BM_GrabarAlquilerNuevo has to name nro_doc for the same reason.
constexpr const char* kAlquiler =
    "INSERT INTO F935ALQUILER (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, tipo_doc, nro_doc, des_nom_razon, "
    "mto_alquiler, cNumero) VALUES (6, ?, '2010', '0951', 1, ?, ?, ?, '000000')";

// Eight digits for each row, from 40000000 to 40000999, which keeps the stored rows apart from the
// numbers that Nuevo gives.
std::string Documento(int i) {
    return std::to_string(40000000 + i);
}
std::string Informe(int i) {
    return "INF-" + std::to_string(1000 + i);
}
std::string Nombre(int i) {
    return "PEREZ ROJAS JUAN " + std::to_string(i);
}
// The asset types of catalogue 848 in turn.
std::string Activo(int i) {
    // Codes run from 1 to 5 and start again: row 4 gives 5, row 5 gives 1, and row 500 gives 1.
    return std::to_string(1 + i % 5);
}

// The item of a list whose code is its first two characters (document types), or whose code is
// its last ten (catalogue items); -1 when none.
int ItemTipo(const qz::ComboBox& c, std::string_view codigo) {
    // The code is compared as text after trimming, so "01" matches an item starting with "01" but
    // "1" does not. The first match wins.
    for (int i = 0; i < c.ListCount(); ++i)
        if (qz::Trim(qz::Left(c.List(i), 2)) == codigo) return i;
    return -1;
}
int ItemCodigo(const qz::ComboBox& c, std::string_view codigo) {
    // The last ten characters are trimmed before the comparison, so a code padded with blanks on
    // the left, such as nine blanks and "2", is found as "2".
    for (int i = 0; i < c.ListCount(); ++i)
        if (qz::Trim(qz::Right(c.List(i), 10)) == codigo) return i;
    return -1;
}

// The saved return with kFilas rows in each of the four tables, open in its form.
struct Declaracion : qz::test::DeclaracionRegistros {
    // Both functions are static because they are handed to the base constructor, which runs before
    // this object's own part exists.
    explicit Declaracion(benchmark::State& state) : DeclaracionRegistros(state, Sembrar, Completa) {}

    static void Sembrar(qz::Database& db) {
        // The dates are bound as date values, while the dialogs are checked against their text,
        // such as "10/05/2010". A change here must be repeated in the checks and in the contract
        // date key of BM_AbrirRegaliaGuardada.
        const qz::Value informe(*qz::FechaDeCaja("10/05/2010")), desuso(*qz::FechaDeCaja("01/06/2010")),
            contrato(*qz::FechaDeCaja("15/03/2005"));
        for (int i = 0; i < kFilas; ++i) {
            // Even rows get indicator 1 and a CIP number, odd rows indicator 2 and an empty one.
            // Row 500 is even, so it is stored with 1 and CIP-500.
            db.Execute(kMerma, {kRucGrabada, 1 + i % 2, Informe(i), informe, Documento(i), Nombre(i),
                                i % 2 ? "" : "CIP-" + std::to_string(i), std::to_string(1500 + i)});
            // The first value after the taxpayer number is the asset type, where the shrinkage row
            // has its indicator. The amounts start at a different base in each table, so row 500
            // has 3000 here and 2000 there.
            db.Execute(kDesuso, {kRucGrabada, Activo(i), Informe(i), informe, Documento(i), Nombre(i),
                                 "CIP-" + std::to_string(i), desuso, std::to_string(2500 + i)});
            db.Execute(kRegalia, {kRucGrabada, Documento(i), Nombre(i), contrato, std::to_string(3500 + i)});
            db.Execute(kAlquiler, {kRucGrabada, Documento(i), Nombre(i), std::to_string(1200 + i)});
        }
    }
    // Counts the rows shown by the form's four lists, not those in the tables, so a list that
    // loaded only part of its rows makes the answer false.
    static bool Completa(qz::Frm937& f) {
        return qz::Frm937::FilasLista(f.dtaMermas) == kFilas &&
               qz::Frm937::FilasLista(f.dtaDesuso) == kFilas &&
               qz::Frm937::FilasLista(f.dtaRegalias) == kFilas &&
               qz::Frm937::FilasLista(f.dtaAlquileres) == kFilas;
    }
};

template <class F>
void AbrirGuardado(benchmark::State& state, const char* clase, const std::vector<qz::Value>& claves,
                   std::function<bool(const F&)> cargado) {
    // The return is built before the shared helper receives the state. The library may call a
    // benchmark function several times while it settles the iteration count, and each call builds
    // the return again.
    Declaracion d(state);
    qz::test::AbrirGuardado<F>(state, d, clase, claves, std::move(cargado));
}

// Numbers start at 70000000, so for n from 0 up they never meet a stored document, and deleting by
// this number cannot take one of the seeded rows.
std::string Nuevo(int n) {
    return std::to_string(70000000 + n);
}

// The save button of a new row entered by `llenar` (the n-th, of document number Nuevo(n)),
// timed; the row is removed afterwards from `tabla` by its number in `columna`.
template <class F>
void GrabarNuevo(benchmark::State& state, const char* clase, int claves, std::string_view tabla,
                 std::string_view columna, std::function<void(F&, int)> llenar,
                 std::function<qz::CommandButton&(F&)> grabar) {
    Declaracion d(state);
    // `claves` is how many key values the dialog is opened with, and must equal the count in the
    // form's opening benchmark: 4 for shrinkage and obsolescence, 3 for royalties, 2 for rentals.
    // Table and column are joined into the condition as text; only the document number is bound.
    qz::test::GrabarNuevo<F>(
        state, d, clase, std::vector<qz::Value>(claves, qz::Value("")),
        std::string(tabla) + " WHERE " + std::string(columna) + " = ?",
        [](int n) { return qz::Params{qz::Value(Nuevo(n))}; }, std::move(llenar), std::move(grabar));
}

// ---- opening a stored row ------------------------------------------------------------------

void BM_AbrirMermaGuardada(benchmark::State& state) {
    // The form type is written out because it cannot be deduced from a lambda passed as a
    // std::function. The keys are indicator 1, INF-1500, document type 1 and 40000500, in that
    // order.
    AbrirGuardado<qz::frmDetalleMermas>(
        state, "frmDetalleMermas",
        {qz::Value(1 + kFilaAbierta % 2), Informe(kFilaAbierta), qz::Value(1), Documento(kFilaAbierta)},
        [](const qz::frmDetalleMermas& f) {
            // The name proves that the right row was found, the date that its fields were filled,
            // and the disabled document number that the dialog opened on a stored row.
            return f.txtDesNomRazon.Text.get() == Nombre(kFilaAbierta) &&
                   f.mkeFecInfTecnico.Text.get() == "10/05/2010" && !f.txtNumDoc.Enabled.get();
        });
}
BENCHMARK(BM_AbrirMermaGuardada)->Unit(benchmark::kMillisecond);

void BM_AbrirDesusoGuardado(benchmark::State& state) {
    // The first key is the asset type, "1" for row 500, in the place where the shrinkage register
    // takes its indicator.
    AbrirGuardado<qz::frmDetalleDesuso>(
        state, "frmDetalleDesuso",
        {Activo(kFilaAbierta), Informe(kFilaAbierta), qz::Value(1), Documento(kFilaAbierta)},
        [](const qz::frmDetalleDesuso& f) {
            return f.txtDesNomRazon.Text.get() == Nombre(kFilaAbierta) &&
                   f.mkeFecDesuso.Text.get() == "01/06/2010" && !f.txtNumDoc.Enabled.get();
        });
}
BENCHMARK(BM_AbrirDesusoGuardado)->Unit(benchmark::kMillisecond);

void BM_AbrirRegaliaGuardada(benchmark::State& state) {
    // A royalty row is keyed by document and contract date, without a report. The date goes in as
    // text, day first.
    AbrirGuardado<qz::frmDetalleRegalias>(
        state, "frmDetalleRegalias", {qz::Value(1), Documento(kFilaAbierta), "15/03/2005"},
        [](const qz::frmDetalleRegalias& f) {
            return f.txtNomBeneficiario.Text.get() == Nombre(kFilaAbierta) &&
                   f.mkeFecContrato.Text.get() == "15/03/2005" && !f.txtNumDoc.Enabled.get();
        });
}
BENCHMARK(BM_AbrirRegaliaGuardada)->Unit(benchmark::kMillisecond);

void BM_AbrirAlquilerGuardado(benchmark::State& state) {
    AbrirGuardado<qz::frmDetalleAlquileres>(
        state, "frmDetalleAlquileres", {qz::Value(1), Documento(kFilaAbierta)},
        [](const qz::frmDetalleAlquileres& f) {
            // The amount expected is 1200 + 500, so "1700", without decimals or separators. It
            // must follow the base used in Sembrar.
            return f.txtNombresAlquiler.Text.get() == Nombre(kFilaAbierta) &&
                   f.txtMontoAnual.Text.get() == std::to_string(1200 + kFilaAbierta) &&
                   !f.txtNumDoc.Enabled.get();
        });
}
BENCHMARK(BM_AbrirAlquilerGuardado)->Unit(benchmark::kMillisecond);

// The report, its date and the document of a new row of a register of technical reports.
template <class F>
void LlenarInforme(F& f, int n, const std::string& nombre) {
    // Shared by the shrinkage and obsolescence forms, which only need to have controls with these
    // names. The list is picked by the code at the end of its items, the document type below by
    // the code at the start.
    f.cboInformeElabPor.UserSelectItem(ItemCodigo(f.cboInformeElabPor, "2"));
    f.txtNumInforme.UserType("NEW-" + std::to_string(n));
    // Eight digits are typed without separators, day first: 20/07/2010.
    f.mkeFecInfTecnico.UserType("20072010");
    f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, "01"));
    // This must be Nuevo(n), since the row is deleted afterwards by that number. Any other value
    // would leave the row behind for the next iteration.
    f.txtNumDoc.UserType(Nuevo(n));
    f.txtDesNomRazon.UserType(nombre);
}

// ---- saving a new row ----------------------------------------------------------------------

void BM_GrabarMermaNueva(benchmark::State& state) {
    // The row is removed from TMPF935MERMAS, not from the F935MERMAS table that Sembrar filled.
    GrabarNuevo<qz::frmDetalleMermas>(
        state, "frmDetalleMermas", 4, "TMPF935MERMAS", "num_documento",
        [](qz::frmDetalleMermas& f, int n) {
            LlenarInforme(f, n, "ROJAS PEREZ ANA");
            f.txtMontoMerma.UserType("1250");
        },
        [](qz::frmDetalleMermas& f) -> qz::CommandButton& { return f.CmdGrabar; });
}
// With manual time the library counts only the time reported for each iteration, so typing the
// fields and deleting the row stay out of the result.
BENCHMARK(BM_GrabarMermaNueva)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GrabarDesusoNuevo(benchmark::State& state) {
    GrabarNuevo<qz::frmDetalleDesuso>(
        state, "frmDetalleDesuso", 4, "TMPF943DESUSO", "num_documento",
        [](qz::frmDetalleDesuso& f, int n) {
            // The common fields go in first, then those that LlenarInforme leaves out: the CIP
            // number, the amount and the obsolescence date, 01/08/2010.
            LlenarInforme(f, n, "PERITOS SA");
            f.txtNumColegiatura.UserType("CIP-77");
            f.txtBien.UserType("2750");
            f.mkeFecDesuso.UserType("01082010");
        },
        [](qz::frmDetalleDesuso& f) -> qz::CommandButton& { return f.CmdGrabar; });
}
BENCHMARK(BM_GrabarDesusoNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GrabarRegaliaNueva(benchmark::State& state) {
    GrabarNuevo<qz::frmDetalleRegalias>(
        state, "frmDetalleRegalias", 3, "TMPF935REGALIAS", "num_documento",
        [](qz::frmDetalleRegalias& f, int n) {
            // No report is entered for a royalty, so LlenarInforme is not used and the document is
            // typed here, again with Nuevo(n) for the later removal.
            f.mkeFecContrato.UserType("01022006");
            f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, "01"));
            f.txtNumDoc.UserType(Nuevo(n));
            f.txtNomBeneficiario.UserType("ROJAS PEREZ ANA");
            f.txtMontoDevengado.UserType("4200");
        },
        [](qz::frmDetalleRegalias& f) -> qz::CommandButton& { return f.CmdGrabar; });
}
BENCHMARK(BM_GrabarRegaliaNueva)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GrabarAlquilerNuevo(benchmark::State& state) {
    GrabarNuevo<qz::frmDetalleAlquileres>(
        state, "frmDetalleAlquileres", 2, "TMPF935ALQUILER", "nro_doc",
        [](qz::frmDetalleAlquileres& f, int n) {
            // The document type is in CmbTipDoc245 on this form, but its items are searched by
            // their first two characters like the others.
            f.txtNombresAlquiler.UserType("ROJAS PEREZ ANA");
            f.CmbTipDoc245.UserSelectItem(ItemTipo(f.CmbTipDoc245, "01"));
            f.txtNumDoc.UserType(Nuevo(n));
            f.txtMontoAnual.UserType("1800");
        },
        [](qz::frmDetalleAlquileres& f) -> qz::CommandButton& { return f.CmdGrabar; });
}
BENCHMARK(BM_GrabarAlquilerNuevo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
