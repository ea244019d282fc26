// Qt keys and modifiers in the toolkit's vocabulary: key codes (vbKey...), the Shift argument of
// KeyDown, and mouse buttons.
#pragma once

#include <Qt>

namespace qz::gui {

// The toolkit's key code of a Qt key (keypad digits with Qt::KeypadModifier are 96..105); 0 for
// keys it has no code for.
int VbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// vbShiftMask, vbCtrlMask, vbAltMask combined.
int VbShift(Qt::KeyboardModifiers modifiers);
// vbLeftButton, vbRightButton, vbMiddleButton (0 for others).
int VbButton(Qt::MouseButton button);
int VbButtons(Qt::MouseButtons buttons);
// Keys whose only effect is on the caret or the selection.
bool IsNavigationKey(int qtKey);
// Keys that only change modifiers (Shift, Ctrl, Alt, Meta, Caps Lock...).
bool IsModifierKey(int qtKey);

}  // namespace qz::gui
