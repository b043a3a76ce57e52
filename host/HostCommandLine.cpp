/*
 * Turns the program's argument list into a HostCommandLine that says which mode to run in and with
 * what settings. A single pass sorts options from file names, and the rules that span several
 * arguments are checked after it, once everything has been seen. Every failure returns a fresh
 * UsageError result with a message, so settings gathered before the error are dropped. A separate
 * quick scan tells whether batch mode is asked for without judging the rest of the line.
 */
#include "HostCommandLine.h"

#include <QRegularExpression>

namespace {

HostCommandLine usageError(const QString &text)
{
    HostCommandLine result;
    result.mode = HostCommandLine::Mode::UsageError;
    result.error = text;
    return result;
}

} // namespace

// Looks for the word without checking its use: a lone --format gives true here, while
// parseHostCommandLine answers it with a usage error. Words after -- are file names, so the scan
// ends there.
bool asksForBatchMode(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--format"))
            return true;
    }
    return false;
}

HostCommandLine parseHostCommandLine(const QStringList &arguments)
{
    HostCommandLine result;
    bool format = false;
    bool optionsEnded = false;
    QString selection;
    QStringList files;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // -h needs its own test because a single dash does not mark an option here: -x, for
        // example, falls to the next branch and counts as a file name.
        if (!optionsEnded && argument == QLatin1String("-h")) {
            result.mode = HostCommandLine::Mode::Help;
            return result;
        } else if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            files.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help")) {
            result.mode = HostCommandLine::Mode::Help;
            return result;
        } else if (argument == QLatin1String("--modern-scintilla")) {
            result.modernScintilla = true;
        } else if (argument == QLatin1String("--ansi")) {
            result.ansi = true;
        } else if (argument == QLatin1String("--format")
            || argument == QLatin1String("--selection")) {
            // The value is taken by ++i whatever it looks like, so --format --ansi names a file
            // called --ansi and leaves the ansi setting alone.
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value").arg(argument));
            if (argument == QLatin1String("--format")) {
                if (format)
                    return usageError(QStringLiteral("--format given twice"));
                format = true;
                files.prepend(arguments.at(++i));
            } else {
                // A null string means the option was not given; an empty, non-null value counts as
                // given and fails the pattern below.
                if (!selection.isNull())
                    return usageError(QStringLiteral("--selection given twice"));
                selection = arguments.at(++i);
            }
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(argument));
        }
    }

    if (files.size() > 1)
        return usageError(QStringLiteral("more than one file given"));
    result.file = files.value(0);
    if (format && result.file.isEmpty())
        return usageError(QStringLiteral("--format needs a file"));
    if (!selection.isNull()) {
        if (!format)
            return usageError(QStringLiteral("--selection only goes with --format"));
        // At most 18 digits keeps both numbers below 10^18, well within qint64, so toLongLong
        // cannot overflow. A sign, a space or a missing number fails the match.
        static const QRegularExpression range(QStringLiteral("^(\\d{1,18}):(\\d{1,18})$"));
        const QRegularExpressionMatch match = range.match(selection);
        if (!match.hasMatch())
            return usageError(
                QStringLiteral("--selection wants START:END, got \"%1\"").arg(selection));
        result.selectionStart = match.captured(1).toLongLong();
        result.selectionEnd = match.captured(2).toLongLong();
        // 5:5 passes as an empty selection, 7:5 does not.
        if (result.selectionStart > result.selectionEnd)
            return usageError(QStringLiteral("--selection: START is after END"));
        result.hasSelection = true;
    }
    result.mode = format ? HostCommandLine::Mode::Format : HostCommandLine::Mode::Interactive;
    return result;
}

// The exit statuses are spelled out as text, so they must be changed together with the hostExit
// constants in the header.
QString hostUsage()
{
    return QStringLiteral(
        "Usage: quenfold-host [--modern-scintilla] [--ansi] [FILE]\n"
        "       quenfold-host [--modern-scintilla] [--ansi] --format FILE [--selection START:END]\n"
        "\n"
        "A small Notepad++-like editor that loads the plugins under plugins/<Name>/ of its\n"
        "own directory.\n"
        "\n"
        "  --format FILE          Batch mode: open FILE, run the plugin entry \"&Indent text\",\n"
        "                         write FILE back, exit. Reports go to standard error as\n"
        "                         \"report: TITLE: TEXT\".\n"
        "  --selection START:END  With --format: select bytes START to END first.\n"
        "  --modern-scintilla     Answer length queries as Scintilla 5.1.5 and later do\n"
        "                         (without the terminating NUL).\n"
        "  --ansi                 Open documents in the ANSI code page (0) instead of UTF-8\n"
        "                         (65001), as Notepad++ does for an ANSI file.\n"
        "  -h, --help             Print this text.\n"
        "\n"
        "Exit status of --format: 0 done, 3 done with at least one report, 2 usage error,\n"
        "unreadable or unwritable FILE, or no plugin offering \"&Indent text\". Without --format\n"
        "the editor window needs a display; without one the exit status is 2.\n");
}
