/*
 * Builds a runnable copy of the host in a temporary directory and runs it there with the driver
 * library preloaded. prepare() has to succeed first, since it lays out the directories that the
 * other methods write to or start from. copyShippedIndenters() is an optional step after it. Each
 * run() then starts one host process, which leaves its results in a text file that is parsed into
 * a map. The runs share the one tree, so state the host saves there carries over to the next run.
 */
#include "HostRun.h"

#include "BenchSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Bench;

namespace {

// QFile::copy neither overwrites an existing file nor creates directories, hence the two steps
// before it.
bool copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

QString HostTree::prepare()
{
    const QString dist = locations().distDirectory;
    if (locations().driverLibrary.isEmpty() || !QFile::exists(locations().driverLibrary))
        return QStringLiteral("the host driver was not built (QUENFOLD_BUILD_HOST=OFF?)");
    if (!QFileInfo(dist + QStringLiteral("/quenfold-host")).isExecutable())
        return dist + QStringLiteral("/quenfold-host was not built");
    if (!dir.isValid())
        return QStringLiteral("no temporary directory");

    const QString root = dir.path();
    bool copied = copyFile(
        dist + QStringLiteral("/quenfold-host"), root + QStringLiteral("/quenfold-host"));
    // The copy stands left of "&& copied", so one failure doesn't short-circuit the remaining
    // copies but still makes the final result false.
    for (const QFileInfo &library :
        QDir(dist).entryInfoList({ QStringLiteral("*.so*") }, QDir::Files))
        copied
            = copyFile(library.filePath(), root + QLatin1Char('/') + library.fileName()) && copied;
    QDirIterator plugin(dist + QStringLiteral("/plugins/Quenfold_NPP"), QDir::Files);
    while (plugin.hasNext()) {
        const QString path = plugin.next();
        copied = copyFile(path,
                     root + QStringLiteral("/plugins/Quenfold_NPP/") + QFileInfo(path).fileName())
            && copied;
    }
    // Portable mode: all of the plugin's state stays inside this copy.
    QDir().mkpath(root + QStringLiteral("/plugins/vesk/config"));
    QDir().mkpath(indentersDirectory());
    QFile::setPermissions(root + QStringLiteral("/quenfold-host"),
        QFile::permissions(root + QStringLiteral("/quenfold-host")) | QFileDevice::ExeOwner);
    return copied ? QString() : QStringLiteral("the ready-to-run tree could not be copied");
}

QString HostTree::indentersDirectory() const
{
    // Three levels below the root: callers append "/../../../" to get back to it, so the depth
    // matters to them.
    return dir.path() + QStringLiteral("/plugins/vesk/indenters");
}

void HostTree::copyShippedIndenters() const
{
    const QString shipped = locations().distDirectory + QStringLiteral("/plugins/vesk/indenters");
    for (const QFileInfo &file : QDir(shipped).entryInfoList(QDir::Files)) {
        const QString target = indentersDirectory() + QLatin1Char('/') + file.fileName();
        copyFile(file.filePath(), target);
        QFile::setPermissions(target, file.permissions());
    }
}

QMap<QString, QString> HostTree::run(const QString &mode, const QMap<QString, QString> &environment,
    int timeoutMs, const QStringList &arguments) const
{
    QMap<QString, QString> values;
    const QString outPath = dir.path() + QStringLiteral("/driver-") + mode + QStringLiteral(".txt");
    // The name depends on the mode alone, so a repeated mode would otherwise find the previous
    // run's results if the host wrote none.
    QFile::remove(outPath);

    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    processEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    processEnvironment.insert(QStringLiteral("LD_PRELOAD"), locations().driverLibrary);
    processEnvironment.insert(QStringLiteral("QUENFOLD_BENCH_DRIVER"), mode);
    processEnvironment.insert(QStringLiteral("QUENFOLD_BENCH_OUT"), outPath);
    // Inserted last, so a caller's entry replaces an inherited one or one set above.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        processEnvironment.insert(it.key(), it.value());

    QProcess host;
    host.setProcessEnvironment(processEnvironment);
    host.setWorkingDirectory(dir.path());
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(dir.path() + QStringLiteral("/quenfold-host"), arguments);
    if (!host.waitForFinished(timeoutMs)) {
        host.kill();
        host.waitForFinished();
        values.insert(
            QStringLiteral("error"), QStringLiteral("quenfold-host did not finish in time"));
        return values;
    }
    // Splits at the first blank only, so a value may contain more of them: "ready_ms 85.2500"
    // gives key "ready_ms" and value "85.2500". The empty piece after the final line end has no
    // blank and is dropped.
    for (const QByteArray &line : readFile(outPath).split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            values.insert(
                QString::fromUtf8(line.left(blank)), QString::fromUtf8(line.mid(blank + 1)));
    }
    // Merged channels put the host's error output into readAll() too; its last 2000 bytes go into
    // the message.
    if (values.isEmpty())
        values.insert(QStringLiteral("error"),
            QStringLiteral("quenfold-host exited with %1 and reported nothing: %2")
                .arg(host.exitCode())
                .arg(QString::fromLocal8Bit(host.readAll().right(2000))));
    return values;
}
