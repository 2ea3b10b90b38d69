/*
 * Implements the delegate. The constructor wraps the given backend in a RecordingBackend shared
 * with the coordinator, pushes the ignored apps, primary apps and layout preferences into it, and
 * subscribes to later setting changes. Commands enter through perform or the arrange entry points,
 * which check window access, clear the recording and let the coordinator or the window-action
 * controller call back. Each callback builds a CommandReport, attaches what the backend recorded
 * where there is a recording, and hands it to finish, which shows it and passes it to the
 * completion. Resident delegates also write the coordinator's preferred layouts back to the
 * settings after every arrange and undo.
 */
#include "app/delegate/app_delegate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/delegate/outcome_messages.h"
#include "app/settings/settings.h"
#include "app/shortcuts/first_launch.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts/shown_shortcut.h"
#include "window_kit/display_selection.h"

namespace tilvar {
namespace {

// The controller is given a lambda that calls this, not fixed values, so each call reads the gap,
// margin and ignored apps as they are at that moment.
WindowActionSettings windowActionSettings(const Settings& settings) {
    return {settings.gap(), settings.outerMargin(), settings.ignoredApps()};
}

}  // namespace

// Member order matters here: coordinator_ is built from backend_ and settings_, which are declared
// and so initialized before it. The window-action lambda captures settings by reference, which
// Services requires to outlive the delegate.
AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent),
      settings_(services.settings),
      shortcuts_(services.shortcuts),
      backend_(std::make_shared<RecordingBackend>(std::move(services.backend))),
      setExcludedApps_(std::move(services.setExcludedApps)),
      desktop_(services.desktop),
      presenter_(services.presenter),
      globalShortcuts_(services.globalShortcuts),
      coordinator_(std::make_unique<ArrangeCoordinator>(
          backend_, settings_.preferences(), settings_.preferredLayouts(), services.now)),
      windowActions_(std::make_unique<WindowActionController>(
          services.windowActionSystem,
          [&settings = settings_] { return windowActionSettings(settings); }, services.now)),
      resident_(services.resident) {
    // The initial values are pushed by hand, because the layout hook and the signal connections
    // below react only to later changes.
    syncSettings();
    settings_.setOnLayoutChange([this] { applyLayoutSettings(); });
    applyLayoutSettings();
    observeSettings();
}

AppDelegate::~AppDelegate() {
    // The settings may outlive us; their hook must not call into a dead delegate.
    settings_.setOnLayoutChange({});
}

void AppDelegate::launch(std::optional<std::string> otherWindowManager) {
    // Stored first because the first-launch shortcut setup takes it as an argument to choose the
    // bindings.
    conflictingWindowManager_ = std::move(otherWindowManager);
    setUpShortcutsIfNeeded();
    registerShortcutHandlers();
    // This only shows the guide up front; every command checks access again on its own.
    if (!desktop_.windowAccessProblem().empty()) showOnboarding();
}

void AppDelegate::syncSettings() {
    const auto& ignored = settings_.ignoredApps();
    // A null callback is skipped. Converting to a set collapses any duplicate ids.
    if (setExcludedApps_) setExcludedApps_(std::set<std::string>(ignored.begin(), ignored.end()));
    coordinator_->setPreferredPrimaryApps(settings_.primaryApps());
}

void AppDelegate::applyLayoutSettings() {
    coordinator_->setPreferences(settings_.preferences());
    coordinator_->setCycleInterval(settings_.cycleOnRepeat() ? Duration(std::chrono::seconds(2))
                                                             : Duration::zero());
}

void AppDelegate::setUpShortcutsIfNeeded() {
    WriteResult result =
        installShortcutsOnFirstLaunch(shortcuts_, settings_, conflictingWindowManager_);
    // A failed write is reported on the overlay, but the launch goes on.
    if (!result.ok()) presenter_.showMessage(result.error, messageDuration);
}

void AppDelegate::registerShortcutHandlers() {
    if (globalShortcuts_ == nullptr) return;
    // `this` as the context: the connection ends with the delegate.
    connect(globalShortcuts_, &GlobalShortcuts::activated, this, &AppDelegate::performShortcut);
}

void AppDelegate::observeSettings() {
    connect(&settings_, &Settings::ignoredAppsChanged, this, [this] { syncSettings(); });
    connect(&settings_, &Settings::primaryAppsChanged, this, [this] { syncSettings(); });
    // A setting that could not be saved still holds; the user must know it is not kept.
    auto reportFailure = [this](const QString& message) {
        presenter_.showMessage(message.toStdString(), messageDuration);
    };
    // Both stores' write failures share this one reporter.
    connect(&settings_, &Settings::writeFailed, this, reportFailure);
    connect(&shortcuts_, &ShortcutStore::writeFailed, this, reportFailure);
}

void AppDelegate::performShortcut(const QString& name) {
    // A name that maps to no command is ignored without a report.
    if (auto command = Command::fromShortcutName(name.toStdString())) perform(*command);
}

void AppDelegate::perform(const Command& command, Completion completion) {
    // The arrange kinds map to coordinator actions and check access inside performArrange. Window
    // actions check here because performWindowAction does not. Undo checks nothing.
    switch (command.kind()) {
        case Command::Kind::arrange:
            return performArrange(ArrangeCoordinator::Action::arrange(), std::move(completion));
        case Command::Kind::nextLayout:
            return performArrange(ArrangeCoordinator::Action::nextLayout(), std::move(completion));
        case Command::Kind::previousLayout:
            return performArrange(ArrangeCoordinator::Action::previousLayout(),
                                  std::move(completion));
        case Command::Kind::rotate:
            return performArrange(ArrangeCoordinator::Action::rotate(), std::move(completion));
        case Command::Kind::undo:
            return undo(std::move(completion));
        case Command::Kind::window:
            if (!checkWindowAccess(completion)) return;
            return performWindowAction(*command.windowAction(), std::move(completion));
    }
}

void AppDelegate::performArrange(ArrangeCoordinator::Action action, Completion completion) {
    // The focused window of the moment of the key press, before anything else.
    auto focusedID = desktop_.focusedWindowID();
    // A refusal shows the guide and completes with a noWindowAccess report. The focused id was
    // read beforehand, so it reflects the moment of the key press.
    if (!checkWindowAccess(completion)) return;
    run(action, focusedID, std::nullopt, arrangeDisplay(), std::move(completion));
}

void AppDelegate::performArrangeOn(ArrangeCoordinator::Action action, DisplaySnapshot display,
                                   Completion completion) {
    auto focusedID = desktop_.focusedWindowID();
    if (!checkWindowAccess(completion)) return;
    run(action, focusedID, std::nullopt, std::move(display), std::move(completion));
}

bool AppDelegate::checkWindowAccess(const Completion& completion) {
    std::string problem = desktop_.windowAccessProblem();
    if (problem.empty()) return true;
    showOnboarding();
    if (completion) completion(noWindowAccessReport(problem));
    return false;
}

void AppDelegate::run(ArrangeCoordinator::Action action, std::optional<WindowID> focusedID,
                      std::optional<WindowID> primaryID, std::optional<DisplaySnapshot> display,
                      Completion completion) {
    // Cleared for each command, so report.recorded holds only this command's backend traffic.
    backend_->clear();
    // The completion is moved into the callback, so it lives as long as the coordinator holds that
    // callback.
    coordinator_->perform(
        action, focusedID, primaryID, std::move(display),
        [this, completion = std::move(completion)](ArrangeCoordinator::Outcome outcome) {
            // Persisted after every arrange command, whatever its outcome.
            if (resident_) settings_.setPreferredLayouts(coordinator_->preferredLayouts());
            CommandReport report =
                arrangeReport(outcome, settings_.showArrangeHUD(), undoShortcutText());
            report.recorded = backend_->recorded();
            finish(report, completion);
        });
}

CommandReport AppDelegate::preview(ArrangeCoordinator::Action action,
                                   std::optional<DisplaySnapshot> display) {
    // The same access test as the arrange paths, but without the guide. A missing display and an
    // empty plan each return their own report instead of a preview.
    auto focusedID = desktop_.focusedWindowID();
    std::string problem = desktop_.windowAccessProblem();
    if (!problem.empty()) return noWindowAccessReport(problem);
    if (!display) display = arrangeDisplay();
    // Preview reports are returned and never passed to finish, so nothing from here reaches the
    // overlay, even when a report is marked presented.
    if (!display) return arrangeReport(ArrangeCoordinator::NoDisplay{}, false, std::nullopt);
    // Cleared first, so recorded shows only what the planning read.
    backend_->clear();
    auto plan = coordinator_->preview(focusedID, std::nullopt, display, action);
    if (!plan) {
        return arrangeReport(ArrangeCoordinator::NothingToArrange{display->name}, false,
                             std::nullopt);
    }
    CommandReport report = previewReport(*plan);
    report.recorded = backend_->recorded();
    return report;
}

void AppDelegate::undo(Completion completion) {
    coordinator_->undo(
        [this, completion = std::move(completion)](ArrangeCoordinator::UndoResult result) {
            CommandReport report = undoReport(result);
            // Saved after undo as after an arrange, for resident delegates only.
            if (resident_) settings_.setPreferredLayouts(coordinator_->preferredLayouts());
            finish(report, completion);
        });
}

void AppDelegate::performWindowAction(WindowAction action, Completion completion) {
    windowActions_->perform(action, [this, completion = std::move(completion)](
                                        WindowActionController::Outcome outcome) {
        // Window actions carry no recording. Only a moved outcome depends on the HUD setting for
        // being shown.
        finish(windowActionReport(outcome, settings_.showActionHUD()), completion);
    });
}

void AppDelegate::finish(const CommandReport& report, const Completion& completion) {
    // The presented flag alone decides display; the completion gets the report either way.
    if (report.presented) presenter_.showMessage(report.text, messageDuration);
    if (completion) completion(report);
}

std::optional<DisplaySnapshot> AppDelegate::arrangeDisplay() {
    std::vector<DisplayInfo> displays = desktop_.displays();
    std::optional<DisplayInfo> display;
    // When the setting asks for the focused window's display but nothing is focused, or that
    // lookup finds nothing, this falls back to the display under the pointer. With no pointer
    // known, it falls back to the first display.
    if (settings_.arrangeTarget() == ArrangeTarget::displayWithFocusedWindow) {
        if (auto frame = desktop_.focusedWindowFrame())
            display = displayContaining(displays, *frame);
    }
    if (!display) {
        auto pointer = desktop_.pointer();
        if (pointer) {
            display = displayAt(displays, pointer->x, pointer->y);
        } else if (!displays.empty()) {
            display = displays.front();
        }
    }
    // Reached with nothing when there are no displays, or when the pointer lies on none.
    if (!display) return std::nullopt;
    return DisplaySnapshot{display->uuid, display->name, display->visibleFrame};
}

void AppDelegate::toggleIgnored(const std::string& bundleID) {
    std::vector<std::string> apps = settings_.ignoredApps();
    // std::remove moves every match to the tail. If none were found, found is end and the id is
    // appended; otherwise the tail is erased. For example, toggling a in [a, b, a] gives [b], and
    // toggling c gives [a, b, a, c].
    auto found = std::remove(apps.begin(), apps.end(), bundleID);
    if (found == apps.end()) {
        apps.push_back(bundleID);
    } else {
        apps.erase(found, apps.end());
    }
    settings_.setIgnoredApps(std::move(apps));
}

void AppDelegate::showOnboarding() {
    presenter_.showWindowAccessGuide(desktop_.windowAccessProblem());
}

std::optional<std::string> AppDelegate::message(const ArrangeCoordinator::Outcome& outcome) const {
    CommandReport report = arrangeReport(outcome, settings_.showArrangeHUD(), undoShortcutText());
    // The same report the run path builds, reduced to its text when the overlay would show it.
    return report.presented ? std::optional(report.text) : std::nullopt;
}

std::optional<std::string> AppDelegate::undoShortcutText() const {
    // A command run once keeps no undo, so its messages offer no shortcut.
    if (!resident_) return std::nullopt;
    // Marked when another program holds the keys: then they don't undo.
    const std::string text = shownText(shownShortcut(shortcuts_, Command::undo().shortcutName()));
    // An empty shown text counts as unbound.
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace tilvar
