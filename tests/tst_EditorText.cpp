/*
 * Checks the way of a text from the editor's bytes to an indenter and back. encodingOf picks a
 * rule from the bytes and the code page, and decoded and encoded apply it in both directions.
 * framingOf notes a leading U+FEFF and the kind of line ends, toolForm takes them out of what the
 * tool is sent, and documentForm puts them back into its result. In both halves an unchanged text
 * has to come back exactly as it was.
 */
#include "EditorText.h"

#include <QtTest>

using namespace EditorText;
using namespace Qt::StringLiterals;

// Lets the enum travel through the test columns as a QVariant. The macro has to stand outside any
// namespace, hence the qualified name.
Q_DECLARE_METATYPE(EditorText::Encoding)

class tst_EditorText : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void resultBack_data();
    void resultBack();
    void encodedString_data();
    void encodedString();
    void framing_data();
    void framing();
};

void tst_EditorText::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text"); // what the indenter is given

    // Characters of two, three and four bytes, 14 bytes in all. Read as UTF-8 they give 9 UTF-16
    // units, the last two a surrogate pair; read as Latin-1 they give 14 characters.
    const QByteArray cafe = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    QTest::newRow("UTF-8 document: the characters themselves")
        << cafe << utf8CodePage << Encoding::Utf8 << u"café € 😀"_s;
    // The same valid UTF-8 bytes as above: with code page 0 the bytes are not examined for UTF-8,
    // the code page decides.
    QTest::newRow("ANSI document: one character per byte")
        << cafe << 0 << Encoding::Latin1 << QString::fromLatin1(cafe);
    QTest::newRow("other code page: one character per byte")
        << QByteArray("\xE9") << 1252 << Encoding::Latin1 << u"é"_s;
    // E9 announces two more bytes but a blank follows, and C3 at the end lacks its second byte.
    // Either one makes the text invalid as UTF-8, and Latin-1 then keeps each byte as it is.
    const QByteArray broken = "caf\xE9 \xC3";
    QTest::newRow("UTF-8 document that is no UTF-8: one character per byte")
        << broken << utf8CodePage << Encoding::Latin1 << QString::fromLatin1(broken);
    QTest::newRow("plain ASCII") << QByteArray("int x;\r\n") << utf8CodePage << Encoding::Utf8
                                 << u"int x;\r\n"_s;
    // The mark has to stay in the text as a character. A decoder that swallowed it would lose
    // three bytes on the way back.
    QTest::newRow("U+FEFF at the start of a UTF-8 text")
        << QByteArray("\xEF\xBB\xBFint x;\n") << utf8CodePage << Encoding::Utf8
        << u"\uFEFFint x;\n"_s;
    QTest::newRow("empty") << QByteArray() << utf8CodePage << Encoding::Utf8 << QString();
}

void tst_EditorText::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);

    QCOMPARE(encodingOf(bytes, codePage), encoding);
    QCOMPARE(decoded(bytes, encoding), text);
    // Whatever the rule, an unchanged text gives the same bytes back.
    QCOMPARE(encoded(decoded(bytes, encoding), encoding), bytes);
}

void tst_EditorText::resultBack_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("UTF-8: as the tool wrote it")
        << u"CAFÉ €"_s << Encoding::Utf8 << QByteArray("CAF\xC3\x89 \xE2\x82\xAC");
    QTest::newRow("Latin-1: one byte per character")
        << u"CAFÉ"_s << Encoding::Latin1 << QByteArray("CAF\xC9");
    // The emoji is two UTF-16 units but one character, so it gives one question mark, not two.
    QTest::newRow("Latin-1: beyond U+00FF a question mark each")
        << u"€ 😀"_s << Encoding::Latin1 << QByteArray("? ?");
}

void tst_EditorText::resultBack()
{
    QFETCH(QString, result);
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encoded(result, encoding), bytes);
}

void tst_EditorText::encodedString_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<Encoding>("encoding");

    // Large texts go in pieces of 256 Ki characters; a pair across a boundary
    // must stay one character.
    const QString acrossPieces = QString(256 * 1024 - 1, u'a') + u"😀 é"_s;
    // A high half followed by a letter and a low half at the end, neither with its partner. What
    // they turn into is not fixed here, only that both functions agree on it.
    const QString loneHalves = u"a"_s + QChar(0xD83D) + u"b"_s + QChar(0xDE00);
    for (const Encoding encoding : { Encoding::Utf8, Encoding::Latin1 }) {
        const char *name = encoding == Encoding::Utf8 ? "UTF-8" : "Latin-1";
        QTest::addRow("%s: mixed", name) << u"CAFÉ € 😀"_s << encoding;
        QTest::addRow("%s: pair across pieces", name) << acrossPieces << encoding;
        QTest::addRow("%s: lone surrogates", name) << loneHalves << encoding;
        QTest::addRow("%s: empty", name) << QString() << encoding;
    }
}

void tst_EditorText::encodedString()
{
    QFETCH(QString, result);
    QFETCH(Encoding, encoding);
    // encoded works on the whole text at once and serves as the reference for the version that
    // returns a std::string.
    const QByteArray whole = encoded(result, encoding);
    QCOMPARE(QByteArray::fromStdString(EditorText::encodedString(result, encoding)), whole);
}

void tst_EditorText::framing_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading U+FEFF kept")
        << u"\uFEFFint  x;\n"_s << u"int  x;\n"_s << u"int x;\n"_s << u"\uFEFFint x;\n"_s;
    QTest::newRow("leading U+FEFF and CR only")
        << u"\uFEFFa\rb\r"_s << u"a\nb\n"_s << u"a;\nb;\n"_s << u"\uFEFFa;\rb;\r"_s;
    // The result already starts with the mark, so documentForm must not put a second one in front.
    QTest::newRow("a tool that keeps the U+FEFF")
        << u"\uFEFFa\n"_s << u"a\n"_s << u"\uFEFFa;\n"_s << u"\uFEFFa;\n"_s;
    QTest::newRow("U+FEFF inside the text is the tool's business")
        << u"a\uFEFF\n"_s << u"a\uFEFF\n"_s << u"a\n"_s << u"a\n"_s;
    // The tool answers with mixed line ends. Both become CRLF, and the one that already was CRLF
    // must not grow a second CR.
    QTest::newRow("CRLF") << u"a\r\nb\r\n"_s << u"a\nb\n"_s << u"a;\nb;\r\n"_s << u"a;\r\nb;\r\n"_s;
}

void tst_EditorText::framing()
{
    QFETCH(QString, document);
    QFETCH(QString, sent);
    QFETCH(QString, result);
    QFETCH(QString, expected);
    // The framing has to come from the original document: the text sent to the tool has lost both
    // the mark and the CRs.
    const Framing framing = framingOf(document);
    QCOMPARE(toolForm(document, framing), sent);
    QCOMPARE(documentForm(result, framing), expected);
    // A failed run hands back what it was sent.
    QCOMPARE(documentForm(sent, framing), document);
}

QTEST_APPLESS_MAIN(tst_EditorText)
#include "tst_EditorText.moc"
