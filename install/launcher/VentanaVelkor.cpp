#include "install/launcher/VentanaVelkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QVBoxLayout>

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

}  // namespace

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
    // Beside the main window, which opens at the top left.
    ventana->move(1040, 0);
    ventana->show();
    boton->setFocus();
    return ventana;
}

QPushButton* Boton(QWidget& ventana) {
    return ventana.findChild<QPushButton*>();
}

}  // namespace velkor
