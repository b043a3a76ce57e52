/*
 * Turns the sections of a parsed definition into typed parameter records. For each section, read
 * decides the kind first, then fetches the texts under the section's prefix and converts numbers
 * and flags through IniValues. As values are looked up by section name, a repeated section yields
 * records with equal content.
 */
#include "ParameterDefinitions.h"

#include "IniValues.h"
#include "OrderedIniReader.h"

#include <optional>

namespace {

std::optional<ParameterDefinition::Kind> kindOf(const QString &editorType)
{
    if (editorType == u"boolean")
        return ParameterDefinition::Kind::Boolean;
    if (editorType == u"numeric")
        return ParameterDefinition::Kind::Numeric;
    if (editorType == u"string")
        return ParameterDefinition::Kind::String;
    if (editorType == u"multiple")
        return ParameterDefinition::Kind::Multiple;
    // The comparison is exact, so a type written as Boolean with a capital is unknown and its
    // section is passed over.
    return std::nullopt;
}

} // namespace

bool ParameterDefinition::checkedByDefault() const
{
    return IniValues::toBoolean(valueDefault);
}

int ParameterDefinition::numberByDefault() const
{
    return IniValues::toInteger(valueDefault);
}

QStringList ParameterDefinition::shownChoices() const
{
    // Both lists are meant to share positions, since a choice is identified by its index.
    return readableChoices.isEmpty() ? choices : readableChoices;
}

namespace ParameterDefinitions {

Reading read(const OrderedIniReader &reader, qsizetype limit)
{
    Reading reading;
    for (const QString &section : reader.sectionNames()) {
        if (section == u"header")
            continue;
        const QString prefix = section + QLatin1Char('/');
        const auto text
            = [&](QLatin1String key) { return reader.value(prefix + key, QString()).toString(); };
        const std::optional<ParameterDefinition::Kind> kind
            = kindOf(text(QLatin1String("EditorType")));
        if (!kind)
            continue;
        // Checked only once the section is known to be a parameter: with a limit of 2, two
        // parameters followed by a section without a type leave cutShort false.
        if (reading.parameters.size() == limit) {
            reading.cutShort = true;
            break;
        }

        ParameterDefinition p;
        p.kind = *kind;
        p.name = section;
        p.callName = text(QLatin1String("CallName"));
        p.category = IniValues::toInteger(text(QLatin1String("Category")));
        p.description = text(QLatin1String("Description"));
        const QString minimum = text(QLatin1String("MinVal"));
        // A missing or empty bound keeps the record's initial value, 0 here and 2000 for the
        // maximum, instead of being converted.
        if (!minimum.isEmpty())
            p.minimum = IniValues::toInteger(minimum);
        const QString maximum = text(QLatin1String("MaxVal"));
        if (!maximum.isEmpty())
            p.maximum = IniValues::toInteger(maximum);
        p.valueDefault = text(QLatin1String("ValueDefault"));
        p.enabled = IniValues::toBoolean(text(QLatin1String("Enabled")));
        const QStringList texts
            = text(QLatin1String("TrueFalse")).split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // value() returns an empty text for a position that does not exist, so a text without a
        // divider is safe to read; a third part is ignored.
        p.trueText = texts.value(0);
        p.falseText = texts.value(1);
        // Empty parts are kept because they hold positions: a||b has three choices, with b at 2. A
        // missing key gives a single empty choice.
        p.choices = text(QLatin1String("Choices")).split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // Skipping empty parts makes a missing key an empty list, which is how shownChoices knows
        // to fall back to the choices.
        p.readableChoices
            = text(QLatin1String("ChoicesReadable")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        reading.parameters.append(p);
    }
    return reading;
}

} // namespace ParameterDefinitions
