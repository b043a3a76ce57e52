#pragma once

#include "ParameterString.h"

class OrderedIniReader;

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Reading a configuration file entry by entry, in the syntax its tool accepts,
// for definitions that describe that syntax in their header. Files of other
// software put blanks around separators, comment lines out, repeat options and
// use older spellings; a search for the definition's exact texts loses all of
// that without a word.
namespace ConfigSyntax {

struct Rules {
    bool yaml = false; // indented lines and "- " items continue the entry above
    QString comment = QStringLiteral("#");
    QString separator = QStringLiteral("=");
    QString optionPrefix; // written or left out before a name ("--")
    bool severalPerLine = false; // options also set apart by blanks and commas
    QList<std::pair<QString, QString>> aliases; // older spelling, current one; longest first
    QStringList pathOptions; // options naming a file, relative to the configuration's folder
    QString firstLine; // written before the entries ("[settings]"), none of them
    // YAML documents ("---") each for the value of this key ("Language"), and the
    // file suffix the tool takes for each value, the first one's where it has none.
    QString sectionKey;
    QList<std::pair<QString, QString>> sectionSuffixes;
};

struct Section {
    QString text; // as written, without its "---"
    QString value; // of the section key; empty where the section sets none
};

// The documents of a YAML text; a text without sections is one. Comments and
// blank lines before a document belong to it.
QList<Section> sectionsOf(const QString &text, const Rules &rules);

// The suffix a section is read with: only the definition's own, whatever the file says.
QString sectionSuffix(const QString &value, const Rules &rules);

// The header keys that describe the syntax, as written (cfgFileSyntax, cfgFileComment...).
struct HeaderKeys {
    QString syntax; // "lines" or "yaml"; anything else keeps the plain search
    QString comment;
    QString separator;
    QString optionPrefix;
    QString severalPerLine;
    QString aliases; // "old>new|..."
    QString pathOptions; // "name|..."
    QString firstLine;
    QString sectionKey;
    QString sectionSuffixes; // "Value>suffix|..."
};

// The definition's header keys, read once.
HeaderKeys headerKeysOf(const OrderedIniReader &definition);

// nullopt when the definition keeps the plain search.
std::optional<Rules> rulesFromHeader(const HeaderKeys &keys);

struct Range {
    int minimum = 0;
    int maximum = 0;
};

struct Reading {
    ParameterString::FoundValues found;
    // What no parameter takes, as the user wrote it, one entry per item.
    QStringList keptEntries;
    // The comment behind an entry a parameter takes, with the blanks before it,
    // by the entry's key (keyOf); written behind the entry again.
    QHash<QString, QString> inlineComments;
};

// numericRanges holds one range per numeric of keys; a number outside it is
// kept as written rather than clamped by the editor.
Reading read(const QString &text, const Rules &rules, const ParameterString::Values &keys,
    const QList<Range> &numericRanges, const QString &baseDirectory = QString());

// Whether the text is what the plugin itself writes for what it reads from it.
bool isOwnText(const QString &text, const Rules &rules, const ParameterString::Values &keys,
    const Reading &reading, const QString &ending);

// The option name an entry sets, as compared: without blanks, prefix and
// letter case; empty for comments.
QString keyOf(const QString &entry, const Rules &rules);

// The composed text with every kept entry behind it whose option the composed
// text does not set itself, so the window's values win over the file's.
QString withKeptEntries(const QString &composed, const QStringList &keptEntries, const Rules &rules,
    const QString &ending, const QHash<QString, QString> &inlineComments = {});

// How a definition writes its parameters, and what of a loaded file goes back
// with them.
struct Format {
    QString ending; // after each entry
    std::optional<Rules> rules; // where the definition describes the tool's syntax
    QString firstLine; // before the entries, when they go to a file
    QStringList keptEntries; // of the loaded file, that no parameter takes
    QHash<QString, QString> keptComments; // behind the loaded file's entries
    QStringList keptSections; // the loaded file's sections after the first
};

// The parameter string, or the configuration file's text, of these values.
QString composed(const ParameterString::Values &values, const Format &format);

// A YAML block (the lines under "Key:") as one flow value; a "|" inside a
// quoted scalar becomes \x7C, since a string editor splits its text there.
// Comments ("#" and the file's own mark) are left out.
std::optional<QString> blockToFlow(
    const QStringList &blockLines, const QString &comment = QStringLiteral("#"));

} // namespace ConfigSyntax
