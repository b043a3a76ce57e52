#pragma once

#include "ParameterDefinitions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QWidget;

// Plain records over the editors of one definition. The widgets belong to their
// category page; the records only point at them.

struct CategoryPage {
    QWidget *page = nullptr;
    QVBoxLayout *layout = nullptr;
};

// One parameter: its definition, which holds its names, texts and defaults, and
// the widgets of its kind. Every operation over parameters switches on
// definition.kind, so a new kind is named by the compiler wherever it is missing.
struct ParameterEditor {
    ParameterDefinition definition;
    QCheckBox *checkBox = nullptr; // a boolean's own box
    QCheckBox *enableBox = nullptr; // the other kinds': whether the value is written
    QSpinBox *spinBox = nullptr; // numeric
    QLineEdit *lineEdit = nullptr; // string
    QComboBox *comboBox = nullptr; // multiple
    QLabel *label = nullptr; // the name beside a numeric or string editor
};
