#pragma once

#include "ParameterDefinitions.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QWidget;

// Plain records over the editors of one definition. The widgets belong to their
// category page; the records only point at them. Each keeps the definition it
// was built from, for its defaults.

struct CategoryPage {
    QWidget *page = nullptr;
    QVBoxLayout *layout = nullptr;
};

struct BooleanParameter {
    QString name;
    QString trueText;
    QString falseText;
    QCheckBox *checkBox = nullptr;
    ParameterDefinition definition;
};

struct NumericParameter {
    QString name;
    QString callName;
    QCheckBox *enableBox = nullptr;
    QSpinBox *spinBox = nullptr;
    QLabel *label = nullptr;
    ParameterDefinition definition;
};

struct StringParameter {
    QString name;
    QString callName;
    QCheckBox *enableBox = nullptr;
    QLineEdit *lineEdit = nullptr;
    QLabel *label = nullptr;
    ParameterDefinition definition;
};

struct MultipleParameter {
    QString name;
    QCheckBox *enableBox = nullptr;
    QComboBox *comboBox = nullptr;
    QStringList choices;
    QStringList readableChoices;
    ParameterDefinition definition;
};
