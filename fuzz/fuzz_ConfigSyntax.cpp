#include "ConfigSyntax.h"
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

// The reader of users' configuration files in both syntaxes. The first byte
// chooses the syntax and its switches, the fields after it are the aliases (also
// read as section suffixes), the path options, the first line and the file's text. What is read,
// written back as the window writes it (first line, values, kept entries and their comments), must
// read as the same values again.
namespace {

ParameterString::Values keysOf(bool yaml)
{
    ParameterString::Values keys;
    if (yaml) {
        // clang-format's spellings: "Key: value", flow values, booleans.
        keys.booleans = { { QStringLiteral("SortIncludes: true"),
                              QStringLiteral("SortIncludes: false"), false },
            { QStringLiteral("UseTab: Always"), QString(), false } };
        keys.numerics = { { QStringLiteral("IndentWidth: "), false, 0 },
            { QStringLiteral("ColumnLimit: "), false, 0 } };
        keys.strings = { { QStringLiteral("BraceWrapping: "), false, QString() },
            { QStringLiteral("IncludeCategories: "), false, QString() } };
        keys.multiples
            = { { { QStringLiteral("BasedOnStyle: LLVM"), QStringLiteral("BasedOnStyle: Google") },
                    false, -1 },
                  { { QStringLiteral("BreakBeforeBraces: Attach"),
                        QStringLiteral("BreakBeforeBraces: Allman") },
                      false, -1 } };
        return keys;
    }
    // uncrustify's and astyle's: aligned "key = value", bare flags, a flag that
    // begins its valued form, a call name that begins another.
    keys.booleans = { { QStringLiteral("sp_arith=true"), QStringLiteral("sp_arith=false"), false },
        { QStringLiteral("pad-oper"), QString(), false },
        { QStringLiteral("break-blocks-x"), QStringLiteral("no-break"), false } };
    keys.numerics = { { QStringLiteral("indent_columns="), false, 0 },
        { QStringLiteral("indent="), false, 0 }, { QStringLiteral("indent=spaces="), false, 0 } };
    keys.strings = { { QStringLiteral("cmt_insert_file_header="), false, QString() },
        { QStringLiteral("set_id="), false, QString() } };
    keys.multiples
        = { { { QStringLiteral("break-blocks=all"), QStringLiteral("break-blocks") }, false, -1 },
              { { QStringLiteral("nl_if_brace = add"), QStringLiteral("nl_if_brace = remove") },
                  false, -1 } };
    return keys;
}

// The values as the window holds them after a load, ready to be written.
ParameterString::Values valuesOf(
    ParameterString::Values keys, const ParameterString::FoundValues &found)
{
    for (qsizetype i = 0; i < keys.booleans.size(); ++i)
        keys.booleans[i].checked = found.booleans.at(i).value_or(false);
    for (qsizetype i = 0; i < keys.numerics.size(); ++i) {
        keys.numerics[i].enabled = found.numerics.at(i).has_value();
        keys.numerics[i].value = found.numerics.at(i).value_or(0);
    }
    for (qsizetype i = 0; i < keys.strings.size(); ++i) {
        keys.strings[i].enabled = found.strings.at(i).has_value();
        keys.strings[i].text = found.strings.at(i).value_or(QString());
    }
    for (qsizetype i = 0; i < keys.multiples.size(); ++i) {
        keys.multiples[i].enabled = found.multiples.at(i).has_value();
        keys.multiples[i].currentIndex = found.multiples.at(i).value_or(-1);
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t switches = data[0];
    const QList<QString> fields = fuzzFields(data + 1, size - 1, 4);
    const bool yaml = switches & 1;
    ConfigSyntax::HeaderKeys header;
    header.syntax = yaml ? QStringLiteral("yaml") : QStringLiteral("lines");
    header.comment = (switches & 2) ? QStringLiteral(";") : QString();
    header.optionPrefix = (switches & 4) ? QStringLiteral("--") : QString();
    // Several options on a line is a switch of the line syntax only.
    header.severalPerLine
        = (switches & 8) && !yaml ? QStringLiteral("true") : QStringLiteral("false");
    header.aliases = fields.at(0);
    header.pathOptions = fields.at(1);
    // A definition's first line is one line.
    header.firstLine = fields.at(2).section(QLatin1Char('\n'), 0, 0).remove(u'\r');
    header.sectionKey = QStringLiteral("Language");
    header.sectionSuffixes = fields.at(0);
    std::optional<ConfigSyntax::Rules> rules = ConfigSyntax::rulesFromHeader(header);
    if (!rules)
        std::abort();
    for (const ConfigSyntax::Section &section : ConfigSyntax::sectionsOf(fields.at(3), *rules))
        (void)ConfigSyntax::sectionSuffix(section.value, *rules);
    const ParameterString::Values keys = keysOf(yaml);
    const QList<ConfigSyntax::Range> ranges(keys.numerics.size(), { -50, 5000 });
    const QString base = (switches & 16) ? QStringLiteral("/base/dir") : QString();
    const QString ending = QStringLiteral("\n");

    const ConfigSyntax::Reading first
        = ConfigSyntax::read(fields.at(3), *rules, keys, ranges, base);
    for (const QString &entry : first.keptEntries)
        (void)ConfigSyntax::keyOf(entry, *rules);
    (void)ConfigSyntax::isOwnText(fields.at(3), *rules, keys, first, ending);

    QString written = ConfigSyntax::withKeptEntries(
        ParameterString::compose(valuesOf(keys, first.found), ending), first.keptEntries, *rules,
        ending, first.inlineComments);
    if (!rules->firstLine.isEmpty())
        written.prepend(rules->firstLine + QLatin1Char('\n'));
    const ConfigSyntax::Reading second = ConfigSyntax::read(written, *rules, keys, ranges, base);
    // As the window shows them: a boolean the file leaves out is unchecked, an
    // empty string is written as nothing.
    const auto shown = [](const ParameterString::FoundValues &found) {
        QList<bool> booleans;
        for (const std::optional<bool> &b : found.booleans)
            booleans.append(b.value_or(false));
        QList<std::optional<QString>> strings;
        for (const std::optional<QString> &s : found.strings)
            strings.append(s && !s->isEmpty() ? s : std::nullopt);
        return std::tuple(booleans, found.numerics, strings, found.multiples);
    };
    if (shown(second.found) != shown(first.found)) {
        std::fprintf(stderr, "read back differently from:\n%s\n", qPrintable(written));
        std::abort();
    }
    return 0;
}
