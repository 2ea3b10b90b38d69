#pragma once

// What tilvar finds at a path in the user's folders before it reads or
// replaces it. Only a regular file (directly or through symbolic links) is
// read or replaced; anything else is refused without being opened, since
// opening a FIFO waits for a writer, a device can read forever or have
// effects of its own, and a rename would replace a node that is not ours.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tilvar {

struct UserFileCheck {
    enum class Kind {
        missing,  // nothing there, or a link to nothing yet
        regular,
        refused,  // anything else: `problem` says what
    };
    Kind kind = Kind::missing;
    std::string problem;  // "it is a FIFO", "it is a folder", "it is a link that loops", ...
};

// Looks at `file` through its links without opening anything.
UserFileCheck checkUserFile(const std::filesystem::path& file);

struct UserFileRead {
    enum class Outcome {
        read,
        missing,
        refused,   // not a regular file, see `problem`
        tooLarge,  // over the bound: nothing more was read
        failed,    // the system refused: `problem` says why
    };
    Outcome outcome = Outcome::missing;
    std::string contents;  // set when read
    std::string problem;
};

// The whole of a regular file of at most `maxBytes`, read without blocking:
// the file is opened non-blocking and checked again once open, in case it
// was swapped for something else after the first look.
UserFileRead readUserFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace tilvar
