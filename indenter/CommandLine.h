#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The header values of a definition that shape an indenter's command line.
struct CommandLineValues {
    QString indenterCallString;
    QString parameterString;
    QString configFilename;
    QString useCfgFileParameter;
    QString inputFileParameter;
    QString inputFileName;
    QString outputFileParameter;
    QString outputFileName;
    QString parameterOrder;
};

// How an indenter's command line is put together. The process facility later
// splits the line at white space outside double quotes, so every path that may
// hold blanks is quoted here.
namespace CommandLine {

// The first line of a script is read only this far when looking for "#!".
inline constexpr int firstLineLimit = 75;

QString quoted(const QString &path);

// "." and the extension, or nothing for an empty extension.
QString extensionSuffix(const QString &inputFileExtension);

// "<" (blanks around it allowed) and exactly "stdin" feed the input file to standard input.
bool redirectsStandardInput(const QString &inputFileParameter);

// Each part starts with its blank, or is empty. extension is the suffix made
// by extensionSuffix; configDirectory is where the configuration file lies.
QString inputPart(const CommandLineValues &values, const QString &extension);
QString outputPart(const CommandLineValues &values, const QString &extension);
QString parameterPart(const CommandLineValues &values, const QString &configDirectory);

// "ipo", "pio", "poi"; anything else gives input, output, parameter.
QString orderedParts(const QString &parameterOrder, const QString &input, const QString &output,
    const QString &parameter);

// indenterCallString followed by the three parts in their order.
QString build(
    const CommandLineValues &values, const QString &extension, const QString &configDirectory);

// The first line of a file from its first bytes: without its line end, cut to
// firstLineLimit characters, one byte per character.
QString firstLine(const QByteArray &startOfFile);

// The interpreter a "#!" line names: its last "/" piece (the whole line when it
// has no "/"). Nothing for a line without "#!" or one that names no program.
std::optional<QString> interpreterFromFirstLine(const QString &line);

// The interpreter of a file whose own suffix is php; such a file is never started directly.
bool isPhpFile(const QString &path);
QString phpInterpreter();

} // namespace CommandLine
