#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// The probe commands of the program search that ran, kept for the process: an
// indenter switched to again starts no probe, until its program's file is
// changed, replaced or removed.
class ProbeCache {
public:
    // The one every search of the process shares.
    static ProbeCache &forProcess();

    // Whether command ran the program at programPath as that file is now. An
    // empty path (a program not found) is never known.
    bool knownToRun(const QString &command, const QString &programPath) const;
    void rememberRun(const QString &command, const QString &programPath);
    void clear();

private:
    struct Stamp {
        QString programPath;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp &other) const
        {
            return programPath == other.programPath && modified == other.modified
                && size == other.size;
        }
    };
    static Stamp stampOf(const QString &programPath);

    QHash<QString, Stamp> runs;
};
