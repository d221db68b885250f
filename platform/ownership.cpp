#include "platform/ownership.hpp"

#include <unistd.h>

#include "platform/error.hpp"
#include "platform/files.hpp"

namespace orv::platform {
namespace {

std::string& command_that_keeps_owners() {
    static std::string command;
    return command;
}

// No call when nothing would change: a service's system-call filter may
// refuse chown altogether.
bool needs_change(int fd, uid_t uid, gid_t gid) {
    struct stat made {};
    return ::geteuid() == 0 && ::fstat(fd, &made) == 0 && (made.st_uid != uid || made.st_gid != gid);
}

}  // namespace

bool give_to_folder_owner(int fd, const std::string& path) {
    struct stat owner {};
    if (::geteuid() != 0 || ::stat(folder_of(path).c_str(), &owner) != 0) return true;
    return !needs_change(fd, owner.st_uid, owner.st_gid) || ::fchown(fd, owner.st_uid, owner.st_gid) == 0;
}

bool give_path_to_folder_owner(const std::string& path) {
    struct stat owner {
    }, made{};
    if (::geteuid() != 0 || ::stat(folder_of(path).c_str(), &owner) != 0 || ::lstat(path.c_str(), &made) != 0)
        return true;
    return (made.st_uid == owner.st_uid && made.st_gid == owner.st_gid) ||
           ::lchown(path.c_str(), owner.st_uid, owner.st_gid) == 0;
}

void keep_owner(int fd, const struct stat& was) {
    if (needs_change(fd, was.st_uid, was.st_gid) && ::fchown(fd, was.st_uid, was.st_gid) != 0) raise_errno(errno);
}

void refuse_to_change_owners(const std::string& command_that_works) {
    command_that_keeps_owners() = command_that_works;
}

void check_owner_kept(const struct stat& was, const std::string& path) {
    const std::string& command = command_that_keeps_owners();
    if (command.empty() || ::geteuid() == 0 || was.st_uid == ::geteuid()) return;
    throw DoorError{err::permission_denied, path, 0,
                    "belongs to user " + std::to_string(was.st_uid) +
                        ", and writing it as this user would take it from its owner; run the command as its owner (" +
                        command + ")"};
}

}  // namespace orv::platform
