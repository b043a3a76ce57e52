/*
 * Keeps, per command, a stamp of the program file's path, time and size, and takes a fresh stamp
 * at each query to compare with it.
 */
#include "ProbeCache.h"

#include <QFileInfo>

ProbeCache &ProbeCache::forProcess()
{
    static ProbeCache cache;
    return cache;
}

ProbeCache::Stamp ProbeCache::stampOf(const QString &programPath)
{
    // The file itself, not a cached answer of an earlier look.
    QFileInfo info(programPath);
    info.setCaching(false);
    if (programPath.isEmpty() || !info.isFile())
        return {};
    return { programPath, info.lastModified(), info.size() };
}

bool ProbeCache::knownToRun(const QString &command, const QString &programPath) const
{
    const auto run = runs.constFind(command);
    if (run == runs.cend() || run->programPath != programPath)
        return false;
    const Stamp now = stampOf(programPath);
    // A file that is gone gives an empty stamp, which never counts as known.
    return !now.programPath.isEmpty() && now == *run;
}

void ProbeCache::rememberRun(const QString &command, const QString &programPath)
{
    Stamp stamp = stampOf(programPath);
    // Without a file to stamp, an earlier entry for the command must not survive.
    if (stamp.programPath.isEmpty())
        runs.remove(command);
    else
        runs.insert(command, std::move(stamp));
}

void ProbeCache::clear()
{
    runs.clear();
}
