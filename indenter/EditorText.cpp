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

} // namespace EditorText
