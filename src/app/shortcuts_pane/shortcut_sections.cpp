/*
 * Builds the pane's section list once: the arrange section from arrangeCommands, then eight
 * sections of window actions in a fixed order. Each row takes its store name from the command's
 * shortcutName and its title from the title helpers. Only window-action rows carry an action,
 * which picks their pictogram.
 */
#include "app/shortcuts_pane/shortcut_sections.h"

#include <initializer_list>
#include <utility>

namespace tilvar {
namespace {

using enum WindowAction;

// Rows keep the order in which the actions are listed; the parameter named title hides the title
// function, hence the qualified tilvar::title call.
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
    // The list is built on the first call and shared afterwards, so every caller sees the same
    // vector and the returned reference stays valid.
    static const std::vector<ShortcutSection> sections = buildSections();
    return sections;
}

}  // namespace tilvar
