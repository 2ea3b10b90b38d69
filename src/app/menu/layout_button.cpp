/*
 * Paints one layout button: a rounded tile filled with a faint text colour, or with the accent
 * when checked, and the layout's pictogram centred on it. The pictogram is rendered into a cached
 * pixmap and redrawn only when the slot rectangles, the device pixel ratio or the text colour
 * change. Entering and leaving emit hovered and left with the button's layout, so the card can
 * show or drop that layout's preview.
 */
#include "app/menu/layout_button.h"

#include <QPainter>
#include <QPainterPath>

#include "app/menu/card_style.h"
#include "app/pictograms/pictogram_geometry.h"
#include "app/pictograms/pictogram_painter.h"

namespace tilvar {

using namespace card_style;

LayoutButtonWidget::LayoutButtonWidget(const LayoutButton& model, std::vector<Rect> pictogram,
                                       QWidget* parent)
    : QAbstractButton(parent) {
    // Checked is how assistive technology learns which one is highlighted.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kButtonWidth, kButtonHeight);
    setModel(model, std::move(pictogram));
}

void LayoutButtonWidget::setModel(const LayoutButton& model, std::vector<Rect> pictogram) {
    // Compared before the move, while pictogram_ still holds the old rectangles, so only a real
    // change clears the cache.
    if (pictogram != pictogram_) drawn_ = QPixmap();
    layout_ = model.layout;
    pictogram_ = std::move(pictogram);
    setChecked(model.highlighted);
    setToolTip(QString::fromStdString(model.toolTip));
    setAccessibleName(QString::fromStdString(model.accessibleName));
    setAccessibleDescription(QString::fromStdString(model.toolTip));
    update();
}

QSize LayoutButtonWidget::sizeHint() const {
    return {kButtonWidth, kButtonHeight};
}

void LayoutButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), kButtonRadius, kButtonRadius);
    painter.fillPath(
        tile, isChecked() ? faded(accent(palette()), 0.25) : faded(primary(palette()), 0.07));
    // The pictogram at its design size, centred on whole pixels.
    const QPixmap pictogram = pictogramPixmap();
    // Centring uses the device-independent size, so at ratio 2 the double-resolution pixmap still
    // covers only its design size.
    const QSize size = pictogram.deviceIndependentSize().toSize();
    painter.drawPixmap(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                       pictogram);
}

QPixmap LayoutButtonWidget::pictogramPixmap() {
    const qreal ratio = devicePixelRatioF();
    const QColor colour = primary(palette());
    // All three must match, so a theme switch or a move to a screen with another scale repaints
    // the pictogram.
    if (!drawn_.isNull() && drawn_.devicePixelRatio() == ratio && drawnColour_ == colour)
        return drawn_;
    const QSize design(static_cast<int>(pictogram::kDesignSize.w),
                       static_cast<int>(pictogram::kDesignSize.h));
    // For example, a 20 by 14 design size at ratio 1.5 gives a 30 by 21 pixel canvas.
    const QSize pixels(qRound(design.width() * ratio), qRound(design.height() * ratio));
    drawn_ = QPixmap(pixels);
    drawn_.fill(Qt::transparent);
    QPainter painter(&drawn_);
    pictogram::paintPictogram(painter, pixels, pictogram_, pictogram::RegionSnap::inward, colour);
    painter.end();
    // Set only after painting, so the painter works in raw pixels, which is the size
    // paintPictogram is given.
    drawn_.setDevicePixelRatio(ratio);
    drawnColour_ = colour;
    return drawn_;
}

void LayoutButtonWidget::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    emit hovered(layout_);
}

void LayoutButtonWidget::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    emit left(layout_);
}

}  // namespace tilvar
