// Velkor: the stand-in for the host launcher that Dorvane looks for. A small window titled
// exactly "Velkor" with a button that starts dorvane (from the launcher's own folder, or the
// program named by $QZ_DORVANE), without a shell. With --iniciar it presses the button once
// its window is shown, for a display that nobody can click on.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool iniciar = app.arguments().contains("--iniciar");

    QWidget ventana;
    ventana.setWindowTitle("Velkor");
    auto* columna = new QVBoxLayout(&ventana);
    columna->addWidget(new QLabel("Declaraciones anuales 2010"));
    auto* boton = new QPushButton("Renta Anual 2010 3ra. Categoría (Dorvane)");
    columna->addWidget(boton);
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&ventana] { IniciarDorvane(&ventana); });
    // Beside the main window, which opens at the top left.
    ventana.move(1040, 0);
    ventana.show();

    if (iniciar) QTimer::singleShot(500, boton, &QPushButton::click);
    return app.exec();
}
