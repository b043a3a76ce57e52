#pragma once

#include "NotepadPlusPlus.h"

#include <QKeySequence>

// The Qt key of a Windows virtual-key code; 0 for codes without one.
int qtKeyForVirtualKey(UCHAR virtualKey);

// The key sequence of a plugin's shortcut record; empty for null or unknown keys.
QKeySequence keySequenceFor(const ShortcutKey *shortcut);
