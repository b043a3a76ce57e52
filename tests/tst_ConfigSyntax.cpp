/*
 * Feeds small configuration texts to the ConfigSyntax functions and compares the results as plain
 * values, without a window or a file on disk. A case builds its rules from header keys, describes
 * the known parameters as ParameterString::Values, and calls read(), which separates found values
 * from entries to be kept as they are. The way back is withKeptEntries(), which merges kept
 * entries and comments into composed text. Splitting a file into sections and turning YAML blocks
 * into one-line flows are checked separately.
 */
#include "ConfigSyntax.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The entry-by-entry reading over plain values: one numeric "n", one boolean
// "b", one string "s" and one multiple "m" of an uncrustify-like definition.
class tst_ConfigSyntax : public QObject {
    Q_OBJECT

private:
    // The texts begin with a blank, as the definition composes them, while the files below write
    // "n=3" without it; matching must not depend on that blank. For the multiple, index 0 is add
    // and 1 is remove.
    static ParameterString::Values keys()
    {
        ParameterString::Values values;
        values.numerics.append({ QStringLiteral(" n="), false, 0 });
        values.booleans.append({ QStringLiteral(" b=true"), QStringLiteral(" b=false"), false });
        values.strings.append({ QStringLiteral(" s="), false, QString() });
        values.multiples.append(
            { { QStringLiteral(" m=add"), QStringLiteral(" m=remove") }, false, -1 });
        return values;
    }
    // The result is dereferenced unchecked, so the header keys must form a valid set. The alias
    // "old_n>n" puts the older spelling first and the current name second.
    static ConfigSyntax::Rules rules()
    {
        ConfigSyntax::HeaderKeys header;
        header.syntax = u"lines"_s;
        header.aliases = u"old_n>n"_s;
        return *ConfigSyntax::rulesFromHeader(header);
    }

private slots:
    void readsWhatTheToolReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numeric");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<QString>("string");
        QTest::addColumn<int>("multiple");
        QTest::addColumn<QStringList>("kept");
        // Blanks and tabs around the equals sign do not count, and "# three" is cut off. The #
        // inside the quotes belongs to the value, which keeps its quotes. Nothing remains to be
        // kept, so the last column is empty.
        QTest::newRow("aligned, first line, trailing comments")
            << u"n   =  3   # three\nb\t= true\ns = \"x # y\"\nm = remove\n"_s << 3 << true
            << u"\"x # y\""_s << 1 << QStringList();
        QTest::newRow("comment lines are no settings")
            << u"#n=9\n# b=true\nn=2\n"_s << 2 << false << QString() << -1
            << QStringList { u"#n=9"_s, u"# b=true"_s };
        // The earlier entries n=8, m=add and b=true are dropped and not kept, or a later save
        // would write them again beside the new values.
        QTest::newRow("the last of a repeated option wins")
            << u"n=8\nm=add\nn=4\nm=remove\nb=true\nb=false\n"_s << 4 << false << QString() << 1
            << QStringList();
        QTest::newRow("booleans as 1/0 and yes/no")
            << u"b=1\n"_s << -1 << true << QString() << -1 << QStringList();
        QTest::newRow("older spelling")
            << u"old_n = 6\n"_s << 6 << false << QString() << -1 << QStringList();
        // The window writes one entry per "|" piece: one entry would become several.
        QTest::newRow("a value with a | is kept")
            << u"s = a|b\n"_s << -1 << false << QString() << -1 << QStringList { u"s = a|b"_s };
        // The second and third lines name known options, but "sometimes" is no listed choice and
        // "other_option" is no number. They are kept word for word, and the parameters count as
        // not found.
        QTest::newRow("unknown lines and values are kept")
            << u"type myint\nm=sometimes\nn=other_option\n"_s << -1 << false << QString() << -1
            << QStringList { u"type myint"_s, u"m=sometimes"_s, u"n=other_option"_s };
    }

    void readsWhatTheToolReads()
    {
        QFETCH(QString, text);
        QFETCH(int, numeric);
        QFETCH(bool, boolean);
        QFETCH(QString, string);
        QFETCH(int, multiple);
        QFETCH(QStringList, kept);
        const ConfigSyntax::Reading reading
            = ConfigSyntax::read(text, rules(), keys(), { { -100, 100 } });
        // In the rows, -1, false and an empty string stand for not found. For the boolean this
        // cannot be told apart from a found false.
        QCOMPARE(reading.found.numerics.at(0).value_or(-1), numeric);
        QCOMPARE(reading.found.booleans.at(0).value_or(false), boolean);
        QCOMPARE(reading.found.strings.at(0).value_or(QString()), string);
        QCOMPARE(reading.found.multiples.at(0).value_or(-1), multiple);
        QCOMPARE(reading.keptEntries, kept);
    }

    // Behind a quote that stays open a comment would read as part of the value.
    void commentKeepsOutOfAnOpenQuote()
    {
        const QHash<QString, QString> comments { { u"s"_s, u" # note"_s } };
        QCOMPARE(ConfigSyntax::withKeptEntries(u"s=x\ns=z\n"_s, {}, rules(), u"\n"_s, comments),
            u"s=x # note\ns=z\n"_s);
        // The quote opened before y is not closed, so the comment moves to a line of its own above
        // the entry and loses its leading blank.
        QCOMPARE(ConfigSyntax::withKeptEntries(u"s=x \"y\ns=z\n"_s, {}, rules(), u"\n"_s, comments),
            u"# note\ns=x \"y\ns=z\n"_s);
    }

    void keptEntriesYieldToTheWindow()
    {
        const QStringList kept { QStringLiteral("type myint"), QStringLiteral("m = sometimes") };
        // The composed text already sets m, so the kept "m = sometimes" is dropped despite its
        // different spacing. "type myint" conflicts with nothing and is appended.
        QCOMPARE(ConfigSyntax::withKeptEntries(
                     QStringLiteral(" m=add\n"), kept, rules(), QStringLiteral("\n")),
            QStringLiteral(" m=add\ntype myint\n"));
    }

    // Behind a composed entry, a kept "-" item with lines under it would join that entry.
    void keptYamlItemStaysFirst()
    {
        ConfigSyntax::HeaderKeys header;
        header.syntax = u"yaml"_s;
        const ConfigSyntax::Rules yaml = *ConfigSyntax::rulesFromHeader(header);
        QCOMPARE(ConfigSyntax::withKeptEntries(
                     u"A: 1\n"_s, { u"-\n  x: y"_s, u"B: 2"_s }, yaml, u"\n"_s),
            u"-\n  x: y\nA: 1\nB: 2\n"_s);
    }

    // The plugin writes the first line before the entries; read back, it is none of them.
    void firstLineIsNoEntry()
    {
        ConfigSyntax::Rules withFirstLine = rules();
        withFirstLine.firstLine = QStringLiteral("[settings]");
        const QString text = u"[settings]\nn=5\nother=1\n"_s;
        const ConfigSyntax::Reading reading = ConfigSyntax::read(text, withFirstLine, keys(), {});
        QCOMPARE(reading.found.numerics.at(0), std::optional(5));
        QCOMPARE(reading.keptEntries, QStringList { u"other=1"_s });

        // Only its first line is the first line: an entry spelled the same is an entry.
        ConfigSyntax::Rules entryAsFirstLine = rules();
        // Both lines equal the first line. The first is skipped and the second is read as n=5;
        // skipping both would leave n without a value.
        entryAsFirstLine.firstLine = QStringLiteral(" n=5");
        const ConfigSyntax::Reading twice
            = ConfigSyntax::read(u" n=5\n n=5\n"_s, entryAsFirstLine, keys(), {});
        QCOMPARE(twice.found.numerics.at(0), std::optional(5));

        // Also where blanks set options apart: the line is one, not two options.
        ConfigSyntax::Rules severalPerLine = withFirstLine;
        severalPerLine.severalPerLine = true;
        // Split at its blank, this line would give "[x" and "n=7]". It has to be recognised whole,
        // before the splitting, so n stays without a value.
        severalPerLine.firstLine = QStringLiteral("[x n=7]");
        const ConfigSyntax::Reading words
            = ConfigSyntax::read(u"[x n=7]\nother=1\n"_s, severalPerLine, keys(), {});
        QCOMPARE(words.found.numerics.at(0), std::optional<int>());
        QCOMPARE(words.keptEntries, QStringList { u"other=1"_s });
    }

    // A YAML file of a section per language; the suffix only ever the definition's own.
    void sectionsPerLanguage()
    {
        ConfigSyntax::HeaderKeys header;
        header.syntax = u"yaml"_s;
        header.sectionKey = u"Language"_s;
        header.sectionSuffixes = u"Cpp>cpp|JavaScript>js"_s;
        const ConfigSyntax::Rules yaml = *ConfigSyntax::rulesFromHeader(header);
        const QList<ConfigSyntax::Section> sections = ConfigSyntax::sectionsOf(
            u"# mine\n---\nIndentWidth: 2\n---\n# for scripts\nLanguage: JavaScript  # js\n"
            "IndentWidth: 4\n...\n---\nLanguage: \"; rm -rf ~\"\n# the end\n"_s,
            yaml);
        QCOMPARE(sections.size(), 3);
        // The comment above the first "---" joins the section that follows it, and the separator
        // lines "---" and "..." are left out of the texts.
        QCOMPARE(sections.at(0).text, u"# mine\nIndentWidth: 2\n"_s);
        QCOMPARE(sections.at(0).value, QString());
        QCOMPARE(
            sections.at(1).text, u"# for scripts\nLanguage: JavaScript  # js\nIndentWidth: 4\n"_s);
        QCOMPARE(ConfigSyntax::sectionSuffix(sections.at(1).value, yaml), u"js"_s);
        QCOMPARE(sections.at(2).text, u"Language: \"; rm -rf ~\"\n# the end\n"_s);
        // The value is not in the list, so the suffix falls back to cpp, just as for a section
        // without a Language line. Text from the file does not end up in the suffix.
        QCOMPARE(ConfigSyntax::sectionSuffix(sections.at(2).value, yaml), u"cpp"_s);
        QCOMPARE(ConfigSyntax::sectionSuffix(QString(), yaml), u"cpp"_s);
    }

    // astyle takes "break-blocks" after "break-blocks=all" as adding nothing.
    // A string editor writes each "|" piece as an entry of its own; one YAML value
    // would come back as a repeated key, which clang-format refuses.
    void yamlValueStaysOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("string");
        // Of YAML's scalar styles only the double-quoted one has escapes, so plain and
        // single-quoted values are requoted to write | as \x7C. The editor then holds no | to
        // split at, and YAML still reads the same value.
        QTest::newRow("plain") << u"S: a| b\n"_s << u"\"a\\x7C b\""_s;
        QTest::newRow("single-quoted")
            << u"S: '^ IWYU|^ NOLINT' # c\n"_s << u"\"^ IWYU\\x7C^ NOLINT\""_s;
        QTest::newRow("double-quoted") << u"S: \"a|b\"\n"_s << u"\"a\\x7Cb\""_s;
        QTest::newRow("in a flow collection") << u"S: [{Regex: \"^(a|b)\", Priority: 1}]\n"_s
                                              << u"[{Regex: \"^(a\\x7Cb)\", Priority: 1}]"_s;
        // In YAML a # starts a comment only at the start or behind a blank. The key is composed as
        // "S: ", so writing this value back as "S: # x" would lose it.
        QTest::newRow("a value the blank after the colon would make a comment")
            << u"S:# x\n"_s << QString();
        QTest::newRow("a piece the blank would make a comment") << u"S: a|# x\n"_s << QString();
        QTest::newRow("kept where it cannot be escaped")
            << u"S: [{Regex: '^(a|b)'}]\n"_s << QString();
    }

    void yamlValueStaysOne()
    {
        QFETCH(QString, text);
        QFETCH(QString, string);
        ParameterString::Values keys;
        keys.strings.append({ QStringLiteral("S: "), false, QString() });
        ConfigSyntax::HeaderKeys header;
        header.syntax = u"yaml"_s;
        const ConfigSyntax::Rules yaml = *ConfigSyntax::rulesFromHeader(header);
        const ConfigSyntax::Reading reading = ConfigSyntax::read(text, yaml, keys, {});
        QCOMPARE(reading.found.strings.at(0).value_or(QString()), string);
        // An entry ends up in one place: either it gives the string, or it is kept and the string
        // column is empty.
        QCOMPARE(reading.keptEntries.size(), string.isEmpty() ? 1 : 0);
    }

    void bareOptionAddsToItsValuedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("choice");
        // If the last entry simply won, as for other repeated options, this would give 1, the bare
        // form. The expected 0 keeps "=all", whichever form comes first.
        QTest::newRow("valued form first") << u"--break-blocks=all\n--break-blocks\n"_s << 0;
        QTest::newRow("bare form first, on one line") << u"break-blocks break-blocks=all"_s << 0;
        QTest::newRow("bare form alone") << u"--break-blocks\n"_s << 1;
        QTest::newRow("valued form alone") << u"--break-blocks=all\n"_s << 0;
    }

    void bareOptionAddsToItsValuedForm()
    {
        QFETCH(QString, text);
        QFETCH(int, choice);
        ParameterString::Values values;
        values.multiples.append(
            { { QStringLiteral("break-blocks=all"), QStringLiteral("break-blocks") }, false, -1 });
        ConfigSyntax::HeaderKeys header;
        header.syntax = u"lines"_s;
        header.optionPrefix = u"--"_s;
        header.severalPerLine = u"true"_s;
        const ConfigSyntax::Rules astyle = *ConfigSyntax::rulesFromHeader(header);
        const ConfigSyntax::Reading reading = ConfigSyntax::read(text, astyle, values, {});
        QCOMPARE(reading.found.multiples.at(0), std::optional(choice));
        QVERIFY(reading.keptEntries.isEmpty());
    }

    void blockToFlow_data()
    {
        QTest::addColumn<QStringList>("block");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("flow");
        QTest::newRow("map") << QStringList { u"  AfterClass: true"_s, u"  BeforeElse:  false"_s }
                             << u"#"_s << u"{AfterClass: true, BeforeElse: false}"_s;
        // The scalar with | is changed from single to double quotes for the escape, so its inner
        // quote becomes \". The scalar '.*' has no | and keeps its quotes. A line indented under a
        // dash joins that item's map.
        QTest::newRow("list of maps, | in a quoted scalar")
            << QStringList { u"  - Regex: '^\"(a|b)/'"_s, u"    Priority: 2"_s,
                   u"  - Regex: '.*'"_s, u"    Priority: 1"_s }
            << u"#"_s
            << u"[{Regex: \"^\\\"(a\\x7Cb)/\", Priority: 2}, {Regex: '.*', Priority: 1}]"_s;
        QTest::newRow("list of scalars") << QStringList { u"  - foreach"_s, u"  - Q_FOREACH"_s }
                                         << u"#"_s << u"[foreach, Q_FOREACH]"_s;
        // The flow is read again on one line, where the mark would start a comment.
        QTest::newRow("the file's own comment mark") << QStringList { u"  AfterClass: ;true"_s,
            u"  BeforeElse: false # no"_s } << u";"_s << u"{AfterClass: '', BeforeElse: false}"_s;
        // Where the flow's blank after the colon would start one, it stays a block.
        QTest::newRow("a mark the flow would make a comment")
            << QStringList { u"  AfterClass :;true"_s } << u";"_s << QString();
        QTest::newRow("a | in a key") << QStringList { u"  a|b: 1"_s } << u"#"_s << QString();
    }

    void blockToFlow()
    {
        QFETCH(QStringList, block);
        QFETCH(QString, comment);
        QFETCH(QString, flow);
        // An empty flow column means that no flow is given and the block has to stay as it is.
        QCOMPARE(ConfigSyntax::blockToFlow(block, comment).value_or(QString()), flow);
    }
};

QTEST_MAIN(tst_ConfigSyntax)
#include "tst_ConfigSyntax.moc"
