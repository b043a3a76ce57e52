#pragma once

#include <QString>
#include <QStringList>

// What quenfold-host was asked to do:
//   quenfold-host [--modern-scintilla] [--ansi] [FILE]
//   quenfold-host [--modern-scintilla] [--ansi] --format FILE [--selection START:END]
struct HostCommandLine {
    enum class Mode { Interactive, Format, Help, UsageError };

    Mode mode = Mode::Interactive;
    QString file;
    bool hasSelection = false;
    qint64 selectionStart = 0;
    qint64 selectionEnd = 0;
    bool modernScintilla = false;
    bool ansi = false; // documents in the ANSI code page instead of UTF-8
    QString error; // for UsageError
};

// arguments without the program name.
HostCommandLine parseHostCommandLine(const QStringList &arguments);
bool asksForBatchMode(const QStringList &arguments);
QString hostUsage();

// Exit codes of quenfold-host.
constexpr int hostExitSuccess = 0;
constexpr int hostExitUsage = 2;
constexpr int hostExitReported = 3;
