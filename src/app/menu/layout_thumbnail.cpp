/*
 * Draws a miniature of the display with one rounded, labelled slot per window of a preview, and
 * animates the slots toward their new frames when the preview changes. setPreview records the
 * frames currently drawn as starting points, then stores the preview and recomputes the target
 * geometry for the widget's size. It starts the eased animation if any window present in both the
 * old and new layout moved, and painting then interpolates by the animation's value. When
 * pickable, clicking a slot emits primaryPicked for that window; otherwise a click anywhere emits
 * arrangeClicked. A custom accessibility interface offers the same choices as a press action or as
 * per-window actions.
 */
#include "app/menu/layout_thumbnail.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>
#include <algorithm>

#include "app/menu/card_style.h"
#include "app/menu/card_text.h"

namespace tilvar {
namespace {

using namespace card_style;

QRectF qrect(const Rect& r) {
    return QRectF(r.x, r.y, r.w, r.h);
}

// Linear interpolation of each value: t = 0 gives a, t = 1 gives b, and at t = 0.5 an x going from
// 10 to 30 is 20.
Rect between(const Rect& a, const Rect& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t,
            a.h + (b.h - a.h) * t};
}

// A rounded rectangle filled, with a 1-pixel line drawn inside its edge: the
// pen runs half a pixel in, so the line covers exactly the outermost pixels.
void fillAndBorder(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                   const QColor& border) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    // Boxes less than a pixel wide or tall get no border line.
    if (box.width() < 1 || box.height() < 1) return;
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The inner rectangle is half a pixel smaller on each side, so its corner radius shrinks by
    // half a pixel too, never below zero.
    const double inset = std::max(0.0, radius - 0.5);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), inset, inset);
}

// One element for assistive technology: the description as its name, a
// press action unless it offers the primary-window actions instead.
class ThumbnailAccessible final : public QAccessibleWidget {
  public:
    explicit ThumbnailAccessible(LayoutThumbnail* thumbnail)
        : QAccessibleWidget(thumbnail, QAccessible::Button) {}

    // A pickable thumbnail is exposed as a graphic with per-window actions; any other one acts as
    // a single button.
    QAccessible::Role role() const override {
        return thumbnail()->isPickable() ? QAccessible::Graphic : QAccessible::Button;
    }
    // No child elements: the slots are reachable only through actionNames.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override {
        if (!thumbnail()->isPickable()) return {pressAction()};
        QStringList names;
        // Names are fetched from the thumbnail on every call, so they follow the current preview.
        for (const auto& [id, name] : thumbnail()->primaryActions())
            names << QString::fromStdString(name);
        return names;
    }
    void doAction(const QString& name) override {
        if (!thumbnail()->isPickable()) {
            if (name == pressAction()) thumbnail()->press();
            return;
        }
        for (const auto& [id, actionName] : thumbnail()->primaryActions()) {
            // Matched by the shown name, so if two windows share an application name, both are
            // picked.
            if (QString::fromStdString(actionName) == name) emit thumbnail()->primaryPicked(id);
        }
    }

  private:
    LayoutThumbnail* thumbnail() const { return static_cast<LayoutThumbnail*>(widget()); }
};

QAccessibleInterface* thumbnailAccessible(const QString& className, QObject* object) {
    // The factory is global, so it returns null for every other class and leaves those to Qt's
    // other factories.
    if (className == QLatin1String("tilvar::LayoutThumbnail") && object && object->isWidgetType())
        return new ThumbnailAccessible(static_cast<LayoutThumbnail*>(object));
    return nullptr;
}

}  // namespace

LayoutThumbnail::LayoutThumbnail(QWidget* parent) : QWidget(parent) {
    // A function-local static installs the process-wide factory once, however many thumbnails are
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(thumbnailAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // Mouse tracking delivers moves with no button held, which the cursor switching in
    // mouseMoveEvent depends on.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kThumbnailHeight);
    // The animation only produces a 0-to-1 progress value; drawnFrames turns it into positions.
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(kSlotAnimationMs);
    // Close to a critically damped spring: fast start, no overshoot.
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    // Each step only schedules a repaint; positions are computed at paint time.
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize LayoutThumbnail::sizeHint() const {
    return {kThumbnailWidth, kThumbnailHeight};
}

void LayoutThumbnail::setPreview(const ArrangeCoordinator::Preview& preview, bool pickable) {
    // Taken before the preview changes, so a preview arriving mid-animation starts from where the
    // slots are currently drawn, not from their last targets.
    from_ = drawnFrames();
    preview_ = preview;
    pickable_ = pickable;
    setAccessibleName(QString::fromStdString(describe(preview)));
    setAccessibleDescription(pickable ? QStringLiteral("Click a window to make it the primary one")
                                      : QStringLiteral("Click to arrange the windows like this"));
    setCursor(Qt::PointingHandCursor);
    // Stopped before the new start frames are used, so the old animation's progress does not carry
    // into the new one.
    animation_.stop();
    relayout();
    bool moved = false;
    for (const ThumbnailSlot& slot : target_.windows) {
        auto found = from_.find(slot.id);
        // Windows new to the preview have no start frame and appear at their target; only frames
        // shared by both previews count as movement.
        if (found != from_.end() && !(found->second == slot.frame)) moved = true;
    }
    // If nothing moved or the widget is hidden, the slots switch at once.
    if (animated_ && moved && isVisible()) animation_.start();
    update();
}

void LayoutThumbnail::relayout() {
    // Without a preview there is nothing to lay out, and target_ keeps its previous value.
    if (!preview_) return;
    target_ = thumbnailGeometry(*preview_,
                                Size{static_cast<double>(width()), static_cast<double>(height())});
}

std::map<WindowID, Rect> LayoutThumbnail::drawnFrames() const {
    std::map<WindowID, Rect> frames;
    // While the animation is idle, every slot sits at its target frame.
    const bool moving = animation_.state() == QVariantAnimation::Running;
    const double t = moving ? animation_.currentValue().toDouble() : 1.0;
    for (const ThumbnailSlot& slot : target_.windows) {
        auto found = from_.find(slot.id);
        frames[slot.id] =
            moving && found != from_.end() ? between(found->second, slot.frame, t) : slot.frame;
    }
    return frames;
}

std::vector<std::pair<WindowID, std::string>> LayoutThumbnail::primaryActions() const {
    if (!preview_ || !pickable_) return {};
    return tilvar::primaryActions(*preview_);
}

void LayoutThumbnail::press() {
    // Only a non-pickable thumbnail has a press action; when pickable, this does nothing.
    if (!pickable_) emit arrangeClicked();
}

const ThumbnailSlot* LayoutThumbnail::slotUnder(QPointF point) const {
    // Hit-testing uses target frames, not animated ones, so a click during motion lands on the
    // slot's destination.
    return slotAt(target_, point.x(), point.y());
}

void LayoutThumbnail::paintEvent(QPaintEvent*) {
    if (!preview_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPalette& colours = palette();
    // The display backdrop uses a faint text colour, and its outline is twice as strong.
    fillAndBorder(painter, qrect(target_.display), kDisplayRadius, faded(primary(colours), 0.06),
                  faded(primary(colours), 0.12));
    const std::map<WindowID, Rect> frames = drawnFrames();
    // frames has an entry for every slot in target_, so at() always finds one.
    for (const ThumbnailSlot& slot : target_.windows)
        paintSlot(painter, slot, frames.at(slot.id));
}

void LayoutThumbnail::paintSlot(QPainter& painter, const ThumbnailSlot& slot, const Rect& frame) {
    const QColor accentColour = accent(palette());
    const QRectF box = qrect(frame);
    // The radius is capped at half the smaller side, so tiny slots become pills instead of
    // overlapping curves. Primary slots get a denser fill.
    fillAndBorder(painter, box, std::min({kSlotRadius, box.width() / 2, box.height() / 2}),
                  faded(accentColour, slot.isPrimary ? 0.38 : 0.18), faded(accentColour, 0.75));

    const QRectF textBox =
        box.adjusted(kSlotLabelPadding, kSlotLabelPadding, -kSlotLabelPadding, -kSlotLabelPadding);
    // Slots too small for text stay unlabelled.
    if (textBox.width() < 4 || textBox.height() < 4) return;
    QFont font = caption(this->font());
    const QString label = QString::fromStdString(slot.label);
    // Shrinks the label to fit, down to 70 % of its size, then elides it.
    const double fullWidth = QFontMetricsF(font).horizontalAdvance(label);
    // pointSizeF() is -1 for pixel-sized fonts, and those are not shrunk.
    if (fullWidth > textBox.width() && font.pointSizeF() > 0) {
        // A 120-pixel label in an 80-pixel box scales by max(0.7, 0.67) = 0.7; whatever is still
        // too wide is elided below.
        const double scale = std::max(kSlotLabelMinimumScale, textBox.width() / fullWidth);
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    const QFontMetricsF metrics(font);
    // If one line of the chosen font is taller than the box, the label is dropped rather than
    // clipped.
    if (metrics.height() > textBox.height()) return;
    painter.setFont(font);
    painter.setPen(primary(palette()));
    painter.drawText(textBox, Qt::AlignCenter,
                     metrics.elidedText(label, Qt::ElideRight, textBox.width()));
}

void LayoutThumbnail::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons, or any release without a preview, are ignored.
    if (event->button() != Qt::LeftButton || !preview_) return;
    if (!pickable_) {
        emit arrangeClicked();
        return;
    }
    // A click between slots emits nothing.
    if (const ThumbnailSlot* slot = slotUnder(event->position())) emit primaryPicked(slot->id);
}

void LayoutThumbnail::mouseMoveEvent(QMouseEvent* event) {
    // Only slots are clickable in master + stack.
    const bool clickable = !pickable_ || slotUnder(event->position()) != nullptr;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LayoutThumbnail::resizeEvent(QResizeEvent*) {
    // The geometry depends on the widget size, so target_ follows every resize, with no animation.
    relayout();
}

bool LayoutThumbnail::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Non-pickable thumbnails show no slot tooltips.
        const ThumbnailSlot* slot = pickable_ ? slotUnder(help->pos()) : nullptr;
        if (slot && preview_) {
            // Passing the slot's rectangle hides the tooltip once the pointer leaves that slot.
            QToolTip::showText(help->globalPos(),
                               QString::fromStdString(makePrimaryToolTip(*preview_, slot->id)),
                               this, qrect(slot->frame).toAlignedRect());
        } else {
            QToolTip::hideText();
        }
        // The event is consumed in both branches, so QWidget's own tooltip handling never runs for
        // it.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace tilvar
