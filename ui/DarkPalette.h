#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

class QWidget;

// The colours of the host's dark mode, as the host names them.
struct DarkModeColors {
    QColor background;
    QColor softerBackground;
    QColor hotBackground;
    QColor pureBackground;
    QColor errorBackground;
    QColor text;
    QColor darkerText;
    QColor disabledText;
    QColor linkText;
    QColor edge;
    QColor hotEdge;
    QColor disabledEdge;
};

namespace DarkPalette {

// A Windows colour value, 0x00BBGGRR.
QColor fromColorRef(std::uint32_t colorRef);

// The window's palette for the host's dark colours: the window on the host's
// background, fields and buttons on its softer one, its text colours.
QPalette palette(const DarkModeColors &colors);

// Puts the window, its menus and its dialogs into the dark palette, or with
// nullopt back to the look they had before. With wholeApplication the
// application's own style and palette change, so that every window of it
// follows, also those made later; only for an application that is the
// plugin's own. Its style becomes Fusion while dark: the native Windows style
// draws most controls from the system's theme and ignores a palette.
void apply(QWidget *window, const std::optional<DarkModeColors> &colors, bool wholeApplication);

} // namespace DarkPalette
