#include "platform/system_log.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace orv::platform {
namespace {

constexpr int user_facility = 1 << 3, error_severity = 3;

std::string log_socket() {
    const char* named = std::getenv("ORVDOOR_SYSLOG_SOCKET");
    return named && *named ? named : "/dev/log";
}

// "Mmm dd hh:mm:ss", as syslog(3) stamps its lines.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%b %e %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string printable_ascii(std::string text) {
    // Control bytes, DEL and the C1 controls (NEL, CSI) from a file name or a
    // caller's text would act on whatever displays it.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return text;
}

void log_to_system(const std::string& message, const char* identity) {
    const std::string path = log_socket();
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    std::string line = printable_ascii(message);
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal
    // added to a temporary string in an optimised build.
    std::string datagram(1, '<');
    datagram += std::to_string(user_facility | error_severity);
    datagram += '>';
    datagram += timestamp();
    datagram += ' ';
    datagram += identity;
    datagram += '[';
    datagram += std::to_string(::getpid());
    datagram += "]: ";
    datagram += line;
    ::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
    ::close(fd);
}

}  // namespace orv::platform
