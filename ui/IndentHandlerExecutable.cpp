/*
 * Finds out how the chosen indenter can be started and leaves the answer in indenterCallString and
 * indenterFileSuffix. resolveIndenterExecutable tries files in the indenter folder, then a
 * JavaScript file there, then a program outside that folder, then a Windows executable through
 * wine, and the first that fits ends the search. Candidates other than the JavaScript file are
 * judged by short trial runs, which the probe cache spares on repeats. The remaining methods
 * compose the text that tells the user what was looked for.
 */
#include "IndentHandler.h"

#include "CommandLine.h"
#include "HtmlText.h"
#include "MissingProgram.h"
#include "ProbeCache.h"
#include "ToolPath.h"
#include "VeskErrorMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int probeTimeoutMs = 2000;

// TimedOut means the program started but outlived the limit. That still proves it can be started,
// so the search treats only Failed as a no.
enum class ProbeOutcome { Finished, TimedOut, Failed };

// The order is the order of preference: the empty suffix comes first, so a file named exactly as
// the definition says wins over one with an extension.
const QStringList &programSuffixes()
{
    static const QStringList suffixes { QString(), QStringLiteral(".exe"), QStringLiteral(".bat"),
        QStringLiteral(".com"), QStringLiteral(".sh") };
    return suffixes;
}

// One process object serves every probe of a search; a probe still running
// when the search ends is killed with it.
class Prober {
public:
    explicit Prober(const QString &workingDirectory)
    {
        process.setWorkingDirectory(workingDirectory);
        // Probes are never read; discarding their output keeps a chatty
        // program from blocking on a full pipe.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    ~Prober() { end(); }
    Prober(const Prober &) = delete;
    Prober &operator=(const Prober &) = delete;

    ProbeOutcome probe(const QString &command)
    {
        // QProcess does not start a second program while one is running, so a probe left over from
        // a timeout has to be ended first.
        end();
        process.startCommand(command, QIODevice::ReadWrite);
        // The exit code is not looked at: a program that rejects the help parameter has still
        // shown that it starts.
        if (process.waitForFinished(probeTimeoutMs))
            return ProbeOutcome::Finished;
        // waitForFinished returns false both for a timeout and for a program that could not be
        // started; only the process state tells the two apart.
        if (process.state() != QProcess::NotRunning)
            return ProbeOutcome::TimedOut;
        return ProbeOutcome::Failed;
    }

private:
    void end()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        // kill does not wait for the end. Without this wait the state could still be running when
        // the next probe starts.
        process.waitForFinished(probeTimeoutMs);
    }

    QProcess process;
};

// A probe that ran for the program as its file is now is not started again:
// switching back to an indenter would start the same process each time.
ProbeOutcome probeOnce(Prober &prober, const QString &command, const QString &programPath)
{
    ProbeCache &cache = ProbeCache::forProcess();
    if (cache.knownToRun(command, programPath))
        return ProbeOutcome::Finished;
    const ProbeOutcome outcome = prober.probe(command);
    // A timeout is remembered too, so a program that hangs on its help need not cost the two
    // seconds again. A failure is not, so a program installed later is found by the next search.
    if (outcome != ProbeOutcome::Failed)
        cache.rememberRun(command, programPath);
    return outcome;
}

// The file a command's first word starts, as the search path finds it.
QString programOfCommand(const QString &command)
{
    // For "python3 -u" this looks up "python3"; the result is empty if the search path holds no
    // such program.
    return QStandardPaths::findExecutable(command.section(QLatin1Char(' '), 0, 0));
}

bool isExistingFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// A PHP file gets its interpreter without being opened. Any other file is judged by its first
// line, and one that cannot be opened has no interpreter.
std::optional<QString> interpreterOfFile(const QString &path)
{
    if (CommandLine::isPhpFile(path))
        return CommandLine::phpInterpreter();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Room for the line end after a line of full length.
    const QByteArray start = file.read(CommandLine::firstLineLimit + 2);
    return CommandLine::interpreterFromFirstLine(CommandLine::firstLine(start));
}

// Only a run that finishes counts: a wine that hangs cannot run the indenter either.
bool wineRuns()
{
    QProcess wine;
    wine.start(QStringLiteral("wine"), { QStringLiteral("--version") });
    const bool finished = wine.waitForFinished(probeTimeoutMs);
    if (wine.state() != QProcess::NotRunning) {
        wine.kill();
        wine.waitForFinished(probeTimeoutMs);
    }
    return finished;
}

} // namespace

// The platform is a parameter, so the answer for Windows can be asked for on any system. A file of
// exactly that name in the folder turns the answer to false.
bool IndentHandler::needsPosixShell(
    const QString &indenterFileName, const QString &directory, bool onWindows)
{
    return onWindows && indenterFileName.startsWith(u"quenfold-")
        && !QFileInfo::exists(QDir(directory).filePath(indenterFileName));
}

QString IndentHandler::missingExecutableText(const QString &indenterName,
    const QString &indenterFileName, const QString &directory, bool onWindows)
{
    if (needsPosixShell(indenterFileName, directory, onWindows))
        return tr("%1 is run through a shell script of its own, which needs a POSIX shell "
                  "(sh), as on Linux; Windows has none, so this indenter cannot run here. "
                  "Choose another indenter for these files.")
            .arg(indenterName.isEmpty() ? indenterFileName : indenterName);
    return tr("There exists no indenter executable with the name \"%1\" in the directory \"%2\" "
              "nor in the global environment.")
        .arg(indenterFileName, QDir::toNativeSeparators(directory));
}

// True means that a call string is set, not that the indenter will work: a missing interpreter is
// reported, yet still gives true. On false the call string is empty, which formatTask relies on to
// refuse the run.
bool IndentHandler::resolveIndenterExecutable()
{
    indenterCallString.clear();
    indenterFileSuffix.clear();
    if (indenterFileName.isEmpty())
        return false;

    const QString directory = QDir(indentersDirPath).absolutePath();
    Prober prober(directory);

    for (const QString &suffix : programSuffixes()) {
        const QString path = directory + QLatin1Char('/') + indenterFileName + suffix;
        // Both members are overwritten for each candidate, so they mean nothing until the search
        // has returned.
        indenterFileSuffix = suffix;
        indenterCallString = path;
        if (!isExistingFile(path))
            continue;

        // A PHP file is not started by itself but goes straight to the interpreter step below.
        if (!CommandLine::isPhpFile(path)) {
            const ProbeOutcome outcome = probeOnce(
                prober, CommandLine::quoted(path) + QLatin1Char(' ') + showHelpParameter, path);
            if (outcome != ProbeOutcome::Failed) {
                indenterCallString = CommandLine::quoted(path);
                return true;
            }
        }

        // Reached when the file exists but did not start by itself, such as a script without the
        // right to execute. Without a known interpreter the next suffix gets its turn.
        const std::optional<QString> interpreter = interpreterOfFile(path);
        if (!interpreter)
            continue;
        // The script's path is an argument of the interpreter.
        indenterCallString
            = *interpreter + QLatin1Char(' ') + CommandLine::quoted(ToolPath::forArguments(path));
        // Only the interpreter is tried here, for example "perl -h"; the script itself is not run.
        if (probeOnce(prober, *interpreter + QStringLiteral(" -h"), programOfCommand(*interpreter))
            == ProbeOutcome::Failed) {
            errorDialog->showMessage(tr("Interpreter needed"),
                tr("To use the selected indenter the program \"%1\" needs to be available in "
                   "the global environment. You should add an entry to your path settings.")
                    .arg(*interpreter));
        }
        return true;
    }

    // This suffix is what formatTask compares to tell a JavaScript indenter from a program. The
    // file is not probed; its presence is enough.
    indenterFileSuffix = QStringLiteral(".js");
    indenterCallString = directory + QLatin1Char('/') + indenterFileName + indenterFileSuffix;
    if (isExistingFile(indenterCallString))
        return true;

    // Nothing usable lies in the folder, so the bare name with each suffix is now tried as a
    // command.
    for (const QString &suffix : programSuffixes()) {
        indenterFileSuffix = suffix;
        indenterCallString = indenterFileName + suffix;
        if (probeOnce(prober, indenterCallString + QLatin1Char(' ') + showHelpParameter,
                QStandardPaths::findExecutable(indenterCallString))
            != ProbeOutcome::Failed)
            return true;
    }

    // An .exe or .com file in the folder was already tried directly in the first loop. Coming here
    // means that it did not start on this system, which leaves wine.
    for (const QString &suffix : { QStringLiteral(".exe"), QStringLiteral(".com") }) {
        indenterFileSuffix = suffix;
        const QString path = directory + QLatin1Char('/') + indenterFileName + suffix;
        if (!isExistingFile(path))
            continue;
        if (!wineRuns()) {
            errorDialog->showMessage(tr("wine not installed"),
                tr("There exists only a win32 executable of the indenter and wine does not seem "
                   "to be installed. Please install wine to be able to run the indenter."));
            indenterCallString.clear();
            return false;
        }
        indenterCallString = QStringLiteral("wine ") + CommandLine::quoted(path);
        return true;
    }

    indenterCallString.clear();
    indenterFileSuffix.clear();
    return false;
}

QString IndentHandler::missingExecutableDetails() const
{
    QStringList fileNames;
    for (const QString &suffix : programSuffixes())
        fileNames << indenterFileName + suffix;
    fileNames << indenterFileName + QStringLiteral(".js");
    // Escaping has to come first, or the inserted tags would be escaped as well. The indented line
    // ends are replaced before the plain ones, which would otherwise use up their line breaks and
    // lose the indent.
    const QString details = MissingProgram::details(fileNames, indentersDirPath,
        MissingProgram::pathFolders(qEnvironmentVariable("PATH")), installHint);
    // The error dialog shows rich text: the lines and their indent are kept as such.
    return HtmlText::escaped(details)
        .replace(QStringLiteral("\n    "), QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;"))
        .replace(QStringLiteral("\n"), QStringLiteral("<br>"));
}
