/*
 * Maps window actions to glyphs and to freedesktop theme icon names, and draws each glyph in one
 * colour. paintSymbol sets a round-capped pen as wide as the outline and builds a Pen for the
 * pixel box. It then either reuses the pictogram painter for the outline-based glyphs or calls one
 * of the line-drawing helpers. Those helpers place every point in design units through Pen. The
 * painter's state is saved and restored around the whole drawing.
 */
#include "app/pictograms/symbol.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/pictograms/pictogram_geometry.h"
#include "app/pictograms/pictogram_painter.h"

namespace tilvar {
namespace {

using pictogram::kDesignSize;

// Maps design units to device pixels and keeps strokes on the pixel grid: a
// line of odd width lies on pixel centres, one of even width on edges.
class Pen {
  public:
    // The same uniform fit as the pictogram layout: scale by the tighter axis and centre the
    // leftover space. For 40x28 pixels the scale is 2, both offsets are 0 and the width is
    // lround(1.2 * 2) = 2.
    explicit Pen(QSize pixels) {
        scale_ = std::min(pixels.width() / kDesignSize.w, pixels.height() / kDesignSize.h);
        offsetX_ = (pixels.width() - kDesignSize.w * scale_) / 2;
        offsetY_ = (pixels.height() - kDesignSize.h * scale_) / 2;
        width_ = std::max(1, static_cast<int>(std::lround(pictogram::kOutlineWidth * scale_)));
    }
    int width() const { return width_; }
    double length(double units) const { return units * scale_; }
    double x(double units) const { return crisp(offsetX_ + units * scale_); }
    double y(double units) const { return crisp(offsetY_ + units * scale_); }
    QPointF at(double ux, double uy) const { return {x(ux), y(uy)}; }

  private:
    // Rounds to a whole pixel, then moves to the pixel centre when the width is odd, so a
    // one-pixel line covers exactly one column. With width 1, 10.3 becomes 10.5; with width 2, it
    // becomes 10.
    double crisp(double pixels) const {
        const double whole = std::round(pixels);
        return width_ % 2 == 1 ? whole + 0.5 : whole;
    }
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
    int width_ = 1;
};

// An arrow from `from` to `to` (design units) with a head of `head` units.
void arrow(QPainter& painter, const Pen& pen, QPointF from, QPointF to, double head) {
    painter.drawLine(pen.at(from.x(), from.y()), pen.at(to.x(), to.y()));
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    // A zero-length arrow gets only its shaft, since it has no direction for the barbs.
    if (length <= 0) return;
    // For an arrow pointing right, (ux, uy) = (1, 0), so the barbs end at (tip.x - head, tip.y -
    // head) and (tip.x - head, tip.y + head). Each barb is therefore head * sqrt(2) long.
    const double ux = dx / length;
    const double uy = dy / length;
    // The two barbs, at 45 degrees back from the tip.
    const QPointF a{to.x() - head * (ux - uy), to.y() - head * (uy + ux)};
    const QPointF b{to.x() - head * (ux + uy), to.y() - head * (uy - ux)};
    painter.drawLine(pen.at(a.x(), a.y()), pen.at(to.x(), to.y()));
    painter.drawLine(pen.at(b.x(), b.y()), pen.at(to.x(), to.y()));
}

void arrowToLine(QPainter& painter, const Pen& pen, Symbol symbol) {
    switch (symbol) {
        case Symbol::arrowLeftToLine:
            painter.drawLine(pen.at(3, 2), pen.at(3, 12));
            // The tip stops at x = 5.5, 2.5 units short of the bar at x = 3, which leaves a gap
            // between head and bar.
            return arrow(painter, pen, {17, 7}, {5.5, 7}, 3.5);
        case Symbol::arrowRightToLine:
            painter.drawLine(pen.at(17, 2), pen.at(17, 12));
            return arrow(painter, pen, {3, 7}, {14.5, 7}, 3.5);
        case Symbol::arrowUpToLine:
            painter.drawLine(pen.at(5, 1.5), pen.at(15, 1.5));
            return arrow(painter, pen, {10, 12.5}, {10, 3.5}, 3.5);
        // Any symbol other than the first three draws the down arrow; paintSymbol passes only the
        // four arrow-to-line symbols.
        default:
            painter.drawLine(pen.at(5, 12.5), pen.at(15, 12.5));
            return arrow(painter, pen, {10, 1.5}, {10, 10.5}, 3.5);
    }
}

void uTurn(QPainter& painter, const Pen& pen) {
    // Leftwards along the top, round the right-hand bend, back along the bottom.
    QPainterPath path(pen.at(4.5, 4.5));
    path.lineTo(pen.at(12, 4.5));
    // The arc's square starts at x = 12 - 3.5 = 8.5, so it spans x 8.5 to 15.5 and y 4.5 to 11.5.
    // Starting at 90 degrees and sweeping -180 runs clockwise round the right half, from (12, 4.5)
    // to (12, 11.5), where the bottom line continues.
    const double radius = 3.5;
    const QPointF topLeft = pen.at(12 - radius, 4.5);
    // The diameter is only scaled, not snapped; the corner goes through Pen and so lands on the
    // grid.
    const double d = pen.length(2 * radius);
    path.arcTo(QRectF(topLeft.x(), topLeft.y(), d, d), 90, -180);
    path.lineTo(pen.at(8, 11.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.drawLine(pen.at(7.5, 1.5), pen.at(4.5, 4.5));
    painter.drawLine(pen.at(7.5, 7.5), pen.at(4.5, 4.5));
}

void arrowInSquare(QPainter& painter, const Pen& pen, bool right) {
    const QPointF topLeft = pen.at(4, 0.5);
    const QPointF bottomRight = pen.at(17, 13.5);
    // The shorter side of the box from (4, 0.5) to (17, 13.5) is used, centred on (10, 7), so the
    // shape stays square however each axis rounds.
    const double side = std::min(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
    const QPointF centre = pen.at(10, 7);
    const QRectF square(centre.x() - side / 2, centre.y() - side / 2, side, side);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square, pen.length(2.5), pen.length(2.5));
    if (right) {
        arrow(painter, pen, {6.5, 7}, {13.5, 7}, 3);
    } else {
        arrow(painter, pen, {13.5, 7}, {6.5, 7}, 3);
    }
}

void warningTriangle(QPainter& painter, const Pen& pen) {
    QPainterPath path(pen.at(10, 0.8));
    path.lineTo(pen.at(18, 13.2));
    path.lineTo(pen.at(2, 13.2));
    path.closeSubpath();
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.drawLine(pen.at(10, 4.8), pen.at(10, 9));
    // This 0.4-unit line shows as a dot because the round caps extend it by half the pen width at
    // each end.
    painter.drawLine(pen.at(10, 11), pen.at(10, 11.4));
}

}  // namespace

// Actions not listed here, such as those drawn as a region, fall to the plain rectangle.
Symbol symbolFor(WindowAction action) {
    switch (action) {
        case WindowAction::larger:
            return Symbol::plusRectangle;
        case WindowAction::smaller:
            return Symbol::minusRectangle;
        case WindowAction::center:
            return Symbol::centeredRectangle;
        case WindowAction::moveLeft:
            return Symbol::arrowLeftToLine;
        case WindowAction::moveRight:
            return Symbol::arrowRightToLine;
        case WindowAction::moveUp:
            return Symbol::arrowUpToLine;
        case WindowAction::moveDown:
            return Symbol::arrowDownToLine;
        case WindowAction::restore:
            return Symbol::arrowUTurnBackward;
        case WindowAction::nextDisplay:
            return Symbol::arrowRightSquare;
        case WindowAction::previousDisplay:
            return Symbol::arrowLeftSquare;
        default:
            return Symbol::rectangle;
    }
}

// An empty name means only the drawn glyph serves. warningTriangle has a name even though
// symbolFor never returns it.
const char* themeIconName(Symbol symbol) {
    switch (symbol) {
        case Symbol::plusRectangle:
            return "zoom-in";
        case Symbol::minusRectangle:
            return "zoom-out";
        case Symbol::arrowLeftToLine:
            return "go-first";
        case Symbol::arrowRightToLine:
            return "go-last";
        case Symbol::arrowUpToLine:
            return "go-top";
        case Symbol::arrowDownToLine:
            return "go-bottom";
        case Symbol::arrowUTurnBackward:
            return "edit-undo";
        case Symbol::arrowRightSquare:
            return "go-next";
        case Symbol::arrowLeftSquare:
            return "go-previous";
        case Symbol::warningTriangle:
            return "dialog-warning";
        case Symbol::centeredRectangle:
        case Symbol::rectangle:
        case Symbol::splitRectangle:
            return "";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

void paintSymbol(QPainter& painter, QSize pixels, Symbol symbol, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Pen pen(pixels);
    QPen line(color, pen.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(color);
    switch (symbol) {
        case Symbol::plusRectangle:
        case Symbol::minusRectangle:
            pictogram::paintOutline(painter, pixels, color);
            // The minus bar, and the plus's upright, are centred on (10, 7), the middle of the
            // design box.
            painter.drawLine(pen.at(7, 7), pen.at(13, 7));
            if (symbol == Symbol::plusRectangle) painter.drawLine(pen.at(10, 4), pen.at(10, 10));
            break;
        case Symbol::centeredRectangle:
            // A centred region, half the inner width and 70% of its height.
            pictogram::paintPictogram(painter, pixels, {{0.25, 0.15, 0.5, 0.7}},
                                      pictogram::RegionSnap::nearest, color);
            break;
        case Symbol::rectangle:
            pictogram::paintOutline(painter, pixels, color);
            break;
        case Symbol::splitRectangle:
            // Four quarters with a 0.08 gap across and a 0.16 gap down. Inward snapping keeps both
            // gaps at least one pixel wide even at small sizes.
            pictogram::paintPictogram(painter, pixels,
                                      {{0, 0, 0.46, 0.42},
                                       {0.54, 0, 0.46, 0.42},
                                       {0, 0.58, 0.46, 0.42},
                                       {0.54, 0.58, 0.46, 0.42}},
                                      pictogram::RegionSnap::inward, color);
            break;
        case Symbol::arrowLeftToLine:
        case Symbol::arrowRightToLine:
        case Symbol::arrowUpToLine:
        case Symbol::arrowDownToLine:
            arrowToLine(painter, pen, symbol);
            break;
        case Symbol::arrowUTurnBackward:
            uTurn(painter, pen);
            break;
        case Symbol::arrowRightSquare:
        case Symbol::arrowLeftSquare:
            arrowInSquare(painter, pen, symbol == Symbol::arrowRightSquare);
            break;
        case Symbol::warningTriangle:
            warningTriangle(painter, pen);
            break;
    }
    painter.restore();
}

}  // namespace tilvar
