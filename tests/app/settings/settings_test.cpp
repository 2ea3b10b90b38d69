/*
 * Exercises the settings layer against real files in a temporary folder. Each test builds a
 * JsonStore over a settings.json path, then a Settings over that store and an AutostartEntry, and
 * checks the getters, the JSON written back, the Qt signals and the layout hook. Table-driven
 * tests give each row its own TempFolder, store and Settings, so no row sees another row's file. A
 * save that finds the folder locked finishes only when Qt events run, so those tests pump the loop
 * with runEventsUntil. The last test forks two processes that write the same file, and it passes
 * only if both processes' entries survive.
 */
#include "app/settings/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "read_only_folder.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// Runs Qt's events, as the resident app's loop does, until `done`.
void runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // The deadline is taken once from the steady clock, so a change to the wall clock cannot
    // stretch or cut the wait. If done() is already true, the function returns without processing
    // any event.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Each round handles pending events for at most 5 ms, then sleeps 1 ms so polling does not
        // spin. A timeout returns silently, so callers assert on their condition afterwards.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
}

// The fixture's paths sit in subfolders of the temp folder that do not exist at the start of a
// test, so tests can tell whether anything was created.
class SettingsTest : public ::testing::Test {
  protected:
    // Opens the settings over a file holding `stored` (no file when null).
    Settings& open(const json& stored = nullptr) {
        // A null value writes no file at all, which lets the default test check that reading
        // creates nothing. Any other value, even an empty object, goes to disk first.
        if (!stored.is_null()) writeText(file, stored.dump());
        // Settings keeps a reference to the store, so the store has to be built first. Both are
        // replaced on every call, which lets one test reopen the same file as a fresh load.
        store = std::make_unique<JsonStore>(file);
        settings = std::make_unique<Settings>(*store, AutostartEntry{autostart, "tilvar"});
        return *settings;
    }
    // The file is parsed again on every call. A missing file or invalid JSON makes json::parse
    // throw, and the test fails.
    json onDisk() const { return json::parse(readText(file)); }

    TempFolder temp;
    fs::path file = temp / "tilvar" / "settings.json";
    fs::path autostart = temp / "autostart" / "tilvar.desktop";
    // settings is declared after store, so at teardown it is destroyed before the store it refers
    // to.
    std::unique_ptr<JsonStore> store;
    std::unique_ptr<Settings> settings;
};

// Every getter must report its default when no file exists, and the final check shows that reading
// alone never creates the file.
TEST_F(SettingsTest, MissingFileGivesEveryDefaultAndWritesNothing) {
    Settings& s = open();
    EXPECT_EQ(s.gap(), 8);
    EXPECT_EQ(s.outerMargin(), 8);
    EXPECT_EQ(s.masterRatio(), 0.55);
    EXPECT_EQ(s.maxWindows(), 9);
    EXPECT_TRUE(s.cycleOnRepeat());
    EXPECT_EQ(s.arrangeTarget(), ArrangeTarget::displayUnderMouse);
    EXPECT_TRUE(s.showArrangeHUD());
    EXPECT_FALSE(s.showActionHUD());
    EXPECT_TRUE(s.showMenuBarIcon());
    EXPECT_TRUE(s.primaryApps().empty());
    EXPECT_TRUE(s.ignoredApps().empty());
    EXPECT_FALSE(s.betaUpdates());
    EXPECT_EQ(s.shortcutPreset(), ShortcutPreset::rectangle);
    EXPECT_TRUE(s.preferredLayouts().empty());
    EXPECT_FALSE(s.launchAtLogin());
    // With no stored keys there is nothing to show an earlier install, so this reads false.
    EXPECT_FALSE(s.isUpgradeFromEarlierVersion());
    EXPECT_FALSE(fs::exists(file));
}

// Rules these rows pin down: a value of the wrong JSON type is not converted and the default is
// used (text "12" for gap gives 8). Numbers are clamped into range. outerMargin copies gap when it
// is missing or unusable, but a stored 0 is kept. Enum names match only with exact capitals. A
// list or table that holds one element of a wrong type is dropped whole, while unknown layout
// names are dropped entry by entry.
TEST_F(SettingsTest, ReadingsOfStoredValues) {
    using Strings = std::vector<std::string>;
    // check is a generic lambda stored as std::function taking const Settings&, so rows can call
    // only const getters.
    struct Case {
        const char* name;
        json stored;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {"gap as a number", {{"gap", 12.5}}, [](auto& s) { EXPECT_EQ(s.gap(), 12.5); }},
        {"gap as text", {{"gap", "12"}}, [](auto& s) { EXPECT_EQ(s.gap(), 8); }},
        {"gap as a Boolean", {{"gap", true}}, [](auto& s) { EXPECT_EQ(s.gap(), 8); }},
        {"gap negative: brought to 0", {{"gap", -3}}, [](auto& s) { EXPECT_EQ(s.gap(), 0); }},
        {"outer margin falls back to the gap",
         {{"gap", 12}},
         [](auto& s) { EXPECT_EQ(s.outerMargin(), 12); }},
        {"outer margin 0 is not the gap",
         {{"gap", 12}, {"outerMargin", 0}},
         [](auto& s) { EXPECT_EQ(s.outerMargin(), 0); }},
        {"outer margin as text falls back to the gap",
         {{"gap", 12}, {"outerMargin", "4"}},
         [](auto& s) { EXPECT_EQ(s.outerMargin(), 12); }},
        {"outer margin without usable gap",
         {{"gap", "12"}},
         [](auto& s) { EXPECT_EQ(s.outerMargin(), 8); }},
        {"master ratio", {{"masterRatio", 0.7}}, [](auto& s) { EXPECT_EQ(s.masterRatio(), 0.7); }},
        {"master ratio null",
         {{"masterRatio", nullptr}},
         [](auto& s) { EXPECT_EQ(s.masterRatio(), 0.55); }},
        {"max windows 4", {{"maxWindows", 4}}, [](auto& s) { EXPECT_EQ(s.maxWindows(), 4); }},
        {"max windows 4.0", {{"maxWindows", 4.0}}, [](auto& s) { EXPECT_EQ(s.maxWindows(), 4); }},
        {"max windows 0: brought to 2",
         {{"maxWindows", 0}},
         [](auto& s) { EXPECT_EQ(s.maxWindows(), 2); }},
        {"max windows as text",
         {{"maxWindows", "4"}},
         [](auto& s) { EXPECT_EQ(s.maxWindows(), 9); }},
        {"max windows not whole",
         {{"maxWindows", 4.5}},
         [](auto& s) { EXPECT_EQ(s.maxWindows(), 9); }},
        {"max windows beyond an int: brought to 16",
         {{"maxWindows", 3000000000}},
         [](auto& s) { EXPECT_EQ(s.maxWindows(), 16); }},
        {"max windows far beyond an int: brought to 16",
         {{"maxWindows", 1e300}},
         [](auto& s) { EXPECT_EQ(s.maxWindows(), 16); }},
        {"cycle off", {{"cycleOnRepeat", false}}, [](auto& s) { EXPECT_FALSE(s.cycleOnRepeat()); }},
        {"cycle as the number 0",
         {{"cycleOnRepeat", 0}},
         [](auto& s) { EXPECT_TRUE(s.cycleOnRepeat()); }},
        {"focused-window target",
         {{"arrangeTarget", "displayWithFocusedWindow"}},
         [](auto& s) { EXPECT_EQ(s.arrangeTarget(), ArrangeTarget::displayWithFocusedWindow); }},
        {"target with other capitals",
         {{"arrangeTarget", "DisplayWithFocusedWindow"}},
         [](auto& s) { EXPECT_EQ(s.arrangeTarget(), ArrangeTarget::displayUnderMouse); }},
        {"empty target",
         {{"arrangeTarget", ""}},
         [](auto& s) { EXPECT_EQ(s.arrangeTarget(), ArrangeTarget::displayUnderMouse); }},
        {"overlay switches",
         {{"showArrangeHUD", false}, {"showActionHUD", true}, {"showMenuBarIcon", "no"}},
         [](auto& s) {
             // The text "no" is not a Boolean, so showMenuBarIcon keeps its default of true.
             // Ordinary switches do not convert text the way betaUpdates does.
             EXPECT_FALSE(s.showArrangeHUD());
             EXPECT_TRUE(s.showActionHUD());
             EXPECT_TRUE(s.showMenuBarIcon());
         }},
        {"app lists keep their order",
         {{"primaryApps", {"b", "a"}}, {"excludedBundleIDs", {"z"}}},
         [](auto& s) {
             // The extra parentheses stop EXPECT_EQ from splitting the braced list at its comma.
             EXPECT_EQ(s.primaryApps(), (Strings{"b", "a"}));
             EXPECT_EQ(s.ignoredApps(), Strings{"z"});
         }},
        {"app list of another kind",
         {{"primaryApps", "a"}, {"excludedBundleIDs", {{"a", 1}}}},
         [](auto& s) {
             EXPECT_TRUE(s.primaryApps().empty());
             EXPECT_TRUE(s.ignoredApps().empty());
         }},
        {"app list with a number in it",
         {{"primaryApps", {"a", 1}}},
         [](auto& s) { EXPECT_TRUE(s.primaryApps().empty()); }},
        {"preset none",
         {{"shortcutPreset", "none"}},
         [](auto& s) { EXPECT_EQ(s.shortcutPreset(), ShortcutPreset::none); }},
        {"preset spectacle",
         {{"shortcutPreset", "spectacle"}},
         [](auto& s) { EXPECT_EQ(s.shortcutPreset(), ShortcutPreset::spectacle); }},
        {"preset with other capitals",
         {{"shortcutPreset", "Spectacle"}},
         [](auto& s) { EXPECT_EQ(s.shortcutPreset(), ShortcutPreset::rectangle); }},
        {"layouts: unknown names dropped one by one",
         {{"preferredLayouts", {{"DP-1#2", "grid"}, {"DP-1#3", "spiral"}, {"DP-2#2", "Grid"}}}},
         [](auto& s) {
             // Only DP-1#2 survives: "spiral" is not a known layout and "Grid" differs in case,
             // but the other entries of the table are kept.
             EXPECT_EQ(s.preferredLayouts(),
                       (std::map<std::string, LayoutID>{{"DP-1#2", LayoutID::grid}}));
         }},
        {"layouts as an array",
         {{"preferredLayouts", {"grid"}}},
         [](auto& s) { EXPECT_TRUE(s.preferredLayouts().empty()); }},
        {"layouts with a value that is not text",
         {{"preferredLayouts", {{"DP-1#2", "grid"}, {"DP-1#3", 3}}}},
         [](auto& s) { EXPECT_TRUE(s.preferredLayouts().empty()); }},
    };
    // SCOPED_TRACE labels failures with the row name. The row-local folder, store and Settings are
    // destroyed at the end of each iteration, so nothing carries over to the next row.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        writeText(rowTemp / "settings.json", row.stored.dump());
        JsonStore rowStore(rowTemp / "settings.json");
        // The autostart path is never created here; it is passed only because Settings needs an
        // AutostartEntry.
        Settings loaded(rowStore, AutostartEntry{rowTemp / "autostart.desktop", "tilvar"});
        row.check(loaded);
    }
}

// betaUpdates is read as a Boolean store reads it, with its conversions.
TEST_F(SettingsTest, BetaUpdatesReadsNumbersAndTextsAsBooleans) {
    // Unlike the other switches, betaUpdates converts: nonzero numbers are true, and so are the
    // texts "YES", "yes", "true", "TRUE", "1" and " 2" (with its leading blank). "0", "NO",
    // "false", "", "maybe", arrays, null and objects are false.
    struct Case {
        json stored;
        bool expected;
    } cases[] = {
        {true, true},     {false, false},   {1, true},
        {1.0, true},      {0, false},       {0.0, false},
        {2, true},        {"YES", true},    {"yes", true},
        {"true", true},   {"TRUE", true},   {"1", true},
        {" 2", true},     {"0", false},     {"NO", false},
        {"false", false}, {"", false},      {"maybe", false},
        {{1}, false},     {nullptr, false}, {json::object(), false},
    };
    for (const Case& row : cases) {
        // Rows have no names, so the dumped stored value labels failures.
        SCOPED_TRACE(row.stored.dump());
        TempFolder rowTemp;
        // The value is wrapped under the betaUpdates key, so a null row stores an explicit JSON
        // null rather than leaving the key out.
        writeText(rowTemp / "settings.json", json{{"betaUpdates", row.stored}}.dump());
        JsonStore rowStore(rowTemp / "settings.json");
        Settings loaded(rowStore, AutostartEntry{rowTemp / "autostart.desktop", "tilvar"});
        EXPECT_EQ(loaded.betaUpdates(), row.expected);
    }
}

// Every setter is called once and the whole file is compared. This checks the on-disk key for each
// setting, including excludedBundleIDs for the ignored apps and the enum names written as text.
TEST_F(SettingsTest, EverySetterWritesItsKeyInItsEncoding) {
    Settings& s = open();
    s.setGap(10);
    s.setOuterMargin(6);
    s.setMasterRatio(0.6);
    s.setMaxWindows(5);
    s.setCycleOnRepeat(false);
    s.setArrangeTarget(ArrangeTarget::displayWithFocusedWindow);
    s.setShowArrangeHUD(false);
    s.setShowActionHUD(true);
    s.setShowMenuBarIcon(false);
    s.setPrimaryApps({"firefox", "XTerm"});
    s.setIgnoredApps({"Gimp"});
    s.setBetaUpdates(true);
    s.setShortcutPreset(ShortcutPreset::spectacle);
    s.setPreferredLayouts({{"DP-1#3", LayoutID::masterStack}});

    // Comparing the whole document proves that no key beyond those set is written. launchAtLogin
    // is absent because it lives in the autostart entry, not in this file.
    EXPECT_EQ(onDisk(), json::parse(R"({
        "gap": 10.0, "outerMargin": 6.0, "masterRatio": 0.6, "maxWindows": 5,
        "cycleOnRepeat": false, "arrangeTarget": "displayWithFocusedWindow",
        "showArrangeHUD": false, "showActionHUD": true, "showMenuBarIcon": false,
        "primaryApps": ["firefox", "XTerm"], "excludedBundleIDs": ["Gimp"],
        "betaUpdates": true, "shortcutPreset": "spectacle",
        "preferredLayouts": {"DP-1#3": "masterStack"}})"));
    // nlohmann's json equality treats 5 and 5.0 as equal, so the integer type of maxWindows has to
    // be checked on its own.
    EXPECT_TRUE(onDisk()["maxWindows"].is_number_integer());

    // A new process reads back exactly what was set.
    JsonStore again(file);
    // A second store over the same file stands in for a new process reading what the first one
    // saved.
    Settings reread(again, AutostartEntry{autostart, "tilvar"});
    EXPECT_EQ(reread.preferences(), s.preferences());
    EXPECT_EQ(reread.arrangeTarget(), ArrangeTarget::displayWithFocusedWindow);
    EXPECT_EQ(reread.primaryApps(), s.primaryApps());
    EXPECT_EQ(reread.preferredLayouts(), s.preferredLayouts());
    EXPECT_EQ(reread.shortcutPreset(), ShortcutPreset::spectacle);
    EXPECT_TRUE(reread.betaUpdates());
}

// Setting a value equal to the current one must neither signal nor write. The layout hook is
// counted apart from that.
TEST_F(SettingsTest, OnlyRealChangesSignalAndWrite) {
    Settings& s = open();
    std::vector<double> gaps;
    std::vector<QString> keys;
    int layoutHooks = 0;
    // gapChanged carries the new value; changed carries the key name as stored on disk.
    QObject::connect(&s, &Settings::gapChanged, [&](double gap) { gaps.push_back(gap); });
    QObject::connect(&s, &Settings::changed, [&](const QString& key) { keys.push_back(key); });
    s.setOnLayoutChange([&] { ++layoutHooks; });

    // Neither call changes a value, so there is no signal and no file. The hook still counts one
    // call between them, so the hook does not depend on a write.
    s.setGap(8);  // the default again
    s.setPreferredLayouts({});
    EXPECT_TRUE(gaps.empty());
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(layoutHooks, 1);
    EXPECT_FALSE(fs::exists(file));

    s.setGap(14);
    EXPECT_EQ(gaps, std::vector<double>{14});
    EXPECT_EQ(keys, std::vector<QString>{"gap"});
    EXPECT_EQ(layoutHooks, 2);
    // Only the changed key reaches the file, not all the defaults, and gap is written as a
    // floating number.
    EXPECT_EQ(onDisk(), json({{"gap", 14.0}}));

    s.setIgnoredApps({"XTerm"});
    // The changed signal names the storage key, not the getter.
    EXPECT_EQ(keys.back(), "excludedBundleIDs");
    EXPECT_EQ(layoutHooks, 2);  // not a layout setting
}

// gap starts at 20 with no outerMargin stored, so the margin reads 20 as well. The reset brings
// both to 8 and writes outerMargin out explicitly. masterRatio was already at its default, so it
// is not written. preferredLayouts and showActionHUD are left as they were.
TEST_F(SettingsTest, ResetLayoutDefaultsWritesWhatChangedAndCallsTheHookFiveTimes) {
    Settings& s = open({{"gap", 20},
                        {"maxWindows", 3},
                        {"preferredLayouts", {{"A#2", "bsp"}}},
                        {"showActionHUD", true}});
    int layoutHooks = 0;
    s.setOnLayoutChange([&] { ++layoutHooks; });
    // Each reset calls the hook five times, whether or not any value changed.
    s.resetLayoutDefaults();
    EXPECT_EQ(layoutHooks, 5);
    // outerMargin followed the gap of 20, so it changed too.
    EXPECT_EQ(onDisk(), json::parse(R"({"gap": 8.0, "outerMargin": 8.0, "maxWindows": 9,
        "preferredLayouts": {"A#2": "bsp"}, "showActionHUD": true})"));

    // The text and the inode are captured before the second reset. A save that put a new file in
    // place would change the inode even if the text stayed the same.
    const std::string written = readText(file);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    s.resetLayoutDefaults();  // already at the defaults: five calls, no write
    EXPECT_EQ(layoutHooks, 10);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(readText(file), written);
}

// Entries of a newer version's layouts stay in the file until the table
// really changes; then the table is written as this version reads it.
TEST_F(SettingsTest, LayoutTableIsWrittenBackFilteredOnlyWhenItChanges) {
    // The stored table holds "spiral", which this version drops on load, so the getter returns
    // only A#2.
    Settings& s = open({{"preferredLayouts", {{"A#2", "grid"}, {"A#3", "spiral"}}}});
    // Handing back the filtered table is not a change, so nothing is written and the unknown A#3
    // entry stays on disk.
    s.setPreferredLayouts(s.preferredLayouts());
    EXPECT_EQ(onDisk()["preferredLayouts"], json({{"A#2", "grid"}, {"A#3", "spiral"}}));
    // A real change writes the table as this version holds it, so A#3 is gone and A#4 is added.
    s.setPreferredLayouts({{"A#2", LayoutID::grid}, {"A#4", LayoutID::bsp}});
    EXPECT_EQ(onDisk()["preferredLayouts"], json({{"A#2", "grid"}, {"A#4", "bsp"}}));
}

// preferences() bundles gap, outer margin, master ratio and max windows. Every other field of
// LayoutPreferences keeps its default value.
TEST_F(SettingsTest, PreferencesCarryTheFiveSettingsAndEngineDefaults) {
    Settings& s = open({{"gap", 4}, {"outerMargin", 2}, {"masterRatio", 0.7}, {"maxWindows", 5}});
    LayoutPreferences expected;
    expected.gap = 4;
    // The single outer margin becomes equal padding on all four sides.
    expected.outerPadding = Insets::all(2);
    expected.masterRatio = 0.7;
    expected.maxWindows = 5;
    EXPECT_EQ(s.preferences(), expected);
}

// An earlier install is recognised by any of its keys, whatever their value or type: a
// preferredLayouts of 1 or a betaUpdates of false both count. An empty object, or only the keys a
// first launch writes, does not count.
TEST_F(SettingsTest, EarlierVersionIsRecognisedByItsKeys) {
    struct Case {
        const char* name;
        json stored;
        bool upgrade;
    } cases[] = {
        {"nothing", json::object(), false},
        {"only the last update check", {{"tilvarLastUpdateCheck", 1700000000}}, true},
        {"a gap", {{"gap", 8}}, true},
        {"remembered layouts of another kind", {{"preferredLayouts", 1}}, true},
        {"primary apps", {{"primaryApps", json::array()}}, true},
        {"ignored apps", {{"excludedBundleIDs", json::array()}}, true},
        {"beta updates off", {{"betaUpdates", false}}, true},
        {"only keys a first launch writes",
         {{"outerMargin", 8}, {"shortcutPreset", "none"}, {"shortcuts", json::object()}},
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        writeText(rowTemp / "settings.json", row.stored.dump());
        JsonStore rowStore(rowTemp / "settings.json");
        Settings loaded(rowStore, AutostartEntry{rowTemp / "autostart.desktop", "tilvar"});
        EXPECT_EQ(loaded.isUpgradeFromEarlierVersion(), row.upgrade);
    }
}

TEST_F(SettingsTest, FailedSaveIsReportedAndTheValueHoldsInMemory) {
    writeText(file, R"({"gap": 3})");
    // The store and Settings are created and used inside the lambda so that they exist only while
    // the folder is read-only. The lambda returns the first failed check as text, or an empty
    // string when all checks pass.
    std::string problem = testing::withReadOnlyFolder(file.parent_path(), [&]() -> std::string {
        JsonStore readOnly(file);
        Settings s(readOnly, AutostartEntry{autostart, "tilvar"});
        QString reported;
        QObject::connect(&s, &Settings::writeFailed, [&](const QString& m) { reported = m; });
        s.setGap(5);
        if (reported.isEmpty()) return "no writeFailed signal";
        if (s.writeError().empty()) return "no writeError";
        if (s.gap() != 5) return "value lost";
        return {};
    });
    // The test is skipped when the helper cannot make the folder read-only for this process.
    if (problem == testing::kCannotDropPrivileges) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    // The failed save left the file untouched, so it still holds the integer 3 written at the
    // start.
    EXPECT_EQ(onDisk(), json({{"gap", 3}}));
}

// Another instance saving the same file holds its lock for a moment: the
// event loop does not wait for it, the save is tried again, and only a lock
// that stays is reported.
TEST_F(SettingsTest, LockedFileIsSavedOnceFreeAndReportedOnlyIfItStaysLocked) {
    // Another instance is modelled by an exclusive flock on the settings folder, not on the file.
    // A save that meets this lock must return at once, retry on the event loop, and be reported
    // only after all its retries have failed.
    Settings& s = open({{"gap", 3}});
    QString reported;
    QObject::connect(&s, &Settings::writeFailed, [&](const QString& m) { reported = m; });
    auto lockFolder = [&] {
        // LOCK_NB makes the test's own lock fail at once instead of blocking if something else
        // holds it. Closing this descriptor releases the lock.
        int fd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    };

    // While the lock is held, the save neither reaches the file nor reports an error.
    int held = lockFolder();
    s.setGap(5);
    EXPECT_EQ(onDisk(), json({{"gap", 3}}));
    EXPECT_TRUE(reported.isEmpty());
    ::close(held);
    // After the lock is released, the gap of 5 appears only because pumped events run the pending
    // retry, with a 3 s bound.
    runEventsUntil([&] { return onDisk() == json({{"gap", 5.0}}); }, 3s);
    EXPECT_EQ(onDisk(), json({{"gap", 5.0}}));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(s.writeError().empty());

    // This time the lock is held until the error is reported, so every retry fails.
    held = lockFolder();
    s.setGap(6);
    // The wait is the interval times the number of attempts plus ten more intervals, which leaves
    // ten intervals of slack beyond the last retry.
    const auto limit = Settings::kLockedRetryInterval * (Settings::kLockedRetryAttempts + 10);
    runEventsUntil([&] { return !reported.isEmpty(); }, limit);
    EXPECT_NE(reported.toStdString().find("locked"), std::string::npos) << reported.toStdString();
    EXPECT_EQ(s.writeError(), reported.toStdString());
    EXPECT_EQ(s.gap(), 6);
    ::close(held);

    // The value that could not be saved goes out with the next change.
    s.setMaxWindows(4);
    // The gap of 6 that could not be saved is written together with the new maxWindows, and a
    // successful save clears writeError.
    EXPECT_EQ(onDisk(), json({{"gap", 6.0}, {"maxWindows", 4}}));
    EXPECT_TRUE(s.writeError().empty());
}

// The state of launch at login is the autostart entry file itself. Enabling writes an entry with
// an Exec line, disabling deletes it, and deleting a missing entry is not an error.
TEST_F(SettingsTest, LaunchAtLoginFollowsTheAutostartEntry) {
    Settings& s = open();
    int notifications = 0;
    QObject::connect(&s, &Settings::launchAtLoginChanged, [&] { ++notifications; });

    s.setLaunchAtLogin(true);
    EXPECT_TRUE(s.launchAtLogin());
    EXPECT_FALSE(s.launchAtLoginError());
    EXPECT_NE(readText(autostart).find("\nExec=tilvar\n"), std::string::npos);

    s.setLaunchAtLogin(false);
    EXPECT_FALSE(s.launchAtLogin());
    EXPECT_FALSE(fs::exists(autostart));
    s.setLaunchAtLogin(false);  // nothing to remove is fine
    EXPECT_FALSE(s.launchAtLoginError());
    // Every call emits launchAtLoginChanged, including the third one that changed nothing, which
    // gives 3.
    EXPECT_EQ(notifications, 3);
}

// Only a Hidden=true in the [Desktop Entry] group disables the entry. Blanks around "=" are
// allowed, a Hidden in another group is ignored, and a localised key such as Hidden[de] counts as
// a different key.
TEST_F(SettingsTest, AutostartEntryIsEnabledUnlessHiddenInItsMainGroup) {
    struct Case {
        const char* name;
        const char* text;
        bool enabled;
    } cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nExec=tilvar\n", true},
        {"hidden", "[Desktop Entry]\nExec=tilvar\nHidden=true\n", false},
        {"hidden with blanks", "[Desktop Entry]\nHidden = true\n", false},
        {"hidden false", "[Desktop Entry]\nHidden=false\n", true},
        {"hidden in another group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n",
         true},
        {"localised key is another key", "[Desktop Entry]\nHidden[de]=true\n", true},
    };
    // Each row overwrites the same fixture path, so the rows read one after another without
    // leftover files.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeText(autostart, row.text);
        EXPECT_EQ(isAutostartEnabled(autostart), row.enabled);
    }
    // No file at all, or a folder where the entry belongs: not enabled.
    fs::remove(autostart);
    EXPECT_FALSE(isAutostartEnabled(autostart));
    // A folder standing at the entry's path counts as not enabled, just like a missing file.
    fs::create_directories(autostart);
    EXPECT_FALSE(isAutostartEnabled(autostart));
}

TEST_F(SettingsTest, LaunchAtLoginFailureIsReportedAndClearedBySuccess) {
    // A regular file stands where the autostart folder must go, so writing the entry has to fail.
    writeText(temp / "autostart", "a file where the folder belongs");
    Settings& s = open();
    s.setLaunchAtLogin(true);
    ASSERT_TRUE(s.launchAtLoginError());
    EXPECT_NE(s.launchAtLoginError()->find("tilvar.desktop"), std::string::npos);
    EXPECT_FALSE(s.launchAtLogin());

    fs::remove(temp / "autostart");
    s.setLaunchAtLogin(true);
    EXPECT_FALSE(s.launchAtLoginError());
    EXPECT_TRUE(s.launchAtLogin());
}

TEST(AutostartEntryText, ExecutableIsQuotedAsTheEntryFormatNeeds) {
    struct Case {
        std::string executable;
        std::string exec;
    } cases[] = {
        {"/usr/bin/tilvar", "Exec=/usr/bin/tilvar\n"},
        {"/opt/my apps/tilvar", "Exec=\"/opt/my apps/tilvar\"\n"},
        {"/opt/100%/tilvar", "Exec=\"/opt/100%%/tilvar\"\n"},
        {"/opt/$x\\y/tilvar", "Exec=\"/opt/\\\\$x\\\\\\\\y/tilvar\"\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.executable);
        // The search includes the newline before Exec, so the key must start a line.
        EXPECT_NE(autostartEntryText(row.executable).find("\n" + row.exec), std::string::npos)
            << autostartEntryText(row.executable);
    }
}

// Values far outside what the Layouts pane offers (a hand-edited file)
// reached the planner as they were: windows at -32768, plans near -1e300,
// an out-of-range cast in the pane. Each is brought to the nearest end of
// its range on load, and a note names the setting.
TEST_F(SettingsTest, OutOfRangeValuesAreBroughtIntoRangeAndNamed) {
    // Ranges these rows pin down: gap 0 to 32, outerMargin 0 to 48, masterRatio 0.3 to 0.8,
    // maxWindows 2 to 16. The named list gives, in order, the settings the load notes must
    // mention.
    struct Row {
        const char* name;
        json stored;
        double gap, margin, ratio;
        int windows;
        std::vector<std::string> named;  // settings the notes name, in order
    };
    // Worked case: a gap of 40 is clamped to 32, and the missing margin copies the clamped 32
    // without a note of its own. A value of 2^64 cannot be held as an integer and arrives as a
    // floating number that is clamped the same way. 1e300/3 is a whole number and is clamped to
    // 16, but 2.5 is not whole, so it gives the default 9 with no note.
    const Row rows[] = {
        {"all inside, at the ends",
         {{"gap", 0}, {"outerMargin", 48}, {"masterRatio", 0.3}, {"maxWindows", 16}},
         0,
         48,
         0.3,
         16,
         {}},
        {"just outside each end",
         {{"gap", -0.5}, {"outerMargin", 48.5}, {"masterRatio", 0.81}, {"maxWindows", 1}},
         0,
         48,
         0.8,
         2,
         {"gap", "outerMargin", "masterRatio", "maxWindows"}},
        {"as the report found them",
         {{"gap", 1e300},
          {"outerMargin", -1e300},
          {"masterRatio", 1e300},
          {"maxWindows", -2147483648LL}},
         32,
         0,
         0.8,
         2,
         {"gap", "outerMargin", "masterRatio", "maxWindows"}},
        {"beyond 64 bits",
         json::parse(R"({"gap": 18446744073709551616})"),
         32,
         32,
         0.55,
         9,
         {"gap"}},
        {"the margin follows a clamped gap", {{"gap", 40}}, 32, 32, 0.55, 9, {"gap"}},
        {"so large it is whole", {{"maxWindows", 1e300 / 3}}, 8, 8, 0.55, 16, {"maxWindows"}},
        {"a fraction of a window: the default", {{"maxWindows", 2.5}}, 8, 8, 0.55, 9, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // open() writes the row to the fixture's file and replaces the store and settings, so each
        // row loads fresh.
        Settings& s = open(row.stored);
        EXPECT_EQ(s.gap(), row.gap);
        EXPECT_EQ(s.outerMargin(), row.margin);
        EXPECT_EQ(s.masterRatio(), row.ratio);
        EXPECT_EQ(s.maxWindows(), row.windows);
        // ASSERT stops the row when the counts differ, so the loop below never indexes past the
        // last note.
        ASSERT_EQ(s.loadNotes().size(), row.named.size());
        for (std::size_t i = 0; i < row.named.size(); ++i) {
            EXPECT_NE(s.loadNotes()[i].find("The setting " + row.named[i] + " is "),
                      std::string::npos)
                << s.loadNotes()[i];
            // Each note must also name the file the value came from.
            EXPECT_NE(s.loadNotes()[i].find(file.string()), std::string::npos);
        }
        // Clamping changes only the values in memory; the file keeps the out-of-range values
        // exactly as stored.
        EXPECT_EQ(onDisk(), row.stored) << "loading writes nothing";
    }
}

// Two residents (two displays) share one settings file, each in its own
// process, remembering layouts at the same time: every entry either of
// them remembered is on disk at the end.
TEST_F(SettingsTest, TwoProcessesRememberingLayoutsKeepEachOthersEntries) {
    // The parent opens without a stored value, so no file exists yet when the children start.
    open();
    constexpr int kPerProcess = 40;
    // Each child builds its own store and Settings on the shared file and adds one entry per save,
    // so it knows only its own entries. The final table of 80 entries can appear only if each save
    // keeps what the other process wrote. A save still pending after 5 s of pumping exits with
    // code 2 and prints the error.
    auto remember = [&](const std::string& display) {
        JsonStore ownStore(file);
        Settings own(ownStore, AutostartEntry{autostart, "tilvar"});
        std::map<std::string, LayoutID> layouts;
        for (int i = 0; i < kPerProcess; ++i) {
            // Odd numbers get grid and even numbers get bsp, which the checks of screen-a#1 and
            // screen-b#0 below rely on.
            layouts[display + "#" + std::to_string(i)] = i % 2 ? LayoutID::grid : LayoutID::bsp;
            own.setPreferredLayouts(layouts);
            // A save that found the file locked is retried on the loop.
            runEventsUntil([&] { return !ownStore.hasUnsavedChanges(); }, 5s);
            if (ownStore.hasUnsavedChanges()) {
                std::cerr << display << ": " << own.writeError() << "\n";
                return 2;
            }
        }
        return 0;
    };
    std::vector<pid_t> children;
    for (std::string display : {"screen-a", "screen-b"}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends with _exit and the result of remember, skipping exit handlers and the
        // test framework's teardown. Only the parent reports results.
        if (child == 0) ::_exit(remember(display));
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that crashed, or that exited with 2 because a save stayed pending, fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save never went out";
    }
    const json table = onDisk()["preferredLayouts"];
    // 2 × 40 = 80 distinct keys, one for each save either process made.
    EXPECT_EQ(table.size(), std::size_t(2 * kPerProcess)) << table.dump();
    EXPECT_EQ(table["screen-a#1"], "grid");
    EXPECT_EQ(table["screen-b#0"], "bsp");

    // Forgetting them all, in either, clears the table.
    JsonStore last(file);
    Settings s(last, AutostartEntry{autostart, "tilvar"});
    s.setPreferredLayouts({});
    EXPECT_EQ(onDisk()["preferredLayouts"], json::object());
}

}  // namespace
}  // namespace tilvar
