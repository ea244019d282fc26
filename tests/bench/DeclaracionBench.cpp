// Opening a saved return in the return form: every box stored and 1,000 rows in each detail
// table with a working copy.
#include <benchmark/benchmark.h>

#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "tests/bench/InstalacionBench.h"

namespace {

using qz::Database;
using qz::FieldType;
using qz::Params;
using qz::Value;
using qz::test::DesktopGrabador;
using qz::test::Instalacion;

constexpr const char* kRuc = "20501122336";

const char* const kTablas[] = {
    "F935CASEF",     "F951DONAC",    "F935ALQUILER", "F935SOCIOS",    "F935MERMAS", "F935DESMEDROS",
    "F935REGALIAS",  "F935PEREXTRA", "F941DISLEG",   "F945ADICDEDUC", "F943OTRAS",  "F943DESUSO",
    "F943REOEMP",    "F941MINERIA",  "F941HIDROCAR", "F943ADMINH",    "F943DEMINH", "F935DETVAR",
    "F935RTAFTEEXT", "F943OPERFIN",  "F951CREDITOS", "F935GNDOMRRTA", "F935VEHIC"};

// `filas` rows of the return in a detail table: every column filled, texts made unique by the
// row's number so that the keys do not repeat.
void Llenar(Database& db, const std::string& tabla, int filas) {
    const auto campos = db.Fields(tabla);
    std::string cols, marcas;
    for (const auto& f : campos) {
        cols += (cols.empty() ? "" : ", ") + f.name;
        marcas += marcas.empty() ? "?" : ", ?";
    }
    const std::string sql = "INSERT OR IGNORE INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")";
    qz::Transaction tr(db);
    for (int i = 0; i < filas; ++i) {
        Params p;
        for (const auto& f : campos) {
            const std::string n = qz::UCase(f.name);
            if (n == "TIP_DOC_D")
                p.emplace_back(6);
            else if (n == "DOC_ID_D")
                p.emplace_back(kRuc);
            else if (n == "PERIODO")
                p.emplace_back("2010");
            else if (n == "FORMULARIO")
                p.emplace_back("0951");
            else if (f.type == FieldType::Text)
                p.emplace_back(qz::Right(std::to_string(100000 + i), f.size));
            else if (f.type == FieldType::Date)
                p.emplace_back(Value());
            else
                p.emplace_back(i % 200);
        }
        db.Execute(sql, p);
    }
    tr.Commit();
}

void BM_AbrirDeclaracionGrabada(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    run.desktop = &desk;
    run.gdbBase = std::make_unique<Database>(inst.Abrir());
    run.gsBaseDatos = inst.BaseDatos().string();
    run.gsFormulario = "0951";
    run.gsPeriodo = "2010";
    run.gsSysUser = "ADMIN";
    Database& db = *run.gdbBase;
    db.Execute(
        "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) "
        "VALUES (6, ?, '2010', '0951', 0, '123456')",
        {std::string(kRuc)});
    for (int c : qz::Frm937Controles::kCasillasFormulario)
        db.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, idcasilla, "
            "cNumero) "
            "VALUES (6, ?, '2010', '0951', ?, '1000', '01', '000000')",
            {std::string(kRuc), qz::FormatNumber(c, "000")});
    db.Execute(
        "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) "
        "VALUES (6, ?, '2010', '0951', '870', '1')",
        {std::string(kRuc)});
    for (const char* t : kTablas) Llenar(db, t, 1000);
    long filas = 0;
    for (const char* t : kTablas) filas += db.Scalar("SELECT count(*) FROM " + std::string(t)).ToLong();
    state.counters["filas"] = static_cast<double>(filas);

    for (auto _ : state) {
        qz::Frm937 f(run);
        f.iAccion = 1;
        f.sRuc = kRuc;
        f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
        f.AttachDesktop(&desk);
        f.Load();
        if (!f.IsLoaded()) state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_AbrirDeclaracionGrabada)->Unit(benchmark::kMillisecond);

// One keystroke into box 461 of a saved return with every box filled (plan 1), until the chain
// of boxes that follow it ends: a digit, then Backspace, in turn.
void BM_TeclaCasilla461(benchmark::State& state) {
    Instalacion inst;
    if (!qz::test::CorrerInskelUnaVez(state, inst)) return;
    DesktopGrabador desk;
    qz::RunState run;
    run.desktop = &desk;
    run.gdbBase = std::make_unique<Database>(inst.Abrir());
    run.gsBaseDatos = inst.BaseDatos().string();
    run.gsFormulario = "0951";
    run.gsPeriodo = "2010";
    run.gsSysUser = "ADMIN";
    Database& db = *run.gdbBase;
    db.Execute(
        "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) "
        "VALUES (6, ?, '2010', '0951', 0, '123456')",
        {std::string(kRuc)});
    for (int c : qz::Frm937Controles::kCasillasFormulario)
        db.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, idcasilla, "
            "cNumero) VALUES (6, ?, '2010', '0951', ?, '1000', '01', '000000')",
            {std::string(kRuc), qz::FormatNumber(c, "000")});
    db.Execute(
        "INSERT OR REPLACE INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) "
        "VALUES (6, ?, '2010', '0951', '870', '1')",
        {std::string(kRuc)});
    for (const char* t : kTablas) Llenar(db, t, 10);
    qz::Frm937 f(run);
    f.iAccion = 1;
    f.sRuc = kRuc;
    f.sRazon = "COMERCIAL LOS ANDES S.A.C.";
    desk.ShowModeless(f);
    if (!f.IsLoaded() || !f.OptPlan(1).Value.get()) {
        state.SkipWithError("the return did not open under plan 1");
        return;
    }
    f.SSTab1.Tab = 1;
    f.SSTab3.Tab = 2;
    qz::TextBox& caja = f.txtValor(461);
    if (!caja.UserFocus()) {
        state.SkipWithError("box 461 cannot take the focus");
        return;
    }
    long escrituras = 0;  // box texts changed along the chain
    for (qz::TextBox* t : f.txtValor.Elements())
        t->Subscribe([&](qz::Control&, std::string_view p) { escrituras += p == "Text"; });
    bool digito = true;
    for (auto _ : state) {
        caja.UserKey(digito ? '5' : qz::vbKeyBack);
        digito = !digito;
    }
    state.counters["cajas"] =
        benchmark::Counter(static_cast<double>(escrituras), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TeclaCasilla461)->Unit(benchmark::kMillisecond);

}  // namespace
