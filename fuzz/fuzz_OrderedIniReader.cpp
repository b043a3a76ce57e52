#include "FuzzSupport.h"
#include "IniValues.h"
#include "OrderedIniReader.h"

#include <QLoggingCategory>
#include <QVariant>

#include <cstdlib>

namespace {

// The keys every reader of a definition asks for, so the conversions run over
// whatever the file put there.
const char *const parameterKeys[] = { "Category", "EditorType", "CallName", "ValueDefault",
    "Enabled", "MinVal", "MaxVal", "TrueFalse", "Choices", "ChoicesReadable", "Description" };
const char *const headerKeys[]
    = { "indenterName", "indenterFileName", "configFilename", "useCfgFileParameter",
          "cfgFileParameterEnding", "showHelpParameter", "parameterOrder", "inputFileParameter",
          "inputFileName", "outputFileParameter", "outputFileName", "categories", "manual" };

void convert(const QVariant &value)
{
    IniValues::toInteger(value);
    IniValues::toBoolean(value);
    const QStringList parts = IniValues::toText(value).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    Q_UNUSED(parts)
}

} // namespace

// Skipped lines are logged; millions of them would only slow the fuzzer down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.definition.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = fuzzBytes(data, size);
    // A resource path that does not exist: no disk access, no warning.
    OrderedIniReader reader(QStringLiteral(":/fuzz/none"));
    reader.parse(content);

    const QStringList sections = reader.sectionNames();
    for (const char *key : headerKeys)
        convert(reader.value(QStringLiteral("header/") + QLatin1String(key)));
    for (const QString &section : sections.mid(0, 256)) {
        for (const char *key : parameterKeys)
            convert(reader.value(section + QLatin1Char('/') + QLatin1String(key)));
    }

    // Reading the same bytes again must give the same sections: the reader keeps no state
    // from an earlier file.
    reader.parse(content);
    if (reader.sectionNames() != sections)
        std::abort();
    return 0;
}
