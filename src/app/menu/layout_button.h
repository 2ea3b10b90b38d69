#pragma once

// One candidate layout in the card's button row: the layout's pictogram on a
// rounded tile, tinted with the accent when highlighted. The pointer resting
// on it previews that layout; a click arranges with it.

#include <QAbstractButton>
#include <QIcon>

#include "app/menu/card_state.h"

namespace tilvar {

class LayoutButtonWidget : public QAbstractButton {
    Q_OBJECT

  public:
    LayoutButtonWidget(const LayoutButton& model, QIcon pictogram, QWidget* parent = nullptr);

    void setModel(const LayoutButton& model, QIcon pictogram);
    LayoutID layout() const { return layout_; }
    bool isHighlighted() const { return isChecked(); }

    QSize sizeHint() const override;

  signals:
    void hovered(tilvar::LayoutID layout);
    void left(tilvar::LayoutID layout);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The highlight follows the card's state, not clicks.
    void nextCheckState() override {}

  private:
    LayoutID layout_ = LayoutID::maximize;
    QIcon pictogram_;
};

}  // namespace tilvar
