/*
 * Converts document bytes to text and back, and sets aside what a tool run would disturb. Decoding
 * and encoding have to share the encoding that encodingOf() settles. The framing must be taken
 * from the untouched text, since toolForm() removes the mark and the original line ends, and the
 * same framing then goes to documentForm(). The QString and UTF-8 overloads take the same steps,
 * one on UTF-16 units and the other on bytes.
 */
#include "EditorText.h"

#include "ParameterString.h"

#include <QStringDecoder>

namespace EditorText {

Encoding encodingOf(QByteArrayView bytes, int codePage)
{
    // One invalid byte, such as a lone 0xFF, makes the whole document Latin-1, where each byte
    // becomes one character.
    return codePage == utf8CodePage && bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Latin1;
}

QString decoded(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Latin1)
        return QString::fromLatin1(bytes);
    // A U+FEFF at the start of the text is the user's: Notepad++ keeps a file's
    // byte-order mark apart from it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray encoded(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : ParameterString::toLatin1(text);
}

namespace {

constexpr char16_t leadingMarkCharacter = u'\uFEFF';
constexpr QByteArrayView leadingMarkUtf8("\xEF\xBB\xBF");

} // namespace

Framing framingOf(QStringView text)
{
    return { text.startsWith(QChar(leadingMarkCharacter)), LineEnds::styleOf(text) };
}

QString toolForm(QString text, const Framing &framing)
{
    // The text is not checked again: a framing taken from another text would cut off a real first
    // character here.
    if (framing.leadingMark)
        text.remove(0, 1);
    return LineEnds::withLineFeeds(std::move(text), framing.lineEnds);
}

QString documentForm(QString result, const Framing &framing)
{
    result = LineEnds::converted(result, framing.lineEnds);
    // A result that still starts with the mark does not get a second one.
    if (framing.leadingMark && !result.startsWith(QChar(leadingMarkCharacter)))
        result.prepend(QChar(leadingMarkCharacter));
    return result;
}

Framing framingOfUtf8(QByteArrayView utf8)
{
    return { utf8.startsWith(leadingMarkUtf8), LineEnds::styleOf(utf8) };
}

QByteArray toolForm(QByteArray utf8, const Framing &framing)
{
    if (framing.leadingMark)
        utf8.remove(0, leadingMarkUtf8.size());
    return LineEnds::withLineFeeds(std::move(utf8), framing.lineEnds);
}

QByteArray documentForm(QByteArray utf8Result, const Framing &framing)
{
    utf8Result = LineEnds::converted(utf8Result, framing.lineEnds);
    if (framing.leadingMark && !utf8Result.startsWith(leadingMarkUtf8))
        utf8Result.prepend(leadingMarkUtf8);
    return utf8Result;
}

namespace {

// Exact for every text without a lone surrogate.
std::size_t utf8Length(QStringView text)
{
    // Counted from UTF-16 units: "aé€" gives 1 + 2 + 3 = 6, and a surrogate pair gives 4 for its
    // two units, hence the extra step of the index.
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

} // namespace

std::string encodedString(QStringView text, Encoding encoding)
{
    std::string bytes;
    // This sets capacity only, so an estimate that is off costs memory or a reallocation but does
    // not change the bytes.
    bytes.reserve(
        encoding == Encoding::Utf8 ? utf8Length(text) : static_cast<std::size_t>(text.size()));
    forEachPiece(text, [&](QStringView piece) {
        const QByteArray encodedPiece = encoded(piece.toString(), encoding);
        bytes.append(encodedPiece.constData(), static_cast<std::size_t>(encodedPiece.size()));
    });
    return bytes;
}

} // namespace EditorText
