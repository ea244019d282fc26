#include "common/Spool.h"

#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"

namespace qz {

namespace {

// The maximum a statement reads, as a number; 0 when there is none (Null).
double Maximo(Database& db, std::string_view sql, const Params& params) {
    const Value v = db.Scalar(sql, params);
    return v.IsMissing() ? 0 : Val(v.Text());
}

}  // namespace

std::string RegistrarSpool(Database& db, std::string_view usuario, std::string_view codRep,
                           const Value& tipDoc, std::string_view docId, const PublicarSpool& publicar) {
    Transaction tx(db);
    const double secTipo = Maximo(db,
                                  "SELECT max(Secuencia) AS SecTipo FROM SPOOL WHERE CodRep = ?"
                                  " AND Secuencia GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'",
                                  {Value(codRep)});
    const double secRep = Maximo(db,
                                 "SELECT max(substr(Archivo,1,8)) AS SecRep FROM SPOOL"
                                 " WHERE substr(Archivo,1,8) GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'",
                                 {});
    const std::string secuencia = FormatNumber(secTipo + 1, "000000");
    for (int intento = 0; intento < kIntentosSpool; ++intento) {
        const std::string archivo = FormatNumber(secRep + 1 + intento, "00000000") + ".PRN";
        db.Execute(
            "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, TIP_DOC_D, Doc_id_d)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(codRep), Value(secuencia), Value(archivo), Value(Now()), Value(usuario), tipDoc,
             Value(docId)});
        if (publicar && !publicar(archivo)) {
            // A file left from before holds the name: it stays, and stands for no new row.
            BorrarSpool(db, archivo);
            continue;
        }
        tx.Commit();
        return archivo;
    }
    throw TextFileError("Ningún nombre libre para el reporte: " + std::to_string(kIntentosSpool) +
                        " archivos ocupados");
}

void BorrarSpool(Database& db, std::string_view archivo) {
    db.Execute("DELETE FROM SPOOL WHERE Archivo = ?", {Value(archivo)});
}

}  // namespace qz
