/*
 * Answers the configuration calls with fixed results: the composed parameter string is empty, and
 * applying a file returns false.
 */
#include "IndentHandler.h"

// Placeholder until the parameter string is written.
QString IndentHandler::composeParameterString() const { return QString(); }
bool IndentHandler::applyConfigFile(const QString &) { return false; }
void IndentHandler::restoreDefaults() {}
QString IndentHandler::defaultConfigFilePath() const { return QString(); }
void IndentHandler::writeIndenterConfigFile(const QString &, const QString &) {}
// With settingsDirPath "/s" and indenterFileName "foo" this gives "/s/foo.cfg"; nothing checks
// that it exists.
QString IndentHandler::storedConfigFilePath() const { return settingsDirPath + QStringLiteral("/") + indenterFileName + QStringLiteral(".cfg"); }
void IndentHandler::openConfigFileDialog() {}
void IndentHandler::saveasIndentCfgFileDialog() {}
void IndentHandler::resetIndenterParameter() {}
