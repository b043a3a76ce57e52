#include "EditorText.h"

#include "ParameterString.h"

namespace EditorText {

Encoding encodingOf(QByteArrayView bytes, int codePage)
{
    return codePage == utf8CodePage && bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Latin1;
}

QString decoded(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QByteArray encoded(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : ParameterString::toLatin1(text);
}

namespace {

// Exact for every text without a lone surrogate.
std::size_t utf8Length(QStringView text)
{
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
    bytes.reserve(
        encoding == Encoding::Utf8 ? utf8Length(text) : static_cast<std::size_t>(text.size()));
    forEachPiece(text, [&](QStringView piece) {
        const QByteArray encodedPiece = encoded(piece.toString(), encoding);
        bytes.append(encodedPiece.constData(), static_cast<std::size_t>(encodedPiece.size()));
    });
    return bytes;
}

} // namespace EditorText
