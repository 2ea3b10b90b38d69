/*
 * Turns MenuInputs into a flat list of MenuEntry values without any Qt types; buildMenu turns that
 * list into the real menu. With window access, menuEntries puts the card and the arrange items
 * first; otherwise it adds the window-access prompt. After that come the window actions, the
 * ignore toggle for the frontmost application and the fixed tail. The arrange item and the Layout
 * and Primary Window submenus draw their commands, checks and icons from the one preview, so they
 * agree with the card. The two tables fix the order and grouping of the window actions.
 */
#include "app/menu/menu_model.h"

#include <algorithm>

#include "app/menu/card_text.h"

namespace tilvar {

using WA = WindowAction;

// Each inner vector is shown inline as one group; addWindowActions puts a separator between
// groups.
const std::vector<std::vector<WindowAction>> kInlineActionGroups{
    {WA::leftHalf, WA::rightHalf, WA::centerHalf, WA::topHalf, WA::bottomHalf},
    {WA::topLeft, WA::topRight, WA::bottomLeft, WA::bottomRight},
    {WA::firstThird, WA::centerThird, WA::lastThird, WA::firstTwoThirds, WA::centerTwoThirds,
     WA::lastTwoThirds},
    {WA::maximize, WA::almostMaximize, WA::maximizeHeight, WA::larger, WA::smaller, WA::center,
     WA::restore},
    {WA::nextDisplay, WA::previousDisplay},
};

// Each entry becomes a submenu with that title, holding its actions in this order.
const std::vector<ActionSubmenu> kActionSubmenus{
    {"Move to Edge", {WA::moveLeft, WA::moveRight, WA::moveUp, WA::moveDown}},
    {"Fourths",
     {WA::firstFourth, WA::secondFourth, WA::thirdFourth, WA::lastFourth, WA::firstThreeFourths,
      WA::lastThreeFourths}},
    {"Sixths",
     {WA::topLeftSixth, WA::topCenterSixth, WA::topRightSixth, WA::bottomLeftSixth,
      WA::bottomCenterSixth, WA::bottomRightSixth}},
};

std::optional<FrontmostApp> frontmostAppNamed(
    const std::optional<std::string>& appID,
    const std::function<std::optional<std::string>(const std::string&)>& names) {
    // A missing or empty id gives no frontmost application, and so no "Ignore" item.
    if (!appID || appID->empty()) return std::nullopt;
    std::optional<std::string> name = names ? names(*appID) : std::nullopt;
    // A missing lookup, a missing name or an empty name falls back to the id, so the item reads
    // "Ignore " followed by the id.
    if (!name || name->empty()) name = *appID;
    return FrontmostApp{*name, *appID};
}

namespace {

using Action = ArrangeCoordinator::Action;
using Preview = ArrangeCoordinator::Preview;

MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::separator;
    return entry;
}

MenuEntry item(std::string title, std::optional<MenuCommand> command, bool enabled = true) {
    MenuEntry entry;
    entry.title = std::move(title);
    entry.command = std::move(command);
    entry.enabled = enabled;
    return entry;
}

MenuEntry checkItem(std::string title, MenuCommand command, bool checked) {
    MenuEntry entry = item(std::move(title), std::move(command));
    entry.checkable = true;
    entry.checked = checked;
    return entry;
}

MenuEntry submenu(std::string title, std::vector<MenuEntry> children, bool enabled = true) {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::submenu;
    entry.title = std::move(title);
    entry.children = std::move(children);
    entry.enabled = enabled;
    return entry;
}

// The builder looks up the shown keys by this name, so it must match the global shortcut's
// registered name.
MenuEntry actionItem(WindowAction action, bool enabled) {
    MenuEntry entry = item(std::string(title(action)), menu_command::MoveWindow{action}, enabled);
    entry.shortcutName = "window-" + std::string(rawValue(action));
    entry.icon.kind = MenuIcon::Kind::action;
    entry.icon.action = action;
    return entry;
}

// One check item per candidate, checked for the planned layout; the icon is drawn for the
// preview's window count.
MenuEntry layoutSubmenu(const Preview& preview) {
    std::vector<MenuEntry> layouts;
    for (LayoutID layout : preview.plan.candidates) {
        MenuEntry entry =
            checkItem(std::string(title(layout)), menu_command::Arrange{Action::layout(layout)},
                      layout == preview.plan.layout);
        entry.icon.kind = MenuIcon::Kind::layout;
        entry.icon.layout = layout;
        entry.icon.windowCount = static_cast<int>(preview.windowIDs.size());
        layouts.push_back(std::move(entry));
    }
    return submenu("Layout", std::move(layouts));
}

// Offered only with at least two windows and master + stack among the candidates. For example, one
// window gives no Primary Window submenu.
bool offersPrimaryChoice(const Preview& preview) {
    const auto& candidates = preview.plan.candidates;
    return preview.windowIDs.size() >= 2 && std::find(candidates.begin(), candidates.end(),
                                                      LayoutID::masterStack) != candidates.end();
}

// "Automatic" is checked when nothing was chosen, and a window is checked when it equals the
// chosen one. A window gets an application icon only if the preview knows its bundle id.
MenuEntry primarySubmenu(const Preview& preview, std::optional<WindowID> chosen) {
    std::vector<MenuEntry> windows;
    windows.push_back(checkItem("Automatic (" + autoPrimaryName(preview) + ")",
                                menu_command::ChoosePrimary{std::nullopt}, !chosen.has_value()));
    windows.push_back(separator());
    for (WindowID id : preview.windowIDs) {
        MenuEntry entry =
            checkItem(windowLabel(id, preview), menu_command::ChoosePrimary{id}, chosen == id);
        auto bundle = preview.bundleIDs.find(id);
        if (bundle != preview.bundleIDs.end()) {
            entry.icon.kind = MenuIcon::Kind::application;
            entry.icon.bundleID = bundle->second;
            entry.icon.window = id;
        }
        windows.push_back(std::move(entry));
    }
    return submenu("Primary Window", std::move(windows));
}

// Without a preview the arrange item is disabled and falls back to the plain arrange action; the
// Layout and Primary submenus are left out.
void addArrangeItems(std::vector<MenuEntry>& menu, const MenuInputs& inputs) {
    const std::optional<Preview>& preview = inputs.preview;
    // Exactly the layout the card shows.
    MenuEntry arrange = item(
        "Arrange Windows",
        menu_command::Arrange{preview ? Action::layout(preview->plan.layout) : Action::arrange()},
        preview.has_value());
    arrange.shortcutName = "arrange";
    menu.push_back(std::move(arrange));
    if (preview) {
        menu.push_back(layoutSubmenu(*preview));
        if (offersPrimaryChoice(*preview))
            menu.push_back(primarySubmenu(*preview, inputs.primaryOverride));
    }
    // Rotate is always enabled, even when there is no preview.
    MenuEntry rotate = item("Rotate Windows", menu_command::Arrange{Action::rotate()});
    rotate.shortcutName = "rotate";
    menu.push_back(std::move(rotate));
    MenuEntry undo = item("Undo Arrange", menu_command::Undo{}, inputs.canUndo);
    undo.shortcutName = "undoArrange";
    menu.push_back(std::move(undo));
}

// Separators come between groups, never before the first one. Display moves also need at least two
// displays, so with displayCount 1 they stay disabled even with access.
void addWindowActions(std::vector<MenuEntry>& menu, bool enabled, int displayCount) {
    for (std::size_t g = 0; g < kInlineActionGroups.size(); ++g) {
        if (g > 0) menu.push_back(separator());
        for (WindowAction action : kInlineActionGroups[g]) {
            const bool needsTwoDisplays =
                action == WindowAction::nextDisplay || action == WindowAction::previousDisplay;
            menu.push_back(actionItem(action, enabled && (!needsTwoDisplays || displayCount >= 2)));
        }
    }
    menu.push_back(separator());
    for (const ActionSubmenu& group : kActionSubmenus) {
        std::vector<MenuEntry> children;
        for (WindowAction action : group.actions)
            children.push_back(actionItem(action, enabled));
        // Without access the submenu itself is disabled, as well as every action inside it.
        menu.push_back(submenu(group.title, std::move(children), enabled));
    }
}

}  // namespace

// The card entry goes in only with window access; otherwise a setup item is shown, followed by a
// disabled explanation item that has no command.
std::vector<MenuEntry> menuEntries(const MenuInputs& inputs) {
    std::vector<MenuEntry> menu;
    if (inputs.windowAccess) {
        MenuEntry card;
        card.kind = MenuEntry::Kind::card;
        menu.push_back(std::move(card));
        menu.push_back(separator());
        addArrangeItems(menu, inputs);
    } else {
        MenuEntry setUp = item("Set Up Window Access\u2026", menu_command::SetUpWindowAccess{});
        setUp.icon.kind = MenuIcon::Kind::symbol;
        setUp.icon.symbol = Symbol::warningTriangle;
        menu.push_back(std::move(setUp));
        menu.push_back(
            item("tilvar needs an X11 window manager to move windows.", std::nullopt, false));
    }
    menu.push_back(separator());
    addWindowActions(menu, inputs.windowAccess, inputs.displayCount);
    menu.push_back(separator());
    if (inputs.frontmost) {
        const auto& ignored = inputs.ignoredApps;
        // The toggle is checked when the frontmost application's bundle id is in the ignored list.
        const bool isIgnored =
            std::find(ignored.begin(), ignored.end(), inputs.frontmost->bundleID) != ignored.end();
        menu.push_back(checkItem("Ignore " + inputs.frontmost->name,
                                 menu_command::ToggleIgnored{inputs.frontmost->bundleID},
                                 isIgnored));
        menu.push_back(separator());
    }
    menu.push_back(item("Settings\u2026", menu_command::OpenSettings{}));
    menu.push_back(item("About tilvar", menu_command::ShowAbout{}));
    // No update item: tilvar is updated through the system's package manager.
    menu.push_back(separator());
    menu.push_back(item("Quit tilvar", menu_command::Quit{}));
    return menu;
}

}  // namespace tilvar
