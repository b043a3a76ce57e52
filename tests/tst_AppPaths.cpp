/*
 * Checks how the application, settings and temporary directories are chosen, by building small
 * directory trees under a throw-away root and comparing the resolved paths. Most tests hand the
 * application folder, the APPDATA value and the temp root straight to AppPaths::resolve, so they
 * neither depend on the real environment nor affect one another. The last test goes through the
 * process-wide accessors, which keep their first answer. It must therefore set the environment
 * before the first accessor call, and no earlier test may use an accessor.
 */
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class tst_AppPaths : public QObject {
    Q_OBJECT

private:
    // A failed QVERIFY leaves just this helper: the test is marked as failed, but its caller goes
    // on. The file is closed on return, so its content is on disk for the code under test.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        // Opening a file for writing does not create its directories, so they are made first.
        // Tests use this to create a "config" folder merely by writing a file into it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened gives the same empty result as an empty one, so compare against
    // non-empty content to prove that a file exists.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void layout_data()
    {
        // The values of a row are matched to these columns by position and type, so a new column
        // needs a value at the same place in each row.
        QTest::addColumn<QString>("appDirSuffix");
        QTest::addColumn<QString>("configEntry"); // "", "dir" or "file"
        QTest::addColumn<QString>("appData");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("settings"); // relative to root, "~" marks the root itself

        QTest::newRow("portable") << "/app"
                                  << "dir"
                                  << "" << true << "~/app/plugins/vesk/config";
        QTest::newRow("portable, trailing slashes") << "/app///"
                                                    << "dir"
                                                    << "" << true << "~/app/plugins/vesk/config";
        // Existence alone decides: an entry named "config" selects portable mode even if it is no
        // directory, and the settings path still names it.
        QTest::newRow("plain file named config selects portable")
            << "/app"
            << "file"
            << "" << true << "~/app/plugins/vesk/config";
        QTest::newRow("installed with APPDATA") << "/app"
                                                << ""
                                                << "~/roaming" << false << "~/roaming/Quenfold";
        QTest::newRow("installed, APPDATA trailing separators")
            << "/app"
            << ""
            << "~/roaming//" << false << "~/roaming/Quenfold";
    }

    void layout()
    {
        QFETCH(QString, appDirSuffix);
        QFETCH(QString, configEntry);
        QFETCH(QString, appData);
        QFETCH(bool, portable);
        QFETCH(QString, settings);

        QTemporaryDir root;
        // The data folder is found relative to the application folder. It has to exist with its
        // "config" entry before resolve() runs, since the mode is read from the disk.
        const QString base = root.path() + QStringLiteral("/app/plugins/vesk");
        QDir().mkpath(base);
        if (configEntry == QLatin1String("dir"))
            QDir().mkpath(base + QStringLiteral("/config"));
        else if (configEntry == QLatin1String("file"))
            writeFile(base + QStringLiteral("/config"), "not a directory");

        // The replacement works on a copy because replace() changes the string it is called on. An
        // empty value stays empty and so still stands for an unset APPDATA.
        const QString resolvedAppData = QString(appData).replace(QLatin1Char('~'), root.path());
        // The trailing slash is deliberate: "systemp/" must still give "systemp/Quenfold" with a
        // single separator.
        const QString systemTemp = root.path() + QStringLiteral("/systemp/");
        QDir().mkpath(systemTemp);

        const AppPathValues values
            = AppPaths::resolve(root.path() + appDirSuffix, resolvedAppData, systemTemp);
        QCOMPARE(values.portable, portable);
        QCOMPARE(
            values.settingsDirectory, QString(settings).replace(QLatin1Char('~'), root.path()));
        QCOMPARE(values.globalFilesDirectory, base);
        QCOMPARE(values.indentersDirectory, base + QStringLiteral("/indenters"));
        QVERIFY(!QFileInfo::exists(values.indentersDirectory)); // never created
        // Portable mode keeps its temporary files in the data folder; installed mode uses a folder
        // of its own below the given temp root.
        const QString expectedTemp = portable ? base + QStringLiteral("/temp")
                                              : root.path() + QStringLiteral("/systemp/Quenfold");
        QCOMPARE(values.tempDirectory, expectedTemp);
        QVERIFY(QFileInfo(values.tempDirectory).isDir());
        // In the "file" row the settings path is a plain file, so it cannot be a directory there.
        if (configEntry != QLatin1String("file"))
            QVERIFY(QFileInfo(values.settingsDirectory).isDir());
        // Names are appended with a leading slash, as in the comparisons above, so a path that
        // ended in one would give a double separator.
        for (const QString &path : { values.settingsDirectory, values.globalFilesDirectory,
                 values.indentersDirectory, values.tempDirectory })
            QVERIFY2(!path.endsWith(QLatin1Char('/')), qPrintable(path));
    }

    void dataFolder_data()
    {
        QTest::addColumn<bool>("beside"); // app/plugins/vesk exists
        QTest::addColumn<bool>("inside"); // app/plugins/Quenfold_NPP/vesk exists
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the plugin folder, as before")
            << true << false << "/app/plugins/vesk";
        QTest::newRow("both: the one beside wins") << true << true << "/app/plugins/vesk";
        QTest::newRow("only inside the plugin folder")
            << false << true << "/app/plugins/Quenfold_NPP/vesk";
        // With no data folder at all the place beside the plugin folder is still the answer, so
        // the result is never empty.
        QTest::newRow("neither") << false << false << "/app/plugins/vesk";
    }

    void dataFolder()
    {
        QFETCH(bool, beside);
        QFETCH(bool, inside);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString pluginFolder = root.path() + QStringLiteral("/app/plugins/Quenfold_NPP");
        QDir().mkpath(pluginFolder);
        if (beside)
            QDir().mkpath(root.path() + QStringLiteral("/app/plugins/vesk"));
        // Only the inner folder gets a "config" entry. When both folders exist, the outer one wins
        // and has none, so the result is installed mode.
        if (inside)
            QDir().mkpath(pluginFolder + QStringLiteral("/vesk/config"));
        // Application and plugin folder are passed with a trailing slash, which must not show in
        // the results. The fourth argument, the user's configuration directory, stays empty
        // because APPDATA is given.
        const AppPathValues values = AppPaths::resolve(root.path() + QStringLiteral("/app/"),
            root.path() + QStringLiteral("/roam"), root.path(), QString(), pluginFolder + u'/');
        QCOMPARE(values.globalFilesDirectory, root.path() + expected);
        QCOMPARE(values.indentersDirectory, root.path() + expected + QStringLiteral("/indenters"));
        // The data folder's own "config" selects portable mode wherever it lies.
        QCOMPARE(values.portable, inside && !beside);
    }

    void appDataWithBackslashes()
    {
        QTemporaryDir root;
        // Turned into "/" on every platform, not only where they are native.
        const QString appData
            = QString(root.path() + QStringLiteral("/roam")).replace(u'/', u'\\') + u'\\';
        // For a root of "/tmp/x" the value passed is "\tmp\x\roam\", and the expected result is
        // "/tmp/x/roam/Quenfold": separators turned and the last one dropped.
        const AppPathValues values = AppPaths::resolve(root.path(), appData, root.path());
        QCOMPARE(values.settingsDirectory, root.path() + QStringLiteral("/roam/Quenfold"));
    }

    void unsetAppDataUsesUserConfigDirectory()
    {
        QTemporaryDir root;
        const QString config = root.path() + QStringLiteral("/xdg");
        // The null string stands for an unset APPDATA, so the configuration directory in the
        // fourth argument takes its place.
        const AppPathValues values = AppPaths::resolve(root.path(), QString(), root.path(), config);
        QCOMPARE(values.settingsDirectory, config + QStringLiteral("/Quenfold"));
        // A set APPDATA always wins.
        const AppPathValues explicitValues = AppPaths::resolve(
            root.path(), root.path() + QStringLiteral("/ad"), root.path(), config);
        QCOMPARE(explicitValues.settingsDirectory, root.path() + QStringLiteral("/ad/Quenfold"));
    }

    void seedFileCopiedOnceInInstalledMode()
    {
        QTemporaryDir root;
        const QString base = root.path() + QStringLiteral("/plugins/vesk");
        // The data folder has no "config" here (that would mean portable mode), so
        // there is nothing to copy; an existing user copy must survive untouched.
        const QString appData = root.path() + QStringLiteral("/roam");
        const QString userSeed
            = appData + QStringLiteral("/Quenfold/VeskSyntaxHighlightConfig.ini");
        // Writing the file also creates the settings directory, so resolve() meets a user who has
        // run the program before.
        writeFile(userSeed, "user's own");
        const AppPathValues values = AppPaths::resolve(root.path(), appData, root.path());
        QCOMPARE(values.portable, false);
        QCOMPARE(readFile(userSeed), QByteArray("user's own"));
        // A "config" folder created here would turn the next start into portable mode.
        QVERIFY(!QFileInfo::exists(base + QStringLiteral("/config")));
    }

    void noSeedCopyInPortableMode()
    {
        QTemporaryDir root;
        const QString base = root.path() + QStringLiteral("/plugins/vesk");
        writeFile(base + QStringLiteral("/config/VeskSyntaxHighlightConfig.ini"), "seed");
        const QString appData = root.path() + QStringLiteral("/roam");
        const AppPathValues values = AppPaths::resolve(root.path(), appData, root.path());
        QVERIFY(values.portable);
        // Portable mode must leave nothing in the user's profile, not even an empty folder.
        QVERIFY(!QFileInfo::exists(appData));
    }

#ifndef Q_OS_WIN
    void tempFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("plant"); // what was left at root/Quenfold before
        QTest::addColumn<bool>("usesOwn");
        QTest::newRow("nothing there") << "" << true;
        QTest::newRow("private directory") << "private" << true;
        QTest::newRow("group and world writable, closed") << "open" << true;
        QTest::newRow("symbolic link, replaced") << "link" << true;
        // A plain file is not removed to make room; the settings directory's own "temp" folder is
        // used instead.
        QTest::newRow("plain file") << "file" << false;
    }

    void tempFolderIsPrivate()
    {
        QFETCH(QString, plant);
        QFETCH(bool, usesOwn);
        QTemporaryDir root;
        const QString tempRoot = root.path() + QStringLiteral("/runtime");
        const QString own = tempRoot + QStringLiteral("/Quenfold");
        const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
        // This file lies behind the symbolic link of the "link" row. It must survive, which shows
        // that the link itself was replaced and its target left alone.
        writeFile(elsewhere + QStringLiteral("/planted"), "x");
        QDir().mkpath(tempRoot);
        if (plant == QLatin1String("private")) {
            QDir().mkpath(own);
            ::chmod(QFile::encodeName(own).constData(), 0700);
        } else if (plant == QLatin1String("open")) {
            // mkpath() applies the process's umask, so the mode is set explicitly afterwards. 0777
            // has to be narrowed by resolve() for the check below to pass.
            QDir().mkpath(own);
            ::chmod(QFile::encodeName(own).constData(), 0777);
        } else if (plant == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere, own));
        } else if (plant == QLatin1String("file")) {
            writeFile(own, "x");
        }
        const QString appData = root.path() + QStringLiteral("/roam");
        const AppPathValues values = AppPaths::resolve(root.path(), appData, tempRoot);
        QCOMPARE(values.tempDirectory,
            usesOwn ? own : values.settingsDirectory + QStringLiteral("/temp"));
        // lstat() describes the entry itself. With stat() a symbolic link to a directory would
        // pass as a directory.
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(values.tempDirectory).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        // The mask picks the rights of group and others: 0700 leaves 0, while 0755 would leave
        // 055.
        QCOMPARE(info.st_mode & 0077, 0u);
        QVERIFY(QFile::exists(elsewhere + QStringLiteral("/planted")));
    }

    void privateTempRoot_data()
    {
        // "-" leaves the path empty, while "gone" names a folder that is not there; both must fall
        // back to the cache folder.
        QTest::addColumn<QString>("runtime"); // relative to the root; "-" unset
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("private runtime folder") << "run" << 0700 << true;
        QTest::newRow("no runtime folder") << "-" << 0 << false;
        QTest::newRow("runtime folder others may write") << "run" << 0777 << false;
        QTest::newRow("runtime folder others may read") << "run" << 0755 << false;
        QTest::newRow("runtime folder missing") << "gone" << 0 << false;
        QTest::newRow("link to a private folder") << "link" << 0700 << false;
    }

    // The shared system temp folder is never chosen: tools read files planted above it.
    void privateTempRoot()
    {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, usesRuntime);
        QTemporaryDir root;
        const QString cache = root.path() + QStringLiteral("/cache");
        QString runtimeDirectory;
        if (runtime != u"-")
            runtimeDirectory = root.path() + u'/' + runtime;
        if (runtime == u"run") {
            QDir().mkpath(runtimeDirectory);
            ::chmod(QFile::encodeName(runtimeDirectory).constData(), mode_t(mode));
        } else if (runtime == u"link") {
            const QString target = root.path() + QStringLiteral("/target");
            QDir().mkpath(target);
            ::chmod(QFile::encodeName(target).constData(), mode_t(mode));
            // The target has the mode of the row, 0700, so the refusal comes from the link and not
            // from its rights.
            QVERIFY(QFile::link(target, runtimeDirectory));
        }
        // The cache path is passed with a trailing slash and expected back without it.
        QCOMPARE(AppPaths::privateTempRoot(runtimeDirectory, cache + u'/'),
            usesRuntime ? runtimeDirectory : cache);
    }
#endif

    void accessorsResolveOnce()
    {
        // The process-wide values come from the application directory on first use;
        // keep the installed-mode directories inside a throw-away tree.
        QTemporaryDir root;
        // These variables must be set before the first accessor call, because that call fixes the
        // values for the rest of the process. The root serves as APPDATA and as runtime folder;
        // QTemporaryDir creates it for its owner alone, so it qualifies as private.
        qputenv("APPDATA", QFile::encodeName(root.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path()));
        // Not the system's temp folder, which every user shares.
        QTemporaryDir systemTemp;
        qputenv("TMPDIR", QFile::encodeName(systemTemp.path()));
        const QString settings = AppPaths::settingsDirectory();
        QCOMPARE(AppPaths::tempDirectory(), root.path() + QStringLiteral("/Quenfold"));
        // The shared temp folder is not merely passed over in the result: nothing may be created
        // in it either.
        QVERIFY(QDir(systemTemp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        QCOMPARE(AppPaths::settingsDirectory(), settings);
        QCOMPARE(AppPaths::globalFilesDirectory(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk"));
        QCOMPARE(AppPaths::indentersDirectory(),
            AppPaths::globalFilesDirectory() + QStringLiteral("/indenters"));

        // Resolved once: a later change of the environment and a directory deleted
        // meanwhile change nothing, and nothing is created again.
        QTemporaryDir other;
        // From here on the environment names another tree. If an accessor looked again, its answer
        // would move there or something would appear in it.
        qputenv("APPDATA", QFile::encodeName(other.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
        const QString temp = AppPaths::tempDirectory();
        QVERIFY2(settings.startsWith(root.path() + u'/'), qPrintable(settings));
        // Removing the directory tests the second half: the accessors below must return the old
        // path without creating it anew.
        QVERIFY(QDir(settings).removeRecursively());
        QCOMPARE(AppPaths::settingsDirectory(), settings);
        QCOMPARE(AppPaths::tempDirectory(), temp);
        QCOMPARE(AppPaths::globalFilesDirectory(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/vesk"));
        QCOMPARE(AppPaths::indentersDirectory(),
            AppPaths::globalFilesDirectory() + QStringLiteral("/indenters"));
        QVERIFY(!QFileInfo::exists(settings));
        QVERIFY(QDir(other.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
};

// No GUI is needed, but a QCoreApplication is, since the data folder is derived from
// applicationDirPath().
QTEST_GUILESS_MAIN(tst_AppPaths)
#include "tst_AppPaths.moc"
