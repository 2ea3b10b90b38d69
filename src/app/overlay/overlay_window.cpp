#include "app/overlay/overlay_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBitmap>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "app/overlay/overlay_look.h"

namespace tilvar {
namespace {

// Screen readers present a window of the alert role when it appears.
QAccessibleInterface* alertWindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(OverlayWindow::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr ? new QAccessibleWidget(widget, QAccessible::AlertMessage) : nullptr;
}

void drawShadow(QPainter& painter, const QRectF& capsule) {
    // Layers of a faint capsule, each one pixel wider, build a soft edge.
    const int layers = OverlayLook::shadowMargin;
    const QColor layer(0, 0, 0, static_cast<int>(255 * OverlayLook::shadowOpacity / layers * 2));
    painter.setPen(Qt::NoPen);
    for (int grow = layers; grow >= 1; --grow) {
        QRectF rect = capsule.adjusted(-grow, -grow, grow, grow);
        rect.translate(0, OverlayLook::shadowOffsetY);
        painter.fillPath(capsulePath(rect), QColor(layer.red(), layer.green(), layer.blue(),
                                                   layer.alpha() * (layers - grow + 1) / layers));
    }
}

}  // namespace

OverlayWindow::OverlayWindow() : label_(new QLabel(this)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(alertWindowAccessible);
        return true;
    }();
    (void)factoryInstalled;

    // A tool tip is override-redirect on X11: no window manager places,
    // decorates, focuses or confines it to one workspace.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Always an alpha visual: a compositor may start while tilvar runs.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("tilvar"));

    QFont font = this->font();
    font.setWeight(QFont::Medium);
    label_->setFont(font);
    // Application names come from other programs: never read them as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OverlayWindow::present(const QString& text, int maxWidth, bool composited) {
    const QString line = overlaySingleLine(text);
    const QFontMetrics metrics(label_->font());
    const QString shown = metrics.elidedText(line, Qt::ElideMiddle, overlayTextMaxWidth(maxWidth));
    label_->setText(shown);
    label_->setAccessibleName(line);
    setAccessibleName(line);

    const QSize textSize(metrics.horizontalAdvance(shown), metrics.height());
    const QSize size = overlayWindowSize(textSize);
    setFixedSize(size);
    const QRect capsule = overlayCapsule(size);
    label_->setGeometry(capsule.adjusted(OverlayLook::paddingX, OverlayLook::paddingY,
                                         -OverlayLook::paddingX, -OverlayLook::paddingY));

    composited_ = composited;
    if (composited_) {
        clearMask();
    } else {
        shapeToCapsule();
        setWindowOpacity(1);
    }
    update();
}

void OverlayWindow::shapeToCapsule() {
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawPath(capsulePath(overlayCapsule(size())));
    painter.end();
    setMask(shape);
}

void OverlayWindow::paintEvent(QPaintEvent*) {
    const OverlayColors colors = overlayColors(palette(), composited_);
    const QRectF capsule = overlayCapsule(size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (composited_) {
        drawShadow(painter, capsule);
    } else {
        // The mask cuts the capsule out of an opaque window: filling it all
        // keeps the capsule's edge pixels free of a dark fringe.
        painter.fillRect(rect(), colors.fill);
    }
    const QPainterPath path = capsulePath(capsule.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(path, colors.fill);
    painter.strokePath(path, QPen(colors.border, 1));
}

}  // namespace tilvar
