#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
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
bool isOwnPrivateDirectory(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

// Tools search the folders above their files for configuration of their own, so
// another user must be able to write neither the temp folder nor any folder
// above it: a link is replaced by a folder of our own, a folder of ours that
// others may enter is closed, and one that is not ours (or a plain file) is refused.
bool makePrivateDirectory(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).path());
    struct stat info;
    if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        ::unlink(name.constData());
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return false;
    return ::lstat(name.constData(), &info) == 0 && isOwnPrivateDirectory(info);
}
#endif

QString installedTempDirectory(const QString &tempRoot, const QString &settingsDirectory)
{
    const QString own = withoutTrailingSlashes(QDir::fromNativeSeparators(tempRoot))
        + QStringLiteral("/Quenfold");
#ifdef Q_OS_WIN
    // %TEMP% is the user's own there.
    Q_UNUSED(settingsDirectory);
    QDir().mkpath(own);
    return own;
#else
    if (makePrivateDirectory(own))
        return own;
    const QString fallback = settingsDirectory + QStringLiteral("/temp");
    qCWarning(lcPaths) << "Not using" << own << "(not a private directory of this user); using"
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

QString &pluginFolderValue()
{
    static QString folder;
    return folder;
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

QString userCacheDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(xdg))
        return withoutTrailingSlashes(QDir::fromNativeSeparators(xdg));
    return QDir::homePath() + QStringLiteral("/.cache");
}

QString tempRoot()
{
#ifdef Q_OS_WIN
    // GetTempPathW: the user's own %TEMP%, read as UTF-16.
    return QDir::tempPath();
#else
    return AppPaths::privateTempRoot(qEnvironmentVariable("XDG_RUNTIME_DIR"), userCacheDirectory());
#endif
}

} // namespace

QString AppPaths::privateTempRoot(const QString &runtimeDirectory, const QString &cacheDirectory)
{
#ifdef Q_OS_WIN
    Q_UNUSED(runtimeDirectory);
    return cacheDirectory;
#else
    // The runtime folder has no parent a user writes to, so no file of the user's
    // own (a ~/.clang-format) reaches the tools either; it exists only within a login.
    struct stat info;
    if (!runtimeDirectory.isEmpty() && QDir::isAbsolutePath(runtimeDirectory)
        && ::lstat(QFile::encodeName(runtimeDirectory).constData(), &info) == 0
        && isOwnPrivateDirectory(info))
        return withoutTrailingSlashes(runtimeDirectory);
    return withoutTrailingSlashes(cacheDirectory);
#endif
}

QString AppPaths::dataFolder(const QString &applicationDirectory, const QString &pluginFolder)
{
    const QString beside = withoutTrailingSlashes(QDir::fromNativeSeparators(applicationDirectory))
        + QStringLiteral("/plugins/vesk");
    if (pluginFolder.isEmpty() || QFileInfo(beside).isDir())
        return beside;
    // Plugins Admin and a manual install unzip a plugin into plugins/<Name>/ only.
    const QString inside = withoutTrailingSlashes(QDir::fromNativeSeparators(pluginFolder))
        + QStringLiteral("/vesk");
    return QFileInfo(inside).isDir() ? inside : beside;
}

AppPathValues AppPaths::resolve(const QString &applicationDirectory, const QString &appData,
    const QString &tempRoot, const QString &userConfigDirectory, const QString &pluginFolder)
{
    AppPathValues values;
    const QString base = dataFolder(applicationDirectory, pluginFolder);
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

    values.tempDirectory = installedTempDirectory(tempRoot, values.settingsDirectory);
    return values;
}

void AppPaths::initialize()
{
    // Read as UTF-16 on Windows: the ANSI environment replaces every letter outside
    // its code page ("Łódź" reads as "Lódz"), which names another folder.
    const QString appData = qEnvironmentVariable("APPDATA");
    processValues() = resolve(QCoreApplication::applicationDirPath(), appData, tempRoot(),
        userConfigDirectory(), pluginFolderValue());
    initialised() = true;
}

void AppPaths::setPluginFolder(const QString &folder)
{
    pluginFolderValue() = folder;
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
