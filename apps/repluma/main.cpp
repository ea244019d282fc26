// Repluma, the report printer: the summary of the return that the command line names. The
// caller passes the fixed-column command line as the first argument.
#include <iostream>
#include <memory>

#include "gui/QtDesktop.h"
#include "satellites/reportprinter/Repluma.h"

int main(int argc, char** argv) {
    // Dialogs on the display; without one, messages are lines on standard error.
    std::unique_ptr<qz::Desktop> desktop = qz::MakeWindowlessDesktop(std::cerr);
    if (auto* ventanas = dynamic_cast<qz::QtDesktop*>(desktop.get()))
        ventanas->SetApplicationTitle("Repluma");
    return qz::EjecutarRepluma(*desktop, argc > 1 ? argv[1] : "");
}
