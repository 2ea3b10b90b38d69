#pragma once

// The overlay's one window: a capsule with a line of text. It never takes
// focus and lets every click through to the window beneath. With a
// compositor it is translucent with a soft shadow; without one, alpha is
// ignored, so the window is shaped to the capsule and drawn opaque.

#include <QString>
#include <QWidget>

class QLabel;

namespace tilvar {

class OverlayWindow final : public QWidget {
    Q_OBJECT

  public:
    OverlayWindow();

    // Shows `text` (plain text on one line, elided in the middle when the
    // window would grow wider than `maxWidth` logical pixels) and sizes the
    // window to it.
    void present(const QString& text, int maxWidth, bool composited);

    // The text's label, which carries the whole text as its accessible name.
    QLabel* label() const { return label_; }
    bool composited() const { return composited_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void shapeToCapsule();

    QLabel* label_;
    bool composited_ = false;
};

}  // namespace tilvar
