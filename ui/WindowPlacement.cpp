#include "WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

std::function<QRect()> &hostGeometryProvider()
{
    static std::function<QRect()> provider;
    return provider;
}

// Moves rect inside area as far as it fits.
QRect keptInside(QRect rect, const QRect &area)
{
    if (area.isEmpty())
        return rect;
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

QRect WindowPlacement::restoredGeometry(const QRect &stored, const QList<QRect> &screens)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return QRect();
    // The title bar must be reachable, or the user could not move the window back.
    const QRect titleBar(stored.topLeft(), QSize(stored.width(), 24));
    for (const QRect &screen : screens) {
        const QRect visible = titleBar.intersected(screen);
        if (visible.width() >= std::min(100, stored.width()) && visible.height() > 0)
            return keptInside(stored, screen);
    }
    return QRect();
}

QRect WindowPlacement::besideHost(const QSize &size, const QRect &host, const QRect &screen)
{
    if (host.isEmpty())
        return centredOver(size, screen, screen);
    // Over the right part of the editor, below its menu and tool bars, so the
    // left part with the text being worked on stays in view.
    const QRect placed(QPoint(host.right() - size.width() - 24, host.top() + 80), size);
    return keptInside(placed, screen);
}

QRect WindowPlacement::centredOver(const QSize &size, const QRect &anchor, const QRect &screen)
{
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(anchor.center());
    return keptInside(placed, screen);
}

void WindowPlacement::setHostGeometryProvider(std::function<QRect()> provider)
{
    hostGeometryProvider() = std::move(provider);
}

QRect WindowPlacement::hostGeometry(const QWidget *ownWindow)
{
    if (hostGeometryProvider())
        return hostGeometryProvider()();
    const QWidget *active = QApplication::activeWindow();
    if (active && active != ownWindow && !(ownWindow && ownWindow->isAncestorOf(active)))
        return active->frameGeometry();
    // Activation may be lagging (or absent offscreen): the first other visible main window.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != ownWindow && widget->isVisible() && widget->isWindow()
            && widget->windowType() == Qt::Window
            && !(ownWindow && ownWindow->isAncestorOf(widget)))
            return widget->frameGeometry();
    }
    return QRect();
}

QRect WindowPlacement::availableScreenGeometry(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QList<QRect> WindowPlacement::availableScreenGeometries()
{
    QList<QRect> result;
    for (const QScreen *screen : QGuiApplication::screens())
        result.append(screen->availableGeometry());
    return result;
}
