#include "common/Spool.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"

namespace qz {

namespace {

// The maximum a statement reads, as a number; 0 when there is none (Null).
double Maximo(Database& db, std::string_view sql, const Params& params) {
    const Value v = db.Scalar(sql, params);
    return v.IsMissing() ? 0 : Val(v.Text());
}

// The number of a report file's name: its first eight characters when they are digits and no
// digit follows them ("00000042.PRN", "00000042", "00000042_2.pdf"); -1 for any other name.
long NumeroDeNombre(std::string_view nombre) {
    if (nombre.size() < 8) return -1;
    for (std::size_t i = 0; i < 8; ++i)
        if (std::isdigit(static_cast<unsigned char>(nombre[i])) == 0) return -1;
    if (nombre.size() > 8 && std::isdigit(static_cast<unsigned char>(nombre[8])) != 0) return -1;
    return std::stol(std::string(nombre.substr(0, 8)));
}

}  // namespace

long MayorNumeroEnCarpeta(const std::filesystem::path& carpeta) {
    long mayor = 0;
    std::error_code ec;
    // Names only: an entry of any kind counts, and none is opened or followed.
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        mayor = std::max(mayor, NumeroDeNombre(it->path().filename().native()));
    return mayor;
}

std::string RegistrarSpool(Database& db, std::string_view usuario, std::string_view codRep,
                           const Value& tipDoc, std::string_view docId, const PublicarSpool& publicar,
                           const std::filesystem::path& carpeta) {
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
    // Past the largest number of SPOOL and, with a folder, of any entry the folder holds.
    const auto siguiente = [&](double desde) {
        if (!publicar || carpeta.empty()) return desde;
        return std::max(desde, static_cast<double>(MayorNumeroEnCarpeta(carpeta)) + 1);
    };
    double numero = siguiente(secRep + 1);
    for (int intento = 0; intento < kIntentosSpool; ++intento, numero = siguiente(numero + 1)) {
        const std::string archivo = FormatNumber(numero, "00000000") + ".PRN";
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
