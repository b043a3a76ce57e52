#include "ParameterWindow.h"

#include "AppPaths.h"
#include "DarkPalette.h"
#include "DocumentExtension.h"
#include "EditorText.h"
#include "FileTypes.h"
#include "FormatRunner.h"
#include "FormatTask.h"
#include "IndentHandler.h"
#include "LineEnds.h"
#include "ModuleFolder.h"
#include "PluginState.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#ifdef _WIN32
#include "QuenfoldWin32.h"
#endif

// The category every report is logged under, for the ones not shown in the window's dialog.
Q_LOGGING_CATEGORY(lcStartReport, "quenfold.report", QtWarningMsg)
// How a run went beside the editor: its time and the ticks the editor's
// message loop gave meanwhile.
Q_LOGGING_CATEGORY(lcRun, "quenfold.run", QtInfoMsg)

namespace {

// The application object keeps pointers to its argument count and vector for
// its whole life.
int applicationArgumentCount = 1;
char applicationName[] = "setup";
char *applicationArguments[] = { applicationName, nullptr };

// Made at attach only when the process had no application object. It is
// destroyed explicitly at the end of detach rather than by the library's static
// destructors, which some loaders run only at process exit, after Qt's own.
QApplication *ownApplication = nullptr;

IndentHandler *parameterWindow = nullptr;
void *hostWindow = nullptr;
// A child of the window, made with it; runs one task at a time.
FormatRunner *runner = nullptr;
bool formatOnSaveOn = false;

// A Windows host has no console: Qt's messages go to the debugger output, which
// nothing shows. "QUENFOLD_LOG_FILE" names a file that receives them as well.
QtMessageHandler previousMessageHandler = nullptr;
QString logFilePath;

void logToFile(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QFile file(logFilePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString category = context.category ? QString::fromUtf8(context.category) : QString();
        file.write((category + QStringLiteral(": ") + message + QLatin1Char('\n')).toUtf8());
    }
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

void installLogFile()
{
    if (!logFilePath.isEmpty())
        return;
    logFilePath = qEnvironmentVariable("QUENFOLD_LOG_FILE");
    if (!logFilePath.isEmpty())
        previousMessageHandler = qInstallMessageHandler(logToFile);
}
// The document in front as the host names it; empty when the host does not say.
QString hostDocumentPath()
{
    WCHAR path[MAX_PATH] {};
    if (!SendMessageW(pluginState().nppData._nppHandle, NPPM_GETFULLCURRENTPATH, MAX_PATH,
            reinterpret_cast<LPARAM>(path)))
        return QString();
    path[MAX_PATH - 1] = L'\0';
    return QString::fromWCharArray(path);
}

// An untitled document is a bare name ("new 1"): its language stands for the
// extension it lacks.
bool isUntitled(const QString &path)
{
    return !path.isEmpty() && !path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'));
}

QString untitledExtension()
{
    int language = 0;
    if (!SendMessageW(pluginState().nppData._nppHandle, NPPM_GETCURRENTLANGTYPE, 0,
            reinterpret_cast<LPARAM>(&language)))
        return QString();
    return FileTypes::extensionOfLanguage(language);
}

// What the window matches against the definitions' file types: the path, or
// an untitled document's name with its language's extension.
QString documentTypeName(const QString &path)
{
    if (!isUntitled(path))
        return path;
    const QString extension = untitledExtension();
    return extension.isEmpty() ? path : path + QLatin1Char('.') + extension;
}

// The indenter each file type was last given in the chooser, in the plugin INI file.
const WCHAR fileTypeSection[] = L"FileTypeIndenters";

QString recalledIndenter(const QString &typeKey)
{
    const PluginState &plugin = pluginState();
    if (!plugin.pluginIniPath[0])
        return QString();
    WCHAR value[MAX_PATH] {};
    const std::wstring key = typeKey.toStdWString();
    GetPrivateProfileStringW(
        fileTypeSection, key.c_str(), L"", value, MAX_PATH, plugin.pluginIniPath);
    return QString::fromWCharArray(value);
}

void rememberedIndenter(const QString &typeKey, const QString &definitionFileName)
{
    const PluginState &plugin = pluginState();
    if (!plugin.pluginIniPath[0] || recalledIndenter(typeKey) == definitionFileName)
        return;
    WritePrivateProfileStringW(fileTypeSection, typeKey.toStdWString().c_str(),
        definitionFileName.toStdWString().c_str(), plugin.pluginIniPath);
}

ParameterWindow::WindowGeometry storedGeometry;
bool placed = false;

#ifdef _WIN32
QRect hostWindowGeometry()
{
    RECT rect {};
    if (hostWindow && GetWindowRect(reinterpret_cast<HWND>(hostWindow), &rect))
        return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    return QRect();
}
#endif

// Whether the window was exposed since it was last shown: a window system that
// tells of a covered window reports it unexposed afterwards.
class ExposureWatch : public QObject {
public:
    using QObject::QObject;
    bool seen = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(object)->isExposed())
            seen = true;
        return false;
    }
};
// A child of the window, made with it.
ExposureWatch *exposureWatch = nullptr;

#ifndef _WIN32
// The host is a Qt program here: the window becomes a dialog of the host's main
// window, as the host's owner makes it on Windows, so that the window manager
// keeps it in front of the host when the host is clicked.
void keepInFrontOfHost()
{
    if (ownApplication)
        return;
    QWidget *host = QApplication::activeWindow();
    if (!host || host == parameterWindow || parameterWindow->isAncestorOf(host)) {
        host = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != parameterWindow && widget->isVisible()
                && widget->windowType() == Qt::Window && !parameterWindow->isAncestorOf(widget)) {
                host = widget;
                break;
            }
        }
    }
    if (!host)
        return;
    // Window managers keep only a dialog in front of the window it belongs to.
    if (parameterWindow->windowType() != Qt::Dialog)
        parameterWindow->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    parameterWindow->winId();
    host->winId();
    parameterWindow->windowHandle()->setTransientParent(host->windowHandle());
}
#endif

// The last place and size when they still show on a screen, else the first
// size over the host's editor window.
void placeBeforeFirstShow()
{
    const QRect stored(
        storedGeometry.left, storedGeometry.top, storedGeometry.width, storedGeometry.height);
    const QRect restored
        = WindowPlacement::restoredGeometry(stored, WindowPlacement::availableScreenGeometries());
    if (restored.isValid()) {
        parameterWindow->resize(restored.size());
        parameterWindow->move(restored.topLeft());
        return;
    }
    const QRect host = WindowPlacement::hostGeometry(parameterWindow);
    const QRect placedRect = WindowPlacement::besideHost(WindowPlacement::parameterWindowSize, host,
        WindowPlacement::availableScreenGeometry(host.center()));
    parameterWindow->resize(placedRect.size());
    parameterWindow->move(placedRect.topLeft());
}

} // namespace

void ParameterWindow::attach(Hook windowClosedHook)
{
    installLogFile();
    if (!QCoreApplication::instance()) {
#ifdef _WIN32
        // Before the application object exists Qt would guess a folder of the
        // host's, find no platform plugin there and wait on a message box; its
        // platforms/ and styles/ lie beside this DLL.
        if (const QString folder = moduleFolder(); !folder.isEmpty())
            QCoreApplication::addLibraryPath(folder);
#endif
        ownApplication = new QApplication(applicationArgumentCount, applicationArguments);
    }
    // A host that is a Qt program brings its own application object; the window
    // is made all the same, since the commands need it. Widgets need a GUI one.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || parameterWindow)
        return;

    // Unzipped into plugins/<Name>/ alone, the plugin carries its data inside.
    AppPaths::setPluginFolder(moduleFolder());
    IndentHandler::holdStartReports(true);
    IndentHandler::startOnLastIndenter(true);
    parameterWindow = new IndentHandler(0, nullptr, nullptr);
    parameterWindow->setDocumentHost({ &recalledIndenter, &rememberedIndenter,
        [] { return documentTypeName(hostDocumentPath()); } });
    exposureWatch = new ExposureWatch(parameterWindow);
    IndentHandler::holdStartReports(false);
    // Application modality covers only Qt's windows: in Notepad++ it leaves the
    // editor free, but a host whose editor is a Qt window would be frozen while
    // the window is shown. There it is a window beside the editor.
    parameterWindow->setWindowModality(ownApplication ? Qt::ApplicationModal : Qt::NonModal);
    parameterWindow->setWindowTitle(QStringLiteral("Quenfold"));
    parameterWindow->setWindowIcon(QIcon(QStringLiteral(":/mainWindow/icon2.png")));
    parameterWindow->setParametersChangedHook(nullptr);
    parameterWindow->setWindowClosedHook(windowClosedHook);
    runner = new FormatRunner(parameterWindow);
    parameterWindow->showFormatOnSave(
        formatOnSaveOn, [](bool checked) { formatOnSaveOn = checked; });
    parameterWindow->setRunCancelHandler([] {
        if (runner)
            runner->cancel();
    });
#ifdef _WIN32
    // Notepad++'s window is no Qt window; reports are placed over it.
    WindowPlacement::setHostGeometryProvider(&hostWindowGeometry);
#endif
}

void ParameterWindow::destroyWindow()
{
    storedGeometry = lastGeometry();
    placed = false;
    WindowPlacement::setHostGeometryProvider(nullptr);
    // A run still on is ended with its processes; the command that waits for
    // it gets nothing back.
    if (runner)
        runner->stop();
    runner = nullptr;
    delete parameterWindow;
    parameterWindow = nullptr;
    exposureWatch = nullptr;
}

void ParameterWindow::releaseApplication()
{
    delete ownApplication;
    ownApplication = nullptr;
    if (!logFilePath.isEmpty()) {
        qInstallMessageHandler(previousMessageHandler);
        previousMessageHandler = nullptr;
        logFilePath.clear();
    }
}

bool ParameterWindow::exists()
{
    return parameterWindow != nullptr;
}

bool ParameterWindow::isVisible()
{
    return parameterWindow && parameterWindow->isVisible();
}

bool ParameterWindow::isInFront()
{
    if (!isVisible() || parameterWindow->isMinimized())
        return false;
#ifdef _WIN32
    // Windows tells of no covered window. A window of the editor's process
    // that lies above it and overlaps it covers it (wine lowers even an owned
    // window below its owner when the editor is clicked).
    const HWND own = reinterpret_cast<HWND>(parameterWindow->winId());
    RECT ownRect {};
    GetWindowRect(own, &ownRect);
    for (HWND above = GetWindow(own, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        DWORD process = 0;
        GetWindowThreadProcessId(above, &process);
        RECT rect {};
        RECT overlap {};
        if (process == GetCurrentProcessId() && IsWindowVisible(above)
            && GetWindowRect(above, &rect) && IntersectRect(&overlap, &rect, &ownRect))
            return false;
    }
#endif
    // Until its first exposure a window just shown is on its way to the front.
    const QWindow *window = parameterWindow->windowHandle();
    return !window || !exposureWatch->seen || window->isExposed();
}

void ParameterWindow::setHostWindow(void *window)
{
    hostWindow = window;
}

void ParameterWindow::show()
{
    if (!parameterWindow)
        return;
    if (!placed) {
        placed = true;
        placeBeforeFirstShow();
    }
    if (!parameterWindow->isVisible()) {
#ifndef _WIN32
        keepInFrontOfHost();
#endif
        exposureWatch->seen = false;
        parameterWindow->winId();
        parameterWindow->windowHandle()->removeEventFilter(exposureWatch);
        parameterWindow->windowHandle()->installEventFilter(exposureWatch);
    }
    if (parameterWindow->isMinimized())
        parameterWindow->showNormal();
    else
        parameterWindow->show();
    parameterWindow->raise();
    parameterWindow->activateWindow();
#ifdef _WIN32
    // A Qt window has no Win32 owner and would fall behind the host when the
    // host is clicked; owned by the host, it stays in front of it. Qt clears
    // an owner that is no Qt window at every show, so it is given afterwards.
    if (hostWindow)
        SetWindowLongPtrW(reinterpret_cast<HWND>(parameterWindow->winId()), GWLP_HWNDPARENT,
            reinterpret_cast<LONG_PTR>(hostWindow));
#endif
}

void ParameterWindow::hide()
{
    if (parameterWindow)
        parameterWindow->hide();
}

void ParameterWindow::setParametersChangedHook(Hook hook)
{
    if (parameterWindow)
        parameterWindow->setParametersChangedHook(hook);
}

void ParameterWindow::setDarkMode(const NppDarkModeColors *colors)
{
    if (!parameterWindow)
        return;
    std::optional<DarkModeColors> dark;
    if (colors) {
        using DarkPalette::fromColorRef;
        dark = DarkModeColors { fromColorRef(colors->background),
            fromColorRef(colors->softerBackground), fromColorRef(colors->hotBackground),
            fromColorRef(colors->pureBackground), fromColorRef(colors->errorBackground),
            fromColorRef(colors->text), fromColorRef(colors->darkerText),
            fromColorRef(colors->disabledText), fromColorRef(colors->linkText),
            fromColorRef(colors->edge), fromColorRef(colors->hotEdge),
            fromColorRef(colors->disabledEdge) };
    }
    // In an application of its own every Qt window is the plugin's: they all follow.
    DarkPalette::apply(parameterWindow, dark, ownApplication != nullptr);
}

namespace {

// Progress shows only for a run the user would notice.
constexpr int progressDelayMs = 500;
constexpr int progressTickMs = 100;

#ifndef _WIN32
// Esc anywhere in the editor cancels the run; the window's own keys stay its own.
class EscapeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && runner
            && !(object->isWidgetType() && parameterWindow
                && parameterWindow->isAncestorOf(static_cast<QWidget *>(object)))
            && object != parameterWindow) {
            runner->cancel();
            return true;
        }
        return false;
    }
};
#endif

// The message loop the command waits in while its run goes on: the editor's
// messages are dispatched as the host's own loop would, so it repaints, moves
// and takes keys (which the read-only document refuses). The outcome arrives
// through it too.
struct RunWait {
    qint64 elapsedMs = 0;
    // Of the progress timer: each is a turn of the loop.
    int ticks = 0;
};

RunWait waitForRun(const QString &indenterName)
{
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    // A child of the window: the window may go while the loop runs, at the
    // host's end, and the timer with it.
    QPointer<QTimer> progress = new QTimer(parameterWindow);
    progress->setInterval(progressTickMs);
    QObject::connect(progress, &QTimer::timeout, parameterWindow, [&ticks, &clock, indenterName] {
        ++ticks;
        if (clock.elapsed() >= progressDelayMs)
            parameterWindow->showRunProgress(indenterName, clock.elapsed());
    });
    progress->start();
#ifdef _WIN32
    MSG message {};
    while (runner && runner->isRunning()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1)
            break;
        // The host's own loop ends with it; the command returns first.
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // Asked, not made: a window never shown has no handle yet, and making one
        // cost the first run in Notepad++ a third of a second under wine. The
        // window may be shown while the run goes on.
        const auto window = reinterpret_cast<HWND>(parameterWindow->internalWinId());
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE
            && (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))) {
            runner->cancel();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
#else
    EscapeWatch escapeWatch;
    QCoreApplication::instance()->installEventFilter(&escapeWatch);
    QEventLoop loop;
    QObject::connect(runner, &FormatRunner::finished, &loop, &QEventLoop::quit);
    QObject::connect(parameterWindow, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (runner->isRunning())
        loop.exec();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&escapeWatch);
#endif
    delete progress;
    // A loop left early (the host quits) leaves no run behind.
    if (runner && runner->isRunning())
        runner->stop();
    if (parameterWindow)
        parameterWindow->hideRunProgress();
    return RunWait { clock.elapsed(), ticks };
}

void logRun(const QString &indenterName, const RunWait &wait, const char *end)
{
    qCInfo(lcRun).noquote() << QStringLiteral(
        "%1 %2 after %3 ms, %4 ticks of the editor's message loop meanwhile")
                                   .arg(indenterName, QLatin1String(end))
                                   .arg(wait.elapsedMs)
                                   .arg(wait.ticks);
}

// Points the window at the host's document in front (its indenter too, by its
// type); the extension the tool is to see.
QString followHostDocument(const std::wstring &hostExtension, QString &typeName)
{
    const QString path = hostDocumentPath();
    parameterWindow->setDocumentPath(path);
    typeName = documentTypeName(path);
    parameterWindow->followDocument(typeName);
    // An untitled document reaches the tool under its language's extension.
    QString extension = QString::fromStdWString(hostExtension);
    if (extension.isEmpty() && typeName != path)
        extension = QFileInfo(typeName).suffix();
    return extension;
}

// The run of the window's indenter on the editor's bytes, on the runner's
// thread while the editor's messages go on; report says whether a failed run
// is told of. A cancelled run is noted in the window, and counts as told.
ParameterWindow::Attempt run(
    std::string bytes, int codePage, const std::wstring &hostExtension, bool report)
{
    if (!runner || runner->isRunning())
        return { std::string(), false, true };
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const EditorText::Encoding encoding = EditorText::encodingOf(view, codePage);
    QString typeName;
    const QString extension = followHostDocument(hostExtension, typeName);
    std::optional<FormatTask> task
        = parameterWindow->formatTask(DocumentExtension::forIndenter(extension));
    if (!task)
        return { std::string(), false, true };
    const bool lent = encoding == EditorText::Encoding::Utf8;
    if (lent) {
        // The document's own bytes go to the tool and the tool's come back, lent
        // rather than copied: a large document is held neither as UTF-16 nor
        // twice. They stay here until the run's thread is done with them.
        task->utf8Text = QByteArray::fromRawData(bytes.data(), view.size());
        task->asUtf8 = true;
    } else {
        // Each form of the document is let go as soon as the next one exists: a
        // large document would otherwise be held in every form at once.
        task->text = EditorText::decoded(view, encoding);
        std::string().swap(bytes);
    }
    parameterWindow->showRunNote(QString());

    std::optional<FormatOutcome> outcome;
    const QMetaObject::Connection taken = QObject::connect(runner, &FormatRunner::finished,
        parameterWindow, [&outcome](const FormatOutcome &finished) { outcome = finished; });
    const QString indenterName = parameterWindow->selectedIndenterName();
    runner->start(*std::move(task));
    const RunWait wait = waitForRun(indenterName);
    QObject::disconnect(taken);
    logRun(indenterName, wait,
        !outcome                 ? "ended with the window"
            : outcome->cancelled ? "cancelled"
            : outcome->formatted ? "formatted"
                                 : "failed");
    if (!parameterWindow || !outcome)
        return { std::string(), false, true };
    if (outcome->cancelled) {
        parameterWindow->showRunNote(QCoreApplication::translate(
            "ParameterWindow", "%1 was cancelled: the text was left as it was.")
                                         .arg(indenterName));
        return { std::string(), false, true };
    }
    if (!outcome->formatted) {
        if (report)
            parameterWindow->reportedOutcome(*std::move(outcome));
        return { std::string(), false, report };
    }
    if (!lent)
        return { EditorText::encodedString(outcome->text, encoding), true, false };
    const QByteArray result = std::move(outcome->utf8Text);
    outcome.reset();
    const char *data = result.constData();
    if (data == bytes.data() && std::size_t(result.size()) == bytes.size())
        return { std::move(bytes), true, false };
    // A result that still lies in the lent bytes is copied before they go.
    if (data < bytes.data() || data >= bytes.data() + bytes.size())
        std::string().swap(bytes);
    return { std::string(data, static_cast<std::size_t>(result.size())), true, false };
}

} // namespace

std::optional<std::string> ParameterWindow::format(
    std::string bytes, int codePage, const std::wstring &hostExtension)
{
    if (!parameterWindow)
        return std::nullopt;
    Attempt attempt = run(std::move(bytes), codePage, hostExtension, true);
    if (!attempt.formatted)
        return std::nullopt;
    return std::move(attempt.bytes);
}

ParameterWindow::Attempt ParameterWindow::tryFormat(
    std::string bytes, int codePage, const std::wstring &hostExtension)
{
    if (!parameterWindow)
        return {};
    return run(std::move(bytes), codePage, hostExtension, false);
}

void ParameterWindow::setFormatOnSave(bool on)
{
    formatOnSaveOn = on;
    if (parameterWindow)
        parameterWindow->showFormatOnSave(on, [](bool checked) { formatOnSaveOn = checked; });
}

bool ParameterWindow::formatOnSave()
{
    return formatOnSaveOn;
}

std::optional<std::string> ParameterWindow::formatBeforeSave(
    std::string bytes, int codePage, const std::wstring &hostExtension)
{
    if (!parameterWindow || !formatOnSaveOn || (runner && runner->isRunning()))
        return std::nullopt;
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const EditorText::Encoding encoding = EditorText::encodingOf(view, codePage);
    QString text = EditorText::decoded(view, encoding);
    std::string().swap(bytes);
    QString typeName;
    const QString extension = followHostDocument(hostExtension, typeName);
    // A type no indenter is for is saved as it is.
    if (!parameterWindow->servesDocument(typeName))
        return std::nullopt;
    std::optional<FormatTask> task
        = parameterWindow->formatTask(DocumentExtension::forIndenter(extension));
    if (!task)
        return std::nullopt;
    task->text = std::move(text);
    const QString indenterName = parameterWindow->selectedIndenterName();
    FormatOutcome outcome = FormatTasks::run(*std::move(task));
    if (!outcome.formatted) {
        // In the middle of a save a dialog would only stand in the way: the
        // log keeps the whole report, the window one line.
        qCWarning(lcStartReport).noquote()
            << outcome.reportTitle + QStringLiteral(": ") + outcome.reportText;
        parameterWindow->showRunNote(QCoreApplication::translate(
            "ParameterWindow", "Format on save: %1 (%2), so the document was saved as it was.")
                                         .arg(outcome.reportTitle, indenterName));
        return std::nullopt;
    }
    return EditorText::encodedString(outcome.text, encoding);
}

bool ParameterWindow::isRunning()
{
    return runner && runner->isRunning();
}

void ParameterWindow::cancelRun()
{
    if (runner)
        runner->cancel();
}

void ParameterWindow::noteRunRefused()
{
    if (parameterWindow)
        parameterWindow->showRunNote(QCoreApplication::translate("ParameterWindow",
            "An indenter is still running on a document: \"Indent text\" waits until it is "
            "done or cancelled."));
}

void ParameterWindow::noteResultDropped()
{
    if (parameterWindow)
        parameterWindow->showRunNote(QCoreApplication::translate("ParameterWindow",
            "The document changed or is no longer in front, so the indenter's result was "
            "dropped and the text left as it is."));
}

std::string ParameterWindow::fittedToSelection(
    std::string result, std::string_view selection, int eolMode)
{
    // Scintilla's end-of-line modes: 0 CRLF, 1 CR, 2 LF.
    const LineEnds::Style documentStyle = eolMode == 0 ? LineEnds::Style::CrLf
        : eolMode == 1                                 ? LineEnds::Style::Cr
                                                       : LineEnds::Style::Lf;
    // Line ends are ASCII: one character per byte keeps every other byte as it is.
    const QString fitted
        = LineEnds::fittedToSelection(QString::fromLatin1(result.data(), qsizetype(result.size())),
            QString::fromLatin1(selection.data(), qsizetype(selection.size())), documentStyle);
    return fitted.toLatin1().toStdString();
}

void ParameterWindow::reportFailure(const char *where, const char *what)
{
    const QString reason = what ? QString::fromLocal8Bit(what)
                                : QCoreApplication::translate("ParameterWindow", "unknown error");
    qCCritical(lcStartReport).noquote()
        << QStringLiteral("internal failure in %1: %2").arg(QLatin1String(where), reason);
    if (!parameterWindow)
        return;
    parameterWindow->showReport(QCoreApplication::translate("ParameterWindow", "Quenfold failed"),
        QCoreApplication::translate("ParameterWindow",
            "Quenfold could not finish what it was doing (%1). What it had not yet changed in "
            "your document is as it was; Edit > Undo takes back a change it made. Saving your "
            "work now is wise.")
            .arg(reason.toHtmlEscaped()));
}

void ParameterWindow::reportNulByte(std::size_t position)
{
    if (!parameterWindow)
        return;
    parameterWindow->showReport(
        QCoreApplication::translate("ParameterWindow", "Text left unchanged"),
        QCoreApplication::translate("ParameterWindow",
            "The text holds a NUL byte (at byte %1), which no indenter "
            "can be given. Nothing was indented.")
            .arg(position));
}

void ParameterWindow::reportSelectionNotSingle()
{
    if (!parameterWindow)
        return;
    parameterWindow->showReport(
        QCoreApplication::translate("ParameterWindow", "Text left unchanged"),
        QCoreApplication::translate("ParameterWindow",
            "\"Indent text\" works on one ordinary selection, or on the whole document when "
            "nothing is selected. The selection is rectangular or made of several parts, so "
            "nothing was indented."));
}

void ParameterWindow::showStartReports()
{
    if (!parameterWindow)
        return;
    const QList<QPair<QString, QString>> reports = parameterWindow->takeStartReports();
    for (const auto &[title, text] : reports) {
#ifdef _WIN32
        qCWarning(lcStartReport).noquote() << title + QStringLiteral(": ") + text;
        // A system message box owned by Notepad++'s window stands in front of it and
        // is sized by the system; a Qt box given that owner after its show stayed
        // behind the editor under wine.
        MessageBoxW(reinterpret_cast<HWND>(hostWindow), reinterpret_cast<LPCWSTR>(text.utf16()),
            reinterpret_cast<LPCWSTR>(title.utf16()), MB_OK | MB_ICONWARNING);
#else
        parameterWindow->showReport(title, text);
#endif
    }
}

void ParameterWindow::reportReadOnly()
{
    if (!parameterWindow)
        return;
    parameterWindow->showReport(
        QCoreApplication::translate("ParameterWindow", "Text left unchanged"),
        QCoreApplication::translate(
            "ParameterWindow", "The document is read-only. Nothing was indented."));
}

void ParameterWindow::setDefaultTimeLimit(int seconds, const WCHAR *iniPath)
{
    IndentHandler::setDefaultTimeLimit(seconds,
        QCoreApplication::translate("ParameterWindow",
            "the key <b>RunTimeLimitSeconds</b> in the section [Quenfold] of the plugin's "
            "settings file \"%1\"")
            .arg(IndentHandler::escapeHtml(
                QDir::toNativeSeparators(QString::fromWCharArray(iniPath)))));
}

void ParameterWindow::setStoredGeometry(const WindowGeometry &geometry)
{
    storedGeometry = geometry;
}

void ParameterWindow::setJavaScriptNodeAllowed(bool allowed)
{
    IndentHandler::setJavaScriptNodeAllowed(allowed);
}

ParameterWindow::WindowGeometry ParameterWindow::lastGeometry()
{
    if (parameterWindow && placed)
        return { parameterWindow->x(), parameterWindow->y(), parameterWindow->width(),
            parameterWindow->height() };
    return storedGeometry;
}
