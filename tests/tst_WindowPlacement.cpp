/*
 * Checks the rectangle arithmetic of WindowPlacement against tables, and the size and position of
 * a VeskErrorMessage that is really shown. The table tests run once per row of their _data slot
 * and get their screens as constants, so the monitors of the machine don't matter. The two dialog
 * tests open windows and so depend on the platform's fonts and window handling.
 */
#include "VeskErrorMessage.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTextEdit>

class tst_WindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void restoredGeometry_data();
    void restoredGeometry();
    void besideHost_data();
    void besideHost();
    void reportDialogShowsTwentyLines();
    void reportDialogOverItsWindow();
};

namespace {
// The left screen ends at x = -1, where the main one begins at 0, so negative x values are valid
// positions here.
const QRect leftScreen(-1920, 0, 1920, 1080);
const QRect mainScreen(0, 0, 1600, 900);
} // namespace

void tst_WindowPlacement::restoredGeometry_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("on the screen") << QRect(100, 50, 500, 700) << QRect(100, 50, 500, 700);
    QTest::newRow("on a screen left of the main one")
        << QRect(-1000, 100, 500, 700) << QRect(-1000, 100, 500, 700);
    QTest::newRow("screen gone") << QRect(4000, 100, 500, 700) << QRect();
    // The body would still reach down to y = 399 on the main screen, but a window whose title bar
    // is out of reach is refused.
    QTest::newRow("title bar above the screens") << QRect(100, -300, 500, 700) << QRect();
    QTest::newRow("taller than the screen: shrunk")
        << QRect(100, 50, 500, 2000) << QRect(100, 0, 500, 900);
    // 1400 + 500 is 300 past the right edge at 1600, so x becomes 1100 and the size stays.
    QTest::newRow("hanging off the right: moved in")
        << QRect(1400, 50, 500, 700) << QRect(1100, 50, 500, 700);
    QTest::newRow("nothing stored") << QRect(0, 0, 0, 0) << QRect();
}

void tst_WindowPlacement::restoredGeometry()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::restoredGeometry(stored, { leftScreen, mainScreen }), expected);
}

void tst_WindowPlacement::besideHost_data()
{
    QTest::addColumn<QRect>("host");
    QTest::addColumn<QRect>("expected");

    // The host ends at x = 1300 and the window at 755 + 520 = 1275, just inside it. The top of 140
    // is the lowest that fits, 900 - 760.
    QTest::newRow("over the host's right part")
        << QRect(100, 100, 1200, 750) << QRect(755, 140, 520, 760);
    QTest::newRow("host at the right edge: kept on screen")
        << QRect(1000, 0, 1200, 900) << QRect(1080, 80, 520, 760);
    // A null host rectangle means the middle of the screen: (1600 - 520) / 2 = 540 and (900 - 760)
    // / 2 = 70.
    QTest::newRow("no host: centred") << QRect() << QRect(540, 70, 520, 760);
}

void tst_WindowPlacement::besideHost()
{
    QFETCH(QRect, host);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::besideHost(WindowPlacement::parameterWindowSize, host, mainScreen),
        expected);
}

void tst_WindowPlacement::reportDialogShowsTwentyLines()
{
    VeskErrorMessage dialog;
    QString output;
    for (int i = 1; i <= 20; ++i)
        output += QStringLiteral("line %1<br>").arg(i);
    dialog.showMessage(QStringLiteral("Indenter returned error"), output);
    auto *view = dialog.findChild<QTextEdit *>();
    QVERIFY(view);
    QTRY_VERIFY(dialog.isVisible());
    // toPlainText() gives line breaks as '\n', so the count shows that <br> was read as markup and
    // not printed as text.
    QCOMPARE(view->document()->toPlainText().count(QLatin1Char('\n')), 20);
    const QFontMetrics metrics(view->font());
    QVERIFY2(view->viewport()->height() >= metrics.lineSpacing() * 20,
        qPrintable(QString::number(view->viewport()->height())));
}

void tst_WindowPlacement::reportDialogOverItsWindow()
{
    QWidget window;
    window.setGeometry(300, 150, 700, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created with new because the window, as its parent, deletes it.
    auto *dialog = new VeskErrorMessage(&window);
    dialog->showMessage(QStringLiteral("Title"), QStringLiteral("text"));
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY2(window.frameGeometry().contains(dialog->frameGeometry().center()),
        qPrintable(QStringLiteral("%1,%2").arg(dialog->x()).arg(dialog->y())));
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
