#pragma once

#include <QString>

class QProcess;

// The few calls into the operating system's own interface that Qt does not
// offer; the only place in this folder that includes a system header.
namespace Native {

// The path of the binary (library or program) that holds ADDRESS; empty when unknown.
QString moduleFilePath(const void *address);

// The exported function NAME of the library at PATH, loaded once and kept for
// the process; null, with ERROR set, when either cannot be found. On Windows
// the library's own folder is searched for what it needs.
void *libraryFunction(const QString &path, const char *name, QString &error);

// Windows: whether every letter of TEXT has its own in the ANSI code page (a
// system that runs programs in UTF-8 has them all). Elsewhere always true.
bool fitsAnsiCodePage(const QString &text);

// Windows: the short (8.3) form of an existing PATH, or empty when the volume
// keeps none. Elsewhere empty.
QString shortPath(const QString &path);

// The indenter and whatever it starts: a wrapper script or launcher ended
// alone would leave its tool running, holding the run's files. A job object on
// Windows, a process group elsewhere.
class ProcessTree {
public:
    ProcessTree();
    ~ProcessTree();
    ProcessTree(const ProcessTree &) = delete;
    ProcessTree &operator=(const ProcessTree &) = delete;

    // Before the start: without a console window of its own on Windows, even
    // where the host has a console; in a group of its own elsewhere.
    static void prepare(QProcess &process);
    // Just after the start. On Windows children the indenter started before
    // this are not caught; tools start theirs later than that.
    void adopt(QProcess &process);
    // Ends the indenter and everything it started.
    void end(QProcess &process);

private:
    void *job = nullptr;
    bool adopted = false;
    qint64 leader = 0;
};

} // namespace Native
