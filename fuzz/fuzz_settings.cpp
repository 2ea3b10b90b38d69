// The settings file as tilvar reads it at a start: the store, every setting,
// the shortcuts and the report of a file that cannot be used.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/settings/settings_file_report.h"
#include "app/shortcuts/shortcut_store.h"

namespace {

namespace fs = std::filesystem;

// One file per process, rewritten for each input; its folder goes at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tilvar-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    fs::path file() const { return folder_ / "settings.json"; }

  private:
    fs::path folder_;
};

const fs::path& settingsFile() {
    static const ScratchFolder scratch;
    static const fs::path file = scratch.file();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& file = settingsFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Read only: nothing is moved aside, so every input meets the same path.
    tilvar::JsonStore store(file, tilvar::JsonStore::Access::readOnly);
    tilvar::Settings settings(store);
    settings.preferences();
    settings.isUpgradeFromEarlierVersion();
    tilvar::ShortcutStore shortcuts(store);
    if (const auto* stored = store.find("shortcuts"); stored && stored->is_object()) {
        for (const auto& entry : stored->items())
            shortcuts.shortcut(entry.key());
    }
    tilvar::settingsFileReport(store);
    return 0;
}
