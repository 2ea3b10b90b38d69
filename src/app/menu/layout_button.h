#pragma once

// One candidate layout in the card's button row: the layout's pictogram on a
// rounded tile, tinted with the accent when highlighted. The pointer resting
// on it previews that layout; a click arranges with it.

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <vector>

#include "app/menu/card_state.h"
#include "geometry/geometry.h"

namespace tilvar {

class LayoutButtonWidget : public QAbstractButton {
    Q_OBJECT

  public:
    // `pictogram`: the layout's slots as unit rectangles (ActionIcons).
    LayoutButtonWidget(const LayoutButton& model, std::vector<Rect> pictogram,
                       QWidget* parent = nullptr);

    void setModel(const LayoutButton& model, std::vector<Rect> pictogram);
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
    // Drawn in this button's own text colour, which the card's palette
    // decides, at the screen's device pixel ratio.
    QPixmap pictogramPixmap();

    LayoutID layout_ = LayoutID::maximize;
    std::vector<Rect> pictogram_;
    QPixmap drawn_;
    QColor drawnColour_;
};

}  // namespace tilvar
