/*
 * Turns a plugin's shortcut record into a Qt key sequence by looking up the virtual-key code and
 * then adding the modifier flags.
 */
#include "ShortcutKeys.h"

int qtKeyForVirtualKey(UCHAR virtualKey)
{
    // Letters and digits are their own upper-case character codes.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    // Both ranges run without gaps, so an offset is enough: 0x74 - 0x70 is 4, which gives
    // Qt::Key_F5.
    if (virtualKey >= 0x70 && virtualKey <= 0x87) // F1 .. F24
        return Qt::Key_F1 + (virtualKey - 0x70);
    switch (virtualKey) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    default:
        // Zero can mark an unknown code because no case above returns it.
        return 0;
    }
}

QKeySequence keySequenceFor(const ShortcutKey *shortcut)
{
    if (!shortcut)
        return QKeySequence();
    // Without a known main key the result is empty even when modifiers are set, so a record
    // holding just Ctrl yields no sequence.
    const int key = qtKeyForVirtualKey(shortcut->_key);
    if (!key)
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (shortcut->_isCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortcut->_isAlt)
        modifiers |= Qt::AltModifier;
    if (shortcut->_isShift)
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}
