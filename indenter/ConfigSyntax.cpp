/*
 * Converts between the text of an indenter's configuration file and the parameter values of its
 * definition. rulesFromHeader first turns header keys into the Rules that the other steps work by.
 * read then groups the lines with entriesOf, compares the entries with the definition's spellings,
 * and stores a value for a match or the entry's text in keptEntries otherwise. composed goes the
 * other way: it writes the values and lets withKeptEntries put kept entries and inline comments
 * back. Reading and writing both recognise an option by its case-folded key in today's spelling.
 * isOwnText joins both directions to test whether a text survives the round trip.
 */
#include "ConfigSyntax.h"

#include "IniValues.h"
#include "OrderedIniReader.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ConfigSyntax {

namespace {

// toInt has to use up the whole text and the number must fit an int, so "12" gives 12 while
// "12px", an empty text and 99999999999 give nullopt.
std::optional<int> integerOf(QString text)
{
    text = text.trimmed();
    // YAML lets a number be quoted ("-4").
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'')
        && text.back() == text.front())
        text = text.mid(1, text.size() - 2).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Where a comment starts: at the line's start or after a blank, outside quotes.
qsizetype commentStart(const QString &line, const QString &comment)
{
    // An empty mark would match at position 0 and turn the whole line into a comment.
    if (comment.isEmpty())
        return -1;
    // A null quote means the scan stands outside quotes. A quote that stays open hides the rest of
    // the line, so no comment is found behind it; withKeptEntries relies on that to notice a value
    // that would swallow a comment.
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // An apostrophe inside a word is no quote.
            if (i == 0 || line.at(i - 1).isSpace() || line.at(i - 1) == u'='
                || line.at(i - 1) == u':')
                quote = c;
            continue;
        }
        if (QStringView(line).mid(i).startsWith(comment) && (i == 0 || line.at(i - 1).isSpace()))
            return i;
    }
    return -1;
}

QString withoutComment(const QString &line, const QString &comment)
{
    const qsizetype at = commentStart(line, comment);
    return (at < 0 ? line : line.left(at)).trimmed();
}

// Blanks and commas set options apart; quotes keep a value together.
QStringList words(const QString &line)
{
    // Quote characters stay in the word, and runs of blanks and commas yield no empty words: a=1,
    // b='c d' gives a=1 and b='c d'. A quote opens here even in the middle of a word, unlike in
    // commentStart.
    QStringList result;
    QString word;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            word += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            word += c;
        } else if (c.isSpace() || c == u',') {
            if (!word.isEmpty())
                result.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        result.append(word);
    return result;
}

// The entry in today's spelling: prefix dropped, an alias replaced.
QString currentSpelling(QString entry, const Rules &rules)
{
    entry = entry.trimmed();
    if (!rules.optionPrefix.isEmpty() && entry.startsWith(rules.optionPrefix))
        entry = entry.mid(rules.optionPrefix.size());
    // The first alias that fits wins, so the order set by rulesFromHeader, longest first, matters.
    for (const auto &[from, to] : rules.aliases) {
        if (!entry.startsWith(from))
            continue;
        const QString rest = entry.mid(from.size());
        // An alias is a whole option, not just a common beginning: after it may come nothing, the
        // separator or a number. With s standing for indent=, s4 becomes indent=4, while style
        // stays because tyle is none of these.
        if (rest.isEmpty() || rest.trimmed().startsWith(rules.separator) || integerOf(rest))
            return to + rest;
    }
    return entry;
}

// The file is read from a copy in another folder, so a relative name must be made whole.
QString absolutePath(const QString &value, const QString &baseDirectory)
{
    QString name = value;
    QString quote;
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'')
        && name.back() == name.front()) {
        quote = name.front();
        name = name.mid(1, name.size() - 2);
    }
    // Empty and absolute names go back as they came. A relative one keeps its quotes: "a.cfg" with
    // the base /base becomes "/base/a.cfg", quotes included.
    if (name.isEmpty() || !QDir::isRelativePath(name))
        return value;
    return quote + QDir(baseDirectory).absoluteFilePath(name) + quote;
}

// Call names keep their trailing blank ("Key: "), the value follows it.
QString leading(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

struct Split {
    QString key;
    QString value;
    bool hasSeparator = false;
};

Split split(const QString &entry, const QString &separator)
{
    // The first separator counts, so a=b=c splits into a and b=c. An empty separator is caught
    // beforehand because it would be found at 0 and leave the key empty.
    const qsizetype at = separator.isEmpty() ? -1 : entry.indexOf(separator);
    if (at < 0)
        return { entry.trimmed(), QString(), false };
    return { entry.left(at).trimmed(), entry.mid(at + separator.size()).trimmed(), true };
}

// One way a parameter is written, as its definition spells it.
struct Option {
    enum Kind { TrueText, FalseText, Integer, AnyValue, Choice } kind;
    // Index into the list for this kind, so equal numbers under different kinds mean different
    // parameters; the two boolean kinds share one list.
    qsizetype parameter;
    int choice = 0;
    // Kept with its separator and blanks, since read takes what follows this text as the value.
    QString text;
};

struct Grouped {
    QString original; // as the user wrote it, continuation lines included
    QString entry; // comment dropped, continuation lines apart
    // Continuation lines with their indentation, which blockToFlow needs to see the nesting;
    // comment lines are left out.
    QStringList block;
    QString comment; // behind the entry on its line, blanks before it included
};

// An option naming a file that no parameter takes (uncrustify's include, written
// "include base.cfg" as well) must still find it once the configuration is read
// from a copy elsewhere; the entry keeps its own spelling around the name.
QString withAbsolutePath(const Grouped &grouped, const Rules &rules, const QString &baseDirectory)
{
    if (baseDirectory.isEmpty() || rules.pathOptions.isEmpty() || !grouped.block.isEmpty())
        return grouped.original;
    const QString entry = currentSpelling(grouped.entry, rules);
    Split parts = split(entry, rules.separator);
    if (!parts.hasSeparator) {
        const auto blank
            = std::find_if(entry.cbegin(), entry.cend(), [](QChar c) { return c.isSpace(); });
        if (blank == entry.cend())
            return grouped.original;
        const qsizetype at = blank - entry.cbegin();
        parts = { entry.left(at).trimmed(), entry.mid(at).trimmed(), true };
    }
    if (parts.value.isEmpty() || !rules.pathOptions.contains(parts.key.toCaseFolded()))
        return grouped.original;
    const QString absolute = absolutePath(parts.value, baseDirectory);
    // The name is exchanged inside the original line, so prefix, spacing and comment survive. An
    // alias may have brought in a value that the original does not contain; then the line is kept
    // as written.
    const qsizetype at = grouped.original.indexOf(parts.value);
    if (absolute == parts.value || at < 0)
        return grouped.original;
    return QString(grouped.original).replace(at, parts.value.size(), absolute);
}

// A YAML line that belongs to the entry above it. YAML indents with blanks;
// another space character starts no continuation.
bool continuesEntry(const QString &line)
{
    if (line.isEmpty())
        return false;
    const QString trimmed = line.trimmed();
    return line.front() == u' ' || line.front() == u'\t' || trimmed.startsWith(QLatin1String("- "))
        || trimmed == QLatin1String("-");
}

QList<Grouped> entriesOf(const QString &text, const Rules &rules)
{
    QList<Grouped> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool firstLineSeen = rules.firstLine.isEmpty();
    for (const QString &rawLine : lines) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Written anew before the entries, the first line must not come back as one
        // of them; once is all it stands for, an entry spelled the same may follow.
        if (!firstLineSeen && trimmed == rules.firstLine.trimmed()) {
            firstLineSeen = true;
            continue;
        }
        const bool commentLine = !rules.comment.isEmpty() && trimmed.startsWith(rules.comment);
        if (rules.yaml) {
            if (trimmed == QLatin1String("---") || trimmed == QLatin1String("..."))
                continue;
            // Only an entry with content can be continued; an indented line at the top of the text
            // or right after a separate comment line becomes an entry of its own.
            if (continuesEntry(line) && !result.isEmpty() && !result.back().entry.isEmpty()) {
                result.back().original += QLatin1Char('\n') + line;
                result.back().comment.clear();
                if (!commentLine)
                    result.back().block.append(line);
                continue;
            }
        }
        if (commentLine) {
            // The empty entry is the sign by which read keeps the line unexamined.
            result.append({ line, QString(), {}, QString() });
            continue;
        }
        const QString content = withoutComment(line, rules.comment);
        QString comment;
        // In "a=1  # x" the mark stands at 5 and the blanks begin at 3, so comment becomes "  # x"
        // with its spacing.
        if (const qsizetype at = commentStart(line, rules.comment); at > 0) {
            qsizetype from = at;
            while (from > 0 && line.at(from - 1).isSpace())
                --from;
            comment = line.mid(from).trimmed().isEmpty() ? QString() : line.mid(from);
        }
        if (rules.severalPerLine) {
            // A word serves as its own original, so an option that read cannot place is kept
            // without the rest of its line.
            const QStringList lineWords = words(content);
            for (const QString &word : lineWords)
                result.append({ word, word, {}, QString() });
            // Several options share the line's comment; the last one keeps it.
            if (!lineWords.isEmpty())
                result.back().comment = comment;
        } else {
            result.append({ line, content, {}, comment });
        }
    }
    return result;
}

} // namespace

namespace {

// Needed by withoutBars before its definition further down; the unnamed namespace blocks of one
// source file are the same namespace.
QString flowScalar(QString scalar);

// A YAML value on its key's line with every "|" inside a double-quoted scalar as
// \x7C; nullopt where one stands elsewhere in a flow collection.
std::optional<QString> withoutBars(const QString &value)
{
    if (!value.startsWith(u'{') && !value.startsWith(u'['))
        return flowScalar(value);
    QString result;
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An escape is copied as a pair, so the quote in \" does not end the scalar.
        if (quote == u'"' && c == u'\\' && i + 1 < value.size()) {
            result += c;
            result += value.at(++i);
            continue;
        }
        if (c == u'|') {
            // Single quotes know no \x escape: {a: "x|y"} becomes {a: "x\x7Cy"}, whereas {a:
            // 'x|y'} gives nullopt and read keeps the entry as it is.
            if (quote != u'"')
                return std::nullopt;
            result += QLatin1String("\\x7C");
            continue;
        }
        if (quote.isNull() && (c == u'"' || c == u'\''))
            quote = c;
        else if (c == quote)
            quote = QChar();
        result += c;
    }
    return result;
}

} // namespace

HeaderKeys headerKeysOf(const OrderedIniReader &definition)
{
    const auto value = [&definition](const char *key) {
        return definition.value(QStringLiteral("header/") + QLatin1String(key)).toString();
    };
    // The values are assigned by position, so this order has to follow the order of the fields in
    // HeaderKeys.
    return { value("cfgFileSyntax"), value("cfgFileComment"), value("cfgFileSeparator"),
        value("cfgFileOptionPrefix"), value("cfgFileSeveralPerLine"), value("cfgFileAliases"),
        value("cfgFilePathOptions"), value("cfgFileFirstLine"), value("cfgFileSectionKey"),
        value("cfgFileSectionSuffixes") };
}

std::optional<Rules> rulesFromHeader(const HeaderKeys &keys)
{
    Rules rules;
    if (keys.syntax == QLatin1String("yaml")) {
        rules.yaml = true;
        rules.separator = QStringLiteral(":");
    } else if (keys.syntax != QLatin1String("lines")) {
        return std::nullopt;
    }
    if (!keys.comment.isEmpty())
        rules.comment = keys.comment;
    if (!keys.separator.isEmpty())
        rules.separator = keys.separator;
    rules.optionPrefix = keys.optionPrefix;
    rules.severalPerLine = IniValues::toBoolean(keys.severalPerLine);
    for (const QString &pair : keys.aliases.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The first > divides the pair. The left side must not be empty; an empty right side is
        // allowed and drops the name.
        const qsizetype at = pair.indexOf(QLatin1Char('>'));
        if (at > 0)
            rules.aliases.append({ pair.left(at), pair.mid(at + 1) });
    }
    // currentSpelling takes the first fit, so a longer name must come before its own beginning:
    // indent-classes ahead of indent. Names of equal length keep the header's order.
    std::stable_sort(rules.aliases.begin(), rules.aliases.end(),
        [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    rules.pathOptions = keys.pathOptions.toCaseFolded().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    rules.firstLine = keys.firstLine;
    rules.sectionKey = keys.sectionKey;
    for (const QString &pair : keys.sectionSuffixes.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype at = pair.indexOf(QLatin1Char('>'));
        if (at > 0 && at + 1 < pair.size())
            rules.sectionSuffixes.append({ pair.left(at).trimmed(), pair.mid(at + 1).trimmed() });
    }
    return rules;
}

QList<Section> sectionsOf(const QString &text, const Rules &rules)
{
    QList<Section> sections { Section() };
    bool hasContent = false;
    const QString key = rules.sectionKey.toCaseFolded();
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (const QString &rawLine : std::as_const(lines)) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        const QString trimmed = line.trimmed();
        if (rules.yaml && (trimmed == QLatin1String("---") || trimmed == QLatin1String("..."))) {
            // A --- before any content opens nothing new, so a leading one makes no empty section.
            // The lines "a: 1", "---" and "b: 2" give two sections.
            if (trimmed == QLatin1String("---") && hasContent) {
                sections.append(Section());
                hasContent = false;
            }
            continue;
        }
        // Taken after the append above, which may move the sections in memory.
        Section &section = sections.back();
        section.text += line + QLatin1Char('\n');
        if (trimmed.isEmpty() || (!rules.comment.isEmpty() && trimmed.startsWith(rules.comment)))
            continue;
        hasContent = true;
        // The key counts at the start of a line, so a nested key spelled alike does not set the
        // value. If it is repeated in a section, the last value stays.
        if (!key.isEmpty() && !line.front().isSpace() && keyOf(line, rules) == key)
            section.value = split(withoutComment(line, rules.comment), rules.separator).value;
    }
    // What follows the last document's content, comments only, stays with it.
    if (sections.size() > 1 && !hasContent) {
        const Section tail = sections.takeLast();
        sections.back().text += tail.text;
    }
    return sections;
}

QString sectionSuffix(const QString &value, const Rules &rules)
{
    for (const auto &[name, suffix] : rules.sectionSuffixes) {
        if (name.compare(value, Qt::CaseInsensitive) == 0)
            return suffix;
    }
    // An unknown value falls back on the first pair of the header, so the order there chooses the
    // default.
    return rules.sectionSuffixes.isEmpty() ? QString() : rules.sectionSuffixes.first().second;
}

QString keyOf(const QString &entry, const Rules &rules)
{
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty() || (!rules.comment.isEmpty() && trimmed.startsWith(rules.comment)))
        return QString();
    // Just the first line of a multi-line entry is looked at. With the prefix -- and the separator
    // =, --Indent=4 gives indent; blank and comment lines got an empty key above.
    return split(currentSpelling(trimmed.section(QLatin1Char('\n'), 0, 0), rules), rules.separator)
        .key.toCaseFolded();
}

Reading read(const QString &text, const Rules &rules, const ParameterString::Values &keys,
    const QList<Range> &numericRanges, const QString &baseDirectory)
{
    // One key can lead to several spellings: the two texts of a boolean, the choices of a list, or
    // an option written alone and with a value.
    QMultiHash<QString, Option> options;
    const auto add
        = [&](const QString &optionText, Option::Kind kind, qsizetype parameter, int choice = 0) {
              // An empty text has nothing to look up; for booleans and choices the loops at the
              // end of this method deal with it.
              if (!optionText.trimmed().isEmpty())
                  options.insert(keyOf(optionText, rules), { kind, parameter, choice, optionText });
          };
    for (qsizetype i = 0; i < keys.booleans.size(); ++i) {
        add(keys.booleans.at(i).trueText, Option::TrueText, i);
        add(keys.booleans.at(i).falseText, Option::FalseText, i);
    }
    for (qsizetype i = 0; i < keys.numerics.size(); ++i)
        add(keys.numerics.at(i).callName, Option::Integer, i);
    for (qsizetype i = 0; i < keys.strings.size(); ++i)
        add(keys.strings.at(i).callName, Option::AnyValue, i);
    for (qsizetype i = 0; i < keys.multiples.size(); ++i) {
        const QStringList &choices = keys.multiples.at(i).choices;
        for (qsizetype c = 0; c < choices.size(); ++c)
            add(choices.at(c), Option::Choice, i, int(c));
    }

    Reading reading;
    // One empty optional per parameter, so the indexes agree with keys and an unset one means no
    // entry has supplied a value.
    reading.found.booleans.resize(keys.booleans.size());
    reading.found.numerics.resize(keys.numerics.size());
    reading.found.strings.resize(keys.strings.size());
    reading.found.multiples.resize(keys.multiples.size());

    const auto matches = [&](const Option &option, const QString &canonical) {
        const auto startsWithText = [&] {
            return leading(canonical).startsWith(leading(option.text), Qt::CaseInsensitive);
        };
        switch (option.kind) {
        case Option::TrueText:
        case Option::FalseText:
        case Option::Choice:
            return canonical.trimmed().compare(option.text.trimmed(), Qt::CaseInsensitive) == 0;
        case Option::Integer: {
            if (!startsWithText())
                return false;
            const std::optional<int> value
                = integerOf(leading(canonical).mid(leading(option.text).size()));
            // A number outside its range is no match: with 0 to 16, a 20 is refused, not clamped,
            // and the entry is kept unless another option takes it. A parameter without a range in
            // the list accepts the whole of int.
            const Range range = numericRanges.value(option.parameter, { INT_MIN, INT_MAX });
            return value && *value >= range.minimum && *value <= range.maximum;
        }
        case Option::AnyValue:
            return startsWithText();
        }
        return false;
    };
    // Booleans are spelled true/false by the definitions; the tools also take these.
    static const QList<QStringList> booleanSpellings
        = { { QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("1"),
                QStringLiteral("on"), QStringLiteral("t") },
              { QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("0"),
                  QStringLiteral("off"), QStringLiteral("f") } };

    for (const Grouped &grouped : entriesOf(text, rules)) {
        if (grouped.entry.isEmpty()) {
            reading.keptEntries.append(grouped.original);
            continue;
        }
        const Split parts = split(currentSpelling(grouped.entry, rules), rules.separator);
        // QMultiHash returns the latest insert first, so for one spelling a fixed choice is tested
        // before a string parameter, which would accept any value.
        const QList<Option> candidates = options.values(parts.key.toCaseFolded());
        if (candidates.isEmpty()) {
            reading.keptEntries.append(withAbsolutePath(grouped, rules, baseDirectory));
            continue;
        }
        QString value = parts.value;
        // Written back behind "Key: ", a value that starts with the comment mark
        // ("BraceWrapping:# x") would be a comment; so would each piece a string
        // editor writes on a line of its own. The entry stays as it is.
        if (!rules.comment.isEmpty()
            && (value.startsWith(rules.comment)
                || value.contains(QLatin1Char('|') + rules.comment))) {
            reading.keptEntries.append(grouped.original);
            continue;
        }
        if (!grouped.block.isEmpty()) {
            // A block can be folded if nothing stands on the key's own line; text there together
            // with further lines leaves the entry as it is.
            const std::optional<QString> flow
                = value.isEmpty() ? blockToFlow(grouped.block, rules.comment) : std::nullopt;
            if (!flow) {
                reading.keptEntries.append(grouped.original);
                continue;
            }
            value = *flow;
        } else if (rules.yaml && value.contains(u'|')) {
            // One YAML value: a "|" must not split it into repeated keys when written.
            const std::optional<QString> escaped = withoutBars(value);
            if (!escaped || commentStart(*escaped, rules.comment) >= 0) {
                reading.keptEntries.append(grouped.original);
                continue;
            }
            value = *escaped;
        } else if (value.contains(u'|')) {
            // One value, which the window would write as one entry per "|" piece.
            reading.keptEntries.append(grouped.original);
            continue;
        }
        if (!baseDirectory.isEmpty() && rules.pathOptions.contains(parts.key.toCaseFolded()))
            value = absolutePath(value, baseDirectory);
        // The entry in each candidate's own spelling up to the separator, so that its
        // texts compare; an option may be spelled alone and with a value
        // ("break-blocks", "break-blocks=all").
        QStringList tries;
        for (const Option &candidate : std::as_const(candidates)) {
            const Split spelled = split(candidate.text, rules.separator);
            if (!parts.hasSeparator) {
                // Just the name was written. A spelling that needs a value gets the bare key as
                // its try, which does not equal it, so break-blocks is not taken for
                // break-blocks=all.
                tries.append(spelled.hasSeparator ? parts.key : candidate.text);
                continue;
            }
            if (!spelled.hasSeparator)
                continue;
            // The prefix runs over the separator and the blanks behind it: in "IndentWidth: " the
            // colon is at 11, end becomes 13, and a file's IndentWidth:4 is tried as "IndentWidth:
            // 4".
            qsizetype end = candidate.text.indexOf(rules.separator) + rules.separator.size();
            while (end < candidate.text.size() && candidate.text.at(end) == u' ')
                ++end;
            const QString prefix = candidate.text.left(end);
            tries.append(prefix + value);
            // The value as written is already in the list ahead of these, so a number 1 is stored
            // as 1, and AlignIt: yes still reaches a definition that says AlignIt: true.
            for (const QStringList &spellings : booleanSpellings) {
                if (spellings.contains(value, Qt::CaseInsensitive)) {
                    for (const QString &spelling : spellings)
                        tries.append(prefix + spelling);
                }
            }
        }
        tries.removeDuplicates();
        bool taken = false;
        // The first try that fits an option decides; both loops end there, so an entry sets one
        // parameter.
        for (const QString &canonical : std::as_const(tries)) {
            for (const Option &option : candidates) {
                if (!matches(option, canonical))
                    continue;
                const QString rest = leading(canonical).mid(leading(option.text).size());
                switch (option.kind) {
                case Option::TrueText:
                    reading.found.booleans[option.parameter] = true;
                    break;
                case Option::FalseText:
                    reading.found.booleans[option.parameter] = false;
                    break;
                case Option::Integer:
                    reading.found.numerics[option.parameter] = integerOf(rest);
                    break;
                case Option::AnyValue: {
                    // An option given again is one more value, as the tools take it.
                    std::optional<QString> &found = reading.found.strings[option.parameter];
                    found = found ? *found + QLatin1Char('|') + rest : rest;
                    break;
                }
                case Option::Choice: {
                    // The option alone after its valued form ("break-blocks" after
                    // "break-blocks=all") adds nothing the tool would undo.
                    std::optional<int> &found = reading.found.multiples[option.parameter];
                    const bool weaker = !parts.hasSeparator && found
                        && split(
                            keys.multiples.at(option.parameter).choices.at(*found), rules.separator)
                               .hasSeparator
                        && keyOf(keys.multiples.at(option.parameter).choices.at(*found), rules)
                            == parts.key.toCaseFolded();
                    if (!weaker)
                        found = option.choice;
                    break;
                }
                }
                taken = true;
                break;
            }
            if (taken)
                break;
        }
        // What no option accepted is kept, with paths made whole. For a taken entry the comment is
        // filed under the key in today's spelling, the one withKeptEntries computes when it
        // writes.
        if (!taken)
            reading.keptEntries.append(withAbsolutePath(grouped, rules, baseDirectory));
        else if (!grouped.comment.isEmpty())
            reading.inlineComments.insert(parts.key.toCaseFolded(), grouped.comment);
    }

    // A parameter the file leaves out takes its empty text, which always counts as written.
    for (qsizetype i = 0; i < keys.booleans.size(); ++i) {
        if (reading.found.booleans.at(i))
            continue;
        const ParameterString::BooleanValue &b = keys.booleans.at(i);
        // With an empty true text and the false text --no-x, a file that lacks --no-x means true.
        // If both texts are filled, the value stays unset and isOwnText answers false.
        if (b.trueText.isEmpty() && !b.falseText.isEmpty())
            reading.found.booleans[i] = true;
        else if (b.falseText.isEmpty())
            reading.found.booleans[i] = false;
    }
    for (qsizetype i = 0; i < keys.multiples.size(); ++i) {
        if (reading.found.multiples.at(i))
            continue;
        const qsizetype empty = keys.multiples.at(i).choices.indexOf(QString());
        if (empty >= 0)
            reading.found.multiples[i] = int(empty);
    }
    return reading;
}

// Loads the reading into a copy of the parameters, composes the text again and compares it with
// the file. True means that writing the same values would reproduce it apart from carriage
// returns.
bool isOwnText(const QString &text, const Rules &rules, const ParameterString::Values &keys,
    const Reading &reading, const QString &ending)
{
    ParameterString::Values values = keys;
    for (qsizetype i = 0; i < values.booleans.size(); ++i) {
        if (!reading.found.booleans.at(i))
            return false;
        values.booleans[i].checked = *reading.found.booleans.at(i);
    }
    for (qsizetype i = 0; i < values.numerics.size(); ++i) {
        values.numerics[i].enabled = reading.found.numerics.at(i).has_value();
        values.numerics[i].value = reading.found.numerics.at(i).value_or(0);
    }
    for (qsizetype i = 0; i < values.strings.size(); ++i) {
        values.strings[i].enabled = reading.found.strings.at(i).has_value();
        values.strings[i].text = reading.found.strings.at(i).value_or(QString());
    }
    for (qsizetype i = 0; i < values.multiples.size(); ++i) {
        values.multiples[i].enabled = reading.found.multiples.at(i).has_value();
        values.multiples[i].currentIndex = reading.found.multiples.at(i).value_or(-1);
    }
    QString normalised = text;
    normalised.remove(u'\r');
    if (!rules.firstLine.isEmpty()) {
        if (!normalised.startsWith(rules.firstLine + QLatin1Char('\n')))
            return false;
        normalised.remove(0, rules.firstLine.size() + 1);
    }
    return withKeptEntries(ParameterString::compose(values, ending), reading.keptEntries, rules,
               ending, reading.inlineComments)
        == normalised;
}

QString composed(const ParameterString::Values &values, const Format &format)
{
    QString text = ParameterString::compose(values, format.ending);
    // The order matters: kept entries join the first document before the other sections follow
    // behind ---, so their keys are not mixed, and the first line goes on last to stand above
    // everything.
    if (format.rules) {
        text = withKeptEntries(
            text, format.keptEntries, *format.rules, format.ending, format.keptComments);
        for (const QString &section : format.keptSections)
            text += QStringLiteral("---\n") + section;
    }
    if (!format.firstLine.isEmpty())
        text.prepend(format.firstLine + QLatin1Char('\n'));
    return text;
}

QString withKeptEntries(const QString &composed, const QStringList &keptEntries, const Rules &rules,
    const QString &ending, const QHash<QString, QString> &inlineComments)
{
    if (keptEntries.isEmpty() && inlineComments.isEmpty())
        return composed;
    QSet<QString> written;
    QStringList entries = composed.split(ending);
    for (QString &entry : entries) {
        const QString key = keyOf(entry, rules);
        // The empty piece behind a final ending passes through, so that joining restores the
        // ending. A repeated option is passed over too, because a comment goes to the first entry
        // of its key.
        if (entry.isEmpty() || written.contains(key)) {
            written.insert(key);
            continue;
        }
        written.insert(key);
        // Once, behind the first entry of its option: a string may write several.
        const QString comment = inlineComments.value(key);
        if (comment.isEmpty())
            continue;
        // Behind a value whose quote stays open it would be read as part of the
        // value; it goes on the line above instead.
        const qsizetype blanks = comment.size() - leading(comment).size();
        // For a=1 and "  # x" the mark must turn up at 3 + 2 = 5. With a="b the open quote hides
        // it, commentStart gives -1, and the comment moves up a line.
        if (commentStart(entry + comment, rules.comment) == entry.size() + blanks)
            entry += comment;
        else
            entry.prepend(leading(comment) + ending);
    }
    QString result = entries.join(ending);
    QString leadingEntries;
    for (const QString &entry : keptEntries) {
        const QString key = keyOf(entry, rules);
        // An empty key marks a comment, which is kept regardless; a named entry gives way to the
        // one just composed.
        if (!key.isEmpty() && written.contains(key))
            continue;
        // A YAML entry whose first line would continue the entry above it stood
        // first in its file.
        if (rules.yaml && continuesEntry(entry.section(QLatin1Char('\n'), 0, 0)))
            leadingEntries += entry + ending;
        else
            result += entry + ending;
    }
    return leadingEntries + result;
}

namespace {

struct BlockLine {
    qsizetype indent;
    QString text;
};

// A scalar without a bar is just trimmed. One in double quotes has its bars escaped in place; a
// plain or single-quoted one is rewritten in double quotes, so 'it''s a|b' becomes "it's a\x7Cb".
QString flowScalar(QString scalar)
{
    scalar = scalar.trimmed();
    if (!scalar.contains(u'|'))
        return scalar;
    QString inner = scalar;
    if (scalar.size() >= 2 && scalar.front() == u'\'' && scalar.back() == u'\'')
        inner = scalar.mid(1, scalar.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    else if (scalar.size() >= 2 && scalar.front() == u'"' && scalar.back() == u'"')
        return scalar.replace(QLatin1String("|"), QLatin1String("\\x7C"));
    // Backslashes and quotes go first; after the bar's replacement the backslash of \x7C would be
    // doubled.
    inner.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    inner.replace(u'|', QLatin1String("\\x7C"));
    return u'"' + inner + u'"';
}

std::optional<QString> flowOf(QList<BlockLine> &lines, qsizetype &at, qsizetype indent);

std::optional<QString> flowValue(
    const QString &inlineValue, QList<BlockLine> &lines, qsizetype &at, qsizetype indent)
{
    if (!inlineValue.isEmpty()) {
        // Block scalars ("|", ">") and anchors need a YAML reader of their own.
        if (inlineValue.startsWith(u'|') || inlineValue.startsWith(u'>')
            || inlineValue.startsWith(u'&') || inlineValue.startsWith(u'*'))
            return std::nullopt;
        return flowScalar(inlineValue);
    }
    // at already stands behind the key's line. A deeper line opens the nested collection, and its
    // own indent becomes that collection's level.
    if (at < lines.size() && lines.at(at).indent > indent)
        return flowOf(lines, at, lines.at(at).indent);
    // YAML allows a list to start in the same column as the key it belongs to.
    if (at < lines.size() && lines.at(at).indent == indent && lines.at(at).text.startsWith(u'-'))
        return flowOf(lines, at, indent);
    return QStringLiteral("''");
}

// Folds the collection that starts at line at, whose lines share indent, into one line of flow
// text. On success at stands behind the last line used; on nullopt the whole block is given up.
std::optional<QString> flowOf(QList<BlockLine> &lines, qsizetype &at, qsizetype indent)
{
    if (at >= lines.size())
        return std::nullopt;
    const bool list = lines.at(at).text.startsWith(u'-');
    QStringList items;
    while (at < lines.size() && lines.at(at).indent == indent) {
        BlockLine line = lines.at(at);
        // A list level with its key ends where the next key begins: with "A:", "- x" and "B: 1" at
        // one indent the list stops before B.
        if (list != line.text.startsWith(u'-'))
            break;
        if (list) {
            // "- Key: value" opens a map whose further keys stand under "Key".
            const QString rest = line.text.mid(1);
            const qsizetype blanks = rest.size() - QStringView(rest).trimmed().size();
            if (rest.trimmed().isEmpty()) {
                ++at;
                const std::optional<QString> value = flowValue(QString(), lines, at, indent);
                if (!value)
                    return std::nullopt;
                items.append(*value);
                continue;
            }
            // text has no blanks at its end, so blanks counts those behind the dash. "- Key: v" at
            // indent 2 gives 2 + 1 + 1 = 4, the column of Key, where the item's further keys must
            // stand.
            const qsizetype itemIndent = indent + 1 + blanks;
            const QString content = rest.trimmed();
            // A colon opens a map when a blank follows it or it ends the item, so "- std::string"
            // remains a scalar.
            const qsizetype colon = content.indexOf(QLatin1String(": "));
            const bool mapItem
                = (colon > 0 && !content.startsWith(u'\'') && !content.startsWith(u'"'))
                || content.endsWith(u':');
            if (!mapItem) {
                items.append(flowScalar(content));
                ++at;
                continue;
            }
            // The item's first line, read again as a line of its own map; the
            // reading only moves on, so the line is rewritten in place.
            lines[at] = { itemIndent, content };
            qsizetype inner = at;
            const std::optional<QString> map = flowOf(lines, inner, itemIndent);
            if (!map)
                return std::nullopt;
            items.append(*map);
            at = inner;
            continue;
        }
        const qsizetype colon = line.text.indexOf(u':');
        if (colon <= 0)
            return std::nullopt;
        const QString key = line.text.left(colon).trimmed();
        ++at;
        const std::optional<QString> value
            = flowValue(line.text.mid(colon + 1).trimmed(), lines, at, indent);
        if (!value)
            return std::nullopt;
        items.append(key + QStringLiteral(": ") + *value);
    }
    // A deeper line left over here, such as the second line of a scalar spread over two, has no
    // place in the flow, so the block is refused rather than the line lost.
    if (at < lines.size() && lines.at(at).indent > indent)
        return std::nullopt;
    return list ? u'[' + items.join(QStringLiteral(", ")) + u']'
                : u'{' + items.join(QStringLiteral(", ")) + u'}';
}

} // namespace

// Folds the lines under a key into the one-line form that a string parameter can hold:
// "AfterClass: true" and "AfterEnum: false" below each other become {AfterClass: true, AfterEnum:
// false}.
std::optional<QString> blockToFlow(const QStringList &blockLines, const QString &comment)
{
    QList<BlockLine> lines;
    for (const QString &line : blockLines) {
        // The flow is read again on one line with the file's own comment mark, so
        // it must not carry that mark either.
        const QString text = withoutComment(withoutComment(line, QStringLiteral("#")), comment);
        if (text.isEmpty())
            continue;
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent).isSpace())
            ++indent;
        lines.append({ indent, text });
    }
    if (lines.isEmpty())
        return std::nullopt;
    qsizetype at = 0;
    const std::optional<QString> flow = flowOf(lines, at, lines.first().indent);
    // flowOf stops at a line indented less than the first; such a block is not one collection.
    if (!flow || at != lines.size())
        return std::nullopt;
    // A value that the line's reading would cut ("AfterClass: ;x" where ";"
    // starts a comment) stays a block, as does one with a "|" left outside its
    // scalars (in a key), where a string editor would split it.
    if (commentStart(*flow, QStringLiteral("#")) >= 0 || commentStart(*flow, comment) >= 0
        || flow->contains(u'|'))
        return std::nullopt;
    return flow;
}

} // namespace ConfigSyntax
