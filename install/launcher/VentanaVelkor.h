// Velkor's window: titled exactly "Velkor", with a button that starts dorvane (from the launcher's
// own folder, or the program named by $QZ_DORVANE), without a shell.
#pragma once

#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>

namespace velkor {

// The window, shown beside Dorvane's main window, with the focus on its button, which shows it
// as the program's buttons show it.
std::unique_ptr<QWidget> MostrarVentana();

// The window's button.
QPushButton* Boton(QWidget& ventana);

// Where a window frame `marco` goes to lie inside `area`, moved the least (to the area's top left
// when it is larger).
QPoint PosicionDentro(const QRect& marco, const QRect& area);

}  // namespace velkor
