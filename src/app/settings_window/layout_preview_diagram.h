#pragma once

// The Layouts pane's picture of master + stack: a small screen with the
// three slots that the current gap, margin and ratio give. A change glides
// to the new slots in 0.2 s.

#include <QVariantAnimation>
#include <QWidget>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

class LayoutPreviewDiagram : public QWidget {
    Q_OBJECT

  public:
    explicit LayoutPreviewDiagram(QWidget* parent = nullptr);

    // Plans the slots afresh and glides to them.
    void setValues(double gap, double margin, double ratio);
    // Where the slots are headed, in screen points.
    const std::vector<Rect>& targetSlots() const { return target_; }

    QSize sizeHint() const override { return {400, 150}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Rect> shownSlots() const;

    std::vector<Rect> from_;
    std::vector<Rect> target_;
    QVariantAnimation glide_;
};

}  // namespace tilvar
