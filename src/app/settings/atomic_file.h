#pragma once

// Replaces a file so that a crash, a kill or a power cut at any moment leaves
// either the old contents or the new ones, never a mixture.

#include <filesystem>
#include <string_view>

#include "app/settings/write_result.h"

namespace tilvar {

// Writes a temporary file beside `file`, flushes it to disk, renames it over
// `file` and flushes the folder. Creates missing folders (mode 0700). A
// symbolic link is followed, so the regular file it points to is replaced
// and the link stays (a dotfiles folder keeps working). Only a regular file,
// or nothing, is replaced: a FIFO, socket, device or folder there, directly
// or at the end of links, and a link that loops, fail the write untouched.
// The old file keeps its permissions; a new one gets `newFileMode`.
WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                unsigned newFileMode = 0600);

// Makes `folder` and its missing parents, private to the user (mode 0700)
// as the base-directory rules ask. 0, or the errno of the failure.
int makePrivateFolders(const std::filesystem::path& folder);

// The file a write to `file` really replaces: the target of a symbolic link
// (followed to its end, even when that end does not exist yet), or `file`
// itself.
std::filesystem::path resolvedWriteTarget(const std::filesystem::path& file);

}  // namespace tilvar
