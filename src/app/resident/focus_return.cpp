/*
 * Watches Close events across the whole application. Once the active user window has really closed
 * and no other user window is visible, it calls activatePrevious. The check runs on a zero-delay
 * timer because the filter sees the close before the widget has handled it. Returning false
 * everywhere lets every event through unchanged.
 */
#include "app/resident/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tilvar {
namespace {

// Ordinary windows and dialogs; not the menu, the overlay or tooltips.
bool isUserWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

bool anyUserWindowVisible() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (isUserWindow(widget) && widget->isVisible() && !widget->isMinimized()) return true;
    }
    return false;
}

}  // namespace

FocusReturn::FocusReturn(std::function<void()> activatePrevious, QObject* parent)
    : QObject(parent), activatePrevious_(std::move(activatePrevious)) {
    qApp->installEventFilter(this);
}

FocusReturn::~FocusReturn() {
    if (qApp) qApp->removeEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only a window that is active when closed qualifies. This is why a close while another
    // program has the focus does nothing.
    if (!isUserWindow(widget) || !widget->isActiveWindow()) return false;
    // The close may still be refused; look once it has been handled.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] {
        // QPointer turns null if the widget was deleted, which counts as closed. A window still
        // visible means the close was refused.
        if (window && window->isVisible()) return;
        if (anyUserWindowVisible()) return;
        if (activatePrevious_) activatePrevious_();
    });
    return false;
}

}  // namespace tilvar
