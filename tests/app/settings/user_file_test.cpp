/*
 * Checks that checkUserFile, readUserFile and writeFileAtomically read or replace only regular
 * files (directly or through a link) and refuse folders, FIFOs, sockets, devices and looping links
 * without hanging. A table of nodes pairs a maker lambda with the expected kind and, for refused
 * nodes, the expected problem text. One test builds each node in a fresh temp folder and runs the
 * three calls in a child bounded by inChildWithin. The parent then inspects the filesystem to
 * confirm what was written or left alone. A second test checks the size bound of readUserFile.
 */
#include "app/settings/user_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/settings/atomic_file.h"
#include "child_within.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using testing::inChildWithin;
using testing::TempFolder;
using testing::writeText;
using Kind = UserFileCheck::Kind;
using Outcome = UserFileRead::Outcome;

// Things that can sit where tilvar keeps a file, each made in a scratch
// folder: never a system path.
struct Node {
    // Shown by SCOPED_TRACE and in the skip message, so a failure or skip names the case.
    const char* name;
    // Makes the node at the path; false when this machine cannot (a device
    // node needs the right to make one).
    std::function<bool(const fs::path& at, const fs::path& scratch)> make;
    // Expected result of checkUserFile; it also sets the expected read outcome and whether the
    // write should succeed.
    Kind kind;
    // Compared exactly against check.problem, and only when kind is refused; the other rows leave
    // it empty.
    const char* problem;  // for a refused one
};

// Opening a FIFO for reading waits for a writer, which is why the calls under test run in a child
// with a time limit.
bool makeFifo(const fs::path& p) {
    return ::mkfifo(p.c_str(), 0600) == 0;
}

// Binding a Unix socket to a path leaves a socket node on disk even after the descriptor is
// closed, and that node is all the test needs.
bool makeSocket(const fs::path& p) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path so the zero-filled address stays null-terminated.
    std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The zero device's numbers: reading it never ends.
bool makeZeroDevice(const fs::path& p) {
    return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

// The error_code overload reports failure instead of throwing, and the target need not exist, so
// dangling and looping links can be made.
bool linkTo(const fs::path& p, const fs::path& target) {
    std::error_code error;
    fs::create_symlink(target, p, error);
    return !error;
}

// A dangling link counts as missing, just like no node at all. A link reports the kind of its
// target, so a link to a FIFO gives the FIFO's problem text. The loop is p pointing to loop-b,
// which points back to p.
const Node kNodes[] = {
    {"regular file",
     [](auto& p, auto&) {
         writeText(p, "{}");
         return true;
     },
     Kind::regular, ""},
    {"nothing", [](auto&, auto&) { return true; }, Kind::missing, ""},
    {"link to nothing yet", [](auto& p, auto& s) { return linkTo(p, s / "later"); }, Kind::missing,
     ""},
    {"link to a regular file",
     [](auto& p, auto& s) {
         writeText(s / "real", "{}");
         return linkTo(p, s / "real");
     },
     Kind::regular, ""},
    {"folder", [](auto& p, auto&) { return fs::create_directory(p); }, Kind::refused,
     "it is a folder"},
    {"FIFO", [](auto& p, auto&) { return makeFifo(p); }, Kind::refused, "it is a FIFO"},
    {"socket", [](auto& p, auto&) { return makeSocket(p); }, Kind::refused, "it is a socket"},
    {"zero device", [](auto& p, auto&) { return makeZeroDevice(p); }, Kind::refused,
     "it is a device"},
    {"link to a FIFO",
     [](auto& p, auto& s) { return makeFifo(s / "fifo") && linkTo(p, s / "fifo"); }, Kind::refused,
     "it is a FIFO"},
    {"link to a zero device",
     [](auto& p, auto& s) { return makeZeroDevice(s / "zero") && linkTo(p, s / "zero"); },
     Kind::refused, "it is a device"},
    {"link to a folder",
     [](auto& p, auto& s) { return fs::create_directory(s / "dir") && linkTo(p, s / "dir"); },
     Kind::refused, "it is a folder"},
    {"link that loops",
     [](auto& p, auto& s) { return linkTo(p, s / "loop-b") && linkTo(s / "loop-b", p); },
     Kind::refused, "it is a link that loops"},
};

// Each node is looked at, read and written over, each in a child that is
// stopped if it hangs; what was there is still there after a refusal.
TEST(UserFile, OnlyRegularFilesAreReadOrReplacedAndNothingBlocks) {
    // Each node gets its own TempFolder, so no case sees another case's leftovers.
    for (const Node& node : kNodes) {
        SCOPED_TRACE(node.name);
        TempFolder temp;
        const fs::path scratch = temp / "scratch";
        fs::create_directories(scratch);
        const fs::path file = temp / "settings-window.json";
        // A node this machine cannot make is reported and skipped rather than failed.
        if (!node.make(file, scratch)) {
            std::cout << "skipped " << node.name << ": cannot make it here\n";
            continue;
        }
        // symlink_status records the node itself and status records what a link resolves to. The
        // error_code overload keeps dangling or looping links from throwing. Both are compared
        // again after a refusal.
        const auto typeBefore = fs::symlink_status(file).type();
        std::error_code error;
        const auto targetBefore = fs::status(file, error).type();

        // The lambda returns an empty string when every stage matches. Otherwise it returns the
        // first mismatch, prefixed with its stage, so later stages run only after earlier ones
        // agreed.
        std::string problem = inChildWithin(5, [&]() -> std::string {
            UserFileCheck check = checkUserFile(file);
            if (check.kind != node.kind) return "check: " + check.problem;
            if (node.kind == Kind::refused && check.problem != node.problem)
                return "problem: " + check.problem;
            UserFileRead read = readUserFile(file, 1024);
            // Maps the expected kind to the expected outcome: regular reads, missing reports
            // missing, refused reports refused.
            const Outcome expected = node.kind == Kind::regular   ? Outcome::read
                                     : node.kind == Kind::missing ? Outcome::missing
                                                                  : Outcome::refused;
            if (read.outcome != expected) return "read: " + read.problem;
            WriteResult written = writeFileAtomically(file, "{\"new\": true}\n");
            // The write must succeed for regular and missing nodes, including the dangling link,
            // and fail for every refused one.
            if (written.ok() != (node.kind != Kind::refused)) return "write: " + written.error;
            if (!written.ok() && written.error.find(file.string()) == std::string::npos)
                return "the error does not name the path: " + written.error;
            return {};
        });
        EXPECT_EQ(problem, "");
        // A refusal changes nothing: a FIFO stays a FIFO, and a link to a folder still resolves to
        // a folder.
        if (node.kind == Kind::refused) {
            EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
            EXPECT_EQ(fs::status(file, error).type(), targetBefore);
        } else {
            EXPECT_EQ(testing::readText(file), "{\"new\": true}\n");
            // Writing through a link replaces the target's contents, so the path itself must still
            // be a link afterwards.
            if (typeBefore == fs::file_type::symlink) {
                EXPECT_TRUE(fs::is_symlink(file)) << "a link stays a link";
            }
        }
    }
}

// The bound is inclusive: 4096 bytes read with bound 4096, while bound 4095 gives tooLarge and
// leaves contents empty.
TEST(UserFile, ReadingStopsAtTheBound) {
    TempFolder temp;
    const fs::path file = temp / "big";
    writeText(file, std::string(4096, 'x'));
    EXPECT_EQ(readUserFile(file, 4096).outcome, Outcome::read);
    UserFileRead over = readUserFile(file, 4095);
    EXPECT_EQ(over.outcome, Outcome::tooLarge);
    EXPECT_TRUE(over.contents.empty());
}

}  // namespace
}  // namespace tilvar
