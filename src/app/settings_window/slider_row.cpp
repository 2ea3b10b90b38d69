/*
 * Wraps a QSlider that counts whole steps, with a label beside it showing the value. User moves
 * turn back into snapped values and are emitted as edited(), while setValue() only shows a stored
 * value.
 */
#include "app/settings_window/slider_row.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace tilvar {

SliderRow::SliderRow(const QString& title, SliderRange range, QString unit, SliderFormat format,
                     QWidget* parent)
    : QWidget(parent),
      range_(range),
      unit_(std::move(unit)),
      format_(std::move(format)),
      slider_(new QSlider(Qt::Horizontal, this)),
      text_(new QLabel(this)) {
    // The slider counts steps: position k stands for k * step.
    slider_->setRange(static_cast<int>(roundHalfAwayFromZero(range.lower / range.step)),
                      static_cast<int>(roundHalfAwayFromZero(range.upper / range.step)));
    // Single and page steps of 1 make each key press move exactly one step.
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setFixedWidth(180);
    slider_->setAccessibleName(title);
    text_->setFixedWidth(48);
    text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text_->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(slider_);
    layout->addWidget(text_);

    // Example: in 0...32 by 2, position 4 gives 8. snapped() also clamps, because a rounded end
    // position can lie past an end that is not a multiple of the step.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        value_ = snapped(position * range_.step, range_);
        showText();
        emit edited(value_);
    });
    // This runs under setValue's signal blocker, so construction emits no edited().
    setValue(range.lower);
}

void SliderRow::setValue(double value) {
    value_ = value;
    // Blocking valueChanged keeps this from emitting edited(). value_ and the text keep the given
    // value as is; only the slider position is clamped.
    const QSignalBlocker quiet(slider_);
    // Kept in range before it becomes a position: a value far outside would
    // not fit an int.
    const double inRange = std::clamp(value, range_.lower, range_.upper);
    slider_->setValue(static_cast<int>(roundHalfAwayFromZero(inRange / range_.step)));
    showText();
}

void SliderRow::showText() {
    const QString text = QString::fromStdString(sliderText(value_, unit_.toStdString(), format_));
    text_->setText(text);
    slider_->setAccessibleDescription(text);
}

}  // namespace tilvar
