/*
 * Hands each run straight to callIndenter, whatever the indenter's kind, and returns its result.
 */
#include "IndentHandler.h"

// Placeholder until JavaScript indenters run.
QString IndentHandler::runIndenter(QString sourceCode, QString inputFileExtension)
{
    return callIndenter(sourceCode, inputFileExtension);
}
QString IndentHandler::runJavaScriptIndenter(QString sourceCode) { return sourceCode; }
