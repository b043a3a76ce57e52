#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcPaths, "quenfold.paths", QtWarningMsg)

namespace {

QString withoutTrailingSlashes(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

#ifndef Q_OS_WIN
// A fixed name in a world-writable temp folder can be pre-created or replaced by
// a link by another user; only a private directory of our own is acceptable.
bool isPrivateDirectory(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateDirectory(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return isPrivateDirectory(path);
}
#endif

QString installedTempDirectory(const QString &systemTempDirectory, const QString &settingsDirectory)
{
    const QString shared = withoutTrailingSlashes(QDir::fromNativeSeparators(systemTempDirectory))
        + QStringLiteral("/Quenfold");
#ifdef Q_OS_WIN
    Q_UNUSED(settingsDirectory);
    QDir().mkpath(shared);
    return shared;
#else
    if (makePrivateDirectory(shared))
        return shared;
    const QString fallback = settingsDirectory + QStringLiteral("/temp");
    qCWarning(lcPaths) << "Not using" << shared << "(not a private directory of this user); using"
                       << fallback;
    makePrivateDirectory(fallback);
    return fallback;
#endif
}

AppPathValues &processValues()
{
    static AppPathValues values;
    return values;
}

bool &initialised()
{
    static bool flag = false;
    return flag;
}

QString userConfigDirectory()
{
#ifdef Q_OS_WIN
    return QString();
#else
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return withoutTrailingSlashes(QDir::fromNativeSeparators(xdg));
    return QDir::homePath() + QStringLiteral("/.config");
#endif
}

} // namespace

AppPathValues AppPaths::resolve(const QString &applicationDirectory, const QString &appData,
    const QString &systemTempDirectory, const QString &userConfigDirectory)
{
    AppPathValues values;
    const QString base = withoutTrailingSlashes(QDir::fromNativeSeparators(applicationDirectory))
        + QStringLiteral("/plugins/vesk");
    values.settingsDirectory = base + QStringLiteral("/config");
    values.globalFilesDirectory = base;
    values.indentersDirectory = base + QStringLiteral("/indenters");
    values.portable = QFileInfo::exists(values.settingsDirectory);

    if (values.portable) {
        QDir().mkpath(values.settingsDirectory);
        values.tempDirectory = base + QStringLiteral("/temp");
        QDir().mkpath(values.tempDirectory);
        return values;
    }

    // "APPDATA" is a Windows path wherever it comes from; fromNativeSeparators
    // would leave its backslashes alone off Windows.
    QString userRoot = QString(appData).replace(u'\\', u'/');
    if (userRoot.isEmpty() && !userConfigDirectory.isEmpty())
        userRoot = QDir::fromNativeSeparators(userConfigDirectory);
    values.settingsDirectory = withoutTrailingSlashes(userRoot) + QStringLiteral("/Quenfold");
    QDir().mkpath(values.settingsDirectory);

    const QString seedName = QStringLiteral("/VeskSyntaxHighlightConfig.ini");
    if (!QFileInfo::exists(values.settingsDirectory + seedName))
        QFile::copy(
            base + QStringLiteral("/config") + seedName, values.settingsDirectory + seedName);

    values.tempDirectory = installedTempDirectory(systemTempDirectory, values.settingsDirectory);
    return values;
}

void AppPaths::initialize()
{
    // "APPDATA" is taken byte for byte, as the 8-bit environment holds it.
    const QString appData = QString::fromLatin1(qgetenv("APPDATA"));
    processValues() = resolve(
        QCoreApplication::applicationDirPath(), appData, QDir::tempPath(), userConfigDirectory());
    initialised() = true;
}

void AppPaths::setValues(const AppPathValues &values)
{
    processValues() = values;
    initialised() = true;
}

#define QUENFOLD_PATH_ACCESSOR(name)                                                               \
    QString AppPaths::name()                                                                       \
    {                                                                                              \
        if (!initialised())                                                                        \
            initialize();                                                                          \
        return processValues().name;                                                               \
    }

QUENFOLD_PATH_ACCESSOR(settingsDirectory)
QUENFOLD_PATH_ACCESSOR(globalFilesDirectory)
QUENFOLD_PATH_ACCESSOR(indentersDirectory)
QUENFOLD_PATH_ACCESSOR(tempDirectory)
