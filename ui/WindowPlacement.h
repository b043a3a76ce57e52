#pragma once

#include <QList>
#include <QRect>

#include <functional>

class QWidget;

// Where the plugin's windows go on screen: near the host's editor window, and
// where the user left them before.
namespace WindowPlacement {

// The parameter window's first size: the chooser's text and a dozen rows of a page.
inline constexpr QSize parameterWindowSize { 520, 760 };

// The stored geometry when it still shows on one of the screens (most of its
// title bar within one), else a null rectangle. A size that does not fit is
// shrunk to the screen.
QRect restoredGeometry(const QRect &stored, const QList<QRect> &screens);

// A window of the given size placed over the right part of the host window,
// inside the screen; centred on the screen without a host window.
QRect besideHost(const QSize &size, const QRect &host, const QRect &screen);

// A window of the given size centred over the anchor, inside the screen.
QRect centredOver(const QSize &size, const QRect &anchor, const QRect &screen);

// The host editor window's frame on screen. A Qt host is found as the active
// window; a host whose windows are not Qt's is asked through the provider.
void setHostGeometryProvider(std::function<QRect()> provider);
QRect hostGeometry(const QWidget *ownWindow);

// The available geometry of the screen that holds the point (or the primary one).
QRect availableScreenGeometry(const QPoint &point);
QList<QRect> availableScreenGeometries();

} // namespace WindowPlacement
