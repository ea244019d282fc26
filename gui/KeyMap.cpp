/*
 * Translates Qt key, modifier and mouse values into the integers the toolkit's events carry, and
 * sorts keys into navigation and modifier groups. Each function works from its arguments alone, so
 * there is no shared state and no order of calls. Values without a counterpart come back as 0, or
 * add no bit to a mask. The key translation tries the contiguous ranges first and leaves single
 * keys to a switch.
 */
#include "gui/KeyMap.h"

#include "platform/forms/Constants.h"

namespace qz::gui {

int VbKeyCode(int key, Qt::KeyboardModifiers modifiers) {
    // Relies on Qt numbering the letters consecutively. Case plays no part: Key_C gives 'A' + 2 =
    // 67 with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        int digit = key - Qt::Key_0;
        // Only the modifier tells the two digit rows apart, as Qt uses one key value for both: 5
        // gives 101 on the keypad and 53 ('5') elsewhere.
        return (modifiers & Qt::KeypadModifier) ? 96 + digit : '0' + digit;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return vbKeyBack;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab; both give the Tab code, and the direction is left
        // to the Shift mask.
        case Qt::Key_Backtab:
            return vbKeyTab;
        case Qt::Key_Return:
        // Key_Enter is the keypad's Enter, Key_Return the main one.
        case Qt::Key_Enter:
            return vbKeyReturn;
        case Qt::Key_Shift:
            return vbKeyShift;
        case Qt::Key_Control:
            return vbKeyControl;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return vbKeyEscape;
        case Qt::Key_Space:
            return vbKeySpace;
        case Qt::Key_PageUp:
            return vbKeyPageUp;
        case Qt::Key_PageDown:
            return vbKeyPageDown;
        case Qt::Key_End:
            return vbKeyEnd;
        case Qt::Key_Home:
            return vbKeyHome;
        case Qt::Key_Left:
            return vbKeyLeft;
        case Qt::Key_Up:
            return vbKeyUp;
        case Qt::Key_Right:
            return vbKeyRight;
        case Qt::Key_Down:
            return vbKeyDown;
        case Qt::Key_Insert:
            return vbKeyInsert;
        case Qt::Key_Delete:
            return vbKeyDelete;
        case Qt::Key_Menu:
            return vbKeyContextMenu;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        // Off the keypad, asterisk, plus and equal all give 187, so the code alone does not tell
        // which character was typed.
        case Qt::Key_Asterisk:
            return (modifiers & Qt::KeypadModifier) ? 106 : 187;
        case Qt::Key_Plus:
            return (modifiers & Qt::KeypadModifier) ? 107 : 187;
        case Qt::Key_Minus:
            return (modifiers & Qt::KeypadModifier) ? 109 : 189;
        case Qt::Key_Period:
            return (modifiers & Qt::KeypadModifier) ? 110 : 190;
        case Qt::Key_Slash:
            return (modifiers & Qt::KeypadModifier) ? 111 : 191;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        default:
            return 0;
    }
}

// Modifiers other than these three, such as Meta or the keypad flag, are dropped.
int VbShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int VbButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return vbLeftButton;
        case Qt::RightButton:
            return vbRightButton;
        case Qt::MiddleButton:
            return vbMiddleButton;
        default:
            return 0;
    }
}

// Takes the set of buttons held, so several bits can be on at once, where VbButton matches exactly
// one button.
int VbButtons(Qt::MouseButtons b) {
    int v = 0;
    if (b & Qt::LeftButton) v |= vbLeftButton;
    if (b & Qt::RightButton) v |= vbRightButton;
    if (b & Qt::MiddleButton) v |= vbMiddleButton;
    return v;
}

// Modifiers are not seen here, so Shift+Left, which extends a selection, counts too.
bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// Wider than VbKeyCode: Meta, AltGr, Super and Hyper are true here yet have code 0 there.
bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
    }
}

}  // namespace qz::gui
