/*
 * Runs the program's start, Main, in a temporary installation whose desktop is scripted. The two
 * questions Main asks of the outside, which window titles are open and whether another copy runs,
 * are answered by callbacks from Entorno. The cases cover the launcher check, the second copy, the
 * settings file, the database and the repair of an unfinished session. A refused start returns
 * null and leaves one message, while a successful one returns the main window with run.gdbBase
 * open. Answers to message boxes are queued with ExpectMsgBox before Main is called.
 */
#include "shell/Main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/CopiaGrabada.h"
#include "platform/data/Database.h"
#include "platform/forms/Constants.h"
#include "platform/system/DatabaseLock.h"
#include "shell/MDIFrm.h"
#include "shell/cWindows.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::InstalacionDorvane;

constexpr const char* kSinLanzador = "Debe ejecutar este módulo desde el Ovindel del KRM";
constexpr const char* kYaCorre = "La Aplicación ya se encuentra en ejecución";

// The titles are captured by value, so the callbacks stay valid after the argument is gone. The
// counter is kept as a bare pointer and must outlive the returned environment; with null the
// question is answered but not counted.
EntornoArranque Entorno(std::vector<std::string> titulos, bool otraCopia, int* consultas = nullptr) {
    return {[titulos] { return titulos; },
            [otraCopia, consultas] {
                if (consultas) ++*consultas;
                return otraCopia;
            }};
}

TEST(cWindows, CorreAppComparesTheWholeTitleExactly) {
    struct Caso {
        std::vector<std::string> titulos;
        bool corre;
    };
    // One title equal in every character is enough, wherever it stands: the second row finds
    // "Velkor" after another title and an empty one. "Velkor " fails for its trailing blank and
    // "Velko" for its missing letter, so neither trimming nor a prefix search would pass this
    // table.
    const std::vector<Caso> casos = {
        {{"Velkor"}, true},           {{"Terminal", "", "Velkor"}, true},
        {{"velkor"}, false},          {{"Velkor "}, false},
        {{" Velkor"}, false},         {{"Velkor - KRM"}, false},
        {{"VELKOR", "Velko"}, false}, {{}, false},
    };
    for (const auto& c : casos) {
        // The callback refers to c, which is fine because the temporary cWindows is asked within
        // the same statement.
        EXPECT_EQ(cWindows([&] { return c.titulos; }).CorreApp("Velkor"), c.corre)
            << ::testing::PrintToString(c.titulos);
    }
    // An empty title never matches, not even an empty name.
    EXPECT_FALSE(cWindows([] { return std::vector<std::string>{""}; }).CorreApp(""));
}

// Five lists of titles, each with and without a running copy, give ten starts. Each has its own
// installation, so the message count begins at zero every time.
TEST(Main, WithoutTheLaunchersWindowTheProgramRefusesToStart) {
    // Letter case, a trailing blank or further text make another title; the check comes first,
    // so a running copy adds no second message.
    const std::vector<std::vector<std::string>> sinLanzador = {
        {}, {"velkor"}, {"Velkor "}, {"Velkor - Menú principal"}, {"Otro programa"}};
    for (const auto& titulos : sinLanzador) {
        for (bool otraCopia : {false, true}) {
            InstalacionDorvane inst;
            int consultas = 0;
            // The expected text and the answer to it have to be queued before Main runs, since the
            // box is shown and answered inside that call.
            inst.desk.ExpectMsgBox(kSinLanzador, vbOK);
            auto principal = Main(inst.run, Entorno(titulos, otraCopia, &consultas));
            EXPECT_EQ(principal, nullptr);
            ASSERT_EQ(inst.desk.Messages().size(), 1u);
            const auto& m = inst.desk.Messages()[0];
            EXPECT_EQ(m.text, kSinLanzador);
            EXPECT_EQ(m.title, "Error al ejecutar el módulo");
            EXPECT_EQ(m.icon, vbCritical);
            EXPECT_EQ(m.buttons, vbOKOnly);
            // The other-copy question is not asked at all, even in the runs where its answer would
            // be yes. This is what fixes the order of the two checks.
            EXPECT_EQ(consultas, 0);
            // Nothing was opened or shown.
            EXPECT_EQ(inst.run.gdbBase, nullptr);
            EXPECT_TRUE(inst.desk.Forms().empty());
            EXPECT_TRUE(inst.run.goUtil != nullptr);  // created before the checks
        }
    }
}

// The launcher's title is in the list, so the first check passes and the start goes on to ask
// about another copy. It asks once, takes the yes and stops before any database is opened or any
// form shown.
TEST(Main, ASecondCopyShowsItsMessageAndEnds) {
    InstalacionDorvane inst;
    int consultas = 0;
    inst.desk.ExpectMsgBox(kYaCorre, vbOK);
    auto principal = Main(inst.run, Entorno({"Terminal", "Velkor"}, true, &consultas));
    EXPECT_EQ(principal, nullptr);
    EXPECT_EQ(consultas, 1);
    ASSERT_EQ(inst.desk.Messages().size(), 1u);
    const auto& m = inst.desk.Messages()[0];
    EXPECT_EQ(m.title, "Declaración Pago Anual Impuesto a la Renta");
    EXPECT_EQ(m.icon, vbInformation);
    EXPECT_EQ(m.buttons, vbOKOnly);
    EXPECT_EQ(inst.run.gdbBase, nullptr);
    EXPECT_TRUE(inst.desk.Forms().empty());
}

TEST(Main, WithTheLauncherTheMainWindowOpensOnTheDatabase) {
    InstalacionDorvane inst;
    // SysPath carries two blanks on each side, and SystemDB already holds the value the start will
    // write, so the checks below cover both the trimming and a rewrite that changes nothing.
    inst.EscribirIni({"SysPath=  " + inst.Carpeta().string() + "/  ",
                      "DBPath=" + inst.Carpeta().string() + "/", "DBName=QZ900.db", "SysUser=ADMIN",
                      "SystemDB=" + inst.Carpeta().string() + "/QZ900.MDW"});
    auto principal = Main(inst.run, Entorno({"Velkor"}, false));
    ASSERT_NE(principal, nullptr);
    EXPECT_TRUE(inst.desk.Messages().empty());
    EXPECT_TRUE(principal->IsLoaded());
    EXPECT_TRUE(principal->Visible);
    // Main returns with the window shown but not modal, so the caller owns the pointer and the
    // window is still open when the checks run.
    EXPECT_FALSE(principal->IsModal());
    ASSERT_NE(inst.run.gdbBase, nullptr);
    EXPECT_TRUE(inst.run.gdbBase->IsOpen());
    EXPECT_EQ(inst.run.gdbBase->Path(), (inst.Carpeta() / "QZ900.db").string());
    // The settings, blanks around SysPath removed; SystemDB rewritten even when unchanged.
    EXPECT_EQ(inst.run.gsSysPath, inst.Carpeta().string() + "/");
    // The start makes SysPath the current folder. The installation's destructor goes back to the
    // earlier one, so later tests don't inherit it.
    EXPECT_EQ(fs::current_path(), inst.Carpeta());
    EXPECT_EQ(inst.LeerClave("SystemDB"), inst.Carpeta().string() + "/QZ900.MDW");
    EXPECT_EQ(inst.run.gsFormulario, "0951");
    EXPECT_EQ(inst.run.gsPeriodo, "2010");
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

TEST(Main, SystemDBIsWrittenAtEveryStart) {
    InstalacionDorvane inst;
    // SystemDB starts with a path that has nothing to do with this installation, and SysUser is
    // left out. The start must replace the first and does not need the second.
    inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "/", "DBPath=" + inst.Carpeta().string() + "/",
                      "DBName=QZ900.db", "SystemDB=C:\\otro\\QZ900.MDW"});
    auto principal = Main(inst.run, Entorno({"Velkor"}, false));
    ASSERT_NE(principal, nullptr);
    EXPECT_EQ(inst.LeerClave("SystemDB"), inst.Carpeta().string() + "/QZ900.MDW");
    // The other keys stay.
    EXPECT_EQ(inst.LeerClave("DBName"), "QZ900.db");
}

TEST(Main, AConnectionFailureShowsItsMessageAndEndsTheProgram) {
    struct Caso {
        const char* nombre;
        std::string dbName;
        std::string colaDelTexto;  // the text ends so
    };
    // An empty DBName leaves just the folder as the database path, and that ends in the same
    // number, 3024, as a file that does not exist.
    const std::vector<Caso> casos = {
        {"missing file", "NOEXISTE.db", "\n 3024"},
        {"empty DBName", "", "\n 3024"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionDorvane inst;
        inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "/",
                          "DBPath=" + inst.Carpeta().string() + "/", "DBName=" + c.dbName});
        // No text is given here, so the answer is queued for whatever message comes; its title,
        // icon and ending are compared afterwards.
        inst.desk.ExpectMsgBox(vbOK);
        auto principal = Main(inst.run, Entorno({"Velkor"}, false));
        EXPECT_EQ(principal, nullptr);
        ASSERT_EQ(inst.desk.Messages().size(), 1u);
        const auto& m = inst.desk.Messages()[0];
        EXPECT_EQ(m.title, "Error de Conección");
        EXPECT_EQ(m.icon, 0);
        EXPECT_EQ(m.buttons, vbOKOnly);
        // This must stop the test before the next line: the sizes are unsigned, and a text shorter
        // than the ending would make the subtraction wrap round. Being strictly greater also
        // demands some wording before the number.
        ASSERT_GT(m.text.size(), c.colaDelTexto.size());
        EXPECT_EQ(m.text.substr(m.text.size() - c.colaDelTexto.size()), c.colaDelTexto) << m.text;
        EXPECT_EQ(inst.run.gdbBase, nullptr);
        EXPECT_EQ(inst.run.goUtil, nullptr);  // released by the window's exit
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        // Opening never makes a database.
        if (!c.dbName.empty()) {
            // The empty name is left out because the path would then be the installation folder
            // itself, which does exist.
            EXPECT_FALSE(fs::exists(inst.Carpeta() / c.dbName));
        }
        // SystemDB was written before the connection was tried.
        EXPECT_EQ(inst.LeerClave("SystemDB"), inst.Carpeta().string() + "/QZ900.MDW");
    }
}

// QZ900.INI holding no regular file is refused with its number and a message naming it, never
// waited on (a pipe held the start, and the program's lock, for ever); nothing else is read or
// opened, and the name stays as it was.
TEST(Main, ASettingsFileThatHoldsNoRegularFileIsRefusedNamingIt) {
    const std::string especial = "75 - No se puede leer el archivo %: no es un archivo común (es una tubería, "
                                 "un dispositivo o un socket).";
    struct Caso {
        const char* nombre;
        // The result is void because ASSERT_EQ, used in the pipe case, can only return from a void
        // function. Its failure leaves the lambda, not the test around it.
        std::function<void(const fs::path&)> hacer;
        std::string texto;  // '%' stands for the file
    };
    // A link whose target is missing gives 76, while a pipe, a device and a folder give 75. The
    // device is reached through a link, so the kind that counts is the target's.
    const std::vector<Caso> casos = {
        {"a pipe", [](const fs::path& ini) { ASSERT_EQ(::mkfifo(ini.c_str(), 0666), 0); }, especial},
        {"a link to /dev/null", [](const fs::path& ini) { fs::create_symlink("/dev/null", ini); }, especial},
        {"a link to nothing",
         [](const fs::path& ini) { fs::create_symlink(ini.parent_path() / "perdido" / "QZ900.INI", ini); },
         "76 - No se puede leer el archivo %: no existe el archivo o la carpeta."},
        {"a folder", [](const fs::path& ini) { fs::create_directory(ini); },
         "75 - No se puede leer el archivo %: es una carpeta."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionDorvane inst;
        // The constructor has already written a normal settings file, and its name must be free
        // before a pipe, link or folder can be made there.
        fs::remove(inst.Ini());
        c.hacer(inst.Ini());
        // symlink_status looks at the link itself and not at its target. Comparing this type again
        // after Main shows that a link is still a link and was not replaced by a new settings
        // file.
        const fs::file_type tipo = fs::symlink_status(inst.Ini()).type();
        inst.desk.ExpectMsgBox(vbOK);
        EXPECT_EQ(Main(inst.run, Entorno({"Velkor"}, false)), nullptr);
        ASSERT_EQ(inst.desk.Messages().size(), 1u);
        const auto& m = inst.desk.Messages()[0];
        std::string texto = "Error Número " + c.texto;
        // The first '%' gives way to the full path, so the folder case becomes "Error Número 75 -
        // No se puede leer el archivo", then the path of QZ900.INI, then ": es una carpeta."
        texto.replace(texto.find('%'), 1, inst.Ini().string());
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(inst.run.gdbBase, nullptr);
        // SysPath is still empty, so the start stopped before taking any setting.
        EXPECT_EQ(inst.run.gsSysPath, "");
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        EXPECT_EQ(fs::symlink_status(inst.Ini()).type(), tipo);
    }
}

TEST(Main, ALockedDatabaseShowsError3051) {
    InstalacionDorvane inst;
    inst.base.db.Execute("PRAGMA locking_mode=EXCLUSIVE");
    inst.base.db.Execute("UPDATE CLAVES SET Tipo=Tipo");
    inst.desk.ExpectMsgBox(vbOK);
    auto principal = Main(inst.run, Entorno({"Velkor"}, false));
    EXPECT_EQ(principal, nullptr);
    ASSERT_EQ(inst.desk.Messages().size(), 1u);
    EXPECT_EQ(inst.desk.Messages()[0].text, " 3051- Base esta bloqueda");
    EXPECT_EQ(inst.desk.Messages()[0].title, "Error de Conección");
    EXPECT_EQ(inst.desk.Messages()[0].icon, 0);
}

TEST(Main, ADatabaseThatCannotBeWrittenIsToldSoAndNotAsLocked) {
    InstalacionDorvane inst;
    // It is declared after inst and so is destroyed before it, while the installation's folder is
    // still there. Where the file cannot be made immutable the case is skipped, because the
    // database would open normally.
    test::ImmutableFile fijo(inst.Carpeta() / "QZ900.db");
    if (!fijo.Ok()) GTEST_SKIP() << "no immutable files here";
    inst.desk.ExpectMsgBox(vbOK);
    EXPECT_EQ(Main(inst.run, Entorno({"Velkor"}, false)), nullptr);
    ASSERT_EQ(inst.desk.Messages().size(), 1u);
    EXPECT_EQ(inst.desk.Messages()[0].text, "No se puede grabar en la base de datos '" +
                                                (inst.Carpeta() / "QZ900.db").string() +
                                                "': el archivo o su carpeta son de solo lectura\n 3027");
    EXPECT_EQ(inst.desk.Messages()[0].title, "Error de Conección");
}

TEST(Main, ADatabaseAnotherProgramHoldsIsRefusedWithItsPathAndFreedOnExit) {
    InstalacionDorvane inst;
    // Another installation holds the file, reached by another path.
    fs::create_directory_symlink(inst.Carpeta(), inst.Carpeta() / "enlace");
    // The lock is taken through the link and Main uses the direct path. The refusal shows that
    // both names lead to the same lock, so it goes by the file and not by the spelling of its
    // path.
    auto otra = std::make_unique<DatabaseLock>(inst.Carpeta() / "enlace" / "QZ900.db");
    ASSERT_TRUE(otra->Held());
    inst.desk.ExpectMsgBox(vbOK);
    EXPECT_EQ(Main(inst.run, Entorno({"Velkor"}, false)), nullptr);
    ASSERT_EQ(inst.desk.Messages().size(), 1u);
    const auto& m = inst.desk.Messages()[0];
    EXPECT_EQ(m.text, "La base de datos " + inst.base.Ruta() +
                          " ya está en uso por otra copia de la Aplicación o por su instalación.");
    EXPECT_EQ(m.title, "Declaración Pago Anual Impuesto a la Renta");
    EXPECT_EQ(m.icon, vbInformation);
    EXPECT_EQ(m.buttons, vbOKOnly);
    EXPECT_EQ(inst.run.gdbBase, nullptr);
    // A failed attempt leaves no lock object in the run state, and the holder's own lock is still
    // in force after it.
    EXPECT_EQ(inst.run.bloqueoBase, nullptr);
    EXPECT_TRUE(otra->Held());

    // Once it is free, the program starts and holds it until its exit.
    otra.reset();
    auto principal = Main(inst.run, Entorno({"Velkor"}, false));
    ASSERT_NE(principal, nullptr);
    // The temporary lock only probes: it lives for this one statement, so it does not keep the
    // database busy for what follows.
    EXPECT_TRUE(DatabaseLock(inst.base.Ruta()).Busy());
    // Leaving through the menu frees the lock although principal still points at the window, so
    // the release does not wait for the window's destruction.
    principal->mnuSalir_Click();
    EXPECT_FALSE(DatabaseLock(inst.base.Ruta()).Busy());
}

// The program was killed with a return open after an assistant wrote into it: the next start
// puts a saved return back as last saved and removes a return never saved, says which and how,
// and runs; the one after says nothing.
TEST(Main, TheNextStartPutsBackWhatASessionThatDidNotEndWroteAndSaysSo) {
    const ClaveCopia grabada{"20100000001", "2010", "0951"};
    const ClaveCopia nueva{"20100000002", "2010", "0951"};
    const std::string inicio =
        "Una sesión anterior terminó sin salir de la declaración. Sus cambios no grabados se deshicieron; ";
    struct Caso {
        const char* que;
        bool conGrabada, conNueva;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"a saved return", true, false,
         inicio + "la declaración queda como se grabó por última vez:\nRUC 20100000001, período 2010"},
        {"a return never saved", false, true,
         inicio + "la declaración no se había grabado nunca y se eliminó:\nRUC 20100000002, período 2010"},
        {"both", true, true,
         inicio + "la declaración queda como se grabó por última vez:\nRUC 20100000001, período 2010\nLa "
                  "declaración no se había grabado nunca y se eliminó:\nRUC 20100000002, período 2010"},
    };
    // Adds one DET row for the return. In this test such rows are written only after the copy is
    // told about the return, so every one of them is an unsaved change.
    const auto det = [](Database& db, const ClaveCopia& c, const char* casilla) {
        db.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) VALUES (6, ?, "
            "'2010', '0951', ?, '7777')",
            c.ruc, std::string(casilla));
    };
    // Both returns get the number 123456, which lets one count at the end tell whether the saved
    // one survived and the new one went.
    const auto cab = [](Database& db, const ClaveCopia& c) {
        db.Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) VALUES (6, ?, "
            "'2010', '0951', 0, '123456')",
            c.ruc);
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        InstalacionDorvane inst;
        // The saved return exists before the session begins, so its CAB row belongs to the state
        // that has to come back.
        if (caso.conGrabada) cab(inst.base.db, grabada);
        {
            // A second connection plays the session that was killed: the block ends with its
            // writes in the database and without any step that saves or leaves the return.
            Database sesion = Database::Open(inst.base.Ruta());
            CopiaGrabada copia;
            if (caso.conGrabada) {
                // Conservar has to come before the write, since it keeps the return as last saved.
                // The row for 520 added afterwards is what the next start must undo.
                copia.Conservar(sesion, grabada);
                det(sesion, grabada, "520");
            }
            if (caso.conNueva) {
                // Descartar is called before the first row of the new return exists, so the next
                // start knows that the return was never saved and removes its CAB and DET rows.
                copia.Descartar(sesion, nueva);
                cab(sesion, nueva);
                det(sesion, nueva, "103");
            }
        }
        inst.desk.ExpectMsgBox(vbOK);
        auto principal = Main(inst.run, Entorno({"Velkor"}, false));
        ASSERT_NE(principal, nullptr);
        ASSERT_EQ(inst.desk.Messages().size(), 1u);
        EXPECT_EQ(inst.desk.Messages()[0].text, caso.mensaje);
        EXPECT_EQ(inst.desk.Messages()[0].icon, vbInformation);
        // This refers to the object owned by the run state, so the queries are made before the
        // exit below.
        Database& db = *inst.run.gdbBase;
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM DET").ToLong(), 0);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", nueva.ruc).ToLong(), 0);
        // In the case with both returns two rows carried this number before the start. One is
        // left, the saved return's.
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM CAB WHERE cNumero = '123456'").ToLong(),
                  caso.conGrabada ? 1 : 0);
        principal->mnuSalir_Click();

        // The exit just before frees the database for this start in the same run state. No answer
        // is queued and the count stays at 1, so the repair also cleared its own record.
        auto otra = Main(inst.run, Entorno({"Velkor"}, false));
        ASSERT_NE(otra, nullptr);
        EXPECT_EQ(inst.desk.Messages().size(), 1u);
        otra->mnuSalir_Click();
    }
}

}  // namespace
}  // namespace qz
