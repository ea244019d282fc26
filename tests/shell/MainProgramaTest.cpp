// The programs dorvane and velkor on a virtual display: what a user sees at start-up, told by
// the titles of the windows that appear.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

    // Starts a program of the build on the display, without waiting for it.
    pid_t Iniciar(const std::string& programa, std::vector<std::string> args = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
                v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("DISPLAY=" + display_->Name());
        env.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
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
