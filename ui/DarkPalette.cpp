/*
 * Builds a QPalette from the host's dark mode colours and puts it on one window or on the whole
 * application. For one window only palettes change, and an empty one leads back. For the
 * application the style changes as well, so the first call keeps the style's name and the palette
 * before it touches either, and every later return to light uses that record.
 */
#include "DarkPalette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// The application's look before the first dark switch, to go back to.
struct LightLook {
    bool saved = false;
    QString styleName;
    QPalette palette;
};

// The static is built on first use, so no palette is made while the program or library is still
// loading.
LightLook &lightLook()
{
    static LightLook look;
    return look;
}

void applyToApplication(const std::optional<DarkModeColors> &colors)
{
    LightLook &look = lightLook();
    // Kept once only: a second dark call would otherwise record Fusion and the dark colours as the
    // look to go back to.
    if (!look.saved) {
        look.saved = true;
        look.styleName = QApplication::style()->name();
        look.palette = QApplication::palette();
    }
    if (colors) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette::palette(*colors));
        return;
    }
    // create() returns null for a style name it doesn't know; the current style then stays and
    // only the palette goes back.
    if (QStyle *style = QStyleFactory::create(look.styleName))
        QApplication::setStyle(style);
    QApplication::setPalette(look.palette);
}

} // namespace

QColor DarkPalette::fromColorRef(std::uint32_t colorRef)
{
    // Red is in the lowest byte: 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
    return QColor(static_cast<int>(colorRef & 0xff), static_cast<int>((colorRef >> 8) & 0xff),
        static_cast<int>((colorRef >> 16) & 0xff));
}

QPalette DarkPalette::palette(const DarkModeColors &colors)
{
    QPalette result;
    // All covers the disabled group too, so the disabled colours further down must be set after
    // these calls or they would be overwritten.
    const auto set = [&result](QPalette::ColorRole role, const QColor &color) {
        result.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, colors.background);
    set(QPalette::WindowText, colors.text);
    set(QPalette::Base, colors.softerBackground);
    set(QPalette::AlternateBase, colors.hotBackground);
    set(QPalette::Text, colors.text);
    set(QPalette::Button, colors.softerBackground);
    set(QPalette::ButtonText, colors.text);
    set(QPalette::BrightText, colors.errorBackground);
    set(QPalette::ToolTipBase, colors.softerBackground);
    set(QPalette::ToolTipText, colors.text);
    set(QPalette::PlaceholderText, colors.disabledText);
    set(QPalette::Highlight, colors.hotBackground);
    set(QPalette::HighlightedText, colors.text);
    set(QPalette::Link, colors.linkText);
    set(QPalette::LinkVisited, colors.linkText);
    // The frames and bevels of Fusion come from these.
    set(QPalette::Light, colors.hotEdge);
    set(QPalette::Midlight, colors.edge);
    set(QPalette::Mid, colors.edge);
    set(QPalette::Dark, colors.disabledEdge);
    set(QPalette::Shadow, colors.pureBackground);
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText })
        result.setColor(QPalette::Disabled, role, colors.disabledText);
    result.setColor(QPalette::Disabled, QPalette::Base, colors.background);
    result.setColor(QPalette::Disabled, QPalette::Button, colors.background);
    return result;
}

void DarkPalette::apply(
    QWidget *window, const std::optional<DarkModeColors> &colors, bool wholeApplication)
{
    if (wholeApplication) {
        applyToApplication(colors);
        return;
    }
    if (!window)
        return;
    // A palette reaches child widgets, not child windows (menus, dialogs).
    const QPalette chosen = colors ? palette(*colors) : QPalette();
    // A default QPalette sets no role of its own, so the window takes its colours from the
    // application again.
    window->setPalette(chosen);
    // The search goes through all levels, so a menu or dialog that belongs to a nested widget is
    // reached as well.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow())
            child->setPalette(chosen);
    }
}
