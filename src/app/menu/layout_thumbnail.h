#pragma once

// The card's miniature of an arrangement: the display letter-boxed into the
// widget, one rounded slot per window labelled with its application. A click
// arranges with the shown layout; in master + stack a click on a slot picks
// that window as the primary one instead. Slots glide to a new arrangement
// unless animations are off. For assistive technology it is one element,
// labelled with describe(), a button unless it offers "Make … primary"
// actions.

#include <QVariantAnimation>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/menu/thumbnail_geometry.h"

namespace tilvar {

class LayoutThumbnail : public QWidget {
    Q_OBJECT

  public:
    explicit LayoutThumbnail(QWidget* parent = nullptr);

    // `pickable`: slots pick the primary window (master + stack).
    void setPreview(const ArrangeCoordinator::Preview& preview, bool pickable);
    void setAnimated(bool animated) { animated_ = animated; }
    bool isPickable() const { return pickable_; }

    // Where the slots are going, in widget coordinates.
    const ThumbnailGeometry& target() const { return target_; }
    // Where each slot is drawn now (between two arrangements while moving).
    std::map<WindowID, Rect> drawnFrames() const;
    bool isMoving() const { return animation_.state() == QVariantAnimation::Running; }

    // The accessibility actions: (window, "Make XTerm primary") when pickable.
    std::vector<std::pair<WindowID, std::string>> primaryActions() const;
    // What a click on the thumbnail itself does, for assistive technology.
    void press();

    QSize sizeHint() const override;

  signals:
    void arrangeClicked();
    void primaryPicked(tilvar::WindowID window);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void relayout();
    void paintSlot(QPainter& painter, const ThumbnailSlot& slot, const Rect& frame);
    const ThumbnailSlot* slotUnder(QPointF point) const;

    std::optional<ArrangeCoordinator::Preview> preview_;
    bool pickable_ = false;
    bool animated_ = true;
    ThumbnailGeometry target_;
    std::map<WindowID, Rect> from_;  // where the current move started
    QVariantAnimation animation_;
};

}  // namespace tilvar
