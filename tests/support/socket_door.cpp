#include "tests/support/socket_door.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace orv::test {

std::string door32_for_socket(const std::string& login) {
    return "2\r\n" + std::to_string(handed_socket_fd) + "\r\n38400\r\nTest BBS\r\n3\r\nJohn Q Smith\r\n" + login +
           "\r\n20\r\n45\r\n1\r\n4\r\n";
}

namespace {

void shrink_buffers(int fd, int bytes) {
    if (bytes <= 0) return;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

}  // namespace

SocketDoorProcess::SocketDoorProcess(const std::string& program, const std::string& folder, Handover handover,
                                     int buffer_bytes) {
    start(program, folder, handover, buffer_bytes,
          handover == Handover::door32 ? std::vector<std::string>{"/D=door32.sys"} : std::vector<std::string>{"1"});
}

SocketDoorProcess::SocketDoorProcess(const std::string& program, const std::string& folder, Handover handover,
                                     const std::vector<std::string>& arguments) {
    start(program, folder, handover, 0, arguments);
}

void SocketDoorProcess::start(const std::string& program, const std::string& folder, Handover handover,
                              int buffer_bytes, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>("orvdoor")};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int accepted = -1;
    if (handover == Handover::stdio) {
        int pair[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
        client_ = pair[0];
        accepted = pair[1];
    } else {
        int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        shrink_buffers(client_, buffer_bytes);
        ::connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
    }
    shrink_buffers(client_, buffer_bytes);
    shrink_buffers(accepted, buffer_bytes);
    handed_ = ::fcntl(accepted, F_DUPFD_CLOEXEC, 10);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setsid();  // no terminal: the console is headless
        int null = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) ::dup2(null, fd);
        if (::chdir(folder.c_str()) != 0) ::_exit(99);
        if (handover != Handover::door32) {
            ::dup2(accepted, 0);
            ::dup2(accepted, 1);
            ::setenv("ORVDOOR_COM1", handover == Handover::stdio ? "stdio" : "telnet", 1);
            ::execv(program.c_str(), argv.data());
            ::_exit(98);
        }
        if (accepted != handed_socket_fd) ::dup2(accepted, handed_socket_fd);
        ::fcntl(handed_socket_fd, F_SETFD, 0);  // inherited across exec
        ::execv(program.c_str(), argv.data());
        ::_exit(98);
    }
    ::close(accepted);
}

SocketDoorProcess::~SocketDoorProcess() {
    if (client_ >= 0) ::close(client_);
    if (handed_ >= 0) ::close(handed_);
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void SocketDoorProcess::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(client_, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

const std::string& SocketDoorProcess::read_until(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{client_, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t got = ::read(client_, buffer, sizeof buffer);
        if (got <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
    if (received_.find(text) == std::string::npos && on_missing) on_missing(text);
    return received_;
}

void SocketDoorProcess::send_without_waiting(const std::string& bytes) {
    ssize_t ignored = ::send(client_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    (void)ignored;
}

void SocketDoorProcess::hang_up() {
    ::close(client_);
    client_ = -1;
}

int SocketDoorProcess::wait_exit() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SocketDoorProcess::wait_exit_within(double seconds) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < give_up) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    return -2;
}

}  // namespace orv::test
