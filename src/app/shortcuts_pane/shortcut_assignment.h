#pragma once

// Whether a recorded combination may become a shortcut's binding: one
// combination serves one tilvar shortcut, so a combination another of them
// holds is refused, naming that one.

#include <QKeyCombination>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tilvar {

struct ShortcutAssignment {
    enum class Outcome {
        assign,     // a new binding, or the binding removed
        unchanged,  // the name has this binding already
        refused,    // another shortcut holds the combination
    };
    Outcome outcome = Outcome::assign;
    // With `refused`: the shortcut name that holds it, and what the user reads.
    std::string holder;
    std::string message;
};

using BindingLookup = std::function<std::optional<QKeyCombination>(const std::string& name)>;

// `bound`: every name that has a binding now.
ShortcutAssignment checkAssignment(const std::string& name,
                                   std::optional<QKeyCombination> combination,
                                   const std::vector<std::string>& bound,
                                   const BindingLookup& lookup);

// "Ctrl+Alt+Left is already the shortcut of Left."
std::string refusalMessage(QKeyCombination combination, const std::string& holderName);

}  // namespace tilvar
