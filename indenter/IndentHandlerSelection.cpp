#include "IndentHandler.h"

// Placeholder until definitions are listed.
void IndentHandler::listDefinitionFiles() {}
void IndentHandler::selectFirstIndenter(int) {}
QStringList IndentHandler::listIndenterNames() const { return {}; }
void IndentHandler::setIndenter(int) {}
