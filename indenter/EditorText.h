#pragma once

#include "LineEnds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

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
// The same bytes, made piece by piece into a string of about their own size:
// for a large document, encoded() and a copy of it would hold it twice.
std::string encodedString(QStringView text, Encoding encoding);

// What the document keeps apart from a tool through a run: a U+FEFF at the
// start of its text, which tools drop (Notepad++ keeps a file's byte-order
// mark outside the text, so this one is the user's own), and its one kind of
// line end.
struct Framing {
    bool leadingMark = false;
    LineEnds::Style lineEnds = LineEnds::Style::None;
};

Framing framingOf(QStringView text);
// The text as the tool is given it, and a result (or the given text itself,
// after a failed run) as the document takes it back.
QString toolForm(QString text, const Framing &framing);
QString documentForm(QString result, const Framing &framing);
// The same for a text held as its UTF-8 bytes, the mark as its three bytes.
Framing framingOfUtf8(QByteArrayView utf8);
QByteArray toolForm(QByteArray utf8, const Framing &framing);
QByteArray documentForm(QByteArray utf8Result, const Framing &framing);

// Calls piece(QStringView) for consecutive pieces of text, none of which ends
// between the two halves of a surrogate pair, so that each one encodes as it
// does inside the whole text.
template <typename Piece> void forEachPiece(QStringView text, Piece piece)
{
    constexpr qsizetype pieceLength = 256 * 1024;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = qMin(pieceLength, text.size() - from);
        if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
            ++length;
        piece(text.sliced(from, length));
        from += length;
    }
}

} // namespace EditorText
