/*
 * Fills a set of replaceable callbacks with Qt's dialogs and keeps one shared copy, so assigning
 * to a member of it changes what later callers get.
 */
#include "UserPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

UserPrompts UserPrompts::platformDefaults()
{
    UserPrompts prompts;
    prompts.openFileName = [](QWidget *parent, const QString &caption, const QString &startPath,
                               const QString &filter) {
        // A cancelled dialog gives a null string, here and when saving.
        return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
    };
    prompts.saveFileName = [](QWidget *parent, const QString &caption, const QString &startPath,
                               const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
    };
    prompts.confirmReset = [](QWidget *parent, const QString &title, const QString &text) {
        // Only Yes gives true; Abort or closing the box counts as a refusal.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::Abort,
                   QMessageBox::NoButton)
            == QMessageBox::Yes;
    };
    prompts.openUrl = [](const QString &url) { return QDesktopServices::openUrl(QUrl(url)); };
    return prompts;
}

UserPrompts &UserPrompts::instance()
{
    // Built on the first call; assigning a fresh platformDefaults() to it undoes replacements.
    static UserPrompts prompts = platformDefaults();
    return prompts;
}
