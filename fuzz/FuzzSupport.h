#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// Splits a fuzzer input into text fields at NUL bytes, so one input can drive
// several string arguments; missing fields are empty.
inline QList<QString> fuzzFields(const uint8_t *data, size_t size, int count)
{
    QList<QString> fields;
    const QList<QByteArray> parts
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
              .split('\0');
    for (int i = 0; i < count; ++i)
        fields.append(i < parts.size() ? QString::fromLatin1(parts.at(i)) : QString());
    return fields;
}

// The input as bytes, without a copy; valid while the fuzzer's buffer is.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}
