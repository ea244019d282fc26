#include "install/launcher/VentanaVelkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/FocusStyle.h"

namespace velkor {

namespace {

QString ProgramaDorvane() {
    const QString nombrado = qEnvironmentVariable("QZ_DORVANE");
    if (!nombrado.isEmpty()) return nombrado;
    return QDir(QCoreApplication::applicationDirPath()).filePath("dorvane");
}

void IniciarDorvane(QWidget* ventana) {
    const QString programa = ProgramaDorvane();
    if (!QFileInfo(programa).isExecutable()) {
        QMessageBox::warning(ventana, "Velkor", "No se encuentra el programa " + programa);
        return;
    }
    if (!QProcess::startDetached(programa, {}))
        QMessageBox::warning(ventana, "Velkor", "No se pudo iniciar " + programa);
}

// A window manager frames the window once it is shown, and may put the title bar above the
// position asked for (openbox does, off the screen at the top). Once the frame is there, the
// window is moved to have all of it inside the screen's free area. Without a window manager
// there is no frame, and the wait ends after a few seconds.
void MantenerEnPantalla(QWidget* ventana) {
    auto* espera = new QTimer(ventana);
    espera->setInterval(50);
    QObject::connect(espera, &QTimer::timeout, ventana, [ventana, espera, vueltas = 0]() mutable {
        const QRect marco = ventana->frameGeometry();
        const bool enmarcada = marco != ventana->geometry();
        if (!enmarcada && ++vueltas < 100) return;
        espera->stop();
        espera->deleteLater();
        if (!enmarcada) return;
        if (QScreen* pantalla = ventana->screen()) {
            const QPoint dentro = PosicionDentro(marco, pantalla->availableGeometry());
            if (dentro != marco.topLeft()) ventana->move(dentro);  // a shown window moves by its frame
        }
    });
    espera->start();
}

}  // namespace

QPoint PosicionDentro(const QRect& marco, const QRect& area) {
    const int x = std::max(std::min(marco.x(), area.x() + area.width() - marco.width()), area.x());
    const int y = std::max(std::min(marco.y(), area.y() + area.height() - marco.height()), area.y());
    return {x, y};
}

std::unique_ptr<QWidget> MostrarVentana() {
    qz::gui::ShowFocusPlainly();  // the program's focus marks
    auto ventana = std::make_unique<QWidget>();
    ventana->setWindowTitle("Velkor");
    auto* columna = new QVBoxLayout(ventana.get());
    columna->addWidget(new QLabel("Declaraciones anuales 2010"));
    auto* boton = new QPushButton("Renta Anual 2010 3ra. Categoría (Dorvane)");
    columna->addWidget(boton);
    QWidget* w = ventana.get();
    QObject::connect(boton, &QPushButton::clicked, w, [w] { IniciarDorvane(w); });
    // Beside the main window, which opens at the top left; on the screen when it is narrower.
    ventana->adjustSize();
    QPoint donde(1040, 0);
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        donde = PosicionDentro(QRect(donde, ventana->size()), pantalla->availableGeometry());
    ventana->move(donde);
    ventana->show();
    MantenerEnPantalla(ventana.get());
    boton->setFocus();
    return ventana;
}

QPushButton* Boton(QWidget& ventana) {
    return ventana.findChild<QPushButton*>();
}

}  // namespace velkor
