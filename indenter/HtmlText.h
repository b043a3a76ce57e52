#pragma once

#include <QString>

namespace HtmlText {

// The text with the characters that rich text would read as markup, and a few
// more, written as entities; line breaks stay as they are.
QString escaped(QString text);

} // namespace HtmlText
