#pragma once

#include <QString>

// The folder of the binary that holds this code: the plugin library in an
// editor, the program itself in tests. What ships beside the plugin (Qt's own
// plugins, the JavaScript engine's library) is found there.
QString moduleFolder();
