/*
 * Tests parseDesktopEntry, which reads an entry's name, icon, StartupWMClass and Hidden flag,
 * given the entry's id and a list of locale keys. It also tests localeKeys, which makes that list
 * from a locale string, most specific first.
 */
#include "app/app_names/desktop_entry.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

TEST(DesktopEntry, ReadsNameIconAndClass) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<DesktopEntry> entry;
    };
    // Tried in this order: Name[de_AT] wins over Name[de], while Icon, with no de_AT variant,
    // falls back to Icon[de].
    const std::vector<std::string> german{"de_AT", "de"};
    // Spaces around "=" and at the value's end are trimmed, "\s" reads as a space and "\\" as one
    // backslash. Hidden=true alone gives an entry marked deleted with neither Type nor Name.
    const Case cases[] = {
        {"plain application",
         "[Desktop Entry]\nType=Application\nName=Firefox ESR\nIcon=firefox-esr\n"
         "StartupWMClass=firefox\nExec=firefox %u\n",
         DesktopEntry{"app", "Firefox ESR", "firefox-esr", "firefox", false}},
        {"the locale's name and icon, the most specific first",
         "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\n"
         "Name[de_AT]=Dateien (AT)\nIcon=files\nIcon[de]=dateien\n",
         DesktopEntry{"app", "Dateien (AT)", "dateien", std::nullopt, false}},
        {"keys of other groups do not count",
         "# comment\n[Desktop Action new]\nName=New Window\n[Desktop Entry]\nType=Application\n"
         "Name = Spaced \n[Other]\nName=Other\n",
         DesktopEntry{"app", "Spaced", "", std::nullopt, false}},
        {"the first of a repeated key counts, escapes are read",
         "[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\nName=Second\n",
         DesktopEntry{"app", "A B\\C", "", std::nullopt, false}},
        {"CRLF line ends", "[Desktop Entry]\r\nType=Application\r\nName=Windows\r\n",
         DesktopEntry{"app", "Windows", "", std::nullopt, false}},
        {"hidden means deleted", "[Desktop Entry]\nHidden=true\n",
         DesktopEntry{"app", "", "", std::nullopt, true}},
        {"a link is no application", "[Desktop Entry]\nType=Link\nName=Site\nURL=x\n",
         std::nullopt},
        {"no name", "[Desktop Entry]\nType=Application\nName=\n", std::nullopt},
        {"no entry group", "[Something]\nType=Application\nName=X\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"binary junk", "\x01\x02[Desktop Entry\n=\n\xff", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The id "app" passed in comes back as the entry's first field.
        EXPECT_EQ(parseDesktopEntry(row.text, "app", german), row.entry);
    }
}

TEST(DesktopEntry, LocaleKeysMostSpecificFirst) {
    // The encoding after "." is dropped; the modifier "@euro" is tried with and without the
    // country before each shorter form.
    EXPECT_EQ(localeKeys("de_AT.UTF-8@euro"),
              (std::vector<std::string>{"de_AT@euro", "de_AT", "de@euro", "de"}));
    EXPECT_EQ(localeKeys("pt_BR.UTF-8"), (std::vector<std::string>{"pt_BR", "pt"}));
    EXPECT_EQ(localeKeys("sr@latin"), (std::vector<std::string>{"sr@latin", "sr"}));
    // "C", "POSIX" and the empty string have no language part and give no keys.
    EXPECT_TRUE(localeKeys("C.UTF-8").empty());
    EXPECT_TRUE(localeKeys("POSIX").empty());
    EXPECT_TRUE(localeKeys("").empty());
}

}  // namespace
}  // namespace tilvar
