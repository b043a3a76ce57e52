/*
 * Builds throw-away plugin trees and records the log messages of one category. Constructing a tree
 * also hands its paths to AppPaths, so the tree built last is in force until another is activated.
 * Recorders share one message list, one count and one saved handler: the first to live installs
 * the recording handler, and the last to go puts the earlier one back.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

TestTree::TestTree()
{
    const QString base = dir.path() + QStringLiteral("/plugins/vesk");
    paths.portable = true;
    paths.globalFilesDirectory = base;
    paths.settingsDirectory = base + QStringLiteral("/config");
    paths.indentersDirectory = base + QStringLiteral("/indenters");
    paths.tempDirectory = base + QStringLiteral("/temp");
    QDir().mkpath(paths.settingsDirectory);
    QDir().mkpath(paths.indentersDirectory);
    QDir().mkpath(paths.tempDirectory);
    activate();
}

QString TestTree::addIndenterFile(
    const QString &name, const QByteArray &content, bool executable) const
{
    const QString path = paths.indentersDirectory + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    // Closing flushes the content before the permissions change and before a caller can run the
    // file.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

namespace {
QMutex recorderMutex;
QStringList recorded;
QtMessageHandler previousHandler = nullptr;
int recorderCount = 0;

void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Matching messages stop here; the others go on to the earlier handler.
    if (context.category && qstrcmp(context.category, "quenfold.report") == 0) {
        QMutexLocker lock(&recorderMutex);
        recorded.append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

ReportRecorder::ReportRecorder()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.report.warning=true"));
    // Installing again at a count above 0 would save recordingHandler as its own predecessor, and
    // an unrelated message would then recurse without end.
    if (recorderCount++ == 0)
        previousHandler = qInstallMessageHandler(recordingHandler);
    // The list is shared, so a nested recorder empties the outer one's reports too.
    clear();
}

ReportRecorder::~ReportRecorder()
{
    if (--recorderCount == 0)
        qInstallMessageHandler(previousHandler);
}

QStringList ReportRecorder::reports() const
{
    QMutexLocker lock(&recorderMutex);
    return recorded;
}

void ReportRecorder::clear()
{
    QMutexLocker lock(&recorderMutex);
    recorded.clear();
}

QString TestTree::shippedIndenters()
{
    return QStringLiteral(QUENFOLD_DIST_DIR "/plugins/vesk/indenters");
}

std::unique_ptr<TestTree> TestTree::withShippedDefinition(const QString &definition)
{
    auto tree = std::make_unique<TestTree>();
    const QDir source(shippedIndenters());
    QDirIterator it(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // With vesk_a.ini wanted, vesk_b.ini is skipped while a script such as run.js is kept.
        if (name.startsWith(QStringLiteral("vesk_"), Qt::CaseInsensitive) && name != definition)
            continue;
        const QString target = tree->indentersDir() + QLatin1Char('/') + name;
        // The npm folders hold thousands of files that the tools only read;
        // a link spares copying them for every tree.
        if (it.fileInfo().isDir()) {
            QFile::link(path, target);
            continue;
        }
        QFile::copy(path, target);
        QFile::setPermissions(target, QFile::permissions(path));
    }
    return tree;
}
