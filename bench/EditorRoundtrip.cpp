// editor_roundtrip_ms_<MB>: "Indent text" in quenfold-host on a whole document,
// with a pass-through indenter that adds a line end, minus that indenter's own time;
// editor_roundtrip_floor_ratio_20: that time at 20 MiB against the floor of any
// round trip through a file (the editor's text out and in, a file written and read).

#include "BenchSupport.h"
#include "HostRun.h"

using namespace Bench;

// A cat-like indenter that adds one line end: a result equal to the document
// would not be put back at all, and the round trip would measure nothing.
const char passThroughDefinition[] = "[header]\n"
                                     "indenterName=Pass-through (cat and a line end)\n"
                                     "indenterFileName=quenfold-bench-passthrough\n"
                                     "configFilename=\n"
                                     "useCfgFileParameter=\n"
                                     "cfgFileParameterEnding=cr\n"
                                     "showHelpParameter=--version\n"
                                     "parameterOrder=pio\n"
                                     "inputFileParameter=\n"
                                     "inputFileName=in\n"
                                     "outputFileParameter=stdout\n"
                                     "outputFileName=out\n"
                                     "categories=General\n";

const char passThroughProgram[] = "#!/bin/sh\ncat \"$@\" && echo\n";

void writePassThrough(const QString &indentersDirectory)
{
    writeFile(indentersDirectory + QStringLiteral("/vesk_passthrough.ini"),
        QByteArray(passThroughDefinition));
    writeFile(indentersDirectory + QStringLiteral("/quenfold-bench-passthrough"),
        QByteArray(passThroughProgram), true);
}

void runEditorRoundtrip()
{
    const QList<int> sizes { 1, 5, 20 };
    QStringList figures;
    QStringList sizeEntries;
    const QString floorRatio = QStringLiteral("editor_roundtrip_floor_ratio_20");
    for (int megabytes : sizes) {
        const QString name = QStringLiteral("editor_roundtrip_ms_%1").arg(megabytes);
        figures << name;
        if (wanted(name) || (megabytes == 20 && wanted(floorRatio)))
            sizeEntries << QStringLiteral("%1:%2").arg(megabytes).arg(5);
    }
    if (sizeEntries.isEmpty())
        return;
    figures << floorRatio;
    if (findProgram(QStringLiteral("cat")).isEmpty()) {
        skipAll(wantedOf(figures), QStringLiteral("cat is not installed"));
        return;
    }

    HostTree tree;
    if (const QString problem = tree.prepare(); !problem.isEmpty()) {
        skipAll(wantedOf(figures), problem);
        return;
    }
    writePassThrough(tree.indentersDirectory());

    const QMap<QString, QString> values = tree.run(QStringLiteral("roundtrip"),
        { { QStringLiteral("QUENFOLD_BENCH_SIZES"), sizeEntries.join(QLatin1Char(',')) } }, 120000);
    if (values.contains(QStringLiteral("error"))) {
        skipAll(wantedOf(figures), values.value(QStringLiteral("error")));
        return;
    }
    for (int megabytes : sizes) {
        const QString name = QStringLiteral("editor_roundtrip_ms_%1").arg(megabytes);
        if (!wanted(name))
            continue;
        const QString size = QString::number(megabytes);
        if (values.value(QStringLiteral("same_text_") + size) != QLatin1String("yes"))
            note(name + QStringLiteral(": the document did not come back with its line end added"));
        printFigure(name, values.value(QStringLiteral("roundtrip_") + size).toDouble());
        note(QStringLiteral("%1 MiB: whole command %2 ms, the pass-through alone %3 ms (medians)")
                 .arg(megabytes)
                 .arg(values.value(QStringLiteral("whole_") + size),
                     values.value(QStringLiteral("own_") + size)));
    }
    if (wanted(floorRatio)) {
        printFigure(floorRatio, values.value(QStringLiteral("floor_ratio_20")).toDouble());
        note(QStringLiteral("20 MiB: the floor (editor text out, file written and read, text "
                            "in) %1 ms (median)")
                 .arg(values.value(QStringLiteral("floor_20"))));
    }
}
