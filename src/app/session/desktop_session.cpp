#include "app/session/desktop_session.h"

#include <syslog.h>

#include "app/app_names/app_names.h"
#include "app/delegate/message_presenter.h"
#include "app/settings/autostart_entry.h"
#include "app/settings/config_paths.h"
#include "app/settings/settings_file_report.h"
#include "window_kit/connection.h"

namespace tilvar {
namespace {

// Shown like any message, and logged too: the resident app usually runs
// with no terminal, and the message may be gone before anyone reads it.
void reportSettingsFile(const JsonStore& store, const Settings& settings,
                        MessagePresenter& presenter) {
    std::vector<std::string> reports = settings.loadNotes();
    if (auto report = settingsFileReport(store)) reports.insert(reports.begin(), *report);
    std::string shown;
    for (const std::string& report : reports) {
        ::syslog(LOG_USER | LOG_WARNING, "tilvar: %s", report.c_str());
        shown += (shown.empty() ? "" : "\n") + report;
    }
    if (!shown.empty()) presenter.showMessage(shown, AppDelegate::messageDuration);
}

// Launch at login follows tilvar to where it now runs from (a new install,
// say), so the session never starts an old copy or a name PATH lacks.
void pointAutostartHere(MessagePresenter& presenter) {
    WriteResult result = pointAutostartAtExecutable(AutostartEntry{});
    if (result.ok()) return;
    ::syslog(LOG_USER | LOG_WARNING, "tilvar: %s", result.error.c_str());
    presenter.showMessage(result.error, AppDelegate::messageDuration);
}

std::unique_ptr<GlobalShortcuts> grabsIf(bool grabKeys, Connection& connection,
                                         ShortcutStore& shortcuts) {
    if (!grabKeys) return nullptr;
    return std::make_unique<GlobalShortcuts>(connection.xcb(), connection.root(), shortcuts);
}

}  // namespace

DesktopSession::DesktopSession(Connection& connection, Options options)
    : connection_(connection),
      displays_(connection, options.scheduler,
                options.resident ? DesktopState::Watch::everything : DesktopState::Watch::rootOnly),
      appNames_(environmentAppNames()),
      // Only the resident app owns the file (and moves a corrupt one aside);
      // a command run once leaves it as it found it.
      store_(settingsFilePath(),
             options.resident ? JsonStore::Access::owner : JsonStore::Access::readOnly),
      settings_(store_),
      shortcuts_(store_),
      grabs_(grabsIf(options.resident, connection, shortcuts_)),
      backend_(std::make_shared<X11Backend>(connection, options.scheduler)),
      windowActions_(connection, options.scheduler, options.tracker),
      desktop_(connection, options.tracker),
      delegate_(AppDelegate::Services{settings_, shortcuts_, backend_,
                                      [backend = backend_](const std::set<std::string>& apps) {
                                          backend->setExcludedBundleIDs(apps);
                                      },
                                      windowActions_, desktop_, options.presenter, grabs_.get(),
                                      BootClock::now, options.resident}) {
    // Applications are named as the desktop names them.
    backend_->setAppNameLookup(appNames_);
    windowActions_.setAppNameLookup(appNames_);
    reportSettingsFile(store_, settings_, options.presenter);
    if (options.resident) pointAutostartHere(options.presenter);
}

std::optional<DisplaySnapshot> DesktopSession::findDisplay(const std::string& name) {
    auto display = X11Backend::findDisplay(connection_, name);
    return display ? std::optional(X11Backend::snapshotOf(*display)) : std::nullopt;
}

}  // namespace tilvar
