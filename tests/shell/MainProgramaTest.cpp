// The programs dorvane and velkor on a virtual display: what a user sees at start-up, told by
// the titles of the windows that appear.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/CopiaGrabada.h"
#include "platform/data/Database.h"
#include "platform/system/WindowList.h"
#include "tests/platform/Wait.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/shell/MainPrueba.h"

extern char** environ;

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::InstalacionDorvane;
using test::VirtualDisplayTest;
using test::XClient;

constexpr const char* kCaption =
    "951 Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF - v 1.0";
constexpr const char* kSinLanzador = "Error al ejecutar el módulo";
constexpr const char* kOtraCopia = "Declaración Pago Anual Impuesto a la Renta";
constexpr const char* kConexion = "Error de Conección";

class ProgramaEnPantalla : public VirtualDisplayTest {
  protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped()) return;
        // Each test has its own lock folder, so copies started elsewhere do not count.
        runtime_ = inst.Carpeta() / "run";
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t p : iniciados_) Terminar(p);
    }

    // Starts a program of the build on the display, without waiting for it; `entorno` names
    // variables that replace this process's.
    pid_t Iniciar(const std::string& programa, std::vector<std::string> args = {},
                  const std::vector<std::string>& entorno = {}) {
        const auto nombre = [](const std::string& v) { return v.substr(0, v.find('=') + 1); };
        const auto nombrada = [&](const std::vector<std::string>& lista, const std::string& v) {
            return std::any_of(lista.begin(), lista.end(),
                               [&](const std::string& l) { return nombre(l) == nombre(v); });
        };
        std::vector<std::string> propias = entorno;
        for (std::string v : {"DISPLAY=" + display_->Name(), "XDG_RUNTIME_DIR=" + runtime_.string(),
                              std::string("QT_QPA_PLATFORM=xcb"), std::string("ASAN_OPTIONS=detect_leaks=0")})
            if (!nombrada(propias, v)) propias.push_back(v);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!nombrada(propias, *e)) env.push_back(*e);
        env.insert(env.end(), propias.begin(), propias.end());
        const std::string ruta = std::string(QZ_BIN_DIR) + "/" + programa;
        std::vector<std::string> argv{ruta};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int nulo = ::open("/dev/null", O_RDWR);
            ::dup2(nulo, 1);
            ::dup2(nulo, 2);
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        iniciados_.push_back(pid);
        return pid;
    }

    static void Terminar(pid_t pid) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    static bool Vive(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == 0; }

    std::vector<std::string> Titulos() const { return VisibleWindowTitles(display_->Name().c_str()); }

    // Waits until a window with that title is shown (two minutes at most: a sanitized build on a
    // busy machine starts slowly).
    bool Aparece(const std::string& titulo) {
        return test::WaitUntil([&] { return HasWindowTitled(Titulos(), titulo); });
    }

    // One run of inskel without a display, on the settings folder `ini`: its exit status and
    // what it wrote on standard error.
    std::pair<int, std::string> Inskel(const fs::path& ini) {
        const fs::path err = inst.Carpeta() / "inskel.err";
        const std::string orden = "env -u DISPLAY -u WAYLAND_DISPLAY QZ900_INI_DIR='" + ini.string() + "' '" +
                                  std::string(QZ_BIN_DIR) + "/inskel' 2>'" + err.string() + "'";
        const int estado = std::system(orden.c_str());
        std::ifstream f(err, std::ios::binary);
        return {WEXITSTATUS(estado), std::string(std::istreambuf_iterator<char>(f), {})};
    }

    InstalacionDorvane inst;

  private:
    fs::path runtime_;
    std::vector<pid_t> iniciados_;
};

TEST_F(ProgramaEnPantalla, WithoutTheLauncherOnlyTheErrorAppears) {
    XClient x(display_->Name());
    x.Window("velkor");
    x.Window("Velkor ");
    const pid_t dorvane = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kSinLanzador));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kCaption));
    // The message waits for its button; the program has opened nothing else.
    EXPECT_TRUE(Vive(dorvane));
    Terminar(dorvane);
}

TEST_F(ProgramaEnPantalla, WithTheLauncherTheMainWindowOpensAndASecondCopyIsRefused) {
    XClient x(display_->Name());
    x.Window("Velkor");
    const pid_t primera = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));
    const pid_t segunda = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kOtraCopia));
    Terminar(segunda);
    // The first copy goes on untouched.
    EXPECT_TRUE(Vive(primera));
    EXPECT_TRUE(HasWindowTitled(Titulos(), kCaption));
    // Once it ends, a new copy starts.
    Terminar(primera);
    const pid_t tercera = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kOtraCopia));
    Terminar(tercera);
}

TEST_F(ProgramaEnPantalla, TheCloseBoxEndsTheProgram) {
    XClient x(display_->Name());
    x.Window("Velkor");
    const pid_t dorvane = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));
    ASSERT_TRUE(x.CloseWindowTitled(kCaption));
    int estado = -1;
    ASSERT_TRUE(test::WaitUntil([&] { return ::waitpid(dorvane, &estado, WNOHANG) != 0; }));
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    // Nothing was asked before closing, and the lock went with the process.
    EXPECT_FALSE(HasWindowTitled(Titulos(), kCaption));
    const pid_t otra = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));
    Terminar(otra);
}

TEST_F(ProgramaEnPantalla, AMissingDatabaseShowsTheConnectionError) {
    inst.EscribirIni({"SysPath=" + inst.Carpeta().string() + "/", "DBPath=" + inst.Carpeta().string() + "/",
                      "DBName=NOEXISTE.db"});
    XClient x(display_->Name());
    x.Window("Velkor");
    Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kConexion));
    EXPECT_FALSE(fs::exists(inst.Carpeta() / "NOEXISTE.db"));
}

// QZ900.INI as a pipe: the start never waits on it (it held dorvane, and its one-copy lock, for
// ever); its message comes, the program ends once it is answered, and with the settings back the
// next copy starts.
TEST_F(ProgramaEnPantalla, ASettingsFileThatIsAPipeIsToldAndEndsTheProgram) {
    const std::string guardado = [&] {
        std::ifstream f(inst.Ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    fs::remove(inst.Ini());
    ASSERT_EQ(::mkfifo(inst.Ini().c_str(), 0666), 0);
    XClient x(display_->Name());
    x.Window("Velkor");
    const pid_t dorvane = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kOtraCopia));
    ASSERT_TRUE(x.CloseWindowTitled(kOtraCopia));
    int estado = -1;
    ASSERT_TRUE(test::WaitUntil([&] { return ::waitpid(dorvane, &estado, WNOHANG) != 0; }));
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(inst.Ini())));
    fs::remove(inst.Ini());
    std::ofstream(inst.Ini(), std::ios::binary) << guardado;
    const pid_t otra = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kOtraCopia));
    Terminar(otra);
}

// Two installations, each with its program folder (its own lock folder) and settings file, whose
// DBPath names one database: the working tables of an open return are the database's, so while
// the first copy runs the second is refused, and so is the installer, and the first's rows stay.
TEST_F(ProgramaEnPantalla, ASecondInstallationOnTheSameDatabaseIsRefusedWhileTheFirstRuns) {
    ASSERT_EQ(Inskel(inst.Carpeta()).first, 0);
    // The stored partners of a return, and the working rows of the first copy's open return.
    Database& db = inst.base.db;
    for (const char* tabla : {"F935SOCIOS", "TMPF935SOCIOS"})
        for (const char* socio : {"10203040", "50607080"})
            db.Execute(
                std::string("INSERT INTO ") + tabla +
                    " (tip_doc_d, doc_id_d, periodo, formulario, tipo_socio, tipo_doc_socio,"
                    " nro_doc_socio, des_nom_razon) VALUES (6, '20100000009', '2010', '0951', '01', 1, ?, ?)",
                socio, std::string("SOCIO ") + socio);
    db.Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, factor) VALUES ('201001', '1', 1.5)");
    const auto filas = [&db] {
        std::vector<std::string> r;
        for (const char* sql : {"SELECT nro_doc_socio || des_nom_razon FROM F935SOCIOS ORDER BY 1",
                                "SELECT nro_doc_socio || des_nom_razon FROM TMPF935SOCIOS ORDER BY 1",
                                "SELECT per_pag || tipo_asist FROM TMPACTA"})
            for (Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
                r.push_back(rs.Field(0).Text());
        return r;
    };
    const std::vector<std::string> antes = filas();
    ASSERT_EQ(antes.size(), 5u);

    XClient x(display_->Name());
    x.Window("Velkor");
    const pid_t primera = Iniciar("dorvane");
    ASSERT_TRUE(Aparece(kCaption));

    // The second installation reaches the database through a link to its folder.
    const fs::path segunda = inst.Carpeta() / "segunda";
    for (const char* c : {"TMP", "RPT", "run"}) fs::create_directories(segunda / c);
    fs::permissions(segunda / "run", fs::perms::owner_all);
    fs::create_directory_symlink(inst.Carpeta(), segunda / "datos");
    std::ofstream(segunda / "QZ900.INI", std::ios::binary)
        << "[Options]\r\nSysPath=" << segunda.string() << "/\r\nDBPath=" << segunda.string()
        << "/datos/\r\nDBName=QZ900.db\r\nSysUser=ADMIN\r\n";
    const std::vector<std::string> entornoSegunda{"QZ900_INI_DIR=" + segunda.string(),
                                                  "XDG_RUNTIME_DIR=" + (segunda / "run").string()};
    const pid_t otra = Iniciar("dorvane", {}, entornoSegunda);
    ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kOtraCopia) == otra; }));
    // Once the message is answered the second copy ends, and the first goes on alone.
    ASSERT_TRUE(x.CloseWindowTitled(kOtraCopia));
    int estado = 0;
    ASSERT_TRUE(test::WaitUntil([&] { return ::waitpid(otra, &estado, WNOHANG) == otra; }));
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) != 0);
    EXPECT_TRUE(test::WaitUntil([&] {
        const auto titulos = Titulos();
        return std::count(titulos.begin(), titulos.end(), kCaption) == 1;
    }));
    EXPECT_TRUE(Vive(primera));

    // The installer, which empties the working tables, is refused with the file's name.
    const auto [codigo, salida] = Inskel(inst.Carpeta());
    EXPECT_NE(codigo, 0);
    EXPECT_NE(salida.find("La base de datos " + inst.base.Ruta() + " está en uso"), std::string::npos)
        << salida;
    EXPECT_EQ(filas(), antes);

    // The first copy killed: the system has released its lock, and the second starts.
    Terminar(primera);
    const pid_t tercera = Iniciar("dorvane", {}, entornoSegunda);
    ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kCaption) == tercera; }));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kOtraCopia));
    EXPECT_EQ(filas(), antes);
    Terminar(tercera);
}

// A dorvane killed with a saved return open, after an assistant wrote into it, left what it kept
// of the return: the real program's next start puts the return back before anything else, says
// so in a message box, then runs; the start after that says nothing.
TEST_F(ProgramaEnPantalla, TheStartAfterAKilledSessionPutsItsReturnBackAndSaysSo) {
    ASSERT_EQ(Inskel(inst.Carpeta()).first, 0);
    const ClaveCopia clave{"20100000009", "2010", "0951"};
    Database& db = inst.base.db;
    db.Execute(
        "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) VALUES (6, ?, '2010', "
        "'0951', 0, '123456')",
        clave.ruc);
    db.Execute(
        "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) VALUES (6, ?, "
        "'2010', '0951', '103', '1000')",
        clave.ruc);
    const auto filas = [&] {
        std::vector<std::string> r;
        for (Recordset rs = db.OpenRecordset("SELECT CASILLA || '=' || i_valor FROM DET ORDER BY 1");
             !rs.Eof(); rs.MoveNext())
            r.push_back(rs.Field(0).Text());
        return r;
    };
    const std::vector<std::string> antes = filas();
    {
        Database sesion = Database::Open(inst.base.Ruta());
        CopiaGrabada copia;
        copia.Conservar(sesion, clave);
        sesion.Execute("UPDATE DET SET i_valor = '7777' WHERE DOC_ID_D = ? AND CASILLA = '103'", clave.ruc);
        sesion.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) VALUES (6, ?, "
            "'2010', '0951', '520', '7777')",
            clave.ruc);
    }
    ASSERT_NE(filas(), antes);

    XClient x(display_->Name());
    x.Window("Velkor");
    const pid_t primera = Iniciar("dorvane");
    ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kOtraCopia) == primera; }));
    EXPECT_EQ(filas(), antes);
    ASSERT_TRUE(x.CloseWindowTitled(kOtraCopia));
    ASSERT_TRUE(Aparece(kCaption));
    Terminar(primera);

    const pid_t segunda = Iniciar("dorvane");
    ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kCaption) == segunda; }));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kOtraCopia));
    EXPECT_EQ(filas(), antes);
    Terminar(segunda);
}

// The same refusal by a name that is no link (a hard link, with its own lock file, WAL and
// shared memory beside it) and from another session (another XDG_RUNTIME_DIR) where the
// database's folder takes no lock file: the lock of this machine is the database file's own.
// Once the first copy is killed, the second starts.
TEST_F(ProgramaEnPantalla, ASecondCopyIsRefusedByAHardLinkAndFromAnotherSession) {
    struct Caso {
        const char* que;
        const char* carpeta;
        bool enlaceDuro;
    };
    const Caso casos[] = {
        {"a hard link in the second installation's folder", "segunda", true},
        {"another session, with no lock file beside the database", "sesion", false},
    };
    XClient x(display_->Name());
    x.Window("Velkor");
    const fs::path besideLock = inst.base.Ruta() + ".lock";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const fs::path segunda = inst.Carpeta() / c.carpeta;
        for (const char* d : {"TMP", "RPT", "run", "datos"}) fs::create_directories(segunda / d);
        fs::permissions(segunda / "run", fs::perms::owner_all);
        fs::path datos = inst.Carpeta();
        if (c.enlaceDuro) {
            datos = segunda / "datos";
            fs::create_hard_link(inst.base.Ruta(), datos / "QZ900.db");
        } else {
            // Something in the lock file's place, as a folder that takes no new file leaves none.
            fs::remove(besideLock);
            fs::create_directory(besideLock);
        }
        std::ofstream(segunda / "QZ900.INI", std::ios::binary)
            << "[Options]\r\nSysPath=" << segunda.string() << "/\r\nDBPath=" << datos.string()
            << "/\r\nDBName=QZ900.db\r\nSysUser=ADMIN\r\n";
        const std::vector<std::string> entornoSegunda{"QZ900_INI_DIR=" + segunda.string(),
                                                      "XDG_RUNTIME_DIR=" + (segunda / "run").string()};

        const pid_t primera = Iniciar("dorvane");
        ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kCaption) == primera; }));
        const pid_t otra = Iniciar("dorvane", {}, entornoSegunda);
        ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kOtraCopia) == otra; }));
        ASSERT_TRUE(x.CloseWindowTitled(kOtraCopia));
        int estado = 0;
        ASSERT_TRUE(test::WaitUntil([&] { return ::waitpid(otra, &estado, WNOHANG) == otra; }));
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) != 0);
        EXPECT_TRUE(Vive(primera));
        const auto titulos = Titulos();
        EXPECT_EQ(std::count(titulos.begin(), titulos.end(), kCaption), 1);

        // The first copy killed: the lock went with it, and the second starts.
        Terminar(primera);
        const pid_t tercera = Iniciar("dorvane", {}, entornoSegunda);
        ASSERT_TRUE(test::WaitUntil([&] { return x.PidOfWindowTitled(kCaption) == tercera; }));
        EXPECT_FALSE(HasWindowTitled(Titulos(), kOtraCopia));
        Terminar(tercera);
        ASSERT_TRUE(test::WaitUntil([&] { return !HasWindowTitled(Titulos(), kCaption); }));
        if (!c.enlaceDuro) fs::remove(besideLock);
    }
}

TEST_F(ProgramaEnPantalla, TheStandInLauncherStartsDorvane) {
    const pid_t velkor = Iniciar("velkor", {"--iniciar"});
    ASSERT_TRUE(Aparece("Velkor"));
    ASSERT_TRUE(Aparece(kCaption));
    EXPECT_FALSE(HasWindowTitled(Titulos(), kSinLanzador));
    Terminar(velkor);
    // dorvane runs on its own: end it by the process of its window.
    const pid_t dorvane = XClient(display_->Name()).PidOfWindowTitled(kCaption);
    ASSERT_GT(dorvane, 0);
    ::kill(dorvane, SIGKILL);
    EXPECT_TRUE(test::WaitUntil([&] { return !HasWindowTitled(Titulos(), kCaption); }));
}

}  // namespace
}  // namespace qz
