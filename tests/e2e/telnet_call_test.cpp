// A call on a real loopback socket, handed to the door as a host does: the
// socket inherited, its number in a DOOR32.SYS named on the command line,
// and a client that speaks telnet.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

constexpr int handed_fd = 5;

class SocketCall {
public:
    explicit SocketCall(const std::string& folder) {
        int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener, 1), 0);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();  // no terminal: the console is headless
            int null = ::open("/dev/null", O_RDWR);
            for (int fd : {0, 1, 2}) ::dup2(null, fd);
            if (accepted != handed_fd) ::dup2(accepted, handed_fd);  // dup2 clears close-on-exec
            ::fcntl(handed_fd, F_SETFD, 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(99);
            ::execl(ORVDOOR_PATH, "orvdoor", "/D=door32.sys", static_cast<char*>(nullptr));
            ::_exit(98);
        }
        ::close(accepted);
    }
    ~SocketCall() {
        if (client_ >= 0) ::close(client_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void send(const std::string& bytes) { EXPECT_EQ(::write(client_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    const std::string& read_until(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{client_, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t got = ::read(client_, buffer, sizeof buffer);
            if (got <= 0) break;
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        if (received_.find(text) == std::string::npos) ADD_FAILURE() << "never received: " << text;
        return received_;
    }
    void hang_up() {
        ::close(client_);
        client_ = -1;
    }
    int wait_exit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& received() const { return received_; }

private:
    int client_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string received_;
};

const std::string IAC = "\xff", DO = "\xfd", DONT = "\xfe", WILL = "\xfb", ECHO = "\x01", NAWS = "\x1f";

void prepare(const test::TempFolder& folder) {
    prepare_remote_folder(folder.path());
    folder.write("DOOR32.SYS", "2\r\n" + std::to_string(handed_fd) +
                                   "\r\n38400\r\nTest BBS\r\n3\r\nJohn Smith\r\njsmith\r\n20\r\n45\r\n1\r\n4\r\n");
}

TEST(TelnetCall, AClientPlaysFromTheColourQuestionToCamp) {
    test::TempFolder folder;
    prepare(folder);
    SocketCall call(folder.path());
    call.read_until("Do you want color graphics? <Y/N>");
    call.send(IAC + DO + ECHO + IAC + WILL + NAWS + std::string("n\r\0", 3));
    call.read_until("By what shalt thou be known? ");
    call.send("Sir\x7fR" + IAC + IAC + "obin\r\n");
    call.read_until("Which shall it be (H/D/E/O)? ");
    call.send(std::string("h\r\0q\r\0", 6));
    call.read_until("Command <?CEFHLMQSTV> ");
    call.send("c\r\ny\r\n");
    call.read_until("Returning to Test BBS");
    EXPECT_EQ(call.wait_exit(), 0);
    const std::string& text = call.received();
    // The answers to the client's requests, then the echo of its reply.
    EXPECT_TRUE(text.starts_with("Do you want color graphics? <Y/N>" + IAC + WILL + ECHO + IAC + DONT + NAWS + "n\r\n"));
    EXPECT_NE(text.find("By what shalt thou be known? Sir\b \bRobin\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n\r\nWhich"), std::string::npos);  // the LF after CR is no empty reply
    auto roster = player::read_roster_file(folder.file("Herodb")).slots;
    EXPECT_EQ(roster[1].name.substr(0, 8), "SIROBIN ");
    EXPECT_EQ(roster[1].owner_name.substr(0, 11), "John Smith ");
}

TEST(TelnetCall, TheClientClosingIsCarrierLoss) {
    test::TempFolder folder;
    prepare(folder);
    std::string before = folder.read("Herodb");
    SocketCall call(folder.path());
    call.read_until("Do you want color graphics? <Y/N>");
    call.send("n\r");
    call.read_until("By what shalt thou be known? ");
    call.hang_up();
    EXPECT_EQ(call.wait_exit(), 3);
    EXPECT_EQ(folder.read("Herodb"), before);
}

}  // namespace
}  // namespace orv::e2e
