#include "app/shortcuts_pane/shortcut_sections.h"

#include <initializer_list>
#include <utility>

namespace tilvar {
namespace {

using enum WindowAction;

ShortcutSection actionSection(std::string title, std::initializer_list<WindowAction> actions) {
    ShortcutSection section{std::move(title), {}};
    for (WindowAction action : actions) {
        section.rows.push_back(
            {Command::window(action).shortcutName(), std::string(tilvar::title(action)), action});
    }
    return section;
}

ShortcutSection arrangeSection() {
    ShortcutSection section{"Arrange", {}};
    for (const Command& command : arrangeCommands) {
        section.rows.push_back({command.shortcutName(), commandTitle(command), std::nullopt});
    }
    return section;
}

std::vector<ShortcutSection> buildSections() {
    return {
        arrangeSection(),
        actionSection("Halves", {leftHalf, rightHalf, centerHalf, topHalf, bottomHalf}),
        actionSection("Corners", {topLeft, topRight, bottomLeft, bottomRight}),
        actionSection("Thirds", {firstThird, centerThird, lastThird, firstTwoThirds,
                                 centerTwoThirds, lastTwoThirds}),
        actionSection("Fourths", {firstFourth, secondFourth, thirdFourth, lastFourth,
                                  firstThreeFourths, lastThreeFourths}),
        actionSection("Sixths", {topLeftSixth, topCenterSixth, topRightSixth, bottomLeftSixth,
                                 bottomCenterSixth, bottomRightSixth}),
        actionSection("Size", {maximize, almostMaximize, maximizeHeight, larger, smaller, restore}),
        actionSection("Position", {center, moveLeft, moveRight, moveUp, moveDown}),
        actionSection("Displays", {nextDisplay, previousDisplay}),
    };
}

}  // namespace

const std::vector<ShortcutSection>& shortcutSections() {
    static const std::vector<ShortcutSection> sections = buildSections();
    return sections;
}

std::string commandTitle(const Command& command) {
    switch (command.kind()) {
        case Command::Kind::arrange:
            return "Arrange Windows";
        case Command::Kind::nextLayout:
            return "Next Layout";
        case Command::Kind::previousLayout:
            return "Previous Layout";
        case Command::Kind::rotate:
            return "Rotate Windows";
        case Command::Kind::undo:
            return "Undo Arrange";
        case Command::Kind::window:
            return std::string(title(*command.windowAction()));
    }
    return {};
}

std::string shortcutTitle(std::string_view name) {
    auto command = Command::fromShortcutName(name);
    return command ? commandTitle(*command) : std::string(name);
}

}  // namespace tilvar
