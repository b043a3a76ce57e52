/*
 * Feeds one input to the command line code in two ways. Cut into fields, it fills the values of a
 * call, and the line built from them is split again to see whether the configuration path survived
 * as a single argument. Taken whole, it is read as the start of a script to find an interpreter. A
 * broken rule aborts, which the fuzzer records as a crash.
 */
#include "CommandLine.h"
#include "FuzzSupport.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// An empty text passes too: the configuration path then has to stand alone as its argument.
bool isPlainToken(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> f = fuzzFields(data, size, 11);
    CommandLineValues v;
    v.indenterCallString = f[0];
    v.parameterString = f[1];
    v.configFilename = f[2];
    v.useCfgFileParameter = f[3];
    v.inputFileParameter = f[4];
    v.inputFileName = f[5];
    v.outputFileParameter = f[6];
    v.outputFileName = f[7];
    v.parameterOrder = f[8];
    const QString extension = CommandLine::extensionSuffix(f[9]);
    const QString configDirectory = f[10];

    const QString line = CommandLine::build(v, extension, configDirectory);
    const QStringList arguments = QProcess::splitCommand(line);

    // The quoted configuration path must reach the indenter as one argument, blanks and
    // all, whenever no header value brings quotes of its own.
    const bool anyQuote = std::any_of(f.cbegin(), f.cend(),
        [](const QString &field) { return field.contains(QLatin1Char('"')); });
    const bool configOnLine = !v.configFilename.isEmpty() && v.useCfgFileParameter != u"none";
    // A blank inside the parameter would split it from the path, so only plain ones are checked:
    // "--options=", directory "/a b" and file "x.cfg" must give the one argument "--options=/a
    // b/x.cfg".
    if (configOnLine && !anyQuote && isPlainToken(v.useCfgFileParameter)) {
        const QString configPath = configDirectory + QLatin1Char('/') + v.configFilename;
        if (!arguments.contains(v.useCfgFileParameter + configPath))
            std::abort();
    }

    // The interpreter of a script comes from the same bytes seen as a file's start.
    const QString first = CommandLine::firstLine(fuzzBytes(data, size));
    if (first.size() > CommandLine::firstLineLimit)
        std::abort();
    if (const std::optional<QString> interpreter = CommandLine::interpreterFromFirstLine(first)) {
        if (interpreter->trimmed().isEmpty() || interpreter->contains(QLatin1Char('/')))
            std::abort();
        QProcess::splitCommand(*interpreter + QStringLiteral(" -h"));
    }
    CommandLine::redirectsStandardInput(v.inputFileParameter);
    CommandLine::isPhpFile(v.inputFileName);
    return 0;
}
