#include "IndentHandler.h"

// Placeholder until indenters are called.
QString IndentHandler::callIndenter(QString sourceCode, QString) { return sourceCode; }
QString IndentHandler::escapeHtml(QString text) { return text; }
