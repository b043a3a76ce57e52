// project_config_search_ms: the search for a project's configuration file
// above a document 20 folders deep, once found at the top and once not at all
// (up to the file system's root), as every run of Indent text does it.

#include "BenchSupport.h"

#include "ProjectConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Bench;

void runProjectConfigSearch()
{
    const QStringList figures { QStringLiteral("project_config_search_ms"),
        QStringLiteral("project_config_search_none_ms") };
    if (wantedOf(figures).isEmpty())
        return;
    QTemporaryDir root;
    QString deepest = root.path();
    for (int level = 0; level < 20; ++level)
        deepest += QStringLiteral("/level%1").arg(level);
    if (!root.isValid() || !QDir().mkpath(deepest)) {
        skipAll(figures, QStringLiteral("no temporary folders"));
        return;
    }
    // clang-format's two names, the second the one that exists.
    const QStringList names { QStringLiteral(".clang-format"), QStringLiteral("_clang-format") };
    const QStringList missing { QStringLiteral(".quenfold-bench-none"),
        QStringLiteral("_quenfold-bench-none") };
    QFile(root.filePath(QStringLiteral("_clang-format"))).open(QIODevice::WriteOnly);

    const auto measure = [&](const QStringList &searched) {
        QList<double> times;
        for (int i = 0; i < 200; ++i)
            times.append(elapsedMs([&] { ProjectConfig::find(deepest, searched); }));
        return median(times);
    };
    if (ProjectConfig::find(deepest, names).isEmpty()) {
        skipAll(figures, QStringLiteral("the file at the top was not found"));
        return;
    }
    if (wanted(figures.at(0)))
        printFigure(figures.at(0), measure(names));
    if (wanted(figures.at(1)))
        printFigure(figures.at(1), measure(missing));
}
