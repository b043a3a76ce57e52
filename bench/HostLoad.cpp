// host_load_ms_<MB>: how much longer quenfold-host takes from its start to its
// first event loop turn with a 5 and a 50 MiB file given than with a file of one
// line; host_load_linear_ratio_50: the 50 MiB time against ten times the 5 MiB
// one, 1 when loading grows linearly.

#include "BenchSupport.h"
#include "HostRun.h"

#include <array>

using namespace Bench;

void runHostLoad()
{
    const QStringList figures { QStringLiteral("host_load_ms_5"), QStringLiteral("host_load_ms_50"),
        QStringLiteral("host_load_linear_ratio_50") };
    if (wantedOf(figures).isEmpty())
        return;
    HostTree tree;
    if (const QString problem = tree.prepare(); !problem.isEmpty()) {
        skipAll(wantedOf(figures), problem);
        return;
    }
    const QString root = tree.indentersDirectory() + QStringLiteral("/../../../");
    const QByteArray line
        = QByteArrayLiteral("    int value = compute(first, second); // a line\n");
    const std::array<int, 3> sizes { 0, 5, 50 };
    std::array<QString, 3> paths;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        paths[i] = root + QStringLiteral("load-%1.txt").arg(sizes[i]);
        const qsizetype bytes = qsizetype(sizes[i]) * 1024 * 1024;
        QByteArray document = line;
        document.reserve(bytes);
        while (document.size() + line.size() <= bytes)
            document += line;
        writeFile(paths[i], document);
    }
    const auto readyMs = [&](std::size_t i) {
        const QMap<QString, QString> values
            = tree.run(QStringLiteral("load"), {}, 120000, { paths[i] });
        return values.contains(QStringLiteral("ready_ms"))
            ? values.value(QStringLiteral("ready_ms")).toDouble()
            : -1.0;
    };
    // The three starts of a round in a turning order, after one warm-up round.
    QList<double> five, fifty;
    constexpr int rounds = 5;
    bool failed = false;
    for (int round = -1; round < rounds && !failed; ++round) {
        std::array<double, 3> ms {};
        for (std::size_t step = 0; step < sizes.size(); ++step) {
            const std::size_t i = (step + std::size_t(qMax(round, 0))) % sizes.size();
            ms[i] = readyMs(i);
            failed = failed || ms[i] < 0;
        }
        if (round >= 0) {
            five.append(ms[1] - ms[0]);
            fifty.append(ms[2] - ms[0]);
        }
    }
    if (failed) {
        skipAll(wantedOf(figures), QStringLiteral("quenfold-host did not start with the file"));
        return;
    }
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), median(five));
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), median(fifty));
    if (wanted(figures.at(2)))
        printFigure(figures.at(2), median(fifty) / (10.0 * median(five)));
}
