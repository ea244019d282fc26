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
    // Inside the save's transaction: no write takes a copy until Conservar, which follows the
    // save's writes (what they store is what leaving keeps).
    void Suspender(Database& db);
    // Whether the stored rows of a return kept differ from the kept ones.
    bool Difiere(Database& db) const;
    // Puts back every return kept, in one transaction: each table's rows of the return deleted
    // and the kept ones written where they differ. The copy stays: putting it back again
    // changes nothing.
    void Restaurar(Database& db) const;
    // The form is left: the kept rows of its returns are dropped and nothing is watched.
    void Soltar(Database& db);
    // Whether this form keeps or watches any return.
    bool Vacia() const { return claves_.empty(); }

    // At a program's start, before any return is opened: puts back what a session that did not
    // end kept, in one transaction, and drops the copies. The returns whose stored rows changed.
    static std::vector<ClaveRestaurada> RestaurarInterrumpidas(Database& db);
    // Whether a copy of the return is kept: a form holds writes into its stored rows that are
    // not saved (or the return was never saved), or a session ended without leaving it and
    // RestaurarInterrumpidas has not run since. Its stored rows are then not the ones last saved.
    static bool Retenida(Database& db, const ClaveCopia& clave);

  private:
    std::vector<ClaveCopia> claves_;
    std::string disparadores_;  // the script that makes the connection's triggers
};

}  // namespace qz
