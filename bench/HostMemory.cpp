// rss_mb_idle, rss_mb_after_switches: peak resident memory of quenfold-host
// with the plugin loaded, idle and after switching through every shipped
// definition twice.

#include "BenchSupport.h"
#include "HostRun.h"

using namespace Bench;

void runHostMemory()
{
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
