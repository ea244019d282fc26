// Verimon, the pre-send checker: one run on the return that the command line names. The
// caller passes the fixed-column command line as the first argument.
#include <iostream>
#include <memory>

#include "gui/QtDesktop.h"
#include "satellites/checker/Verimon.h"

int main(int argc, char** argv) {
    // Dialogs on the display; without one, messages are lines on standard error.
    std::unique_ptr<qz::Desktop> desktop = qz::MakeWindowlessDesktop(std::cerr);
    if (auto* ventanas = dynamic_cast<qz::QtDesktop*>(desktop.get()))
        ventanas->SetApplicationTitle("Verimon");
    return qz::EjecutarVerimon(*desktop, argc > 1 ? argv[1] : "");
}
