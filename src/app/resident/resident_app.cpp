#include "app/resident/resident_app.h"

#include <unistd.h>

#include <QApplication>
#include <iostream>
#include <memory>

#include "app/control/control_paths.h"
#include "app/control/control_protocol.h"
#include "app/control/control_server.h"
#include "app/menu/delegate_menu_host.h"
#include "app/menu/menu_controller.h"
#include "app/onboarding/onboarding_controller.h"
#include "app/overlay/confirmation_overlay.h"
#include "app/overlay/overlay_presenter.h"
#include "app/overlay/x11_overlay_desk.h"
#include "app/pictograms/action_icons.h"
#include "app/resident/onboarding_presenter.h"
#include "app/resident/qt_scheduler.h"
#include "app/resident/quit_on_signals.h"
#include "app/resident/status_report.h"
#include "app/resident/stream_presenter.h"
#include "app/session/command_requests.h"
#include "app/session/desktop_session.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/running_window_manager.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/x11/running_applications.h"
#include "app/x11/x11_backend.h"
#include "app/x11/x11_window_action_system.h"
#include "app/x11/xcb_event_pump.h"
#include "window_kit/connection.h"
#include "window_kit/frontmost_app_tracker.h"
#include "window_kit/window_access.h"
#include "window_kit/window_discovery.h"

namespace tilvar {
namespace {

constexpr int kNoDisplayStatus = 3;

// Qt must not read tilvar's own arguments; it gets the program name alone.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};

// The application of the focused window (or of the last one before tilvar's own).
std::optional<FrontmostApp> frontmostApp(Connection& connection,
                                         const FrontmostAppTracker& tracker) {
    auto window = WindowDiscovery(connection).focusedWindow(&tracker);
    if (!window || !window->bundleID) return std::nullopt;
    return FrontmostApp{window->appName.empty() ? *window->bundleID : window->appName,
                        *window->bundleID};
}

// "tilvar: running on :1. Ctrl+Alt+Super+A arranges; Ctrl+C quits."
std::string startLine(const Connection& connection, const ShortcutStore& shortcuts) {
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
    QApplication::setQuitOnLastWindowClosed(false);

    CommandRequests* control = nullptr;
    ControlServer server([&control](const nlohmann::json& request, ControlServer::Reply reply) {
        if (control == nullptr) return reply(controlError("tilvar is still starting"));
        control->handle(request, reply);
    });
    ControlServer::Start start = server.listen(controlSocketPath(connection->displayName()));
    if (start.outcome == ControlServer::Start::Outcome::alreadyRunning) {
        std::cout << "tilvar is already running on " << connection->displayName() << ".\n";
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
    QObject::connect(&pump, &XcbEventPump::connectionLost, &application, [] {
        std::cerr << "tilvar: the X server went away.\n";
        QCoreApplication::exit(1);
    });
    FrontmostAppTracker tracker(*connection);
    tracker.start();
    DesktopSession session(*connection, {scheduler, presenter, &tracker, true});
    Subscription feed = feedEvents(*connection, *session.grabs());
    ActionIcons icons;
    DelegateMenuHost menuHost(session.delegate(), session.desktop(), session.shortcuts(),
                              [&] { return frontmostApp(*connection, tracker); });
    MenuController menu(menuHost, icons);
    menu.setVisible(session.settings().showMenuBarIcon());
    QObject::connect(&session.settings(), &Settings::showMenuBarIconChanged, &menu,
                     &MenuController::setVisible);
    CommandRequests requests(
        session.delegate(),
        [&session](const std::string& name) { return session.findDisplay(name); },
        [&] {
            return statusJson({true, static_cast<long>(::getpid()), connection.get(),
                               &session.shortcuts(), session.grabs(), session.store().file(),
                               TrayStatus{MenuController::isTrayAvailable(), menu.isIconShown()}});
        });
    requests.setMenuOpener([&menu] { menu.popupAtPointer(); });
    control = &requests;
    QuitOnSignals quitOnSignals;

    session.delegate().launch(runningWindowManager(runningApplicationIDs(*connection)));
    if (options.printMessages) {
        std::cerr << startLine(*connection, session.shortcuts()) << std::endl;
    }
    int status = QApplication::exec();
    control = nullptr;
    return status;
}

}  // namespace tilvar
