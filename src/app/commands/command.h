#pragma once

// Everything a user can trigger by keyboard. Each command has a named global
// shortcut; the name is also the command's identity.

#include <array>
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "layout_engine/window_action.h"

namespace tilvar {

class Command {
  public:
    enum class Kind { window, arrange, nextLayout, previousLayout, rotate, undo };

    static constexpr Command window(WindowAction action) { return {Kind::window, action}; }
    static constexpr Command arrange() { return {Kind::arrange}; }
    static constexpr Command nextLayout() { return {Kind::nextLayout}; }
    static constexpr Command previousLayout() { return {Kind::previousLayout}; }
    static constexpr Command rotate() { return {Kind::rotate}; }
    static constexpr Command undo() { return {Kind::undo}; }

    constexpr Kind kind() const { return kind_; }
    // Present exactly for window commands.
    constexpr std::optional<WindowAction> windowAction() const {
        return kind_ == Kind::window ? std::optional(action_) : std::nullopt;
    }

    // "arrange", "nextLayout", "previousLayout", "rotate", "undoArrange", or
    // "window-" + the action's raw value.
    std::string shortcutName() const;
    // The inverse of shortcutName(), exact and case-sensitive.
    static std::optional<Command> fromShortcutName(std::string_view name);

    friend constexpr bool operator==(const Command&, const Command&) = default;
    friend constexpr auto operator<=>(const Command&, const Command&) = default;

  private:
    // Commands without an action all carry the same placeholder, so that the
    // defaulted comparisons compare by case alone.
    constexpr Command(Kind kind, WindowAction action = WindowAction::leftHalf)
        : kind_(kind), action_(action) {}

    Kind kind_;
    WindowAction action_;
};

inline constexpr std::array<Command, 5> arrangeCommands{Command::arrange(), Command::nextLayout(),
                                                        Command::previousLayout(),
                                                        Command::rotate(), Command::undo()};

namespace detail {
template <std::size_t... I>
constexpr std::array<Command, 5 + sizeof...(I)> allCommands(std::index_sequence<I...>) {
    return {arrangeCommands[0], arrangeCommands[1], arrangeCommands[2],
            arrangeCommands[3], arrangeCommands[4], Command::window(allWindowActions[I])...};
}
}  // namespace detail

// The arrange commands, then one window command per action in declaration order.
inline constexpr std::array<Command, 5 + kWindowActionCount> allCommands =
    detail::allCommands(std::make_index_sequence<kWindowActionCount>());

}  // namespace tilvar

template <>
struct std::hash<tilvar::Command> {
    std::size_t operator()(const tilvar::Command& command) const {
        auto action = command.windowAction();
        return static_cast<std::size_t>(command.kind()) * 64 +
               (action ? static_cast<std::size_t>(*action) : 0);
    }
};
