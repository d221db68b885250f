#include "platform/box_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_calls.hpp"
#include "platform/ownership.hpp"

namespace orv::platform {
namespace {

bool failed(std::string& why, int error = errno) {
    why = std::strerror(error);
    return false;
}

}  // namespace

bool folder_names(const std::string& path, std::vector<std::string>& names, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            why = "it is a link or a file, not a folder";
            return false;
        }
        return failed(why);
    }
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        file_calls().close(fd);
        return failed(why);
    }
    names.clear();
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return true;
}

bool read_box_file(const std::string& path, std::size_t limit, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            why = "it is a link, not a file";
            return false;
        }
        return failed(why);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file_calls().close(fd);
        why = "it is not a regular file";
        return false;
    }
    out.clear();
    char buffer[8192];
    while (out.size() < limit) {
        ssize_t got = file_calls().read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            file_calls().close(fd);
            return failed(why, error);
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    file_calls().close(fd);
    return true;
}

bool move_entry(const std::string& from, const std::string& to, std::string& why, int* error) {
    if (file_calls().rename(from.c_str(), to.c_str()) == 0) return true;
    if (error) *error = errno;
    return failed(why);
}

bool remove_entry(const std::string& path, std::string& why) {
    return file_calls().unlink(path.c_str()) == 0 || errno == ENOENT || failed(why);
}

bool make_shared_folder(const std::string& path, const std::string& group_from, std::string& why) {
    struct stat spool {};
    if (::stat(group_from.c_str(), &spool) != 0) return failed(why);
    // Made without the set-group-ID bit, which a service's filter refuses:
    // in a spool that has it, a new folder inherits it.
    if (file_calls().mkdir(path.c_str(), 0775) != 0 && errno != EEXIST) return failed(why);
    struct stat made {};
    if (::lstat(path.c_str(), &made) != 0) return failed(why);
    if (!S_ISDIR(made.st_mode)) {
        why = "it exists and is not a folder";
        return false;
    }
    if (made.st_gid != spool.st_gid && ::chown(path.c_str(), static_cast<uid_t>(-1), spool.st_gid) != 0)
        return failed(why);
    // mkdir's mode is cut by the umask; the group must keep its write. One
    // that is so already (the spool, another user's) is left as it is.
    if ((made.st_mode & 02070) == 02070) return true;
    return ::chmod(path.c_str(), 02775) == 0 || failed(why);
}

bool create_private_file(const std::string& path, const std::string& bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failed(why);
    if (!give_to_folder_owner(fd, path)) {
        int error = errno;
        file_calls().close(fd);
        file_calls().unlink(path.c_str());
        return failed(why, error);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = file_calls().write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            int error = errno;
            file_calls().close(fd);
            file_calls().unlink(path.c_str());
            return failed(why, error);
        }
        written += static_cast<std::size_t>(put);
    }
    if (file_calls().fsync(fd) != 0 || file_calls().close(fd) != 0) {
        int error = errno;
        file_calls().unlink(path.c_str());
        return failed(why, error);
    }
    return true;
}

bool entry_mode(const std::string& path, mode_t& mode, std::string& why) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return failed(why);
    mode = info.st_mode;
    return true;
}

bool entry_facts(const std::string& path, EntryFacts& facts, std::string& why) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return failed(why);
    facts.mode = info.st_mode;
    facts.owner = info.st_uid;
    facts.size = static_cast<long long>(info.st_size);
    facts.modified = static_cast<long long>(info.st_mtime);
    return true;
}

bool is_regular_file(mode_t mode) { return S_ISREG(mode) && !S_ISLNK(mode); }
bool others_may_write(mode_t mode) { return (mode & S_IWOTH) != 0; }
bool others_may_read(mode_t mode) { return (mode & S_IROTH) != 0; }
bool shared_beyond_owner(mode_t mode) { return (mode & (S_IRWXG | S_IRWXO)) != 0; }

}  // namespace orv::platform
