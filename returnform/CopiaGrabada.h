// The stored rows of the returns a return form works on, kept so that leaving it without saving
// puts them back: what the form and the forms it opens wrote straight into the saved tables
// since is undone. The rows are kept in temporary tables of the form's own connection, so no
// lock on the database is held while the form is open.
#pragma once

#include <string_view>
#include <vector>

#include "common/Tablas.h"
#include "platform/data/Database.h"

namespace qz {

class CopiaGrabada {
  public:
    // Keeps the rows of the return `clave` in every table of kTablasDeclaracion as they are now
    // (a saved return when it is opened, and again after each save). Replaces what was kept of it.
    void Conservar(Database& db, const ClaveSql& clave);
    // A return that was never saved: putting it back leaves no row of it in those tables.
    void Descartar(Database& db, const ClaveSql& clave);
    // Whether the stored rows of a return kept differ from the kept ones.
    bool Difiere(Database& db) const;
    // Puts back every return kept, in one transaction: each table's rows of the return deleted
    // and the kept ones written where they differ. The copy stays as it was: putting it back
    // again changes nothing. Kept rows last as long as the connection, or until the return is
    // taken again.
    void Restaurar(Database& db) const;

  private:
    void Tomar(Database& db, const ClaveSql& clave, bool conFilas);
    // Whether the table's stored rows of the return differ from the kept ones.
    static bool Difiere(Database& db, const ClaveSql& clave, std::string_view tabla);

    std::vector<ClaveSql> claves_;
};

}  // namespace qz
