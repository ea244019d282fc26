/*
 * Turns Enter into a Tab and empties the clipboard on the keys and the right click that can bring
 * up a paste; without a desktop in the run, the clipboard handlers do nothing.
 */
#include "details/TeclasEntrada.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "shell/Servicios.h"

namespace qz {

bool EnterEnviaTab(RunState& run, int KeyAscii) {
    if (KeyAscii != vbKeyReturn) return false;
    EnviarTab(run, "TAB");
    return true;
}

void PegadoTecla(RunState& run, int KeyCode, int Shift) {
    if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
        if (run.desktop) run.desktop->ClipboardClear();
}

void PegadoRaton(RunState& run, int Button) {
    if (Button == vbRightButton && run.desktop) run.desktop->ClipboardClear();
}

void GuardaPegado(RunState& run, Control& c, bool raton) {
    // The handlers hold run by reference, so it must outlive the control.
    c.OnKeyDown = [&run](int& KeyCode, int Shift) { PegadoTecla(run, KeyCode, Shift); };
    if (raton) c.OnMouseDown = [&run](int Button, int, float, float) { PegadoRaton(run, Button); };
}

}  // namespace qz
