/*
 * Holds tilvar's user settings in memory, loaded once from a JsonStore and saved one key at a
 * time. The constructor reads every key, clamping numbers into range and recording each clamp as a
 * load note. The plain setters go through assign, which emits the specific signal and changed(key)
 * before saving. settle turns each save result into a timed retry or a reported error. Remembered
 * layouts are written entry by entry, and launch at login lives in the autostart entry rather than
 * in the store.
 */
#include "app/settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "app/settings/stored_values.h"

namespace tilvar {

using nlohmann::json;

namespace {

constexpr const char* kGap = "gap";
constexpr const char* kOuterMargin = "outerMargin";
constexpr const char* kMasterRatio = "masterRatio";
constexpr const char* kMaxWindows = "maxWindows";
constexpr const char* kCycleOnRepeat = "cycleOnRepeat";
constexpr const char* kArrangeTarget = "arrangeTarget";
constexpr const char* kShowArrangeHUD = "showArrangeHUD";
constexpr const char* kShowActionHUD = "showActionHUD";
constexpr const char* kShowMenuBarIcon = "showMenuBarIcon";
constexpr const char* kPrimaryApps = "primaryApps";
// The stored key for ignored apps is excludedBundleIDs; changing this string would leave the lists
// already in files unread.
constexpr const char* kIgnoredApps = "excludedBundleIDs";
constexpr const char* kBetaUpdates = "betaUpdates";
constexpr const char* kShortcutPreset = "shortcutPreset";
constexpr const char* kPreferredLayouts = "preferredLayouts";

std::optional<std::string> readText(const json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

Settings::Settings(JsonStore& store, AutostartEntry autostart, QObject* parent)
    : QObject(parent), store_(store), autostart_(std::move(autostart)) {
    // 8 applies when the key holds no number; a value outside 0..32 is clamped and noted by
    // loadNumber.
    gap_ = loadNumber(kGap, kGapSettingRange).value_or(8);
    // A file from before the outer margin existed used the gap for both.
    if (store_.contains(kOuterMargin)) {
        // A present but non-numeric outerMargin also falls back to the gap.
        outerMargin_ = loadNumber(kOuterMargin, kOuterMarginSettingRange).value_or(gap_);
    } else {
        // The gap is already clamped to 0..32, so this keeps it as is (gap 12 gives margin 12); no
        // note is added, since no outerMargin value was read.
        outerMargin_ =
            std::clamp(gap_, kOuterMarginSettingRange.lower, kOuterMarginSettingRange.upper);
    }
    masterRatio_ = loadNumber(kMasterRatio, kMasterRatioSettingRange).value_or(0.55);
    maxWindows_ = loadWindowCount().value_or(9);
    cycleOnRepeat_ = readBoolean(store_.find(kCycleOnRepeat)).value_or(true);
    if (auto text = readText(store_.find(kArrangeTarget))) {
        // An unknown raw value keeps the member's default rather than failing the load.
        arrangeTarget_ = arrangeTargetFromRawValue(*text).value_or(arrangeTarget_);
    }
    showArrangeHUD_ = readBoolean(store_.find(kShowArrangeHUD)).value_or(true);
    showActionHUD_ = readBoolean(store_.find(kShowActionHUD)).value_or(false);
    showMenuBarIcon_ = readBoolean(store_.find(kShowMenuBarIcon)).value_or(true);
    primaryApps_ = readTextList(store_.find(kPrimaryApps)).value_or(std::vector<std::string>{});
    ignoredApps_ = readTextList(store_.find(kIgnoredApps)).value_or(std::vector<std::string>{});
    betaUpdates_ = readBooleanLoosely(store_.find(kBetaUpdates));
    if (auto text = readText(store_.find(kShortcutPreset))) {
        shortcutPreset_ = shortcutPresetFromRawValue(*text).value_or(shortcutPreset_);
    }
    preferredLayouts_ = readLayoutTable(store_.find(kPreferredLayouts));
    // Entries in the file that readLayoutTable did not return are remembered, so that the next
    // change to the table removes them; a non-object value records none.
    if (const json* stored = store_.find(kPreferredLayouts); stored && stored->is_object()) {
        for (const auto& entry : stored->items()) {
            if (!preferredLayouts_.contains(entry.key())) unreadableLayouts_.insert(entry.key());
        }
    }

    // Single shot: settle starts it once per busy result, up to kLockedRetryAttempts times in a
    // row.
    lockedRetry_.setSingleShot(true);
    lockedRetry_.setInterval(kLockedRetryInterval);
    connect(&lockedRetry_, &QTimer::timeout, this, &Settings::retrySave);
}

std::optional<double> Settings::loadNumber(const char* key, SettingRange range) {
    const json* stored = store_.find(key);
    auto number = readNumber(stored);
    if (!number) return std::nullopt;
    // Example: a masterRatio of 0.9 is kept as 0.8, and a note records both the stored and the
    // used value.
    const double kept = std::clamp(*number, range.lower, range.upper);
    if (kept != *number) noteOutOfRange(key, *stored, kept);
    return kept;
}

// A whole number only: 4.5 counts as absent, as it always has. Anything
// whole is brought into range before it becomes an int, so no value of the
// file, however large, is cast out of range.
std::optional<int> Settings::loadWindowCount() {
    const json* stored = store_.find(kMaxWindows);
    auto number = readNumber(stored);
    // Example: 4.5 fails the trunc test and is absent, so 9 applies; 1e300 is whole, clamps to 16,
    // and only then is cast.
    if (!number || std::trunc(*number) != *number) return std::nullopt;
    const double kept =
        std::clamp(*number, double(kFewestWindowsSetting), double(kMostWindowsSetting));
    if (kept != *number) noteOutOfRange(kMaxWindows, *stored, kept);
    return static_cast<int>(kept);
}

void Settings::noteOutOfRange(const char* key, const json& stored, double kept) {
    std::ostringstream note;
    note << "The setting " << key << " is " << stored.dump() << " in " << store_.file().string()
         << ", out of its range; tilvar uses " << kept << ".";
    loadNotes_.push_back(note.str());
}

template <class T, class Signal>
void Settings::assign(T& field, T value, const char* key, json stored, Signal signal) {
    // Arranging assigns the remembered layouts every time; most times they
    // are what they were, and the file is left alone.
    if (field == value) return;
    field = std::move(value);
    emit(this->*signal)(field);
    emit this->changed(QString::fromLatin1(key));
    // The save follows the signals, so listeners see the new value even when writing fails; the
    // failure then arrives through writeFailed.
    save(key, std::move(stored));
}

void Settings::save(const char* key, json stored) {
    settle(store_.set(key, std::move(stored)));
}

void Settings::settle(const WriteResult& result) {
    // A busy result (another process holds the lock) is retried by the timer instead of being
    // reported; the change stays unsaved in the store, and retrySave writes whatever is pending.
    if (result.busy && lockedRetries_ < kLockedRetryAttempts) {
        ++lockedRetries_;
        lockedRetry_.start();
        return;
    }
    // Any other outcome, or a busy one past the retry limit, ends the retries and replaces
    // writeError_ with this result's error.
    lockedRetries_ = 0;
    lockedRetry_.stop();
    writeError_ = result.error;
    if (!result.ok()) emit writeFailed(QString::fromStdString(result.error));
}

void Settings::retrySave() {
    // saveUnsaved succeeds without writing when a later set has already saved everything.
    settle(store_.saveUnsaved());
}

void Settings::afterLayoutAssignment() {
    // The layout setters call this after assign whether or not the value changed, so
    // onLayoutChange_ runs on every call.
    if (onLayoutChange_) onLayoutChange_();
}

void Settings::setGap(double gap) {
    assign(gap_, gap, kGap, gap, &Settings::gapChanged);
    afterLayoutAssignment();
}

void Settings::setOuterMargin(double margin) {
    assign(outerMargin_, margin, kOuterMargin, margin, &Settings::outerMarginChanged);
    afterLayoutAssignment();
}

void Settings::setMasterRatio(double ratio) {
    assign(masterRatio_, ratio, kMasterRatio, ratio, &Settings::masterRatioChanged);
    afterLayoutAssignment();
}

void Settings::setMaxWindows(int count) {
    assign(maxWindows_, count, kMaxWindows, count, &Settings::maxWindowsChanged);
    afterLayoutAssignment();
}

void Settings::setCycleOnRepeat(bool cycle) {
    assign(cycleOnRepeat_, cycle, kCycleOnRepeat, cycle, &Settings::cycleOnRepeatChanged);
    afterLayoutAssignment();
}

void Settings::setArrangeTarget(ArrangeTarget target) {
    assign(arrangeTarget_, target, kArrangeTarget, std::string(rawValue(target)),
           &Settings::arrangeTargetChanged);
}

void Settings::setShowArrangeHUD(bool show) {
    assign(showArrangeHUD_, show, kShowArrangeHUD, show, &Settings::showArrangeHUDChanged);
}

void Settings::setShowActionHUD(bool show) {
    assign(showActionHUD_, show, kShowActionHUD, show, &Settings::showActionHUDChanged);
}

void Settings::setShowMenuBarIcon(bool show) {
    assign(showMenuBarIcon_, show, kShowMenuBarIcon, show, &Settings::showMenuBarIconChanged);
}

void Settings::setPrimaryApps(std::vector<std::string> apps) {
    // The JSON copy is made before apps is moved into assign.
    json stored = apps;
    assign(primaryApps_, std::move(apps), kPrimaryApps, std::move(stored),
           &Settings::primaryAppsChanged);
}

void Settings::setIgnoredApps(std::vector<std::string> apps) {
    json stored = apps;
    assign(ignoredApps_, std::move(apps), kIgnoredApps, std::move(stored),
           &Settings::ignoredAppsChanged);
}

void Settings::setBetaUpdates(bool beta) {
    assign(betaUpdates_, beta, kBetaUpdates, beta, &Settings::betaUpdatesChanged);
}

void Settings::setShortcutPreset(ShortcutPreset preset) {
    assign(shortcutPreset_, preset, kShortcutPreset, std::string(rawValue(preset)),
           &Settings::shortcutPresetChanged);
}

void Settings::setPreferredLayouts(std::map<std::string, LayoutID> layouts) {
    if (preferredLayouts_ == layouts) return;
    // Forgetting them all clears the table on disk too; otherwise only the
    // entries changed here are written, so that another instance sharing
    // the file (a resident on another display) keeps the ones it remembered.
    const bool forgetAll = layouts.empty();
    auto changes = layoutTableChanges(preferredLayouts_, layouts);
    // Entries this version could not read go with the first change, so the
    // table is then written as this version reads it.
    for (const std::string& key : unreadableLayouts_) {
        // Unreadable entries that the new table does not hold are removed from the file; one that
        // the new table holds is left to the computed changes.
        if (!layouts.contains(key)) changes[key] = std::nullopt;
    }
    // Cleared before saving: if the save fails, the removals still wait among the store's unsaved
    // entries.
    unreadableLayouts_.clear();
    preferredLayouts_ = std::move(layouts);
    emit preferredLayoutsChanged(preferredLayouts_);
    emit changed(QString::fromLatin1(kPreferredLayouts));
    if (forgetAll) {
        // set replaces the whole object on disk, dropping another instance's entries too, which
        // setEntries would keep.
        settle(store_.set(kPreferredLayouts, json::object()));
    } else {
        settle(store_.setEntries(kPreferredLayouts, changes));
    }
}

LayoutPreferences Settings::preferences() const {
    LayoutPreferences preferences;
    preferences.gap = gap_;
    preferences.outerPadding = Insets::all(outerMargin_);
    preferences.masterRatio = masterRatio_;
    // The focused window is always the master; no setting changes this.
    preferences.focusedIsMaster = true;
    preferences.maxWindows = maxWindows_;
    return preferences;
}

bool Settings::isUpgradeFromEarlierVersion() const {
    // A store that holds any of these keys counts as an upgrade; keys such as outerMargin are not
    // in the list, so a file holding only them does not.
    static constexpr std::array<const char*, 6> earlierKeys{
        kGap, kPreferredLayouts, kPrimaryApps, kIgnoredApps, kBetaUpdates, kLastUpdateCheckKey};
    for (const char* key : earlierKeys) {
        if (store_.contains(key)) return true;
    }
    return false;
}

void Settings::resetLayoutDefaults() {
    // Each setter saves on its own, so a reset can write the file up to five times, and each
    // changed value emits its signals.
    setGap(8);
    setOuterMargin(8);
    setMasterRatio(0.55);
    setMaxWindows(9);
    setCycleOnRepeat(true);
}

bool Settings::launchAtLogin() const {
    // Read from the autostart file on each call, not cached, so a change made outside tilvar is
    // seen.
    return isAutostartEnabled(autostart_.file);
}

void Settings::setLaunchAtLogin(bool launch) {
    WriteResult result = setAutostartEnabled(autostart_, launch);
    // launchAtLoginChanged is emitted on success and on failure alike, and launchAtLogin() then
    // reports what the file actually says.
    launchAtLoginError_ = result.ok() ? std::nullopt : std::optional(result.error);
    emit launchAtLoginChanged();
}

void Settings::setLaunchAtLoginError(std::optional<std::string> error) {
    launchAtLoginError_ = std::move(error);
}

}  // namespace tilvar
