// start_qtqml_load_ms, start_qtqml_load_mb: what loading QtQml would cost at
// every start of the editor, and start_plugin_load_ms, start_plugin_load_mb:
// what loading the plugin library costs (it leaves QtQml to the JavaScript
// engine's library, loaded at the first JavaScript run): each the load into a
// process that has only Qt Widgets, in a fresh process each time.
// probe_ms_clang_format, probe_floor_ratio_clang_format: the search for the
// clang-format program at the first switch to it in a process (the probe of a
// program found is kept afterwards), against starting its probe command directly.

#include "BenchSupport.h"

#include "IndentHandler.h"
#include "OrderedIniReader.h"
#include "ProbeCache.h"
#include "TestSupport.h"

#include <QTemporaryDir>

using namespace Bench;

namespace {

// FIGURES: the time and the memory of loading LIBRARY.
void runLoad(const QStringList &figures, const QString &library, const QString &what)
{
    if (wantedOf(figures).isEmpty())
        return;
    const QString helper = QStringLiteral(QUENFOLD_BENCH_QMLLOAD);
    QTemporaryDir dir;
    const QString output = dir.path() + QStringLiteral("/load.txt");
    QList<double> milliseconds;
    QList<double> megabytes;
    for (int run = 0; run < 12; ++run) {
        const SpawnResult result
            = spawnAndWait({ { helper, library }, QString(), QString(), output });
        const QList<QByteArray> values = readFile(output).trimmed().split(' ');
        if (!result.started || result.exitCode != 0 || values.size() != 2) {
            skipAll(wantedOf(figures), QStringLiteral("%1 could not load %2").arg(helper, library));
            return;
        }
        // The first run fills the file cache, as an earlier start has done.
        if (run == 0)
            continue;
        milliseconds.append(values.at(0).toDouble());
        megabytes.append(values.at(1).toDouble() / 1024.0);
    }
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), median(milliseconds));
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), median(megabytes));
    note(QStringLiteral("%1 (%2) loaded into %3 fresh processes (medians)")
             .arg(what, library)
             .arg(milliseconds.size()));
}

void runClangFormatProbe()
{
    const QStringList figures { QStringLiteral("probe_ms_clang_format"),
        QStringLiteral("probe_floor_ratio_clang_format") };
    if (wantedOf(figures).isEmpty())
        return;
    if (findProgram(QStringLiteral("clang-format")).isEmpty()) {
        skipAll(wantedOf(figures), QStringLiteral("clang-format is not installed"));
        return;
    }
    const OrderedIniReader definition(shippedDefinition(QStringLiteral("clang-format")));
    const QString fileName = definition.value(QStringLiteral("header/indenterFileName")).toString();
    const QString helpParameter
        = definition.value(QStringLiteral("header/showHelpParameter")).toString();

    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_a_small.ini"), syntheticDefinition(4, QStringLiteral("synthetic_4")));
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    access.indenterFileName() = fileName;
    access.showHelpParameter() = helpParameter;

    bool found = true;
    const auto search = [&] {
        ProbeCache::forProcess().clear();
        return elapsedMs([&] { found = handler.resolveIndenterExecutable() && found; });
    };
    // The search ends at the program found on the search path; that probe alone.
    const QStringList probe = QStringList { fileName } + helpParameter.split(QLatin1Char(' '));
    const auto direct = [&] {
        return spawnAndWait({ probe, tree.indentersDir(), QString(), QString() }).ms;
    };
    const Paired paired = alternate(11, search, direct);
    if (!found || access.indenterCallString() != fileName) {
        skipAll(wantedOf(figures),
            QStringLiteral("the search did not find %1 on the search path").arg(fileName));
        return;
    }
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), paired.medianA);
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), paired.ratio);
    note(QStringLiteral("\"%1\" started directly: %2 ms (median)")
             .arg(probe.join(QLatin1Char(' ')))
             .arg(paired.medianB, 0, 'f', 3));
}

} // namespace

void runStartCosts()
{
    runLoad({ QStringLiteral("start_qtqml_load_ms"), QStringLiteral("start_qtqml_load_mb") },
        QStringLiteral(QUENFOLD_QTQML_LIBRARY), QStringLiteral("QtQml and what it brings"));
    runLoad({ QStringLiteral("start_plugin_load_ms"), QStringLiteral("start_plugin_load_mb") },
        locations().distDirectory + QStringLiteral("/plugins/Quenfold_NPP/Quenfold_NPP.so"),
        QStringLiteral("The plugin library and what it brings"));
    runClangFormatProbe();
}
