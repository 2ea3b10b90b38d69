#pragma once

// One XDG desktop entry file, as far as naming an application goes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvar {

struct DesktopEntry {
    // The desktop file id: the path below applications/ with '/' turned into
    // '-' and without ".desktop" ("org.gnome.Terminal", "kde4-kate").
    std::string id;
    std::string name;  // in the first of the given locales that has one
    std::string icon;  // an icon theme name or an absolute path; may be empty
    std::optional<std::string> startupWMClass;
    // Hidden=true: the entry is deleted, and hides entries of the same id
    // in folders of lower precedence.
    bool isHidden = false;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// The [Desktop Entry] group of `text`; absent when there is none, or it is no
// application with a name. `locales` are tried in order for Name[...] and
// Icon[...] ("de_AT@euro", "de_AT", "de@euro", "de").
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              const std::vector<std::string>& locales);

// The locale keys to try, most specific first, for a POSIX locale name such
// as "de_AT.UTF-8@euro"; none for "C", "POSIX" or an empty name.
std::vector<std::string> localeKeys(std::string_view locale);

}  // namespace tilvar
