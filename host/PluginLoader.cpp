/*
 * Locates plugin libraries on disk, loads one into a LoadedPlugin and releases it again. load
 * fills in the path, the module handle and the six entry points, while name, funcItems and
 * funcCount stay at their defaults here. The handle in the record is what unload frees later.
 */
#include "PluginLoader.h"

#include "Win32Host.h"

#include <QDir>
#include <QFileInfo>

namespace {

#ifdef Q_OS_WIN
const QString librarySuffix = QStringLiteral(".dll");
#else
const QString librarySuffix = QStringLiteral(".so");
#endif

// GetProcAddress hands out a generic function pointer; void (*)() converts to
// every function type without complaint.
template <typename Function> Function resolve(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

QStringList PluginLoader::pluginLibraries(const QString &pluginsDirectory)
{
    QStringList libraries;
    const QDir directory(pluginsDirectory);
    const QStringList names = directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // Folder and library must share their name: on Windows a folder Foo counts through
        // Foo/Foo.dll, and a folder without such a file is passed over.
        const QString path = directory.filePath(name + QLatin1Char('/') + name + librarySuffix);
        if (QFileInfo(path).isFile())
            libraries.append(path);
    }
    return libraries;
}

bool PluginLoader::load(const QString &libraryPath, LoadedPlugin &plugin, QString &error)
{
    // The reset drops an earlier handle without freeing it, so a record that is still loaded has
    // to go through unload first.
    plugin = LoadedPlugin();
    plugin.libraryPath = libraryPath;
    plugin.module = LoadLibraryW(QDir::toNativeSeparators(libraryPath).toStdWString().c_str());
    if (!plugin.module) {
        error = QString::fromStdString(QuenfoldWin32::lastLoadError());
        return false;
    }
    plugin.setInfo = resolve<PluginSetInfo>(plugin.module, "setInfo");
    plugin.getName = resolve<PluginGetName>(plugin.module, "getName");
    plugin.getFuncsArray = resolve<PluginGetFuncsArray>(plugin.module, "getFuncsArray");
    plugin.beNotified = resolve<PluginBeNotified>(plugin.module, "beNotified");
    plugin.messageProc = resolve<PluginMessageProc>(plugin.module, "messageProc");
    plugin.isUnicode = resolve<PluginIsUnicode>(plugin.module, "isUnicode");

    // The null test comes first because the next branch calls isUnicode.
    if (!plugin.setInfo || !plugin.getName || !plugin.getFuncsArray || !plugin.beNotified
        || !plugin.messageProc || !plugin.isUnicode) {
        error = QStringLiteral("not a Notepad++ plugin: an export is missing");
    } else if (!plugin.isUnicode()) {
        error = QStringLiteral("an ANSI plugin; only Unicode plugins are supported");
    } else {
        return true;
    }
    // Free before the reset, which clears the handle.
    FreeLibrary(plugin.module);
    plugin = LoadedPlugin();
    return false;
}

void PluginLoader::unload(LoadedPlugin &plugin)
{
    if (plugin.module)
        FreeLibrary(plugin.module);
    plugin = LoadedPlugin();
}
