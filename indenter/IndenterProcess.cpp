#include "IndenterProcess.h"

#include "Native.h"
#include "SafeFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <utility>

namespace IndenterProcess {

namespace {

Failure failureOf(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return Failure::FailedToStart;
    case QProcess::Crashed:
        return Failure::Crashed;
    case QProcess::Timedout:
        return Failure::TimedOut;
    case QProcess::ReadError:
        return Failure::ReadError;
    case QProcess::WriteError:
        return Failure::WriteError;
    case QProcess::UnknownError:
        break;
    }
    return Failure::Other;
}

bool isCancelled(const Request &request)
{
    return request.cancelled && request.cancelled->load();
}

// Often enough that a cancel feels immediate, rarely enough to cost nothing.
constexpr int cancelPollMs = 50;

} // namespace

// The pipes are drained into capped buffers while waiting, and the limit is
// checked at every chunk as well, since a wait keeps returning data for as long
// as the indenter floods its output.
Result run(const Request &request)
{
    Result result;
    QProcess process;
    Native::ProcessTree tree;
    Native::ProcessTree::prepare(process);
    process.setWorkingDirectory(request.workingDirectory);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!request.standardInputFile.isEmpty())
        process.setStandardInputFile(request.standardInputFile);
    if (!request.unsetEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : request.unsetEnvironment)
            environment.remove(name);
        process.setProcessEnvironment(environment);
    }

    QElapsedTimer clock;
    bool waiting = true;
    bool overran = false;
    // Each channel into one buffer as it comes: the pipe's chunks come with room
    // to spare, and joining them at the end would hold the output twice.
    QByteArray standardOutput;
    QByteArray standardError;
    standardOutput.reserve(qMin(request.expectedOutputBytes, qsizetype(outputLimitBytes)));
    const auto take = [&](QByteArray &sink, const QByteArray &chunk) {
        if (result.outputTooLarge)
            return;
        if (sink.size() + chunk.size() > outputLimitBytes) {
            sink.append(chunk.left(outputLimitBytes - sink.size()));
            result.outputTooLarge = true;
            tree.end(process);
            return;
        }
        sink.append(chunk);
        if (waiting && !overran && clock.hasExpired(request.timeLimitMs)) {
            overran = true;
            tree.end(process);
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
        [&] { take(standardOutput, process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
        [&] { take(standardError, process.readAllStandardError()); });

    clock.start();
    process.startCommand(request.commandLine, QIODevice::ReadWrite);
    if (process.waitForStarted(request.timeLimitMs))
        tree.adopt(process);
    bool ended = false;
    bool cancelled = false;
    for (;;) {
        const qint64 remaining = request.timeLimitMs - clock.elapsed();
        if (remaining <= 0) {
            overran = true;
            break;
        }
        if (isCancelled(request)) {
            cancelled = true;
            break;
        }
        if (process.waitForFinished(int(qMin<qint64>(remaining, cancelPollMs)))) {
            ended = true;
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    if (!ended && process.state() != QProcess::NotRunning)
        tree.end(process);
    waiting = false;
    take(standardOutput, process.readAllStandardOutput());
    take(standardError, process.readAllStandardError());
    result.standardOutput = std::move(standardOutput);
    result.standardError = std::move(standardError);

    if (cancelled) {
        result.failure = Failure::Cancelled;
        result.errorDescription = QCoreApplication::translate("IndenterProcess", "Cancelled");
    } else if (overran) {
        result.failure = Failure::TimedOut;
        result.errorDescription
            = QCoreApplication::translate("QProcess", "Process operation timed out");
    } else if (!ended) {
        result.failure = failureOf(process.error());
        result.errorDescription = process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit && !result.outputTooLarge) {
        // A crashed indenter may have left half a result behind; it is no result.
        result.failure = Failure::Crashed;
        result.errorDescription = process.errorString();
    } else {
        result.exitCode = process.exitCode();
    }

    if (process.state() != QProcess::NotRunning) {
        tree.end(process);
        process.waitForFinished(runTimeLimitMs);
    }
    return result;
}

// A link may point at any file of the user's, and a named pipe or a device would
// block the read or never end.
OutputFileRead readOutputFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return OutputFileRead::Missing;
    QFile file(path);
    // Read as bytes: text mode drops every carriage return, and runIndenter settles
    // the line ends of all channels alike.
    if (!file.open(QIODevice::ReadOnly))
        return OutputFileRead::Missing;
    // Sized by the file, the buffer is the text's own size; sized by the limit,
    // each read reserves the whole limit and is several times slower.
    bytes = file.read(qMin(file.size(), outputLimitBytes) + 1);
    if (bytes.size() > outputLimitBytes)
        return OutputFileRead::TooLarge;
    return OutputFileRead::Read;
}

bool isText(const QByteArray &bytes)
{
    return bytes.isValidUtf8() && !bytes.contains('\0');
}

// An indenter may leave a directory where one of our files belongs, which would
// stand in the way of every later run. An empty name (an empty extension and no
// file name) or "." would stand for the temp directory itself.
void removeTemporaryPath(const QString &tempDir, const QString &fileName)
{
    if (fileName.isEmpty() || !SafeFileName::isBareFileName(fileName))
        return;
    const QString path = tempDir + QLatin1Char('/') + fileName;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

RunFolder::RunFolder(const QString &tempDir) : parent(tempDir)
{
    removeLeftOverFolders();
    QDir().mkpath(tempDir);
    const QDir folder(tempDir);
    static constexpr char letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A name another run took is tried again; making the folder is what claims it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = QStringLiteral("run-");
        for (int i = 0; i < 8; ++i)
            candidate += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
#ifdef Q_OS_WIN
        // %TEMP% is the user's own, and the folder takes its rights; an owner-only
        // rights list of its own would lack the right to delete it.
        const bool made = folder.mkdir(candidate);
#else
        const bool made = folder.mkdir(
            candidate, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
        if (made) {
            name = candidate;
            return;
        }
    }
}

// Only the folder this value made is removed, and a link put in its place is
// removed as a link: the folder it points at is someone's own.
RunFolder::~RunFolder()
{
    if (!isValid())
        return;
    removeTemporaryPath(parent, name);
    // Windows deletes a file that is still open (under wine, one the ended
    // indenter held) only once it is closed, and its folder cannot go before; a
    // later run of this process tries again.
    if (QFileInfo::exists(path()))
        leftOverFolders().append({ parent, name });
}

namespace {

using Folders = QList<std::pair<QString, QString>>;

void removeFolders(Folders &folders)
{
    folders.removeIf([](const std::pair<QString, QString> &folder) {
        removeTemporaryPath(folder.first, folder.second);
        return !QFileInfo::exists(folder.first + QLatin1Char('/') + folder.second);
    });
}

} // namespace

Folders &RunFolder::leftOverFolders()
{
    // Tried a last time when the plugin is unloaded.
    struct LeftOver {
        ~LeftOver() { removeFolders(folders); }
        Folders folders;
    };
    static LeftOver leftOver;
    return leftOver.folders;
}

void RunFolder::removeLeftOverFolders()
{
    removeFolders(leftOverFolders());
}

QString RunFolder::path() const
{
    return isValid() ? parent + QLatin1Char('/') + name : QString();
}

} // namespace IndenterProcess
