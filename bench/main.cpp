// quenfold-bench: Quenfold's own cost next to the floor it cannot go below,
// printed as "name: value" lines so that runs compare across machines.
//
//   quenfold-bench [--filter REGEX] [--dist DIR]

#include "BenchSupport.h"

#include <QApplication>

#include <cstdio>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this at every size change of a shown window,
// which the parameter window makes by design.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

int usage(const char *problem)
{
    if (problem)
        std::fprintf(stderr, "quenfold-bench: %s\n", problem);
    std::fprintf(stderr,
        "usage: quenfold-bench [--filter REGEX] [--dist DIR]\n"
        "  --filter REGEX  only the figures whose names match\n"
        "  --dist DIR      the ready-to-run tree with quenfold-host (default: this build's)\n");
    return problem ? 2 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Everything runs headless; the windows are real, only not on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);

    const QStringList arguments = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--filter") && hasValue)
            Bench::setFilter(arguments.at(++i));
        else if (argument == QLatin1String("--dist") && hasValue)
            Bench::locations().distDirectory = arguments.at(++i);
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return usage(nullptr);
        else
            return usage("unknown argument");
    }

    runFormatOverhead();
    runEditorRoundtrip();
    runApply();
    runSwitch();
    runHandlerMicro();
    runJavaScript();
    runHostMemory();
    runHostLoad();
    runStartCosts();
    runProjectConfigSearch();
    return 0;
}
