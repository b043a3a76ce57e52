/*
 * Checks the conversion between parameter values and the text of a config file, in both
 * directions. compose() writes each value as its call name and text followed by a chosen ending;
 * the find functions search such a text for one parameter and return an empty optional if it isn't
 * there. readConfigText() does this for a whole set of parameters, and the round trip test feeds
 * it what compose() wrote. The last table covers the conversion to Latin-1 bytes.
 */
#include "ParameterString.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ParameterString;

// Columns of these types need them declared as metatypes. The optionals let a row expect "not
// found" as a result distinct from false, 0 or empty text.
Q_DECLARE_METATYPE(ParameterString::Values)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_ParameterString : public QObject {
    Q_OBJECT

private slots:
    void compose_data();
    void compose();
    void booleans_data();
    void booleans();
    void numerics_data();
    void numerics();
    void strings_data();
    void strings();
    void choices_data();
    void choices();
    void readsBackWhatWasComposed_data();
    void readsBackWhatWasComposed();
    void latin1_data();
    void latin1();
};

void tst_ParameterString::compose_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("expected");

    // The initialisers run: true text, false text, checked; then call name, enabled, value for
    // numbers and strings. The bar in "A|B" separates two parts, and each is written with the call
    // name of its own: SA and SB.
    Values example;
    example.booleans = { { u"T"_s, u"F"_s, true } };
    example.numerics = { { u"N"_s, true, 4 } };
    example.strings = { { u"S"_s, true, u"A|B"_s } };
    QTest::newRow("one of each, line feed") << example << u"\n"_s << u"T\nN4\nSA\nSB\n"_s;
    QTest::newRow("blank ending") << example << u" "_s << u"T N4 SA SB "_s;

    // Filled in reverse to show that the output order comes from the kinds and not from the
    // assignments: booleans, numerics, strings, multiples. The minus of -3 follows the call name
    // directly, which gives "-n-3".
    Values order;
    order.multiples = { { { u"--m0"_s, u"--m1"_s }, true, 1 } };
    order.strings = { { u"-s"_s, true, u"x"_s } };
    order.numerics = { { u"-n"_s, true, -3 } };
    order.booleans = { { u"-t"_s, u"-f"_s, false } };
    QTest::newRow("kinds in fixed order") << order << u"\n"_s << u"-f\n-n-3\n-sx\n--m1\n"_s;

    // Two reasons to write nothing: the parameter is disabled, or it is an enabled string with
    // empty text. In both cases the ending is left out too, so the result is entirely empty.
    Values disabled;
    disabled.numerics = { { u"-n"_s, false, 4 } };
    disabled.strings = { { u"-s"_s, false, u"text"_s }, { u"-e"_s, true, QString() } };
    disabled.multiples = { { { u"--a"_s }, false, 0 } };
    QTest::newRow("disabled and empty write nothing") << disabled << u"\n"_s << QString();

    // The first entry is checked and has no true text, the second is unchecked and has no false
    // text. Both are skipped without a stray ending, which leaves the third one's "--a".
    Values booleanTexts;
    booleanTexts.booleans = { { QString(), u"--off"_s, true }, { u"--on"_s, QString(), false },
        { u"--a"_s, u"--b"_s, true } };
    QTest::newRow("empty boolean texts skipped") << booleanTexts << u"\n"_s << u"--a\n"_s;

    // An empty part between bars is written as the bare call name, unlike a text that is empty as
    // a whole. That keeps the number of parts, so reading can restore "A||B".
    Values threeParts;
    threeParts.strings = { { u"S"_s, true, u"A||B"_s } };
    QTest::newRow("three parts, middle one empty") << threeParts << u"\n"_s << u"SA\nS\nSB\n"_s;

    // A single bar separates two empty parts, hence the call name twice.
    Values edges;
    edges.strings = { { u"S"_s, true, u"|"_s } };
    QTest::newRow("only a bar") << edges << u"\n"_s << u"S\nS\n"_s;

    // The second parameter selects an empty choice, which still writes its ending and so produces
    // the empty line. This differs from the empty boolean texts above.
    Values realChoice;
    realChoice.multiples
        = { { { u"--mode=x"_s, u"--mode=y"_s }, true, 0 }, { { u""_s, u"--z"_s }, true, 0 } };
    QTest::newRow("multiple writes the real choice") << realChoice << u"\n"_s << u"--mode=x\n\n"_s;

    // Index -1 stands before the list and index 1 lies past a list of one entry. Both are passed
    // over without output, and the third parameter with a valid index 1 still writes "--e".
    Values noItem;
    noItem.multiples = { { { u"--a"_s, u"--b"_s }, true, -1 }, { { u"--c"_s }, true, 1 },
        { { u"--d"_s, u"--e"_s }, true, 1 } };
    QTest::newRow("multiple without a choice text writes nothing")
        << noItem << u"\n"_s << u"--e\n"_s;

    QTest::newRow("nothing at all") << Values() << u"\n"_s << QString();
}

void tst_ParameterString::compose()
{
    QFETCH(Values, values);
    QFETCH(QString, ending);
    QFETCH(QString, expected);
    // The namespace must be spelled out: inside this class the plain name would find the test slot
    // compose(), which takes no arguments.
    QCOMPARE(ParameterString::compose(values, ending), expected);
}

void tst_ParameterString::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trueText");
    QTest::addColumn<QString>("falseText");
    QTest::addColumn<std::optional<bool>>("expected");

    // The empty optional, for a text that contains neither form. The rows below show that the
    // longer of the two texts is looked for first and without regard to case; otherwise "--indent"
    // would be found inside "--no-indent" and turn false into true.
    const std::optional<bool> none;
    // The unchecked text is the longer one and contains the checked one.
    QTest::newRow("longer false text found")
        << u"--no-indent\n"_s << u"--indent"_s << u"--no-indent"_s << std::optional(false);
    QTest::newRow("longer false text, other case")
        << u"--NO-Indent\n"_s << u"--indent"_s << u"--no-indent"_s << std::optional(false);
    QTest::newRow("only shorter true text")
        << u"--indent\n"_s << u"--indent"_s << u"--no-indent"_s << std::optional(true);
    QTest::newRow("neither") << u"--other\n"_s << u"--indent"_s << u"--no-indent"_s << none;
    // And the other way round.
    QTest::newRow("longer true text found") << u"--brackets-attach\n"_s << u"--brackets-attach"_s
                                            << u"--brackets"_s << std::optional(true);
    QTest::newRow("longer true text, other case")
        << u"--BRACKETS-ATTACH\n"_s << u"--brackets-attach"_s << u"--brackets"_s
        << std::optional(true);
    QTest::newRow("only shorter false text")
        << u"--brackets\n"_s << u"--brackets-attach"_s << u"--brackets"_s << std::optional(false);
    // With equal lengths neither text can hide inside the other, so a fixed order decides: the
    // false text is tried first, although "-on" stands earlier in the file.
    QTest::newRow("same length, both found: false first")
        << u"-on\n-of\n"_s << u"-on"_s << u"-of"_s << std::optional(false);
    QTest::newRow("same length, true only")
        << u"-on\n"_s << u"-on"_s << u"-of"_s << std::optional(true);
    // An empty text is contained in any text. As the shorter one it is tried last, so it acts as
    // the answer when the flag itself is absent.
    QTest::newRow("empty false text always found")
        << u"--other\n"_s << u"--tabs"_s << QString() << std::optional(false);
    QTest::newRow("empty true text always found")
        << u"--other\n"_s << QString() << u"--no-x"_s << std::optional(true);
    // The search is a plain substring search that knows no option borders: "--tabs" counts even
    // though it is the tail of another option's value.
    QTest::newRow("found inside another value")
        << u"--name=x--tabs\n"_s << u"--tabs"_s << u"--no-tabs-at-all"_s << std::optional(true);
    QTest::newRow("empty file") << QString() << u"--a"_s << u"--b"_s << none;
}

void tst_ParameterString::booleans()
{
    QFETCH(QString, text);
    QFETCH(QString, trueText);
    QFETCH(QString, falseText);
    QFETCH(std::optional<bool>, expected);
    QCOMPARE(findBoolean(text, trueText, falseText), expected);
}

void tst_ParameterString::numerics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("callName");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<std::optional<int>>("expected");

    QTest::newRow("plain") << u"-a\n-i4\n-b\n"_s << u"-i"_s << u"\n"_s << std::optional(4);
    QTest::newRow("negative") << u"--offset=-7\n"_s << u"--offset="_s << u"\n"_s
                              << std::optional(-7);
    QTest::newRow("call name in another case")
        << u"--INDENT=3\n"_s << u"--indent="_s << u"\n"_s << std::optional(3);
    // The call name is matched without regard to case, the ending exactly. The capital X doesn't
    // end the value, which runs on to the small x as "5X-j6", is no number and gives 0.
    QTest::newRow("ending keeps its case")
        << u"-i5X-j6x"_s << u"-i"_s << u"x"_s << std::optional(0);
    QTest::newRow("blanks around value")
        << u"-i  12 \n"_s << u"-i"_s << u"\n"_s << std::optional(12);
    QTest::newRow("blank ending") << u"-i8 -j9 "_s << u"-j"_s << u" "_s << std::optional(9);
    // "-i" is the beginning of "-ip": the first place in the file decides.
    QTest::newRow("call name prefixes a longer option")
        << u"-ip3\n-i5\n"_s << u"-i"_s << u"\n"_s << std::optional(0);
    // "-I" matches "-i" because case is ignored, and the first match decides: 25 is taken and the
    // later 5 isn't looked at.
    QTest::newRow("prefix inside longer option holds a number")
        << u"-I25\n-i5\n"_s << u"-i"_s << u"\n"_s << std::optional(25);
    // No ending follows, so the value reaches to the end of the text.
    QTest::newRow("file ends after the value")
        << u"-a\n-i42"_s << u"-i"_s << u"\n"_s << std::optional(42);
    // A call name that is present with an unreadable value gives 0, while the next row's missing
    // call name gives an empty optional. Callers can tell the two apart.
    QTest::newRow("no number") << u"-iabc\n"_s << u"-i"_s << u"\n"_s << std::optional(0);
    QTest::newRow("not found") << u"-a\n"_s << u"-i"_s << u"\n"_s << std::optional<int>();
}

void tst_ParameterString::numerics()
{
    QFETCH(QString, text);
    QFETCH(QString, callName);
    QFETCH(QString, ending);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(findNumeric(text, callName, ending), expected);
}

void tst_ParameterString::strings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("callName");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("one") << u"-a\n--name=x y\n"_s << u"--name="_s << u"\n"_s
                         << std::optional(u"x y"_s);
    // Strings differ from numbers here: matches are collected through the whole text and joined
    // with bars, the reverse of how compose() splits them.
    QTest::newRow("every occurrence")
        << u"-tA\n-b\n-tB\n-tC\n"_s << u"-t"_s << u"\n"_s << std::optional(u"A|B|C"_s);
    QTest::newRow("call name in another case")
        << u"-TA\n"_s << u"-t"_s << u"\n"_s << std::optional(u"A"_s);
    QTest::newRow("file ends after the value")
        << u"-tA\n-tlast"_s << u"-t"_s << u"\n"_s << std::optional(u"A|last"_s);
    // The text stops right behind the second call name. That still counts as a part, an empty one,
    // so the result ends in a bar.
    QTest::newRow("file ends after the call name")
        << u"-tA\n-t"_s << u"-t"_s << u"\n"_s << std::optional(u"A|"_s);
    QTest::newRow("empty part between two others")
        << u"SA\nS\nSB\n"_s << u"S"_s << u"\n"_s << std::optional(u"A||B"_s);
    // Found but empty is an optional holding an empty string, not an empty optional. The ending
    // directly after the call name closes the value, so "-y" isn't drawn into it.
    QTest::newRow("empty value alone")
        << u"-x\n-t\n-y\n"_s << u"-t"_s << u"\n"_s << std::optional(QString());
    // A blank behind the call name is ambiguous when blanks are also the ending. Here the same
    // call name follows the blank, so the blank is taken as the ending and the part is empty.
    QTest::newRow("empty value with blank ending, the call name again behind it")
        << u"-tA -t -tB "_s << u"-t"_s << u" "_s << std::optional(u"A||B"_s);
    // Likewise at the end of the text: nothing follows the blank, so it must be the ending.
    QTest::newRow("empty value with blank ending, last in the file")
        << u"-a -t "_s << u"-t"_s << u" "_s << std::optional(QString());
    // The other reading of the same blank: it is followed by "x", neither the call name nor the
    // end of the text, so it belongs to the value. The next blank then closes it and the result is
    // " x".
    QTest::newRow("value that begins with the blank ending")
        << u"--name= x -a "_s << u"--name="_s << u" "_s << std::optional(u" x"_s);
    // The search has to move on by the full length of the ending. A step of one character would
    // leave a semicolon behind.
    QTest::newRow("two-character ending")
        << u"-tA;;-t;;-tB;;"_s << u"-t"_s << u";;"_s << std::optional(u"A||B"_s);
    QTest::newRow("not found") << u"-a\n"_s << u"-t"_s << u"\n"_s << std::optional<QString>();
}

void tst_ParameterString::strings()
{
    QFETCH(QString, text);
    QFETCH(QString, callName);
    QFETCH(QString, ending);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(findString(text, callName, ending), expected);
}

void tst_ParameterString::choices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<std::optional<int>>("expected");

    QTest::newRow("second") << u"--style=kr\n"_s
                            << QStringList { u"--style=allman"_s, u"--style=kr"_s }
                            << std::optional(1);
    QTest::newRow("other case") << u"--STYLE=KR\n"_s
                                << QStringList { u"--style=allman"_s, u"--style=kr"_s }
                                << std::optional(1);
    // The order of the list counts, not the place in the text: "--b" stands first in the file, but
    // "--a" is index 0.
    QTest::newRow("first in list order wins")
        << u"--b\n--a\n"_s << QStringList { u"--a"_s, u"--b"_s } << std::optional(0);
    // The empty choice at index 1 matches before "--x" at index 2 is reached, so entries behind an
    // empty choice can win only if they stand ahead of it in the list.
    QTest::newRow("empty choice always found")
        << u"--x\n"_s << QStringList { u"--a"_s, QString(), u"--x"_s } << std::optional(1);
    QTest::newRow("none found") << u"--x\n"_s << QStringList { u"--a"_s, u"--b"_s }
                                << std::optional<int>();
    QTest::newRow("no choices") << u"--x\n"_s << QStringList() << std::optional<int>();
    const QStringList standards { u"--standard=PSR1"_s, u"--standard=PSR12"_s };
    // "--standard=PSR1" is contained in the text too and comes first in the list. A place that is
    // covered by a longer choice from the same list must therefore not count for the shorter one.
    QTest::newRow("a choice that begins another reads as itself")
        << u"--standard=PSR12 "_s << standards << std::optional(1);
    // Here the shorter choice also occurs on its own, in other case, beside the longer one. That
    // second place does count, and list order then gives index 0.
    QTest::newRow("the shorter choice beside the longer one")
        << u"--standard=PSR12 --standard=psr1 "_s << standards << std::optional(0);
    // The cover rule isn't limited to a common beginning: "prefix" sits in the middle of the
    // longer choice and is still ruled out.
    QTest::newRow("a choice inside another one's middle")
        << u"--align=prefix-indent\n"_s << QStringList { u"prefix"_s, u"--align=prefix-indent"_s }
        << std::optional(1);
}

void tst_ParameterString::choices()
{
    QFETCH(QString, text);
    QFETCH(QStringList, choices);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(findChoice(text, choices), expected);
}

void tst_ParameterString::readsBackWhatWasComposed_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("ending");

    Values all;
    all.booleans = { { u"--tabs"_s, u"--no-tabs"_s, false }, { u"--pad"_s, u"--no-pad"_s, true } };
    all.numerics = { { u"--indent="_s, true, 8 }, { u"--offset="_s, true, -2 } };
    all.strings = { { u"--define="_s, true, u"A||B"_s }, { u"--name="_s, true, u"x"_s } };
    all.multiples = { { { u"--style=allman"_s, u"--style=kr"_s }, true, 1 } };
    QTest::newRow("line feed") << all << u"\n"_s;
    QTest::newRow("blank") << all << u" "_s;

    // With the blank ending these become "--name= x", "-s -sA" and "-uy -u z". The blank after the
    // first "-s" is an ending because "-s" follows it, while the one after the second "-u" belongs
    // to the value " z".
    Values leadingBlanks;
    leadingBlanks.strings = { { u"--name="_s, true, u" x"_s }, { u"-s"_s, true, u"|A"_s },
        { u"-u"_s, true, u"y| z"_s } };
    QTest::newRow("values that begin with the blank ending") << leadingBlanks << u" "_s;

    // "|A|" is written as three lines, -s, -sA and -s, and "||" as three bare -t lines. Reading
    // must give back the empty parts at both ends, not just those in the middle.
    Values emptyEnds;
    emptyEnds.strings = { { u"-s"_s, true, u"|A|"_s }, { u"-t"_s, true, u"||"_s } };
    QTest::newRow("empty first and last parts") << emptyEnds << u"\n"_s;

    // Each flag or choice begins another one of a different parameter.
    Values prefixes;
    // The first flag is unchecked and has an empty false text, so it writes nothing, while the
    // second writes "--reindent_aligned", which begins with the first one's text. The first must
    // still read as false, so readConfigText() can't go by a bare substring match here.
    prefixes.booleans
        = { { u"--reindent"_s, QString(), false }, { u"--reindent_aligned"_s, QString(), true } };
    prefixes.multiples = { { { u"--end-of-line=cr"_s, u"--end-of-line=crlf"_s }, true, 1 },
        { { u"--dangle=prefix"_s, u"--dangle=prefix-indent"_s }, true, 1 } };
    QTest::newRow("texts that begin others, blank") << prefixes << u" "_s;
    QTest::newRow("texts that begin others, line feed") << prefixes << u"\n"_s;
}

// Uses values twice: as the state to write and as the list of call names and choices to look for.
// Rows need enabled parameters with something to write, since a skipped number, string or choice
// would leave no trace to read back.
void tst_ParameterString::readsBackWhatWasComposed()
{
    QFETCH(Values, values);
    QFETCH(QString, ending);

    const FoundValues found
        = readConfigText(ParameterString::compose(values, ending), ending, values);
    // The found lists run parallel to the ones in values, entry i belonging to parameter i, so the
    // sizes must agree before at(i) is used.
    QCOMPARE(found.booleans.size(), values.booleans.size());
    for (int i = 0; i < values.booleans.size(); ++i)
        QCOMPARE(found.booleans.at(i), std::optional(values.booleans.at(i).checked));
    for (int i = 0; i < values.numerics.size(); ++i)
        QCOMPARE(found.numerics.at(i), std::optional(values.numerics.at(i).value));
    // The expected side is wrapped in an optional because QCOMPARE wants the same type on both
    // sides; it also means that a parameter that wasn't found fails, even where its text is empty.
    for (int i = 0; i < values.strings.size(); ++i)
        QCOMPARE(found.strings.at(i), std::optional(values.strings.at(i).text));
    for (int i = 0; i < values.multiples.size(); ++i)
        QCOMPARE(found.multiples.at(i), std::optional(values.multiples.at(i).currentIndex));
}

void tst_ParameterString::latin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ascii") << u"--a=1\n"_s << QByteArray("--a=1\n");
    // ü and ÿ lie within Latin-1 and keep their code as one byte each, FC and FF, the latter being
    // the last code of the set.
    QTest::newRow("latin-1 letters")
        << u"--name=Jürgen ÿ\n"_s << QByteArray("--name=J\xFCrgen \xFF\n");
    // The euro sign has no place in Latin-1 and becomes a question mark.
    QTest::newRow("euro sign") << u"--c=5€\n"_s << QByteArray("--c=5?\n");
    // The emoji takes two UTF-16 units in a QString, a surrogate pair. It must yield one question
    // mark, so a conversion unit by unit, which would give two, doesn't pass.
    QTest::newRow("beyond the basic plane") << u"a😀b"_s << QByteArray("a?b");
}

void tst_ParameterString::latin1()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(ParameterString::toLatin1(text), expected);
}

// Runs without any application object, which suits functions that work on plain strings.
QTEST_APPLESS_MAIN(tst_ParameterString)
#include "tst_ParameterString.moc"
