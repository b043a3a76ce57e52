#include "EditorView.h"

#include "ScintillaMessages.h"
#include "Win32Host.h"

#include <Qsci/qscilexercpp.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

static_assert(SCI_GETSELTEXT == QsciScintillaBase::SCI_GETSELTEXT);
static_assert(SCI_GETTEXT == QsciScintillaBase::SCI_GETTEXT);
static_assert(SCI_GETTEXTLENGTH == QsciScintillaBase::SCI_GETTEXTLENGTH);
static_assert(SCI_SETTEXT == QsciScintillaBase::SCI_SETTEXT);
static_assert(SCI_REPLACESEL == QsciScintillaBase::SCI_REPLACESEL);
static_assert(SCI_SETSEL == QsciScintillaBase::SCI_SETSEL);
static_assert(SCI_GOTOLINE == QsciScintillaBase::SCI_GOTOLINE);
static_assert(SCI_GETREADONLY == QsciScintillaBase::SCI_GETREADONLY);
static_assert(SCI_GETEOLMODE == QsciScintillaBase::SCI_GETEOLMODE);
static_assert(SCI_GETSELECTIONSTART == QsciScintillaBase::SCI_GETSELECTIONSTART);
static_assert(SCI_GETSELECTIONEND == QsciScintillaBase::SCI_GETSELECTIONEND);
static_assert(SCI_GETFIRSTVISIBLELINE == QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
static_assert(SCI_LINESONSCREEN == QsciScintillaBase::SCI_LINESONSCREEN);
static_assert(SCI_GETCURRENTPOS == QsciScintillaBase::SCI_GETCURRENTPOS);
static_assert(SCI_GETANCHOR == QsciScintillaBase::SCI_GETANCHOR);
static_assert(SCI_BEGINUNDOACTION == QsciScintillaBase::SCI_BEGINUNDOACTION);
static_assert(SCI_ENDUNDOACTION == QsciScintillaBase::SCI_ENDUNDOACTION);
static_assert(SCI_REPLACETARGET == QsciScintillaBase::SCI_REPLACETARGET);
static_assert(SCI_VISIBLEFROMDOCLINE == QsciScintillaBase::SCI_VISIBLEFROMDOCLINE);
static_assert(SCI_DOCLINEFROMVISIBLE == QsciScintillaBase::SCI_DOCLINEFROMVISIBLE);
static_assert(SCI_SETFIRSTVISIBLELINE == QsciScintillaBase::SCI_SETFIRSTVISIBLELINE);
static_assert(SCI_SETTARGETRANGE == QsciScintillaBase::SCI_SETTARGETRANGE);
static_assert(SCI_SETREADONLY == QsciScintillaBase::SCI_SETREADONLY);
static_assert(SCI_GETMODIFY == QsciScintillaBase::SCI_GETMODIFY);
static_assert(SCI_SETCURSOR == QsciScintillaBase::SCI_SETCURSOR);

namespace {

// Notepad++ counts its buffers from one address upwards; any distinct values do.
quintptr nextBufferId = 0x1000;

} // namespace

EditorView::EditorView(bool modernLengths, QWidget *parent)
    : QsciScintilla(parent), answerModern(modernLengths)
{
    // Notepad++ opens a file as UTF-8 unless told it is ANSI; the host window
    // switches the latter with --ansi.
    setUtf8(true);
    // Several selections (Ctrl and the mouse) besides the rectangle (Alt+Shift
    // and the arrows), as Notepad++ offers them.
    SendScintilla(SCI_SETMULTIPLESELECTION, 1ul);
    setMarginLineNumbers(0, true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for the last line's number and one digit more, at least five.
    const auto fitLineNumberMargin = [this] {
        const int digits = static_cast<int>(QString::number(lines()).size());
        setMarginWidth(0, QString(std::max(5, digits + 1), QLatin1Char('0')));
    };
    fitLineNumberMargin();
    // QScintilla's accessibility bridge counts the characters from the
    // document's start at every insertion and deletion it is told of: a format
    // that changes thousands of lines of a large document would take minutes
    // (Notepad++ does no such work). Only folds and markers are told; the
    // margin follows the line count at each update of the view instead.
    SendScintilla(
        SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_CHANGEFOLD | SC_MOD_CHANGEMARKER));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, fitLineNumberMargin);
    connect(this, &EditorView::loaded, this, fitLineNumberMargin);
    // An empty document tells which convention this Scintilla follows.
    engineCountsTerminator = SendScintilla(SCI_GETTEXT, 0ul, 0l) == 1;
    buffer = nextBufferId++;
    handle = QuenfoldWin32::createWindowHandle([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return handleMessage(message, wParam, lParam);
    });
}

EditorView::~EditorView()
{
    QuenfoldWin32::destroyWindowHandle(handle);
}

QByteArray EditorView::bytes() const
{
    QByteArray copy = bytesView();
    copy.detach();
    return copy;
}

QByteArray EditorView::bytesView() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *data = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return data ? QByteArray::fromRawData(data, length) : QByteArray();
}

void EditorView::setBytes(const QByteArray &bytes)
{
    startLoading(bytes.size());
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    finishLoading();
}

bool EditorView::load(QIODevice &device)
{
    // In one insertion: Scintilla's cost of each insertion grows with the text
    // already there, so a large file put in by pieces loads in quadratic time.
    // A file is mapped rather than read, which would be one more copy of it.
    auto *file = qobject_cast<QFile *>(&device);
    const qint64 size = device.size();
    if (uchar *mapped = file && size > 0 ? file->map(0, size) : nullptr) {
        startLoading(size);
        SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(size), mapped);
        file->unmap(mapped);
        finishLoading();
        return true;
    }
    // Read to its end, then put in at once; a read error keeps what came before it.
    QByteArray bytes;
    bool complete = true;
    for (;;) {
        constexpr qint64 pieceSize = 1024 * 1024;
        const qsizetype before = bytes.size();
        bytes.resize(before + pieceSize);
        const qint64 read = device.read(bytes.data() + before, pieceSize);
        bytes.resize(before + qMax<qint64>(read, 0));
        if (read < 0)
            complete = false;
        if (read <= 0)
            break;
    }
    startLoading(bytes.size());
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    finishLoading();
    return complete;
}

void EditorView::startLoading(qint64 size)
{
    // A new document, as Notepad++ makes one for each file: not read-only
    // because the one before was.
    buffer = nextBufferId++;
    SendScintilla(SCI_SETREADONLY, 0ul);
    SendScintilla(SCI_CLEARALL);
    // Room made at once and no undo step recorded: growing in steps and the undo
    // step's copy would each hold a large file once more while it loads. Two
    // bytes more than the text: the insertion and the terminating NUL of the
    // character pointer each want one, or Scintilla grows its buffer by a quarter.
    SendScintilla(SCI_ALLOCATE, static_cast<uintptr_t>(qMax<qint64>(size, 0)) + 2);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
}

void EditorView::finishLoading()
{
    // As Notepad++ does, the first line end sets what Enter types and what the
    // plugin gives a selection (SCI_GETEOLMODE).
    const QByteArray text = bytesView();
    const auto lineEnd
        = std::find_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
    if (lineEnd != text.end())
        setEolMode(*lineEnd == '\n'                               ? EolUnix
                : lineEnd + 1 != text.end() && lineEnd[1] == '\n' ? EolWindows
                                                                  : EolMac);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0ul);
    emit loaded();
}

void EditorView::setFilePath(const QString &filePath)
{
    path = filePath;
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    static const QStringList cLike
        = { QStringLiteral("c"), QStringLiteral("cc"), QStringLiteral("cpp"), QStringLiteral("cxx"),
              QStringLiteral("h"), QStringLiteral("hpp"), QStringLiteral("hxx") };
    if (!cLike.contains(suffix)) {
        setLexer(nullptr);
    } else if (!qobject_cast<QsciLexerCPP *>(lexer())) {
        auto *cppLexer = new QsciLexerCPP(this);
        cppLexer->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        setLexer(cppLexer);
    }
}

void EditorView::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    emit focusReceived();
}

LRESULT EditorView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool translate = answerModern == engineCountsTerminator;
    if (translate && (message == SCI_GETSELTEXT || message == SCI_GETTEXT) && lParam == 0) {
        const long length = SendScintilla(message, 0ul, 0l) - (engineCountsTerminator ? 1 : 0);
        return length + (answerModern ? 0 : 1);
    }
    if (translate && message == SCI_GETTEXT) {
        // Older Scintilla takes the buffer size, newer the number of bytes to copy.
        if (answerModern)
            return SendScintilla(
                message, static_cast<unsigned long>(wParam + 1), static_cast<long>(lParam));
        if (wParam == 0)
            return 0;
        return SendScintilla(
            message, static_cast<unsigned long>(wParam - 1), static_cast<long>(lParam));
    }
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}
