// Leaving the return form without saving: several assistants, annexes and entry forms write
// straight into the saved tables, so the return's stored rows are kept when it is taken (opened,
// its taxpayer accepted, saved) and put back when it is left without saving.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/text/Utf8.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"

namespace qz {

bool Frm937::CambiosGrabados() {
    try {
        return copiaGrabada_.Difiere(Base());
    } catch (const DbError&) {
        return true;  // unknown: the question is asked
    }
}

namespace {

// The working copies the lists, grids, assistants and trial balance write.
const std::vector<std::string>& TablasTrabajo() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v{TablaTrabajo(kTablaActa)};
        for (std::string_view d : kTablasDetalle)
            if (TieneTablaTrabajo(d)) v.push_back(TablaTrabajo(d));
        return v;
    }();
    return t;
}

// A working copy's rows as taken: a temporary table of the connection.
std::string Tomada(const std::string& trabajo) {
    return "TOMA_" + trabajo;
}

// The working copies, by their place in TablasTrabajo, taken since the return was opened or saved
// (tomada 1: their rows as they were are in TOMA_<table>), or left unwatched while the save writes
// them (tomada 0).
constexpr std::string_view kHechas = "TOMA_HECHAS";

constexpr std::string_view kSucesos[] = {"INSERT", "UPDATE", "DELETE"};

std::string Disparador(const std::string& trabajo, std::string_view suceso) {
    return "toma_" + trabajo + "_" + std::string(suceso);
}

// Before the first write into a working copy since it was taken, its rows are copied aside, in
// the same statement: nothing is copied while nobody writes.
const std::string& GuionDisparadores() {
    static const std::string guion = [] {
        std::string g;
        const std::vector<std::string>& tablas = TablasTrabajo();
        for (std::size_t n = 0; n < tablas.size(); ++n) {
            const std::string& t = tablas[n];
            const std::string lugar = std::to_string(n);
            for (std::string_view s : kSucesos)
                g += "CREATE TEMP TRIGGER IF NOT EXISTS \"" + Disparador(t, s) + "\" BEFORE " +
                     std::string(s) + " ON main.\"" + t + "\" WHEN NOT EXISTS (SELECT 1 FROM " +
                     std::string(kHechas) + " WHERE n = " + lugar + ") BEGIN INSERT INTO " +
                     std::string(kHechas) + " (n, tomada) VALUES (" + lugar + ", 1); DELETE FROM \"" +
                     Tomada(t) + "\"; INSERT INTO \"" + Tomada(t) + "\" SELECT * FROM main.\"" + t +
                     "\"; END;\n";
        }
        return g;
    }();
    return guion;
}

// The triggers go, and the rows taken with them; the tables stay for the connection's next form.
const std::string& GuionSoltar() {
    static const std::string guion = [] {
        std::string g;
        for (const std::string& t : TablasTrabajo()) {
            for (std::string_view s : kSucesos)
                g += "DROP TRIGGER IF EXISTS temp.\"" + Disparador(t, s) + "\";\n";
            g += "DELETE FROM temp.\"" + Tomada(t) + "\";\n";
        }
        return g + "DELETE FROM temp." + std::string(kHechas) + ";\n";
    }();
    return guion;
}

// Whether the table that takes a working copy's rows has its columns, in its order (it is made
// once a connection; the installer may have changed the working copy since).
bool TomaComoTrabajo(Database& db, const std::string& trabajo) {
    return db
        .Scalar(
            "SELECT (SELECT group_concat(name, char(1)) FROM pragma_table_info(?, ?)) IS "
            "(SELECT group_concat(name, char(1)) FROM pragma_table_info(?, ?))",
            {Value(trabajo), Value(std::string("main")), Value(Tomada(trabajo)), Value(std::string("temp"))})
        .ToBool();
}

// The rows of `tabla` with how many times each is there, compared as stored (no letter case
// ignored): for EXCEPT, whose leftmost columns give the collation.
std::string Agrupadas(const std::string& columnas, const std::string& tabla) {
    return "SELECT " + columnas + ", count(*) FROM " + tabla + " GROUP BY " + columnas;
}

}  // namespace

void Frm937::TomarTrabajo() {
    trabajoTomado_ = false;
    memoriaTomada_ = GrabadoEnMemoria();
    try {
        Database& db = Base();
        Transaction tr(db);
        if (!trabajoVigilado_) {
            // Once a form: the triggers that take the rows; the tables they are taken into are
            // made once a connection, as the working copies are.
            db.Execute("CREATE TEMP TABLE IF NOT EXISTS " + std::string(kHechas) +
                       " (n INTEGER PRIMARY KEY, tomada INTEGER NOT NULL)");
            for (const std::string& t : TablasTrabajo()) {
                if (TomaComoTrabajo(db, t)) continue;
                db.Execute("DROP TABLE IF EXISTS temp.\"" + Tomada(t) + "\"");
                db.CreateTemporaryLike(Tomada(t), t);
            }
            db.ExecuteScript(GuionDisparadores());
        }
        // The working rows as they are now are those compared on leaving.
        db.Execute("DELETE FROM temp." + std::string(kHechas));
        tr.Commit();
        trabajoVigilado_ = true;
        trabajoTomado_ = true;
    } catch (const DbError&) {
        // unknown: leaving asks
    }
}

void Frm937::SuspenderTrabajo() {
    if (!trabajoVigilado_) return;
    Database& db = Base();
    for (std::size_t n = 0; n < TablasTrabajo().size(); ++n)
        db.Execute("INSERT OR REPLACE INTO temp." + std::string(kHechas) + " (n, tomada) VALUES (?, 0)",
                   {Value(static_cast<std::int64_t>(n))});
}

void Frm937::SoltarTrabajo() {
    if (!run_.gdbBase || !run_.gdbBase->IsOpen()) return;
    const bool propios = trabajoVigilado_;
    trabajoVigilado_ = trabajoTomado_ = false;
    try {
        // Also what a form left that went without unloading: no write pays for its triggers.
        Database& db = Base();
        if (propios || db.TemporaryExists(Disparador(TablasTrabajo().front(), kSucesos[0])))
            db.ExecuteScript(GuionSoltar());
    } catch (const DbError&) {
        // The connection's temporary tables go with it.
    }
}

bool Frm937::CambiosTrabajo() {
    if (!trabajoTomado_) return true;
    try {
        Database& db = Base();
        std::vector<std::string> tomadas;
        {
            Recordset rs =
                db.OpenRecordset("SELECT n FROM temp." + std::string(kHechas) + " WHERE tomada = 1");
            for (; !rs.Eof(); rs.MoveNext())
                tomadas.push_back(TablasTrabajo().at(static_cast<std::size_t>(rs["n"].Get().ToLong())));
        }
        for (const std::string& t : tomadas) {
            // The save works every stored row's control code out itself: the working rows'
            // own (the saved one as loaded, or what an entry form wrote) is never stored.
            std::string columnas;
            for (const FieldInfo& f : db.Fields(t))
                if (!utf8::EqualNoCase(f.name, kColCNumero))
                    columnas += (columnas.empty() ? "\"" : ", \"") + f.name + "\" COLLATE BINARY";
            const std::string ahora = Agrupadas(columnas, "main.\"" + t + "\"");
            const std::string tomada = Agrupadas(columnas, "temp.\"" + Tomada(t) + "\"");
            // Rows written again in another order are the same rows.
            if (db.Scalar("SELECT EXISTS (" + ahora + " EXCEPT " + tomada + ") OR EXISTS (" + tomada +
                          " EXCEPT " + ahora + ")")
                    .ToBool())
                return true;
        }
        return false;
    } catch (const DbError&) {
        return true;  // unknown: the question is asked
    }
}

bool Frm937::CambiosEnMemoria() const {
    return GrabadoEnMemoria() != memoriaTomada_;
}

bool Frm937::DeshacerCambios(const std::string& rucNueva) {
    try {
        Database& db = Base();
        // Nothing kept and no never-saved header: only the watch ends, which waits for no lock.
        if (!copiaGrabada_.Guardada(db) && !CabeceraNoGrabada(rucNueva)) {
            copiaGrabada_.Olvidar(db);
            return true;
        }
        Transaction tr(db);
        copiaGrabada_.Restaurar(db);
        BorrarNoGrabada(rucNueva);
        // Put back: nothing is kept any more, and the leave has nothing left to write.
        copiaGrabada_.Olvidar(db);
        tr.Commit();
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
        return false;
    }
}

void Frm937::SoltarGrabada() {
    // With the database closed already (the program ends), what is kept stays in it and is put
    // back at the next start.
    if (!run_.gdbBase || !run_.gdbBase->IsOpen()) return;
    try {
        copiaGrabada_.Soltar(Base());
    } catch (const DbError& e) {
        // What is kept stays in the database, held, and is put back at the next open of the
        // return or the program's next start; the watch has ended all the same.
        MostrarErrorSQL(run_, e);
    }
}

}  // namespace qz
