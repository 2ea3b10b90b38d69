#pragma once

// A QIcon whose pixels are drawn on demand for the size, device pixel ratio
// and mode asked for, in colours taken from the application's palette: the
// text colour normally, the highlighted-text colour on a highlighted menu
// item, the disabled text colour when disabled. So one icon stays legible on
// light and dark themes and in every menu state. Each drawn pixmap is kept
// for as long as the palette does not change.

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPalette>
#include <QPixmap>
#include <functional>
#include <memory>

namespace tilvar {

// The colour a one-colour pictogram takes in `mode`.
QColor pictogramColor(const QPalette& palette, QIcon::Mode mode);

class PictogramIconEngine final : public QIconEngine {
  public:
    // Draws into a box of `pixels` device pixels with an unscaled painter.
    using Paint = std::function<void(QPainter& painter, QSize pixels, QIcon::Mode mode)>;

    PictogramIconEngine(QString key, std::shared_ptr<const Paint> paint)
        : key_(std::move(key)), paint_(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override { return key_; }
    QString iconName() override { return key_; }
    bool isNull() override { return false; }

  private:
    QString key_;
    std::shared_ptr<const Paint> paint_;
    QHash<QString, QPixmap> pixmaps_;
};

// An icon over a new engine.
QIcon pictogramIcon(QString key, PictogramIconEngine::Paint paint);

}  // namespace tilvar
