#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The editor's document bytes as the text an indenter is given, and back. A
// UTF-8 document reaches the tool as its own bytes; anything else goes one byte
// per character (Latin-1), so that every byte still round-trips.
namespace EditorText {

// What Scintilla's SCI_GETCODEPAGE answers for a UTF-8 document.
constexpr int utf8CodePage = 65001;

enum class Encoding { Latin1, Utf8 };

// UTF-8 only for a UTF-8 document whose bytes really are UTF-8.
Encoding encodingOf(QByteArrayView bytes, int codePage);

QString decoded(QByteArrayView bytes, Encoding encoding);

// Latin-1 turns a character beyond U+00FF into "?".
QByteArray encoded(const QString &text, Encoding encoding);

} // namespace EditorText
