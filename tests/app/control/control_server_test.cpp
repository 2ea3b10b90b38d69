#include "app/control/control_server.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/control/control_client.h"
#include "app/control/control_protocol.h"
#include "app/control/control_request.h"
#include "growth_factor.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using Outcome = ControlServer::Start::Outcome;
using testing::TempFolder;

// Runs Qt's events, as the resident app's loop does, until `done`.
void runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
}

// Runs a blocking client on another thread while this one serves.
template <class Work>
auto whileServing(Work work) {
    auto result = std::async(std::launch::async, work);
    runEventsUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }, 10s);
    return result.get();
}

ControlAnswer ask(const fs::path& socket, const json& request) {
    return whileServing([=] { return sendControlRequest(socket, request, 3s); });
}

// Connects, writes `bytes` (then closes the sending side when `endInput`),
// and reads up to `lines` answer lines.
std::vector<std::string> exchange(const fs::path& socket, const std::string& bytes,
                                  std::size_t lines, bool endInput = false) {
    return whileServing([=] {
        std::vector<std::string> answers;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return answers;
        }
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        if (endInput) ::shutdown(fd, SHUT_WR);
        std::string received;
        auto deadline = std::chrono::steady_clock::now() + 3s;
        while (answers.size() < lines && std::chrono::steady_clock::now() < deadline) {
            pollfd descriptor{fd, POLLIN, 0};
            if (::poll(&descriptor, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            received.append(buffer, std::size_t(got));
            for (std::size_t end; (end = received.find('\n')) != std::string::npos;) {
                answers.push_back(received.substr(0, end));
                received.erase(0, end + 1);
            }
        }
        ::close(fd);
        return answers;
    });
}

// A socket file with nobody listening, as a crashed instance leaves it.
void leaveStaleSocket(const fs::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Keeps `clients` connections busy from one thread until `stop`: each
// sends `line` again whenever fewer than `inFlight` of its requests are
// unanswered, and reads its answers. A connection the server closes is made
// again, as a persistent client would.
void floodServer(const fs::path& socket, int clients, const std::string& line, int inFlight,
                 const std::atomic<bool>& stop, std::atomic<long>& answered) {
    struct Client {
        int fd = -1;
        int pending = 0;
        std::string out;
    };
    auto connectClient = [&](Client& client) {
        if (client.fd >= 0) ::close(client.fd);
        client = Client{};
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        client.fd = fd;
    };
    std::vector<Client> all(static_cast<std::size_t>(clients));
    for (Client& client : all)
        connectClient(client);
    std::vector<pollfd> polled(all.size());
    while (!stop) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            Client& client = all[i];
            if (client.fd < 0) connectClient(client);
            while (client.fd >= 0 && client.pending < inFlight) {
                client.out += line;
                ++client.pending;
            }
            polled[i] = {client.fd, short(POLLIN | (client.out.empty() ? 0 : POLLOUT)), 0};
        }
        if (::poll(polled.data(), polled.size(), 10) <= 0) continue;
        for (std::size_t i = 0; i < all.size(); ++i) {
            Client& client = all[i];
            if (client.fd < 0) continue;
            if (polled[i].revents & POLLOUT) {
                ssize_t sent =
                    ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
                if (sent > 0) client.out.erase(0, std::size_t(sent));
            }
            if (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[64 * 1024];
                ssize_t got = ::recv(client.fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    connectClient(client);
                    continue;
                }
                const long lines = std::count(buffer, buffer + got, '\n');
                client.pending -= int(lines);
                answered += lines;
            }
        }
    }
    for (Client& client : all) {
        if (client.fd >= 0) ::close(client.fd);
    }
}

class ControlServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ::mkdir(folder.c_str(), 0700); }

    std::unique_ptr<ControlServer> makeServer(ControlServer::Limits limits = {}) {
        return std::make_unique<ControlServer>(
            [this](const json& request, const ControlServer::Reply& reply) {
                handled.push_back(request);
                std::string command = request.value("command", "");
                if (command == "later") {
                    QTimer::singleShot(30ms, [reply] { reply({{"ok", true}, {"was", "later"}}); });
                } else if (command == "twice") {
                    reply({{"ok", true}, {"was", "first"}});
                    reply({{"ok", true}, {"was", "second"}});
                } else if (command == "bad text") {
                    reply({{"ok", true}, {"text", "caf\xff"}});
                } else if (command == "work") {
                    // About what answering "status" costs with its X round trips.
                    const auto until = std::chrono::steady_clock::now() + 200us;
                    while (std::chrono::steady_clock::now() < until) {
                    }
                    reply({{"ok", true}});
                } else if (command == "hold") {
                    held.push_back(reply);  // answered when the test says so
                } else {
                    reply({{"ok", true}, {"echo", request}});
                }
            },
            limits);
    }

    std::unique_ptr<ControlServer> listening(ControlServer::Limits limits = {}) {
        auto server = makeServer(limits);
        ControlServer::Start start = server->listen(socket);
        EXPECT_EQ(start.outcome, Outcome::listening) << start.problem;
        return server;
    }

    TempFolder temp;
    fs::path folder = temp / "run";
    fs::path socket = folder / "display-_1.socket";
    std::vector<json> handled;
    std::vector<ControlServer::Reply> held;
};

// A client socket connected (or queued) without sending anything.
int connectQuietly(const fs::path& socket) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    return fd;
}

// Whether the server has closed its end: the client reads the end of the stream.
bool closedByServer(int fd) {
    char buffer[256];
    while (true) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0) return true;
        if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    }
}

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

TEST_F(ControlServerTest, AnswersEachRequestInOrder) {
    auto server = listening();
    struct stat status {};
    ASSERT_EQ(::lstat(socket.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    ControlAnswer answer = ask(socket, {{"command", "status"}, {"json", true}});
    ASSERT_EQ(answer.outcome, ControlAnswer::Outcome::answered) << answer.problem;
    EXPECT_EQ(answer.answer["echo"], (json{{"command", "status"}, {"json", true}}));

    // Sent together: the later answer still comes first, and a second reply
    // to one request is dropped rather than taken for the next one's.
    auto answers = exchange(socket,
                            "{\"command\":\"later\"}\n{\"command\":\"twice\"}\n"
                            "{\"command\":\"echo\"}\n",
                            3);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(json::parse(answers[0])["was"], "later");
    EXPECT_EQ(json::parse(answers[1])["was"], "first");
    EXPECT_EQ(json::parse(answers[2])["echo"]["command"], "echo");
}

TEST_F(ControlServerTest, BadRequestsGetErrorsAndServingGoesOn) {
    auto server = listening();
    auto exactLimit = [](std::size_t length) {
        std::string line = "{\"command\":\"echo\"}";
        line.resize(length, ' ');
        return line;
    };
    struct Row {
        const char* name;
        std::string line;
        const char* error;  // empty: served
    };
    const Row rows[] = {
        {"not JSON", "{\"command\": ", "the request is not valid JSON"},
        {"not UTF-8", "{\"command\":\"caf\xff\"}", "the request is not valid JSON"},
        {"an array", "[1, 2]", "the request is not a JSON object"},
        {"a string", "\"arrange\"", "the request is not a JSON object"},
        {"a key twice", R"({"command":"echo","command":"undo"})",
         "the request names the key \"command\" twice"},
        {"a nested key twice", R"({"command":"echo","x":[{"a":1,"a":2}]})",
         "the request names the key \"a\" twice"},
        {"nested too deeply", "{\"command\":" + std::string(40, '[') + std::string(40, ']') + "}",
         "the request is nested too deeply"},
        {"a NUL byte, then garbage", std::string("{\"command\":\"echo\"}\0{garbage", 28),
         "the request is not valid JSON"},
        {"at the limit", exactLimit(kMaxControlRequestBytes), ""},
        {"one byte over", exactLimit(kMaxControlRequestBytes + 1),
         "the request is longer than 65536 bytes"},
        {"far over", exactLimit(5 * kMaxControlRequestBytes),
         "the request is longer than 65536 bytes"},
        {"after all that", "{\"command\":\"echo\"}", ""},
    };
    // All on one connection: each row gets its own answer, in order.
    std::string input;
    for (const Row& row : rows)
        input += row.line + "\n\n";  // blank lines are no requests
    auto answers = exchange(socket, input, std::size(rows));
    ASSERT_EQ(answers.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        json answer = json::parse(answers[i], nullptr, false);
        ASSERT_TRUE(answer.is_object()) << answers[i];
        if (*rows[i].error == '\0') {
            EXPECT_EQ(answer["ok"], true);
        } else {
            EXPECT_EQ(answer, controlError(rows[i].error));
        }
    }
    EXPECT_EQ(handled.size(), 2u);

    // An answer with text that is not UTF-8, and a last request without a
    // newline, answered once the client stops sending.
    auto last = exchange(socket, "{\"command\":\"bad text\"}", 1, true);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(json::parse(last[0])["text"], "caf\xef\xbf\xbd");
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);
}

TEST_F(ControlServerTest, StaleSocketIsReplaced) {
    leaveStaleSocket(socket);
    testing::writeText(fs::path(socket.string() + ".lock"), "");
    auto server = listening();
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);

    server.reset();
    EXPECT_FALSE(fs::exists(socket)) << "the socket file outlived its server";
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::notRunning);
}

TEST_F(ControlServerTest, OtherFileInTheWayIsLeftAlone) {
    testing::writeText(socket, "keep me");
    auto server = makeServer();
    ControlServer::Start start = server->listen(socket);
    EXPECT_EQ(start.outcome, Outcome::failed);
    EXPECT_NE(start.problem.find("not a socket"), std::string::npos) << start.problem;
    EXPECT_EQ(testing::readText(socket), "keep me");
}

TEST_F(ControlServerTest, SecondInstanceFindsTheFirst) {
    auto first = listening();
    auto second = makeServer();
    EXPECT_EQ(second->listen(socket).outcome, Outcome::alreadyRunning);
    EXPECT_FALSE(second->isListening());
    // The second start left the first one's socket alone.
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);

    first.reset();
    EXPECT_EQ(second->listen(socket).outcome, Outcome::listening);
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);
}

TEST_F(ControlServerTest, UnsafeFolderIsRefused) {
    fs::path good = temp / "good";
    ASSERT_EQ(::mkdir(good.c_str(), 0700), 0);
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    const Row rows[] = {
        {"a link to a good folder",
         [&](const fs::path& p) { fs::create_directory_symlink(good, p); }, "is a symbolic link"},
        {"open to others", [](const fs::path& p) { ::mkdir(p.c_str(), 0755); },
         "has mode 0755 instead of 0700"},
        {"group readable",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0750);
             ::chmod(p.c_str(), 0750);
         },
         "has mode 0750 instead of 0700"},
        {"a file", [](const fs::path& p) { testing::writeText(p, ""); }, "is not a folder"},
        {"someone else's",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0700);
             EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         "belongs to another user"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "someone else's" && ::geteuid() != 0) continue;
        fs::path unsafe = temp / row.name;
        row.make(unsafe);
        auto server = makeServer();
        ControlServer::Start start = server->listen(unsafe / "display-_1.socket");
        EXPECT_EQ(start.outcome, Outcome::failed);
        EXPECT_EQ(start.problem, unsafe.string() + " " + row.problem);
        EXPECT_FALSE(fs::exists(good / "display-_1.socket"));
    }

    // A missing folder is made, for its owner only, whatever the umask.
    mode_t umask = ::umask(0277);
    auto server = listening();
    ::umask(umask);
    struct stat status {};
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(ControlServerTest, AnotherUsersConnectionIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    auto server = listening();
    // Loosen the folder and the socket, as a mistake elsewhere might: the
    // peer check alone must keep the stranger out.
    ::chmod(temp.path().c_str(), 0711);
    ::chmod(folder.c_str(), 0711);
    ::chmod(socket.c_str(), 0666);

    // 0: refused with an error line; 1: served; 2: could not even connect.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        const char request[] = "{\"command\":\"echo\"}\n";
        ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        char buffer[256] = {};
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, 3000) <= 0) ::_exit(4);
        ::recv(fd, buffer, sizeof buffer - 1, 0);
        if (std::strstr(buffer, "\"ok\":true") != nullptr) ::_exit(1);
        ::_exit(std::strstr(buffer, "permission denied") != nullptr ? 0 : 5);
    }
    int status = 0;
    runEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(handled.empty());
    // Our own user is still served.
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);
}

// A client may connect, wait, and only then write: the refusal must still
// reach it, not a broken pipe or a reset.
TEST_F(ControlServerTest, AnotherUserWhoWritesLateStillGetsTheRefusalLine) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    auto server = listening();
    ::chmod(temp.path().c_str(), 0711);
    ::chmod(folder.c_str(), 0711);
    ::chmod(socket.c_str(), 0666);

    // 0: the request went out and the refusal came back; else what failed.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        // Long enough for the server to accept and answer before anything is sent.
        pollfd descriptor{fd, POLLIN, 0};
        ::poll(&descriptor, 1, 500);
        ::usleep(200 * 1000);
        const char request[] = "{\"command\":\"echo\"}\n";
        if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) != sizeof request - 1) ::_exit(6);
        char buffer[256] = {};
        if (::poll(&descriptor, 1, 3000) <= 0) ::_exit(4);
        if (::recv(fd, buffer, sizeof buffer - 1, 0) <= 0) ::_exit(7);
        ::_exit(std::strstr(buffer, "permission denied") != nullptr ? 0 : 5);
    }
    int status = 0;
    runEventsUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "6: send failed, 7: nothing to read";
    EXPECT_TRUE(handled.empty());
}

TEST_F(ControlServerTest, IdleConnectionsAreClosedButPendingRequestsAreNot) {
    auto server = listening({64, 150ms});
    int silent = connectQuietly(socket);
    int partial = connectQuietly(socket);
    ASSERT_EQ(::send(partial, "{\"command\":", 11, MSG_NOSIGNAL), 11);
    int waiting = connectQuietly(socket);
    const char hold[] = "{\"command\":\"hold\"}\n";
    ASSERT_EQ(::send(waiting, hold, sizeof hold - 1, MSG_NOSIGNAL), ssize_t(sizeof hold - 1));

    runEventsUntil([&] { return closedByServer(silent) && closedByServer(partial); }, 5s);
    EXPECT_TRUE(closedByServer(silent));
    EXPECT_TRUE(closedByServer(partial)) << "a request must come whole within the timeout";
    ASSERT_EQ(held.size(), 1u);
    runEventsUntil([] { return false; }, 300ms);  // twice the timeout
    EXPECT_FALSE(closedByServer(waiting)) << "closed while its answer was pending";
    held[0]({{"ok", true}, {"was", "held"}});
    runEventsUntil([] { return false; }, 50ms);
    char buffer[256] = {};
    EXPECT_GT(::recv(waiting, buffer, sizeof buffer - 1, MSG_DONTWAIT), 0);
    EXPECT_NE(std::strstr(buffer, "\"was\":\"held\""), nullptr) << buffer;
    for (int fd : {silent, partial, waiting})
        ::close(fd);
}

// Clients that connect and send nothing cannot use up the server: a new one
// takes the place of the one idle longest, and only requests that are all
// still running make it answer "busy".
TEST_F(ControlServerTest, AtTheCapANewClientTakesTheIdlestPlace) {
    auto server = listening({3, 10s});
    std::vector<int> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(connectQuietly(socket));
        runEventsUntil([] { return false; }, 20ms);  // accepted in this order
    }
    ControlAnswer answer = ask(socket, {{"command", "echo"}});
    EXPECT_EQ(answer.outcome, ControlAnswer::Outcome::answered) << answer.problem;
    EXPECT_TRUE(closedByServer(idle[0])) << "the oldest idle one gave up its place";
    EXPECT_FALSE(closedByServer(idle[2]));

    // Three requests that run on: no place is idle.
    std::vector<int> busy;
    const char hold[] = "{\"command\":\"hold\"}\n";
    for (int i = 0; i < 3; ++i) {
        busy.push_back(connectQuietly(socket));
        ASSERT_EQ(::send(busy.back(), hold, sizeof hold - 1, MSG_NOSIGNAL),
                  ssize_t(sizeof hold - 1));
        runEventsUntil([&] { return held.size() == std::size_t(i + 1); }, 2s);
    }
    ASSERT_EQ(held.size(), 3u);
    ControlAnswer refused = ask(socket, {{"command", "echo"}});
    EXPECT_EQ(refused.outcome, ControlAnswer::Outcome::failed);
    EXPECT_NE(refused.problem.find("busy"), std::string::npos) << refused.problem;

    for (auto& reply : held)
        reply({{"ok", true}});
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);
    for (int fd : idle)
        ::close(fd);
    for (int fd : busy)
        ::close(fd);
}

// With no descriptor left, accepting fails while the connection stays queued;
// the server must wait rather than try again at once, and serve it later.
TEST_F(ControlServerTest, OutOfDescriptorsPausesAcceptingInsteadOfSpinning) {
    auto server = listening();
    int queued = connectQuietly(socket);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit exhausted = saved;
    exhausted.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);

    const double cpuBefore = processCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(500ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpuUsed = processCpuSeconds() - cpuBefore;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_LT(cpuUsed, 0.1) << "half a second of waiting used " << cpuUsed << " s of CPU";

    const char request[] = "{\"command\":\"echo\"}\n";
    ASSERT_EQ(::send(queued, request, sizeof request - 1, MSG_NOSIGNAL),
              ssize_t(sizeof request - 1));
    runEventsUntil([&] { return !handled.empty(); }, 3s);
    EXPECT_EQ(handled.size(), 1u) << "the queued client was never served";
    ::close(queued);
}

// Qt ends the process with exit() when the X server dies; the socket file
// must not be left behind for the next start to trip over.
TEST_F(ControlServerTest, ExitWithoutShutdownRemovesTheSocketFile) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto server = makeServer();
        if (server->listen(socket).outcome != Outcome::listening) ::_exit(3);
        std::exit(1);  // as QXcbConnection does on a broken connection
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 1) << "the child could not listen";
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket))) << "the socket file outlived the process";
    // And a fresh server starts there at once.
    auto server = listening();
    EXPECT_EQ(ask(socket, {{"command", "echo"}}).outcome, ControlAnswer::Outcome::answered);
}

// The depth bound once made a request of many empty objects cost time
// quadratic in their number (63 KB of "{}" took 0.2 s, 21,000 numbers 0.012 s).
TEST(ControlRequest, DecodingTimeGrowsLinearlyWithTheRequest) {
    const double factor = testing::growthFactor(
        [](std::size_t n) {
            std::string line = "{\"command\":\"status\",\"x\":[";
            for (std::size_t i = 0; i < n; ++i)
                line += i ? ",{}" : "{}";
            Decoded<json> request = decodeControlRequest(line + "]}");
            ASSERT_TRUE(request) << request.error;
        },
        20'000);
    EXPECT_LT(factor, 8) << "80,000 objects took " << factor << " times as long as 20,000";
}

// Clients that keep the server busy: each flooding connection keeps many
// requests in flight, or sends requests as long as allowed, one after
// another. A further client's single request is still answered promptly,
// since every connection has one request taken per turn of the loop.
TEST_F(ControlServerTest, AClientAmongFloodsIsAnsweredPromptly) {
    struct Row {
        const char* name;
        std::string request;  // what each flooding connection sends, over and over
        int inFlight;         // requests each keeps unanswered
    };
    std::string padded = R"({"command":"work","pad":")";
    padded += std::string(kMaxControlRequestBytes - padded.size() - 2, 'x') + "\"}";
    const Row rows[] = {
        {"64 clients with 200 requests each in flight", "{\"command\":\"work\"}", 200},
        {"64 clients sending requests of the longest size", padded, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto server = listening();
        std::atomic<bool> stop{false};
        std::atomic<long> answered{0};
        auto flood = std::async(std::launch::async, [&] {
            floodServer(socket, 64, row.request + "\n", row.inFlight, stop, answered);
        });
        // The flood is under way before the third client asks.
        runEventsUntil([&] { return answered.load() > 200; }, 20s);
        ASSERT_GT(answered.load(), 200) << "the flood never got going";
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ControlAnswer answer = ask(socket, {{"command", "status"}});
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(answer.outcome, ControlAnswer::Outcome::answered)
                << answer.problem << " after " << took.count() << " s";
            if (answer.outcome == ControlAnswer::Outcome::answered) {
                EXPECT_EQ(answer.answer["echo"]["command"], "status");
            }
        }
        stop = true;
        runEventsUntil([&] { return flood.wait_for(0ms) == std::future_status::ready; }, 10s);
        flood.get();
    }
}

}  // namespace
}  // namespace tilvar
