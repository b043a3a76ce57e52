#include "DefinitionNames.h"
#include "FuzzSupport.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks text mode, as the chooser opens files, or raw bytes.
    const bool textMode = size > 0 && (data[0] & 1);
    QByteArray content = fuzzBytes(data, size);
    QBuffer buffer(&content);
    buffer.open(textMode ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly);
    const std::optional<QString> name = DefinitionNames::scanIndenterName(buffer);
    if (!name)
        return 0;
    // A name comes from one line, without the blanks around it.
    if (name->contains(QLatin1Char('\n')) || name->toLatin1() != name->toLatin1().trimmed())
        std::abort();
    // Text mode drops carriage returns wherever they stand.
    const QByteArray seen = textMode ? QByteArray(content).replace('\r', QByteArray()) : content;
    if (!seen.contains("indenterName="))
        std::abort();
    return 0;
}
