/*
 * Runs a probe program in a process of its own and judges the plugin by what the probe prints and
 * what is left on disk. The test lays out an application directory in a temporary place, with the
 * probe, the plugin's folders and a fixture indenter, and passes the probe the plugin file and the
 * configuration directory.
 */
#include "PluginTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A process without a GUI application object loads the plugin: the plugin
// makes its own, with the window, and takes both down at detach.
class tst_PluginAttach : public QObject {
    Q_OBJECT

private slots:
    void processWithoutApplicationObject();
};

void tst_PluginAttach::processWithoutApplicationObject()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString application = root.filePath(QStringLiteral("app"));
    const QString probe = application + QStringLiteral("/quenfold_attach_probe");
    // Comes before the copying of the probe, because it also creates the application directory and
    // QFile::copy does not create directories.
    QVERIFY(QDir().mkpath(application + QStringLiteral("/plugins/vesk/config")));
    QVERIFY(PluginTestSupport::copyFixtures(
        { QStringLiteral("fake") }, application + QStringLiteral("/plugins/vesk/indenters")));
    QVERIFY(QFile::copy(QStringLiteral(QUENFOLD_ATTACH_PROBE), probe));
    const QString configDirectory = application + QStringLiteral("/plugins/Config");

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child show its window without a display. The rest of the
    // environment is inherited.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(probe, { QStringLiteral(QUENFOLD_PLUGIN_FILE), configDirectory });
    // Waits up to two minutes, and also fails if the probe could not be started.
    QVERIFY(process.waitForFinished(120000));
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    // Checked before the exit code, which means nothing after a crash.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(process.exitCode() == 0, (output + errors).constData());

    QCOMPARE(output,
        QByteArray("qt loaded before attach: no\n"
                   "application object after attach: yes\n"
                   "formatted: > int x;\n"
                   "window check mark: set\n"
                   "application object after detach: no\n"));
    // The window was shown, so its place is kept beside the two values.
    const QByteArray ini
        = PluginTestSupport::readFile(configDirectory + QStringLiteral("/Quenfold.ini"));
    // Positions may be negative, sizes may not.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[Quenfold\\]\r\nValue1=200\r\nValue2=200\r\n"
                                               "WindowLeft=-?\\d+\r\nWindowTop=-?\\d+\r\n"
                                               "WindowWidth=\\d+\r\nWindowHeight=\\d+\r\n$"))
                 .match(QString::fromLatin1(ini))
                 .hasMatch(),
        ini.constData());
    // The window's destructor ran; no parameter was changed, so none was stored.
    QVERIFY(
        !QFileInfo::exists(application + QStringLiteral("/plugins/vesk/config/fakeindent.cfg")));
}

// Only a core application is made here, as the windows live in the child process.
QTEST_GUILESS_MAIN(tst_PluginAttach)
#include "tst_PluginAttach.moc"
