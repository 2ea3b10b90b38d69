/*
 * Parses the text of a desktop entry file into a DesktopEntry, and derives the locale keys that
 * pick translated values. entryGroup splits the text into lines and keeps the unescaped key=value
 * pairs of the [Desktop Entry] group. parseDesktopEntry then reads Hidden, Type, Name, Icon and
 * StartupWMClass from those pairs. localized() prefers the first non-empty translation, in the
 * order localeKeys() gives. An entry that is neither hidden nor a named application yields
 * nothing.
 */
#include "app/app_names/desktop_entry.h"

#include <map>

namespace tilvar {
namespace {

std::string_view trimmed(std::string_view text) {
    // Only spaces, tabs and CR are trimmed, so files with CRLF line ends read like those with LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The escapes of string values: \s \n \t \r and \\.
std::string unescaped(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            case '\\':
                result += '\\';
                break;
            // An unknown escape such as \; keeps both of its characters.
            default:
                result += '\\';
                result += value[i];
                break;
        }
    }
    return result;
}

// The key=value pairs of the [Desktop Entry] group; absent without one.
std::optional<std::map<std::string, std::string, std::less<>>> entryGroup(std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    bool inGroup = false, found = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline; npos then empties the rest of the text.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other header closes the group, so keys under other headers are ignored. A second
            // [Desktop Entry] header opens it again.
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        std::string key(trimmed(line.substr(0, equals)));
        // The first occurrence of a key counts.
        values.emplace(std::move(key), unescaped(trimmed(line.substr(equals + 1))));
    }
    // A file without the header yields nothing, even if it holds key=value lines.
    if (!found) return std::nullopt;
    return values;
}

std::string localized(const std::map<std::string, std::string, std::less<>>& values,
                      const std::string& key, const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        auto found = values.find(key + "[" + locale + "]");
        // An empty translation falls through to the next locale and then to the plain key. With
        // keys de_DE and de, an empty Name[de_DE] and Name[de]=Datei give "Datei".
        if (found != values.end() && !found->second.empty()) return found->second;
    }
    auto plain = values.find(key);
    return plain == values.end() ? std::string() : plain->second;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id,
                                              const std::vector<std::string>& locales) {
    auto values = entryGroup(text);
    if (!values) return std::nullopt;
    DesktopEntry entry;
    entry.id = std::move(id);
    auto hidden = values->find("Hidden");
    // Only the exact value "true" hides an entry.
    entry.isHidden = hidden != values->end() && hidden->second == "true";
    // A hidden entry returns before the Type and Name checks, with an empty name. AppNames only
    // uses it to shadow entries of the same id.
    if (entry.isHidden) return entry;
    auto type = values->find("Type");
    if (type == values->end() || type->second != "Application") return std::nullopt;
    entry.name = localized(*values, "Name", locales);
    if (entry.name.empty()) return std::nullopt;
    entry.icon = localized(*values, "Icon", locales);
    auto wmClass = values->find("StartupWMClass");
    // An empty StartupWMClass counts as absent.
    if (wmClass != values->end() && !wmClass->second.empty())
        entry.startupWMClass = wmClass->second;
    return entry;
}

std::vector<std::string> localeKeys(std::string_view locale) {
    // lang_COUNTRY.ENCODING@MODIFIER; the encoding plays no part.
    std::string_view modifier;
    if (auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    // C and POSIX give no keys, so only the plain values are read.
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::string_view language = locale.substr(0, locale.find('_'));
    const bool hasCountry = language.size() != locale.size();
    std::vector<std::string> keys;
    auto withModifier = [&](std::string_view base) {
        return std::string(base) + "@" + std::string(modifier);
    };
    // The keys run from most to least specific. "sr_RS@latin" gives sr_RS@latin, sr_RS, sr@latin
    // and sr; "de_DE.UTF-8" gives de_DE and de.
    if (hasCountry && !modifier.empty()) keys.push_back(withModifier(locale));
    if (hasCountry) keys.emplace_back(locale);
    if (!modifier.empty()) keys.push_back(withModifier(language));
    keys.emplace_back(language);
    return keys;
}

}  // namespace tilvar
