/*
 * Builds one row of an app list and offers its actions three ways: the remove button, a context
 * menu, and an accessibility interface whose named actions call perform(). All of them only emit
 * signals; the owning list does the edit. A left press followed by movement past the platform drag
 * distance emits dragStarted once per press, and the list runs the drag. The accessibility factory
 * is registered globally through installAppRowAccessibility, which installs it only once.
 */
#include "app/settings_window/app_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tilvar {
namespace {

QIcon minusCircle(const QPalette& palette) {
    // Prefers the theme's icon; otherwise draws a fallback in the palette's colours.
    QIcon icon = QIcon::fromTheme(QStringLiteral("list-remove"));
    if (!icon.isNull()) return icon;
    QPixmap pixmap(QSize(32, 32));
    // 32 by 32 device pixels at ratio 2 give a 16 by 16 logical icon: the 14-unit circle at (1, 1)
    // leaves a one-unit border, and the bar is centred, since 7.1 + 1.8 / 2 = 8.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.color(QPalette::PlaceholderText));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(palette.color(QPalette::Base));
    p.drawRoundedRect(QRectF(4, 7.1, 8, 1.8), 0.9, 0.9);
    p.end();
    return QIcon(pixmap);
}

// The row as one element with its actions.
class AppRowAccessible : public QAccessibleWidget {
  public:
    // The row is reported as one list item, backed by the row widget.
    explicit AppRowAccessible(AppRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return row()->name();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return row()->actionNames(); }
    void doAction(const QString& action) override { row()->perform(action); }
    // No keyboard shortcuts are advertised for the actions.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    AppRow* row() const { return static_cast<AppRow*>(widget()); }
};

QAccessibleInterface* appRowFactory(const QString& className, QObject* object) {
    // The factory is asked about many objects; it answers only for AppRow by its class name and
    // returns nullptr otherwise, so other factories and the defaults apply.
    if (className == QLatin1String("tilvar::AppRow") && object && object->isWidgetType())
        return new AppRowAccessible(static_cast<AppRow*>(object));
    return nullptr;
}

}  // namespace

const QString AppRow::kMoveUp = QStringLiteral("Move Up");
const QString AppRow::kMoveDown = QStringLiteral("Move Down");
const QString AppRow::kRemove = QStringLiteral("Remove");

AppRow::AppRow(const QIcon& icon, const QString& name, bool reorderable, bool canMoveUp,
               bool canMoveDown, QWidget* parent)
    : QFrame(parent),
      name_(name),
      reorderable_(reorderable),
      canMoveUp_(canMoveUp),
      canMoveDown_(canMoveDown),
      remove_(new QToolButton(this)) {
    setAccessibleName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    // The handle is a label showing a glyph; the drag itself is detected in the row's own mouse
    // handlers.
    if (reorderable) {
        auto* handle = new QLabel(QStringLiteral("\u2261"), this);
        handle->setForegroundRole(QPalette::PlaceholderText);
        handle->setCursor(Qt::OpenHandCursor);
        layout->addWidget(handle);
    }
    // No placeholder for a missing icon: an empty square reads as a check box.
    if (!icon.isNull()) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName(QStringLiteral("icon"));
        iconLabel->setPixmap(icon.pixmap(20, 20));
        iconLabel->setFixedSize(20, 20);
        layout->addWidget(iconLabel);
    }
    layout->addWidget(new QLabel(name, this));
    layout->addStretch(1);
    // The fallback icon takes the palette's colours as they are when the row is built.
    remove_->setIcon(minusCircle(palette()));
    remove_->setAutoRaise(true);
    remove_->setToolTip(kRemove);
    // Includes the app name so that the many Remove buttons can be told apart.
    remove_->setAccessibleName(QStringLiteral("Remove ") + name);
    layout->addWidget(remove_);
    connect(remove_, &QToolButton::clicked, this, &AppRow::removeRequested);
}

QStringList AppRow::actionNames() const {
    // Same order as the context menu.
    if (!reorderable_) return {kRemove};
    return {kMoveUp, kMoveDown, kRemove};
}

void AppRow::perform(const QString& action) {
    // Checks the same flags the context menu uses to disable items, so an accessibility client
    // cannot move the first row up.
    if (action == kMoveUp && reorderable_ && canMoveUp_) emit moveUpRequested();
    if (action == kMoveDown && reorderable_ && canMoveDown_) emit moveDownRequested();
    if (action == kRemove) emit removeRequested();
}

void AppRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (reorderable_) {
        menu.addAction(kMoveUp, this, &AppRow::moveUpRequested)->setEnabled(canMoveUp_);
        menu.addAction(kMoveDown, this, &AppRow::moveDownRequested)->setEnabled(canMoveDown_);
        menu.addSeparator();
    }
    menu.addAction(kRemove, this, &AppRow::removeRequested);
    // exec blocks until the menu closes; the menu lives on the stack.
    menu.exec(event->globalPos());
}

void AppRow::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms the drag; the position is kept to measure how far the pointer moves.
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void AppRow::mouseMoveEvent(QMouseEvent* event) {
    // The drag starts once the pointer has moved at least the platform's start distance
    // (Manhattan) with the left button still down.
    if (reorderable_ && pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        // Disarmed, so one press starts at most one drag, and the event is not passed on.
        pressed_ = false;
        emit dragStarted();
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void installAppRowAccessibility() {
    // A static flag makes the repeated calls, one per AppList built, install the factory once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(appRowFactory);
}

}  // namespace tilvar
