// The mechanical key and mouse handlers of the one-row entry forms: Enter moves the focus on,
// and the paste guard empties the clipboard before a paste can happen.
//
//     void txtMonto_KeyPress(int& KeyAscii) {
//         EnterEnviaTab(run_, KeyAscii);   // a Tab is sent; the key stays for the filter below
//         KeyAscii = UtilDe(run_).FiltraNumero(...);
//     }
//     GuardaPegado(run_, txtMonto);          // in the constructor: KeyDown and MouseDown
//     GuardaPegado(run_, txtNombre, false);  // KeyDown only
//
// The single handlers (PegadoTecla, PegadoRaton) serve a form that wires its own events.
#pragma once

#include "platform/forms/Control.h"
#include "shell/RunState.h"

namespace qz {

// Enter (character 13) sends a Tab to the active form; the key is left as it is, for the input's
// own filter. True when the key was Enter.
bool EnterEnviaTab(RunState& run, int KeyAscii);

// KeyDown: Shift+Insert or the context-menu key empties the clipboard.
void PegadoTecla(RunState& run, int KeyCode, int Shift);
// MouseDown: the right button empties the clipboard.
void PegadoRaton(RunState& run, int Button);

// Wires the guard on a control: KeyDown always, MouseDown with `raton`. Replaces the control's
// KeyDown and MouseDown handlers.
void GuardaPegado(RunState& run, Control& c, bool raton = true);

}  // namespace qz
