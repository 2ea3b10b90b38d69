#pragma once

// The root object that carries commands out, in the resident app and for a
// command run once: wires the settings, the shortcuts, the arrange
// coordinator and the window actions together, turns every command into
// work, chooses the display to arrange, hands every outcome's text to the
// presenter and keeps the remembered layouts in the settings file in step
// with the coordinator. One thread; every command returns at once and
// completes later.

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/commands/command.h"
#include "app/delegate/command_report.h"
#include "app/delegate/delegate_desktop.h"
#include "app/delegate/message_presenter.h"
#include "app/window_actions/window_action_controller.h"
#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/recording_backend.h"

namespace tilvar {

class GlobalShortcuts;
class Settings;
class ShortcutStore;

class AppDelegate : public QObject {
    Q_OBJECT

  public:
    // Everything must outlive the delegate.
    struct Services {
        Settings& settings;
        ShortcutStore& shortcuts;
        std::shared_ptr<WindowBackend> backend;
        // Tells the backend's discovery which applications never to arrange.
        std::function<void(const std::set<std::string>&)> setExcludedApps;
        WindowActionSystem& windowActionSystem;
        DelegateDesktop& desktop;
        MessagePresenter& presenter;
        // Null where no key grabs exist (tests, the command line).
        GlobalShortcuts* globalShortcuts = nullptr;
        NowFunction now = BootClock::now;
        // False for a command run once: nothing it learns outlives it (no
        // undo, no remembered layout saved), so its messages don't offer undo.
        bool resident = true;
    };
    using Completion = std::function<void(CommandReport)>;

    // How long the overlay shows a message.
    static constexpr std::chrono::milliseconds messageDuration{1800};

    // Applies the settings at once and follows their changes.
    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The resident app's launch sequence. `otherWindowManager`: the name of another running
    // window manager (runningWindowManager()), which decides the first
    // launch's shortcuts. The frontmost-window tracker is started before.
    void launch(std::optional<std::string> otherWindowManager);

    // Each of these returns at once; `completion` gets the report once the
    // command has ended (possibly before returning).
    void perform(const Command& command, Completion completion = {});
    // An arrange command with any coordinator action, a chosen layout too,
    // on the focused window's moment and the arrange display.
    void performArrange(ArrangeCoordinator::Action action, Completion completion = {});
    // The same on a chosen display.
    void performArrangeOn(ArrangeCoordinator::Action action, DisplaySnapshot display,
                          Completion completion = {});
    void run(ArrangeCoordinator::Action action, std::optional<WindowID> focusedID,
             std::optional<WindowID> primaryID, std::optional<DisplaySnapshot> display,
             Completion completion = {});
    void undo(Completion completion = {});
    void performWindowAction(WindowAction action, Completion completion = {});
    // What `action` would do now on `display` (by default the arrange
    // display): a "preview" report with the plan, or why there is none.
    // Moves and records nothing.
    CommandReport preview(ArrangeCoordinator::Action action,
                          std::optional<DisplaySnapshot> display = std::nullopt);

    // The display the arrange commands act on: the focused window's or the
    // one under the pointer, as the settings say.
    std::optional<DisplaySnapshot> arrangeDisplay();
    // Adds the application id to the ignored ones, or removes every
    // occurrence of it.
    void toggleIgnored(const std::string& bundleID);
    void showOnboarding();
    // The overlay text of an arrange outcome; absent when nothing is shown.
    std::optional<std::string> message(const ArrangeCoordinator::Outcome& outcome) const;
    // The undo command's shortcut as the user reads it, absent when unbound.
    std::optional<std::string> undoShortcutText() const;

    ArrangeCoordinator& coordinator() { return *coordinator_; }
    WindowActionController& windowActions() { return *windowActions_; }
    Settings& settings() { return settings_; }
    const std::optional<std::string>& conflictingWindowManager() const {
        return conflictingWindowManager_;
    }

  public slots:
    // The key-down handler of every command's shortcut, by shortcut name.
    void performShortcut(const QString& name);

  private:
    void syncSettings();
    void applyLayoutSettings();
    void setUpShortcutsIfNeeded();
    void registerShortcutHandlers();
    void observeSettings();
    // Shows the report when it says so and hands it on.
    void finish(const CommandReport& report, const Completion& completion);
    // False, after showing the access guide, when tilvar may not manage windows.
    bool checkWindowAccess(const Completion& completion);

    Settings& settings_;
    ShortcutStore& shortcuts_;
    std::shared_ptr<RecordingBackend> backend_;
    std::function<void(const std::set<std::string>&)> setExcludedApps_;
    DelegateDesktop& desktop_;
    MessagePresenter& presenter_;
    GlobalShortcuts* globalShortcuts_;
    std::unique_ptr<ArrangeCoordinator> coordinator_;
    std::unique_ptr<WindowActionController> windowActions_;
    std::optional<std::string> conflictingWindowManager_;
    bool resident_;
};

}  // namespace tilvar
