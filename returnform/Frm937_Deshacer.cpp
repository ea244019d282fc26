// Leaving the return form without saving: several assistants, annexes and entry forms write
// straight into the saved tables, so the return's stored rows are kept when it is taken (opened,
// its taxpayer accepted, saved) and put back when it is left without saving.
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"

namespace qz {

bool Frm937::ConservarGrabada(const std::string& ruc, bool grabada) {
    try {
        Database& db = Base();
        const ClaveCopia clave{ruc, run_.gsPeriodo, run_.gsFormulario};
        if (grabada)
            copiaGrabada_.Conservar(db, clave);
        else
            copiaGrabada_.Descartar(db, clave);
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
        return false;
    }
}

bool Frm937::CambiosGrabados() {
    try {
        return copiaGrabada_.Difiere(Base());
    } catch (const DbError&) {
        return true;  // unknown: the question is asked
    }
}

namespace {

// The working copies the lists, grids, assistants and trial balance write.
std::vector<std::string> TablasTrabajo() {
    std::vector<std::string> t{TablaTrabajo(kTablaActa)};
    for (std::string_view d : kTablasDetalle)
        if (TieneTablaTrabajo(d)) t.push_back(TablaTrabajo(d));
    return t;
}

// The rows of a working copy as taken: a temporary table of the connection.
std::string Tomada(const std::string& trabajo) {
    return "TOMA_" + trabajo;
}

// The rows of `tabla` with how many times each is there, compared as stored (no letter case
// ignored): for EXCEPT, whose leftmost columns give the collation.
std::string Agrupadas(const std::string& columnas, const std::string& tabla) {
    return "SELECT " + columnas + ", count(*) FROM " + tabla + " GROUP BY " + columnas;
}

}  // namespace

void Frm937::TomarTrabajo() {
    trabajoTomado_ = false;
    try {
        Database& db = Base();
        // One statement a table, into a table defined as the working copy: the rows are copied
        // whole, never read into the program.
        Transaction tr(db);
        for (const std::string& t : TablasTrabajo()) {
            const std::string toma = Tomada(t);
            const std::string copiar = "INSERT INTO temp.\"" + toma + "\" SELECT * FROM \"" + t + "\"";
            if (db.TemporaryExists(toma)) {
                db.Execute("DELETE FROM temp.\"" + toma + "\"");
                try {
                    db.Execute(copiar);
                    continue;
                } catch (const DbError&) {
                    // The working copy's columns changed since the table was made.
                    db.Execute("DROP TABLE temp.\"" + toma + "\"");
                }
            }
            db.CreateTemporaryLike(toma, t);
            db.Execute(copiar);
        }
        tr.Commit();
        trabajoTomado_ = true;
    } catch (const DbError&) {
        // unknown: leaving asks
    }
}

bool Frm937::CambiosTrabajo() {
    if (!trabajoTomado_) return true;
    try {
        Database& db = Base();
        for (const std::string& t : TablasTrabajo()) {
            std::string columnas;
            for (const FieldInfo& f : db.Fields(t))
                columnas += (columnas.empty() ? "\"" : ", \"") + f.name + "\" COLLATE BINARY";
            const std::string ahora = Agrupadas(columnas, "\"" + t + "\"");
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

bool Frm937::DeshacerCambios(const std::string& rucNueva) {
    try {
        Database& db = Base();
        Transaction tr(db);
        copiaGrabada_.Restaurar(db);
        BorrarNoGrabada(rucNueva);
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
    if (copiaGrabada_.Vacia() || !run_.gdbBase || !run_.gdbBase->IsOpen()) return;
    try {
        Database& db = Base();
        Transaction tr(db);
        copiaGrabada_.Restaurar(db);
        copiaGrabada_.Soltar(db);
        tr.Commit();
    } catch (const DbError& e) {
        // What is kept stays in the database and is put back at the program's next start.
        MostrarErrorSQL(run_, e);
    }
}

}  // namespace qz
