// rss_mb_idle, rss_mb_after_switches: peak resident memory of quenfold-host
// with the plugin loaded, idle and after switching through every shipped
// definition twice; rss_mb_format_20, rss_mb_format_floor_20: the peak of
// "quenfold-host --format" on a 20 MiB document with a pass-through indenter,
// and the idle --format run's peak plus 5 bytes per document byte;
// rss_mb_format_floor4_20: the same with 4 bytes per document byte. The
// pass-through adds a line end, so that the result is really put back.

#include "BenchSupport.h"
#include "HostRun.h"

using namespace Bench;

namespace {

void runFormatMemory()
{
    const QStringList figures { QStringLiteral("rss_mb_format_20"),
        QStringLiteral("rss_mb_format_floor_20"), QStringLiteral("rss_mb_format_floor4_20") };
    if (wantedOf(figures).isEmpty())
        return;
    if (findProgram(QStringLiteral("cat")).isEmpty()) {
        skipAll(wantedOf(figures), QStringLiteral("cat is not installed"));
        return;
    }
    HostTree tree;
    if (const QString problem = tree.prepare(); !problem.isEmpty()) {
        skipAll(wantedOf(figures), problem);
        return;
    }
    const QString indenters = tree.indentersDirectory();
    writePassThrough(indenters);
    const QString host = indenters + QStringLiteral("/../../../quenfold-host");
    const qsizetype documentBytes = 20 * 1024 * 1024;
    const QByteArray line
        = QByteArrayLiteral("    int value = compute(first, second); // a line\n");
    QByteArray document;
    document.reserve(documentBytes);
    while (document.size() + line.size() <= documentBytes)
        document += line;
    document += QByteArray(documentBytes - document.size(), 'x');
    const QString small = indenters + QStringLiteral("/../../../small.c");
    const QString large = indenters + QStringLiteral("/../../../large.c");
    writeFile(small, line);
    const QString peakFile = indenters + QStringLiteral("/../../../peak.txt");
    const auto peak = [&](const QString &path, const QByteArray &content) {
        writeFile(path, content);
        const SpawnResult run = spawnAndWait({ { QStringLiteral(QUENFOLD_BENCH_PEAK), peakFile,
                                                   host, QStringLiteral("--format"), path },
            QString(), QString(), QString() });
        const bool ok = run.started && run.exitCode == 0 && readFile(path) == content + '\n';
        return ok ? readFile(peakFile).trimmed().toDouble() / 1024.0 : -1.0;
    };
    QList<double> idle;
    QList<double> formatted;
    for (int i = 0; i < 3; ++i) {
        idle.append(peak(small, line));
        formatted.append(peak(large, document));
    }
    if (idle.contains(-1.0) || formatted.contains(-1.0)) {
        skipAll(wantedOf(figures),
            QStringLiteral("quenfold-host --format did not give the document back with its line "
                           "end added"));
        return;
    }
    const double documentMiB = double(documentBytes) / (1024.0 * 1024.0);
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), median(formatted));
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), median(idle) + 5.0 * documentMiB);
    if (wanted(figures.at(2)))
        printFigure(figures.at(2), median(idle) + 4.0 * documentMiB);
    note(QStringLiteral("--format on one line: %1 MiB peak (median)").arg(median(idle), 0, 'f', 1));
}

} // namespace

void runHostMemory()
{
    runFormatMemory();

    const QStringList figures { QStringLiteral("rss_mb_idle"),
        QStringLiteral("rss_mb_after_switches") };
    if (wantedOf(figures).isEmpty())
        return;

    HostTree tree;
    if (const QString problem = tree.prepare(); !problem.isEmpty()) {
        skipAll(wantedOf(figures), problem);
        return;
    }
    tree.copyShippedIndenters();
    const QMap<QString, QString> values = tree.run(QStringLiteral("memory"), {}, 120000);
    if (values.contains(QStringLiteral("error"))) {
        skipAll(wantedOf(figures), values.value(QStringLiteral("error")));
        return;
    }
    const auto megabytes
        = [&](const char *key) { return values.value(QLatin1String(key)).toDouble() / 1024.0; };
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), megabytes("idle_hwm_kb"));
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), megabytes("round2_hwm_kb"));
    // Growth from one round to the next is what a leak per switch would show
    // (QUENFOLD_BENCH_ROUNDS makes more rounds for a closer look).
    QStringList rounds;
    const int roundCount = values.value(QStringLiteral("rounds")).toInt();
    for (int round = 1; round <= roundCount; ++round) {
        const auto key = [round](const char *what) {
            return QStringLiteral("round%1_%2_kb").arg(round).arg(QLatin1String(what));
        };
        rounds << QStringLiteral("%1/%2")
                      .arg(values.value(key("rss")).toDouble() / 1024.0, 0, 'f', 1)
                      .arg(values.value(key("hwm")).toDouble() / 1024.0, 0, 'f', 1);
    }
    note(QStringLiteral("%1 switches; resident/peak MiB after each round: %2")
             .arg(values.value(QStringLiteral("switches")), rounds.join(QStringLiteral(", "))));
}
