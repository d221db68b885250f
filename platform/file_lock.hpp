#pragma once
// The exclusive advisory locks beside the player file.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace orv::platform {

// An exclusive advisory lock held for the lifetime of the object.
class FileLock {
public:
    // Waits for the lock, running `while_waiting` between tries (it may end
    // the call by throwing); after `limit_seconds` gives up with error 75.
    explicit FileLock(const std::string& lock_path, const std::function<void()>& while_waiting = {},
                      double limit_seconds = 30);
    // The lock if nobody holds it, else none.
    static std::unique_ptr<FileLock> try_lock(const std::string& lock_path);
    // As try_lock, for a lock file that exists only while it is held: the
    // holder removes it on release, so keys without number (one a caller)
    // leave no file behind.
    static std::unique_ptr<FileLock> try_lock_transient(const std::string& lock_path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FileLock(int fd, std::string removed_on_release) : fd_(fd), removed_on_release_(std::move(removed_on_release)) {}
    static int open_lock_file(const std::string& lock_path);
    int fd_ = -1;
    std::string removed_on_release_;
};

}  // namespace orv::platform
