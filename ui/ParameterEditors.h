#pragma once

#include "ParameterRecords.h"

// The widgets of one parameter on its category page, made from its definition
// and showing its default, connected to nothing yet: the window connects them,
// and the benchmark's floor builds the very same rows.
ParameterEditor makeParameterEditor(
    const ParameterDefinition &definition, const CategoryPage &page);
