/*
 * Checks how a Windows colour value is converted, which colour each palette role receives, and how
 * a dark palette is put on and taken off again. Both apply tests work in pairs: a call with
 * colours, then one with std::nullopt, after which the values noted at the start must be back. One
 * pair covers a single window with its menu and dialog, the other the application, whose style and
 * palette are shared by the whole process.
 */
#include "DarkPalette.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QStyle>
#include <QtTest>

class tst_DarkPalette : public QObject {
    Q_OBJECT

private:
    // Five reds, four greens and three blues fill the fields by position. The tests compare with
    // the fields by name, so what counts is that no two values are alike.
    static DarkModeColors colors()
    {
        // Each colour its own, so that a role taken from the wrong one shows.
        return DarkModeColors { QColor(0x10, 0, 0), QColor(0x20, 0, 0), QColor(0x30, 0, 0),
            QColor(0x40, 0, 0), QColor(0x50, 0, 0), QColor(0, 0x10, 0), QColor(0, 0x20, 0),
            QColor(0, 0x30, 0), QColor(0, 0x40, 0), QColor(0, 0, 0x10), QColor(0, 0, 0x20),
            QColor(0, 0, 0x30) };
    }

private slots:
    void fromColorRef_data()
    {
        QTest::addColumn<uint>("colorRef");
        QTest::addColumn<QColor>("color");
        // Windows keeps red in the lowest byte.
        QTest::newRow("red") << 0x0000b0u << QColor(0xb0, 0, 0);
        // 0xb00000 has 0xb0 in its third byte, which is blue; read in the order of QRgb it would
        // come out red.
        QTest::newRow("blue") << 0xb00000u << QColor(0, 0, 0xb0);
        QTest::newRow("yellow link") << 0x00ffffu << QColor(0xff, 0xff, 0);
        // From the lowest byte up this is red 0x22, green 0x21 and blue 0x20; the 0x01 on top must
        // not end up as alpha.
        QTest::newRow("high byte ignored") << 0x01202122u << QColor(0x22, 0x21, 0x20);
    }

    void fromColorRef()
    {
        QFETCH(uint, colorRef);
        QFETCH(QColor, color);
        QCOMPARE(DarkPalette::fromColorRef(colorRef), color);
    }

    void roles_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("color");
        const DarkModeColors c = colors();
        QTest::newRow("window") << int(QPalette::Active) << int(QPalette::Window) << c.background;
        QTest::newRow("window text")
            << int(QPalette::Active) << int(QPalette::WindowText) << c.text;
        // Asks for the inactive group, so the colours have to reach windows without the focus too.
        QTest::newRow("field") << int(QPalette::Inactive) << int(QPalette::Base)
                               << c.softerBackground;
        QTest::newRow("button") << int(QPalette::Active) << int(QPalette::Button)
                                << c.softerBackground;
        QTest::newRow("button text")
            << int(QPalette::Active) << int(QPalette::ButtonText) << c.text;
        QTest::newRow("link") << int(QPalette::Active) << int(QPalette::Link) << c.linkText;
        QTest::newRow("selection")
            << int(QPalette::Active) << int(QPalette::Highlight) << c.hotBackground;
        QTest::newRow("disabled text")
            << int(QPalette::Disabled) << int(QPalette::Text) << c.disabledText;
        QTest::newRow("disabled button text")
            << int(QPalette::Disabled) << int(QPalette::ButtonText) << c.disabledText;
    }

    void roles()
    {
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, color);
        const QPalette palette = DarkPalette::palette(colors());
        QCOMPARE(palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), color);
    }

    void windowMenusAndDialogsFollow()
    {
        QWidget window;
        // A menu and a dialog are windows of their own, to which Qt hands a parent's palette only
        // under Qt::WA_WindowPropagation, so each is checked beside its parent.
        auto *menu = new QMenu(&window);
        auto *dialog = new QDialog(&window);
        // Read before the change, as the light colour depends on the platform and its theme.
        const QColor light = window.palette().color(QPalette::Window);
        DarkPalette::apply(&window, colors(), false);
        for (QWidget *widget : std::initializer_list<QWidget *> { &window, menu, dialog })
            QCOMPARE(widget->palette().color(QPalette::Window), colors().background);
        DarkPalette::apply(&window, std::nullopt, false);
        for (QWidget *widget : std::initializer_list<QWidget *> { &window, menu, dialog })
            QCOMPARE(widget->palette().color(QPalette::Window), light);
    }

    void wholeApplicationAndBack()
    {
        const QString styleName = QApplication::style()->name();
        const QColor light = QApplication::palette().color(QPalette::Window);
        DarkPalette::apply(nullptr, colors(), true);
        // With true as the last argument the style changes along with the palette.
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), colors().background);
        // A window made afterwards is dark as well.
        QWidget later;
        QCOMPARE(later.palette().color(QPalette::Window), colors().background);
        DarkPalette::apply(nullptr, std::nullopt, true);
        QCOMPARE(QApplication::style()->name(), styleName);
        QCOMPARE(QApplication::palette().color(QPalette::Window), light);
    }
};

QTEST_MAIN(tst_DarkPalette)
#include "tst_DarkPalette.moc"
