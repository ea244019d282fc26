// Leaving the return form without saving: several assistants, annexes and entry forms write
// straight into the saved tables, so the return's stored rows are kept when it is taken (opened,
// its taxpayer accepted, saved) and put back when it is left without saving.
#include <algorithm>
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

std::string Frm937::FilasTrabajo() {
    Database& db = Base();
    std::string todo;
    std::vector<std::string_view> tablas{kTablaActa};
    for (std::string_view t : kTablasDetalle)
        if (TieneTablaTrabajo(t)) tablas.push_back(t);
    for (std::string_view tabla : tablas) {
        std::vector<std::string> filas;
        for (Recordset rs = db.OpenRecordset("SELECT * FROM " + TablaTrabajo(tabla)); !rs.Eof();
             rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + '\x1f';
            filas.push_back(std::move(fila));
        }
        // Rows written again in another order are the same rows.
        std::sort(filas.begin(), filas.end());
        todo += std::string(tabla) + '\x1e';
        for (const std::string& f : filas) todo += f + '\x1e';
    }
    return todo;
}

void Frm937::TomarTrabajo() {
    try {
        trabajoTomado_ = FilasTrabajo();
    } catch (const DbError&) {
        trabajoTomado_.clear();  // unknown: leaving asks
    }
}

bool Frm937::CambiosTrabajo() {
    try {
        return trabajoTomado_.empty() || FilasTrabajo() != trabajoTomado_;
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
