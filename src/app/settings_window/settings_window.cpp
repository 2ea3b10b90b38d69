/*
 * Assembles the settings window: a fixed-width sidebar list beside a stacked widget. One list row
 * and one page per pane are added in allSettingsPanes order, so a pane's row, page index and enum
 * value are the same number. Selecting a row switches the page and emits paneChanged, and setPane,
 * pane and page all rely on that match. show places the window the first time, from geometry
 * stored in stateFile_ or centred on its screen. The geometry is written back on close, and on
 * destruction while visible. setShortcutsPane swaps the Shortcuts page for a supplied widget at
 * the same index.
 */
#include "app/settings_window/settings_window.h"
#include "app/settings_window/form_page.h"

#include <QVBoxLayout>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

#include "app/pictograms/action_icons.h"
#include "app/settings_window/about_pane.h"
#include "app/settings_window/apps_pane.h"
#include "app/settings_window/general_pane.h"
#include "app/settings_window/layouts_pane.h"
#include "app/settings_window/pane_tile.h"
#include "app/settings_window/updates_pane.h"
#include "app/settings_window/window_geometry_file.h"

namespace tilvar {
namespace {

// Pages are created without a parent; adding them to the stack makes the stack their owner.
QWidget* makePane(SettingsPane pane, const SettingsWindowServices& services) {
    switch (pane) {
        case SettingsPane::general:
            return new GeneralPane(services);
        case SettingsPane::layouts:
            return new LayoutsPane(services);
        case SettingsPane::shortcuts:
            // Until the Shortcuts pane is handed in.
            return new FormPage(QStringLiteral("Shortcuts"));
        case SettingsPane::apps:
            return new AppsPane(services);
        case SettingsPane::updates:
            return new UpdatesPane;
        case SettingsPane::about:
            return new AboutPane(services);
    }
    // Reached only for a value outside the six enumerators.
    return new QWidget;
}

}  // namespace

SettingsWindow::SettingsWindow(const SettingsWindowServices& services,
                               std::filesystem::path stateFile, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      stateFile_(std::move(stateFile)),
      sidebar_(new QListWidget(this)),
      pages_(new QStackedWidget(this)) {
    setWindowTitle(QStringLiteral("tilvar Settings"));
    setObjectName(QStringLiteral("tilvarSettings"));
    // The taskbar shows what the tray shows.
    setWindowIcon(ActionIcons().trayIcon());
    resize(kSize);
    setMinimumSize(kMinimumSize);

    sidebar_->setAccessibleName(QStringLiteral("Settings panes"));
    sidebar_->setFixedWidth(210);
    sidebar_->setIconSize(QSize(kPaneTileSize, kPaneTileSize));
    sidebar_->setSpacing(2);
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setBackgroundRole(QPalette::Window);
    // Sidebar row i and page i are created together for the same pane; the static_cast<int>(pane)
    // indexing below depends on the enum's order matching allSettingsPanes.
    for (SettingsPane pane : allSettingsPanes) {
        // Tile colours come from the window's palette at construction.
        auto* item = new QListWidgetItem(paneTileIcon(pane, palette()),
                                         QString::fromUtf8(title(pane).data(), title(pane).size()),
                                         sidebar_);
        item->setSizeHint(QSize(0, 32));
        pages_->addWidget(makePane(pane, services_));
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setForegroundRole(QPalette::Mid);
    layout->addWidget(sidebar_);
    layout->addWidget(line);
    layout->addWidget(pages_, 1);

    connect(sidebar_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means the list has no current row; the page stays as it is then.
        if (row < 0) return;
        pages_->setCurrentIndex(row);
        emit paneChanged(allSettingsPanes[static_cast<std::size_t>(row)]);
    });
    // Selecting row 0 shows General's page and emits paneChanged for it.
    sidebar_->setCurrentRow(0);

    // Also raises and activates the window, through show.
    addShortcut(QKeySequence(QStringLiteral("Ctrl+,")), [this] { show(SettingsPane::general); });
    addShortcut(QKeySequence(QStringLiteral("Ctrl+W")), [this] { close(); });
    addShortcut(QKeySequence(QStringLiteral("Ctrl+M")), [this] { showMinimized(); });
    // Falls back to quitting the application when no quit service was supplied.
    addShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), [this] {
        if (services_.quit) {
            services_.quit();
        } else {
            QCoreApplication::quit();
        }
    });
}

SettingsWindow::~SettingsWindow() {
    // Saved only while visible; a closed window already wrote its geometry in closeEvent.
    if (isVisible()) saveGeometryToFile();
}

void SettingsWindow::addShortcut(const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, this);
    // With window context, these keys act only while this window is active.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

void SettingsWindow::setPane(SettingsPane pane) {
    // The enum value is used directly as the sidebar row.
    sidebar_->setCurrentRow(static_cast<int>(pane));
}

SettingsPane SettingsWindow::pane() const {
    const int row = sidebar_->currentRow();
    // With no current row, general is reported.
    return row < 0 ? SettingsPane::general : allSettingsPanes[static_cast<std::size_t>(row)];
}

QWidget* SettingsWindow::page(SettingsPane pane) const {
    return pages_->widget(static_cast<int>(pane));
}

void SettingsWindow::setShortcutsPane(QWidget* pane) {
    const int index = static_cast<int>(SettingsPane::shortcuts);
    QWidget* old = pages_->widget(index);
    // Whether Shortcuts was showing is recorded first, because removing the old page can change
    // the stack's current index.
    const bool current = pages_->currentIndex() == index;
    // The pane scrolls by itself; only the title sits above it, as on every page.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* heading = pageHeading(QStringLiteral("Shortcuts"), page);
    heading->setContentsMargins(20, 16, 20, 4);
    layout->addWidget(heading);
    layout->addWidget(pane, 1);
    // Inserting at the same index before removing keeps every other page's index, and so the enum
    // mapping. removeWidget does not delete, so the old page is deleted later.
    pages_->insertWidget(index, page);
    pages_->removeWidget(old);
    old->deleteLater();
    // If Shortcuts was showing, the new page is shown in its place.
    if (current) pages_->setCurrentIndex(index);
}

void SettingsWindow::show(SettingsPane pane) {
    setPane(pane);
    // Placement runs only on the first show, so later hides and shows keep wherever the window was
    // left.
    if (!isVisible() && !placed_) {
        placed_ = true;
        auto stored = readWindowGeometry(stateFile_);
        // A missing file, or geometry that cannot be restored, falls back to the default size
        // centred on the current screen.
        if (!stored || !restoreGeometry(*stored)) {
            resize(kSize);
            if (QScreen* screen = this->screen()) {
                // Moves the window so that its centre meets the centre of the available area.
                move(screen->availableGeometry().center() - rect().center());
            }
        } else {
            // On the screen it was on, if that one is still there.
            QScreen* screen = QGuiApplication::screenAt(geometry().center());
            if (!screen) screen = this->screen();
            // The restored frame is passed through reachableGeometry against that screen's
            // available area before it is applied.
            if (screen) setGeometry(reachableGeometry(geometry(), screen->availableGeometry()));
        }
    }
    // A minimized window is restored first, so raise and activate bring it forward.
    if (isMinimized()) showNormal();
    QWidget::show();
    raise();
    activateWindow();
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // The geometry is written on each close before the base handler runs.
    saveGeometryToFile();
    QWidget::closeEvent(event);
}

void SettingsWindow::saveGeometryToFile() {
    writeWindowGeometry(stateFile_, saveGeometry());
}

}  // namespace tilvar
