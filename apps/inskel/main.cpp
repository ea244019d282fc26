/*
 * Runs EjecutarInskel on a console desktop; its result becomes the exit status.
 */
#include "installer/Inskel.h"
#include "platform/forms/ConsoleDesktop.h"

int main() {
    qz::ConsoleDesktop desktop;
    return qz::EjecutarInskel(desktop);
}
