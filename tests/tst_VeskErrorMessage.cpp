#include "TestSupport.h"
#include "VeskErrorMessage.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QtTest>

class tst_VeskErrorMessage : public QObject {
    Q_OBJECT

private:
    // What the base dialog has on screen right now.
    static QString shownText(VeskErrorMessage &dialog)
    {
        const auto *edit = dialog.findChild<QTextEdit *>();
        return edit ? edit->toPlainText() : QString();
    }

private slots:
    void repeatRule()
    {
        ReportRecorder recorder;
        VeskErrorMessage dialog;
        auto *box = dialog.findChild<QCheckBox *>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Show this message again"));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);

        // First show: shown at once, with its title, box checked.
        dialog.showMessage(QStringLiteral("First"), QStringLiteral("alpha"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("First"));
        QCOMPARE(shownText(dialog), QStringLiteral("alpha"));
        QVERIFY(box->isChecked());
        dialog.accept();

        // A repeat while the box is checked is shown again, under the new title.
        dialog.showMessage(QStringLiteral("Again"), QStringLiteral("alpha"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Again"));

        // Cleared box: the repeat is swallowed, but the title still changes.
        box->setChecked(false);
        dialog.hide();
        dialog.showMessage(QStringLiteral("Silenced"), QStringLiteral("alpha"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Silenced"));

        // A text differing only in case is new: shown, and the box is checked again.
        dialog.showMessage(QStringLiteral("Case"), QStringLiteral("ALPHA"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(shownText(dialog), QStringLiteral("ALPHA"));
        QVERIFY(box->isChecked());

        // Every call is logged, suppressed or not.
        QCOMPARE(recorder.reports(),
            QStringList({ QStringLiteral("First: alpha"), QStringLiteral("Again: alpha"),
                QStringLiteral("Silenced: alpha"), QStringLiteral("Case: ALPHA") }));
    }

    void secondMessageIsQueuedButRetitles()
    {
        VeskErrorMessage dialog;
        dialog.showMessage(QStringLiteral("One"), QStringLiteral("first text"));
        dialog.showMessage(QStringLiteral("Two"), QStringLiteral("second text"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Two"));
        QCOMPARE(shownText(dialog), QStringLiteral("first text"));
        dialog.accept(); // the queued one follows
        QTRY_COMPARE(shownText(dialog), QStringLiteral("second text"));
    }
};

QTEST_MAIN(tst_VeskErrorMessage)
#include "tst_VeskErrorMessage.moc"
