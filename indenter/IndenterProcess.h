#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>

// One run of an indenter program and the files around it, without widgets or
// reports: the window turns a result into what the user reads.
namespace IndenterProcess {

inline constexpr int runTimeLimitMs = 10000;
// A runaway indenter must not be able to fill the host's memory.
inline constexpr qint64 outputLimitBytes = 64 * 1024 * 1024;

enum class Failure {
    None,
    FailedToStart,
    Crashed,
    TimedOut,
    ReadError,
    WriteError,
    Cancelled,
    Other
};

struct Request {
    // Split by the process facility's rule (see CommandLine).
    QString commandLine;
    QString workingDirectory;
    // Fed to standard input when not empty.
    QString standardInputFile;
    // About the size of a result that comes on standard output, so that its
    // buffer need not grow in steps that each hold it twice; 0: not known.
    qsizetype expectedOutputBytes = 0;
    int timeLimitMs = runTimeLimitMs;
    // Set from another thread to end the run early; may be null.
    const std::atomic<bool> *cancelled = nullptr;
    // Left out of the environment the indenter inherits.
    QStringList unsetEnvironment = {};
};

struct Result {
    Failure failure = Failure::None;
    QString errorDescription;
    bool outputTooLarge = false;
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Waits at most the request's time limit, or until the request is cancelled,
// and keeps at most outputLimitBytes per channel; runs without an event loop,
// on any thread. A run that is ended early takes the processes its indenter
// started with it (a wrapper's own children).
Result run(const Request &request);

enum class OutputFileRead { Read, Missing, TooLarge };

// Reads the indenter's output file as bytes; only a plain file counts.
OutputFileRead readOutputFile(const QString &path, QByteArray &bytes);

// Bytes that are no UTF-8, or that hold a NUL byte (where the editor's text would
// end), are no formatted code.
bool isText(const QByteArray &bytes);

// Removes tempDir/fileName, a directory too, never following a link; does
// nothing unless fileName is a bare file name of its own.
void removeTemporaryPath(const QString &tempDir, const QString &fileName);

// A fresh folder of one run's own inside tempDir, private to this user, removed
// with everything in it when the value goes: two editors formatting at the same
// moment never meet in each other's files, and no run finds an earlier one's.
class RunFolder {
public:
    explicit RunFolder(const QString &tempDir);
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    // False when the folder could not be made; path() is empty then.
    bool isValid() const { return !name.isEmpty(); }
    QString path() const;

private:
    // Folders of this process that could not go yet; only these are tried again.
    static QList<std::pair<QString, QString>> &leftOverFolders();
    static void removeLeftOverFolders();

    QString parent;
    QString name;
};

} // namespace IndenterProcess
