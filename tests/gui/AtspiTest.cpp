// The windows on a virtual display as people and tools outside the program meet them: desktop
// automation finds the consultation's controls over the accessibility bus (AT-SPI) and presses
// its Salir button; the main window's menu shows its separators as lines (a PNG is left in the
// test's working folder of the build, to look at).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "shell/FrmConsultas.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/gui/EnPantalla.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/Wait.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/shell/MainPrueba.h"

extern char** environ;

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::Events;
using test::EventsUntil;
using test::Shown;
using test::XcbApplication;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// Starts `argv` with the environment of this process and `env` on top, in process group
// `group` (a new one when 0), its standard output to `out` (or nowhere) and its errors nowhere.
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& env, pid_t group, int out = -1) {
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

// A session bus of the test's own with the accessibility bus on it (at-spi-bus-launcher, which
// starts the registry when a program joins). Its processes are one process group, ended with it.
class AccessibilityBus {
  public:
    explicit AccessibilityBus(const fs::path& runtimeDir) : runtime_(runtimeDir) {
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

  private:
    fs::path runtime_;
    pid_t daemon_ = -1, launcher_ = -1, group_ = 0;
    std::string address_;
};

// Python's AT-SPI client, as the helper script needs it.
bool AtspiForPython() {
    if (::access(kPython, X_OK) != 0) return false;
    const pid_t p = Spawn(
        {kPython, "-c", "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi"}, {},
        0);
    int status = 0;
    return p > 0 && ::waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Dorvane's main window on a demo installation (installer run, catalogues loaded).
struct Dorvane {
    Dorvane() {
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_EQ(Inskel(inst.desk).Main(), 0);
        inst.run.desktop = &qt;
        principal = Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
    }
    ~Dorvane() {
        if (principal) principal->Unload();
        principal.reset();
        Events();
        inst.run.desktop = &inst.desk;
    }
    test::InstalacionDorvane inst;
    QtDesktop qt;
    std::unique_ptr<Form> principal;
};

class OnScreen : public test::VirtualDisplayTest {};

TEST_F(OnScreen, AutomationFindsTheConsultationsGridAndPressesSalir) {
    if (::access(kDbusDaemon, X_OK) != 0 || ::access(kBusLauncher, X_OK) != 0 || !AtspiForPython())
        GTEST_SKIP() << "the accessibility bus is not installed (packages dbus-daemon, at-spi2-core, "
                        "python3-gi, gir1.2-atspi-2.0: see install/install-packages)";
    test::TempFolder runtime("qza");
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    AccessibilityBus bus(runtime.Path());
    ASSERT_TRUE(bus.Ok()) << "the session bus or the accessibility bus did not start";
    // Qt's bridge to the accessibility bus, on without a screen reader running.
    std::vector<std::string> env = bus.Env();
    env.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    XcbApplication app(display_->Name(), env);

    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    dorvane.inst.run.giOpcion = 1;  // Consultas > Bancos
    FrmConsultas consultas(dorvane.inst.run);
    dorvane.qt.ShowModeless(consultas);
    ASSERT_TRUE(EventsUntil([&] { return Shown(dorvane.qt.WindowOf(consultas)); }));

    // The script looks from outside while this program goes on answering.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> args{kPython,
                                  std::string(QZ_SOURCE_DIR) + "/tests/gui/atspi_find.py",
                                  std::to_string(::getpid()),
                                  "120",
                                  "FrmConsultas",
                                  "description=grdBancos",
                                  "--press",
                                  "name=Salir"};
    const pid_t finder = Spawn(args, bus.Env(), bus.Group(), fds[1]);
    ::close(fds[1]);
    ASSERT_GT(finder, 0);
    std::string said;
    int status = -1;
    const bool ended = EventsUntil(
        [&] {
            char buf[512];
            pollfd p{fds[0], POLLIN, 0};
            while (::poll(&p, 1, 0) > 0) {
                const ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                said.append(buf, static_cast<std::size_t>(n));
            }
            return ::waitpid(finder, &status, WNOHANG) == finder;
        },
        std::chrono::seconds(150));
    ::close(fds[0]);
    if (!ended) {
        ::kill(finder, SIGKILL);
        ::waitpid(finder, nullptr, 0);
    }
    ASSERT_TRUE(ended) << said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("found description=grdBancos role=table name=Bancos description=grdBancos"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("found name=Salir role=push button name=Salir description=CmdSalir"),
              std::string::npos)
        << said;
    // Pressed from outside, Salir closes the consultation as a click does.
    EXPECT_TRUE(EventsUntil([&] { return !consultas.IsLoaded(); }));
}

TEST_F(OnScreen, TheMainWindowsMenuShowsItsSeparatorsAsLines) {
    const fs::path picture = fs::current_path() / "MDIFrm_menu.png";  // before Main enters its folder
    XcbApplication app(display_->Name());
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    QWidget* main = dorvane.qt.WindowOf(*dorvane.principal);
    ASSERT_TRUE(EventsUntil([&] { return Shown(main); }));

    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == "&Declaraciones") menu = a->menu<QMenu*>();
    ASSERT_NE(menu, nullptr);
    bar->setActiveAction(menu->menuAction());
    ASSERT_TRUE(EventsUntil([&] { return Shown(menu); }));

    // Each separator draws one unbroken line and nothing beside it: its marked columns (those
    // with pixels other than the area's background, not all of them: the menu's frame runs down
    // the whole area) follow one another without a gap.
    const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int separators = 0;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) continue;
        ++separators;
        EXPECT_TRUE(a->text().isEmpty());
        const QImage area = drawn.copy(menu->actionGeometry(a));
        std::map<QRgb, int> counts;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y)];
        const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) {
                                    return l.second < r.second;
                                })->first;
        std::vector<int> marked;
        for (int x = 0; x < area.width(); ++x) {
            int n = 0;
            for (int y = 0; y < area.height(); ++y) n += area.pixel(x, y) != background;
            if (n > 0 && n < area.height()) marked.push_back(x);
        }
        ASSERT_FALSE(marked.empty()) << "no line drawn";
        EXPECT_EQ(marked.back() - marked.front() + 1, static_cast<int>(marked.size()))
            << "a mark beside the line";
        EXPECT_GT(static_cast<int>(marked.size()), area.width() / 2) << "the line is too short";
    }
    EXPECT_EQ(separators, 2);

    // The screen once the menu is drawn: its area matches the menu's own picture.
    const QRect area = main->frameGeometry().united(menu->geometry());
    QImage screen;
    ASSERT_TRUE(EventsUntil([&] {
        screen = QGuiApplication::primaryScreen()
                     ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
        const QRect m = menu->geometry().translated(-area.topLeft());
        return screen.copy(m).size() == drawn.size() && screen.copy(m) == drawn;
    }));
    ASSERT_TRUE(screen.save(QString::fromStdString(picture.string())));
    menu->hide();
}

}  // namespace
}  // namespace qz
