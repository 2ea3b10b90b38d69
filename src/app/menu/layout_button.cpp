#include "app/menu/layout_button.h"

#include <QPainter>
#include <QPainterPath>

#include "app/menu/card_style.h"

namespace tilvar {

using namespace card_style;

LayoutButtonWidget::LayoutButtonWidget(const LayoutButton& model, QIcon pictogram, QWidget* parent)
    : QAbstractButton(parent) {
    // Checked is how assistive technology learns which one is highlighted.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kButtonWidth, kButtonHeight);
    setModel(model, std::move(pictogram));
}

void LayoutButtonWidget::setModel(const LayoutButton& model, QIcon pictogram) {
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
    const QSize size(20, 14);
    const QRect box(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    pictogram_.paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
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
