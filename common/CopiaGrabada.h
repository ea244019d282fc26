// The stored rows of the returns a return form works on, kept so that leaving it without saving
// puts them back: what the form and the forms it opens wrote straight into the saved tables
// since is undone.
//
// The copy is taken lazily, table by table: the first write into a saved table of a return the
// form watches first copies that table's rows of the return, in the same statement (temporary
// triggers of the connection). The copies live in tables of the database itself (COPIA_<table>,
// listed in COPIA_TABLAS), so they outlive a program that ends without leaving the return: only
// one dorvane holds a database, and a copy found at its start belongs to a session that did not
// end; RestaurarInterrumpidas puts it back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"

namespace qz {

// A return of form 0951 by its taxpayer, period and form number.
struct ClaveCopia {
    std::string ruc, periodo, formulario;
    bool operator==(const ClaveCopia&) const = default;
};

// A return put back at a program's start: as last saved, or, when it was never saved, removed
// (nothing of it was stored before the session).
struct ClaveRestaurada {
    ClaveCopia clave;
    bool nuncaGrabada = false;
    bool operator==(const ClaveRestaurada&) const = default;
};

class CopiaGrabada {
  public:
    // What is stored now of the return is what leaving puts back (a saved return opened, or
    // just saved): rows kept of it before are dropped, and it is watched from now on.
    void Conservar(Database& db, const ClaveCopia& clave);
    // A return that was never saved: putting it back leaves no row of it. Rows already kept of
    // it by this form stay kept.
    void Descartar(Database& db, const ClaveCopia& clave);
    // Before a return is taken (opened, or its taxpayer chosen): a copy of it that this
    // connection does not watch, left by a leave whose release could not be written, is put
    // back and dropped, as the next start would. Whether one was.
    static bool Reponer(Database& db, const ClaveCopia& clave);
    // Inside the save's transaction: no write takes a copy until Conservar, which follows the
    // save's writes (what they store is what leaving keeps).
    void Suspender(Database& db);
    // Whether the stored rows of a return kept differ from the kept ones.
    bool Difiere(Database& db) const;
    // Puts back every return kept, in one transaction: each table's rows of the return deleted
    // and the kept ones written where they differ. The copy stays: putting it back again
    // changes nothing.
    void Restaurar(Database& db) const;
    // In the caller's transaction: the kept rows of the returns watched are dropped and they
    // are watched no more (put back, or a taxpayer left); the triggers stay until Soltar.
    void Olvidar(Database& db);
    // The form is left: what differs from the kept rows is put back and they are dropped, in
    // one transaction; then, whatever that met, nothing is watched and the triggers are gone
    // (the connection's own, which take no lock). When the kept rows could not be put back or
    // dropped, the database's error is raised: they stay, held, and the next open of that
    // return or the next start puts them back.
    void Soltar(Database& db);
    // Whether this form keeps or watches any return.
    bool Vacia(Database& db) const;
    // Whether rows of the returns watched are kept (something to put back or to drop).
    bool Guardada(Database& db) const;

    // At a program's start, before any return is opened: puts back what a session that did not
    // end kept, in one transaction, and drops the copies. The returns whose stored rows changed.
    static std::vector<ClaveRestaurada> RestaurarInterrumpidas(Database& db);
    // Whether a copy of the return is kept: a form holds writes into its stored rows that are
    // not saved (or the return was never saved), or a session ended without leaving it and
    // RestaurarInterrumpidas has not run since. Its stored rows are then not the ones last saved.
    static bool Retenida(Database& db, const ClaveCopia& clave);
    // In the caller's transaction: the stored return is deleted or replaced whole, so nothing
    // kept of it is ever put back.
    static void Desechar(Database& db, const ClaveCopia& clave);

  private:
    std::string disparadores_;  // the script that makes the connection's triggers
};

}  // namespace qz
