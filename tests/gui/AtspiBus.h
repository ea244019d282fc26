// Test helpers for desktop automation over the accessibility bus (AT-SPI): a session bus of the
// test program's own with the accessibility bus on it, and the helper script atspi_find.py run
// against this process while it goes on answering.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/system/Herramienta.h"

extern char** environ;

namespace qz::test {

inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
inline constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
inline constexpr const char* kSinBusDeAccesibilidad =
    "the accessibility bus is not installed (packages dbus-daemon, at-spi2-core, python3-gi, "
    "gir1.2-atspi-2.0: see install/install-packages)";

// Starts `argv` with the environment of this process and `env` on top, in process group
// `group` (a new one when 0), its standard output to `out` (or nowhere) and its errors nowhere.
inline pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& env, pid_t group,
                   int out = -1) {
    auto nameOf = [](const std::string& v) { return v.substr(0, v.find('=') + 1); };
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (std::none_of(env.begin(), env.end(),
                         [&](const std::string& n) { return nameOf(n) == nameOf(v); }))
            vars.push_back(v);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : vars) e.push_back(s.data());
    e.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, group);
        const int nowhere = ::open("/dev/null", O_RDWR);
        ::dup2(nowhere, 0);
        ::dup2(out >= 0 ? out : nowhere, 1);
        ::dup2(nowhere, 2);
        ::execve(a[0], a.data(), e.data());
        ::_exit(127);
    }
    if (pid > 0) ::setpgid(pid, group ? group : pid);
    return pid;
}

// Python's AT-SPI client, as the helper script needs it.
inline bool AtspiForPython() {
    if (::access(kPython, X_OK) != 0) return false;
    const pid_t p = Spawn(
        {kPython, "-c", "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi"}, {},
        0);
    int status = 0;
    return p > 0 && ::waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The bus programs and the script's client are installed.
inline bool BusDeAccesibilidadInstalado() {
    return ::access(kDbusDaemon, X_OK) == 0 && ::access(kBusLauncher, X_OK) == 0 && AtspiForPython();
}

// A session bus with the accessibility bus on it (at-spi-bus-launcher, which
// starts the registry when a program joins). Its processes are one process group, ended with it.
class AccessibilityBus {
  public:
    explicit AccessibilityBus(const std::filesystem::path& runtimeDir) : runtime_(runtimeDir) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        daemon_ = Spawn({kDbusDaemon, "--session", "--nofork", "--print-address=" + std::to_string(fds[1])},
                        Env(), 0);
        ::close(fds[1]);
        group_ = daemon_ > 0 ? daemon_ : 0;
        std::string address;
        pollfd p{fds[0], POLLIN, 0};
        while (daemon_ > 0 && ::poll(&p, 1, 20000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            address += c;
        }
        ::close(fds[0]);
        if (address.empty()) return;
        address_ = address;
        launcher_ = Spawn({kBusLauncher, "--launch-immediately"}, Env(), group_);
    }
    ~AccessibilityBus() {
        if (group_ > 0) ::kill(-group_, SIGTERM);
        for (pid_t p : {launcher_, daemon_})
            if (p > 0) ::waitpid(p, nullptr, 0);
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool Ok() const { return !address_.empty() && launcher_ > 0; }
    pid_t Group() const { return group_; }
    // What a program on this bus and display needs in its environment.
    std::vector<std::string> Env() const {
        std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtime_.string()};
        if (!address_.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
        return env;
    }
    // The same, with Qt's bridge to the bus on without a screen reader running.
    std::vector<std::string> QtEnv() const {
        std::vector<std::string> env = Env();
        env.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        return env;
    }

  private:
    std::filesystem::path runtime_;
    pid_t daemon_ = -1, launcher_ = -1, group_ = 0;
    std::string address_;
};

// The accessibility bus of this test program, started by the first test that asks for it and
// ended with the program: Qt keeps its connection to the session bus for the life of the process,
// so that a later application of the process would not be heard on a bus of its own. Null when
// it did not start. (Under ctest each test is a program of its own.)
inline AccessibilityBus* ProgramBus() {
    struct Owned {
        std::filesystem::path runtime;  // short: the buses' sockets are made in it
        std::unique_ptr<AccessibilityBus> bus;
        Owned() {
            std::string folder = (std::filesystem::temp_directory_path() / "qza-XXXXXX").string();
            if (!::mkdtemp(folder.data())) return;  // made for the owner only
            runtime = folder;
            bus = std::make_unique<AccessibilityBus>(runtime);
        }
        ~Owned() {
            bus.reset();
            std::error_code ec;
            if (!runtime.empty()) std::filesystem::remove_all(runtime, ec);
        }
    };
    static Owned owned;
    return owned.bus && owned.bus->Ok() ? owned.bus.get() : nullptr;
}

// Variables put in this process's environment for the guard's life (a QApplication started
// meanwhile joins the bus they name).
class ProcessEnv {
  public:
    explicit ProcessEnv(const std::vector<std::string>& vars) {
        for (const std::string& v : vars) {
            const auto eq = v.find('=');
            names_.push_back(v.substr(0, eq));
            ::setenv(names_.back().c_str(), v.substr(eq + 1).c_str(), 1);
        }
    }
    ~ProcessEnv() {
        for (const std::string& n : names_) ::unsetenv(n.c_str());
    }
    ProcessEnv(const ProcessEnv&) = delete;
    ProcessEnv& operator=(const ProcessEnv&) = delete;

  private:
    std::vector<std::string> names_;
};

// tests/gui/atspi_find.py run on `bus` against this process with `args` (SECONDS WINDOW
// QUERY...; see the script). It looks from outside while this process answers: poll Ended()
// from the test's event loop.
class AtspiScript {
  public:
    AtspiScript(const AccessibilityBus& bus, std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        args.insert(args.begin(), {kPython, std::string(QZ_SOURCE_DIR) + "/tests/gui/atspi_find.py",
                                   std::to_string(::getpid())});
        pid_ = Spawn(args, bus.Env(), bus.Group(), fds[1]);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~AtspiScript() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    AtspiScript(const AtspiScript&) = delete;
    AtspiScript& operator=(const AtspiScript&) = delete;

    // Takes what the script printed so far; true once it has ended.
    bool Ended() {
        if (ended_ || pid_ <= 0) return true;
        const bool exited = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        char buf[512];
        pollfd p{out_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {  // once it has exited, all it printed is there
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            said_.append(buf, static_cast<std::size_t>(n));
        }
        ended_ = exited;
        return ended_;
    }
    // It ran, found every query and ran its actions.
    bool Succeeded() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
    const std::string& Said() const { return said_; }
    bool Said(const std::string& line) const { return said_.find(line) != std::string::npos; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    bool ended_ = false;
    std::string said_;
};

// The states that the script printed on its line that starts with `marca` ("found QUERY ",
// "cell QUERY 0,1 "): the names after "states=", none when there is no such line.
inline std::vector<std::string> EstadosDichos(const std::string& dicho, const std::string& marca) {
    const auto linea = dicho.find(marca);
    const auto desde = linea == std::string::npos ? linea : dicho.find("states=", linea);
    std::vector<std::string> estados;
    if (desde == std::string::npos) return estados;
    std::stringstream lista(dicho.substr(desde + 7, dicho.find('\n', desde) - desde - 7));
    for (std::string e; std::getline(lista, e, ',');) estados.push_back(e);
    return estados;
}

}  // namespace qz::test
