/*
 * Pairs a table of misbehaving scripts with the outcome expected of them, and builds what a test
 * needs to run one. A test walks the table, loads the script's bytes, writes them under the ending
 * that fits the channel, and writes the matching indenter definition. After the run it compares
 * text and report with the case, looks for leftovers in the temporary directory, and can run the
 * well-behaved script of the same kind. The helpers hold no state of their own; the table is the
 * one shared object.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// The hostile indenters, each run once in process and once through the host's
// batch mode. Every case names what the user must get: the own text back unless
// the run really succeeded, and at most one report.
namespace HostileCases {

// Decides where the result is read from, by way of the header lines that definition() writes.
// JavaScript gets the same output lines as File; it differs in the script's ending and in the
// well-behaved script that follows it.
enum class Channel { File, StandardOutput, InPlace, JavaScript };

struct Case {
    const char *name;
    const char *script; // under tests/hostile
    Channel channel;
    const char *argument; // put into the parameter string; may be empty
    bool textKept; // else the result is the upper-cased text
    // In the table this goes together with textKept: a case that keeps the text has a title, and a
    // case that yields the upper-cased text has an empty one. A new case should keep that pairing.
    const char *reportTitle; // empty: no report
};

// The list is built at the first call and then shared, so the returned reference and the pointers
// inside it stay valid while tests run.
inline const QList<Case> &cases()
{
    // The same script can end differently by channel. delete-input.sh succeeds with a separate
    // output file or standard output, but in place the deleted input is also the expected output,
    // so the run reports it as missing. Rows are filled by position, so the order of the members
    // of Case must not change alone.
    static const QList<Case> all {
        { "hangs past the limit", "hang.sh", Channel::File, "", true, "Error calling Indenter" },
        { "crashes by a signal", "signal.sh", Channel::File, "", true, "Error calling Indenter" },
        { "crashes by a signal, standard output", "signal.sh", Channel::StandardOutput, "", true,
            "Error calling Indenter" },
        { "exits non-zero without output", "fail-silent.sh", Channel::File, "", true,
            "Indenter returned error" },
        { "exits non-zero without output, standard output", "fail-silent.sh",
            Channel::StandardOutput, "", true, "Indenter returned error" },
        { "prints 200 MB to standard output", "flood.sh", Channel::StandardOutput, "", true,
            "Indenter output too large" },
        { "prints 200 MB to standard error", "flood.sh", Channel::File, "--stderr", true,
            "Indenter output too large" },
        { "writes a 200 MB output file", "flood.sh", Channel::File, "", true,
            "Indenter output too large" },
        { "writes binary bytes to standard output", "binary.sh", Channel::StandardOutput, "", true,
            "Indenter output is no text" },
        { "writes binary bytes to its output file", "binary.sh", Channel::File, "", true,
            "Indenter output is no text" },
        { "deletes its input file", "delete-input.sh", Channel::File, "", false, "" },
        { "deletes its input file, standard output", "delete-input.sh", Channel::StandardOutput, "",
            false, "" },
        { "deletes its input file instead of rewriting it", "delete-input.sh", Channel::InPlace,
            "--in-place", true, "Indenter output missing" },
        { "writes an empty output file", "empty-output.sh", Channel::File, "", true,
            "Indenter returned no text" },
        { "prints nothing to standard output", "empty-output.sh", Channel::StandardOutput, "", true,
            "Indenter returned no text" },
        { "empties its input file in place", "empty-output.sh", Channel::InPlace, "--in-place",
            true, "Indenter returned no text" },
        { "leaves a child holding its pipes", "background-child.sh", Channel::File, "", false, "" },
        { "leaves a child holding its pipes, standard output", "background-child.sh",
            Channel::StandardOutput, "", false, "" },
        { "output file name is a directory", "output-directory.sh", Channel::File, "", true,
            "Indenter output missing" },
        { "output file is a symbolic link elsewhere", "output-symlink.sh", Channel::File, "", true,
            "Indenter output missing" },
        { "output file is a named pipe", "output-fifo.sh", Channel::File, "", true,
            "Indenter output missing" },
        { "JavaScript: endless loop", "endless.js", Channel::JavaScript, "", true,
            "JavaScript indenter did not finish" },
        { "JavaScript: endless loop that catches its interruption", "catches-interrupt.js",
            Channel::JavaScript, "", true, "JavaScript indenter did not finish" },
        { "JavaScript: throws an Error", "throws-error.js", Channel::JavaScript, "", true,
            "JavaScript indenter failed" },
        { "JavaScript: throws a string", "throws-string.js", Channel::JavaScript, "", true,
            "JavaScript indenter failed" },
        { "JavaScript: returns an object", "returns-object.js", Channel::JavaScript, "", true,
            "JavaScript indenter returned no text" },
        { "JavaScript: returns undefined", "returns-undefined.js", Channel::JavaScript, "", true,
            "JavaScript indenter returned no text" },
        { "JavaScript: empty script", "empty.js", Channel::JavaScript, "", true,
            "JavaScript indenter returned no text" },
        { "JavaScript: returns null", "returns-null.js", Channel::JavaScript, "", true,
            "JavaScript indenter returned no text" },
        { "JavaScript: returns an empty text", "returns-empty-string.js", Channel::JavaScript, "",
            true, "JavaScript indenter returned no text" },
        { "JavaScript: returns a function", "returns-function.js", Channel::JavaScript, "", true,
            "JavaScript indenter returned no text" },
    };
    return all;
}

inline QString scriptPath(const QString &name)
{
    return QStringLiteral(QUENFOLD_SOURCE_DIR "/tests/hostile/") + name;
}

inline QByteArray script(const QString &name)
{
    QFile file(scriptPath(name));
    // Ends the whole test program. Going on with empty bytes would run an empty script, which is
    // itself one of the hostile cases and would hide the mistake.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing hostile indenter %s", qPrintable(name));
    return file.readAll();
}

inline QString suffixOf(const Case &c)
{
    return c.channel == Channel::JavaScript ? QStringLiteral(".js") : QStringLiteral(".sh");
}

// The well-behaved indenter of the same kind, for the run after the hostile one.
inline QString goodScriptOf(const Case &c)
{
    return c.channel == Channel::JavaScript ? QStringLiteral("good.js") : QStringLiteral("good.sh");
}

// A definition for the indenter "hostile" with the case's channel; the argument is
// a boolean parameter that is on, so it lands in the parameter string.
inline QByteArray definition(const Case &c)
{
    // These lines stay in the [header] section, so the channel's lines must be added before any
    // other section starts. The input name "in" is fixed here because the in-place channel below
    // refers to it.
    QByteArray header = "[header]\nindenterName=Hostile\nindenterFileName=hostile\n"
                        "showHelpParameter=--help\ncfgFileParameterEnding=\" \"\n"
                        "inputFileParameter=\ninputFileName=in\nparameterOrder=pio\n";
    switch (c.channel) {
    case Channel::File:
    case Channel::JavaScript:
        header += "outputFileParameter=\"-o \"\noutputFileName=out\n";
        break;
    case Channel::StandardOutput:
        header += "outputFileParameter=stdout\noutputFileName=out\n";
        break;
    case Channel::InPlace:
        // "none" puts no output parameter on the command line, and the output name equals the
        // input name, so the result is read back from the rewritten input file.
        header += "outputFileParameter=none\noutputFileName=in\n";
        break;
    }
    // Tests the first character, so the pointer must not be null. For "--stderr" the section gets
    // TrueFalse=--stderr| and the value 1, which selects the text before the bar; an empty
    // argument adds no section.
    if (*c.argument)
        header += QByteArray("\n[argument]\nCategory=0\nEditorType=boolean\nTrueFalse=")
            + c.argument + "|\nValueDefault=1\n";
    return header;
}

// What a run left in the temporary directory, apart from the process ids the
// hostile indenters write there: a run's own folder goes with the run.
inline QStringList temporaryFiles(const QString &tempDir)
{
    // Hidden and System are needed to see names with a leading dot, named pipes and broken links,
    // which the hostile scripts may leave. Without them such leftovers would go unnoticed.
    // Subdirectories are listed by name, not searched.
    QStringList found = QDir(tempDir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    found.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".pid")); });
    return found;
}

} // namespace HostileCases
