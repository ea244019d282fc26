#include "common/Spool.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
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

namespace {

// Every number that a file of SPOOL holds and, with a folder, that begins an entry of it.
std::set<long> NumerosTomados(Database& db, const std::filesystem::path& carpeta) {
    std::set<long> tomados;
    for (auto rs = db.OpenRecordset("SELECT substr(Archivo,1,9) AS Numero FROM SPOOL"
                                    " WHERE substr(Archivo,1,8) GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'");
         !rs.Eof(); rs.MoveNext())
        tomados.insert(NumeroDeNombre(rs.Fields("Numero").Text()));
    if (!carpeta.empty()) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
            tomados.insert(NumeroDeNombre(it->path().filename().native()));
    }
    return tomados;
}

}  // namespace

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
    const bool conCarpeta = publicar && !carpeta.empty();
    // Past the largest number of SPOOL and, with a folder, of any entry the folder holds.
    const auto siguiente = [&](long desde) {
        return conCarpeta ? std::max(desde, MayorNumeroEnCarpeta(carpeta) + 1) : desde;
    };
    // Past the last number, the largest free one below it: none of SPOOL, none beginning an
    // entry of the folder (read once, when first needed). 0 once none is left.
    std::optional<std::set<long>> tomados;
    long debajo = kUltimoNumeroSpool;
    const auto libreDebajo = [&]() -> long {
        if (!tomados) tomados = NumerosTomados(db, conCarpeta ? carpeta : std::filesystem::path());
        while (debajo > 0 && tomados->contains(debajo)) --debajo;
        return debajo > 0 ? debajo-- : 0;
    };
    long numero = siguiente(static_cast<long>(secRep) + 1);
    bool abajo = false;  // past the last number: free numbers below it, from the top down
    for (int intento = 0; intento < kIntentosSpool; ++intento) {
        if (abajo || numero > kUltimoNumeroSpool) {
            abajo = true;
            numero = libreDebajo();
            if (numero == 0) break;
        }
        const std::string archivo = FormatNumber(static_cast<double>(numero), "00000000") + ".PRN";
        db.Execute(
            "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, TIP_DOC_D, Doc_id_d)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(codRep), Value(secuencia), Value(archivo), Value(Now()), Value(usuario), tipDoc,
             Value(docId)});
        if (publicar && !publicar(archivo)) {
            // A file left from before holds the name: it stays, and stands for no new row.
            BorrarSpool(db, archivo);
            numero = siguiente(numero + 1);
            continue;
        }
        tx.Commit();
        return archivo;
    }
    throw TextFileError("Ningún nombre libre para el reporte en " +
                        (conCarpeta ? "la carpeta " + carpeta.string() : std::string("SPOOL")) +
                        ": cada número de ocho cifras probado está ocupado");
}

void BorrarSpool(Database& db, std::string_view archivo) {
    db.Execute("DELETE FROM SPOOL WHERE Archivo = ?", {Value(archivo)});
}

}  // namespace qz
