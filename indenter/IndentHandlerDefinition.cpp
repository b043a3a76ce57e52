#include "IndentHandler.h"

// Placeholder until definitions are read.
void IndentHandler::readIndentIniFile(const QString &) {}
void IndentHandler::buildParameterEditors() {}
void IndentHandler::reportDefinitionError(const QString &) {}
