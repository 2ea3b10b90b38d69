#pragma once

// A labelled slider over one number setting: 180 pixels of slider, then its
// value as text. The slider moves in whole steps; what it writes is snapped
// to the step and kept in the range (slider_values.h).

#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "app/settings_window/slider_values.h"

namespace tilvar {

class SliderRow : public QWidget {
    Q_OBJECT

  public:
    SliderRow(const QString& title, SliderRange range, QString unit, SliderFormat format = {},
              QWidget* parent = nullptr);

    // Shows a stored value; writes nothing.
    void setValue(double value);
    double value() const { return value_; }
    QSlider* slider() const { return slider_; }
    QString text() const { return text_->text(); }

  signals:
    // The user moved the slider; `value` is already snapped.
    void edited(double value);

  private:
    void showText();

    SliderRange range_;
    QString unit_;
    SliderFormat format_;
    double value_ = 0;
    QSlider* slider_;
    QLabel* text_;
};

}  // namespace tilvar
