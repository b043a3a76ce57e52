#include "IndentHandler.h"

#include "EditorText.h"
#include "JavaScriptRun.h"
#include "VeskErrorMessage.h"

#include <QFile>

#include <utility>

QString IndentHandler::runIndenter(QString sourceCode, QString inputFileExtension)
{
    // Tools read line ends differently by platform (Windows' text mode drops the
    // carriage returns of CRLF, GNU indent takes a lone one for a blank), so every
    // tool is handed line feeds, and the document gets its own line ends back.
    const EditorText::Framing framing = EditorText::framingOf(sourceCode);
    // Handed on, not copied: the indenter's result is all that is needed afterwards.
    QString sent = EditorText::toolForm(std::exchange(sourceCode, QString()), framing);
    QString result = indenterFileSuffix == u".js"
        ? runJavaScriptIndenter(std::move(sent))
        : callIndenter(std::move(sent), inputFileExtension);
    return EditorText::documentForm(std::move(result), framing);
}

QString IndentHandler::runJavaScriptIndenter(QString sourceCode)
{
    QFile scriptFile(indenterCallString);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        reportRunProblem(tr("JavaScript indenter not readable"),
            tr("<html><body>The JavaScript indenter \"%1\" cannot be read, so your text was left "
               "unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    const QString script = QString::fromLatin1(scriptFile.readAll());
    scriptFile.close();

    JavaScriptRun run;
    QString loadError;
    if (!JavaScriptLibrary::run(script, indenterCallString, sourceCode, run, loadError)) {
        reportRunProblem(tr("JavaScript engine not available"),
            tr("<html><body>The JavaScript engine of Quenfold (%1) could not be loaded, so the "
               "JavaScript indenter \"%2\" did not run and your text was left unchanged. "
               "Installing Quenfold again may mend it.<br><br><b>Reason:</b> %3</body></html>")
                .arg(escapeHtml(JavaScriptLibrary::fileName()), escapeHtml(indenterCallString),
                    escapeHtml(loadError)));
        return sourceCode;
    }

    using Result = JavaScriptRun::Result;
    if (run.result == Result::Interrupted) {
        reportRunProblem(tr("JavaScript indenter did not finish"),
            tr("<html><body>The JavaScript indenter \"%1\" did not finish within 10 seconds, so "
               "its execution was aborted and your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    if (run.result == Result::Raised) {
        reportRunProblem(tr("JavaScript indenter failed"),
            tr("<html><body>The JavaScript indenter \"%1\" raised an exception that it did not "
               "catch, so your text was left unchanged.<br><br><b>Exception:</b> "
               "%2</body></html>")
                .arg(escapeHtml(indenterCallString), escapeHtml(run.text)));
        return sourceCode;
    }
    // A number keeps its string form; undefined, null, a boolean, an object or a
    // function would replace the user's text with a word.
    if (run.result != Result::Text) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" ended with %2 instead of a text, so "
               "your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString),
                    run.result == Result::Function     ? tr("a function")
                        : run.result == Result::Object ? tr("an object")
                                                       : escapeHtml(run.text)));
        return sourceCode;
    }
    const QString &formatted = run.text;
    if (formatted.isEmpty() && !QStringView(sourceCode).trimmed().isEmpty()) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned no text, so your text was "
               "left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    // The editor takes the text up to its first NUL: the rest of the document would be lost.
    if (formatted.contains(QChar(0))) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned a text holding a NUL "
               "character, so your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    return formatted;
}
