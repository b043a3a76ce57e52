#pragma once

#include "QuenfoldWin32.h"

// The four commands of the plugin's menu.

void showParameterSettings();
void indentText();
void enableTextAutoUpdate();
void indentModifiedLines();

// The host's word that a document closes, or came in front (its buffer id).
void documentClosing(UINT_PTR bufferId);
void documentActivated(UINT_PTR bufferId);
// The host is about to write the document: with "Format on save" on, the
// document in front is formatted first, waited for, within the time limit.
void formatBeforeSave(UINT_PTR bufferId);
