// Callers who stop reading, flood the line or send a bare LF, on each kind
// of line a host hands over: the door still ends on a signal, at its time
// and when the line takes nothing, and gives the line back as it came.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/socket_door.hpp"

namespace orv::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using test::SocketDoorProcess;

const std::string prompt = "Command <?CEFHLMQSTV> ";

enum class Kind { terminal, stdio_socket, telnet_socket };
enum class Ending { sigterm, sighup, time_limit, stalled_line };

const char* name(Kind kind) {
    return kind == Kind::terminal ? "terminal" : kind == Kind::stdio_socket ? "stdio socket" : "telnet socket";
}

// A folder whose caller has a character standing on the sample world.
void prepare(const test::TempFolder& folder, const std::string& idle_minutes, const std::string& time_limit) {
    prepare_remote_folder(folder.path(), idle_minutes, time_limit);
    folder.write("Herodb", test::roster_bytes({{1, test::character("HERO", "JOHN SMITH", 16, 25)}}));
    folder.write("door32.sys", test::door32_for_socket("JOHN SMITH"));
}

// The exit status if `pid` ends within `seconds`, else -2.
int exit_within(pid_t pid, double seconds) {
    auto give_up = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < give_up) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -2;
}

// One call on one kind of line, with the few things these tests do to it.
class Caller {
public:
    Caller(Kind kind, const std::string& folder) {
        if (kind == Kind::terminal) {
            terminal_ = std::make_unique<DoorProcess>(folder, std::vector<std::string>{"1"});
        } else {
            socket_ = std::make_unique<SocketDoorProcess>(
                ORVDOOR_PATH, folder,
                kind == Kind::stdio_socket ? SocketDoorProcess::Handover::stdio : SocketDoorProcess::Handover::door32,
                8192);
            socket_->on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
        }
    }
    void read_until(const std::string& text) {
        if (terminal_) terminal_->read_until(text);
        else socket_->read_until(text);
    }
    void send(const std::string& bytes) {
        if (terminal_) terminal_->send_without_waiting(bytes);
        else socket_->send_without_waiting(bytes);
    }
    pid_t pid() const { return terminal_ ? terminal_->pid() : socket_->pid(); }
    SocketDoorProcess* socket() { return socket_.get(); }
    void enter() {
        read_until("Do you want color graphics? <Y/N>");
        send("n\r");
        read_until(prompt);
    }
    // Asks for the map again and again and reads none of it.
    void stop_reading() {
        std::string looks;
        for (int n = 0; n < 120; ++n) looks += "L;";
        for (int n = 0; n < 40; ++n) send(looks + "L\r");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    std::unique_ptr<DoorProcess> terminal_;
    std::unique_ptr<SocketDoorProcess> socket_;
};

// A signal, the time limit and a line that takes nothing each end the call
// within a second or so of when they should.
void caller_who_stops_reading(Kind kind) {
    struct Case {
        Ending ending;
        const char* idle_minutes;
        const char* time_limit;
        int status;
        double within;  // seconds after the caller stopped reading
    } cases[] = {
        {Ending::sigterm, "5", "60", 3, 1.5},
        {Ending::sighup, "5", "60", 3, 1.5},
        {Ending::time_limit, "5", "0.1", 5, 6 + 1.5},  // six seconds from the start of the call
        {Ending::stalled_line, "0.05", "60", 3, 3 + 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        test::TempFolder folder;
        prepare(folder, c.idle_minutes, c.time_limit);
        auto started = Clock::now();
        Caller caller(kind, folder.path());
        caller.enter();
        caller.stop_reading();
        auto stopped = Clock::now();
        if (c.ending == Ending::sigterm) ::kill(caller.pid(), SIGTERM);
        if (c.ending == Ending::sighup) ::kill(caller.pid(), SIGHUP);
        auto from = c.ending == Ending::time_limit ? started : stopped;
        double allowed = c.within - std::chrono::duration<double>(Clock::now() - from).count();
        EXPECT_EQ(exit_within(caller.pid(), allowed), c.status) << name(kind) << " " << static_cast<int>(c.ending);
        if (auto* socket = caller.socket()) {
            EXPECT_FALSE(::fcntl(socket->handed(), F_GETFL) & O_NONBLOCK) << name(kind);  // as it was handed over
        }
    }
}

TEST(StalledLine, OnATerminal) { caller_who_stops_reading(Kind::terminal); }
TEST(StalledLine, OnStandardInputAndOutput) { caller_who_stops_reading(Kind::stdio_socket); }
TEST(StalledLine, OnATelnetSocket) { caller_who_stops_reading(Kind::telnet_socket); }

TEST(StalledLine, ATerminalHandedOverComesBackAsItCame) {
    test::TempFolder folder;
    prepare(folder, "5", "60");
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    const int flags_before = ::fcntl(slave, F_GETFL);
    folder.write("door32.sys",
                 "1\r\n" + std::to_string(test::handed_socket_fd) +
                     "\r\n38400\r\nTest BBS\r\n3\r\nJohn Q Smith\r\nJOHN SMITH\r\n20\r\n45\r\n1\r\n4\r\n");
    pid_t door = ::fork();
    if (door == 0) {
        ::setsid();
        int null = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) ::dup2(null, fd);
        if (slave != test::handed_socket_fd) ::dup2(slave, test::handed_socket_fd);
        ::fcntl(test::handed_socket_fd, F_SETFD, 0);  // inherited across exec
        if (::chdir(folder.path().c_str()) != 0) ::_exit(99);
        ::execl(ORVDOOR_PATH, "orvdoor", "/D=door32.sys", static_cast<char*>(nullptr));
        ::_exit(98);
    }
    std::string received;
    auto read_until = [&](const std::string& text) {
        auto give_up = Clock::now() + std::chrono::seconds(10);
        char buffer[4096];
        while (received.find(text) == std::string::npos && Clock::now() < give_up) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
        }
        EXPECT_NE(received.find(text), std::string::npos) << text;
    };
    read_until("Do you want color graphics? <Y/N>");
    ASSERT_EQ(::write(master, "n\r", 2), 2);
    read_until(prompt);
    ASSERT_EQ(::write(master, "c\ry\r", 4), 4);
    read_until("Returning to Test BBS");
    EXPECT_EQ(exit_within(door, 10), 0);
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(::fcntl(slave, F_GETFL), flags_before);
    ::close(slave);
    ::close(master);
}

TEST(StalledLine, ABareLineFeedIsEnterOnATelnetLine) {
    for (auto handover : {SocketDoorProcess::Handover::door32, SocketDoorProcess::Handover::raw_telnet}) {
        test::TempFolder folder;
        prepare(folder, "5", "60");
        SocketDoorProcess door(ORVDOOR_PATH, folder.path(), handover);
        door.on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("n\n");
        door.read_until(prompt);
        door.send("c\ny\n");
        door.read_until("Returning to Test BBS");
        EXPECT_EQ(door.wait_exit(), 0);
    }
}

// System calls that wrote, from the kernel's count for the process.
long write_calls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

TEST(StalledLine, AFloodOfTypingIsEchoedInBlocks) {
    test::TempFolder folder;
    prepare(folder, "5", "60");
    SocketDoorProcess door(ORVDOOR_PATH, folder.path(), SocketDoorProcess::Handover::door32);
    door.on_missing = [](const std::string& text) { ADD_FAILURE() << "never received: " << text; };
    door.read_until("Do you want color graphics? <Y/N>");
    constexpr std::size_t flood = 2 << 20;
    std::thread typist([&] { door.send(std::string(flood, 'n') + "\r"); });
    door.read_until(prompt);
    typist.join();
    long writes = write_calls(door.pid());
    // Byte by byte it took over two million; a read at a time, a few hundred.
    EXPECT_GT(writes, 0);
    EXPECT_LT(writes, 20000);
    EXPECT_NE(door.received().find(std::string(4096, 'n')), std::string::npos);  // every byte echoed
    EXPECT_EQ(door.received().find("Do you want color graphics? <Y/N>" + std::string(flood, 'n') + "\r\n"), 0u);
}

}  // namespace
}  // namespace orv::e2e
