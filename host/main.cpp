#include "BatchFormat.h"
#include "EditorView.h"
#include "HostCommandLine.h"
#include "HostWindow.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace {

int reportCount = 0;
QtMessageHandler defaultHandler = nullptr;

// Batch mode prints every report of the plugin's error dialog as one line.
void printReports(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "quenfold.report") == 0) {
        ++reportCount;
        QString line = message;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        std::fprintf(stderr, "report: %s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    if (defaultHandler)
        defaultHandler(type, context, message);
}

// The exit status for the usage or a usage error; -1 when there is work to do.
int answeredWithoutApplication(const HostCommandLine &commandLine)
{
    switch (commandLine.mode) {
    case HostCommandLine::Mode::Help:
        std::fputs(qPrintable(hostUsage()), stdout);
        return hostExitSuccess;
    case HostCommandLine::Mode::UsageError:
        std::fprintf(stderr, "quenfold-host: %s\n%s", qPrintable(commandLine.error),
            qPrintable(hostUsage()));
        return hostExitUsage;
    case HostCommandLine::Mode::Interactive:
    case HostCommandLine::Mode::Format:
        break;
    }
    return -1;
}

// Whether Qt can be expected to find a display, or was told what to use instead.
bool displayAvailable(const QStringList &rawArguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (const QString &argument : rawArguments) {
        if (argument == QLatin1String("--"))
            break;
        for (const char *option : { "platform", "display" }) {
            if (argument == QLatin1String("-") + QLatin1String(option)
                || argument == QLatin1String("--") + QLatin1String(option))
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const bool batch = asksForBatchMode(rawArguments);
    if (batch) {
        // No window is shown; a display is not needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(printReports);
    }

    // The usage needs no display. It is answered once Qt has taken its own
    // options (-platform, --style ...) out of the arguments, so Qt is told to do
    // without a display where there is none.
    const HostCommandLine::Mode rawMode = parseHostCommandLine(rawArguments).mode;
    if ((rawMode == HostCommandLine::Mode::Help || rawMode == HostCommandLine::Mode::UsageError)
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Without a display Qt would abort the window's start with its own advice to
    // reinstall; the user is told what is missing instead.
    if (rawMode == HostCommandLine::Mode::Interactive && !displayAvailable(rawArguments)) {
        std::fprintf(stderr,
            "quenfold-host: no display to open the editor window on (DISPLAY and "
            "WAYLAND_DISPLAY are not set); --format FILE formats a file without one\n");
        return hostExitUsage;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenfold-host"));
    if (batch)
        QLoggingCategory::setFilterRules(QStringLiteral("quenfold.report.warning=true"));

    const HostCommandLine commandLine = parseHostCommandLine(QApplication::arguments().mid(1));
    const int usageStatus = answeredWithoutApplication(commandLine);
    if (usageStatus >= 0)
        return usageStatus;

    HostOptions options = HostOptions::forApplicationDirectory(
        QCoreApplication::applicationDirPath(), commandLine.modernScintilla);
    options.ansi = commandLine.ansi;
    HostWindow host(options);
    host.loadPlugins();

    if (commandLine.mode == HostCommandLine::Mode::Format) {
        const int status = runBatchFormat(host, commandLine);
        // The plugins hear of the detach before the process ends; what they
        // report then counts too.
        host.unloadPlugins();
        if (status != hostExitSuccess)
            return status;
        return reportCount > 0 ? hostExitReported : hostExitSuccess;
    }

    if (!commandLine.file.isEmpty()) {
        QString error;
        if (!host.openFile(commandLine.file, host.mainView(), &error))
            std::fprintf(stderr, "quenfold-host: cannot open %s: %s\n",
                qPrintable(commandLine.file), qPrintable(error));
    }
    application.setQuitOnLastWindowClosed(false);
    QObject::connect(&host, &HostWindow::closed, &application, &QCoreApplication::quit);
    host.show();
    const int status = application.exec();
    host.unloadPlugins();
    return status;
}
