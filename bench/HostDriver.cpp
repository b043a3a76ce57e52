// Preloaded into quenfold-host by quenfold-bench (LD_PRELOAD). Once the host's
// event loop runs, with the plugin loaded, it drives the host from inside the
// way a user would (menu commands, the indenter chooser), measures, writes
// "key value" lines to $QUENFOLD_BENCH_OUT and quits the host.
//
//   QUENFOLD_BENCH_DRIVER=roundtrip  QUENFOLD_BENCH_SIZES=MB:pairs,...
//   QUENFOLD_BENCH_DRIVER=memory     QUENFOLD_BENCH_ROUNDS=rounds (at least 2)
//   QUENFOLD_BENCH_DRIVER=load       the time from the application's start to its
//                                    first event loop turn, the file given loaded

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Set before main, when no Qt object may be made yet.
const char *modeValue = nullptr;
QString mode;
QStringList results;

QMainWindow *hostWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            return window;
    }
    return nullptr;
}

QWidget *parameterWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("indentHandler"))
            return widget;
    }
    return nullptr;
}

QAction *command(QMainWindow *host, const QString &text)
{
    for (QAction *action : host->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void record(const QString &key, double value)
{
    results.append(key + QLatin1Char(' ') + QString::number(value, 'f', 4));
}

void record(const QString &key, const QString &value)
{
    results.append(key + QLatin1Char(' ') + value);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Kilobytes of a "VmHWM:" or "VmRSS:" line of /proc/self/status.
double statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// The pass-through indenter's own time on the same input, "PROGRAM in.cpp" in
// the temporary directory, its output into a file.
double ownTime(const QString &tempDir, const QString &program, const QByteArray &document)
{
    const QByteArray input = QFile::encodeName(tempDir + QStringLiteral("/in.cpp"));
    const QByteArray output = QFile::encodeName(tempDir + QStringLiteral("/bench-out.cpp"));
    QFile file(QString::fromLocal8Bit(input));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    file.write(document);
    file.close();

    const QByteArray directory = QFile::encodeName(tempDir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawn_file_actions_addopen(
        &actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QByteArray programPath = QFile::encodeName(program);
    char argument[] = "in.cpp";
    char *argv[] = { programPath.data(), argument, nullptr };
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    double ms = -1;
    if (posix_spawnp(&pid, programPath.constData(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        ms = double(clock.nsecsElapsed()) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    QFile::remove(QString::fromLocal8Bit(input));
    QFile::remove(QString::fromLocal8Bit(output));
    return ms;
}

// What any round trip through a file costs at least: the editor's text out and
// in again, written to a file and read back, with no conversion on the way.
double floorTime(QsciScintillaBase *view, const QString &tempDir)
{
    const QString path = tempDir + QStringLiteral("/bench-floor.cpp");
    QElapsedTimer clock;
    clock.start();
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    QByteArray text(length, Qt::Uninitialized);
    view->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
        static_cast<void *>(text.data()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    file.write(text);
    file.close();
    text = QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    text = file.readAll();
    file.close();
    view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QFile::remove(path);
    return ms;
}

QByteArray documentOfSize(qsizetype bytes)
{
    static const QByteArray line(
        "    for (int i = 0; i < count; ++i) total += values[i] * 3; // ok\n");
    QByteArray document;
    document.reserve(bytes);
    while (document.size() + line.size() <= bytes)
        document += line;
    document += QByteArray(bytes - document.size(), ' ');
    return document;
}

void driveRoundtrip(QMainWindow *host)
{
    QAction *indentText = command(host, QStringLiteral("&Indent text"));
    auto *view = host->findChild<QsciScintillaBase *>(QStringLiteral("mainView"));
    if (!indentText || !view) {
        record(QStringLiteral("error"), QStringLiteral("no_indent_command_or_view"));
        return;
    }
    const QString tempDir
        = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk/temp");
    const QString passThrough = QCoreApplication::applicationDirPath()
        + QStringLiteral("/plugins/vesk/indenters/quenfold-bench-passthrough");

    for (const QString &entry :
        qEnvironmentVariable("QUENFOLD_BENCH_SIZES").split(QLatin1Char(','))) {
        const int megabytes = entry.section(QLatin1Char(':'), 0, 0).toInt();
        const int pairs = entry.section(QLatin1Char(':'), 1, 1).toInt();
        const QByteArray document = documentOfSize(qsizetype(megabytes) * 1024 * 1024);
        // The pass-through adds one line end.
        bool sameText = true;

        const auto roundtrip = [&] {
            view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, document.constData());
            view->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
            // Each run starts like a freshly opened document; the undo history
            // of earlier runs would otherwise pile up tens of MB per run.
            view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            settle();
            QElapsedTimer clock;
            clock.start();
            indentText->trigger();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            sameText = sameText
                && view->SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH) == document.size() + 1;
            return ms;
        };
        const auto floor = [&] {
            view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, document.constData());
            view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            settle();
            return floorTime(view, tempDir);
        };
        std::vector<double> differences, whole, own, floors, floorRatios;
        roundtrip();
        ownTime(tempDir, passThrough, document);
        floor();
        for (int i = 0; i < pairs; ++i) {
            double inHost, byIndenter, least;
            if (i % 2 == 0) {
                inHost = roundtrip();
                byIndenter = ownTime(tempDir, passThrough, document);
                least = floor();
            } else {
                least = floor();
                byIndenter = ownTime(tempDir, passThrough, document);
                inHost = roundtrip();
            }
            whole.push_back(inHost);
            own.push_back(byIndenter);
            differences.push_back(inHost - byIndenter);
            floors.push_back(least);
            floorRatios.push_back((inHost - byIndenter) / least);
        }
        const QString size = QString::number(megabytes);
        record(QStringLiteral("roundtrip_") + size, median(differences));
        record(QStringLiteral("whole_") + size, median(whole));
        record(QStringLiteral("own_") + size, median(own));
        record(QStringLiteral("floor_") + size, median(floors));
        record(QStringLiteral("floor_ratio_") + size, median(floorRatios));
        record(QStringLiteral("same_text_") + size,
            sameText ? QStringLiteral("yes") : QStringLiteral("no"));
        view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "");
        settle();
    }
}

void driveMemory(QMainWindow *host)
{
    settle();
    record(QStringLiteral("idle_hwm_kb"), statusKilobytes("VmHWM:"));
    record(QStringLiteral("idle_rss_kb"), statusKilobytes("VmRSS:"));

    QAction *show = command(host, QStringLiteral("&Show Parameter Settings"));
    if (show)
        show->trigger();
    settle();
    QWidget *window = parameterWindow();
    auto *chooser = window
        ? window->findChild<QComboBox *>(QStringLiteral("indenterSelectionCombobox"))
        : nullptr;
    if (!chooser || chooser->count() == 0) {
        record(QStringLiteral("error"), QStringLiteral("no_indenter_chooser"));
        return;
    }
    // Through every definition twice, starting with the one after the current
    // one, so that every activation is a real switch.
    const int count = chooser->count();
    const int rounds = qMax(2, qEnvironmentVariableIntValue("QUENFOLD_BENCH_ROUNDS"));
    record(QStringLiteral("rounds"), QString::number(rounds));
    int switches = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int step = 1; step <= count; ++step) {
            const int index = (chooser->currentIndex() + 1) % count;
            chooser->setCurrentIndex(index);
            emit chooser->activated(index);
            settle();
            ++switches;
        }
        record(QStringLiteral("round%1_rss_kb").arg(round), statusKilobytes("VmRSS:"));
        record(QStringLiteral("round%1_hwm_kb").arg(round), statusKilobytes("VmHWM:"));
    }
    record(QStringLiteral("switches"), QString::number(switches));
}

// Set when the application object is made, before the host's main loads anything.
QElapsedTimer startClock;

void driveLoad()
{
    record(QStringLiteral("ready_ms"), double(startClock.nsecsElapsed()) / 1e6);
}

void finish()
{
    QFile out(qEnvironmentVariable("QUENFOLD_BENCH_OUT"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        out.write((results.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    out.close();
    // The documents the runs changed are no user's: quitting asks nothing.
    if (QMainWindow *host = hostWindow()) {
        for (auto *view : host->findChildren<QsciScintillaBase *>())
            view->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    }
    QCoreApplication::quit();
}

void drive()
{
    QMainWindow *host = hostWindow();
    // The plugin is loaded before the host's event loop starts, but wait for
    // the window in case this runs earlier than that.
    if (!host || !command(host, QStringLiteral("&Indent text"))) {
        static int attempts = 0;
        if (++attempts < 500) {
            QTimer::singleShot(20, QCoreApplication::instance(), &drive);
            return;
        }
        record(QStringLiteral("error"), QStringLiteral("host_not_ready"));
        finish();
        return;
    }
    if (mode == QLatin1String("roundtrip"))
        driveRoundtrip(host);
    else if (mode == QLatin1String("memory"))
        driveMemory(host);
    else if (mode == QLatin1String("load"))
        driveLoad();
    else
        record(QStringLiteral("error"), QStringLiteral("unknown_mode"));
    finish();
}

void startDriver()
{
    if (!modeValue || !*modeValue)
        return;
    startClock.start();
    mode = QString::fromLocal8Bit(modeValue);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &drive, Qt::QueuedConnection);
}

// Runs when the library is loaded, before main: the indenters and probes the
// host starts must not get this library too.
[[gnu::constructor]] void takeOverEnvironment()
{
    modeValue = std::getenv("QUENFOLD_BENCH_DRIVER");
    unsetenv("LD_PRELOAD");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
