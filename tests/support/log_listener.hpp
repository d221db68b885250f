#pragma once
// A stand-in for the system's log socket, named to the programs by
// ORVDOOR_SYSLOG_SOCKET for as long as it lives.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orv::test {

class LogListener {
public:
    explicit LogListener(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::setenv("ORVDOOR_SYSLOG_SOCKET", path.c_str(), 1);
    }
    ~LogListener() {
        ::unsetenv("ORVDOOR_SYSLOG_SOCKET");
        ::close(fd_);
    }
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;
    std::vector<std::string> lines() {
        std::vector<std::string> got;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            got.emplace_back(buffer, static_cast<std::size_t>(n));
        return got;
    }
    // Every line so far as one text, for finding a part of one.
    std::string all() {
        std::string text;
        for (const auto& line : lines()) text += line + "\n";
        return text;
    }

private:
    int fd_ = -1;
};

}  // namespace orv::test
