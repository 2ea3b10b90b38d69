/*
 * Keeps a widget of application ids in step with the settings. rebuild() reads the primary or
 * ignored list, replaces every AppRow and wires each row's signals to an edit from app_list_edits.
 * Every edit goes through write(), which stores the new list in the settings; the settings' change
 * signal then calls rebuild(), so ids_ and rows_ are replaced only there. The Add App menu is
 * refilled each time it opens. A drag carries the source row's index under a private MIME type,
 * and a drop turns the pointer's height into a target index from the rows' vertical middles.
 */
#include "app/settings_window/app_list.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

#include "app/settings/settings.h"
#include "app/settings_window/app_label.h"
#include "app/settings_window/app_list_edits.h"

namespace tilvar {
namespace {

// MIME type of a row drag; its payload is the row index as decimal text, which dropEvent parses
// back.
const QString kRowMime = QStringLiteral("application/x-tilvar-app-row");

// Desktop-entry facts for the id, or nullopt when no appInfo service is set, so labels fall back
// to the bare id.
std::optional<AppNames::App> infoOf(const SettingsWindowServices& services, const std::string& id) {
    return services.appInfo ? services.appInfo(id) : std::nullopt;
}

}  // namespace

AppList::AppList(const SettingsWindowServices& services, Kind kind, QString emptyText,
                 QWidget* parent)
    : QWidget(parent),
      services_(services),
      kind_(kind),
      reorderable_(kind == Kind::primary),
      rowsLayout_(new QVBoxLayout),
      empty_(new QLabel(std::move(emptyText), this)),
      add_(new QToolButton(this)),
      addMenu_(new QMenu(add_)) {
    // Each list calls this, but the factory is registered only once per process.
    installAppRowAccessibility();
    // Only the primary list takes drops, since only it can be reordered.
    setAcceptDrops(reorderable_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    empty_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(empty_);
    rowsLayout_->setSpacing(2);
    layout->addLayout(rowsLayout_);
    add_->setText(QStringLiteral("Add App"));
    add_->setAccessibleName(kind == Kind::primary ? QStringLiteral("Add an always-primary app")
                                                  : QStringLiteral("Add an ignored app"));
    add_->setPopupMode(QToolButton::InstantPopup);
    add_->setMenu(addMenu_);
    layout->addWidget(add_, 0, Qt::AlignLeading);
    // Filled lazily as the menu opens, so the running apps are current each time.
    connect(addMenu_, &QMenu::aboutToShow, this, &AppList::fillAddMenu);

    Settings& settings = services_.settings;
    if (kind == Kind::primary) {
        connect(&settings, &Settings::primaryAppsChanged, this, &AppList::rebuild);
    } else {
        connect(&settings, &Settings::ignoredAppsChanged, this, &AppList::rebuild);
    }
    // First fill; later fills come from the settings signal connected just above.
    rebuild();
}

void AppList::rebuild() {
    const Settings& settings = services_.settings;
    ids_ = kind_ == Kind::primary ? settings.primaryApps() : settings.ignoredApps();
    // Old rows are hidden and deleted later rather than at once, because rebuild can run inside a
    // signal emitted by one of these very rows.
    for (AppRow* row : rows_) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        const std::string id = ids_[i];
        const auto info = infoOf(services_, id);
        auto* row = new AppRow(appIcon(services_, id, info), appDisplayName(id, info), reorderable_,
                               canMoveUp(i, ids_.size()), canMoveDown(i, ids_.size()), this);
        // The lambdas keep the index and read ids_ only when fired; the rows are rebuilt whenever
        // the list changes, so i still points at the same entry.
        connect(row, &AppRow::moveUpRequested, this, [this, i] { write(movedUp(ids_, i)); });
        connect(row, &AppRow::moveDownRequested, this, [this, i] { write(movedDown(ids_, i)); });
        // Remove captures the id, not the index, and drops every copy of it.
        connect(row, &AppRow::removeRequested, this, [this, id] { write(removedAll(ids_, id)); });
        connect(row, &AppRow::dragStarted, this, [this, i] { startDrag(i); });
        rowsLayout_->addWidget(row);
        rows_.push_back(row);
    }
    empty_->setVisible(ids_.empty());
}

void AppList::write(std::vector<std::string> ids) {
    Settings& settings = services_.settings;
    // The settings' change signal rebuilds the rows; a row may be the sender
    // of this very call, so they go later.
    if (kind_ == Kind::primary) {
        settings.setPrimaryApps(std::move(ids));
    } else {
        settings.setIgnoredApps(std::move(ids));
    }
}

void AppList::fillAddMenu() {
    // Cleared first, since this runs on every aboutToShow.
    addMenu_->clear();
    std::vector<RunningApp> running;
    if (services_.runningApps) {
        for (const std::string& id : services_.runningApps())
            running.push_back({appDisplayName(id, infoOf(services_, id)).toStdString(), id});
    }
    // Drops ids already listed, tilvar itself, empty and repeated ids, and sorts by name.
    const std::vector<RunningApp> choices = addAppChoices(std::move(running), ids_);
    if (choices.empty()) {
        addMenu_->addAction(QStringLiteral("No other apps are running"))->setEnabled(false);
    }
    for (const RunningApp& app : choices) {
        QAction* action = addMenu_->addAction(appIcon(services_, app.id, infoOf(services_, app.id)),
                                              QString::fromStdString(app.name).replace('&', "&&"));
        connect(action, &QAction::triggered, this,
                [this, id = app.id] { write(withAppended(ids_, {id})); });
    }
    addMenu_->addSeparator();
    connect(addMenu_->addAction(QStringLiteral("Choose\u2026")), &QAction::triggered, this,
            &AppList::choose);
}

void AppList::choose() {
    // Without a chooser service, Choose does nothing.
    if (!services_.chooseDesktopEntries) return;
    std::vector<std::string> picked;
    for (const QString& file : services_.chooseDesktopEntries(this)) {
        // A file that names no application is skipped.
        if (auto id = appIDOfDesktopFile(file.toStdString())) picked.push_back(*id);
    }
    // Nothing is written, and nothing rebuilt, when no picked file yielded an id.
    if (!picked.empty()) write(withAppended(ids_, picked));
}

void AppList::startDrag(std::size_t index) {
    // An index that no longer matches a row after a rebuild is ignored.
    if (index >= rows_.size()) return;
    auto* mime = new QMimeData;
    mime->setData(kRowMime, QByteArray::number(static_cast<qulonglong>(index)));
    // The drag belongs to the row being dragged; exec blocks until it is dropped or cancelled.
    auto* drag = new QDrag(rows_[index]);
    drag->setMimeData(mime);
    drag->setPixmap(rows_[index]->grab());
    drag->exec(Qt::MoveAction);
}

void AppList::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags started from this list's own rows are accepted, which keeps out rows of the other
    // list.
    if (reorderable_ && event->mimeData()->hasFormat(kRowMime) && event->source() &&
        event->source()->parent() == this) {
        event->acceptProposedAction();
    }
}

void AppList::dragMoveEvent(QDragMoveEvent* event) {
    // A drag refused on enter gets no move events, so the source need not be checked again here.
    if (reorderable_ && event->mimeData()->hasFormat(kRowMime)) event->acceptProposedAction();
}

void AppList::dropEvent(QDropEvent* event) {
    bool ok = false;
    // A malformed or out-of-range index ends the drop without accepting it.
    const qulonglong from = event->mimeData()->data(kRowMime).toULongLong(&ok);
    if (!reorderable_ || !ok || from >= ids_.size()) return;
    std::vector<int> middles;
    for (AppRow* row : rows_)
        middles.push_back(row->geometry().center().y());
    // E.g. middles 10, 40 and 70, row 0 dropped at y 50: two middles lie above, one less for the
    // dragged row itself, so it lands at index 1.
    const std::size_t to = dragTarget(from, middles, event->position().toPoint().y());
    event->acceptProposedAction();
    write(moved(ids_, from, to));
}

}  // namespace tilvar
