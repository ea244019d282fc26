/*
 * Tells which districts a zone takes, either as a list with department and province names or as a
 * yes or no for one code. Both answers come from the same query of PARAM and the same zone filter,
 * so they follow one rule. The zone is tested after the query, on fixed character positions of
 * each record.
 */
#include "common/Ubigeos.h"

#include <map>

#include "platform/text/Fixed.h"

namespace qz {

namespace {

// Whether the zone takes a district whose catalogue record is `funcion`.
bool ZonaToma(std::string_view funcion, std::string_view zona) {
    // Zone "2" gives lugar 2, so characters 61 and 72 are looked at and a "1" in either is enough.
    // A zone other than "1" or "2", the empty one included, takes every district.
    const int lugar = zona == "1" ? 1 : zona == "2" ? 2 : 0;
    if (lugar == 0) return true;
    return Mid(funcion, 59 + lugar, 1) == "1" || Mid(funcion, 70 + lugar, 1) == "1";
}

// The districts of "001" that the zone takes, with their records: all of them, or the one of
// `codigo` when it is given.
std::vector<std::pair<std::string, std::string>> Distritos(Database& db, std::string_view zona,
                                                           const std::string* codigo = nullptr) {
    std::string sql = "SELECT Argumento, Funcion FROM PARAM WHERE Numero = '001'";
    Params p;
    if (codigo) {
        sql += " AND trim(Argumento) = ?";
        p.push_back(Value(*codigo));
    }
    Recordset rs = db.OpenRecordset(sql + " ORDER BY trim(Argumento)", p);
    std::vector<std::pair<std::string, std::string>> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string funcion = rs.Field(1).Text();
        if (ZonaToma(funcion, zona)) filas.emplace_back(Trim(rs.Field(0).Text()), std::move(funcion));
    }
    return filas;
}

// The names of a catalogue ("030", "031") by code: Funcion 1-25, trimmed.
std::map<std::string, std::string> Nombres(Database& db, std::string_view numero) {
    std::map<std::string, std::string> nombres;
    Recordset rs = db.OpenRecordset("SELECT Argumento, Funcion FROM PARAM WHERE Numero = ?", {Value(numero)});
    // When two codes are equal once trimmed, emplace keeps the name of the row read first.
    for (; !rs.Eof(); rs.MoveNext())
        nombres.emplace(Trim(rs.Field(0).Text()), Trim(Mid(rs.Field(1).Text(), 1, 25)));
    return nombres;
}

std::string NombreO(const std::map<std::string, std::string>& nombres, const std::string& codigo) {
    const auto n = nombres.find(codigo);
    return n == nombres.end() || n->second.empty() ? codigo : n->second;
}

}  // namespace

std::vector<Ubicacion> UbicacionesDeZona(Database& db, std::string_view zona) {
    // Both catalogues are loaded before the loop, so each district needs two map lookups instead
    // of two more queries.
    const std::map<std::string, std::string> departamentos = Nombres(db, "030");
    const std::map<std::string, std::string> provincias = Nombres(db, "031");
    std::vector<Ubicacion> ubicaciones;
    for (auto& [codigo, funcion] : Distritos(db, zona)) {
        if (codigo.empty()) continue;
        const std::string nombre = Trim(Mid(funcion, 1, 30));
        // For the code "150101" the department is looked up as "15" and the province as "1501".
        ubicaciones.push_back({codigo, nombre.empty() ? codigo : nombre,
                               NombreO(departamentos, Left(codigo, 2)),
                               NombreO(provincias, Left(codigo, 4))});
    }
    return ubicaciones;
}

bool UbigeoEnLista(Database& db, std::string_view codigo, std::string_view zona) {
    const std::string c = Trim(codigo);
    // The empty test comes first because a blank code would otherwise match a catalogue row whose
    // Argumento is blank.
    return !c.empty() && !Distritos(db, zona, &c).empty();
}

}  // namespace qz
