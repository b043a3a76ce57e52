/*
 * Shows the state of a tool run in a line of widgets added to the window's layout, offers a
 * "Format on save" box, and decides whether the chosen indenter suits a document. Progress and
 * note share that one line, so hiding one must leave the other in sight. Callbacks kept in members
 * carry the user's clicks out to whoever set them.
 */
#include "IndentHandler.h"

#include "FileTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Made when first needed: most runs end before anything would show.
void IndentHandler::createRunLine()
{
    // Makes repeated calls harmless. Without a layout nothing is made, which is why callers test
    // runLine again afterwards.
    if (runLine || !mainLayout)
        return;
    runLine = new QWidget(this);
    runLine->setObjectName(QStringLiteral("runLine"));
    auto *layout = new QHBoxLayout(runLine);
    layout->setContentsMargins(2, 0, 2, 0);
    runProgressLabel = new QLabel(runLine);
    runProgressLabel->setObjectName(QStringLiteral("runProgressLabel"));
    layout->addWidget(runProgressLabel);
    runProgressBar = new QProgressBar(runLine);
    runProgressBar->setObjectName(QStringLiteral("runProgressBar"));
    // A tool tells nothing of how far it is: the bar only shows that it works.
    runProgressBar->setRange(0, 0);
    runProgressBar->setTextVisible(false);
    runProgressBar->setMaximumHeight(runProgressLabel->sizeHint().height());
    layout->addWidget(runProgressBar, 1);
    runCancelButton = new QPushButton(tr("Cancel"), runLine);
    runCancelButton->setObjectName(QStringLiteral("runCancelButton"));
    // The handler is looked up at the click, so it may be set or replaced after the button exists.
    connect(runCancelButton, &QPushButton::clicked, this, [this] {
        if (runCancelHandler)
            runCancelHandler();
    });
    layout->addWidget(runCancelButton);
    runNoteLabel = new QLabel(runLine);
    runNoteLabel->setObjectName(QStringLiteral("runNoteLabel"));
    runNoteLabel->setWordWrap(true);
    layout->addWidget(runNoteLabel, 1);
    mainLayout->addWidget(runLine);
}

void IndentHandler::showRunProgress(const QString &indenterName, qint64 elapsedMs)
{
    createRunLine();
    if (!runLine)
        return;
    // Whole seconds, rounded down: 2999 ms shows as 2. Both values go into one arg() call, so a
    // "%2" inside a name is not taken for a placeholder.
    runProgressLabel->setText(
        tr("%1 is running: %2 s").arg(indenterName, QString::number(elapsedMs / 1000)));
    runProgressLabel->show();
    runProgressBar->show();
    runCancelButton->show();
    runLine->show();
}

void IndentHandler::hideRunProgress()
{
    if (!runLine)
        return;
    runProgressLabel->hide();
    runProgressBar->hide();
    runCancelButton->hide();
    // A note outlasts its run: the line stays while the label still holds text.
    runLine->setVisible(!runNoteLabel->text().isEmpty());
}

void IndentHandler::showRunNote(const QString &note)
{
    // Clearing a note that was never shown must not build the line.
    if (note.isEmpty() && !runLine)
        return;
    createRunLine();
    if (!runLine)
        return;
    runNoteLabel->setText(note);
    runNoteLabel->setVisible(!note.isEmpty());
    // Asked relative to the line, so a hidden line or window does not make a run look finished.
    const bool running = runProgressBar->isVisibleTo(runLine);
    runLine->setVisible(running || !note.isEmpty());
}

void IndentHandler::showFormatOnSave(bool checked, std::function<void(bool)> toggled)
{
    formatOnSaveToggled = std::move(toggled);
    if (!formatOnSaveBox && mainLayout) {
        formatOnSaveBox = new QCheckBox(tr("Format on save"), this);
        formatOnSaveBox->setObjectName(QStringLiteral("formatOnSaveBox"));
        connect(formatOnSaveBox, &QCheckBox::toggled, this, [this](bool on) {
            if (formatOnSaveToggled)
                formatOnSaveToggled(on);
        });
        mainLayout->addWidget(formatOnSaveBox);
    }
    if (formatOnSaveBox) {
        // Without the blocker, setting the box from code would call the handler as if the user had
        // clicked.
        const QSignalBlocker quiet(formatOnSaveBox);
        formatOnSaveBox->setChecked(checked);
    }
}

bool IndentHandler::servesDocument(const QString &documentName) const
{
    // The chooser's position is also the index into both definition lists; an empty chooser gives
    // -1.
    const int current = indenterSelectionCombobox ? indenterSelectionCombobox->currentIndex() : -1;
    if (current < 0 || current >= definitionFileNames.size())
        return false;
    const QString fileName = QFileInfo(documentName).fileName();
    if (FileTypes::matches(fileName, definitionFileTypes.value(current)))
        return true;
    // Second chance: the file types do not match, but with choosing by type switched on, the
    // indenter remembered for this type is the current one.
    const QString key = FileTypes::typeKey(fileName);
    return chooseByFileTypeBox && chooseByFileTypeBox->isChecked() && !key.isEmpty()
        && documentHost.recallIndenter
        && documentHost.recallIndenter(key) == definitionFileNames.at(current);
}
