/*
 * Checks a comparison of two texts by lines, from splitting them to turning the differences into
 * byte edits. The usual path is compared(), then changes(), then replacements(), and applied()
 * must rebuild the new text from the old one exactly. The expected lists fix how differences are
 * grouped, and the random and large texts check that grouping never costs correctness. Further
 * tests carry positions, lines and ranges from the old text to the new one through the same list
 * of changes. Lines count from 0 and positions are byte offsets.
 */
#include "LineDiff.h"

#include <QRandomGenerator>
#include <QtTest>

#include <string>

using LineDiff::Change;

namespace {

// "1+2>1+3": lines 1..2 became lines 1..3; several separated by blanks.
QString written(const std::vector<Change> &changes)
{
    QStringList parts;
    for (const Change &change : changes)
        parts.append(QStringLiteral("%1+%2>%3+%4")
                         .arg(change.beforeLine)
                         .arg(change.beforeCount)
                         .arg(change.afterLine)
                         .arg(change.afterCount));
    return parts.join(QLatin1Char(' '));
}

// Copies the bytes as they are, without decoding, so that CR, LF and partial UTF-8 sequences reach
// the comparison untouched.
std::string bytes(const QByteArray &text)
{
    return text.toStdString();
}

} // namespace

class tst_LineDiff : public QObject {
    Q_OBJECT

private slots:
    void lineStarts_data();
    void lineStarts();
    void changes_data();
    void changes();
    void spreadChangesStayApart();
    void randomEditsComeBack();
    void costlyComparisonGivesUp();
    void mostlyChangedText_data();
    void mostlyChangedText();
    void replacements_data();
    void replacements();
    void mappedPosition_data();
    void mappedPosition();
    void mappedLine_data();
    void mappedLine();
    void changesWithin_data();
    void changesWithin();
    void lineEndBefore_data();
    void lineEndBefore();
};

void tst_LineDiff::lineStarts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("starts");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("0");
    QTest::newRow("one line without an end") << QByteArray("ab") << QStringLiteral("0 2");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringLiteral("0 2 4");
    // CR and LF together are one line end, so the second line starts at 3 and not at 2.
    QTest::newRow("CRLF, last line open") << QByteArray("a\r\nb") << QStringLiteral("0 3 4");
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringLiteral("0 2 4");
    // The first CR is not followed by an LF and ends a line by itself. The second one belongs to
    // the LF after it, which makes two lines of two bytes each.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\n") << QStringLiteral("0 2 4");
    // Longer texts are looked at sixteen bytes at a time.
    QTest::newRow("CR LF across sixteen bytes") << QByteArray(15, 'a') + "\r\n"
            + QByteArray(20, 'b') + "\rccc\n" << QStringLiteral("0 17 38 42");
    // The CR is byte 15, the last of the first sixteen. Whether it ends the line there is known
    // only from the next byte, a "b", so the second line starts at 16.
    QTest::newRow("CR alone at the sixteenth byte") << QByteArray(15, 'a') + "\r"
            + QByteArray(16, 'b') + "\n" << QStringLiteral("0 16 33");
}

void tst_LineDiff::lineStarts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, starts);
    QStringList found;
    const LineDiff::LineStarts lineStarts = LineDiff::lineStarts(bytes(text));
    for (std::size_t line = 0; line < lineStarts.size(); ++line)
        found.append(QString::number(lineStarts[line]));
    QCOMPARE(found.join(QLatin1Char(' ')), starts);
}

void tst_LineDiff::changes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("expected");

    QTest::newRow("same") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << QString();
    QTest::newRow("both empty") << QByteArray() << QByteArray() << QString();
    QTest::newRow("from empty") << QByteArray() << QByteArray("a\n") << QStringLiteral("0+0>0+1");
    QTest::newRow("to empty") << QByteArray("a\n") << QByteArray() << QStringLiteral("0+1>0+0");
    QTest::newRow("one line changed in the middle")
        << QByteArray("a\nb\nc\n") << QByteArray("a\nB\nc\n") << QStringLiteral("1+1>1+1");
    QTest::newRow("line inserted")
        << QByteArray("a\nc\n") << QByteArray("a\nb\nc\n") << QStringLiteral("1+0>1+1");
    QTest::newRow("line dropped") << QByteArray("a\nb\nc\n") << QByteArray("a\nc\n")
                                  << QStringLiteral("1+1>1+0");
    QTest::newRow("two apart") << QByteArray("a\nb\nc\nd\ne\n") << QByteArray("A\nb\nc\nd\nE\n")
                               << QStringLiteral("0+1>0+1 4+1>4+1");
    // The line end belongs to the line, so "b" and "b\n" differ and the line counts as replaced,
    // not as kept with something added.
    QTest::newRow("last line's end added")
        << QByteArray("a\nb") << QByteArray("a\nb\n") << QStringLiteral("1+1>1+1");
    // Two neighbouring lines differ only in their ends and are listed as two changes, each paired
    // with its own counterpart, instead of one change of two lines.
    QTest::newRow("line ends changed")
        << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << QStringLiteral("0+1>0+1 1+1>1+1");
    // No line occurs once: the shortest edit decides.
    QTest::newRow("only repeated lines")
        << QByteArray("}\n}\n\n}\n\n") << QByteArray("}\n\n}\n}\n\n")
        << QStringLiteral("1+1>1+0 3+0>2+1");
    QTest::newRow("lines swapped") << QByteArray("x\na\nb\ny\n") << QByteArray("x\nb\na\ny\n")
                                   << QStringLiteral("1+1>1+0 3+0>2+1");
    // Changed lines that match but for their blanks are changes of their own.
    QTest::newRow("reindented lines apart from a split one")
        << QByteArray("f()\n{\nx;\ny;\n}\n") << QByteArray("f()\n{\n  x;\n  y1;\n  y2;\n}\n")
        << QStringLiteral("2+1>2+1 3+1>3+2");
    QTest::newRow("a brace block reindented")
        << QByteArray("int f()\n{\nreturn 1;\n}\n\nint g()\n{\nreturn 2;\n}\n")
        << QByteArray("int f()\n{\n    return 1;\n}\n\nint g()\n{\n    return 2;\n}\n")
        << QStringLiteral("2+1>2+1 7+1>7+1");
    // Lines walked in place and found in step again: four alike.
    const QByteArray steps = "s1\ns2\ns3\ns4\n";
    // The changed first line leaves nothing alike before it. The four step lines after it are
    // enough to find both texts in step again, and the equal "y" is not drawn into the change.
    QTest::newRow("in step: change at the start") << "x\n" + steps + "y\n"
                                                  << "X\n" + steps + "y\n"
                                                  << QStringLiteral("0+1>0+1");
    QTest::newRow("in step: change at the end") << "x\n" + steps + "y\n"
                                                << "x\n" + steps + "Y\n"
                                                << QStringLiteral("5+1>5+1");
    QTest::newRow("in step: alike but for the line end")
        << steps + "x\n" + steps << steps + "x\r\n" + steps << QStringLiteral("4+1>4+1");
    QTest::newRow("in step: the last line without its end") << "x\n" + steps + "y\nz"
                                                            << "x\n" + steps + "Y\nz\n"
                                                            << QStringLiteral("5+1>5+1 6+1>6+1");
    QTest::newRow("in step: CR alone")
        << QByteArray("a\rb\rc\rd\rx\re\rf\rg\rh\r") << QByteArray("a\rb\rc\rd\rX\re\rf\rg\rh\r")
        << QStringLiteral("4+1>4+1");
    QTest::newRow("in step: CR LF cut between a change and the next line")
        << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n") << QByteArray("a\r\nb\rX\nc\r\nd\r\ne\r\n")
        << QStringLiteral("1+1>1+1 2+0>2+1");
    QTest::newRow("in step: repeated lines around a change") << "}\n}\n}\n}\nx\n}\n}\n}\n}\n"
            + steps << "}\n}\n}\n}\ny\n}\n}\n}\n}\n" + steps << QStringLiteral("4+1>4+1");
    QTest::newRow("in step: lines inserted beyond the near pairs")
        << steps + steps.toUpper() << steps + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n" + steps.toUpper()
        << QStringLiteral("4+0>4+10");
    QTest::newRow("in step: lines dropped beyond the near pairs")
        << steps + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n" + steps.toUpper() << steps + steps.toUpper()
        << QStringLiteral("4+10>4+0");
    const QByteArray inserted = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    QTest::newRow("in step: the nearer of two places")
        << steps + steps.toUpper() + "end\n"
        << steps + inserted + steps.toUpper() + steps.toUpper() + "END\n"
        << QStringLiteral("4+0>4+10 8+1>18+5");
    // Beyond a few lines alike, the bytes are compared in bulk.
    const QByteArray many = steps + steps + steps;
    QTest::newRow("in bulk: a change after many lines alike")
        << many + "x\n" + many << many + "X\n" + many << QStringLiteral("12+1>12+1");
    QTest::newRow("in bulk: a CR line that an LF follows on the other side") << many
            + "b\rc\n" << many + "b\r\nc\n" << QStringLiteral("12+1>12+1");
    // The old text is wholly a beginning of the new one, so a comparison of bytes finds no
    // difference before it runs out. The last line must still be reported as changed.
    QTest::newRow("in bulk: the last line without its end on one side") << many
            + "z" << many + "z\n" << QStringLiteral("12+1>12+1");
    // No line matches its partner even without its blanks, so the six lines form a single change.
    // Compare the row of changed line ends, where each line gets a change of its own.
    QTest::newRow("in step: every line changed")
        << QByteArray("a\nb\nc\nd\ne\nf\n") << QByteArray("A\nB\nC\nD\nE\nF\n")
        << QStringLiteral("0+6>0+6");
}

void tst_LineDiff::changes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, expected);
    const std::string oldText = bytes(before);
    const std::string newText = bytes(after);
    const LineDiff::Comparison comparison = LineDiff::compared(oldText, newText);
    const std::optional<std::vector<Change>> found = LineDiff::changes(comparison);
    QVERIFY(found);
    QCOMPARE(written(*found), expected);
    // The written list shows only line numbers. This round trip also checks the bytes: a
    // replacement cut at the wrong place would give another text although the lines look right.
    QCOMPARE(LineDiff::applied(oldText, LineDiff::replacements(comparison, *found)), newText);
}

// Lines that occur once anchor the comparison, so that changes far apart in a
// long text stay apart instead of becoming one.
void tst_LineDiff::spreadChangesStayApart()
{
    std::string before;
    std::string after;
    for (int line = 0; line < 20000; ++line) {
        const std::string text
            = line % 10 == 0 ? "}\n" : "statement" + std::to_string(line) + ";\n";
        before += text;
        after += line % 100 == 50 ? "    " + text : text;
    }
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    const std::optional<std::vector<Change>> found = LineDiff::changes(comparison);
    QVERIFY(found);
    // One line in a hundred of 20000 makes 200 changes. Fewer would mean that distant changes were
    // merged, which the next check rules out too by asking for one old line in each.
    QCOMPARE(found->size(), std::size_t(200));
    for (const Change &change : *found)
        QCOMPARE(change.beforeCount, std::size_t(1));
    QCOMPARE(LineDiff::applied(before, LineDiff::replacements(comparison, *found)), after);
}

void tst_LineDiff::randomEditsComeBack()
{
    // The fixed seed gives the same sequence in every run, so a failing round can be repeated.
    QRandomGenerator random(24);
    // Few different lines make repetitions likely, and the three kinds of line end are mixed. When
    // "d\r" is followed by "\n", the joined text has one line "d\r\n", so its lines need not be
    // those of the vector.
    const std::vector<std::string> pool { "a\n", "b\n", "}\n", "\n", "c\r\n", "d\r", "{\n" };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i)
            lines.push_back(pool[random.bounded(int(pool.size()))]);
        std::string before;
        for (const std::string &line : lines)
            before += line;
        for (int edit = random.bounded(6); edit > 0; --edit) {
            // bounded() excludes its upper limit, so an insertion goes before an existing line and
            // not after the last. In an empty list the place is 0, which only the insertion can
            // use; the other two edits are passed over.
            const int at = lines.empty() ? 0 : random.bounded(int(lines.size()));
            switch (random.bounded(3)) {
            case 0:
                lines.insert(lines.begin() + at, pool[random.bounded(int(pool.size()))]);
                break;
            case 1:
                if (!lines.empty())
                    lines.erase(lines.begin() + at);
                break;
            default:
                if (!lines.empty())
                    lines[at] = "  " + lines[at];
            }
        }
        std::string after;
        for (const std::string &line : lines)
            after += line;
        if (random.bounded(4) == 0 && !after.empty())
            after.pop_back(); // the last line's end dropped, or a CR LF cut
        const LineDiff::Comparison comparison = LineDiff::compared(before, after);
        const std::optional<std::vector<Change>> found = LineDiff::changes(comparison);
        QVERIFY(found);
        // Different lists of changes can describe the same edit, so the list itself is not
        // compared. What must hold in every round is that it rebuilds the new text.
        QCOMPARE(LineDiff::applied(before, LineDiff::replacements(comparison, *found)), after);
    }
}

void tst_LineDiff::costlyComparisonGivesUp()
{
    std::string before;
    std::string after;
    // Two kinds of line in patterns of two and of three give thousands of possible pairs and no
    // unique line to hold on to, which makes the comparison expensive for its size.
    for (int line = 0; line < 3000; ++line) {
        before += line % 2 ? "a\n" : "b\n";
        after += line % 3 ? "a\n" : "b\n";
    }
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    // With a small limit the function returns no value at all instead of a partial list, so
    // callers have to check the result before using it.
    QVERIFY(!LineDiff::changes(comparison, 10000));
    // With room enough the same texts compare, too many differing lines as one change.
    const std::optional<std::vector<Change>> found = LineDiff::changes(comparison, 100000000);
    QVERIFY(found);
    QCOMPARE(LineDiff::applied(before, LineDiff::replacements(comparison, *found)), after);
}

void tst_LineDiff::mostlyChangedText_data()
{
    QTest::addColumn<int>("firstChanged");
    QTest::addColumn<int>("endChanged");
    QTest::addColumn<bool>("lastChanged");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("putBackWhole");
    // Each line is only indented, which in a small text would give a change per line. At this size
    // the 70000 lines must come as a single change.
    QTest::newRow("every line: the editor takes the whole text")
        << 0 << 70000 << false << QStringLiteral("0+70000>0+70000") << true;
    QTest::newRow("lines kept at the start stay")
        << 10 << 70000 << false << QStringLiteral("10+69990>10+69990") << false;
    // The last line changed too, so that the unchanged lines are not all at the end.
    QTest::newRow("a long unchanged stretch stays")
        << 0 << 20000 << true << QStringLiteral("0+20000>0+20000 69999+1>69999+1") << false;
}

// Most of a large text reindented: the rest is one change, and where it is
// all of the text, it is put back whole.
void tst_LineDiff::mostlyChangedText()
{
    QFETCH(int, firstChanged);
    QFETCH(int, endChanged);
    QFETCH(bool, lastChanged);
    QFETCH(QString, expected);
    QFETCH(bool, putBackWhole);
    std::string before;
    std::string after;
    for (int line = 0; line < 70000; ++line) {
        // The number makes each line unique, so an unchanged line has just one possible partner in
        // the other text.
        const std::string text = "value" + std::to_string(line) + " = next();\n";
        before += text;
        const bool changed
            = (line >= firstChanged && line < endChanged) || (lastChanged && line == 69999);
        after += changed ? "    " + text : text;
    }
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    const std::optional<std::vector<Change>> found = LineDiff::changes(comparison);
    QVERIFY(found);
    QCOMPARE(written(*found), expected);
    const std::vector<LineDiff::Replacement> replacements
        = LineDiff::replacements(comparison, *found);
    QCOMPARE(replacements.size(), found->size());
    // For the whole text the range must run from 0 to the very end, although both texts end in the
    // same bytes that could have been left out. In the other rows the first replacement starts
    // later or ends earlier.
    QCOMPARE(
        replacements.front().start == 0 && replacements.front().end == before.size(), putBackWhole);
    QCOMPARE(LineDiff::applied(before, replacements), after);
}

void tst_LineDiff::replacements_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("expected"); // start-end:text

    // The change covers the line, but the replacement only what differs. Both old blanks are
    // shared, so two more are inserted at byte 4, before the "b", and nothing is removed.
    QTest::newRow("indentation only") << QByteArray("a\n  b();\nc\n")
                                      << QByteArray("a\n    b();\nc\n") << QStringLiteral("4-4:  ");
    QTest::newRow("word changed") << QByteArray("int x = 1;\n") << QByteArray("int x = 2;\n")
                                  << QStringLiteral("8-9:2");
    // The two letters share their first byte and differ in the second, at byte 3. The range is
    // widened to 2-4 so that an edit never splits a character.
    QTest::newRow("UTF-8 letter changed: its bytes whole") << QByteArray(
        "x \xc3\xa9;\n") << QByteArray("x \xc3\xa8;\n") << QStringLiteral("2-4:\xc3\xa8");
    // Inserting a lone CR at 1-1 would give the same text, but it would put an edit directly
    // before a kept LF. The LF is replaced along with it.
    QTest::newRow("CR LF for LF: never between CR and LF")
        << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n") << QStringLiteral("1-2:\r\n 3-4:\r\n");
    // Only the line break at 4 and one of the two blanks are removed. The blank at 6 serves as the
    // one after the comma in the joined line.
    QTest::newRow("line joined") << QByteArray("f(a,\n  b);\n") << QByteArray("f(a, b);\n")
                                 << QStringLiteral("4-6:");
}

void tst_LineDiff::replacements()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, expected);
    const std::string oldText = bytes(before);
    const std::string newText = bytes(after);
    const LineDiff::Comparison comparison = LineDiff::compared(oldText, newText);
    const std::vector<LineDiff::Replacement> found
        = LineDiff::replacements(comparison, *LineDiff::changes(comparison));
    QStringList parts;
    // Each byte of the replacement becomes one character, so a UTF-8 letter is compared as its two
    // bytes, just as the expected column writes it.
    for (const LineDiff::Replacement &replacement : found)
        parts.append(QStringLiteral("%1-%2:").arg(replacement.start).arg(replacement.end)
            + QString::fromLatin1(replacement.text.data(), qsizetype(replacement.text.size())));
    QCOMPARE(parts.join(QLatin1Char(' ')), QString::fromLatin1(expected.toLatin1()));
    QCOMPARE(LineDiff::applied(oldText, found), newText);
}

void tst_LineDiff::mappedPosition_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");

    // In the old text "two();" starts at 4 and "three" at 11; in the new one they start at 8 and
    // 21. Position 13, two bytes into "three", therefore becomes 23.
    const QByteArray before = "one\ntwo();\nthree\n";
    const QByteArray after = "one\n    two();\nextra\nthree\n";
    QTest::newRow("before the change") << before << after << 2 << 2;
    QTest::newRow("after the change: same character") << before << after << 13 << 23;
    QTest::newRow("document end") << before << after << 17 << 27;
    // Byte 7 is the "(", three bytes before the line end at 10. The new line ends at 14, so the
    // result is 11, the same "(" behind the wider indentation.
    QTest::newRow("inside: kept from the line's end") << before << after << 7 << 11;
    QTest::newRow("inside: at the line's start, on its character") << before << after << 4 << 8;
    // The lines have no common end to count from, so column 8 is kept as far as possible. "xy" has
    // only two columns, which gives its end: 2 + 2 = 4.
    QTest::newRow("inside: clamped to a shorter line")
        << QByteArray("a\nlong line\nb\n") << QByteArray("a\nxy\nb\n") << 10 << 4;
    // Position 9 is column 1 in the third of three old lines, which became one. The last new line
    // takes its place, and column 1 there is byte 3.
    QTest::newRow("inside: line of the change past its new lines")
        << QByteArray("a\nb1\nb2\nb3\nc\n") << QByteArray("a\nB\nc\n") << 9 << 3;
    // The position was on the line end of the dropped "b". With no new line to go to, it moves to
    // the start of what follows, the "c" at 2.
    QTest::newRow("inside: lines dropped")
        << QByteArray("a\nb\nc\n") << QByteArray("a\nc\n") << 3 << 2;
    // Column 2 would be byte 4, the second byte of the two-byte letter. The position steps back to
    // 3, where that letter begins.
    QTest::newRow("inside: clamped column moved to its character's start")
        << QByteArray("a\nxyzw\n") << QByteArray("a\nx\xc3\xa9zzzzz\n") << 4 << 3;
}

void tst_LineDiff::mappedPosition()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, position);
    QFETCH(int, expected);
    const std::string oldText = bytes(before);
    const std::string newText = bytes(after);
    const LineDiff::Comparison comparison = LineDiff::compared(oldText, newText);
    QCOMPARE(LineDiff::mappedPosition(
                 comparison, *LineDiff::changes(comparison), std::size_t(position), true),
        std::size_t(expected));
}

void tst_LineDiff::mappedLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expected");
    QTest::newRow("before the changes") << 0 << 0;
    QTest::newRow("on a changed line") << 1 << 1;
    QTest::newRow("after lines added") << 2 << 3;
    QTest::newRow("inside dropped lines: the next one") << 4 << 5;
    QTest::newRow("after dropped lines") << 6 << 5;
}

void tst_LineDiff::mappedLine()
{
    QFETCH(int, line);
    QFETCH(int, expected);
    const std::string before = "a\nb\nc\nd\nx\ny\ne\n";
    const std::string after = "a\nB\nnew\nc\nd\ne\n";
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    QCOMPARE(LineDiff::mappedLine(comparison, *LineDiff::changes(comparison), std::size_t(line)),
        std::size_t(expected));
}

void tst_LineDiff::changesWithin_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    // Changes: 1+1>1+1, 3+2>3+2, 6+0>6+1, 8+2>9+1.
    QTest::newRow("all") << 0 << 11 << QStringLiteral("1+1>1+1 3+2>3+2 6+0>6+1 8+2>9+1");
    QTest::newRow("one whole") << 1 << 2 << QStringLiteral("1+1>1+1");
    QTest::newRow("as many lines: cut") << 4 << 6 << QStringLiteral("4+1>4+1");
    QTest::newRow("insertion at the edge left out") << 6 << 8 << QString();
    QTest::newRow("insertion inside") << 5 << 8 << QStringLiteral("6+0>6+1");
    QTest::newRow("other counts reaching outside left out") << 9 << 11 << QString();
}

void tst_LineDiff::changesWithin()
{
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(QString, expected);
    // Written by hand without any texts, since the selection works on line numbers alone.
    const std::vector<Change> all { { 1, 1, 1, 1 }, { 3, 2, 3, 2 }, { 6, 0, 6, 1 },
        { 8, 2, 9, 1 } };
    QCOMPARE(written(LineDiff::changesWithin(all, std::size_t(first), std::size_t(end))), expected);
}

void tst_LineDiff::lineEndBefore_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");
    // Once changed: "a\r\nB\nc" (B from the text after, its LF its own).
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("after CR LF of kept text") << 3 << 2;
    QTest::newRow("after the new line's LF") << 5 << 1;
    // The result is the number of bytes in the line end that stops right at the position: 2 for CR
    // LF, 1 for LF. The byte before position 4 is the "B", so there is none and the result is 0.
    QTest::newRow("inside a line") << 4 << 0;
}

void tst_LineDiff::lineEndBefore()
{
    QFETCH(int, position);
    QFETCH(int, expected);
    const std::string before = "a\r\nb\r\nc";
    const std::string after = "a\r\nB\nc";
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    QCOMPARE(LineDiff::lineEndBefore(comparison, { { 1, 1, 1, 1 } }, std::size_t(position)),
        std::size_t(expected));
}

// These tests work on plain strings and need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_LineDiff)
#include "tst_LineDiff.moc"
