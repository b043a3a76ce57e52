/*
 * Formats one file by driving the host's main view and a plugin's menu action. The order matters:
 * the text must be loaded before a selection can be checked against its length, and the selection
 * set before the action runs. A failure on the way returns before the save, so nothing is written
 * back.
 */
#include "BatchFormat.h"

#include "EditorView.h"
#include "HostCommandLine.h"
#include "HostLog.h"
#include "HostWindow.h"

#include <QAction>
#include <QFile>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "quenfold-host: %s\n", qPrintable(text));
    return hostExitUsage;
}

} // namespace

int runBatchFormat(HostWindow &host, const HostCommandLine &commandLine)
{
    QFile input(commandLine.file);
    if (!input.open(QIODevice::ReadOnly))
        return fail(
            QStringLiteral("cannot read %1: %2").arg(commandLine.file, input.errorString()));

    EditorView *view = host.mainView();
    // Set before loading, so the view already has its path when load() emits loaded().
    view->setFilePath(commandLine.file);
    if (!view->load(input))
        return fail(
            QStringLiteral("cannot read %1: %2").arg(commandLine.file, input.errorString()));
    input.close();
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Positions count bytes, and an end equal to the length is allowed: 10 bytes accept 4:10 but
    // not 4:11.
    if (commandLine.hasSelection && commandLine.selectionEnd > length)
        return fail(QStringLiteral("the selection %1:%2 ends after the file's %3 bytes")
                        .arg(commandLine.selectionStart)
                        .arg(commandLine.selectionEnd)
                        .arg(length));

    QAction *indentText = host.commandAction(QStringLiteral("&Indent text"));
    if (!indentText)
        return fail(QStringLiteral("no plugin offers \"&Indent text\""));

    // Without a selection the caret stays at 0, where loading put it.
    if (commandLine.hasSelection)
        view->SendScintilla(QsciScintillaBase::SCI_SETSEL,
            static_cast<unsigned long>(commandLine.selectionStart),
            static_cast<long>(commandLine.selectionEnd));

    // The view is read and saved right after this, so the formatting has to be finished when
    // trigger() returns.
    indentText->trigger();

    qCInfo(lcHost).noquote() << QStringLiteral("selection after formatting: %1:%2")
                                    .arg(view->SendScintilla(
                                        QsciScintillaBase::SCI_GETSELECTIONSTART))
                                    .arg(view->SendScintilla(
                                        QsciScintillaBase::SCI_GETSELECTIONEND));

    QString error;
    if (!host.saveFile(view, commandLine.file, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(commandLine.file, error));
    return hostExitSuccess;
}
