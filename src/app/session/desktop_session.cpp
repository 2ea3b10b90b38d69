#include "app/session/desktop_session.h"

#include "app/app_names/app_names.h"
#include "app/delegate/message_presenter.h"
#include "app/settings/config_paths.h"
#include "window_kit/connection.h"

namespace tilvar {
namespace {

void reportSettingsFile(const JsonStore& store, MessagePresenter& presenter) {
    if (store.opening().kind == JsonStore::Opening::Kind::keptAside ||
        store.opening().kind == JsonStore::Opening::Kind::ignored) {
        presenter.showMessage(store.opening().problem, AppDelegate::messageDuration);
    }
}

std::unique_ptr<GlobalShortcuts> grabsIf(bool grabKeys, Connection& connection,
                                         ShortcutStore& shortcuts) {
    if (!grabKeys) return nullptr;
    return std::make_unique<GlobalShortcuts>(connection.xcb(), connection.root(), shortcuts);
}

}  // namespace

DesktopSession::DesktopSession(Connection& connection, Options options)
    : connection_(connection),
      store_(settingsFilePath()),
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
    auto names = std::make_shared<AppNames>(AppNames::fromEnvironment());
    auto appName = [names](const std::string& id) { return names->displayName(id); };
    backend_->setAppNameLookup(appName);
    windowActions_.setAppNameLookup(appName);
    reportSettingsFile(store_, options.presenter);
}

std::optional<DisplaySnapshot> DesktopSession::findDisplay(const std::string& name) {
    auto display = X11Backend::findDisplay(connection_, name);
    return display ? std::optional(X11Backend::snapshotOf(*display)) : std::nullopt;
}

}  // namespace tilvar
