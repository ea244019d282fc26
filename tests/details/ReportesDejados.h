// Test helper of the imports' error reports: the report folder as a restored database or an
// installation over an old folder leaves it, SPOOL empty and the first names of RPT held by
// entries from before (another taxpayer's report, one that cannot be written, a link that points
// nowhere, a folder), and what RPT and SPOOL hold afterwards.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/Database.h"
#include "platform/text/Legacy.h"
#include "tests/platform/TestFolder.h"

namespace qz::test {

// What holds a name of RPT.
enum class Dejado { Archivo, SoloLectura, Inmutable, EnlacePerdido, Carpeta };

// Another taxpayer's report, as the file left from before holds it.
inline constexpr std::string_view kReporteAjeno =
    "<!font!>Courier New<!/font!>\r\npPos|1|1|20501122336|False|8|0|\r\n";

// The leftovers of a case, at 00000001.PRN, 00000002.PRN, ... in that order: the report of the
// next import takes the name after the last.
struct CasoDejados {
    const char* nombre;
    std::vector<Dejado> dejados;
};
inline const std::vector<CasoDejados> kCasosDejados = {
    {"another taxpayer's report", {Dejado::Archivo}},
    {"a report made read-only", {Dejado::SoloLectura}},
    {"a report made immutable", {Dejado::Inmutable}},
    {"a link that points nowhere", {Dejado::EnlacePerdido}},
    {"a folder", {Dejado::Carpeta}},
    {"one of each",
     {Dejado::Archivo, Dejado::EnlacePerdido, Dejado::Carpeta, Dejado::Inmutable, Dejado::SoloLectura}},
};

// The eight-digit name of a number of SPOOL.
inline std::string NombreSpool(int numero) {
    return FormatNumber(numero, "00000000") + ".PRN";
}

// SPOOL's rows as "code file taxpayer", by file.
inline std::vector<std::string> FilasSpool(Database& db) {
    std::vector<std::string> r;
    for (Recordset rs = db.OpenRecordset("SELECT CodRep, Archivo, Doc_id_d FROM SPOOL ORDER BY Archivo");
         !rs.Eof(); rs.MoveNext())
        r.push_back(rs.Field(0).Text() + " " + rs.Field(1).Text() + " " + rs.Field(2).Text());
    return r;
}

// SPOOL emptied and RPT holding only the leftovers of the case while this lives; the immutable
// flags are taken off at its end. Ok() is false where a file cannot be made immutable here.
class ReportesDejados {
  public:
    ReportesDejados(Database& db, const std::filesystem::path& rpt, const std::vector<Dejado>& dejados)
        : rpt_(rpt) {
        namespace fs = std::filesystem;
        db.Execute("DELETE FROM SPOOL");
        fs::create_directories(rpt);
        for (const auto& e : fs::directory_iterator(rpt)) fs::remove_all(e.path());
        int numero = 0;
        for (const Dejado d : dejados) {
            const fs::path ruta = rpt / NombreSpool(++numero);
            switch (d) {
                case Dejado::EnlacePerdido:
                    fs::create_symlink(rpt / "perdido" / "00000099.PRN", ruta);
                    break;
                case Dejado::Carpeta:
                    fs::create_directory(ruta);
                    break;
                default:
                    std::ofstream(ruta, std::ios::binary) << kReporteAjeno;
                    if (d == Dejado::SoloLectura) ::chmod(ruta.c_str(), 0444);
                    if (d == Dejado::Inmutable) {
                        fijos_.push_back(std::make_unique<ImmutableFile>(ruta));
                        ok_ = ok_ && fijos_.back()->Ok();
                    }
            }
        }
    }
    ReportesDejados(const ReportesDejados&) = delete;
    ReportesDejados& operator=(const ReportesDejados&) = delete;

    bool Ok() const { return ok_; }

    // Each entry of RPT: a file's bytes, "-> target" for a link, "<folder>" for a folder.
    std::map<std::string, std::string> Entradas() const {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> r;
        for (const auto& e : fs::directory_iterator(rpt_)) {
            const std::string nombre = e.path().filename().string();
            if (e.is_symlink())
                r[nombre] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_directory())
                r[nombre] = "<folder>";
            else
                r[nombre] = Bytes(e.path());
        }
        return r;
    }

    // After two imports of `codigo` for `ruc` over the case's `n` leftovers: SPOOL names the next
    // two free files, each a report of the taxpayer, and every leftover is as it was (`antes`).
    void EsperarDosReportes(Database& db, std::string_view codigo, std::string_view ruc, int n,
                            const std::map<std::string, std::string>& antes) const {
        const std::string fila = std::string(codigo) + " ", de = " " + std::string(ruc);
        EXPECT_EQ(FilasSpool(db),
                  (std::vector<std::string>{fila + NombreSpool(n + 1) + de, fila + NombreSpool(n + 2) + de}));
        auto despues = Entradas();
        for (const int i : {n + 1, n + 2}) {
            const auto reporte = despues.find(NombreSpool(i));
            ASSERT_NE(reporte, despues.end()) << i;
            EXPECT_NE(reporte->second.find("RUC :" + std::string(ruc)), std::string::npos);
            despues.erase(reporte);
        }
        EXPECT_EQ(despues, antes);  // every leftover as it was, and nothing left aside
    }

  private:
    static std::string Bytes(const std::filesystem::path& archivo) {
        std::ifstream in(archivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path rpt_;
    std::vector<std::unique_ptr<ImmutableFile>> fijos_;
    bool ok_ = true;
};

}  // namespace qz::test
