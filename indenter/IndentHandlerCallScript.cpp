#include "IndentHandler.h"

// Placeholder until call scripts are written.
QString IndentHandler::buildCallScript() { return QString(); }
QString IndentHandler::selectedIndenterName() const { return QString(); }
void IndentHandler::createIndenterCallShellScript() {}
