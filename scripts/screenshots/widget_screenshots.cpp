// widget-screenshots FOLDER: draws the Shortcuts pane (light and dark) and
// the welcome window (both groups) offscreen and saves them as PNG files in
// FOLDER. The pane shows the shortcuts of a first start with the rectangle
// preset, with openbox holding Ctrl+Alt+Left as it does.

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/onboarding/onboarding_controller.h"
#include "app/onboarding/onboarding_window.h"
#include "app/pictograms/action_icons.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/shortcuts_pane.h"
#include "screenshot_look.h"

namespace tilvar {
namespace {

// Shows the widget and runs one round of events, so it is laid out before grab() paints it. The
// saved path goes to stdout, a failure to stderr.
bool save(QWidget& widget, const QDir& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "widget-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool shortcutsPane(const QDir& folder, const QString& name) {
    // Declared first, so it is destroyed last: its folder is removed only after the pane is saved.
    // Each call starts from empty settings.
    QTemporaryDir home;
    JsonStore store(home.filePath("settings.json").toStdString());
    Settings settings(store);
    ShortcutStore shortcuts(store);
    if (!applyArrangeDefaults(shortcuts).ok() || !apply(ShortcutPreset::rectangle, shortcuts).ok())
        return false;
    // Marks the left-half shortcut as conflicting with its own current key, so its row draws in
    // the conflict state.
    shortcuts.setConflict("window-leftHalf", shortcuts.shortcut("window-leftHalf"));
    ActionIcons icons;
    ShortcutsPane pane(shortcuts, settings, nullptr, icons);
    // A fixed size gives the light and dark pictures the same layout.
    pane.resize(560, 640);
    return save(pane, folder, name);
}

bool onboarding(const QDir& folder, const QString& name, std::string problem) {
    // The callback always returns its own copy of `problem`. main passes a message once and an
    // empty string once, to draw both groups of the welcome window.
    OnboardingController controller([problem] { return problem; }, {});
    controller.show();
    return save(*controller.window(), folder, name);
}

}  // namespace
}  // namespace tilvar

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget-screenshots FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(tilvar::screenshots::quietOffscreenNotes);
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Taken after setStyle, so the light pictures use Fusion's palette and not the desktop's.
    const QPalette light = QApplication::style()->standardPalette();
    bool ok = true;
    QApplication::setPalette(light);
    // `&& ok` comes last, so every shot runs even after a failure, and the exit status reports any
    // of them.
    ok = tilvar::shortcutsPane(folder, "shortcuts.png") && ok;
    ok = tilvar::onboarding(folder, "onboarding-missing.png",
                            "No EWMH window manager is running on :0.") &&
         ok;
    ok = tilvar::onboarding(folder, "onboarding.png", "") && ok;
    // The dark Shortcuts pane is built anew by shortcutsPane, after the palette is set.
    QApplication::setPalette(tilvar::screenshots::darkPalette());
    ok = tilvar::shortcutsPane(folder, "shortcuts-dark.png") && ok;
    return ok ? 0 : 1;
}
