// verimon and repluma beside a real dorvane on a virtual display: a return held with writes not
// saved is refused while dorvane runs and after it is killed, and the next dorvane's start puts it
// back, after which both read the return as last saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/WindowList.h"
#include "tests/platform/Wait.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/satellites/ProgramaPrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Corrida;
using test::InstalacionSatelite;
using test::TempFolder;

constexpr const char* kCaption =
    "951 Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF - v 1.0";
constexpr const char* kTituloAplicacion = "Declaración Pago Anual Impuesto a la Renta";
constexpr const char* kBase = "062050112233609512010000";
constexpr const char* kDifiere317 = "001) El valor de la casilla 317 no coincide con el detalle.";

class RetenidaEnPantalla : public test::VirtualDisplayTest {
  protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped()) return;
        candados_ = inst.inst.Carpeta() / "run";
        fs::create_directories(candados_);
        fs::permissions(candados_, fs::perms::owner_all);
        tmp = inst.inst.Carpeta().string() + "/TMP/";
    }
    void TearDown() override {
        if (dorvane_ > 0) Matar();
    }

    // dorvane on the display, until its window titled `titulo` is shown.
    bool IniciarDorvane(const std::string& titulo) {
        dorvane_ = test::IniciarPrograma("dorvane", std::nullopt, inst.inst.Carpeta(), candados_,
                                         llamador_.Path(), salida_.Path() / "dorvane.out",
                                         salida_.Path() / "dorvane.err", display_->Name());
        return test::WaitUntil([&] { return x_->PidOfWindowTitled(titulo) == dorvane_; });
    }
    void Matar() {
        ::kill(dorvane_, SIGKILL);
        ::waitpid(dorvane_, nullptr, 0);
        dorvane_ = -1;
    }

    // One run of verimon or repluma without a display, as its caller runs it.
    Corrida Correr(const std::string& programa) {
        const pid_t pid =
            test::IniciarPrograma(programa, test::kLineaSatelite, inst.inst.Carpeta(), candados_,
                                  llamador_.Path(), salida_.Path() / "out.txt", salida_.Path() / "err.txt");
        int estado = 0;
        if (!test::WaitUntil([&] { return ::waitpid(pid, &estado, WNOHANG) == pid; })) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            ADD_FAILURE() << programa << " did not end";
        }
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, Bytes(salida_.Path() / "err.txt"),
                Bytes(salida_.Path() / "out.txt")};
    }
    long Spool() { return inst.db.Scalar("SELECT count(*) FROM SPOOL").ToLong(); }

    // Both refuse the return: their failure status, the message, no report, no row.
    void Rechazan() {
        const long spool = Spool();
        const std::string informe = Bytes(tmp + kBase + ".ERR");
        for (const char* programa : {"verimon", "repluma"}) {
            SCOPED_TRACE(programa);
            const Corrida c = Correr(programa);
            EXPECT_EQ(c.estado, 1);
            EXPECT_EQ(c.error, test::kLineaRetenida);
        }
        EXPECT_EQ(Spool(), spool);
        EXPECT_EQ(Bytes(tmp + kBase + ".ERR"), informe);
    }
    // Both read the return as last saved: box 317 without its annex row fails the check.
    void LeenLaGrabada() {
        fs::remove(tmp + kBase + ".TXT");
        const Corrida v = Correr("verimon");
        EXPECT_EQ(v.estado, 0) << v.error;
        EXPECT_NE(Bytes(tmp + kBase + ".ERR").find(kDifiere317), std::string::npos);
        EXPECT_EQ(Bytes(tmp + kBase + ".TXT"), "0951 ERROR\r\n");
        const long spool = Spool();
        const Corrida r = Correr("repluma");
        EXPECT_EQ(r.estado, 0) << r.error;
        EXPECT_EQ(Spool(), spool + 1);
    }

    InstalacionSatelite inst;
    std::string tmp;
    std::optional<test::XClient> x_;

  private:
    TempFolder llamador_{"qz_llamador"}, salida_{"qz_salida"};
    fs::path candados_;
    pid_t dorvane_ = -1;
};

// The saved return fails (box 317 of 5000 without its annex); a session writes the annex row of
// 5000 and does not save: with dorvane running, and after dorvane is killed, both programs refuse
// the return. dorvane's next start puts the return back (its message says so), and both read it
// as last saved again.
TEST_F(RetenidaEnPantalla, ARunningOrKilledDorvaneHoldsTheReturnUntilItsNextStartPutsItBack) {
    inst.Cabecera("5000", "", "", "", "0");
    inst.Casilla("870", "1");
    inst.Casilla("317", "5000");
    x_.emplace(display_->Name());
    x_->Window("Velkor");
    ASSERT_TRUE(IniciarDorvane(kCaption));
    LeenLaGrabada();

    test::SesionDorvane sesion(inst);
    sesion.Escribir([&] { inst.Fila("F935MOV_IME", {{"casilla", "317"}, {"saldofin", "5000"}}); });
    Rechazan();
    sesion.Matar();
    Matar();
    Rechazan();

    ASSERT_TRUE(IniciarDorvane(kTituloAplicacion));
    EXPECT_EQ(inst.db.Scalar("SELECT count(*) FROM F935MOV_IME").ToLong(), 0);
    ASSERT_TRUE(x_->CloseWindowTitled(kTituloAplicacion));
    ASSERT_TRUE(test::WaitUntil(
        [&] { return HasWindowTitled(VisibleWindowTitles(display_->Name().c_str()), kCaption); }));
    LeenLaGrabada();
}

}  // namespace
}  // namespace qz
