#include "platform/folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_calls.hpp"
#include "platform/ownership.hpp"

namespace orv::platform {

bool make_folder(const std::string& path, bool parents, std::string& why) {
    if (parents) {
        for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
            std::string part = path.substr(0, at);
            if (file_calls().mkdir(part.c_str(), 0755) == 0 ? !give_path_to_folder_owner(part) : errno != EEXIST) {
                why = std::strerror(errno);
                return false;
            }
        }
    }
    if (file_calls().mkdir(path.c_str(), 0755) == 0) {
        if (give_path_to_folder_owner(path)) return true;
    } else if (errno == EEXIST && is_folder(path)) {
        return true;
    }
    why = std::strerror(errno);
    return false;
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool names_anything(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::string own_program(const std::string& fallback) {
    char buffer[4096];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : fallback;
}

long process_number() { return static_cast<long>(::getpid()); }

}  // namespace orv::platform
