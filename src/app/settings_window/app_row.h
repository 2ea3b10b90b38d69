#pragma once

// One application in an Apps pane list: drag handle (reorderable lists
// only), icon, name and a remove button. Its context menu and, for screen
// readers, its named actions offer Move Up, Move Down (reorderable lists
// only) and Remove.

#include <QFrame>
#include <QPoint>
#include <QStringList>
#include <QToolButton>

namespace tilvar {

class AppRow : public QFrame {
    Q_OBJECT

  public:
    AppRow(const QIcon& icon, const QString& name, bool reorderable, bool canMoveUp,
           bool canMoveDown, QWidget* parent = nullptr);

    // The actions offered now, in order.
    QStringList actionNames() const;
    // Runs a named action; one that is not offered (Move Up on the first
    // row) does nothing.
    void perform(const QString& action);
    QToolButton* removeButton() const { return remove_; }
    const QString& name() const { return name_; }

    static const QString kMoveUp;
    static const QString kMoveDown;
    static const QString kRemove;

  signals:
    void moveUpRequested();
    void moveDownRequested();
    void removeRequested();
    // The user started dragging this row.
    void dragStarted();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString name_;
    bool reorderable_;
    bool canMoveUp_;
    bool canMoveDown_;
    QToolButton* remove_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

// Makes AppRow's named actions reachable through the accessibility bridge.
void installAppRowAccessibility();

}  // namespace tilvar
