// Verimon on a virtual display: its message is a dialog, and the marker of a failing return is
// written only once the user has closed it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/system/WindowList.h"
#include "tests/platform/Wait.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/satellites/ProgramaPrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::InstalacionSatelite;
using test::TempFolder;

constexpr const char* kTitulo = "Error en la información a enviar";
// Report and marker share this name and differ only in their extension, .ERR or .TXT.
constexpr const char* kBase = "062050112233609512010000";

class VerimonEnPantalla : public test::VirtualDisplayTest {
  protected:
    // A test that stops early leaves the program waiting at its dialog. A waitpid answer of 0
    // means it still runs, so it is killed and then reaped.
    void TearDown() override {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The dialog takes time to appear, so the window titles are polled; false means it never came
    // in time.
    bool Aparece(const std::string& titulo) const {
        return test::WaitUntil(
            [&] { return HasWindowTitled(VisibleWindowTitles(display_->Name().c_str()), titulo); });
    }

    // Stays -1 while there is no child to end; TearDown acts only on a positive number.
    pid_t pid_ = -1;
};

TEST_F(VerimonEnPantalla, TheMarkerIsWrittenOnceTheMessageIsClosed) {
    InstalacionSatelite inst;
    // Box 278 counts one company but no detail row backs it, so the check fails.
    inst.Casilla("278", "1");
    TempFolder llamador("qz_llamador"), salida("qz_salida");
    const fs::path candados = inst.inst.Carpeta() / "run";
    fs::create_directories(candados);
    fs::permissions(candados, fs::perms::owner_all);
    const std::string tmp = inst.inst.Carpeta().string() + "/TMP/";

    pid_ =
        test::IniciarPrograma("verimon", test::kLineaSatelite, inst.inst.Carpeta(), candados, llamador.Path(),
                              salida.Path() / "stdout.txt", salida.Path() / "stderr.txt", display_->Name());
    ASSERT_TRUE(Aparece(kTitulo)) << Bytes(salida.Path() / "stderr.txt");
    // The report is there; the marker waits for the user.
    EXPECT_TRUE(fs::exists(tmp + kBase + ".ERR"));
    EXPECT_FALSE(fs::exists(tmp + kBase + ".TXT"));
    // Still running, so the marker is absent because the program waits, not because it ended
    // without writing it.
    EXPECT_EQ(::waitpid(pid_, nullptr, WNOHANG), 0);

    ASSERT_TRUE(test::XClient(display_->Name()).CloseWindowTitled(kTitulo));
    int estado = -1;
    // Polling makes a program that hangs fail the test instead of blocking it.
    ASSERT_TRUE(test::WaitUntil([&] { return ::waitpid(pid_, &estado, WNOHANG) == pid_; }));
    // The child is already reaped and its number may be reused, so TearDown must not touch it.
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(Bytes(tmp + kBase + ".TXT"), "0951 ERROR\r\n");
    // The program leaves nothing in the folder it was started from.
    EXPECT_TRUE(fs::is_empty(llamador.Path()));
}

}  // namespace
}  // namespace qz
