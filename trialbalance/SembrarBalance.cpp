/*
 * Empties the working trial balance and refills it with the accounts of a plan, over which a
 * stored trial balance may be laid. The public functions describe the job in a Siembra and differ
 * in who owns the transaction and in whether the result account is seeded. Sembrar then runs
 * delete, insert and update in that order, since the update can only reach rows the insert has
 * added.
 */
#include "trialbalance/SembrarBalance.h"

#include "common/Tablas.h"
#include "platform/data/Database.h"
#include "shell/Servicios.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {

namespace {

// Borrows plan and guardado from the caller, so it must not outlive the call that builds it.
struct Siembra {
    std::string_view plan;
    bool conResultado;  // the result account seeded too
    const std::optional<BalanceGuardado>* guardado;
};

void Sembrar(RunState& run, Database& db, const Siembra& s) {
    const std::string trabajo = TablaTrabajo(kTablaF945Balance);
    db.Execute("DELETE FROM " + trabajo);
    // Any other plan leaves the table empty; SembrarEnTransaccion still commits and returns true.
    if (s.plan != "1" && s.plan != "2") return;
    const std::string excluida = s.conResultado ? std::string() : std::string(CodigoResultado(s.plan));
    db.Execute("INSERT INTO " + trabajo +
                   " (codigo, descrip) SELECT codigo, substr(trim(descrip), 1, 80) FROM F945BALCUEN "
                   "WHERE formulario = ? AND plan = ? AND codigo <> ? ORDER BY codigo COLLATE BINARY",
               {run.gsFormulario, std::string(s.plan), excluida});
    if (!s.guardado || !s.guardado->has_value()) return;

    // The stored amounts over the rows of their accounts; an account not seeded is skipped.
    const BalanceGuardado& g = **s.guardado;
    // Column names cannot be bound as parameters, so they are spliced in from the constant list.
    std::string asignaciones;
    for (std::string_view c : kColumnasBalance) {
        if (!asignaciones.empty()) asignaciones += ", ";
        asignaciones.append(c).append(" = g.").append(c);
    }
    const std::string origen = g.enviada ? TablaEnviada(kTablaF945Balance) : std::string(kTablaF945Balance);
    const ClaveSql clave =
        ClaveDeclaracion(g.ruc, run.gsPeriodo, run.gsFormulario, {.enviada = g.enviada, .correl = g.correl});
    // Mas puts the result account's code after the key's values, to match the last placeholder.
    db.Execute("UPDATE " + trabajo + " SET " + asignaciones + " FROM (SELECT * FROM " + origen + clave.donde +
                   " AND codigo <> ?) AS g WHERE " + trabajo + ".codigo = g.codigo",
               clave.Mas({std::string(CodigoResultado(s.plan))}));
}

bool SembrarEnTransaccion(RunState& run, const Siembra& s) {
    Database& db = *run.gdbBase;
    try {
        // Unwinding destroys tr before the handler runs, so the message appears with the
        // transaction already over.
        Transaction tr(db);
        Sembrar(run, db, s);
        tr.Commit();
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run, e);
        return false;
    }
}

}  // namespace

// Whatever is not "1" gives "89"; Sembrar checks the plan before asking.
std::string_view CodigoResultado(std::string_view plan) {
    return plan == "1" ? "891" : "89";
}

bool SembrarBalance(RunState& run, std::string_view plan, const std::optional<BalanceGuardado>& guardado) {
    return SembrarEnTransaccion(run, {.plan = plan, .conResultado = false, .guardado = &guardado});
}

void SembrarBalanceEn(RunState& run, std::string_view plan, const std::optional<BalanceGuardado>& guardado) {
    Sembrar(run, *run.gdbBase, {.plan = plan, .conResultado = false, .guardado = &guardado});
}

bool SembrarBalanceImportacion(RunState& run) {
    return SembrarEnTransaccion(run, {.plan = run.gsPlanCuentas, .conResultado = true, .guardado = nullptr});
}

}  // namespace qz
