/*
 * Starts a program with posix_spawn and runs it to its end. Standard input comes from a temporary
 * file, and standard output and error go into temporary files that are read back into a
 * ProgramRun. waitBounded either reaps the child or kills it once the timeout passes. All three
 * temporary files are removed before returning, whether or not the program started.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tilvar::testing {
namespace {

// When the file cannot be opened this gives an empty text, so a merged run, whose error file is
// never created, ends with an empty err.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps each inherited variable whose name is not in changes, then appends the changes that have a
// value, so a name mapped to nothing ends up absent. An entry without '=' is compared whole.
std::vector<std::string> environmentWith(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (!changes.contains(name)) result.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value) result.push_back(name + "=" + *value);
    }
    return result;
}

// The pointers point into the strings, so those must stay alive and unresized until the spawn. The
// trailing null ends the array, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Waits for `pid` to end within `timeout`; kills it after that. Returns the
// wait status, or nothing when it had to be killed.
std::optional<int> waitBounded(pid_t pid, std::chrono::milliseconds timeout) {
    // poll on the pidfd returns once the process ends or the timeout passes; the WNOHANG wait
    // below then tells which of the two happened.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(timeout.count()));
        ::close(pidfd);
    }
    int status = 0;
    // A pid back means the child had ended. A child still running is killed and then reaped by a
    // blocking wait, so no zombie is left.
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
    // The process id keeps parallel test processes apart and the counter keeps runs within one
    // apart, e.g. tilvar_run_4242_3.in, .out and .err.
    static int counter = 0;
    const std::string base =
        (std::filesystem::temp_directory_path() /
         ("tilvar_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
            .string();
    const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    // The stream is a temporary, so the input is flushed and closed before the child opens it and
    // reads it through to end of file.
    std::ofstream(inPath, std::ios::binary) << options.input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (options.mergeErrors) {
        // This runs after descriptor 1 is opened, so descriptor 2 shares its open file and offset,
        // and the two streams land in the order they were written.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    std::vector<std::string> args = argv, environment = environmentWith(options.environment);
    std::vector<char*> cargs = pointers(args), cenv = pointers(environment);

    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    run.started = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (run.started) {
        std::optional<int> status = waitBounded(pid, options.timeout);
        run.timedOut = !status;
        if (status && WIFEXITED(*status)) run.status = WEXITSTATUS(*status);
        if (status && WIFSIGNALED(*status)) run.signal = WTERMSIG(*status);
        run.out = readFile(outPath);
        run.err = readFile(errPath);
    }
    for (const std::string& path : {inPath, outPath, errPath})
        std::remove(path.c_str());
    return run;
}

}  // namespace tilvar::testing
