// Velkor's window: titled exactly "Velkor", with a button that starts dorvane (from the launcher's
// own folder, or the program named by $QZ_DORVANE), without a shell.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <memory>

namespace velkor {

// The window, shown beside Dorvane's main window, with the focus on its button, which shows it
// as the program's buttons show it.
std::unique_ptr<QWidget> MostrarVentana();

// The window's button.
QPushButton* Boton(QWidget& ventana);

}  // namespace velkor
