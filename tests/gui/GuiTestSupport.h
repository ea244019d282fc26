// The Qt application of the gui tests: one QApplication on the offscreen platform for the whole
// run (GuiEnvironment.cpp), and small helpers.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace qz::testing {

// Lets queued events run (rebuilds, deferred deletions, posted events).
inline void ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Types text beyond ASCII, one key event per character (QTest knows ASCII keys only).
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Runs `f` once the event loop runs again (inside a modal show, a message box...).
inline void Later(std::function<void()> f, int ms = 0) {
    QTimer::singleShot(ms, qApp, std::move(f));
}

// Runs `f` as soon as `ready()` holds, polling while a nested loop runs; gives up after 180 s (a loaded
// machine may take over a minute to show a message).
inline void When(std::function<bool()> ready, std::function<void()> f) {
    auto start = std::chrono::steady_clock::now();
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("qzWhen"));  // stopped when the test ends (GuiEnvironment)
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, ready, f, start] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            f();
        } else if (std::chrono::steady_clock::now() - start > std::chrono::seconds(180)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

}  // namespace qz::testing
