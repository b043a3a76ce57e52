/*
 * Assembles the text of an indenter's command line and works out the interpreter for a script.
 * build gets the input, output and parameter parts from their own functions and lets orderedParts
 * arrange them behind the call string. Because a part brings its own leading blank or is empty,
 * the parts join without further separators. firstLine prepares the kind of text that
 * interpreterFromFirstLine examines.
 */
#include "CommandLine.h"

#include <QFileInfo>
#include <QStringList>

namespace CommandLine {

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString extensionSuffix(const QString &inputFileExtension)
{
    if (inputFileExtension.isEmpty())
        return QString();
    return QLatin1Char('.') + inputFileExtension;
}

bool redirectsStandardInput(const QString &inputFileParameter)
{
    return inputFileParameter.trimmed() == u"<" || inputFileParameter == u"stdin";
}

QString inputPart(const CommandLineValues &values, const QString &extension)
{
    if (redirectsStandardInput(values.inputFileParameter))
        return QString();
    // Parameter and file name are joined without a blank, so "-f " needs its own trailing blank to
    // give "-f name.ext".
    return QLatin1Char(' ') + values.inputFileParameter + values.inputFileName + extension;
}

QString outputPart(const CommandLineValues &values, const QString &extension)
{
    if (values.outputFileParameter == u"none" || values.outputFileParameter == u"stdout")
        return QString();
    return QLatin1Char(' ') + values.outputFileParameter + values.outputFileName + extension;
}

QString parameterPart(const CommandLineValues &values, const QString &configDirectory)
{
    // With no configuration file the parameters themselves go on the line; with one, "none" means
    // the indenter is told nothing about it here.
    if (values.configFilename.isEmpty())
        return QLatin1Char(' ') + values.parameterString;
    if (values.useCfgFileParameter == u"none")
        return QString();
    return QLatin1Char(' ') + values.useCfgFileParameter
        + quoted(configDirectory + QLatin1Char('/') + values.configFilename);
}

QString orderedParts(const QString &parameterOrder, const QString &input, const QString &output,
    const QString &parameter)
{
    if (parameterOrder == u"ipo")
        return input + parameter + output;
    if (parameterOrder == u"pio")
        return parameter + input + output;
    if (parameterOrder == u"poi")
        return parameter + output + input;
    return input + output + parameter;
}

QString build(
    const CommandLineValues &values, const QString &extension, const QString &configDirectory)
{
    return values.indenterCallString
        + orderedParts(values.parameterOrder, inputPart(values, extension),
            outputPart(values, extension), parameterPart(values, configDirectory));
}

QString firstLine(const QByteArray &startOfFile)
{
    QByteArray line = startOfFile;
    const qsizetype lineEnd = line.indexOf('\n');
    if (lineEnd >= 0) {
        line.truncate(lineEnd);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The limit applies after the line end is cut, so a first line longer than 75 bytes is
    // returned shortened.
    return QString::fromLatin1(line.left(firstLineLimit));
}

std::optional<QString> interpreterFromFirstLine(const QString &line)
{
    if (!line.startsWith(QStringLiteral("#!")))
        return std::nullopt;
    // A line such as "#!/usr/bin/" names a directory, not a program.
    const QString interpreter = line.split(QLatin1Char('/')).constLast();
    // Arguments behind the program stay in the result: "#!/usr/bin/env perl" gives "env perl".
    if (interpreter.trimmed().isEmpty())
        return std::nullopt;
    return interpreter;
}

bool isPhpFile(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == u"php";
}

QString phpInterpreter()
{
    return QStringLiteral("php -f");
}

} // namespace CommandLine
