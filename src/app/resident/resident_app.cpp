/*
 * Runs the resident tilvar. It opens the X connection, refuses a second start on the same display
 * through the control socket, then builds the overlay, session, menu, settings window and control
 * handlers as locals, and runs the Qt event loop. These locals capture one another by reference in
 * lambdas, so each relies on the others living until exec() returns. The control server reaches
 * the handlers through the `control` pointer, which is null before they are built and after the
 * loop ends, so such requests get "still starting".
 */
#include "app/resident/resident_app.h"

#include <unistd.h>

#include <QApplication>
#include <iostream>
#include <memory>

#include "app/app_icons/app_icon.h"
#include "app/app_icons/window_icon.h"
#include "app/app_names/app_names.h"
#include "app/control/control_client.h"
#include "app/control/control_paths.h"
#include "app/control/control_protocol.h"
#include "app/control/control_server.h"
#include "app/dialogs/confirm_dialog.h"
#include "app/menu/delegate_menu_host.h"
#include "app/menu/menu_controller.h"
#include "app/onboarding/onboarding_controller.h"
#include "app/overlay/confirmation_overlay.h"
#include "app/overlay/overlay_presenter.h"
#include "app/overlay/x11_overlay_desk.h"
#include "app/pictograms/action_icons.h"
#include "app/resident/focus_return.h"
#include "app/resident/onboarding_presenter.h"
#include "app/resident/qt_scheduler.h"
#include "app/resident/quit_on_signals.h"
#include "app/resident/status_report.h"
#include "app/resident/stream_presenter.h"
#include "app/resident/updater.h"
#include "app/session/command_requests.h"
#include "app/session/desktop_session.h"
#include "app/session/window_listing.h"
#include "app/settings_window/settings_window_controller.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/held_shortcuts.h"
#include "app/shortcuts/running_window_manager.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/shortcuts_pane.h"
#include "app/x11/running_applications.h"
#include "app/x11/x11_backend.h"
#include "app/x11/x11_window_action_system.h"
#include "app/x11/xcb_event_pump.h"
#include "window_kit/client_messages.h"
#include "window_kit/connection.h"
#include "window_kit/frontmost_app_tracker.h"
#include "window_kit/window_access.h"
#include "window_kit/window_discovery.h"

namespace tilvar {
namespace {

// Matches "3 no X11 display" in the command footers.
constexpr int kNoDisplayStatus = 3;
// Long enough to read the first start's word on taken shortcuts.
constexpr std::chrono::seconds kFirstStartNoticeDuration{8};
// The icons of the menu's and the Apps pane's rows.
constexpr int kRowIconSize = 16;

// Qt must not read tilvar's own arguments; it gets the program name alone.
int qtArgc = 1;
// The trailing null keeps argv[argc] null, as a C-style argument vector expects.
char* qtArgv[] = {nullptr, nullptr};

// The application of the focused window (or of the last one before
// tilvar's own), named as its desktop entry names it.
std::optional<FrontmostApp> frontmostApp(Connection& connection, const FrontmostAppTracker& tracker,
                                         const WindowDiscovery::AppNameLookup& names) {
    auto window = WindowDiscovery(connection).focusedWindow(&tracker);
    if (!window) return std::nullopt;
    return frontmostAppNamed(window->bundleID, names);
}

// The first start tells which of the installed shortcuts another program
// (the window manager, usually) already holds; the grabs have answered by now.
std::optional<HeldShortcutsNotice> firstStartNotice(bool firstStart, DesktopSession& session) {
    // Later starts show nothing, whatever the grabs report.
    if (!firstStart) return std::nullopt;
    return heldShortcutsNotice(session.settings().shortcutPreset(),
                               shortcutReadings(session.shortcuts()));
}

// Starting tilvar again while it runs brings up its settings (or the
// window-access guide) there, as opening an application again does.
void askRunningToReopen(const std::string& displayName) {
    // The answer is ignored; the three-second limit keeps the second start from hanging on a stuck
    // app.
    sendControlRequest(controlSocketPath(displayName), {{"command", "reopen"}},
                       std::chrono::seconds(3));
}

// What the settings window needs, from the resident app's parts.
SettingsWindowServices settingsServices(Connection& connection, DesktopSession& session,
                                        MessagePresenter& presenter) {
    // Shared so that the appInfo lambda keeps the names alive as long as the services do.
    auto names = std::make_shared<AppNames>(AppNames::fromEnvironment());
    SettingsWindowServices services{session.settings()};
    // Several lambdas here capture the connection, session and presenter by reference, so all
    // three must outlive the settings window.
    services.windowAccess = [&connection] { return WindowAccess::check(&connection); };
    services.openOnboarding = [&session, &presenter] {
        presenter.showWindowAccessGuide(session.desktop().windowAccessProblem());
    };
    services.forgetPreferredLayouts = [&session] {
        session.delegate().coordinator().forgetPreferredLayouts();
    };
    services.runningApps = [&connection] { return runningApplicationIDs(connection); };
    services.appInfo = [names](const std::string& id) { return names->find(id); };
    services.windowIcon = [&connection](const std::string& id) {
        auto window = windowOfApp(connection, id);
        // An app with no window gives a null QImage; otherwise its icon is read at 20 pixels.
        return window ? readWindowIcon(connection, *window, 20) : QImage();
    };
    services.displays = [&session] { return session.desktop().displays(); };
    services.conflictingWindowManager = [&session] {
        return session.delegate().conflictingWindowManager();
    };
    services.quit = [] { QCoreApplication::quit(); };
    services.confirm = askInMessageBox;
    services.chooseDesktopEntries = chooseDesktopEntriesWithDialog;
    return services;
}

// "tilvar: running on :1. Ctrl+Alt+Super+A arranges; Ctrl+C quits."
std::string startLine(const Connection& connection, const ShortcutStore& shortcuts) {
    // Without an arrange shortcut the line is just "tilvar: running on :1. Ctrl+C quits."
    std::string line = "tilvar: running on " + connection.displayName() + ".";
    if (auto arrange = shortcuts.shortcut(Command::arrange())) {
        line += " " + shortcutText(*arrange).toStdString() + " arranges;";
    }
    return line + " Ctrl+C quits.";
}

}  // namespace

int runResidentApp(const char* programName, const ResidentOptions& options) {
    // Without an X server Qt's xcb platform would abort: say why and stop first.
    std::unique_ptr<Connection> connection = Connection::open();
    if (!connection) {
        std::cerr << WindowAccess::noDisplayText << "\n";
        return kNoDisplayStatus;
    }
    // tilvar moves X11 windows, so its own windows live on the same X server.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qtArgv[0] = const_cast<char*>(programName);
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName("tilvar");
    // The resident app keeps running after its windows close; only quit() or a signal ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    CommandRequests* control = nullptr;
    // The handler runs once the server listens, which may be before `requests` exists. The null
    // check answers such early requests instead of calling through.
    ControlServer server([&control](const nlohmann::json& request, ControlServer::Reply reply) {
        if (control == nullptr) return reply(controlError("tilvar is still starting"));
        control->handle(request, reply);
    });
    ControlServer::Start start = server.listen(controlSocketPath(connection->displayName()));
    // A second start prints a note and exits with 0 after asking the first one to reopen.
    if (start.outcome == ControlServer::Start::Outcome::alreadyRunning) {
        std::cout << "tilvar is already running on " << connection->displayName() << ".\n";
        askRunningToReopen(connection->displayName());
        return 0;
    }
    if (start.outcome == ControlServer::Start::Outcome::failed) {
        std::cerr << "tilvar cannot start: " << start.problem << "\n";
        return 1;
    }

    QtScheduler scheduler;
    StreamPresenter terminal(options.printMessages ? &std::cerr : nullptr);
    X11OverlayDesk overlayDesk(*connection);
    ConfirmationOverlay overlay(overlayDesk, scheduler);
    OverlayPresenter overlayPresenter(overlay, &terminal);
    // Every path that finds window access missing opens the welcome window.
    OnboardingController onboarding(
        [&connection] { return WindowAccess::diagnosis(connection.get()); }, {});
    OnboardingPresenter presenter(overlayPresenter, &terminal, onboarding);
    XcbEventPump pump(*connection);
    // Losing the X server ends the loop with status 1.
    QObject::connect(&pump, &XcbEventPump::connectionLost, &application, [] {
        std::cerr << "tilvar: the X server went away.\n";
        QCoreApplication::exit(1);
    });
    FrontmostAppTracker tracker(*connection);
    tracker.start();
    DesktopSession session(*connection, {scheduler, presenter, &tracker, true});
    Subscription feed = feedEvents(*connection, *session.grabs());
    ActionIcons icons;
    auto names = std::make_shared<AppNames>(AppNames::fromEnvironment());
    const WindowDiscovery::AppNameLookup appNames = [names](const std::string& id) {
        return names->displayName(id);
    };
    DelegateMenuHost menuHost(session.delegate(), session.desktop(), session.shortcuts(),
                              [&] { return frontmostApp(*connection, tracker, appNames); });
    menuHost.setIconLookup(
        [&connection, names](const std::string& appID, std::optional<WindowID> window) {
            QIcon icon = appIcon(names->find(appID), appID);
            // The window's own icon costs a round trip: only when nothing else has one.
            if (!icon.isNull() || !window) return icon;
            return appIcon(std::nullopt, {}, readWindowIcon(*connection, *window, kRowIconSize));
        });
    MenuController menu(menuHost, icons);
    // Follows the showMenuBarIcon setting both at start and whenever it changes.
    menu.setVisible(session.settings().showMenuBarIcon());
    QObject::connect(&session.settings(), &Settings::showMenuBarIconChanged, &menu,
                     &MenuController::setVisible);
    CommandRequests requests(
        session.delegate(),
        [&session](const std::string& name) { return session.findDisplay(name); },
        [&] {
            // Built anew on each status request, so the tray and icon state are current.
            return statusJson({true, static_cast<long>(::getpid()), connection.get(),
                               &session.shortcuts(), session.grabs(), session.store().file(),
                               TrayStatus{MenuController::isTrayAvailable(), menu.isIconShown()},
                               session.settings().shortcutPreset()});
        });
    requests.setMenuOpener([&menu] { menu.popupAtPointer(); });
    requests.setWindowList([&session](const std::optional<std::string>& display) {
        return windowListingAnswer(session, display);
    });
    // Set only after the menu opener and window list are installed, so no request sees a half-set
    // handler.
    control = &requests;
    Updater updater;
    SettingsWindowController settingsWindow(settingsServices(*connection, session, presenter));
    settingsWindow.setShortcutsPaneFactory([&session, &icons] {
        return new ShortcutsPane(session.shortcuts(), session.settings(), session.grabs(), icons,
                                 session.delegate().conflictingWindowManager());
    });
    auto showSettings = [&settingsWindow](SettingsPane pane) { settingsWindow.show(pane); };
    menuHost.setWindowOpeners([showSettings] { showSettings(SettingsPane::general); },
                              [showSettings] { showSettings(SettingsPane::about); });
    requests.setWindows(
        {[showSettings, &settingsWindow](const std::string& name) -> std::optional<std::string> {
             auto pane = settingsPaneFromRawValue(name);
             if (!pane) return std::nullopt;
             showSettings(*pane);
             return std::string(rawValue(settingsWindow.window()->pane()));
         },
         [&] {
             // With window access missing, the access guide opens instead of Settings.
             const std::string problem = session.desktop().windowAccessProblem();
             if (problem.empty()) {
                 showSettings(SettingsPane::general);
             } else {
                 presenter.showWindowAccessGuide(problem);
             }
         }});
    FocusReturn focusReturn([&connection, &tracker] {
        auto previous = tracker.lastExternalWindow();
        // With no window of another program seen before, focus is left where it is.
        if (!previous) return;
        requestActivation(*connection, *previous);
        // Flushed so the activation request reaches the X server at once.
        connection->flush();
    });
    QuitOnSignals quitOnSignals;

    // Read before launch(). The notice is built after it, once the grabs have answered.
    const bool firstStart = !session.shortcuts().isInitialized();
    session.delegate().launch(runningWindowManager(runningApplicationIDs(*connection)));
    const auto notice = firstStartNotice(firstStart, session);
    if (notice) overlay.show(noticeSummary(*notice), kFirstStartNoticeDuration);
    if (options.printMessages) {
        // std::endl flushes, so the start line appears at once even when stderr is redirected.
        std::cerr << startLine(*connection, session.shortcuts()) << std::endl;
        // Indented, as part of the start: not one of the commands' messages.
        if (notice) std::cerr << "  " << noticeMessage(*notice) << std::endl;
    }
    int status = QApplication::exec();
    // `requests` is destroyed before the server, since it was built later. Clearing the pointer
    // first makes requests during teardown get "still starting".
    control = nullptr;
    return status;
}

}  // namespace tilvar
