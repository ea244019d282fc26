// The desktop of the programs without windows: dialogs when a display answers, else the console.
#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "gui/QtDesktop.h"
#include "gui/QtDesktopImpl.h"
#include "platform/forms/ConsoleDesktop.h"

namespace qz {

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool RealPlatform(const QString& name) {
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal") &&
           name != QLatin1String("minimalegl") && name != QLatin1String("vnc");
}

// Qt's complaints while it looks for a display that may not answer are not the program's.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

bool DisplayAvailable() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return RealPlatform(QGuiApplication::platformName());
    return true;
}

std::unique_ptr<Desktop> MakeWindowlessDesktop(std::ostream& err) {
    if (!DisplayAvailable()) return std::make_unique<ConsoleDesktop>(err);
    if (QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) return std::make_unique<QtDesktop>();
        return std::make_unique<ConsoleDesktop>(err);
    }
    // Qt aborts when no platform can start; "offscreen" last always starts, and then means that
    // the display did not answer.
    std::string platforms;
    if (EnvSet("QT_QPA_PLATFORM")) {
        platforms = std::getenv("QT_QPA_PLATFORM");
    } else {
        if (EnvSet("WAYLAND_DISPLAY")) platforms += "wayland;";
        if (EnvSet("DISPLAY")) platforms += "xcb;";
    }
    if (!platforms.empty() && platforms.back() != ';') platforms += ';';
    platforms += "offscreen";
    QtMessageHandler previous = qInstallMessageHandler(Quiet);
    auto app = std::make_unique<OwnedApplication>(std::vector<std::string>{"qz900", "-platform", platforms});
    qInstallMessageHandler(previous);
    if (!RealPlatform(QGuiApplication::platformName())) return std::make_unique<ConsoleDesktop>(err);
    return std::unique_ptr<Desktop>(new QtDesktop(QtDesktop::AdoptApplication{}, app.release()));
}

}  // namespace qz
