/*
 * Resolves fixture folder names to source paths, copies their files into a plugin tree beside the
 * running test executable, and reads or writes whole files. Preparing the tree wipes plugins/vesk
 * first, so a copy that fails leaves it partly filled and answers false. The directory getters
 * compose paths below that tree and create nothing.
 */
#include "PluginTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PluginTestSupport::fixture(const QString &name)
{
    return QStringLiteral(QUENFOLD_TEST_DATA_DIR "/host/") + name;
}

bool PluginTestSupport::copyFixtures(const QStringList &fixtures, const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    for (const QString &name : fixtures) {
        const QDir source(fixture(name));
        const QFileInfoList files = source.entryInfoList(QDir::Files);
        // An unknown name lists no files, just as an empty folder does, so a misspelt fixture
        // fails here.
        if (files.isEmpty())
            return false;
        for (const QFileInfo &file : files) {
            const QString target = directory + QLatin1Char('/') + file.fileName();
            // QFile::copy refuses to overwrite, so an older file of that name goes first.
            QFile::remove(target);
            if (!QFile::copy(file.filePath(), target))
                return false;
            QFile::setPermissions(target, file.permissions() | QFileDevice::WriteOwner);
        }
    }
    return true;
}

bool PluginTestSupport::prepareApplicationTree(const QStringList &fixtures)
{
    // applicationDirPath needs a living QCoreApplication.
    const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk");
    QDir(base).removeRecursively();
    return QDir().mkpath(base + QStringLiteral("/config"))
        && copyFixtures(fixtures, base + QStringLiteral("/indenters"));
}

QString PluginTestSupport::applicationSettingsDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk/config");
}

QString PluginTestSupport::applicationIndentersDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk/indenters");
}

QByteArray PluginTestSupport::readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both answer empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PluginTestSupport::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}
