#pragma once

#include <QString>

#include <functional>

class QWidget;

// The modal questions the window asks. Tests (and embedding hosts) may answer
// them instead of a person; by default they are the platform's dialogs.
struct UserPrompts {
    std::function<QString(
        QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)>
        openFileName;
    std::function<QString(
        QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)>
        saveFileName;
    // True for "Yes".
    std::function<bool(QWidget *parent, const QString &title, const QString &text)> confirmReset;
    std::function<bool(const QString &url)> openUrl;

    static UserPrompts &instance();
    static UserPrompts platformDefaults();
};
