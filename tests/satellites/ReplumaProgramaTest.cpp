// The program repluma as a caller starts it: one command-line argument, from a folder of its
// own, without a display, on a demo installation. Its answer is the SPOOL row with the markup
// file, the plain report and its text in RPT, the copy of that text in TMP, and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/data/Database.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/Fixed.h"
#include "tests/satellites/ProgramaPrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Corrida;
using test::Disco;
using test::kLineaSatelite;
using test::SinFechas;

constexpr const char* kBase =
    "0951201000"
    "0ETIQUETA";
constexpr const char* kTraza =
    "SELECT * FROM CAB WHERE Tip_doc_d= 6 AND Doc_id_d='20501122336'  AND PERIODO='2010' AND "
    "Formulario='0951'";

std::string Derecha(const std::string& texto, int ancho) {
    return PadLeft(texto, ancho);
}

class ReplumaPrograma : public test::ProgramaSatelite {
  protected:
    Corrida Correr(const std::optional<std::string>& linea) {
        return ProgramaSatelite::Correr("repluma", linea, true);
    }

    // The markup file: the header, then each line at x 300.
    static std::vector<std::string> Marcas(const std::vector<std::pair<int, std::string>>& lineas) {
        std::vector<std::string> r = {
            "<!font!>Courier New<!/font!>",
            "<!nHojas!>1<!/nHojas!>",
            "<!Orientacion!>V<!/Orientacion!>",
            "<!Color!>&H80000005&<!/Color!>",
            "pPos|300|350|dd/mm/yyyy|False|10|0|",
            "pPos|5500|350|Pag. 01/01|False|10|0|",
            "pPos|300|600|hh:mm:ss|false|10|0|",
            "pPos|1300|1100|Resumen de declaración generada - Formulario 0951|false|10|0|",
        };
        for (const auto& [y, texto] : lineas)
            r.push_back("pPos|300|" + std::to_string(y) + "|" + texto + "|False|10|0|");
        return r;
    }

    std::vector<std::vector<std::string>> Spool() {
        std::vector<std::vector<std::string>> filas;
        for (auto rs = inst.db.OpenRecordset("SELECT * FROM SPOOL ORDER BY Archivo"); !rs.Eof();
             rs.MoveNext())
            filas.push_back({rs.Fields("CodRep").Text(), rs.Fields("Secuencia").Text(),
                             rs.Fields("Archivo").Text(), rs.Fields("Usuario").Text(),
                             rs.Fields("TIP_DOC_D").Text(), rs.Fields("Doc_id_d").Text()});
        return filas;
    }
};

TEST_F(ReplumaPrograma, ACashReturnOfTheYear) {
    inst.Cabecera("1234579", "", "", "", "0");
    inst.Casilla("146", "1234567");
    inst.Casilla("165", "12");
    inst.Casilla("180", "1,234,567");
    inst.Casilla("181", "abc");  // not a number: stays 0
    const std::string ini = Bytes(inst.inst.Ini());

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0) << c.error;
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.salida, "");
    EXPECT_EQ(Spool(), (std::vector<std::vector<std::string>>{
                           {"RPJ044", "000001", "00000001.PRN", "ADMIN", "6", "20501122336    "}}));
    EXPECT_EQ(SinFechas(Bytes(rpt + "00000001.PRN")),
              Disco(Marcas({
                  {1500, "DOCUMENTO       : RUC  20501122336"},
                  {1750, "RAZON SOCIAL    : COMERCIAL LOS ANDES S.A.C."},
                  {2000, "FORMULARIO      : 0951-KRM Renta Anual 2010"},
                  {2250, "PERIODO         : 2010"},
                  {2500, "FORMA DE PAGO   : EFECTIVO"},
                  {3250, "RECTIFICATORIA  : NO"},
                  {3750, "TRIBUTO          IMP.RESULT.     MONTO PAGO"},
                  {4000, "Renta " + Derecha("1,234,567", 21) + Derecha("1,234,567", 18)},
                  {4250, "ITF   " + Derecha("12", 21) + Derecha("0", 18)},
                  {4500, "TOTAL " + Derecha("1,234,579", 21) + Derecha("1,234,567", 18)},
                  {5000, "NC ETIQUETA  Fec.Generación: dd/mm/yyyy"},
              })));
    const std::string plano = Disco({
        "DOCUMENTO      : RUC  20501122336",
        "RAZON SOCIAL   : COMERCIAL LOS ANDES S.A.C.",
        "FORMULARIO     : 0951-KRM Renta Anual",
        "PERIODO        : 2010",
        "FORMA DE PAGO  : EFECTIVO",
        "RECTIFICATORIA : NO",
        " ",
        "TRIBUTO    IMP.RESULT.     MONTO PAGO",
        "Renta " + Derecha("1,234,567", 17) + Derecha("1,234,567", 16),
        "ITF   " + Derecha("12", 17) + Derecha("0", 16),
        "TOTAL " + Derecha("1,234,579", 17) + Derecha("1,234,567", 16),
        " ",
        "NC ETIQUETA  Fec.Generación: dd/mm/yyyy",
    });
    EXPECT_EQ(SinFechas(Bytes(rpt + kBase + ".PRN")), plano);
    EXPECT_EQ(SinFechas(Bytes(rpt + kBase + ".txt")), plano);
    EXPECT_EQ(Bytes(tmp + kBase + ".TXT"), Bytes(rpt + kBase + ".txt"));
    EXPECT_EQ(Bytes(carpeta + "Trace.txt"), Disco({kTraza, kTraza}));
    EXPECT_EQ(Bytes(inst.inst.Ini()), ini);

    // Another run: a new SPOOL row and markup file; the trace only grows.
    const Corrida otra = Correr(kLineaSatelite);
    EXPECT_EQ(otra.estado, 0);
    EXPECT_EQ(Spool().size(), 2u);
    EXPECT_EQ(Spool()[1][1], "000002");
    EXPECT_EQ(Bytes(rpt + "00000002.PRN"),
              Bytes(rpt + "00000001.PRN").size() ? Bytes(rpt + "00000002.PRN") : "");
    EXPECT_EQ(Bytes(carpeta + "Trace.txt"), Disco({kTraza, kTraza, kTraza, kTraza}));
    EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
}

TEST_F(ReplumaPrograma, AChequeRectificationOfAMonth) {
    inst.Cabecera("", "2500", "09", " 778899 ", "1", "201003");
    inst.CasillaPeriodo("201003", "146", "2500");
    inst.CasillaPeriodo("201003", "180", "2500");
    inst.Casilla("146", "999");  // the year's return is not read
    // A file already holds the next name: the summary takes the next free one.
    std::ofstream(rpt + "00000001.PRN") << "ajeno\r\n";
    const std::string linea =
        "0620501122336    0951201003"
        "0NC000123";
    const std::string base =
        "0951201003"
        "0NC000123";

    const Corrida c = Correr(linea);
    EXPECT_EQ(c.estado, 0) << c.error;
    EXPECT_EQ(Bytes(rpt + "00000001.PRN"), "ajeno\r\n");
    EXPECT_EQ(Spool(), (std::vector<std::vector<std::string>>{
                           {"RPJ044", "000001", "00000002.PRN", "ADMIN", "6", "20501122336    "}}));
    EXPECT_EQ(SinFechas(Bytes(rpt + "00000002.PRN")),
              Disco(Marcas({
                  {1500, "DOCUMENTO       : RUC  20501122336"},
                  {1750, "RAZON SOCIAL    : COMERCIAL LOS ANDES S.A.C."},
                  {2000, "FORMULARIO      : 0951-KRM Renta Anual 2010"},
                  {2250, "PERIODO         : 03/2010"},
                  {2500, "FORMA DE PAGO   : CHEQUE"},
                  {2750, "BANCO           : 09 - SCOTIABANK"},
                  {3000, "NUMERO CHEQUE   : 778899"},
                  {3250, "RECTIFICATORIA  : SI"},
                  {3750, "TRIBUTO          IMP.RESULT.     MONTO PAGO"},
                  {4000, "Renta " + Derecha("2,500", 21) + Derecha("2,500", 18)},
                  {4250, "ITF   " + Derecha("0", 21) + Derecha("0", 18)},
                  {4500, "TOTAL " + Derecha("2,500", 21) + Derecha("2,500", 18)},
                  {5000, "NC NC000123  Fec.Generación: dd/mm/yyyy"},
              })));
    const std::string plano = Disco({
        "DOCUMENTO      : RUC  20501122336",
        "RAZON SOCIAL   : COMERCIAL LOS ANDES S.A.C.",
        "FORMULARIO     : 0951-KRM Renta Anual",
        "PERIODO        : 03/2010",
        "FORMA DE PAGO  : CHEQUE",
        "BANCO          : 09 - SCOTIABANK",
        "NUMERO CHEQUE  : 778899",
        "RECTIFICATORIA : SI",
        " ",
        "TRIBUTO    IMP.RESULT.     MONTO PAGO",
        "Renta " + Derecha("2,500", 17) + Derecha("2,500", 16),
        "ITF   " + Derecha("0", 17) + Derecha("0", 16),
        "TOTAL " + Derecha("2,500", 17) + Derecha("2,500", 16),
        " ",
        "NC NC000123  Fec.Generación: dd/mm/yyyy",
    });
    EXPECT_EQ(SinFechas(Bytes(rpt + base + ".PRN")), plano);
    EXPECT_EQ(SinFechas(Bytes(tmp + base + ".TXT")), plano);
    const std::string traza =
        "SELECT * FROM CAB WHERE Tip_doc_d= 6 AND Doc_id_d='20501122336'  AND PERIODO='201003' AND "
        "Formulario='0951'";
    EXPECT_EQ(Bytes(carpeta + "Trace.txt"), Disco({traza, traza}));
}

TEST_F(ReplumaPrograma, AReturnWithoutAHeaderGivesEmptyFiles) {
    inst.Casilla("146", "100");
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0) << c.error;
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(Spool().size(), 1u);
    for (const std::string& archivo :
         {rpt + "00000001.PRN", rpt + kBase + ".PRN", rpt + kBase + ".txt", tmp + kBase + ".TXT"}) {
        EXPECT_TRUE(fs::exists(archivo)) << archivo;
        EXPECT_EQ(Bytes(archivo), "") << archivo;
    }
    EXPECT_EQ(Bytes(carpeta + "Trace.txt"), Disco({kTraza, kTraza}));
}

// A return that dorvane holds (a saved one with a box not saved, or a new one never saved, in a
// session that runs or was killed) is refused: exit 1 after the message, and no file, trace line
// or SPOOL row of it. Once dorvane's next start puts it back, the summary is the saved return's
// (a new return leaves no header: empty files).
TEST_F(ReplumaPrograma, AReturnDorvaneHoldsIsRefusedUntilPutBack) {
    const std::string renta = "Renta " + Derecha("1,234,567", 17) + Derecha("1,234,567", 16) + "\r\n";
    struct Caso {
        const char* que;
        bool nueva;
    };
    for (const Caso caso :
         {Caso{"a saved return with a box not saved", false}, Caso{"a new return never saved", true}}) {
        SCOPED_TRACE(caso.que);
        inst.Limpiar();
        if (!caso.nueva) {
            inst.Cabecera("1234579", "", "", "", "0");
            inst.Casilla("146", "1234567");
            inst.Casilla("180", "1234567");
        }
        test::SesionDorvane sesion(inst, caso.nueva);
        sesion.Escribir([&] {
            if (caso.nueva) inst.Cabecera("1234579", "", "", "", "0");
            inst.Casilla("146", "7654321");
        });
        const auto antes = std::tuple(Spool(), Archivos(rpt), Intercambio(), Bytes(carpeta + "Trace.txt"));
        for (const char* cuando : {"beside the session", "after its kill"}) {
            SCOPED_TRACE(cuando);
            const Corrida c = Correr(kLineaSatelite);
            EXPECT_EQ(c.estado, 1);
            EXPECT_EQ(c.error, test::kLineaRetenida);
            EXPECT_EQ(std::tuple(Spool(), Archivos(rpt), Intercambio(), Bytes(carpeta + "Trace.txt")), antes);
            sesion.Matar();
        }

        test::SesionDorvane::Reiniciar(inst);
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_EQ(c.estado, 0) << c.error;
        EXPECT_EQ(Spool().size(), std::get<0>(antes).size() + 1);
        const std::string plano = Bytes(rpt + kBase + ".PRN");
        EXPECT_EQ(plano.find("7,654,321"), std::string::npos) << plano;
        EXPECT_EQ(plano.find(renta) != std::string::npos, !caso.nueva) << plano;
        EXPECT_EQ(plano.empty(), caso.nueva) << plano;
    }
}

TEST_F(ReplumaPrograma, ARefusedCommandLineWritesNothing) {
    inst.Cabecera("1", "", "", "", "0");
    const std::string ini = Bytes(inst.inst.Ini());
    const auto antesRpt = Archivos(rpt);
    const auto antesTmp = Intercambio();
    for (const std::string linea : {"06' OR '1'='1   0951201000",
                                    "0620501122336    0951201000"
                                    "0../x",
                                    "0620501122336    0951201000"
                                    "0A|B"}) {
        const Corrida c = Correr(linea);
        EXPECT_NE(c.estado, 0) << linea;
        EXPECT_EQ(c.error.rfind("Error de Ejecución: La línea de comando no es válida: ", 0), 0u) << c.error;
        EXPECT_TRUE(Spool().empty()) << linea;
        EXPECT_EQ(Archivos(rpt), antesRpt) << linea;
        EXPECT_EQ(Intercambio(), antesTmp) << linea;
        EXPECT_FALSE(fs::exists(carpeta + "Trace.txt")) << linea;
        EXPECT_EQ(Bytes(inst.inst.Ini()), ini) << linea;
    }
}

TEST_F(ReplumaPrograma, AFailedCopyIsReported) {
    inst.Cabecera("1", "", "", "", "0");
    fs::remove_all(tmp);
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error al Imprimir: No se pudo copiar el archivo " + rpt + kBase + ".txt en " +
                                tmp + kBase + ".TXT",
                            0),
              0u)
        << c.error;
    EXPECT_TRUE(fs::exists(rpt + kBase + ".txt"));
}

TEST_F(ReplumaPrograma, ALockedEmptyOrForeignDatabaseIsToldAndLeavesNoRow) {
    inst.Cabecera("1", "", "", "", "0");
    const auto antesRpt = Archivos(rpt);
    const auto sinArchivos = [&](const std::string& caso) {
        EXPECT_TRUE(Spool().empty()) << caso;
        EXPECT_EQ(Archivos(rpt), antesRpt) << caso;
        EXPECT_FALSE(fs::exists(tmp + kBase + ".TXT")) << caso;
    };
    {
        // Another program holds a write transaction past the wait.
        Transaction otro(inst.db);
        inst.db.Execute("UPDATE CLAVES SET Tipo = Tipo");
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_NE(c.estado, 0);
        EXPECT_EQ(
            c.error.rfind("Error al Imprimir: No se pudo usar la base de datos " + carpeta + "QZ900.db", 0),
            0u)
            << c.error;
        EXPECT_NE(c.error.find("bloqueada"), std::string::npos) << c.error;
    }
    sinArchivos("locked");

    // An empty file, and a database of something else, in the place of the system's.
    std::ofstream(carpeta + "VACIA.db");
    Database::CreateEmptyDatabase(carpeta + "OTRA.db");
    for (const std::string nombre : {"VACIA.db", "OTRA.db"}) {
        inst.inst.EscribirIni(
            {"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=" + nombre, "SysUser=ADMIN"});
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_NE(c.estado, 0) << nombre;
        EXPECT_NE(c.error.find(nombre), std::string::npos) << c.error;
        sinArchivos(nombre);
    }
    EXPECT_EQ(fs::file_size(carpeta + "VACIA.db"), 0u);
}

TEST_F(ReplumaPrograma, AMissingReportFolderLeavesNoRow) {
    inst.Cabecera("1", "", "", "", "0");
    fs::remove_all(rpt);
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    // The message names the folder that the new file was to be written in.
    EXPECT_EQ(
        c.error.rfind(
            "Error al Imprimir: No se pudo escribir el reporte: No se puede crear un archivo en la carpeta " +
                rpt,
            0),
        0u)
        << c.error;
    EXPECT_TRUE(Spool().empty());
    EXPECT_FALSE(fs::exists(rpt));
}

// As a restored database or an installation over an old folder leave them: SPOOL emptied and
// RPT holding 00000001.PRN of another taxpayer, writable or not.
TEST_F(ReplumaPrograma, AFileLeftFromBeforeNeverStandsForTheNewSummary) {
    inst.Cabecera("1234579", "", "", "", "0");
    const std::string ajeno = "pPos|300|1500|DOCUMENTO       : RUC  20604455660|False|10|0|\r\n";
    for (const bool inmutable : {false, true}) {
        SCOPED_TRACE(inmutable ? "an old file that cannot be written" : "an old file");
        inst.db.Execute("DELETE FROM SPOOL");
        for (const auto& e : fs::directory_iterator(rpt)) fs::remove(e.path());
        std::ofstream(rpt + "00000001.PRN", std::ios::binary) << ajeno;
        std::optional<test::ImmutableFile> fijo;
        if (inmutable) {
            fijo.emplace(rpt + "00000001.PRN");
            if (!fijo->Ok()) continue;  // a file system without the flag
        }
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_EQ(c.estado, 0) << c.error;
        EXPECT_EQ(c.error, "");
        EXPECT_EQ(Spool(), (std::vector<std::vector<std::string>>{
                               {"RPJ044", "000001", "00000002.PRN", "ADMIN", "6", "20501122336    "}}));
        EXPECT_EQ(Bytes(rpt + "00000001.PRN"), ajeno);
        const std::string nuestro = Bytes(rpt + "00000002.PRN");
        EXPECT_NE(nuestro.find("DOCUMENTO       : RUC  20501122336"), std::string::npos) << nuestro;
        EXPECT_EQ(nuestro.find("20604455660"), std::string::npos);
        EXPECT_EQ(Archivos(rpt).size(), 4u);  // the old file, the new one, the plain report, its text
    }
}

// An entry of RPT or a SPOOL row that holds the last eight-digit number never stops a run: two
// runs one after the other take free numbers below it, and the entry stays as it was.
TEST_F(ReplumaPrograma, TheLastNumberTakenRunsGoOnBelowIt) {
    inst.Cabecera("1", "", "", "", "0");
    struct Caso {
        std::string nombre;
        std::string spool;  // a row of SPOOL, "" none
        std::string rpt;    // an entry of RPT, '/' at the end for a folder, "" none
        std::vector<std::string> archivos;
    };
    const std::vector<Caso> casos = {
        {"a row 99999999.PRN", "99999999.PRN", "", {"99999998.PRN", "99999997.PRN"}},
        {"a file 99999999.PRN", "", "99999999.PRN", {"99999998.PRN", "99999997.PRN"}},
        {"a folder 99999999 copia", "", "99999999 copia/", {"99999998.PRN", "99999997.PRN"}},
        {"a row 99999998.PRN", "99999998.PRN", "", {"99999999.PRN", "99999997.PRN"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        inst.db.Execute("DELETE FROM SPOOL");
        for (const auto& e : fs::directory_iterator(rpt)) fs::remove_all(e.path());
        if (!caso.spool.empty())
            inst.db.Execute(
                "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Usuario, TIP_DOC_D, Doc_id_d)"
                " VALUES ('RPJ043', '000001', ?, 'ADMIN', 6, '20604455660')",
                caso.spool);
        const bool carpetaRpt = caso.rpt.ends_with('/');
        const std::string entrada = rpt + (carpetaRpt ? caso.rpt.substr(0, caso.rpt.size() - 1) : caso.rpt);
        if (carpetaRpt) fs::create_directory(entrada);
        if (!caso.rpt.empty() && !carpetaRpt) std::ofstream(entrada, std::ios::binary) << "ajeno";
        std::vector<std::vector<std::string>> filas = Spool();
        int secuencia = 0;
        for (const std::string& archivo : caso.archivos) {
            const Corrida c = Correr(kLineaSatelite);
            EXPECT_EQ(c.estado, 0) << c.error;
            EXPECT_EQ(c.error, "");
            filas.push_back({"RPJ044", "00000" + std::to_string(++secuencia), archivo, "ADMIN", "6",
                             "20501122336    "});
            std::sort(filas.begin(), filas.end(),
                      [](const auto& a, const auto& b) { return a[2] < b[2]; });
            EXPECT_EQ(Spool(), filas);
            EXPECT_NE(Bytes(rpt + archivo).find("DOCUMENTO       : RUC  20501122336"), std::string::npos);
        }
        if (carpetaRpt) {
            EXPECT_TRUE(fs::is_directory(entrada));
        } else if (!caso.rpt.empty()) {
            EXPECT_EQ(Bytes(entrada), "ajeno");
        }
    }
}

// A report folder that takes no file (an immutable folder, which even the superuser cannot
// write): one message naming it, and nothing registered.
TEST_F(ReplumaPrograma, AReportFolderThatTakesNoFileIsToldOnceAndRegistersNothing) {
    inst.Cabecera("1", "", "", "", "0");
    test::ImmutableFile cerrada(rpt);
    if (!cerrada.Ok()) GTEST_SKIP() << "no immutable folders here";
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(
        c.error,
        "Error al Imprimir: No se pudo escribir el reporte: No se puede crear un archivo en la carpeta " +
            rpt + ": la operación no está permitida.\n");
    EXPECT_TRUE(Spool().empty());
    EXPECT_TRUE(Archivos(rpt).empty());
}

// A pipe or a socket at a fixed name repluma writes (the plain report, its text, the copy in TMP,
// the trace) is refused with a message naming it, never opened (a pipe would hold the run for
// ever): the run fails, registers nothing, and the entry stays.
TEST_F(ReplumaPrograma, ANameThatHoldsNoRegularFileIsRefusedNotOpened) {
    inst.Cabecera("1", "", "", "", "0");
    const std::string casos[] = {rpt + kBase + ".PRN", rpt + kBase + ".txt", tmp + kBase + ".TXT",
                                 carpeta + "Trace.txt"};
    for (const std::string& ruta : casos)
        for (const test::Especial tipo : {test::Especial::Tuberia, test::Especial::Socket}) {
            SCOPED_TRACE(ruta + (tipo == test::Especial::Tuberia ? ", a pipe" : ", a socket"));
            for (const std::string& f : casos) fs::remove(f);
            if (!test::HacerEspecial(tipo, ruta)) continue;
            const Corrida c = Correr(kLineaSatelite);
            EXPECT_NE(c.estado, 0);
            EXPECT_NE(c.error.find(ruta + ": no es un archivo común"), std::string::npos) << c.error;
            EXPECT_TRUE(Spool().empty());
            EXPECT_TRUE(test::EsEspecial(tipo, ruta));
            fs::remove(ruta);
        }
}

// A program killed while it wrote (a SIGKILL, a power cut) left its aside files in RPT and TMP:
// a run of repluma (its start) removes them. One that a live writer holds stays, and so does a file that only
// looks like one.
TEST_F(ReplumaPrograma, ARunRemovesTheAsideFilesOfAKilledWriterOnly) {
    inst.Cabecera("1", "", "", "", "0");
    const test::EscritorApartado enRpt = test::IniciarEscritorApartado(rpt);
    const test::EscritorApartado enTmp = test::IniciarEscritorApartado(tmp);
    ASSERT_FALSE(enRpt.apartado.empty());
    ASSERT_FALSE(enTmp.apartado.empty());
    test::Matar(enRpt);
    test::Matar(enTmp);
    ASSERT_TRUE(fs::exists(enRpt.apartado));
    ASSERT_TRUE(fs::exists(enTmp.apartado));
    const test::EscritorApartado vivo = test::IniciarEscritorApartado(rpt);
    ASSERT_FALSE(vivo.apartado.empty());
    const std::string parecido = rpt + ".PRN.1-2.tmp";
    std::ofstream(parecido, std::ios::binary) << "ajeno";

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0) << c.error;
    EXPECT_FALSE(fs::exists(enRpt.apartado));
    EXPECT_FALSE(fs::exists(enTmp.apartado));
    EXPECT_TRUE(fs::exists(vivo.apartado));
    EXPECT_EQ(Bytes(parecido), "ajeno");
    test::Matar(vivo);
}

TEST_F(ReplumaPrograma, AMissingDatabaseAndASecondRepluma) {
    const std::string ini = Bytes(inst.inst.Ini());
    {
        SingleInstance primera("repluma", QZ_BIN_DIR, candados / "qz900");
        ASSERT_TRUE(primera.Held());
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_NE(c.estado, 0);
        EXPECT_EQ(c.error, "Presentación Telemática: La aplicación ya se encuentra en Ejecución\n");
        EXPECT_TRUE(Spool().empty());
    }
    inst.inst.EscribirIni({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=NOEXISTE.db", "SysUser=ADMIN"});
    const std::string otro = Bytes(inst.inst.Ini());
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Conección: ", 0), 0u) << c.error;
    EXPECT_FALSE(fs::exists(carpeta + "NOEXISTE.db"));
    // Repluma never writes the settings file.
    EXPECT_EQ(Bytes(inst.inst.Ini()), otro);
    EXPECT_FALSE(fs::exists(carpeta + "Trace.txt"));
}

}  // namespace
}  // namespace qz
