#pragma once

// An ordered list of application ids from the settings, edited in place:
// rows to remove (and, when reorderable, to drag or move up and down), and
// "Add App" with the running applications not yet listed and "Choose…"
// over the desktop entries. Every edit writes the setting at once; a
// change made elsewhere rebuilds the rows.

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "app/settings_window/app_row.h"
#include "app/settings_window/settings_window_services.h"

namespace tilvar {

class AppList : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { primary, ignored };

    AppList(const SettingsWindowServices& services, Kind kind, QString emptyText,
            QWidget* parent = nullptr);

    const std::vector<std::string>& ids() const { return ids_; }
    std::vector<AppRow*> rows() const { return rows_; }
    QLabel* emptyLabel() const { return empty_; }
    QToolButton* addButton() const { return add_; }
    // Fills the "Add App" menu as it opens.
    void fillAddMenu();
    QMenu* addMenu() const { return addMenu_; }
    // "Choose…": appends the applications of the desktop entries picked.
    void choose();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void rebuild();
    void write(std::vector<std::string> ids);
    void startDrag(std::size_t index);

    const SettingsWindowServices& services_;
    Kind kind_;
    bool reorderable_;
    std::vector<std::string> ids_;
    std::vector<AppRow*> rows_;
    QVBoxLayout* rowsLayout_;
    QLabel* empty_;
    QToolButton* add_;
    QMenu* addMenu_;
};

}  // namespace tilvar
