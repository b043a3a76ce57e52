#include "VeskErrorMessage.h"

#include "WindowPlacement.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QTextEdit>

Q_LOGGING_CATEGORY(lcReport, "quenfold.report", QtWarningMsg)

VeskErrorMessage::VeskErrorMessage(QWidget *parent) : QErrorMessage(parent)
{
    showAgainCheckBox = findChild<QCheckBox *>();
    setWindowModality(Qt::ApplicationModal);
    if (showAgainCheckBox)
        showAgainCheckBox->setText(tr("Show this message again"));
    // An indenter's report runs to many lines; about 20 of them show unscrolled.
    if (auto *messageView = findChild<QTextEdit *>()) {
        const QFontMetrics metrics(messageView->font());
        messageView->setMinimumSize(
            metrics.averageCharWidth() * 90, metrics.lineSpacing() * reportLinesShown + 12);
    }
}

void VeskErrorMessage::placeOverOwnWindow()
{
    // Over the window the report belongs to: the parameter window while it is
    // shown, else the host's editor window, from which the run was started.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect anchor = owner && owner->isVisible() ? owner->frameGeometry()
                                               : WindowPlacement::hostGeometry(owner);
    if (anchor.isEmpty())
        return;
    const QRect placed = WindowPlacement::centredOver(sizeHint().expandedTo(size()), anchor,
        WindowPlacement::availableScreenGeometry(anchor.center()));
    resize(placed.size());
    move(placed.topLeft());
}

VeskErrorMessage::~VeskErrorMessage() = default;

void VeskErrorMessage::showMessage(const QString &title, const QString &message)
{
    // Headless runs have no one to read the dialog; the log carries the report.
    qCWarning(lcReport).noquote() << title + QStringLiteral(": ") + message;

    const bool showAgain = showAgainCheckBox ? showAgainCheckBox->isChecked() : true;
    setWindowTitle(title);
    if (!isVisible())
        placeOverOwnWindow();

    if (!shownMessages.contains(message)) {
        shownMessages.append(message);
        if (showAgainCheckBox)
            showAgainCheckBox->setChecked(true);
        QErrorMessage::showMessage(message);
    } else if (showAgain) {
        QErrorMessage::showMessage(message);
    }
}
