#include "app/app_names/app_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "temp_folder.h"

namespace tilvar {
namespace {

using testing::TempFolder;
using testing::writeText;
namespace fs = std::filesystem;

std::string entry(const std::string& name, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + name + "-icon\n" + extra;
}

// A user folder over a system folder, as XDG_DATA_HOME and XDG_DATA_DIRS give them.
class AppNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeText(system_ / "applications/firefox-esr.desktop",
                  entry("Firefox ESR", "StartupWMClass=firefox\n"));
        writeText(system_ / "applications/xterm.desktop", entry("XTerm"));
        writeText(system_ / "applications/debian-uxterm.desktop",
                  entry("UXTerm", "StartupWMClass=UXTerm\n"));
        writeText(system_ / "applications/org.kde.dolphin.desktop", entry("Dolphin"));
        writeText(system_ / "applications/kde4/kate.desktop", entry("Kate"));
        writeText(system_ / "applications/gimp.desktop", entry("GIMP", "StartupWMClass=Gimp\n"));
        writeText(system_ / "applications/retired.desktop", entry("Retired"));
        writeText(system_ / "applications/README", "not an entry");
        // The user's own entries: one replaces a system entry, one hides one.
        writeText(user_ / "applications/gimp.desktop",
                  entry("My GIMP", "StartupWMClass=Gimp-2.10\n"));
        writeText(user_ / "applications/retired.desktop", "[Desktop Entry]\nHidden=true\n");
    }

    AppNames names() { return AppNames({user_, system_}, {}); }

    TempFolder folder_;
    fs::path user_ = folder_ / "home-share";
    fs::path system_ = folder_ / "usr-share";
};

TEST_F(AppNamesTest, MatchesClassThenFileIDLetterCaseAside) {
    AppNames lookup = names();
    struct Case {
        const char* appID;
        std::optional<AppNames::App> app;
    };
    const Case cases[] = {
        {"firefox", AppNames::App{"Firefox ESR", "Firefox ESR-icon"}},
        {"Firefox", AppNames::App{"Firefox ESR", "Firefox ESR-icon"}},  // class, any case
        {"XTerm", AppNames::App{"XTerm", "XTerm-icon"}},                // file id, any case
        {"UXTerm", AppNames::App{"UXTerm", "UXTerm-icon"}},
        {"dolphin", AppNames::App{"Dolphin", "Dolphin-icon"}},    // last part of a dotted id
        {"kde4-kate", AppNames::App{"Kate", "Kate-icon"}},        // entries in subfolders
        {"Gimp-2.10", AppNames::App{"My GIMP", "My GIMP-icon"}},  // the user's entry wins
        {"Gimp", AppNames::App{"My GIMP", "My GIMP-icon"}},       // … and its file id
        {"retired", std::nullopt},                                // hidden by the user
        {"README", std::nullopt},
        {"Unknown", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.appID);
        EXPECT_EQ(lookup.find(row.appID), row.app);
    }
    EXPECT_EQ(lookup.displayName("firefox"), "Firefox ESR");
    EXPECT_EQ(lookup.displayName("Unknown"), std::nullopt);
}

TEST_F(AppNamesTest, ReadsAgainWhenAFolderChanges) {
    AppNames lookup = names();
    ASSERT_EQ(lookup.displayName("Newapp"), std::nullopt);
    // A new entry, and an old one renamed by replacing its file. Folder times
    // can be coarse: move them on so a change is seen however fast this runs.
    writeText(user_ / "applications/newapp.desktop", entry("New App"));
    writeText(system_ / "applications/xterm.desktop.new", entry("X Terminal"));
    fs::rename(system_ / "applications/xterm.desktop.new", system_ / "applications/xterm.desktop");
    for (const fs::path& folder : {user_ / "applications", system_ / "applications"}) {
        fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(2));
    }
    EXPECT_EQ(lookup.displayName("Newapp"), "New App");
    EXPECT_EQ(lookup.displayName("XTerm"), "X Terminal");

    fs::remove(user_ / "applications/newapp.desktop");
    fs::last_write_time(user_ / "applications",
                        fs::last_write_time(user_ / "applications") + std::chrono::seconds(2));
    EXPECT_EQ(lookup.displayName("Newapp"), std::nullopt);
}

// Changes a folder's time does not show: an entry edited in place, and one
// in a subfolder made after the entries were first read.
TEST_F(AppNamesTest, ReadsAgainAfterEditsInPlaceAndInNewSubfolders) {
    AppNames lookup = names();
    ASSERT_EQ(lookup.displayName("XTerm"), "XTerm");
    writeText(system_ / "applications/xterm.desktop", entry("Terminal"));
    EXPECT_EQ(lookup.displayName("XTerm"), "Terminal");

    fs::create_directories(user_ / "applications/tools");
    EXPECT_EQ(lookup.displayName("tools-later"), std::nullopt);
    writeText(user_ / "applications/tools/later.desktop", entry("Later"));
    EXPECT_EQ(lookup.displayName("tools-later"), "Later");
}

TEST_F(AppNamesTest, FoldersFromTheEnvironment) {
    ::setenv("XDG_DATA_HOME", user_.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", ("relative/ignored:" + system_.string()).c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    writeText(system_ / "applications/localized.desktop",
              entry("Files", "Name[de]=Dateien\nStartupWMClass=Localized\n"));
    AppNames lookup = AppNames::fromEnvironment();
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("LC_ALL");
    EXPECT_EQ(lookup.displayName("Gimp-2.10"), "My GIMP");
    EXPECT_EQ(lookup.displayName("firefox"), "Firefox ESR");
    EXPECT_EQ(lookup.displayName("Localized"), "Dateien");
}

TEST_F(AppNamesTest, MissingFoldersAreEmpty) {
    AppNames lookup({folder_ / "nothing here"}, {});
    EXPECT_EQ(lookup.find("XTerm"), std::nullopt);
    // Created later, it is read.
    writeText(folder_ / "nothing here/applications/xterm.desktop", entry("XTerm"));
    EXPECT_EQ(lookup.displayName("XTerm"), "XTerm");
}

}  // namespace
}  // namespace tilvar
