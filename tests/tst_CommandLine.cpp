/*
 * Checks how CommandLine turns an indenter's values into one command line, and how it reads an
 * interpreter from the start of a script file. The build rows start from one common set of values,
 * change a few of them and compare the whole line, blanks included. Another test passes built
 * lines to QProcess::splitCommand, to see that quoted paths stay single arguments. No process is
 * started and no file is read: the inputs are strings and byte arrays in the test itself.
 */
#include "CommandLine.h"

#include <QProcess>
#include <QtTest>

// QTest keeps row values as QVariant, so the type is made known to the meta-type system here, at
// global scope and before the first addColumn that uses it.
Q_DECLARE_METATYPE(CommandLineValues)

namespace {

const QString program = QStringLiteral("\"/opt/indenters/tool\"");
// The blank in the folder name makes a configuration path without quotes fall apart in
// splitsIntoArguments.
const QString temp = QStringLiteral("/tmp/quenfold temp");

// The defaults give a file argument, an output option and parameters on the line. parameterString
// and outputFileParameter end in a blank of their own, which build keeps in addition to the blank
// it puts before each part.
CommandLineValues fileValues()
{
    CommandLineValues v;
    v.indenterCallString = program;
    v.parameterString = QStringLiteral("-a -b ");
    v.inputFileName = QStringLiteral("in");
    v.outputFileParameter = QStringLiteral("-o ");
    v.outputFileName = QStringLiteral("out");
    v.parameterOrder = QStringLiteral("pio");
    return v;
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void standardInputRedirection_data()
    {
        QTest::addColumn<QString>("inputFileParameter");
        QTest::addColumn<bool>("redirects");
        QTest::newRow("less-than") << QStringLiteral("<") << true;
        QTest::newRow("less-than with blanks") << QStringLiteral("  <  ") << true;
        // Whitespace around the sign is ignored, so a tab and a line feed still leave "<". The
        // word stdin is compared exactly: a blank beside it or capital letters make it an ordinary
        // option.
        QTest::newRow("less-than with tab and line feed") << QStringLiteral("\t<\n") << true;
        QTest::newRow("stdin") << QStringLiteral("stdin") << true;
        QTest::newRow("stdin after a blank") << QStringLiteral(" stdin") << false;
        QTest::newRow("stdin before a blank") << QStringLiteral("stdin ") << false;
        QTest::newRow("STDIN") << QStringLiteral("STDIN") << false;
        QTest::newRow("double less-than") << QStringLiteral("<<") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("option") << QStringLiteral("--input=") << false;
    }
    void standardInputRedirection()
    {
        QFETCH(QString, inputFileParameter);
        QFETCH(bool, redirects);
        QCOMPARE(CommandLine::redirectsStandardInput(inputFileParameter), redirects);
    }

    void build_data()
    {
        QTest::addColumn<CommandLineValues>("values");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");

        // The three examples of how definitions call their indenters.
        QTest::newRow("file in, file out, options on the line")
            << fileValues() << QStringLiteral("cpp")
            << program + QStringLiteral(" -a -b  in.cpp -o out.cpp");
        {
            // Both streams are redirected outside the line, so neither file name appears and the
            // order makes no difference. The configuration option also replaces "-a -b ", though
            // parameterString is still set.
            CommandLineValues v = fileValues();
            v.configFilename = QStringLiteral("fmt.cfg");
            v.useCfgFileParameter = QStringLiteral("--options=");
            v.inputFileParameter = QStringLiteral("stdin");
            v.outputFileParameter = QStringLiteral("stdout");
            v.parameterOrder = QStringLiteral("ipo");
            QTest::newRow("standard input, standard output, configuration file")
                << v << QStringLiteral("cpp")
                << program + QStringLiteral(" --options=\"") + temp + QStringLiteral("/fmt.cfg\"");
        }
        {
            // The word none leaves out the configuration option, but the parameters don't come
            // back in its place. The output part is missing too, so only the input name remains.
            CommandLineValues v = fileValues();
            v.configFilename = QStringLiteral("fmt.cfg");
            v.useCfgFileParameter = QStringLiteral("none");
            v.outputFileParameter = QStringLiteral("none");
            v.outputFileName = QStringLiteral("in");
            QTest::newRow("rewritten in place, configuration found by the indenter")
                << v << QStringLiteral("cpp") << program + QStringLiteral(" in.cpp");
        }

        // Each part brings its leading blank, so the expected lines can be joined in any order
        // without separators.
        const QString in = QStringLiteral(" in.cpp");
        const QString out = QStringLiteral(" -o out.cpp");
        const QString parameters = QStringLiteral(" -a -b ");
        // Just ipo, pio and poi have orders of their own. The other texts, among them capital
        // letters, a leading blank and the empty string, give input, output, parameters.
        for (const auto &[order, parts] :
            { std::pair { QStringLiteral("ipo"), in + parameters + out },
                std::pair { QStringLiteral("pio"), parameters + in + out },
                std::pair { QStringLiteral("poi"), parameters + out + in },
                std::pair { QString(), in + out + parameters },
                std::pair { QStringLiteral("PIO"), in + out + parameters },
                std::pair { QStringLiteral("iop"), in + out + parameters },
                std::pair { QStringLiteral(" ipo"), in + out + parameters } }) {
            CommandLineValues v = fileValues();
            v.parameterOrder = order;
            QTest::newRow(qPrintable(QStringLiteral("order \"%1\"").arg(order)))
                << v << QStringLiteral("cpp") << program + parts;
        }

        // With no extension the dot is left out as well, so the names are plain "in" and "out".
        QTest::newRow("empty extension")
            << fileValues() << QString() << program + QStringLiteral(" -a -b  in -o out");
        {
            CommandLineValues v = fileValues();
            // A redirected input drops out of the line, while the parameters and the output part
            // stay.
            v.inputFileParameter = QStringLiteral(" < ");
            QTest::newRow("less-than with blanks redirects")
                << v << QStringLiteral("c") << program + QStringLiteral(" -a -b  -o out.c");
        }
        {
            CommandLineValues v = fileValues();
            // As this isn't a redirection, the text is put before the file name as it is, giving "
            // stdin" and "in.c" in one piece. The three blanks are the one ending the parameters,
            // the separator and the one in the option.
            v.inputFileParameter = QStringLiteral(" stdin");
            QTest::newRow("stdin after a blank is an option")
                << v << QStringLiteral("c")
                << program + QStringLiteral(" -a -b   stdinin.c -o out.c");
        }
        {
            CommandLineValues v = fileValues();
            // Nothing is added between the option and the name; a definition that needs a blank
            // there has to bring it, as "-o " does.
            v.inputFileParameter = QStringLiteral("--file=");
            v.outputFileParameter = QStringLiteral("stdout");
            QTest::newRow("stdout adds no output part")
                << v << QStringLiteral("c") << program + QStringLiteral(" -a -b  --file=in.c");
        }
        {
            CommandLineValues v = fileValues();
            v.outputFileParameter = QStringLiteral("none");
            QTest::newRow("none adds no output part")
                << v << QStringLiteral("c") << program + QStringLiteral(" -a -b  in.c");
        }
        {
            CommandLineValues v = fileValues();
            // The comparison is case-sensitive, so the text is joined to out.c like an option,
            // which gives Stdoutout.c.
            v.outputFileParameter = QStringLiteral("Stdout");
            QTest::newRow("Stdout is an option")
                << v << QStringLiteral("c") << program + QStringLiteral(" -a -b  in.c Stdoutout.c");
        }
        {
            CommandLineValues v = fileValues();
            // The configuration option counts only together with a configFilename; without one the
            // parameters are used.
            v.useCfgFileParameter = QStringLiteral("--options=");
            QTest::newRow("no configuration file: options on the line")
                << v << QStringLiteral("c") << program + QStringLiteral(" -a -b  in.c -o out.c");
        }
        {
            CommandLineValues v = fileValues();
            v.configFilename = QStringLiteral("fmt.cfg");
            // Only the lower-case none suppresses the option, so here the quoted path follows the
            // word directly.
            v.useCfgFileParameter = QStringLiteral("None");
            QTest::newRow("None is an option") << v << QStringLiteral("c")
                                               << program + QStringLiteral(" None\"") + temp
                    + QStringLiteral("/fmt.cfg\" in.c -o out.c");
        }
        {
            CommandLineValues v = fileValues();
            v.configFilename = QStringLiteral("fmt.cfg");
            // An empty option differs from none: the path is still passed, in quotes and without a
            // prefix.
            v.useCfgFileParameter = QString();
            QTest::newRow("empty configuration option: the bare quoted path")
                << v << QStringLiteral("c")
                << program + QStringLiteral(" \"") + temp
                    + QStringLiteral("/fmt.cfg\" in.c -o out.c");
        }
        {
            CommandLineValues v = fileValues();
            // The separator is written even when there are no parameters, hence two blanks in a
            // row.
            v.parameterString.clear();
            QTest::newRow("empty parameter string keeps its blank")
                << v << QStringLiteral("c") << program + QStringLiteral("  in.c -o out.c");
        }
    }
    void build()
    {
        QFETCH(CommandLineValues, values);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        // extensionSuffix turns "cpp" into ".cpp" and leaves an empty extension empty; build
        // itself appends the suffix unchanged to the names.
        QCOMPARE(
            CommandLine::build(values, CommandLine::extensionSuffix(extension), temp), expected);
    }

    // What the process facility makes of a built line: the quoted paths stay whole.
    void splitsIntoArguments()
    {
        CommandLineValues v = fileValues();
        v.indenterCallString = QStringLiteral("\"/opt/my indenters/tool\"");
        v.parameterString = QStringLiteral("-a\n-b\n");
        v.configFilename = QStringLiteral("my fmt.cfg");
        v.useCfgFileParameter = QStringLiteral("--options=");
        // In --options="/tmp/quenfold temp/my fmt.cfg" the quotes begin in the middle of the
        // argument. splitCommand removes them and keeps both halves together.
        const QStringList arguments
            = QProcess::splitCommand(CommandLine::build(v, QStringLiteral(".c"), temp));
        QCOMPARE(arguments,
            QStringList({ QStringLiteral("/opt/my indenters/tool"),
                QStringLiteral("--options=") + temp + QStringLiteral("/my fmt.cfg"),
                QStringLiteral("in.c"), QStringLiteral("-o"), QStringLiteral("out.c") }));

        // Without the configuration file the parameters return to the line. Their line feeds
        // separate arguments like blanks do, and mid(1, 2) skips the program to look at just these
        // two.
        v.configFilename.clear();
        QCOMPARE(
            QProcess::splitCommand(CommandLine::build(v, QStringLiteral(".c"), temp)).mid(1, 2),
            QStringList({ QStringLiteral("-a"), QStringLiteral("-b") }));
    }

    void interpreter_data()
    {
        QTest::addColumn<QByteArray>("startOfFile");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("interpreter"); // "-" for none

        // The interpreter is the text after the last slash with its options, so the folder from
        // the script is dropped and the program's bare name is left.
        QTest::newRow("php with an option")
            << QByteArray("#!/usr/local/bin/php -q\n<?php")
            << QStringLiteral("#!/usr/local/bin/php -q") << QStringLiteral("php -q");
        QTest::newRow("env") << QByteArray("#!/usr/bin/env php\n")
                             << QStringLiteral("#!/usr/bin/env php") << QStringLiteral("env php");
        QTest::newRow("sh with carriage return")
            << QByteArray("#!/bin/sh\r\necho") << QStringLiteral("#!/bin/sh")
            << QStringLiteral("sh");
        // With no slash there is nothing to cut off, so the result still contains the "#!" itself.
        QTest::newRow("no slash: the whole line")
            << QByteArray("#!php\n") << QStringLiteral("#!php") << QStringLiteral("#!php");
        QTest::newRow("bare #!") << QByteArray("#!") << QStringLiteral("#!")
                                 << QStringLiteral("#!");
        QTest::newRow("blank before the slash")
            << QByteArray("#! /bin/perl -w") << QStringLiteral("#! /bin/perl -w")
            << QStringLiteral("perl -w");
        QTest::newRow("no #!") << QByteArray("# !/bin/sh\n") << QStringLiteral("# !/bin/sh")
                               << QStringLiteral("-");
        // The line feed comes first, so the first line is empty and the "#!" below it doesn't
        // count.
        QTest::newRow("#! on the second line")
            << QByteArray("\n#!/bin/sh") << QString() << QStringLiteral("-");
        // The literal is split after \x7f because the E would otherwise be read as another hex
        // digit. There is no line end in it, so all 7 bytes come back, one character for each
        // byte.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01",
            7)
                                << QString::fromLatin1("\x7f"
                                                       "ELF\x02\x01\x01",
                                       7)
                                << QStringLiteral("-");
        QTest::newRow("empty") << QByteArray() << QString() << QStringLiteral("-");
        // Nothing follows the last slash, which gives no interpreter instead of an empty one.
        QTest::newRow("directory only")
            << QByteArray("#!/usr/bin/\n") << QStringLiteral("#!/usr/bin/") << QStringLiteral("-");

        // 2 + 1 + 60 + 1 + 6 = 70 characters: whole.
        const QByteArray shortDir(60, 'd');
        QTest::newRow("70 characters")
            << QByteArray("#!/" + shortDir + "/interp\n")
            << QString::fromLatin1("#!/" + shortDir + "/interp") << QStringLiteral("interp");
        // 2 + 1 + 70 + 1 = 74 characters before "perl": only its "p" is within 75.
        const QByteArray longDir(70, 'd');
        QTest::newRow("cut at 75 characters")
            << QByteArray("#!/" + longDir + "/perl\n")
            << QString::fromLatin1("#!/" + longDir + "/p") << QStringLiteral("p");
        // This line is exactly 75 characters long, so the carriage return is the 76th byte and
        // already lies beyond the limit. The result equals that of the row above.
        QTest::newRow("cut before the line end")
            << QByteArray("#!/" + longDir + "/p\r\n") << QString::fromLatin1("#!/" + longDir + "/p")
            << QStringLiteral("p");
        // The byte e4 alone is not valid UTF-8; read as Latin-1 it stays one character.
        QTest::newRow("Latin-1 bytes")
            << QByteArray("#!/opt/b\xe4r\n") << QString::fromLatin1("#!/opt/b\xe4r")
            << QString::fromLatin1("b\xe4r");
    }
    void interpreter()
    {
        QFETCH(QByteArray, startOfFile);
        QFETCH(QString, line);
        QFETCH(QString, interpreter);
        const QString first = CommandLine::firstLine(startOfFile);
        QCOMPARE(first, line);
        QVERIFY(first.size() <= CommandLine::firstLineLimit);
        const std::optional<QString> found = CommandLine::interpreterFromFirstLine(first);
        // The dash stands in for an empty optional, so a missing interpreter can be told from an
        // empty name.
        QCOMPARE(found.value_or(QStringLiteral("-")), interpreter);
    }

    void php_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("php");
        // Only the last suffix of the file name counts, in either case of letters. A dot in a
        // folder name or an earlier .php in the name doesn't make it a PHP file.
        QTest::newRow("php") << QStringLiteral("/i/tool.php") << true;
        QTest::newRow("PHP") << QStringLiteral("/i/tool.PHP") << true;
        QTest::newRow("php then sh") << QStringLiteral("/i/tool.php.sh") << false;
        QTest::newRow("named php") << QStringLiteral("/i/php") << false;
        QTest::newRow("php directory") << QStringLiteral("/i.php/tool") << false;
    }
    void php()
    {
        QFETCH(QString, path);
        QFETCH(bool, php);
        QCOMPARE(CommandLine::isPhpFile(path), php);
        QCOMPARE(CommandLine::phpInterpreter(), QStringLiteral("php -f"));
    }
};

// The tests need only strings and static functions, so an application without a GUI is enough and
// they run without a display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
