/*
 * Snapshots a return's rows into temporary tables, compares them with the stored rows and writes
 * them back where they differ. Tomar fills the copy and records the key in claves_; the comparison
 * and the restore then walk those keys over the same table list. The object holds only keys, so
 * later calls need the connection that took the copy.
 */
#include "returnform/CopiaGrabada.h"

#include <algorithm>
#include <string>

namespace qz {
namespace {

// The temporary table that keeps the rows of a saved table: its columns, in its order.
std::string Copia(std::string_view tabla) {
    return "temp.COPIA_" + std::string(tabla);
}

bool MismaClave(const ClaveSql& a, const ClaveSql& b) {
    // Types are compared too, so a number 1 and a text "1" make different keys.
    return a.donde == b.donde && std::equal(a.valores.begin(), a.valores.end(), b.valores.begin(),
                                            b.valores.end(), [](const Value& x, const Value& y) {
                                                return x.Type() == y.Type() && x.Text() == y.Text();
                                            });
}

// The key's values `veces` times over, for a statement that names the key as often.
Params Repetidos(const ClaveSql& clave, int veces) {
    Params p;
    for (int i = 0; i < veces; ++i) p.insert(p.end(), clave.valores.begin(), clave.valores.end());
    return p;
}

}  // namespace

void CopiaGrabada::Tomar(Database& db, const ClaveSql& clave, bool conFilas) {
    Transaction tr(db);
    for (std::string_view t : kTablasDeclaracion) {
        const std::string tabla(t);
        // WHERE 0 selects no row, so only the columns are created.
        db.Execute("CREATE TEMP TABLE IF NOT EXISTS COPIA_" + tabla + " AS SELECT * FROM " + tabla +
                   " WHERE 0");
        // `donde` follows the table name directly, so it must bring its own leading space and
        // WHERE.
        db.Execute("DELETE FROM " + Copia(t) + clave.donde, clave.valores);
        if (conFilas)
            db.Execute("INSERT INTO " + Copia(t) + " SELECT * FROM " + tabla + clave.donde, clave.valores);
    }
    tr.Commit();
    if (std::none_of(claves_.begin(), claves_.end(), [&](const ClaveSql& c) { return MismaClave(c, clave); }))
        claves_.push_back(clave);
}

void CopiaGrabada::Conservar(Database& db, const ClaveSql& clave) {
    Tomar(db, clave, true);
}

void CopiaGrabada::Descartar(Database& db, const ClaveSql& clave) {
    Tomar(db, clave, false);
}

bool CopiaGrabada::Difiere(Database& db, const ClaveSql& clave, std::string_view tabla) {
    const std::string grabada = "SELECT * FROM " + std::string(tabla) + clave.donde;
    const std::string copia = "SELECT * FROM " + Copia(tabla) + clave.donde;
    // EXCEPT drops duplicates, so the counts catch what it misses: a row stored twice but kept
    // once leaves both EXCEPTs empty, yet 2 <> 1.
    const std::string sql = "SELECT (SELECT count(*) FROM (" + grabada + ")) <> (SELECT count(*) FROM (" +
                            copia + ")) OR EXISTS (" + grabada + " EXCEPT " + copia + ") OR EXISTS (" +
                            copia + " EXCEPT " + grabada + ")";
    // Each of the two selects appears three times in the statement, hence six sets of key values.
    return db.Scalar(sql, Repetidos(clave, 6)).ToBool();
}

bool CopiaGrabada::Difiere(Database& db) const {
    for (const ClaveSql& clave : claves_)
        for (std::string_view t : kTablasDeclaracion)
            if (Difiere(db, clave, t)) return true;
    return false;
}

void CopiaGrabada::Restaurar(Database& db) const {
    Transaction tr(db);
    for (const ClaveSql& clave : claves_)
        for (std::string_view t : kTablasDeclaracion) {
            if (!Difiere(db, clave, t)) continue;
            const std::string tabla(t);
            // After Descartar the copy is empty, so the insert below adds nothing and the delete
            // alone takes effect.
            db.Execute("DELETE FROM " + tabla + clave.donde, clave.valores);
            db.Execute("INSERT INTO " + tabla + " SELECT * FROM " + Copia(t) + clave.donde, clave.valores);
        }
    tr.Commit();
}

}  // namespace qz
