// Test helper: a satellite program run as a caller starts it, with one command-line argument,
// from a folder of its own, without a display, on a demo installation; each run must leave the
// database and the caller's folder as they were.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/TextFile.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/Wait.h"
#include "tests/satellites/SatelitePrueba.h"

extern char** environ;

namespace qz::test {

// Starts `programa` of the build with `linea` as its one argument (none when absent), in the
// folder `llamador`, with the settings folder and the lock folder given and the display taken
// away unless `display` names one; standard output and error go to the two files.
inline pid_t IniciarPrograma(const std::string& programa, const std::optional<std::string>& linea,
                             const std::filesystem::path& iniDir, const std::filesystem::path& candados,
                             const std::filesystem::path& llamador, const std::filesystem::path& salida,
                             const std::filesystem::path& error, const std::string& display = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("QZ900_INI_DIR=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0 || (!display.empty() && v.rfind("ASAN_OPTIONS=", 0) == 0))
            continue;
        env.push_back(v);
    }
    env.push_back("QZ900_INI_DIR=" + iniDir.string());
    env.push_back("XDG_RUNTIME_DIR=" + candados.string());
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the windowing library's own
    }
    std::vector<std::string> argv{std::string(QZ_BIN_DIR) + "/" + programa};
    if (linea) argv.push_back(*linea);
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(llamador.c_str()) != 0) ::_exit(126);
        const int fe = ::open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fo = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nulo = ::open("/dev/null", O_RDONLY);
        ::dup2(nulo, 0);
        ::dup2(fo, 1);
        ::dup2(fe, 2);
        ::execve(a[0], a.data(), e.data());
        ::_exit(127);
    }
    return pid;
}

// What a name holds in place of a regular file.
enum class Especial { Tuberia, Socket };

// Makes a named pipe or a bound socket at `ruta`; false when this system cannot (a socket's
// path too long for its address).
inline bool HacerEspecial(Especial tipo, const std::string& ruta) {
    if (tipo == Especial::Tuberia) return ::mkfifo(ruta.c_str(), 0666) == 0;
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    if (ruta.size() >= sizeof(direccion.sun_path)) return false;
    ruta.copy(direccion.sun_path, ruta.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof(direccion)) == 0;
    if (s >= 0) ::close(s);  // the socket file stays
    return ok;
}

// Whether `ruta` still holds that kind of entry.
inline bool EsEspecial(Especial tipo, const std::string& ruta) {
    struct stat st {};
    return ::lstat(ruta.c_str(), &st) == 0 &&
           (tipo == Especial::Tuberia ? S_ISFIFO(st.st_mode) : S_ISSOCK(st.st_mode));
}

// A process that writes a new file in `carpeta` (aside, as every writer does) and waits, its
// file unnamed, until it is killed; the aside file's name comes with it.
struct EscritorApartado {
    pid_t pid = -1;
    std::filesystem::path apartado;
};
inline EscritorApartado IniciarEscritorApartado(const std::filesystem::path& carpeta) {
    namespace fs = std::filesystem;
    std::vector<fs::path> antes;
    for (const auto& e : fs::directory_iterator(carpeta)) antes.push_back(e.path());
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        TextFileWriter w(TextFileWriter::NewFileIn{carpeta});
        w.WriteLine("a medias");
        (void)::write(tubo[1], "1", 1);
        for (;;) ::pause();
    }
    ::close(tubo[1]);
    char c = 0;
    const bool listo = ::read(tubo[0], &c, 1) == 1;
    ::close(tubo[0]);
    EscritorApartado r{pid, {}};
    if (!listo) return r;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (std::find(antes.begin(), antes.end(), e.path()) == antes.end()) r.apartado = e.path();
    return r;
}
// The writer killed as a power cut or a SIGKILL ends it: its aside file stays behind.
inline void Matar(const EscritorApartado& e) {
    ::kill(e.pid, SIGKILL);
    ::waitpid(e.pid, nullptr, 0);
}

struct Corrida {
    int estado = -1;
    std::string error;   // standard error
    std::string salida;  // standard output
};

class ProgramaSatelite : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta = inst.inst.Carpeta().string() + "/";
        tmp = carpeta + "TMP/";
        rpt = carpeta + "RPT/";
        candados = inst.inst.Carpeta() / "run";
        std::filesystem::create_directories(candados);
        std::filesystem::permissions(candados, std::filesystem::perms::owner_all);
    }

    // One run of `programa` of the build; the database and the caller's folder must stay as
    // they were (SPOOL aside when `cambiaBase`: Repluma adds its row there).
    Corrida Correr(const std::string& programa, const std::optional<std::string>& linea,
                   bool cambiaBase = false) {
        namespace fs = std::filesystem;
        const std::string antes = inst.Volcado(cambiaBase ? "SPOOL" : "");
        const fs::path err = salida_.Path() / "stderr.txt";
        const fs::path out = salida_.Path() / "stdout.txt";
        const pid_t pid =
            IniciarPrograma(programa, linea, inst.inst.Carpeta(), candados, llamador.Path(), out, err);
        Corrida c;
        int estado = 0;
        // Nothing may wait for a click: the run ends by itself.
        const bool termino = WaitUntil([&] { return ::waitpid(pid, &estado, WNOHANG) == pid; });
        if (!termino) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            ADD_FAILURE() << programa << " did not end";
        }
        c.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        c.error = Bytes(err);
        c.salida = Bytes(out);
        EXPECT_EQ(inst.Volcado(cambiaBase ? "SPOOL" : ""), antes) << "the run changed the database";
        EXPECT_TRUE(fs::is_empty(llamador.Path())) << "the run wrote into the caller's folder";
        return c;
    }

    // The files of a folder and their bytes.
    static std::map<std::string, std::string> Archivos(const std::string& carpeta) {
        std::map<std::string, std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpeta))
            r[e.path().filename().string()] = Bytes(e.path());
        return r;
    }
    std::map<std::string, std::string> Intercambio() const { return Archivos(tmp); }

    InstalacionSatelite inst;
    TempFolder llamador{"qz_llamador"};
    std::string carpeta, tmp, rpt;
    std::filesystem::path candados;

  private:
    TempFolder salida_{"qz_salida"};
};

// The line on standard error of a run refused since dorvane holds the return of kLineaSatelite.
inline const std::string kLineaRetenida =
    "Error de Ejecución: La declaración del RUC 20501122336, período 2010 tiene cambios no grabados en la "
    "Aplicación: está abierta allí sin grabar, o una sesión de la Aplicación terminó sin salir de ella. "
    "Grábela o salga de ella en la Aplicación, o inicie la Aplicación para que la deje como se grabó por "
    "última vez, y vuelva a ejecutar este programa.\n";

// Dates "dd/mm/yyyy" and times "hh:mm:ss" of a run's files, masked.
inline std::string SinFechas(std::string texto) {
    const auto patron = [&](std::size_t i, std::string_view forma) {
        if (i + forma.size() > texto.size()) return false;
        for (std::size_t k = 0; k < forma.size(); ++k) {
            const char c = texto[i + k];
            if (forma[k] == '9' ? !std::isdigit(static_cast<unsigned char>(c)) : c != forma[k]) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (patron(i, "99/99/9999"))
            texto.replace(i, 10, "dd/mm/yyyy");
        else if (patron(i, "99:99:99"))
            texto.replace(i, 8, "hh:mm:ss");
    }
    return texto;
}

}  // namespace qz::test
