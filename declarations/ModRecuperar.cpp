/*
 * Puts a sent copy back in the place of the saved return. RecuperarDeclaracion asks before
 * overwriting, takes the tables to copy from TablasListadas, and then empties and refills each one
 * with the statement that CopiaDeEnviada builds from the fields of both tables. Two keys run side
 * by side: `clave` selects the saved rows to delete, `claveEnviada` the sent rows to read.
 */
#include "declarations/ModRecuperar.h"

#include <optional>
#include <string>
#include <vector>

#include "common/CopiaGrabada.h"
#include "common/Tablas.h"
#include "platform/data/Database.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Utf8.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

std::string Identificador(std::string_view nombre) {
    return "\"" + std::string(nombre) + "\"";
}

// The tables envio_t lists for the form number, by their name on the list of a return's
// tables; a name off that list is named in a message and gives nothing.
std::optional<std::vector<std::string_view>> TablasListadas(RunState& run, Database& db,
                                                            std::string_view formulario) {
    std::vector<std::string_view> tablas;
    Recordset rs = db.OpenRecordset(
        "SELECT tabla_o FROM envio_t WHERE formulario=? AND ucase(tabla_o)<>'CONTROL'", {Value(formulario)});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string nombre = rs.Field(0).Text();
        // The name found on the list, not the text stored in envio_t, is what later goes into the
        // SQL. The views are kept after the loop, so they must not point into `nombre`, which dies
        // on each turn.
        const std::string_view tabla = TablaDeDeclaracion(Trim(nombre));
        if (tabla.empty()) {
            run.desktop->MsgBox("La tabla " + nombre + " no forma parte de una declaración.", vbExclamation,
                                "Recuperar");
            return std::nullopt;
        }
        tablas.push_back(tabla);
    }
    return tablas;
}

// INSERT INTO T (...) SELECT ... FROM HT: the saved table's fields that the sent copy has, of
// the sent copy that `clave` selects.
std::string CopiaDeEnviada(Database& db, std::string_view tabla, const ClaveSql& clave) {
    const std::string enviada = TablaEnviada(tabla);
    const std::vector<FieldInfo> origen = db.Fields(enviada);
    const bool cabecera = tabla == kTablaCab;
    std::string campos, valores;
    // Walks the saved table's fields, so a field found just in the sent copy is ignored. For a
    // header with DOC_ID_D, ESTADO and CONTROL the result is INSERT INTO CAB ("DOC_ID_D",
    // "ESTADO") SELECT "DOC_ID_D", 9 FROM HCAB, followed by the key's condition.
    for (const FieldInfo& f : db.Fields(tabla)) {
        if (utf8::EqualNoCase(f.name, kColCorrel)) continue;
        if (cabecera && utf8::EqualNoCase(f.name, "CONTROL")) continue;
        std::string valor;
        if (cabecera && utf8::EqualNoCase(f.name, "ESTADO")) {
            // Written as a literal, so the statement's bound values remain exactly those of the
            // key.
            valor = "9";
        } else {
            for (const FieldInfo& o : origen)
                if (utf8::EqualNoCase(o.name, f.name)) valor = Identificador(o.name);
            if (valor.empty()) continue;
        }
        // Both lists grow together, which keeps each value under its own field.
        campos += (campos.empty() ? "" : ", ") + Identificador(f.name);
        valores += (valores.empty() ? "" : ", ") + valor;
    }
    return "INSERT INTO " + std::string(tabla) + " (" + campos + ") SELECT " + valores + " FROM " + enviada +
           clave.donde;
}

}  // namespace

bool RecuperarDeclaracion(RunState& run, std::string_view formulario, std::string_view ruc,
                          std::string_view periodo, std::string_view correl) {
    try {
        Database& db = BaseAbierta(run);
        const std::string rucRecortado = Trim(ruc);
        const ClaveSql clave = ClaveDeclaracion(rucRecortado, periodo, formulario);
        const ClaveSql claveEnviada =
            ClaveDeclaracion(rucRecortado, periodo, formulario, {.enviada = true, .correl = correl});

        // The header table alone decides whether there is a saved return to ask about.
        const bool existe =
            db.Scalar("SELECT COUNT(*) FROM " + std::string(kTablaCab) + clave.donde, clave.valores)
                .ToLong() > 0;
        if (existe &&
            run.desktop->MsgBox("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?",
                                vbYesNo + vbQuestion, "Recuperar") != vbYes)
            return false;

        // Read before the transaction opens, so the message about an unknown table appears with
        // nothing changed and no transaction waiting on the user.
        const auto tablas = TablasListadas(run, db, formulario);
        if (!tablas || tablas->empty()) return false;

        Transaction t(db);
        for (std::string_view tabla : *tablas) {
            // The old rows go first; otherwise the copied ones would be added beside them.
            db.Execute("DELETE FROM " + std::string(tabla) + clave.donde, clave.valores);
            db.Execute(CopiaDeEnviada(db, tabla, claveEnviada), claveEnviada.valores);
        }
        // The saved return is replaced whole: nothing kept of the one it replaces is put back.
        CopiaGrabada::Desechar(db, {rucRecortado, std::string(periodo), std::string(formulario)});
        t.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qz
