/*
 * Keeps the chosen indenter in step with the document in front and remembers, per file type, which
 * one the user picked. followDocument looks up the remembered pick through the host's callbacks
 * and switches if needed, while rememberChosenIndenter stores a pick through the same host. Both
 * set followedDocument, which the file type note and the project configuration lookup read, so it
 * has to be current before those lines are refreshed.
 */
#include "IndentHandler.h"

#include "FileTypes.h"
#include "VeskSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>

#include <utility>

// Notes that need no click: the window's line shows them, the log keeps them.
Q_LOGGING_CATEGORY(lcNote, "quenfold.note", QtInfoMsg)

void IndentHandler::setDocumentHost(DocumentHost host)
{
    documentHost = std::move(host);
}

void IndentHandler::followDocument(const QString &documentName)
{
    followedDocument = documentName;
    const int current = indenterSelectionCombobox->currentIndex();
    if (!definitionFileNames.isEmpty() && current >= 0 && chooseByFileTypeBox->isChecked()) {
        const QString fileName = QFileInfo(documentName).fileName();
        const QString key = FileTypes::typeKey(fileName);
        const QString remembered = key.isEmpty() || !documentHost.recallIndenter
            ? QString()
            : documentHost.recallIndenter(key);
        // The index in use is passed along and compared with the result, so a document that keeps
        // its indenter causes no switch.
        const int chosen = FileTypes::chosenIndenter(
            fileName, remembered, definitionFileNames, definitionFileTypes, current);
        if (chosen != current) {
            indenterSelectionCombobox->setCurrentIndex(chosen);
            // A later pick of the entry left now must count as a change.
            VeskSettings::instance()->adoptValue(QStringLiteral("SelectedIndenter"), chosen);
            switchIndenter(chosen, false);
        }
    }
    // Both lines depend on the document's name as well as on the indenter, so they are refreshed
    // even when no switch took place.
    showFileTypeNote();
    showProjectConfigLine();
}

void IndentHandler::rememberChosenIndenter(int index)
{
    if (!chooseByFileTypeBox->isChecked() || !documentHost.rememberIndenter || index < 0
        || index >= definitionFileNames.size())
        return;
    const QString document
        = documentHost.documentInFront ? documentHost.documentInFront() : followedDocument;
    const QString key = FileTypes::typeKey(QFileInfo(document).fileName());
    if (key.isEmpty())
        return;
    documentHost.rememberIndenter(key, definitionFileNames.at(index));
    followedDocument = document;
}

void IndentHandler::showFileTypeNote()
{
    if (!fileTypeNote)
        return;
    const QString fileName = QFileInfo(followedDocument).fileName();
    const int current = indenterSelectionCombobox->currentIndex();
    // The combobox index also addresses this list, so both must keep the same order; an index
    // outside it gives an empty text, which hides the note.
    const QString fileTypes = current >= 0 && current < definitionFileTypes.size()
        ? definitionFileTypes.at(current).trimmed()
        : QString();
    // A definition that names no types makes no claim; a document without a
    // type has none to compare.
    if (fileTypes.isEmpty() || FileTypes::typeKey(fileName).isEmpty()
        || FileTypes::matches(fileName, fileTypes)) {
        fileTypeNote->clear();
        fileTypeNote->hide();
        return;
    }
    // One arg call takes all three texts, so a "%1" inside a file name is not filled in by a later
    // one.
    const QString note
        = tr("%1 does not list \"%2\" among its file types (%3); it formats it "
             "all the same.")
              .arg(indenterSelectionCombobox->currentText(), fileName,
                  QString(fileTypes).replace(QLatin1Char('|'), QStringLiteral(", ")));
    fileTypeNote->setText(note);
    fileTypeNote->show();
    qCInfo(lcNote).noquote() << note;
}
