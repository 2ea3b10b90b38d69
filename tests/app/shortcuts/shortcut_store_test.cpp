/*
 * Tests ShortcutStore, which keeps bindings as portable text under a "shortcuts" object in a
 * JsonStore settings file, keyed by shortcut name. Each test builds its store over a file in a
 * fresh temporary folder. onDisk reads that file directly, apart from the store's memory. The
 * tests cover writing and reading back, keeping entries the store cannot use, a shortcuts value of
 * the wrong kind, change and conflict signals, and a failed save.
 */
#include "app/shortcuts/shortcut_store.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

const QKeyCombination kCtrlAltLeft(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
const QKeyCombination kSuperA(Qt::MetaModifier, Qt::Key_A);

class ShortcutStoreTest : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path file = temp / "settings.json";
    json onDisk() const { return json::parse(readText(file)); }
};

TEST_F(ShortcutStoreTest, BindingsAreStoredAsPortableTextAndReadBack) {
    {
        JsonStore store(file);
        ShortcutStore shortcuts(store);
        // A name can be given as a plain string or as a Command; both reach the same key.
        ASSERT_TRUE(shortcuts.setShortcut("window-leftHalf", kCtrlAltLeft).ok());
        ASSERT_TRUE(shortcuts.setShortcut(Command::arrange(), kSuperA).ok());
        // Setting nullopt removes the key from the file rather than writing a null, as the
        // expected JSON shows.
        ASSERT_TRUE(shortcuts.setShortcut("arrange", std::nullopt).ok());
        ASSERT_TRUE(shortcuts.setShortcut(Command::rotate(), kSuperA).ok());
    }
    // Super is stored as Meta in portable text.
    EXPECT_EQ(onDisk(), json::parse(R"({"shortcuts": {"window-leftHalf": "Ctrl+Alt+Left",
                                                      "rotate": "Meta+A"}})"));
    JsonStore store(file);
    ShortcutStore shortcuts(store);
    EXPECT_EQ(shortcuts.shortcut("window-leftHalf"), kCtrlAltLeft);
    EXPECT_EQ(shortcuts.shortcut(Command::arrange()), std::nullopt);
    // Bound names come back in name order, not in the order they were set.
    EXPECT_EQ(shortcuts.boundNames(), (std::vector<std::string>{"rotate", "window-leftHalf"}));
}

// Names of newer commands, entries Qt cannot read, and the settings' own
// keys all stay when a binding is saved.
TEST_F(ShortcutStoreTest, EntriesItDoesNotUnderstandSurviveASave) {
    // Entries the store cannot use: an unknown command, a non-string value, and a two-chord
    // sequence; "gap" is a setting outside shortcuts.
    writeText(file, R"({"gap": 4, "shortcuts": {"window-spin": "Ctrl+S", "arrange": 17,
                                                "rotate": "Ctrl+A, Ctrl+B"}})");
    JsonStore store(file);
    ShortcutStore shortcuts(store);
    // Unusable entries read as unbound, yet a save writes them back untouched.
    EXPECT_EQ(shortcuts.shortcut("arrange"), std::nullopt);
    EXPECT_EQ(shortcuts.shortcut("rotate"), std::nullopt);
    ASSERT_TRUE(shortcuts.setShortcut("undoArrange", kSuperA).ok());
    EXPECT_EQ(onDisk(), json::parse(R"({"gap": 4, "shortcuts": {"window-spin": "Ctrl+S",
        "arrange": 17, "rotate": "Ctrl+A, Ctrl+B", "undoArrange": "Meta+A"}})"));
}

TEST_F(ShortcutStoreTest, ShortcutsOfAnotherKindReadAsNone) {
    // An array where an object is expected.
    writeText(file, R"({"shortcuts": ["arrange"]})");
    JsonStore store(file);
    ShortcutStore shortcuts(store);
    // The array reads as holding no bindings, and the first save replaces it with an object.
    EXPECT_TRUE(shortcuts.boundNames().empty());
    ASSERT_TRUE(shortcuts.setShortcut("arrange", kSuperA).ok());
    EXPECT_EQ(onDisk()["shortcuts"], json({{"arrange", "Meta+A"}}));
}

TEST_F(ShortcutStoreTest, ChangesAreSignalledOnlyWhenTheBindingChanges) {
    JsonStore store(file);
    ShortcutStore shortcuts(store);
    std::vector<QString> changed;
    QObject::connect(&shortcuts, &ShortcutStore::shortcutChanged,
                     [&](const QString& name) { changed.push_back(name); });
    ASSERT_TRUE(shortcuts.setShortcut("arrange", kSuperA).ok());
    // Repeating the same binding emits nothing, and clearing a name that was never bound is no
    // change either.
    ASSERT_TRUE(shortcuts.setShortcut("arrange", kSuperA).ok());
    ASSERT_TRUE(shortcuts.setShortcut("rotate", std::nullopt).ok());
    EXPECT_EQ(changed, std::vector<QString>{"arrange"});
}

TEST_F(ShortcutStoreTest, ConflictIsRecordedPerNameAndClearedByANewBinding) {
    JsonStore store(file);
    ShortcutStore shortcuts(store);
    ASSERT_TRUE(shortcuts.setShortcut("window-leftHalf", kCtrlAltLeft).ok());
    std::vector<QString> signalled;
    QObject::connect(&shortcuts, &ShortcutStore::conflictChanged,
                     [&](const QString& name) { signalled.push_back(name); });

    // A conflict is kept in memory per name; setting the same one again emits no second signal.
    shortcuts.setConflict("window-leftHalf", kCtrlAltLeft);
    shortcuts.setConflict("window-leftHalf", kCtrlAltLeft);  // no news
    EXPECT_EQ(shortcuts.conflict("window-leftHalf"), kCtrlAltLeft);
    EXPECT_EQ(shortcuts.conflict("arrange"), std::nullopt);
    EXPECT_EQ(signalled.size(), 1u);

    // A new binding clears that name's conflict and signals again, and conflicts are never written
    // to the file.
    ASSERT_TRUE(shortcuts.setShortcut("window-leftHalf", kSuperA).ok());
    EXPECT_EQ(shortcuts.conflict("window-leftHalf"), std::nullopt);
    EXPECT_EQ(signalled.size(), 2u);
    EXPECT_FALSE(onDisk().dump().find("conflict") != std::string::npos);
}

TEST_F(ShortcutStoreTest, FailedSaveIsReportedAndTheBindingHoldsInMemory) {
    fs::path blocked = temp / "not-a-folder" / "settings.json";
    JsonStore store(blocked);
    ShortcutStore shortcuts(store);
    // The store exists first; only then does the parent path become a regular file, so the save
    // cannot create its folder.
    writeText(temp / "not-a-folder", "");
    QString reported;
    QObject::connect(&shortcuts, &ShortcutStore::writeFailed,
                     [&](const QString& message) { reported = message; });
    // The failure is both returned and signalled with a non-empty message, yet the binding is kept
    // in memory.
    EXPECT_FALSE(shortcuts.setShortcut("arrange", kSuperA).ok());
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(shortcuts.shortcut("arrange"), kSuperA);
}

}  // namespace
}  // namespace tilvar
