#pragma once

// The welcome window's two pictures, drawn for the device pixel ratio: the
// tilvar symbol in the accent colour and the green "granted" check mark.

#include <QColor>
#include <QPixmap>

namespace tilvar {

QPixmap symbolPixmap(int side, const QColor& color, qreal devicePixelRatio);
QPixmap checkmarkPixmap(int side, qreal devicePixelRatio);

}  // namespace tilvar
