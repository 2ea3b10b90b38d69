#pragma once

// Runs a check in a child process that is stopped after a bound: a check
// that hangs (opening a FIFO, reading a device) fails instead of holding up
// the suite.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tilvar::testing {

// Empty text on success; "hung" when the child was stopped; otherwise what
// `check` returned.
inline std::string inChildWithin(int seconds, const std::function<std::string()>& check) {
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(static_cast<unsigned>(seconds));
        std::string result = check();
        ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check crashed";
    return result;
}

}  // namespace tilvar::testing
