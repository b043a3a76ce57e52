#pragma once

#include "QuenfoldWin32.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>

// One editor view of the host. Its window handle takes the Scintilla messages
// that plugins send and hands them to the view unchanged, except that the two
// length queries can be answered as the chosen Scintilla version would.
class EditorView : public QsciScintilla {
    Q_OBJECT

public:
    // modernLengths: answer SCI_GETSELTEXT and SCI_GETTEXT length queries
    // without the terminating NUL, as Scintilla 5.1.5 and later do.
    explicit EditorView(bool modernLengths, QWidget *parent = nullptr);
    ~EditorView() override;

    HWND scintillaHandle() const { return handle; }

    // The document exactly, NUL bytes included.
    QByteArray bytes() const;
    // The same bytes without a copy; valid only until the document next changes.
    QByteArray bytesView() const;
    void setBytes(const QByteArray &bytes);
    // The device's bytes as the document; false when it could not be read to its end.
    bool load(QIODevice &device);

    // Notepad++'s id of the document the view holds: each load is a new document.
    quintptr bufferId() const { return buffer; }

    QString filePath() const { return path; }
    void setFilePath(const QString &filePath);
    // The document's language as a Notepad++ LangType number (0: plain text).
    int language() const { return languageType; }
    void setLanguage(int language) { languageType = language; }

signals:
    void focusReceived();
    // A document was put in (setBytes, load).
    void loaded();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void startLoading(qint64 size);
    void finishLoading();

    HWND handle = nullptr;
    bool answerModern = false;
    bool engineCountsTerminator = true;
    quintptr buffer = 0;
    QString path;
    int languageType = 0;
};
