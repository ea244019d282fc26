// The program verimon as a caller starts it: one command-line argument, from a folder of its
// own, without a display, on a demo installation. Its answer is the exit status, the files in
// the exchange folder and the lines of its messages on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/IniFile.h"
#include "platform/system/SingleInstance.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/Wait.h"
#include "tests/satellites/SatelitePrueba.h"

extern char** environ;

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Disco;
using test::InstalacionSatelite;
using test::kLineaSatelite;
using test::TempFolder;

constexpr const char* kBase = "062050112233609512010000";
const std::string kTitulo =
    "                    Resumen de Inconsistencias en Información a Enviar - Formulario 0951";

struct Corrida {
    int estado = -1;
    std::string error;   // standard error
    std::string salida;  // standard output
};

class VerimonPrograma : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta = inst.inst.Carpeta().string() + "/";
        tmp = carpeta + "TMP/";
        candados = inst.inst.Carpeta() / "run";
        fs::create_directories(candados);
        fs::permissions(candados, fs::perms::owner_all);
    }

    // One run of the program; the database and the caller's folder must stay as they were.
    Corrida Correr(std::optional<std::string> linea) {
        const std::string antes = inst.Volcado();
        const fs::path err = salida.Path() / "stderr.txt";
        const fs::path out = salida.Path() / "stdout.txt";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("QZ900_INI_DIR=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("QZ900_INI_DIR=" + inst.inst.Carpeta().string());
        env.push_back("XDG_RUNTIME_DIR=" + candados.string());
        std::vector<std::string> argv{std::string(QZ_BIN_DIR) + "/verimon"};
        if (linea) argv.push_back(*linea);
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(llamador.Path().c_str()) != 0) ::_exit(126);
            const int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int nulo = ::open("/dev/null", O_RDONLY);
            ::dup2(nulo, 0);
            ::dup2(fo, 1);
            ::dup2(fe, 2);
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        Corrida c;
        int estado = 0;
        // Nothing may wait for a click: the run ends by itself.
        const bool termino = test::WaitUntil([&] { return ::waitpid(pid, &estado, WNOHANG) == pid; });
        if (!termino) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            ADD_FAILURE() << "verimon did not end";
        }
        c.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        c.error = Bytes(err);
        c.salida = Bytes(out);
        EXPECT_EQ(inst.Volcado(), antes) << "the run changed the database";
        EXPECT_TRUE(fs::is_empty(llamador.Path())) << "the run wrote into the caller's folder";
        return c;
    }

    // The files of the exchange folder and their bytes.
    std::map<std::string, std::string> Intercambio() const {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::directory_iterator(tmp)) r[e.path().filename().string()] = Bytes(e.path());
        return r;
    }

    // The report with its date and time masked, after checking their form.
    static std::string Enmascarado(std::string reporte) {
        const std::string forma = "99/99/9999" + std::string(70, ' ') + "99:99:99\r\n";
        bool ok = reporte.size() >= forma.size();
        for (std::size_t i = 0; ok && i < forma.size(); ++i)
            ok = forma[i] == '9' ? std::isdigit(static_cast<unsigned char>(reporte[i])) != 0
                                 : reporte[i] == forma[i];
        EXPECT_TRUE(ok) << reporte.substr(0, 100);
        if (reporte.size() >= 88) reporte.replace(0, 88, "dd/mm/yyyy" + std::string(70, ' ') + "hh:mm:ss");
        return reporte;
    }

    static std::vector<std::string> Reporte(const std::vector<std::string>& lineas) {
        std::vector<std::string> r{"dd/mm/yyyy" + std::string(70, ' ') + "hh:mm:ss", " ", " ", kTitulo};
        r.insert(r.end(), lineas.begin(), lineas.end());
        return r;
    }

    InstalacionSatelite inst;
    TempFolder llamador{"qz_llamador"};
    TempFolder salida{"qz_salida"};
    std::string carpeta, tmp;
    fs::path candados;
};

TEST_F(VerimonPrograma, AFailingReturnLeavesItsNumberedReportAndTheMarker) {
    inst.Casilla("278", "1");
    inst.Casilla("136", "1");
    const std::string informe = tmp + kBase + ".ERR";
    const std::string marca = tmp + kBase + ".TXT";
    std::ofstream(marca, std::ios::binary) << "marca anterior\r\nmas\r\n";

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_EQ(c.error,
              "Error en la información a enviar: Existen datos inconsistentes en la información a "
              "enviar. Revisar el archivo " +
                  informe + "\n");
    EXPECT_EQ(c.salida, "");
    EXPECT_EQ(
        Enmascarado(Bytes(informe)),
        Disco(Reporte({"001) El valor de la casilla 278 Cantidad de empresas participantes  no coincide con "
                       "el detalle ingresado.",
                       "002) El valor de la casilla 136 no coincide con el detalle."})));
    EXPECT_EQ(Bytes(marca), "0951 ERROR\r\n");
    EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()), carpeta + "QZ900.MDW");

    // Run again: the report is made anew, not appended to.
    const Corrida otra = Correr(kLineaSatelite);
    EXPECT_EQ(otra.estado, 0);
    const std::string segundo = Bytes(informe);
    EXPECT_EQ(std::count(segundo.begin(), segundo.end(), '\n'), 6);
}

TEST_F(VerimonPrograma, APassingReturnLeavesNoReportAndKeepsAnEarlierMarker) {
    inst.Casilla("278", "1");
    inst.Fila("F943REOEMP", {});
    // Another taxpayer's failing return plays no part.
    inst.Casilla("278", "5", "20604455660");
    const std::string informe = tmp + kBase + ".ERR";
    const std::string marca = tmp + kBase + ".TXT";
    std::ofstream(informe, std::ios::binary) << "informe anterior\r\n";
    std::ofstream(marca, std::ios::binary) << "0951 ERROR\r\n";
    const auto antes = Intercambio();

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_EQ(c.error, "");
    EXPECT_FALSE(fs::exists(informe));
    auto esperado = antes;
    esperado.erase(std::string(kBase) + ".ERR");
    EXPECT_EQ(Intercambio(), esperado);
}

TEST_F(VerimonPrograma, TheEmptyCommandLine) {
    for (const std::optional<std::string>& linea :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto antes = Intercambio();
        const Corrida c = Correr(linea);
        EXPECT_EQ(c.estado, 0);
        EXPECT_EQ(c.error, "");
        // Its report ".ERR" was made and removed again.
        EXPECT_FALSE(fs::exists(tmp + ".ERR"));
        EXPECT_EQ(Intercambio(), antes);
    }
}

TEST_F(VerimonPrograma, AMissingDatabaseIsNotCreatedAndSystemDBIsWritten) {
    inst.inst.EscribirIni({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=NOEXISTE.db", "SysUser=ADMIN"});
    const auto antes = Intercambio();
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Conección: ", 0), 0u) << c.error;
    EXPECT_NE(c.error.find(" 3024"), std::string::npos) << c.error;
    EXPECT_FALSE(fs::exists(carpeta + "NOEXISTE.db"));
    EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()), carpeta + "QZ900.MDW");
    EXPECT_EQ(GetPrivateProfileString("Options", "DBName", "", inst.inst.Ini()), "NOEXISTE.db");
    EXPECT_EQ(Intercambio(), antes);
}

TEST_F(VerimonPrograma, ASettingsFileWithoutAProgramFolderIsRefused) {
    inst.inst.EscribirIni({"DBPath=" + carpeta, "DBName=QZ900.db"});
    const std::string ini = Bytes(inst.inst.Ini());
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Ejecución: ", 0), 0u) << c.error;
    EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
}

TEST_F(VerimonPrograma, ASecondVerimonIsRefusedWhileRepluma) {
    inst.Casilla("278", "1");
    const std::string ini = Bytes(inst.inst.Ini());
    const auto antes = Intercambio();
    {
        SingleInstance primera("verimon", QZ_BIN_DIR, candados / "qz900");
        ASSERT_TRUE(primera.Held());
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_NE(c.estado, 0);
        EXPECT_EQ(c.error, "Presentación Telemática: La aplicación ya se encuentra en Ejecución\n");
        EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
        EXPECT_EQ(Intercambio(), antes);
    }
    // Repluma's lock is its own.
    SingleInstance repluma("repluma", QZ_BIN_DIR, candados / "qz900");
    ASSERT_TRUE(repluma.Held());
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_TRUE(fs::exists(tmp + kBase + ".ERR"));
}

TEST_F(VerimonPrograma, ARefusedCommandLineTouchesNoFile) {
    inst.Casilla("278", "1");
    inst.Casilla("278", "1", "20604455660");
    const std::string ini = Bytes(inst.inst.Ini());
    const auto antes = Intercambio();
    for (const std::string linea : {"06' OR '1'='1   0951201000", "06../../../x     0951201000",
                                    "0620604455660    0951201000/", "0620501122336    0951 2010000"}) {
        const Corrida c = Correr(linea);
        EXPECT_NE(c.estado, 0) << linea;
        EXPECT_EQ(c.error.rfind("Error de Ejecución: La línea de comando no es válida: ", 0), 0u) << c.error;
        EXPECT_EQ(Bytes(inst.inst.Ini()), ini) << linea;
        EXPECT_EQ(Intercambio(), antes) << linea;
    }
}

TEST_F(VerimonPrograma, AnExchangeFolderThatIsMissingIsReported) {
    inst.Casilla("278", "1");
    fs::remove_all(tmp);
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(
        c.error.rfind(
            "Error de Ejecución: No se pudo crear el archivo de inconsistencias " + tmp + kBase + ".ERR", 0),
        0u)
        << c.error;
    EXPECT_FALSE(fs::exists(tmp));
}

}  // namespace
}  // namespace qz
