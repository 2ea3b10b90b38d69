/*
 * Builds the card's and the menu items' strings from a Preview: the subtitle, the thumbnail's
 * accessible description, per-window labels and the primary-window action texts. Application names
 * come from the preview's appNames map, with fallback wording wherever a window has none. Window
 * titles are trimmed of ASCII whitespace and cut by UTF-8 character count, not bytes. Parts are
 * joined with a middle-dot separator or with commas.
 */
#include "app/menu/card_text.h"

#include <algorithm>

namespace tilvar {
namespace {

constexpr const char* kSeparator = " \u00b7 ";
// Titles longer than this many characters are cut in windowLabel and end in an ellipsis.
constexpr std::size_t kTitleCut = 40;

std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// Null when the preview has no name for the window, so each caller can pick its own fallback.
const std::string* appName(const Preview& preview, WindowID id) {
    auto found = preview.appNames.find(id);
    return found == preview.appNames.end() ? nullptr : &found->second;
}

// ASCII whitespace only: bytes of multibyte UTF-8 characters never match, so trimming never splits
// a character.
bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isSpace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && isSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

// The first `count` characters (not bytes) of UTF-8 text, or all of it.
std::string firstCharacters(const std::string& text, std::size_t count, bool& cut) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue the previous character, so only lead and ASCII bytes
        // are counted. With count 2, "aéb" stops at the byte index of 'b' and keeps "aé" (3
        // bytes).
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continuation) continue;
        // A cut is reported only when a further character exists; text of exactly count characters
        // comes back whole, with cut false.
        if (characters == count) {
            cut = true;
            return text.substr(0, i);
        }
        ++characters;
    }
    cut = false;
    return text;
}

// The subtitle names the primary only for master + stack, and only when the primary has a known
// application name.
bool hasNamedPrimary(const Preview& preview) {
    return preview.plan.layout == LayoutID::masterStack && preview.primaryID &&
           appName(preview, *preview.primaryID) != nullptr;
}

}  // namespace

std::string appNameOr(const Preview& preview, WindowID id, const char* fallback) {
    const std::string* name = appName(preview, id);
    return name ? *name : std::string(fallback);
}

std::string subtitle(const Preview& preview) {
    const std::size_t count = preview.windowIDs.size();
    std::vector<std::string> parts{
        preview.display.name,
        std::to_string(count) + (count == 1 ? " window" : " windows"),
        std::string(title(preview.plan.layout)),
    };
    // appName cannot be null on the next line, because hasNamedPrimary has just checked it.
    if (hasNamedPrimary(preview))
        parts.push_back(*appName(preview, *preview.primaryID) + " primary");
    return join(parts, kSeparator);
}

std::string describe(const Preview& preview) {
    // Copied into a vector so the frames can be sorted by position.
    std::vector<std::pair<WindowID, Rect>> frames(preview.plan.frames.begin(),
                                                  preview.plan.frames.end());
    // Reading order: top to bottom, then left to right.
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
        // Compares exact coordinates, so a slot one unit lower comes later even if the two look
        // level; exact ties keep their incoming order because the sort is stable.
        if (a.second.y != b.second.y) return a.second.y < b.second.y;
        return a.second.x < b.second.x;
    });
    std::vector<std::string> names;
    for (const auto& [id, frame] : frames)
        names.push_back(appNameOr(preview, id));

    std::string text = std::string(title(preview.plan.layout)) + " layout preview. ";
    // Unlike the subtitle, a primary without a known name is still mentioned here, as "window".
    if (preview.plan.layout == LayoutID::masterStack && preview.primaryID)
        text += "Primary: " + appNameOr(preview, *preview.primaryID, "window") + ". ";
    return text + join(names, ", ");
}

std::string windowLabel(WindowID id, const Preview& preview) {
    const std::string name = appNameOr(preview, id);
    auto found = preview.titles.find(id);
    // A missing title is handled the same way as an empty one.
    const std::string windowTitle = found == preview.titles.end() ? "" : trimmed(found->second);
    // A title that only repeats the application name is dropped, so the name does not appear
    // twice.
    if (windowTitle.empty() || windowTitle == name) return name;
    bool cut = false;
    std::string shown = firstCharacters(windowTitle, kTitleCut, cut);
    // With a 50-character title, the label is the name, an en dash, the first 40 characters and an
    // ellipsis.
    return name + " \u2013 " + shown + (cut ? "\u2026" : "");
}

std::string autoPrimaryName(const Preview& preview) {
    // A missing primary and an unnamed one both fall back to the same wording.
    if (!preview.primaryID) return "active window";
    const std::string* name = appName(preview, *preview.primaryID);
    return name ? *name : "active window";
}

std::string arrangeAsName(LayoutID layout) {
    return "Arrange as " + std::string(title(layout));
}

std::string makePrimaryToolTip(const Preview& preview, WindowID id) {
    return "Make " + appNameOr(preview, id, "this window") + " the primary window";
}

std::vector<std::pair<WindowID, std::string>> primaryActions(const Preview& preview) {
    std::vector<std::pair<WindowID, std::string>> actions;
    // Only master + stack has a primary to choose, so every other layout gets an empty list.
    if (preview.plan.layout != LayoutID::masterStack) return actions;
    for (WindowID id : preview.windowIDs)
        actions.emplace_back(id, "Make " + appNameOr(preview, id, "window") + " primary");
    return actions;
}

}  // namespace tilvar
