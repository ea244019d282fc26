// Runs of the program's entry over temporary installations: start-up failures, the first and
// second runs, the assistant keys, tables already there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "InstalacionPrueba.h"
#include "installer/EsquemaDetalle.h"
#include "installer/Inskel.h"
#include "platform/system/DatabaseLock.h"
#include "tests/platform/TestFolder.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// Each table's CREATE text and row count: the whole visible state of the schema.
std::map<std::string, std::pair<std::string, std::int64_t>> Estado(Database& db) {
    // Being a sorted map, two snapshots compare with a plain ==. A row changed in place keeps its
    // table's count and is not seen, so tests that care about contents read a value back as well.
    std::map<std::string, std::pair<std::string, std::int64_t>> r;
    for (const auto& t : db.TableNames()) {
        // SQLite keeps the text of the CREATE statement here, so a table rebuilt from different
        // text shows up even when its columns are the same.
        const std::string sql =
            db.Scalar("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", t).Text();
        // A table name cannot be bound as a parameter the way the value above is, so it is quoted
        // into the statement.
        const auto filas = db.Scalar("SELECT count(*) FROM " + QuoteIdentifier(t)).AsInt64();
        r[t] = {sql, filas};
    }
    return r;
}

std::int64_t Filas(Database& db, const std::string& tabla) {
    return db.Scalar("SELECT count(*) FROM " + QuoteIdentifier(tabla)).AsInt64();
}

// --- start-up failures --------------------------------------------------------------------

struct CasoSinSysPath {
    const char* nombre;
    // Lines to write to the settings file; an empty list means the file itself is removed.
    std::vector<std::string> ini;
};

TEST(InskelArranque, WithoutSysPathTellsToInstallFirstAndTouchesNothing) {
    Instalacion inst;
    const CasoSinSysPath casos[] = {
        {"no key", {"DBName=QZ900.db"}},
        {"blank value", {"SysPath=   ", "DBName=QZ900.db"}},
        {"no settings file", {}},
    };
    // Taken inside a lambda so that this connection is closed before the first run starts.
    const auto antes = [&] {
        auto db = inst.Abrir();
        return Estado(db);
    }();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.ini.empty()) {
            fs::remove(inst.Ini());
        } else {
            inst.EscribirIni(caso.ini);
        }
        DesktopGrabador desktop;
        EXPECT_NE(inst.Ejecutar(desktop), 0);
        // Asserted, not just expected, because the lines below index the first message.
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        // The space at the end belongs to the message, and the comparison is exact.
        EXPECT_EQ(desktop.mensajes[0].text, "Debe instalar primero el KRM ");
        EXPECT_EQ(desktop.mensajes[0].title, "Mensaje");
        EXPECT_EQ(desktop.mensajes[0].icon, vbInformation);
        EXPECT_EQ(desktop.mensajes[0].buttons, vbOKOnly);
    }
    auto db = inst.Abrir();
    EXPECT_EQ(Estado(db), antes);
}

TEST(InskelArranque, MissingDatabaseFileIsReportedAndNotCreated) {
    Instalacion inst;
    const std::string carpeta = inst.Carpeta().string();
    struct Caso {
        const char* nombre;
        std::vector<std::string> ini;
        fs::path ruta;  // the path the run looks for, which must stay missing
    };
    // The second case joins the two values as they stand: a folder /tmp/x gives /tmp/xQZ900.db, a
    // file beside the folder and not inside it. In the third case the path is the folder itself.
    const Caso casos[] = {
        {"other name", {"SysPath=" + carpeta + "/", "DBName=OTRA.db"}, inst.Carpeta() / "OTRA.db"},
        // Without a trailing separator the name follows the folder directly.
        {"folder without separator",
         {"SysPath=" + carpeta, "DBName=QZ900.db"},
         fs::path(carpeta + "QZ900.db")},
        {"no DBName", {"SysPath=" + carpeta + "/"}, inst.Carpeta()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        inst.EscribirIni(caso.ini);
        // The folder of the last case does exist, so the check after the run is that existence has
        // not changed, which for the other two paths means still missing.
        const bool existia = fs::exists(caso.ruta);
        DesktopGrabador desktop;
        EXPECT_NE(inst.Ejecutar(desktop), 0);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        const auto& m = desktop.mensajes[0];
        EXPECT_EQ(m.title, "Error de Conección");
        EXPECT_EQ(m.icon, 0);
        EXPECT_EQ(m.buttons, vbOKOnly);
        const std::string cola = "\n 3024";
        // Keeps the subtraction in the next line from wrapping below zero on a short message, and
        // asks for some text in front of the number. What that text says is left open.
        ASSERT_GT(m.text.size(), cola.size());
        EXPECT_EQ(m.text.substr(m.text.size() - cola.size()), cola) << m.text;
        EXPECT_EQ(fs::exists(caso.ruta), existia);
    }
    // The real database was not touched.
    auto db = inst.Abrir();
    // F935VEHIC is one of the tables a run creates, so its absence shows that no update took
    // place.
    EXPECT_FALSE(db.TableExists("F935VEHIC"));
}

TEST(InskelArranque, LockedDatabaseShows3051AndCreatesNothing) {
    Instalacion inst;
    {
        auto dueno = inst.Abrir();
        // With this setting SQLite keeps its file locks after a transaction ends, but takes them
        // only when the file is next used. The update that follows, which alters no value, is what
        // takes them.
        dueno.Execute("PRAGMA locking_mode=EXCLUSIVE");
        dueno.Execute("UPDATE CLAVES SET Tipo=Tipo");
        DesktopGrabador desktop;
        EXPECT_NE(inst.Ejecutar(desktop), 0);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes[0].text, " 3051- Base de datos esta bloqueda");
        EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
        EXPECT_EQ(desktop.mensajes[0].icon, 0);
    }
    // Opened after the block has closed the locking connection; while that one lived, this one
    // would meet the same lock.
    auto db = inst.Abrir();
    EXPECT_FALSE(db.TableExists("F935NODOMIC"));
}

// An installation that can be read but not written (the database file, or its folder, made
// immutable: the superuser is refused too) is told as such, as the other programs tell it, and
// not as a lock; nothing is changed.
TEST(InskelArranque, AReadOnlyInstallationShows3027NotALock) {
    Instalacion inst;
    const auto antes = [&] {
        auto db = inst.Abrir();
        return Estado(db);
    }();
    for (const bool carpeta : {false, true}) {
        SCOPED_TRACE(carpeta ? "its folder" : "the file");
        {
            // The inner block ends fijo before the database is opened again for the comparison.
            ImmutableFile fijo(carpeta ? inst.Carpeta() : inst.BaseDatos());
            // Setting the immutable flag needs privileges and a file system that supports it, so
            // without them the case is skipped and not failed.
            if (!fijo.Ok()) GTEST_SKIP() << "no immutable files here";
            DesktopGrabador desktop;
            EXPECT_NE(inst.Ejecutar(desktop), 0);
            ASSERT_EQ(desktop.mensajes.size(), 1u);
            // The message names the database file in both cases, even when it is the folder that
            // cannot be written.
            EXPECT_EQ(desktop.mensajes[0].text, "No se puede grabar en la base de datos '" +
                                                    inst.BaseDatos().string() +
                                                    "': el archivo o su carpeta son de solo lectura\n 3027");
            EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
            EXPECT_EQ(desktop.mensajes[0].icon, 0);
            EXPECT_EQ(desktop.mensajes[0].buttons, vbOKOnly);
        }
        auto db = inst.Abrir();
        EXPECT_EQ(Estado(db), antes);
    }
}

std::string Bytes(const fs::path& archivo) {
    // Binary mode, so the comparison is truly byte for byte. A file that cannot be opened reads as
    // an empty string.
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A file without the base tables (an empty file, another program's database, a base that lost
// one) is refused before anything changes: not a byte, nor its journal mode.
TEST(InskelArranque, AFileWithoutTheBaseTablesIsLeftAsItWas) {
    Instalacion inst;
    struct Caso {
        const char* nombre;
        const char* archivo;
        // Builds the file at the path it is given. It must leave no connection open, since the
        // bytes are read right after it returns.
        std::function<void(const std::string&)> preparar;
        const char* faltan;
        bool enWal;  // a file in WAL mode may get its side files from any reader
    };
    const auto otroPrograma = [](const std::string& ruta) {
        Database::CreateEmptyDatabase(ruta);
        auto db = Database::Open(ruta);
        // Takes the file out of WAL mode, so that a -wal file found after the run could only come
        // from the run.
        db.Execute("PRAGMA journal_mode=DELETE");
        db.ExecuteScript(
            "CREATE TABLE clientes (id INT, nombre TEXT); INSERT INTO clientes VALUES (1, 'Ana');");
    };
    const auto sinEnvio = [&](const std::string& ruta) {
        fs::copy_file(inst.BaseDatos(), ruta);
        // The connection is a temporary, closed at the end of this statement, so the drop is
        // finished before the file is read.
        Database::Open(ruta).Execute("DROP TABLE envio_t");
    };
    // The expected wording changes with the number of missing tables: a plural list of five for
    // the first two files and the singular for the base that lost just one.
    const Caso casos[] = {
        {"empty file", "VACIA.db", [](const std::string& ruta) { std::ofstream(ruta, std::ios::binary); },
         "tablas ACTA, HACTA, PARAM, Reportes, envio_t.", false},
        {"another program's database", "OTRO.db", otroPrograma,
         "tablas ACTA, HACTA, PARAM, Reportes, envio_t.", false},
        {"base without envio_t", "SINENVIO.db", sinEnvio, "la tabla envio_t.", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const fs::path ruta = inst.Carpeta() / caso.archivo;
        caso.preparar(ruta.string());
        const std::string antes = Bytes(ruta);
        // The test files lie in the installation's own folder beside the real database, and DBName
        // alone selects the one to open.
        inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "/", std::string("DBName=") + caso.archivo});
        DesktopGrabador desktop;
        EXPECT_NE(inst.Ejecutar(desktop), 0);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        const auto& m = desktop.mensajes[0];
        EXPECT_EQ(m.title, "Error de Conección");
        // rfind with position 0 tests for a prefix. The part that varies, the missing tables, is
        // looked for separately below.
        EXPECT_EQ(
            m.text.rfind("El archivo " + ruta.string() + " no es la base de datos del KRM: le falta", 0), 0u)
            << m.text;
        EXPECT_NE(m.text.find(caso.faltan), std::string::npos) << m.text;
        EXPECT_EQ(Bytes(ruta), antes);
        if (!caso.enWal) {
            EXPECT_FALSE(fs::exists(ruta.string() + "-wal"));
        }
    }
}

// Another program writing to the database: one short wait at the start, then one message and
// nothing changed.
TEST(InskelArranque, DatabaseBusyPastTheWaitEndsTheRunWithOneMessage) {
    Instalacion inst;
    const auto antes = [&] {
        auto db = inst.Abrir();
        return Estado(db);
    }();
    // Both forms hold the write lock from the start. The exclusive one also keeps readers out when
    // the database is not in WAL mode, so the run is tried against either kind of owner.
    for (const char* inicio : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(inicio);
        auto dueno = inst.Abrir();
        dueno.Execute(inicio);
        dueno.Execute("UPDATE CLAVES SET Tipo=Tipo");
        DesktopGrabador desktop;
        // Built directly and not through Ejecutar, to shorten the wait and to look at the
        // connection afterwards.
        Inskel inskel(desktop);
        // The wait is expected to run out in both rounds, so 50 ms keeps the test quick.
        inskel.esperaBaseOcupada = std::chrono::milliseconds(50);
        EXPECT_EQ(inskel.Main(), 1);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes[0].text, "La base de datos está siendo usada por otro programa");
        EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
        // A run that gives up must not keep its connection, or it would stay in the way of the
        // program that owns the database.
        EXPECT_FALSE(inskel.gdbBase.IsOpen());
        dueno.Execute("ROLLBACK");
    }
    auto db = inst.Abrir();
    EXPECT_EQ(Estado(db), antes);
}

// Dorvane holds the database while it runs: the update, which empties TMPACTA and rebuilds
// tables, would take the rows of its open return. One message naming the file, nothing changed.
TEST(InskelArranque, ADatabaseDorvaneHoldsIsLeftAsItWas) {
    Instalacion inst;
    {
        DesktopGrabador desktop;
        // A complete first run is needed because TMPACTA does not exist before it.
        ASSERT_EQ(inst.Ejecutar(desktop), 0);
        auto db = inst.Abrir();
        // A run that went ahead would empty TMPACTA, so this row turns the count in Estado from 1
        // to 0 if the lock is ignored.
        db.Execute("INSERT INTO TMPACTA (per_pag,tipo_asist,factor) VALUES ('201001','1',1.5)");
    }
    const auto antes = [&] {
        auto db = inst.Abrir();
        return Estado(db);
    }();
    {
        // Lives to the end of the block, so the run and the comparison both happen while it is
        // held.
        DatabaseLock dorvane(inst.BaseDatos());
        ASSERT_TRUE(dorvane.Held());
        DesktopGrabador desktop;
        EXPECT_EQ(inst.Ejecutar(desktop), 1);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes[0].text,
                  "La base de datos " + inst.BaseDatos().string() +
                      " está en uso por la Aplicación o por otra instalación en curso."
                      " Cierre la Aplicación y vuelva a ejecutar la instalación.");
        EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
        // Ordinary connections still open and read while the lock is held, so the state can be
        // compared before it is released.
        auto db = inst.Abrir();
        EXPECT_EQ(Estado(db), antes);
    }
    // Once Dorvane has ended, the run goes through.
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 0);
    auto db = inst.Abrir();
    // The row kept during the refused run is gone now, which proves that this run did its work and
    // did not merely return 0.
    EXPECT_EQ(Filas(db, "TMPACTA"), 0);
}

TEST(InskelArranque, SysPathEndingInTwoSeparatorsIsUsedWithOne) {
    Instalacion inst;
    inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "//", "DBName=QZ900.db"});
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 0);
    auto db = inst.Abrir();
    // Finding a created table in the installation's own database shows that the path led there.
    // POSIX treats repeated separators as one, so this says nothing about how the run spells the
    // path.
    EXPECT_TRUE(db.TableExists("HF943REOEMP"));
}

// --- the update sequence ------------------------------------------------------------------

TEST(InskelRun, FirstRunShowsNoErrorAndCreatesTheWorkingAssistantTable) {
    Instalacion inst;
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    // The base installation has no TMPACTA: there is nothing to drop, and nothing is shown.
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    EXPECT_TRUE(db.TableExists("TMPACTA"));
    // The base installation already has both assistant tables; what is checked is that the update
    // ends with their keys as the installer defines them, name and columns.
    EXPECT_EQ(db.PrimaryKey("ACTA"), ClaveActa());
    EXPECT_EQ(db.PrimaryKey("HACTA"), ClaveHActa());
}

TEST(InskelRun, SecondRunChangesNothingButEmptiesTmpActa) {
    Instalacion inst;
    {
        DesktopGrabador desktop;
        ASSERT_EQ(inst.Ejecutar(desktop), 0);
    }
    std::map<std::string, std::pair<std::string, std::int64_t>> antes;
    {
        auto db = inst.Abrir();
        // One row in the saved, working and sent table of the same subject, so a second run that
        // rebuilt any of the three would show as a lost row. The sent copy's extra '001' is its
        // correl, after the 0 of semana.
        db.Execute(
            "INSERT INTO F935VEHIC VALUES "
            "(6,'20100000001','2010','0951',0,'01','ABC-123','Marca','2008','20','X')");
        db.Execute(
            "INSERT INTO TMPF935VEHIC VALUES "
            "(6,'20100000001','2010','0951',0,'01','ABC-123','M','','20',NULL)");
        db.Execute(
            "INSERT INTO HF935VEHIC VALUES "
            "(6,'20100000001','2010','0951',0,'001','01','ABC-123','M','2008','20','X')");
        db.Execute(
            "INSERT INTO ACTA (tip_doc_d,doc_id_d,periodo,formulario,per_pag,tipo_asist) "
            "VALUES (6,'20100000001','2010','0951','201001','1')");
        db.Execute(
            "INSERT INTO HACTA (tip_doc_d,doc_id_d,periodo,formulario,correl,per_pag,tipo_asist) "
            "VALUES (6,'20100000001','2010','0951','001','201001','1')");
        // The one row expected to disappear.
        db.Execute("INSERT INTO TMPACTA (per_pag,tipo_asist,factor) VALUES ('201001','1',1.5)");
        antes = Estado(db);
    }
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 0);
    // The text after << is evaluated only when the check fails, that is, when there is a message,
    // so indexing the first one is valid. The same form is used throughout these tests.
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;

    auto db = inst.Abrir();
    auto despues = Estado(db);
    EXPECT_EQ(despues["TMPACTA"].second, 0);
    EXPECT_EQ(antes["TMPACTA"].second, 1);
    // Its row count differs by design, 1 before and 0 after, so it is left out of the general
    // comparison, which must then match exactly.
    antes.erase("TMPACTA");
    despues.erase("TMPACTA");
    EXPECT_EQ(despues, antes);
    // Estado compares counts and not contents, so one value is read back to show that the row
    // itself survived.
    EXPECT_EQ(db.Scalar("SELECT des_marca FROM F935VEHIC").Text(), "Marca");
}

TEST(InskelRun, AssistantKeysAreRebuiltUnderTheirNames) {
    Instalacion inst;
    {
        auto db = inst.Abrir();
        // ACTA with the engine's unnamed key, HACTA without any key; rows stay.
        db.DropPrimaryKey("ACTA", "PK_ACTA");
        // Same columns as the proper key under another name, so the run has to notice the name
        // alone.
        db.AddPrimaryKey("ACTA", {"PrimaryKey", ClaveActa().columns});
        db.DropPrimaryKey("HACTA", "PK_HACTA");
        db.Execute(
            "INSERT INTO ACTA (tip_doc_d,doc_id_d,periodo,formulario,per_pag,tipo_asist) "
            "VALUES (6,'20100000001','2010','0951','201001','1')");
    }
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    EXPECT_EQ(db.PrimaryKey("ACTA"), ClaveActa());
    EXPECT_EQ(db.PrimaryKey("HACTA"), ClaveHActa());
    // The row was there before the key was replaced and must come through the rebuild.
    EXPECT_EQ(Filas(db, "ACTA"), 1);
}

TEST(InskelRun, RepeatedAssistantRowsLeaveActaWithoutKeyAndSayWhy) {
    Instalacion inst;
    {
        auto db = inst.Abrir();
        // Without this the key would refuse the second of the two identical rows below.
        db.DropPrimaryKey("ACTA", "PK_ACTA");
        for (int i = 0; i < 2; ++i) {
            db.Execute(
                "INSERT INTO ACTA (tip_doc_d,doc_id_d,periodo,formulario,per_pag,tipo_asist) "
                "VALUES (6,'20100000001','2010','0951','201001','1')");
        }
    }
    DesktopGrabador desktop;
    // The failure is reported but does not end as success: the result is 1, with a single message.
    EXPECT_EQ(inst.Ejecutar(desktop), 1);  // a statement failed
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].text.rfind("Error Número : 3022\n", 0), 0u) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    EXPECT_FALSE(db.PrimaryKey("ACTA").Exists());
    // Both rows stay. The installer does not pick one to delete so that the key can be made.
    EXPECT_EQ(Filas(db, "ACTA"), 2);
}

TEST(InskelRun, AStepRunsOnlyWhenItsSavedTableIsMissing) {
    Instalacion inst;
    {
        DesktopGrabador desktop;
        ASSERT_EQ(inst.Ejecutar(desktop), 0);
    }
    {
        auto db = inst.Abrir();
        // A missing copy beside its saved table stays missing; a missing saved table beside
        // its copies comes back, and the copies that are there pass silently.
        db.Execute("DROP TABLE TMPF935ALQUILER");
        db.Execute("DROP TABLE F935VEHIC");
        // A marker row: if the copy were dropped and created again with its saved table, the count
        // at the end would be 0 and not 1.
        db.Execute("INSERT INTO TMPF935VEHIC VALUES (6,'1','2010','0951',0,'01','P','M','','20',NULL)");
        // A copy left without its key gets it back.
        db.DropPrimaryKey("HF935VEHIC", "PK_HF935VEHIC");
    }
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    EXPECT_FALSE(db.TableExists("TMPF935ALQUILER"));
    EXPECT_EQ(Describir(db.Fields("F935VEHIC")), Describir(DefinicionTabla("F935VEHIC")->campos));
    // The key comes back even though HF935VEHIC already existed and its columns were not touched.
    EXPECT_EQ(db.PrimaryKey("HF935VEHIC"), DefinicionTabla("HF935VEHIC")->clave);
    EXPECT_EQ(Filas(db, "TMPF935VEHIC"), 1);
}

// A step cut short after its saved table (here an index that takes the working copy's name)
// leaves none of its tables, so the next run makes the step whole.
TEST(InskelRun, AnInterruptedStepLeavesNoneOfItsTablesAndTheNextRunMakesItWhole) {
    Instalacion inst;
    const char* const tablas[] = {"F935CASEF", "TMPF935CASEF", "HF935CASEF"};
    {
        auto db = inst.Abrir();
        // SQLite keeps tables and indexes in one set of names, so creating the table TMPF935CASEF
        // fails while this index exists. By then the step has already made F935CASEF, which
        // therefore has to be undone.
        db.Execute("CREATE INDEX TMPF935CASEF ON CLAVES (Tipo)");
    }
    {
        DesktopGrabador desktop;
        EXPECT_EQ(inst.Ejecutar(desktop), 1);
        // The step's failure, once.
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_NE(desktop.mensajes[0].text.find("TMPF935CASEF"), std::string::npos)
            << desktop.mensajes[0].text;
        auto db = inst.Abrir();
        // If F935CASEF were left behind, the next run would take the step as done and never create
        // the two copies.
        for (const auto t : tablas) EXPECT_FALSE(db.TableExists(t)) << t;
        EXPECT_TRUE(db.TableExists("HF935ALQUILER"));  // the steps after it ran
        // Clears the obstacle so that the second run can finish the step.
        db.Execute("DROP INDEX TMPF935CASEF");
    }
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 0);
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    for (const auto t : tablas) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(db.TableExists(t));
        // Only the number of columns is compared here; the layouts themselves are checked in the
        // schema tests.
        EXPECT_EQ(db.Fields(t).size(), DefinicionTabla(t)->campos.size());
        EXPECT_EQ(db.PrimaryKey(t), DefinicionTabla(t)->clave);
    }
}

TEST(InskelRun, ExistingTableKeepsItsOlderLayout) {
    Instalacion inst;
    {
        auto db = inst.Abrir();
        // One column of width 11, far from the current layout, so any rebuild or added column
        // would be noticed.
        db.CreateTable("F935REGALIAS", {TextField("doc_id_d", 11)});
    }
    DesktopGrabador desktop;
    ASSERT_EQ(inst.Ejecutar(desktop), 0);
    auto db = inst.Abrir();
    ASSERT_EQ(db.Fields("F935REGALIAS").size(), 1u);
    EXPECT_EQ(db.Fields("F935REGALIAS")[0].size, 11);
    // The saved table decides for the whole step, so its copies are not created beside the older
    // layout either.
    EXPECT_FALSE(db.TableExists("TMPF935REGALIAS"));
}

// --- EjecutarSQL and ExisteTabla ----------------------------------------------------------

TEST(InskelEjecutarSQL, ReportsOrPassesOverAndGoesOn) {
    Instalacion inst;
    DesktopGrabador desktop;
    Inskel inskel(desktop);
    // Opens the connection without going through Main, so no update runs and the base tables are
    // as installed. The folder needs its final separator, because the file name is joined straight
    // to it.
    ASSERT_TRUE(inskel.AbrirBaseDatos(inst.Carpeta().string() + "/"));

    inskel.EjecutarSQL("CREATE TABLE CLAVES (x INT)");  // already there: silent
    EXPECT_TRUE(desktop.mensajes.empty());
    // The counterpart of the silent case: a missing table is not tolerated and must give exactly
    // one message.
    inskel.EjecutarSQL("ALTER TABLE NOEXISTE ADD COLUMN x INT");
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].text.rfind("Error Número : 3078\n", 0), 0u) << desktop.mensajes[0].text;
    EXPECT_EQ(desktop.mensajes[0].title, "Error al Ejecutar Sentencia SQL");
    EXPECT_EQ(desktop.mensajes[0].icon, vbCritical);
    // Shows that the connection still works after the failure, and that values can be bound to the
    // question marks.
    inskel.EjecutarSQL("INSERT INTO CLAVES VALUES (?, ?)", {Value("NUEVO"), Value("1")});
    EXPECT_EQ(inskel.gdbBase.Scalar("SELECT Tipo FROM CLAVES WHERE Usuario='NUEVO'").Text(), "1");

    EXPECT_TRUE(inskel.ExisteTabla("CLAVES"));
    // The table is stored as Reportes, so the lookup must ignore capitals.
    EXPECT_TRUE(inskel.ExisteTabla("REPORTES"));
    EXPECT_FALSE(inskel.ExisteTabla("F935VEHIC"));
    // The three tolerated errors are what a repeated update meets: a table or key that is already
    // there, or a constraint to drop that is not. A missing table is a real failure and has to be
    // shown.
    EXPECT_TRUE(Inskel::ErrorTolerado(dberr::kTableExists));
    EXPECT_TRUE(Inskel::ErrorTolerado(dberr::kPrimaryKeyExists));
    EXPECT_TRUE(Inskel::ErrorTolerado(dberr::kConstraintNotFound));
    EXPECT_FALSE(Inskel::ErrorTolerado(dberr::kTableNotFound));
}

// --- the program ---------------------------------------------------------------------------

// Without a display the messages are lines on standard error; a run that stops on a failure
// exits non-zero, a run that ends well exits 0 and, the second time, says nothing.
TEST(InskelPrograma, MessagesOnStandardErrorAndExitStatus) {
    Instalacion inst;
    const fs::path err = inst.Carpeta() / "stderr.txt";
    const auto correr = [&] {
        // Removing both display variables sends the messages to standard error, and QZ900_INI_DIR
        // points the program at this installation's settings. The quotes keep paths with spaces
        // whole, and the two extra arguments must make no difference.
        const std::string orden = "env -u DISPLAY -u WAYLAND_DISPLAY QZ900_INI_DIR='" +
                                  inst.Carpeta().string() + "' '" + std::string(QZ_BIN_DIR) +
                                  "/inskel' arg1 arg2 2>'" + err.string() + "'";
        // system returns a wait status and not the exit code, so WEXITSTATUS takes the code out of
        // it. The shell truncates the error file on each call, so the text read is that of the
        // last run alone.
        const int estado = std::system(orden.c_str());
        std::ifstream f(err, std::ios::binary);
        return std::pair{WEXITSTATUS(estado), std::string(std::istreambuf_iterator<char>(f), {})};
    };

    // Without SysPath the program stops at its first check, which gives a failure message to look
    // for.
    inst.EscribirIni({"DBName=QZ900.db"});
    auto [codigo, salida] = correr();
    EXPECT_NE(codigo, 0);
    EXPECT_NE(salida.find("Mensaje"), std::string::npos) << salida;
    EXPECT_NE(salida.find("Debe instalar primero el KRM"), std::string::npos) << salida;

    inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "/", "DBName=QZ900.db"});
    std::tie(codigo, salida) = correr();
    // The output is attached to explain a failure; silence is required of the second run, below.
    EXPECT_EQ(codigo, 0) << salida;
    std::tie(codigo, salida) = correr();
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(salida, "");
    {
        // The saved table has to go as well, because its step is skipped while it exists. The
        // index then takes the name of the working copy, and creating that table fails.
        auto db = inst.Abrir();
        EXPECT_TRUE(db.TableExists("EFCONTROLNS"));
        // A statement that fails: the run goes on to its end, says so and exits non-zero.
        db.ExecuteScript(
            "DROP TABLE F935VEHIC; DROP TABLE TMPF935VEHIC; CREATE INDEX TMPF935VEHIC ON CLAVES (Tipo);");
    }
    std::tie(codigo, salida) = correr();
    EXPECT_NE(codigo, 0);
    EXPECT_NE(salida.find("Error Número"), std::string::npos) << salida;
    auto db = inst.Abrir();
    // The rows of envio_t are loaded after the table steps, so finding them shows that the failed
    // step did not cut the run short.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM envio_t").AsInt64(), 31);  // the load still ran
}

}  // namespace
}  // namespace qz::test
