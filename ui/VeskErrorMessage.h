#pragma once

#include <QErrorMessage>
#include <QStringList>

class QCheckBox;

// The one dialog through which problems reach the user. Every message carries a
// title, and a text seen before is shown again only while "Show this message
// again" is checked.
class VeskErrorMessage : public QErrorMessage {
    Q_OBJECT

public:
    explicit VeskErrorMessage(QWidget *parent = nullptr);
    ~VeskErrorMessage() override;

    void showMessage(const QString &title, const QString &message);

    static constexpr int reportLinesShown = 20;

private:
    void placeOverOwnWindow();

    QCheckBox *showAgainCheckBox = nullptr;
    QStringList shownMessages;
};
