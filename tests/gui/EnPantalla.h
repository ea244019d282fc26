// Test helpers for windows on a virtual display: the Qt application of one test on the xcb
// platform, waits that let the program's events run until a condition holds, and clicks.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/Wait.h"

namespace qz::test {

// The Qt application of one test, drawing on the virtual display (xcb); `env` also goes into
// this process's environment for its life.
class XcbApplication {
  public:
    explicit XcbApplication(const std::string& display, std::vector<std::string> env = {}) {
        env.insert(env.end(), {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
        for (const std::string& v : env) {
            const auto eq = v.find('=');
            names_.push_back(v.substr(0, eq));
            ::setenv(names_.back().c_str(), v.substr(eq + 1).c_str(), 1);
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    ~XcbApplication() {
        app_.reset();
        for (const std::string& n : names_) ::unsetenv(n.c_str());
    }
    XcbApplication(const XcbApplication&) = delete;
    XcbApplication& operator=(const XcbApplication&) = delete;

  private:
    int argc_ = 1;
    char name_[16] = "qz_test";
    char* argv_[2] = {name_, nullptr};
    std::vector<std::string> names_;
    std::unique_ptr<QApplication> app_;
};

// Lets queued events run, as the program's event loop would between two looks.
inline void Events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop for `ms`, handling each event as it comes: a call over the accessibility
// bus is answered at once, not after a sleep (a script's walk of a window makes thousands).
inline void EventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs events until `ready()` holds; false when it did not within the deadline.
template <class F>
bool EventsUntil(F ready, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Events();
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return ready();
        EventsFor(10);
    }
}

// The widget is shown on the display (its window mapped and exposed).
inline bool Shown(QWidget* w) {
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// The program's message box shown as the modal window, or nullptr.
inline QMessageBox* MensajeAbierto() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->objectName() == "qzMsgBox" && Shown(box) ? box : nullptr;
}

// What of a window's layout can still change once it is shown: the geometry and visibility of
// every widget in it, and each scroll bar's range and value.
inline std::vector<int> Disposicion(QWidget* w) {
    std::vector<int> d;
    auto uno = [&d](QWidget* x) {
        const QRect g = x->geometry();
        d.insert(d.end(), {g.x(), g.y(), g.width(), g.height(), x->isVisible() ? 1 : 0});
        if (auto* s = qobject_cast<QAbstractSlider*>(x))
            d.insert(d.end(), {s->minimum(), s->maximum(), s->value()});
    };
    uno(w);
    for (QWidget* x : w->findChildren<QWidget*>()) uno(x);
    return d;
}

// The window is shown at its final size and layout: mapped and exposed; the size last asked of
// the display reached (a maximised window as large as the screen's free area); and nothing of
// its layout changed over three looks in a row, events run between them. Tests read geometry,
// ranges and positions only after this, so that a slow display or style cannot change them
// behind the test's back.
inline bool Asentada(QWidget* w, std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::vector<int> antes;
    int iguales = 0;
    return EventsUntil(
        [&] {
            QWidget* top = w->window();
            if (!Shown(top)) return false;
            if (top->windowHandle()->geometry() != top->geometry()) return (iguales = 0, false);
            if (top->isMaximized() && top->screen() &&
                top->frameGeometry() != top->screen()->availableGeometry())
                return (iguales = 0, false);
            std::vector<int> ahora = Disposicion(w);
            iguales = ahora == antes ? iguales + 1 : 0;
            antes = std::move(ahora);
            return iguales >= 3;
        },
        limit);
}

// The point `p` of `w` in its window's coordinates, the scroll areas that hold `w` scrolled first
// to show it.
inline QPoint ALaVistaEnVentana(QWidget* w, QPoint p) {
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(a)) s->ensureWidgetVisible(w, 0, 0);
    Events();
    return w->mapTo(w->window(), p);
}

// A point of `w` shown on the screen that no child of it covers; (-1, -1) when its children cover
// all that shows of it.
inline QPoint PuntoLibre(const QWidget* w) {
    const QRegion visible = w->visibleRegion();
    for (int y = 1; y < w->height(); y += 3)
        for (int x = 1; x < w->width(); x += 3)
            if (visible.contains(QPoint(x, y)) && !w->childAt(x, y)) return {x, y};
    return {-1, -1};
}

// The pointer moved, as the display delivers its moves, onto every widget shown in `ventana`
// (each scrolled into view first): to a point of it that no child covers, so that the move
// reaches that widget itself. The widgets so reached.
inline int PunteroPorTodo(QWidget* ventana) {
    QList<QWidget*> hijos = ventana->findChildren<QWidget*>();
    hijos.prepend(ventana);
    const std::vector<QPointer<QWidget>> todos(hijos.begin(), hijos.end());
    int alcanzados = 0;
    for (const QPointer<QWidget>& w : todos) {
        if (!w || !w->isVisible() || w->window() != ventana) continue;
        const QPoint esquina = ALaVistaEnVentana(w, QPoint());
        if (!w) continue;
        const QPoint libre = PuntoLibre(w);
        if (libre.x() < 0) continue;
        QTest::mouseMove(ventana->windowHandle(), esquina + libre);
        Events();
        ++alcanzados;
    }
    return alcanzados;
}

// The widget's rectangle in its window's coordinates.
inline QRect EnSuVentana(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint()), w->size());
}

// A scroll bar stands beside what it moves: a vertical one along its right edge, as high as it;
// a horizontal one along its bottom edge, as wide as it. Empty when it does; else what is wrong.
inline std::string Junto(const QWidget* barra, const QWidget* movido, bool vertical) {
    const QRect b = EnSuVentana(barra), m = EnSuVentana(movido);
    auto texto = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    constexpr int kHolgura = 2;  // pixels
    const bool junto = vertical ? std::abs(b.left() - m.right() - 1) <= kHolgura && b.top() == m.top() &&
                                      b.height() == m.height() && b.width() < b.height()
                                : std::abs(b.top() - m.bottom() - 1) <= kHolgura && b.left() == m.left() &&
                                      b.width() == m.width() && b.height() < b.width();
    return junto ? std::string() : "bar " + texto(b) + " beside " + texto(m);
}

// Every shown column of the grid's table is at least as wide as its heading's text and lies
// whole inside the table's view, scrolled to its start. Empty when so; else the headings cut.
inline std::string EncabezadosEnteros(const QTableView* tabla) {
    const QHeaderView* h = tabla->horizontalHeader();
    const QFontMetrics fm(h->font());
    std::string cortados;
    for (int c = 0; c < h->count(); ++c) {
        if (tabla->isColumnHidden(c)) continue;
        const QString texto = tabla->model()->headerData(c, Qt::Horizontal).toString();
        const int derecha = h->sectionPosition(c) + h->sectionSize(c);
        int ancho = 0;  // of its widest line
        for (const QString& linea : texto.split(QLatin1Char('\n')))
            ancho = std::max(ancho, fm.horizontalAdvance(linea));
        if (h->sectionSize(c) < ancho || derecha > tabla->viewport()->width())
            cortados += "\"" + texto.toStdString() + "\" " + std::to_string(h->sectionPosition(c)) + "+" +
                        std::to_string(h->sectionSize(c)) + " of " +
                        std::to_string(tabla->viewport()->width()) + "; ";
    }
    return cortados;
}

// The thumb of a scroll bar, in its own coordinates.
inline QRect Pulgar(const QScrollBar* barra) {
    QStyleOptionSlider o;
    o.initFrom(barra);
    o.subControls = QStyle::SC_All;
    o.orientation = barra->orientation();
    if (o.orientation == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    o.minimum = barra->minimum();
    o.maximum = barra->maximum();
    o.sliderPosition = o.sliderValue = barra->value();
    o.singleStep = barra->singleStep();
    o.pageStep = barra->pageStep();
    return barra->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, barra);
}

// The display's own input, through xdotool: its commands and their arguments, run on that
// display; false when xdotool is missing or failed. The program's events then run.
inline bool Xdotool(const std::string& display, const QStringList& ordenes) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral("xdotool"), ordenes);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    Events();
    return ok;
}
inline bool HayXdotool() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}
// The real pointer moved to the point `p` of `w` (global coordinates on the display).
inline QStringList PunteroEn(const QWidget* w, QPoint p) {
    const QPoint g = w->mapToGlobal(p);
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(g.x()),
            QString::number(g.y())};
}
// A real click at the point `p` of `w`.
inline bool ClicReal(const std::string& display, const QWidget* w, QPoint p) {
    return Xdotool(display, PunteroEn(w, p) << QStringLiteral("click") << QStringLiteral("1"));
}
// The real pointer drags from the point `desde` of `w` to `hasta`.
inline bool ArrastreReal(const std::string& display, const QWidget* w, QPoint desde, QPoint hasta) {
    return Xdotool(display, PunteroEn(w, desde)
                                << QStringLiteral("mousedown") << QStringLiteral("1") << PunteroEn(w, hasta)
                                << QStringLiteral("mouseup") << QStringLiteral("1"));
}
// A real key (an X key name: "End", "Right") to the window that has the keyboard.
inline bool TeclaReal(const std::string& display, const QString& tecla) {
    return Xdotool(display, {QStringLiteral("key"), tecla});
}

// The user clicks the toolbar's button with that caption.
inline void ClicEnBarra(QToolBar* tb, const QString& texto) {
    ASSERT_NE(tb, nullptr);
    for (QAction* a : tb->actions())
        if (a->text().remove('&') == texto) {
            QWidget* b = tb->widgetForAction(a);
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
            Events();
            return;
        }
    ADD_FAILURE() << "no button " << texto.toStdString();
}

// Answers every message box of the program with a click on its first button once it shows,
// for the rest of the test: their texts, in order, in the list returned; the first one's picture
// saved where a path is given.
inline std::shared_ptr<std::vector<std::string>> AnotarMensajes(std::filesystem::path foto = {}) {
    auto textos = std::make_shared<std::vector<std::string>>();
    auto* espera = new QTimer(qApp);
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, qApp, [textos, foto] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "qzMsgBox" || !Shown(box) || box->buttons().isEmpty() ||
            box->property("qzAnotado").toBool())
            return;
        box->setProperty("qzAnotado", true);
        textos->push_back(box->text().toStdString());
        if (textos->size() == 1 && !foto.empty()) box->grab().save(QString::fromStdString(foto.string()));
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    });
    espera->start();
    return textos;
}

}  // namespace qz::test
