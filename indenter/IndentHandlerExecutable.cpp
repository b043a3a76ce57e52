#include "IndentHandler.h"

// Placeholder until executables are resolved.
bool IndentHandler::resolveIndenterExecutable() { return false; }
