/*
 * Draws the Layouts pane's preview and animates between slot sets. setValues plans new slots with
 * previewSlots, snapshots what is currently drawn into from_, and restarts glide_. The glide's
 * 0-to-1 progress triggers repaints, and paintEvent asks shownSlots for each slot interpolated
 * between from_ and target_ at that progress. When the slot count changes or the widget is hidden,
 * the new slots are drawn at once without a glide.
 */
#include "app/settings_window/layout_preview_diagram.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "app/settings_window/preview_slots.h"

namespace tilvar {
namespace {

// Linear interpolation of each field: t = 0 gives a and t = 1 gives b; for example, x going from
// 100 to 300 is 200 at t = 0.5.
Rect between(const Rect& a, const Rect& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t,
            a.h + (b.h - a.h) * t};
}

}  // namespace

LayoutPreviewDiagram::LayoutPreviewDiagram(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(150);
    setMaximumHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A picture of the sliders below it: nothing to say to a screen reader.
    setAccessibleName(QString());
    // The eased progress feeds between directly, so the slots move fast at first and then settle.
    glide_.setDuration(200);
    glide_.setStartValue(0.0);
    glide_.setEndValue(1.0);
    glide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&glide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void LayoutPreviewDiagram::setValues(double gap, double margin, double ratio) {
    std::vector<Rect> next = previewSlots(kPreviewScreen, gap, margin, ratio);
    // Unchanged slots leave any running glide alone.
    if (next == target_) return;
    // The snapshot is taken before target_ changes, so a glide interrupted midway starts from
    // where the slots are drawn, not from the old target.
    from_ = shownSlots();
    target_ = std::move(next);
    // Slots that appear or go away have nothing to glide from.
    if (from_.size() != target_.size() || !isVisible()) {
        glide_.stop();
        from_ = target_;
        update();
        return;
    }
    glide_.stop();
    glide_.start();
}

std::vector<Rect> LayoutPreviewDiagram::shownSlots() const {
    // When no glide is running or the counts differ, the target is drawn as it is.
    if (glide_.state() != QAbstractAnimation::Running || from_.size() != target_.size())
        return target_;
    const double t = glide_.currentValue().toDouble();
    std::vector<Rect> shown;
    for (std::size_t i = 0; i < target_.size(); ++i)
        shown.push_back(between(from_[i], target_[i], t));
    return shown;
}

void LayoutPreviewDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale fits the 1440 x 900 screen into the widget and keeps its aspect. At 400 x 150, s =
    // min(0.278, 0.167) = 0.167, which gives a 240 x 150 screen with an x offset of 80.
    const double s = std::min(width() / kPreviewScreen.w, height() / kPreviewScreen.h);
    const QRectF screen((width() - kPreviewScreen.w * s) / 2, (height() - kPreviewScreen.h * s) / 2,
                        kPreviewScreen.w * s, kPreviewScreen.h * s);
    QLinearGradient fill(screen.topLeft(), screen.bottomLeft());
    fill.setColorAt(0, QColor::fromRgbF(0.3f, 0.3f, 0.3f));
    fill.setColorAt(1, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(screen, 10, 10);

    const std::vector<Rect> shown = shownSlots();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rect& slot = shown[i];
        // The first slot, window 1, is painted in the accent colour; the others are light grey.
        p.setBrush(i == 0 ? QColor::fromRgbF(0.85f, 0.4f, 0.23f)
                          : QColor::fromRgbF(0.92f, 0.92f, 0.92f));
        // Width and height are at least one pixel, so a squeezed slot still shows.
        p.drawRoundedRect(QRectF(screen.x() + slot.x * s, screen.y() + slot.y * s,
                                 std::max(slot.w * s, 1.0), std::max(slot.h * s, 1.0)),
                          5, 5);
    }
}

}  // namespace tilvar
