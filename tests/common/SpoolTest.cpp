#include "common/Spool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "tests/common/BasePrueba.h"
#include "tests/platform/TestFolder.h"

namespace qz {
namespace {

using test::BasePrueba;

void Fila(Database& db, const std::string& cod, const std::string& sec, const std::string& archivo) {
    db.Execute(
        "INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Usuario, TIP_DOC_D, Doc_id_d)"
        " VALUES (?, ?, ?, 'ADMIN', 6, '20501122336')",
        cod, sec, archivo);
}

TEST(RegistrarSpool, NumbersPerCodeAndOverTheWholeTable) {
    struct Caso {
        std::string nombre;
        std::vector<std::vector<std::string>> filas;  // CodRep, Secuencia, Archivo
        std::string codRep;
        std::string secuencia;
        std::string archivo;
    };
    const std::vector<Caso> casos = {
        {"empty table", {}, "RPJ043", "000001", "00000001.PRN"},
        {"rows of another code only",
         {{"RPJ045", "000007", "00000041.PRN"}, {"RPJ043", "000002", "00000009.PRN"}},
         "RPJ044",
         "000001",
         "00000042.PRN"},
        {"same code continues",
         {{"RPJ043", "000009", "00000010.PRN"}, {"RPJ043", "000010", "00000011.PRN"}},
         "RPJ043",
         "000011",
         "00000012.PRN"},
        // Text maxima that are not numbers would restart the count and reuse a file name:
        // they are left out.
        {"names that do not begin with digits",
         {{"RPJ043", "000004", "00000004.PRN"}, {"RPJ043", "ABC", "REPORTE.PRN"}, {"RPJ047", "1", "9.PRN"}},
         "RPJ043",
         "000005",
         "00000005.PRN"},
    };
    for (const auto& c : casos) {
        BasePrueba base(false);
        for (const auto& f : c.filas) Fila(base.db, f[0], f[1], f[2]);
        const std::string archivo = RegistrarSpool(base.db, "CONTADOR", c.codRep, 6, "20604455660");
        EXPECT_EQ(archivo, c.archivo) << c.nombre;
        auto rs = base.db.OpenRecordset("SELECT * FROM SPOOL WHERE Archivo = ?", {archivo});
        ASSERT_EQ(rs.RecordCount(), 1) << c.nombre;
        EXPECT_EQ(rs.Fields("CodRep").Text(), c.codRep) << c.nombre;
        EXPECT_EQ(rs.Fields("Secuencia").Text(), c.secuencia) << c.nombre;
        EXPECT_EQ(rs.Fields("Usuario").Text(), "CONTADOR") << c.nombre;
        EXPECT_EQ(rs.Fields("TIP_DOC_D").Text(), "6") << c.nombre;
        EXPECT_EQ(rs.Fields("Doc_id_d").Text(), "20604455660") << c.nombre;
        EXPECT_EQ(rs.Fields("Fecha").Type(), ValueType::Date) << c.nombre;
        EXPECT_EQ(rs.Fields("Fecha").ToDate().year, Today().year) << c.nombre;
    }
}

TEST(RegistrarSpool, RowsInARowFollowEachOther) {
    BasePrueba base(false);
    EXPECT_EQ(RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20501122336"), "00000001.PRN");
    EXPECT_EQ(RegistrarSpool(base.db, "ADMIN", "RPJ045", 6, "20501122336"), "00000002.PRN");
    EXPECT_EQ(RegistrarSpool(base.db, "ADMIN", "RPJ043", "06", "20501122336"), "00000003.PRN");
    EXPECT_EQ(base.db.Scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = '00000003.PRN'").Text(), "000002");
    // The command line's "06" is stored as the number 6.
    EXPECT_EQ(base.db.Scalar("SELECT TIP_DOC_D FROM SPOOL WHERE Archivo = '00000003.PRN'").Type(),
              ValueType::Integer);
}

// A failed registration adds nothing: the sequence has outgrown its six digits.
TEST(RegistrarSpool, FailureLeavesTheTableAsItWas) {
    BasePrueba base(false);
    Fila(base.db, "RPJ043", "999999", "00000001.PRN");
    EXPECT_THROW(RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20501122336"), DbError);
    EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM SPOOL").ToLong(), 1);
    EXPECT_FALSE(base.db.InTransaction());
}

// A name that a file holds already is passed over inside the one transaction: the row names the
// name taken, its sequence is the code's next; a refusal or a failure of the naming stores nothing.
TEST(RegistrarSpool, TheNamingTakesTheFirstFreeNameOrStoresNothing) {
    BasePrueba base(false);
    Fila(base.db, "RPJ044", "000003", "00000004.PRN");
    const std::set<std::string> ocupados = {"00000005.PRN", "00000006.PRN"};
    std::vector<std::string> probados;
    const auto publicar = [&](const std::string& archivo) {
        probados.push_back(archivo);
        EXPECT_TRUE(base.db.InTransaction());
        return !ocupados.contains(archivo);
    };
    EXPECT_EQ(RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20604455660", publicar), "00000007.PRN");
    EXPECT_EQ(probados, (std::vector<std::string>{"00000005.PRN", "00000006.PRN", "00000007.PRN"}));
    EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM SPOOL").ToLong(), 2);
    EXPECT_EQ(base.db.Scalar("SELECT Secuencia FROM SPOOL WHERE Archivo = '00000007.PRN'").Text(), "000001");

    // The naming fails: no row. Every name held: no row either, after a bounded search.
    EXPECT_THROW(RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20604455660",
                                [](const std::string&) -> bool { throw TextFileError("lleno"); }),
                 TextFileError);
    int intentos = 0;
    EXPECT_THROW(RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20604455660",
                                [&](const std::string&) { return ++intentos < 0; }),
                 TextFileError);
    EXPECT_EQ(intentos, kIntentosSpool);
    EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM SPOOL").ToLong(), 2);
    EXPECT_FALSE(base.db.InTransaction());
}

namespace fs = std::filesystem;

std::string Numerado(long n, std::string_view resto = ".PRN") {
    return FormatNumber(static_cast<double>(n), "00000000") + std::string(resto);
}

// Each entry of a folder: a file's bytes, "-> target" for a link, "<folder>", "<pipe>".
std::map<std::string, std::string> Entradas(const fs::path& carpeta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        const std::string nombre = e.path().filename().string();
        if (e.is_symlink()) {
            r[nombre] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            r[nombre] = "<folder>";
        } else if (e.is_fifo()) {
            r[nombre] = "<pipe>";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            r[nombre] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return r;
}

// With the folder its file is named in, the name is past the largest number of SPOOL and past
// the largest number that any entry of the folder holds, whatever the entry (a file, a folder,
// a link that points nowhere, a pipe, another extension); names that hold no such number do not
// count. The naming is tried once, and every entry stays as it was.
TEST(RegistrarSpool, WithItsFolderTheNameIsPastEveryNumberTheFolderHolds) {
    struct Entrada {
        std::string nombre;
        char tipo;  // 'f' a file, 'd' a folder, 'l' a link to nowhere, 'p' a pipe
    };
    struct Caso {
        std::string nombre;
        std::string spool;  // the largest file of SPOOL, "" none
        std::vector<Entrada> entradas;
        std::string archivo;
    };
    const std::vector<Caso> casos = {
        {"SPOOL past the folder", "00000050.PRN", {{"00000010.PRN", 'f'}}, "00000051.PRN"},
        {"the folder past SPOOL",
         "00000004.PRN",
         {{"00000005.PRN", 'f'}, {"00000009.PRN", 'f'}},
         "00000010.PRN"},
        {"entries of every kind",
         "",
         {{"00000003.PRN", 'f'},
          {"00000009", 'd'},
          {"00000012.pdf", 'l'},
          {"00000020.txt", 'p'},
          {"00000030_2.pdf", 'f'}},
         "00000031.PRN"},
        {"names that hold no number",
         "00000002.PRN",
         {{"1234567.PRN", 'f'},
          {"000000099.PRN", 'f'},
          {"A0000099.PRN", 'f'},
          {".00000077.PRN", 'f'},
          {"00000O88.PRN", 'f'}},
         "00000003.PRN"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BasePrueba base(false);
        test::TempFolder rpt("qz_spool");
        if (!c.spool.empty()) Fila(base.db, "RPJ043", "000001", c.spool);
        for (const Entrada& e : c.entradas) {
            const fs::path ruta = rpt.Path() / e.nombre;
            if (e.tipo == 'd') fs::create_directory(ruta);
            if (e.tipo == 'l') fs::create_symlink(rpt.Path() / "perdido" / "x", ruta);
            if (e.tipo == 'p') {
                ASSERT_EQ(::mkfifo(ruta.c_str(), 0666), 0);
            }
            if (e.tipo == 'f') std::ofstream(ruta, std::ios::binary) << "ajeno " << e.nombre;
        }
        const auto antes = Entradas(rpt.Path());
        std::vector<std::string> probados;
        const auto publicar = [&](const std::string& archivo) {
            probados.push_back(archivo);
            return true;
        };
        EXPECT_EQ(RegistrarSpool(base.db, "ADMIN", "RPJ047", 6, "20501122336", publicar, rpt.Path()),
                  c.archivo);
        EXPECT_EQ(probados, std::vector<std::string>{c.archivo});
        EXPECT_EQ(Entradas(rpt.Path()), antes);
    }
}

// Past the last eight-digit number the name is the largest free number below it: none that
// SPOOL holds, none that begins an entry of RPT (a file, a folder "99999999 copia", a link).
// Numbers below the top that are free are taken, from the top down, one a report.
TEST(RegistrarSpool, PastTheLastNumberTheNameIsAFreeNumberBelowIt) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> spool;  // files of SPOOL
        std::vector<std::string> rpt;    // entries of RPT; a name ending in '/' is a folder
        std::vector<std::string> archivos;  // the names of reports registered one after another
    };
    const std::vector<Caso> casos = {
        {"SPOOL holds the last", {"99999999.PRN"}, {}, {"99999998.PRN", "99999997.PRN"}},
        {"a file of RPT holds the last", {"00000003.PRN"}, {"99999999.PRN"}, {"99999998.PRN", "99999997.PRN"}},
        {"a folder of RPT holds the last", {}, {"99999999 copia/"}, {"99999998.PRN", "99999997.PRN"}},
        {"the one before the last", {"99999998.PRN"}, {}, {"99999999.PRN", "99999997.PRN", "99999996.PRN"}},
        {"holes of SPOOL and RPT below the top",
         {"99999999.PRN", "99999997.PRN", "99999994.PRN"},
         {"99999996.pdf", "99999995_2.pdf"},
         {"99999998.PRN", "99999993.PRN", "99999992.PRN"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BasePrueba base(false);
        test::TempFolder rpt("qz_spool");
        for (const std::string& f : c.spool) Fila(base.db, "RPJ043", "000001", f);
        for (const std::string& e : c.rpt) {
            if (e.ends_with('/'))
                fs::create_directory(rpt.Path() / e.substr(0, e.size() - 1));
            else
                std::ofstream(rpt.Path() / e, std::ios::binary) << "ajeno";
        }
        const auto antes = Entradas(rpt.Path());
        for (const std::string& esperado : c.archivos) {
            std::string escrito;
            const std::string archivo = RegistrarSpool(
                base.db, "ADMIN", "RPJ044", 6, "20501122336",
                [&](const std::string& nombre) {
                    escrito = nombre;
                    return true;
                },
                rpt.Path());
            EXPECT_EQ(archivo, esperado);
            EXPECT_EQ(escrito, esperado);
            EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM SPOOL WHERE Archivo = ?", archivo).ToLong(), 1);
        }
        EXPECT_EQ(Entradas(rpt.Path()), antes);
    }
}

// When no number below the top is left, the message names RPT and no row is stored.
TEST(RegistrarSpool, WithNoFreeNumberLeftTheMessageNamesTheFolder) {
    BasePrueba base(false);
    test::TempFolder rpt("qz_spool");
    Fila(base.db, "RPJ043", "000001", "99999999.PRN");
    try {
        RegistrarSpool(base.db, "ADMIN", "RPJ043", 6, "20501122336",
                       [](const std::string&) { return false; }, rpt.Path());
        ADD_FAILURE() << "a name was given";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.Description(), "Ningún nombre libre para el reporte en la carpeta " + rpt.Path().string() +
                                       ": cada número de ocho cifras probado está ocupado");
    }
    EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM SPOOL").ToLong(), 1);
    EXPECT_FALSE(base.db.InTransaction());
}

// RPT as a well-used folder leaves it after a restored backup, SPOOL emptied: 100,000 files from
// before. A real report takes the name past them at the first try, and no leftover is touched.
TEST(RegistrarSpool, AHundredThousandLeftoversNeverStopTheNaming) {
    constexpr long kDejados = 100000;
    BasePrueba base(false);
    test::TempFolder rpt("qz_spool");
    for (long n = 1; n <= kDejados; ++n) {
        const int fd =
            ::open((rpt.Path() / Numerado(n)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << n;
        ::close(fd);
    }
    std::ofstream(rpt.Path() / Numerado(7), std::ios::binary) << "ajeno\r\n";
    std::ofstream(rpt.Path() / Numerado(kDejados), std::ios::binary) << "el último\r\n";

    TextFileWriter reporte(TextFileWriter::NewFileIn{rpt.Path()});
    reporte.WriteLine("nuevo");
    int intentos = 0;
    const std::string archivo = RegistrarSpool(
        base.db, "ADMIN", "RPJ047", 6, "20501122336",
        [&](const std::string& nombre) {
            ++intentos;
            return reporte.CloseAsNew(rpt.Path() / nombre);
        },
        rpt.Path());
    EXPECT_EQ(archivo, Numerado(kDejados + 1));
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(base.db.Scalar("SELECT Archivo FROM SPOOL").Text(), archivo);

    // Every leftover as it was, the new file beside them, nothing else.
    long archivos = 0;
    for (const auto& e : fs::directory_iterator(rpt.Path())) {
        ++archivos;
        const std::string nombre = e.path().filename().string();
        if (nombre == Numerado(7) || nombre == Numerado(kDejados) || nombre == archivo) continue;
        ASSERT_TRUE(e.is_regular_file()) << nombre;
        ASSERT_EQ(e.file_size(), 0u) << nombre;
    }
    EXPECT_EQ(archivos, kDejados + 1);
    const auto bytes = [&](const std::string& nombre) {
        std::ifstream in(rpt.Path() / nombre, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(Numerado(7)), "ajeno\r\n");
    EXPECT_EQ(bytes(Numerado(kDejados)), "el último\r\n");
    EXPECT_EQ(bytes(archivo), "nuevo\r\n");
}

// Two programs registering at the same moment, each with its own connection: every file name
// is given once, and every registration is stored.
TEST(RegistrarSpool, TwoProcessesAtOnceNeverShareAFileName) {
    BasePrueba base(false);
    constexpr int kProcesos = 2, kPorProceso = 40;
    base.db.Close();  // no connection crosses a fork
    std::vector<pid_t> hijos;
    for (int p = 0; p < kProcesos; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int estado = 0;
            try {
                Database db = Database::Open(base.Ruta());
                for (int i = 0; i < kPorProceso; ++i)
                    RegistrarSpool(db, "P" + std::to_string(p), p == 0 ? "RPJ043" : "RPJ044", 6,
                                   "20501122336");
            } catch (...) {
                estado = 1;
            }
            ::_exit(estado);
        }
        hijos.push_back(pid);
    }
    for (const pid_t pid : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    base.db = Database::Open(base.Ruta());
    auto rs = base.db.OpenRecordset("SELECT Archivo, CodRep, Secuencia FROM SPOOL ORDER BY Archivo");
    std::set<std::string> archivos;
    std::set<std::string> secuencias;
    for (; !rs.Eof(); rs.MoveNext()) {
        archivos.insert(rs.Fields("Archivo").Text());
        secuencias.insert(rs.Fields("CodRep").Text() + rs.Fields("Secuencia").Text());
    }
    EXPECT_EQ(rs.RecordCount(), kProcesos * kPorProceso);
    EXPECT_EQ(archivos.size(), static_cast<std::size_t>(kProcesos * kPorProceso));
    EXPECT_EQ(secuencias.size(), static_cast<std::size_t>(kProcesos * kPorProceso));
    EXPECT_EQ(*archivos.rbegin(), "00000080.PRN");
}

}  // namespace
}  // namespace qz
