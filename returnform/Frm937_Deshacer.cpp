// Leaving the return form without saving: several assistants, annexes and entry forms write
// straight into the saved tables, so the return's stored rows are kept when it is taken (opened,
// its taxpayer accepted, saved) and put back when it is left without saving.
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
