#include "VeskErrorMessage.h"

#include <QCheckBox>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReport, "quenfold.report", QtWarningMsg)

VeskErrorMessage::VeskErrorMessage(QWidget *parent)
    : QErrorMessage(parent)
{
    showAgainCheckBox = findChild<QCheckBox *>();
    setWindowModality(Qt::ApplicationModal);
    if (showAgainCheckBox)
        showAgainCheckBox->setText(tr("Show this message again"));
}

VeskErrorMessage::~VeskErrorMessage() = default;

void VeskErrorMessage::showMessage(const QString &title, const QString &message)
{
    // Headless runs have no one to read the dialog; the log carries the report.
    qCWarning(lcReport).noquote() << title + QStringLiteral(": ") + message;

    const bool showAgain = showAgainCheckBox ? showAgainCheckBox->isChecked() : true;
    setWindowTitle(title);

    if (!shownMessages.contains(message)) {
        shownMessages.append(message);
        if (showAgainCheckBox)
            showAgainCheckBox->setChecked(true);
        QErrorMessage::showMessage(message);
    } else if (showAgain) {
        QErrorMessage::showMessage(message);
    }
}
