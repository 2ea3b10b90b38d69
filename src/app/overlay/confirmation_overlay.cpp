#include "app/overlay/confirmation_overlay.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/overlay/overlay_desk.h"
#include "app/overlay/overlay_placement.h"
#include "app/overlay/overlay_window.h"

namespace tilvar {
namespace {

// The device pixel ratio Qt uses on `display`: that of the screen with the
// same top-left corner, which Qt keeps in both coordinate systems.
double scaleOf(const DisplayInfo& display) {
    const QPoint corner(static_cast<int>(display.frame.x), static_cast<int>(display.frame.y));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().topLeft() == corner) return screen->devicePixelRatio();
    }
    return qApp->devicePixelRatio();
}

}  // namespace

void announceAlert(QWidget* label) {
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

ConfirmationOverlay::ConfirmationOverlay(OverlayDesk& desk, Scheduler& scheduler, NowFunction now,
                                         Announce announce)
    : desk_(desk),
      announce_(std::move(announce)),
      timeline_(scheduler, std::move(now), [this](double opacity) { render(opacity); }) {}

ConfirmationOverlay::~ConfirmationOverlay() = default;

void ConfirmationOverlay::show(const std::string& text, std::chrono::milliseconds duration) {
    if (!window_) window_ = std::make_unique<OverlayWindow>();
    const bool composited = desk_.compositing();
    const auto display = overlayDisplay(desk_.displays(), desk_.pointer());
    const double scale = display ? scaleOf(*display) : 1.0;
    const int maxWidth = display ? overlayMaxWidth(*display, scale) : QWIDGETSIZE_MAX;

    window_->present(QString::fromStdString(text), maxWidth, composited);
    // Without a display the window keeps its last place.
    if (display) window_->move(overlayFrame(*display, window_->size(), scale).topLeft());
    timeline_.start(duration, composited);

    if (announce_) announce_(window_->label());
}

void ConfirmationOverlay::render(double opacity) {
    if (opacity <= 0) {
        window_->hide();
        return;
    }
    if (window_->composited()) window_->setWindowOpacity(opacity);
    if (!window_->isVisible()) window_->show();
    // Windows raised since the last message may cover it.
    if (opacity >= 1) window_->raise();
}

}  // namespace tilvar
