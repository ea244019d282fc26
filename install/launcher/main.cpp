// Velkor: the stand-in for the host launcher that Dorvane looks for. A small window titled
// exactly "Velkor" with a button that starts dorvane. With --iniciar it presses the button once
// its window is shown, for a display that nobody can click on.
#include <QApplication>
#include <QTimer>

#include "install/launcher/VentanaVelkor.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool iniciar = app.arguments().contains("--iniciar");
    const std::unique_ptr<QWidget> ventana = velkor::MostrarVentana();
    if (iniciar) QTimer::singleShot(500, velkor::Boton(*ventana), &QPushButton::click);
    return app.exec();
}
