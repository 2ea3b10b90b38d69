#pragma once

// Every user preference of the resident app, read once from the settings file
// and written back the moment it changes. Values in memory are the truth
// while the process runs; edits to the file by other means apply at the next
// start.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/commands/shortcut_preset.h"
#include "app/settings/arrange_target.h"
#include "app/settings/autostart_entry.h"
#include "app/settings/json_store.h"
#include "app/settings/setting_ranges.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

class Settings : public QObject {
    Q_OBJECT

  public:
    // The key an update checker records its last check time under (seconds
    // since the epoch). Nothing writes it on this platform today; a stored
    // value still marks an earlier installation.
    static constexpr const char* kLastUpdateCheckKey = "tilvarLastUpdateCheck";

    // Reads every value once from `store`, which must outlive the settings.
    // Nothing is written here.
    explicit Settings(JsonStore& store, AutostartEntry autostart = {}, QObject* parent = nullptr);

    // Assigning a property a new value stores it, writes its key and fires
    // its change signals; assigning the value it has changes nothing and
    // writes nothing. The five layout settings also call onLayoutChange,
    // changed or not.
    double gap() const { return gap_; }
    void setGap(double gap);
    double outerMargin() const { return outerMargin_; }
    void setOuterMargin(double margin);
    double masterRatio() const { return masterRatio_; }
    void setMasterRatio(double ratio);
    int maxWindows() const { return maxWindows_; }
    void setMaxWindows(int count);
    bool cycleOnRepeat() const { return cycleOnRepeat_; }
    void setCycleOnRepeat(bool cycle);
    ArrangeTarget arrangeTarget() const { return arrangeTarget_; }
    void setArrangeTarget(ArrangeTarget target);
    bool showArrangeHUD() const { return showArrangeHUD_; }
    void setShowArrangeHUD(bool show);
    bool showActionHUD() const { return showActionHUD_; }
    void setShowActionHUD(bool show);
    bool showMenuBarIcon() const { return showMenuBarIcon_; }
    void setShowMenuBarIcon(bool show);
    // Application ids in priority order.
    const std::vector<std::string>& primaryApps() const { return primaryApps_; }
    void setPrimaryApps(std::vector<std::string> apps);
    // Application ids never arranged (stored as "excludedBundleIDs").
    const std::vector<std::string>& ignoredApps() const { return ignoredApps_; }
    void setIgnoredApps(std::vector<std::string> apps);
    bool betaUpdates() const { return betaUpdates_; }
    void setBetaUpdates(bool beta);
    ShortcutPreset shortcutPreset() const { return shortcutPreset_; }
    void setShortcutPreset(ShortcutPreset preset);
    // Remembered layouts: display identity + "#" + window count -> layout.
    // A save writes only the entries that changed (all of them when the
    // table is emptied), so instances sharing the file keep each other's.
    const std::map<std::string, LayoutID>& preferredLayouts() const { return preferredLayouts_; }
    void setPreferredLayouts(std::map<std::string, LayoutID> layouts);

    // The engine's tuning: these settings plus the engine's own defaults.
    LayoutPreferences preferences() const;
    // True when the file holds a value under a key only earlier versions
    // could have written before any first-launch set-up.
    bool isUpgradeFromEarlierVersion() const;
    // gap 8, outerMargin 8, masterRatio 0.55, maxWindows 9, cycleOnRepeat true,
    // each through its setter.
    void resetLayoutDefaults();

    // Whether the autostart entry is enabled; read from disk on every call.
    bool launchAtLogin() const;
    // Writes or removes the autostart entry; a failure lands in launchAtLoginError.
    void setLaunchAtLogin(bool launch);
    const std::optional<std::string>& launchAtLoginError() const { return launchAtLoginError_; }
    void setLaunchAtLoginError(std::optional<std::string> error);

    // Called after every assignment of gap, outerMargin, masterRatio,
    // maxWindows or cycleOnRepeat.
    const std::function<void()>& onLayoutChange() const { return onLayoutChange_; }
    void setOnLayoutChange(std::function<void()> hook) { onLayoutChange_ = std::move(hook); }

    // The last failed save of a setting, empty after a successful one.
    const std::string& writeError() const { return writeError_; }
    // A save that finds the file locked by another process's save does not
    // wait for it on the event loop: it is tried again every `interval`, up
    // to `attempts` times, and only then reported as failed.
    static constexpr std::chrono::milliseconds kLockedRetryInterval{100};
    static constexpr int kLockedRetryAttempts = 20;
    const JsonStore& store() const { return store_; }
    // One sentence for each value of the file that was out of its range
    // when loaded and was brought to the nearest end, naming the setting.
    const std::vector<std::string>& loadNotes() const { return loadNotes_; }

  signals:
    void gapChanged(double gap);
    void outerMarginChanged(double margin);
    void masterRatioChanged(double ratio);
    void maxWindowsChanged(int count);
    void cycleOnRepeatChanged(bool cycle);
    void arrangeTargetChanged(tilvar::ArrangeTarget target);
    void showArrangeHUDChanged(bool show);
    void showActionHUDChanged(bool show);
    void showMenuBarIconChanged(bool show);
    void primaryAppsChanged(const std::vector<std::string>& apps);
    void ignoredAppsChanged(const std::vector<std::string>& apps);
    void betaUpdatesChanged(bool beta);
    void shortcutPresetChanged(tilvar::ShortcutPreset preset);
    void preferredLayoutsChanged(const std::map<std::string, tilvar::LayoutID>& layouts);
    // After any of the above, with the setting's key in the file.
    void changed(const QString& key);
    // After every attempt to change launch at login, successful or not.
    void launchAtLoginChanged();
    // A setting could not be saved; the value still holds in memory and is
    // saved with the next successful write. A file that is only locked for
    // a moment is retried first (kLockedRetryInterval).
    void writeFailed(const QString& message);

  private:
    std::optional<double> loadNumber(const char* key, SettingRange range);
    std::optional<int> loadWindowCount();
    void noteOutOfRange(const char* key, const nlohmann::json& stored, double kept);
    template <class T, class Signal>
    void assign(T& field, T value, const char* key, nlohmann::json stored, Signal signal);
    void afterLayoutAssignment();
    void save(const char* key, nlohmann::json stored);
    void settle(const WriteResult& result);
    void retrySave();

    JsonStore& store_;
    AutostartEntry autostart_;

    double gap_ = 8;
    double outerMargin_ = 8;
    double masterRatio_ = 0.55;
    int maxWindows_ = 9;
    bool cycleOnRepeat_ = true;
    ArrangeTarget arrangeTarget_ = ArrangeTarget::displayUnderMouse;
    bool showArrangeHUD_ = true;
    bool showActionHUD_ = false;
    bool showMenuBarIcon_ = true;
    std::vector<std::string> primaryApps_;
    std::vector<std::string> ignoredApps_;
    bool betaUpdates_ = false;
    ShortcutPreset shortcutPreset_ = ShortcutPreset::rectangle;
    std::map<std::string, LayoutID> preferredLayouts_;
    std::set<std::string> unreadableLayouts_;  // keys of the stored table dropped on load

    std::optional<std::string> launchAtLoginError_;
    std::function<void()> onLayoutChange_;
    std::string writeError_;
    std::vector<std::string> loadNotes_;
    QTimer lockedRetry_;
    int lockedRetries_ = 0;
};

}  // namespace tilvar
