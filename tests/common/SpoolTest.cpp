#include "common/Spool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/text/TextFile.h"
#include "tests/common/BasePrueba.h"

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
