/*
 * Drives Satelite objects inside the test process: writing a report line by line, looking up
 * files, checking that a result file lies in its folder, and starting up through Preparar.
 * Messages go to a DesktopGrabador, so a test reads the title, icon and text that a user would
 * have seen. The first three suites need at most a temporary folder; the rest share a fixture with
 * an installation whose settings file they rewrite before Preparar reads it. Preparar moves the
 * process to the program folder and opens the database, so the tests save and restore the current
 * folder, and ask about held returns only after it succeeds.
 */
#include "satellites/common/Satelite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/system/IniFile.h"
#include "tests/platform/TestFolder.h"
#include "tests/satellites/SatelitePrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::DesktopGrabador;
using test::Disco;
using test::InstalacionSatelite;
using test::TempFolder;

// The current folder as it was before the test.
class CarpetaActual {
  public:
    // The current folder belongs to the whole process, so a test that moved it without putting it
    // back would change how later tests resolve relative paths.
    CarpetaActual() : antes_(fs::current_path()) {}
    ~CarpetaActual() { fs::current_path(antes_); }

  private:
    fs::path antes_;
};

TEST(ImprimirLinea, BlankLinesAndTheNewPageMark) {
    TempFolder carpeta;
    DesktopGrabador desktop;
    Satelite sat(desktop, "prueba", Satelite::SystemDB::NoGrabar);
    const fs::path ruta = carpeta.File("REPORTE.TXT");
    // Printing with no report open throws instead of dropping the line.
    EXPECT_THROW(sat.ImprimirLinea("sin archivo"), TextFileError);

    sat.AbrirReporte(ruta);
    sat.ImprimirLinea("");
    // An empty line and one of blanks alone both reach the file as a single blank, while the
    // blanks around "Año" are kept.
    sat.ImprimirLinea("   ");
    sat.ImprimirLinea("  Año  ");
    // The flag serves one line only: the next ImprimirLinea writes the mark on a line of its own,
    // then its text, and clears the flag. The empty text here therefore gives "\x0f" and " ", and
    // "fin" follows without a mark.
    sat.bNuevaPagina = true;
    sat.ImprimirLinea("");
    EXPECT_FALSE(sat.bNuevaPagina);
    sat.ImprimirLinea("fin");
    sat.CerrarReporte();
    EXPECT_EQ(Bytes(ruta), Disco({" ", " ", "  Año  ", "\x0f", " ", "fin"}));

    // Appending keeps what is there; a new report empties the file.
    sat.AbrirReporte(ruta, TextFileWriter::Mode::Append);
    sat.ImprimirLinea("más");
    sat.CerrarReporte();
    EXPECT_EQ(Bytes(ruta), Disco({" ", " ", "  Año  ", "\x0f", " ", "fin", "más"}));
    sat.AbrirReporte(ruta);
    sat.CerrarReporte();
    EXPECT_EQ(Bytes(ruta), "");
    EXPECT_TRUE(desktop.mensajes.empty());
}

TEST(ExisteArchivo, RegularFilesOnly) {
    TempFolder carpeta;
    // Declared after the temporary folder, so destroyed before it: the process has left that
    // folder by the time carpeta goes.
    CarpetaActual actual;
    DesktopGrabador desktop;
    Satelite sat(desktop, "prueba", Satelite::SystemDB::NoGrabar);
    fs::create_directories(carpeta.Path() / "sub");
    for (const char* f : {"a.ERR", ".ERR", "sub/b.TXT"}) std::ofstream(carpeta.Path() / f) << "x";
    // The look-up follows links, so a link to a regular file counts as one.
    fs::create_symlink(carpeta.Path() / "a.ERR", carpeta.Path() / "enlace.ERR");
    // Needed by the case "a.ERR", which has no folder and is found only from here.
    fs::current_path(carpeta.Path());
    struct Caso {
        std::string ruta;
        bool existe;
    };
    const std::vector<Caso> casos = {
        {carpeta.File("a.ERR"), true},
        {carpeta.File(".ERR"), true},  // the report of an empty command line
        {carpeta.File("sub/b.TXT"), true},
        {carpeta.File("enlace.ERR"), true},
        {"a.ERR", true},  // no folder: the current one
        {carpeta.File("b.ERR"), false},
        {carpeta.File("sub"), false},  // a folder
        {carpeta.File("nada/a.ERR"), false},
        {carpeta.File("a.ERR/x"), false},  // a file taken as a folder
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(sat.ExisteArchivo(c.ruta), c.existe) << c.ruta;
    // A missing file, a folder, or a file used as a folder is an ordinary "no" and shows no
    // message.
    EXPECT_TRUE(desktop.mensajes.empty());

    // A look-up that fails otherwise says so and answers false.
    const std::string larga = carpeta.File(std::string(5000, 'x'));
    // A name of 5000 characters is over the system's limit, so the look-up fails with ENAMETOOLONG
    // rather than with "not found".
    EXPECT_FALSE(sat.ExisteArchivo(larga));
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].title, "Error de Ejecución");
    EXPECT_EQ(desktop.mensajes[0].icon, vbCritical);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // the error number and a line feed.
    EXPECT_EQ(desktop.mensajes[0].text.rfind("Error " + std::to_string(ENAMETOOLONG) + "\n", 0), 0u);
}

TEST(DentroDeCarpeta, ResultFilesLieDirectlyInTheirFolder) {
    struct Caso {
        std::string ruta;
        bool dentro;
    };
    const std::vector<Caso> casos = {
        {"/inst/TMP/0620501122336095120100000.ERR", true},
        {"/inst/TMP/.ERR", true},
        {"/inst/TMP//x.TXT", true},
        {"/inst/TMP/../x.ERR", false},
        {"/inst/TMP/sub/x.ERR", false},
        {"/inst/TMP/", false},
        {"/inst/TMP/..", false},
        {"/inst/TMPx.ERR", false},
    };
    // The folder must give the same answer with and without its final slash. Without it,
    // "/inst/TMPx.ERR" also begins with the folder's text, so comparing prefixes alone would
    // wrongly accept it.
    for (const auto& c : casos) {
        EXPECT_EQ(Satelite::DentroDeCarpeta(c.ruta, "/inst/TMP/"), c.dentro) << c.ruta;
        EXPECT_EQ(Satelite::DentroDeCarpeta(c.ruta, "/inst/TMP"), c.dentro) << c.ruta;
    }
}

class ConfiguracionSatelite : public ::testing::Test {
  protected:
    // The final slash lets the tests build paths and expected messages by plain joining.
    void SetUp() override { carpeta = inst.inst.Carpeta().string() + "/"; }

    // The settings file with these lines, and its bytes.
    std::string Ini(const std::vector<std::string>& lineas) {
        // The bytes returned let a test prove later that a run left the file untouched.
        inst.inst.EscribirIni(lineas);
        return Bytes(inst.inst.Ini());
    }

    // Declared first, so it notes the folder before the installation is made and restores it after
    // the other members are destroyed.
    CarpetaActual actual;
    InstalacionSatelite inst;
    std::string carpeta;
    DesktopGrabador desktop;
};

// The run ends only for the return that dorvane holds, by its RUC, taxpayer, period and form, and
// when the list of copies cannot be read; each time after its message.
TEST_F(ConfiguracionSatelite, OnlyAReturnThatDorvaneHoldsEndsTheRun) {
    Satelite sat(desktop, "verimon", Satelite::SystemDB::NoGrabar);
    ASSERT_TRUE(sat.Preparar("0620501122336    0951201000"));
    const ClaveCopia clave{test::kRucSatelite, "2010", "0951"};
    EXPECT_FALSE(sat.DeclaracionRetenida(6, clave));  // no copy was ever kept
    test::SesionDorvane sesion(inst);
    // This change is written but not saved by the session, so from here on the return counts as
    // held.
    sesion.Escribir([&] { inst.Casilla("146", "1"); });
    struct Caso {
        std::int64_t tipDoc;
        ClaveCopia clave;
        bool retenida;
    };
    // After the held return itself, each case differs from it in a single field, which shows that
    // document type, RUC, period and form are all compared.
    for (const Caso& c :
         {Caso{6, clave, true}, Caso{1, clave, false}, Caso{6, {"20604455660", "2010", "0951"}, false},
          Caso{6, {clave.ruc, "2011", "0951"}, false}, Caso{6, {clave.ruc, "2010", "0952"}, false}}) {
        desktop.mensajes.clear();
        EXPECT_EQ(sat.DeclaracionRetenida(c.tipDoc, c.clave), c.retenida)
            << c.tipDoc << c.clave.ruc << c.clave.periodo;
        ASSERT_EQ(desktop.mensajes.size(), c.retenida ? 1u : 0u);
        if (!c.retenida) continue;
        EXPECT_EQ(desktop.mensajes[0].title, "Error de Ejecución");
        EXPECT_EQ(desktop.mensajes[0].icon, vbCritical);
        EXPECT_TRUE(desktop.mensajes[0].text.starts_with(
            "La declaración del RUC 20501122336, período 2010 tiene cambios no grabados en la Aplicación"))
            << desktop.mensajes[0].text;
    }

    desktop.mensajes.clear();
    // The table is put back without the columns it had, so it exists but reading the copies fails.
    // The answer must then be true: when it is unknown whether the return is held, the run ends.
    inst.db.Execute("DROP TABLE COPIA_TABLAS");
    inst.db.Execute("CREATE TABLE COPIA_TABLAS (otra INT)");
    EXPECT_TRUE(sat.DeclaracionRetenida(6, clave));
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_TRUE(
        desktop.mensajes[0].text.starts_with("No se pudo usar la base de datos " + carpeta + "QZ900.db\n"))
        << desktop.mensajes[0].text;
}

TEST_F(ConfiguracionSatelite, ReadsTheSettingsOpensTheDatabaseAndFormsTheFolders) {
    const fs::path antes = fs::current_path();
    Satelite verimon(desktop, "verimon", Satelite::SystemDB::Grabar);
    ASSERT_TRUE(verimon.Preparar("0620501122336    0951201000"));
    EXPECT_TRUE(desktop.mensajes.empty());
    // The RUC field is the 15 characters after the "06", so the 11 digits keep their four blanks.
    EXPECT_EQ(verimon.campos.ruc, "20501122336    ");
    EXPECT_EQ(verimon.gsSysPath, carpeta);
    // The system reports the current folder with links resolved, so the expected path must be
    // resolved too.
    EXPECT_EQ(fs::current_path(), fs::canonical(carpeta));
    EXPECT_EQ(verimon.gsBaseDatos, carpeta + "QZ900.db");
    EXPECT_EQ(verimon.gsRutaReportes, carpeta + "RPT/");
    EXPECT_EQ(verimon.gsRutaIntercambio, carpeta + "TMP/");
    EXPECT_EQ(verimon.gsSysUser, "ADMIN");
    EXPECT_TRUE(verimon.gdbBase.IsOpen());
    EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()), carpeta + "QZ900.MDW");

    // Repluma leaves the settings file as it is.
    const std::string ini =
        Ini({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=QZ900.db", "SysUser=CONTADOR"});
    Satelite repluma(desktop, "repluma", Satelite::SystemDB::NoGrabar);
    ASSERT_TRUE(repluma.Preparar(""));
    EXPECT_EQ(repluma.gsSysUser, "CONTADOR");
    EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
}

TEST_F(ConfiguracionSatelite, ARefusedStartTouchesNoFile) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> ini;
        std::string linea;
        std::string titulo;
        std::string texto;  // found in the message
        // Tells on which side of the SystemDB write the refusal falls. The command line and
        // SysPath are checked before it, so the settings file must stay byte for byte; the
        // database is opened after it, so the new line is already there.
        bool grabaSystemDB;
    };
    const std::string base = "DBName=QZ900.db";
    const std::vector<Caso> casos = {
        {"a refused command line",
         {"SysPath=" + carpeta, "DBPath=" + carpeta, base},
         "0620501122336'   0951",
         "Error de Ejecución",
         "número de documento",
         false},
        {"no SysPath", {"DBPath=" + carpeta, base}, "", "Error de Ejecución", "(SysPath)", false},
        {"SysPath is not a folder",
         {"SysPath=" + carpeta + "QZ900.db/", "DBPath=" + carpeta, base},
         "",
         "Error de Ejecución",
         "QZ900.db/ no existe",
         false},
        {"a missing database",
         {"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=NOEXISTE.db", "Otra=1"},
         "",
         "Error de Conección",
         "3024",
         true},
        {"a database file that is not one",
         {"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=QZ900.INI"},
         "",
         "Error de Conección",
         "",
         true},
    };
    for (const auto& c : casos) {
        // Written anew for each case, since an earlier run may have added SystemDB.
        const std::string ini = Ini(c.ini);
        desktop.mensajes.clear();
        Satelite sat(desktop, "verimon", Satelite::SystemDB::Grabar);
        EXPECT_FALSE(sat.Preparar(c.linea)) << c.nombre;
        ASSERT_EQ(desktop.mensajes.size(), 1u) << c.nombre;
        EXPECT_EQ(desktop.mensajes[0].title, c.titulo) << c.nombre;
        EXPECT_NE(desktop.mensajes[0].text.find(c.texto), std::string::npos) << desktop.mensajes[0].text;
        EXPECT_FALSE(sat.gdbBase.IsOpen()) << c.nombre;
        // SQLite by default creates a database file that is missing; a mistyped DBName must not
        // leave an empty one behind.
        EXPECT_FALSE(fs::exists(carpeta + "NOEXISTE.db")) << c.nombre;
        if (c.grabaSystemDB) {
            // Written first, every other line kept.
            EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()),
                      carpeta + "QZ900.MDW");
            // Only the missing database case puts this extra key in its file.
            EXPECT_EQ(GetPrivateProfileString("Options", "Otra", "", inst.inst.Ini()),
                      c.nombre == "a missing database" ? "1" : "");
            EXPECT_EQ(GetPrivateProfileString("Options", "DBPath", "", inst.inst.Ini()), carpeta);
        } else {
            EXPECT_EQ(Bytes(inst.inst.Ini()), ini) << c.nombre;
        }
    }
    // The connection message: the description, a line feed, the number after a blank.
    Ini({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=NOEXISTE.db"});
    desktop.mensajes.clear();
    Satelite sat(desktop, "verimon", Satelite::SystemDB::Grabar);
    ASSERT_FALSE(sat.Preparar(""));
    const auto& m = desktop.mensajes.at(0);
    // The last six characters are the line feed, the blank and the four digits.
    EXPECT_EQ(m.text.substr(m.text.size() - 6), "\n 3024");
    EXPECT_EQ(m.icon, 0);
    EXPECT_EQ(m.buttons, vbOKOnly);
}

// A database that cannot be written is told as such, not as a lock, by either program.
TEST_F(ConfiguracionSatelite, ADatabaseThatCannotBeWritten) {
    Ini({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=QZ900.db"});
    // The immutable flag also stops root, whom read-only permissions would not.
    test::ImmutableFile fijo(carpeta + "QZ900.db");
    if (!fijo.Ok()) GTEST_SKIP() << "no immutable files here";
    for (const char* programa : {"repluma", "verimon"}) {
        SCOPED_TRACE(programa);
        desktop.mensajes.clear();
        // Only verimon writes SystemDB, yet both programs must fail with the same message.
        Satelite sat(desktop, programa,
                     programa[0] == 'v' ? Satelite::SystemDB::Grabar : Satelite::SystemDB::NoGrabar);
        EXPECT_FALSE(sat.Preparar(""));
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes[0].text,
                  "No se puede grabar en la base de datos '" + carpeta +
                      "QZ900.db': el archivo o su carpeta son de solo lectura\n 3027");
        EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
    }
}

TEST_F(ConfiguracionSatelite, ALockedDatabase) {
    Ini({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=QZ900.db"});
    // In this mode the connection keeps its locks once a statement has ended. The lock is taken
    // only at the first write, so the UPDATE that changes no value must follow.
    inst.db.Execute("PRAGMA locking_mode=EXCLUSIVE");
    inst.db.Execute("UPDATE CLAVES SET Tipo=Tipo");
    Satelite sat(desktop, "repluma", Satelite::SystemDB::NoGrabar);
    EXPECT_FALSE(sat.Preparar(""));
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    // The number leads here, whereas the other connection messages end with it.
    EXPECT_EQ(desktop.mensajes[0].text, " 3051- Base esta bloqueda");
    EXPECT_EQ(desktop.mensajes[0].title, "Error de Conección");
    EXPECT_EQ(desktop.mensajes[0].icon, 0);
}

}  // namespace
}  // namespace qz
