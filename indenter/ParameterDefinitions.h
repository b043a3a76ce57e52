#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class OrderedIniReader;

// One parameter section of a definition, as the window's editors, defaults and
// loads need it; read once, so no one looks its keys up again.
struct ParameterDefinition {
    enum class Kind { Boolean, Numeric, String, Multiple };

    Kind kind = Kind::Boolean;
    QString name; // the section's name, shown beside its editor
    QString callName;
    int category = 0; // as written; the window keeps it inside its pages
    QString description;
    int minimum = 0;
    int maximum = 2000;
    QString valueDefault; // as written: checked state, number, text or choice position
    bool enabled = false;
    QString trueText;
    QString falseText; // empty without "|" in TrueFalse: the unchecked box writes nothing
    QStringList choices;
    QStringList readableChoices;

    bool checkedByDefault() const;
    int numberByDefault() const;
    // What the choice box lists: the readable texts, or the choices without them.
    QStringList shownChoices() const;
};

namespace ParameterDefinitions {

struct Reading {
    QList<ParameterDefinition> parameters;
    // More parameters than the limit follow the last one read.
    bool cutShort = false;
};

// Every section but "header", in the reader's order, repeated names as often
// as they occur; a section without one of the four editor types is none.
Reading read(const OrderedIniReader &reader, qsizetype limit);

} // namespace ParameterDefinitions
