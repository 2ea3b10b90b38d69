#pragma once

// The folder of the control socket must be the user's own: a real folder
// (not a link), owned by this user, mode 0700. In a shared place like /tmp
// another user could otherwise have made it first and listen in.

#include <filesystem>
#include <string>

namespace tilvar {

struct RuntimeFolderCheck {
    bool ok = false;
    std::string problem;  // why the folder is refused, for the user
};

// Creates `folder` with mode 0700 when it is missing (and its missing
// parents, also 0700), and checks it either way. An unsafe folder is refused as it is, never
// repaired: someone else may be holding it open.
RuntimeFolderCheck prepareRuntimeFolder(const std::filesystem::path& folder);

}  // namespace tilvar
