#include "common/CopiaGrabada.h"

#include <algorithm>
#include <optional>

#include "common/Tablas.h"

namespace qz {
namespace {

// Which saved table of which return has its copy taken (a copy may have no rows).
constexpr std::string_view kTablaTomadas = "COPIA_TABLAS";
// The returns whose first write into a saved table takes a copy: this connection's only.
constexpr std::string_view kTablaVigiladas = "temp.COPIA_VIGILADAS";

std::string Copia(std::string_view tabla) {
    return "COPIA_" + std::string(tabla);
}

// " WHERE TIP_DOC_D = 6 AND DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ?"
std::string DondeClave() {
    return " WHERE " + std::string(kColTipDoc) + " = " + std::to_string(kTipDocRuc) + " AND " +
           std::string(kColDocId) + " = ? AND " + std::string(kColPeriodo) + " = ? AND " +
           std::string(kColFormulario) + " = ?";
}

Params Valores(const ClaveCopia& c) {
    return {Value(c.ruc), Value(c.periodo), Value(c.formulario)};
}

// The key, then the table's name, for the statements on COPIA_TABLAS.
Params ValoresTabla(const ClaveCopia& c, std::string_view tabla) {
    Params p = Valores(c);
    p.emplace_back(std::string(tabla));
    return p;
}

// A return in COPIA_TABLAS and COPIA_VIGILADAS.
constexpr std::string_view kDondeRetorno = " WHERE ruc = ? AND periodo = ? AND formulario = ?";

std::vector<std::string> Nombres(const std::vector<FieldInfo>& campos) {
    std::vector<std::string> n;
    for (const FieldInfo& f : campos) n.push_back(f.name);
    return n;
}

std::string Lista(const std::vector<std::string>& nombres) {
    std::string s;
    for (const std::string& n : nombres) s += (s.empty() ? "\"" : ", \"") + n + "\"";
    return s;
}

// The copy's columns, in its order: those of the saved table when the copy was made.
std::string Columnas(Database& db, std::string_view tabla) {
    return Lista(Nombres(db.Fields(Copia(tabla))));
}

bool Vigilando(Database& db) {
    return db.TemporaryExists("COPIA_VIGILADAS");
}

// The writes that take a copy: a row added, changed (by its key before the change: the forms never
// change a return's key) or deleted.
struct Suceso {
    std::string_view suceso, fila, nombre;
};
constexpr Suceso kSucesos[] = {
    {"INSERT", "NEW", "alta"}, {"UPDATE", "OLD", "cambio"}, {"DELETE", "OLD", "baja"}};

std::string NombreDisparador(std::string_view tabla, const Suceso& s) {
    return "copia_" + std::string(tabla) + "_" + std::string(s.nombre);
}

// One trigger: before the first write of its kind into the table `n` of kTablasDeclaracion for a
// watched return whose copy of that table is not taken yet, the table's rows of the return are
// copied. The table's name comes from this connection's list COPIA_NOMBRES. `columnas` is empty
// when the copy has the table's columns in their order: the rows are copied whole.
std::string Disparador(std::size_t n, const Suceso& s, const std::string& columnas) {
    const std::string t(kTablasDeclaracion[n]), f(s.fila);
    auto col = [&](std::string_view c) { return f + "." + std::string(c); };
    const std::string nombre = "(SELECT tabla FROM COPIA_NOMBRES WHERE n = " + std::to_string(n) + ")";
    const std::string clave = col(kColDocId) + ", " + col(kColPeriodo) + ", " + col(kColFormulario);
    const std::string igual = "ruc = " + col(kColDocId) + " AND periodo = " + col(kColPeriodo) +
                              " AND formulario = " + col(kColFormulario);
    return "CREATE TEMP TRIGGER IF NOT EXISTS \"" + NombreDisparador(t, s) + "\" BEFORE " +
           std::string(s.suceso) + " ON main.\"" + t + "\" WHEN " + col(kColTipDoc) + " = " +
           std::to_string(kTipDocRuc) + " AND EXISTS (SELECT 1 FROM COPIA_VIGILADAS WHERE " + igual +
           ") AND NOT EXISTS (SELECT 1 FROM " + std::string(kTablaTomadas) + " WHERE " + igual +
           " AND tabla = " + nombre + ") BEGIN INSERT INTO " + std::string(kTablaTomadas) +
           " (ruc, periodo, formulario, tabla) VALUES (" + clave + ", " + nombre + "); INSERT INTO " +
           Copia(t) + (columnas.empty() ? " SELECT *" : " (" + columnas + ") SELECT " + columnas) +
           " FROM \"" + t + "\" WHERE " + std::string(kColTipDoc) + " = " + std::to_string(kTipDocRuc) +
           " AND " + std::string(kColDocId) + " = " + col(kColDocId) + " AND " + std::string(kColPeriodo) +
           " = " + col(kColPeriodo) + " AND " + std::string(kColFormulario) + " = " + col(kColFormulario) +
           "; END";
}

bool ConDisparadores(Database& db) {
    return db.TemporaryExists(NombreDisparador(kTablaCab, kSucesos[0]));
}

// The script that makes the triggers, for the copy tables as they are.
std::string GuionDisparadores(Database& db) {
    std::string guion;
    for (std::size_t n = 0; n < kTablasDeclaracion.size(); ++n) {
        const std::string_view t = kTablasDeclaracion[n];
        if (!db.TableExists(t)) continue;
        const std::vector<std::string> copia = Nombres(db.Fields(Copia(t)));
        const std::string columnas = copia == Nombres(db.Fields(t)) ? std::string() : Lista(copia);
        for (const Suceso& s : kSucesos) guion += Disparador(n, s, columnas) + ";\n";
    }
    return guion;
}

// The copy tables (made once, again when a saved table's columns changed and nothing is kept
// of it) and this connection's watch: its list and its triggers. `guion` keeps the triggers'
// script from one save to the next: the copy tables change only with a new watch.
void Preparar(Database& db, std::string& guion) {
    const bool vigilando = Vigilando(db);
    if (vigilando && ConDisparadores(db)) return;
    Transaction tr(db);
    if (!vigilando) {
        guion.clear();
        db.Execute(
            "CREATE TABLE IF NOT EXISTS " + std::string(kTablaTomadas) +
            " (ruc TEXT COLLATE NOCASE NOT NULL, periodo TEXT COLLATE NOCASE NOT NULL, formulario TEXT "
            "COLLATE NOCASE NOT NULL, tabla TEXT COLLATE NOCASE NOT NULL, PRIMARY KEY (ruc, periodo, "
            "formulario, tabla))");
        // A table the installer has not made yet takes no write either.
        for (std::string_view t : kTablasDeclaracion) {
            if (!db.TableExists(t)) continue;
            const std::vector<FieldInfo> campos = db.Fields(t);
            if (db.TableExists(Copia(t))) {
                if (Nombres(db.Fields(Copia(t))) == Nombres(campos)) continue;
                const bool guardada =
                    db.Scalar("SELECT count(*) FROM " + std::string(kTablaTomadas) + " WHERE tabla = ?",
                              {Value(std::string(t))})
                        .ToBool();
                if (guardada) continue;
                db.Execute("DROP TABLE " + Copia(t));
            }
            db.CreateTable(Copia(t), campos, {});
        }
        db.Execute(
            "CREATE TEMP TABLE COPIA_VIGILADAS (ruc TEXT COLLATE NOCASE NOT NULL, periodo TEXT COLLATE "
            "NOCASE "
            "NOT NULL, formulario TEXT COLLATE NOCASE NOT NULL, PRIMARY KEY (ruc, periodo, formulario))");
        // The saved tables' names, by their place in kTablasDeclaracion, for the triggers.
        db.Execute("CREATE TEMP TABLE COPIA_NOMBRES (n INTEGER PRIMARY KEY, tabla TEXT NOT NULL)");
        for (std::size_t n = 0; n < kTablasDeclaracion.size(); ++n)
            db.Execute("INSERT INTO COPIA_NOMBRES (n, tabla) VALUES (?, ?)",
                       {Value(static_cast<std::int64_t>(n)), Value(std::string(kTablasDeclaracion[n]))});
    }
    // In one script: the triggers are made again at every save's end.
    if (guion.empty()) guion = GuionDisparadores(db);
    db.ExecuteScript(guion);
    tr.Commit();
}

void Vigilar(Database& db, const ClaveCopia& c) {
    db.Execute("INSERT OR IGNORE INTO " + std::string(kTablaVigiladas) +
                   " (ruc, periodo, formulario) VALUES (?, ?, ?)",
               Valores(c));
}

// The saved tables whose copy of the return is taken.
std::vector<std::string> Tomadas(Database& db, const ClaveCopia& c) {
    std::vector<std::string> t;
    Recordset rs = db.OpenRecordset(
        "SELECT tabla FROM " + std::string(kTablaTomadas) + std::string(kDondeRetorno), Valores(c));
    for (; !rs.Eof(); rs.MoveNext()) t.push_back(rs["tabla"].Text());
    return t;
}

// Drops what is kept of the return (its copies and their list).
void OlvidarClave(Database& db, const ClaveCopia& c) {
    for (const std::string& t : Tomadas(db, c)) {
        const std::string_view tabla = TablaDeDeclaracion(t);
        if (!tabla.empty() && db.TableExists(Copia(tabla)))
            db.Execute("DELETE FROM " + Copia(tabla) + DondeClave(), Valores(c));
    }
    db.Execute("DELETE FROM " + std::string(kTablaTomadas) + std::string(kDondeRetorno), Valores(c));
}

// Whether the stored rows of the return differ from the kept ones: each row with how many times
// it is there, compared byte for byte (the columns' own NOCASE would take "juan" for "JUAN"; Null
// and the empty text are apart).
bool DifiereTabla(Database& db, const ClaveCopia& c, std::string_view tabla) {
    std::string columnas;
    for (const FieldInfo& f : db.Fields(Copia(tabla)))
        columnas += (columnas.empty() ? "\"" : ", \"") + f.name + "\" COLLATE BINARY";
    const auto filas = [&](const std::string& t) {
        return "SELECT " + columnas + ", count(*) FROM " + t + DondeClave() + " GROUP BY " + columnas;
    };
    const std::string grabada = filas("\"" + std::string(tabla) + "\""), copia = filas(Copia(tabla));
    const std::string sql = "SELECT EXISTS (" + grabada + " EXCEPT " + copia + ") OR EXISTS (" + copia +
                            " EXCEPT " + grabada + ")";
    Params p;
    for (int i = 0; i < 4; ++i) {
        const Params v = Valores(c);
        p.insert(p.end(), v.begin(), v.end());
    }
    return db.Scalar(sql, p).ToBool();
}

// Puts back the tables of the return whose copy is taken; whether any stored row changed.
bool RestaurarClave(Database& db, const ClaveCopia& c) {
    bool cambio = false;
    for (const std::string& t : Tomadas(db, c)) {
        const std::string_view tabla = TablaDeDeclaracion(t);
        if (tabla.empty() || !db.TableExists(Copia(tabla)) || !DifiereTabla(db, c, tabla)) continue;
        const std::string columnas = Columnas(db, tabla);
        db.Execute("DELETE FROM \"" + std::string(tabla) + "\"" + DondeClave(), Valores(c));
        db.Execute("INSERT INTO \"" + std::string(tabla) + "\" (" + columnas + ") SELECT " + columnas +
                       " FROM " + Copia(tabla) + DondeClave(),
                   Valores(c));
        cambio = true;
    }
    return cambio;
}

// Whether the copy of the return is the one of a return never saved: its header's copy is taken
// and no copy holds a row of it (a saved return has its header).
bool NuncaGrabada(Database& db, const ClaveCopia& c) {
    const std::vector<std::string> tomadas = Tomadas(db, c);
    if (std::none_of(tomadas.begin(), tomadas.end(),
                     [](const std::string& t) { return TablaDeDeclaracion(t) == kTablaCab; }))
        return false;
    for (const std::string& t : tomadas) {
        const std::string_view tabla = TablaDeDeclaracion(t);
        if (!tabla.empty() && db.TableExists(Copia(tabla)) &&
            db.Scalar("SELECT count(*) FROM " + Copia(tabla) + DondeClave(), Valores(c)).ToBool())
            return false;
    }
    return true;
}

// The returns this connection watches.
std::vector<ClaveCopia> Vigiladas(Database& db) {
    std::vector<ClaveCopia> claves;
    if (!Vigilando(db)) return claves;
    Recordset rs = db.OpenRecordset("SELECT ruc, periodo, formulario FROM " + std::string(kTablaVigiladas));
    for (; !rs.Eof(); rs.MoveNext())
        claves.push_back({rs["ruc"].Text(), rs["periodo"].Text(), rs["formulario"].Text()});
    return claves;
}

bool EsVigilada(Database& db, const ClaveCopia& c) {
    return Vigilando(db) &&
           db.Scalar("SELECT count(*) FROM " + std::string(kTablaVigiladas) + std::string(kDondeRetorno),
                     Valores(c))
               .ToBool();
}

bool ConCopia(Database& db, const ClaveCopia& c) {
    return db.TableExists(kTablaTomadas) &&
           db.Scalar("SELECT count(*) FROM " + std::string(kTablaTomadas) + std::string(kDondeRetorno),
                     Valores(c))
               .ToBool();
}

}  // namespace

void CopiaGrabada::Conservar(Database& db, const ClaveCopia& clave) {
    Preparar(db, disparadores_);
    Transaction tr(db);
    OlvidarClave(db, clave);
    Vigilar(db, clave);
    tr.Commit();
}

void CopiaGrabada::Descartar(Database& db, const ClaveCopia& clave) {
    Preparar(db, disparadores_);
    Transaction tr(db);
    // An empty copy of every table: putting it back deletes whatever is stored of the return.
    for (std::string_view t : kTablasDeclaracion)
        db.Execute("INSERT OR IGNORE INTO " + std::string(kTablaTomadas) +
                       " (ruc, periodo, formulario, tabla) VALUES (?, ?, ?, ?)",
                   ValoresTabla(clave, t));
    Vigilar(db, clave);
    tr.Commit();
}

bool CopiaGrabada::Reponer(Database& db, const ClaveCopia& clave) {
    if (EsVigilada(db, clave) || !ConCopia(db, clave)) return false;
    Transaction tr(db);
    RestaurarClave(db, clave);
    OlvidarClave(db, clave);
    tr.Commit();
    return true;
}

void CopiaGrabada::Suspender(Database& db) {
    // The triggers cost every row written: the save drops them, and Conservar makes them again.
    if (!ConDisparadores(db)) return;
    static const std::string borrar = [] {
        std::string s;
        for (std::string_view t : kTablasDeclaracion)
            for (const Suceso& su : kSucesos)
                s += "DROP TRIGGER IF EXISTS temp.\"" + NombreDisparador(t, su) + "\";\n";
        return s;
    }();
    db.ExecuteScript(borrar);
}

bool CopiaGrabada::Difiere(Database& db) const {
    if (!db.TableExists(kTablaTomadas)) return false;
    for (const ClaveCopia& c : Vigiladas(db))
        for (const std::string& t : Tomadas(db, c)) {
            const std::string_view tabla = TablaDeDeclaracion(t);
            if (!tabla.empty() && db.TableExists(Copia(tabla)) && DifiereTabla(db, c, tabla)) return true;
        }
    return false;
}

void CopiaGrabada::Restaurar(Database& db) const {
    if (!Guardada(db)) return;
    Transaction tr(db);
    for (const ClaveCopia& c : Vigiladas(db)) RestaurarClave(db, c);
    tr.Commit();
}

void CopiaGrabada::Olvidar(Database& db) {
    const std::vector<ClaveCopia> claves = Vigiladas(db);
    // Nothing kept: only the connection's own watch ends, which takes no lock.
    std::optional<Transaction> tr;
    if (Guardada(db)) tr.emplace(db);
    for (const ClaveCopia& c : claves) {
        if (tr) OlvidarClave(db, c);
        db.Execute("DELETE FROM " + std::string(kTablaVigiladas) + std::string(kDondeRetorno), Valores(c));
    }
    if (tr) tr->Commit();
}

bool CopiaGrabada::Guardada(Database& db) const {
    const std::vector<ClaveCopia> claves = Vigiladas(db);
    return std::any_of(claves.begin(), claves.end(), [&](const ClaveCopia& c) { return ConCopia(db, c); });
}

void CopiaGrabada::Soltar(Database& db) {
    std::optional<DbError> fallo;
    try {
        // Nothing kept (just saved, or put back already): nothing to write, no lock to wait for.
        if (Guardada(db)) {
            Transaction tr(db);
            for (const ClaveCopia& c : Vigiladas(db)) {
                RestaurarClave(db, c);
                OlvidarClave(db, c);
            }
            tr.Commit();
        }
    } catch (const DbError& e) {
        fallo = e;
    }
    // The connection's own watch ends whatever the database took: no later write of this
    // session (a delete, another form) takes a copy of a return no form holds.
    if (Vigilando(db)) db.Execute("DELETE FROM " + std::string(kTablaVigiladas));
    Suspender(db);
    if (fallo) throw *fallo;
}

bool CopiaGrabada::Vacia(Database& db) const {
    return Vigiladas(db).empty();
}

std::vector<ClaveRestaurada> CopiaGrabada::RestaurarInterrumpidas(Database& db) {
    std::vector<ClaveRestaurada> cambiadas;
    if (!db.TableExists(kTablaTomadas)) return cambiadas;
    std::vector<ClaveCopia> claves;
    {
        Recordset rs = db.OpenRecordset("SELECT DISTINCT ruc, periodo, formulario FROM " +
                                        std::string(kTablaTomadas) + " ORDER BY ruc, periodo, formulario");
        for (; !rs.Eof(); rs.MoveNext())
            claves.push_back({rs["ruc"].Text(), rs["periodo"].Text(), rs["formulario"].Text()});
    }
    if (claves.empty()) return cambiadas;
    Transaction tr(db);
    for (const ClaveCopia& c : claves) {
        const bool nuncaGrabada = NuncaGrabada(db, c);
        if (RestaurarClave(db, c)) cambiadas.push_back({c, nuncaGrabada});
        OlvidarClave(db, c);
    }
    tr.Commit();
    return cambiadas;
}

bool CopiaGrabada::Retenida(Database& db, const ClaveCopia& clave) {
    return db.TableExists(kTablaTomadas) &&
           db.Scalar("SELECT count(*) FROM " + std::string(kTablaTomadas) + std::string(kDondeRetorno),
                     Valores(clave))
               .ToBool();
}

void CopiaGrabada::Desechar(Database& db, const ClaveCopia& clave) {
    if (!db.TableExists(kTablaTomadas)) return;
    Transaction tr(db);
    OlvidarClave(db, clave);
    tr.Commit();
}

}  // namespace qz
