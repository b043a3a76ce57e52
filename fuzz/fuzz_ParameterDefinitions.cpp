#include "FuzzSupport.h"
#include "OrderedIniReader.h"
#include "ParameterDefinitions.h"

#include <QLoggingCategory>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.definition.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OrderedIniReader reader(QStringLiteral(":/fuzz/none"));
    reader.parse(fuzzBytes(data, size));

    constexpr qsizetype limit = 64;
    const ParameterDefinitions::Reading reading = ParameterDefinitions::read(reader, limit);
    if (reading.parameters.size() > limit
        || (reading.cutShort && reading.parameters.size() != limit))
        std::abort();
    const QStringList sections = reader.sectionNames();
    qsizetype next = 0;
    for (const ParameterDefinition &p : reading.parameters) {
        // Every parameter is a section of the file, in the file's order, and never the header.
        if (p.name == u"header")
            std::abort();
        next = sections.indexOf(p.name, next);
        if (next < 0)
            std::abort();
        ++next;
        p.checkedByDefault();
        p.numberByDefault();
        if (p.shownChoices().isEmpty() && p.kind == ParameterDefinition::Kind::Multiple)
            std::abort(); // Choices always gives at least one, possibly empty, item
    }
    return 0;
}
