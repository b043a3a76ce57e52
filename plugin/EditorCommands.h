#pragma once

// The three commands of the plugin's menu.

void showParameterSettings();
void indentText();
void enableTextAutoUpdate();
