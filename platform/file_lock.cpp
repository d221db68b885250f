// The locks are waited for in the kernel's queue, with a look at the call
// now and then and a limit.

#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/error.hpp"
#include "platform/ownership.hpp"

namespace orv::platform {

namespace {

extern "C" void on_lock_alarm(int) {}

// While it lives, SIGALRM interrupts a blocking call every tenth of a second,
// so a wait in the kernel's queue for a lock still looks at the call now and
// then; the earlier handler and timer come back afterwards.
class LockWaitTicks {
public:
    LockWaitTicks() {
        struct sigaction action {};
        action.sa_handler = on_lock_alarm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: flock() returns with EINTR
        ::sigaction(SIGALRM, &action, &previous_action_);
        itimerval tick{{0, 100000}, {0, 100000}};
        ::setitimer(ITIMER_REAL, &tick, &previous_timer_);
    }
    ~LockWaitTicks() {
        ::setitimer(ITIMER_REAL, &previous_timer_, nullptr);
        ::sigaction(SIGALRM, &previous_action_, nullptr);
    }
    LockWaitTicks(const LockWaitTicks&) = delete;
    LockWaitTicks& operator=(const LockWaitTicks&) = delete;

private:
    struct sigaction previous_action_ {};
    itimerval previous_timer_{};
};

}  // namespace

FileLock::FileLock(const std::string& lock_path, const std::function<void()>& while_waiting, double limit_seconds) {
    fd_ = open_lock_file(lock_path);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // Waiting in the kernel's queue hands the lock over in turn and at once,
    // which polling would not.
    auto start = std::chrono::steady_clock::now();
    try {
        LockWaitTicks ticks;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) raise_errno(errno);
            std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            if (waited.count() > limit_seconds)
                throw DoorError{err::path_file_access_error, lock_path, 0,
                                "still locked by another node after the limit"};
            if (while_waiting) while_waiting();
        }
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
}

std::unique_ptr<FileLock> FileLock::try_lock(const std::string& lock_path) {
    int fd = open_lock_file(lock_path);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int failure = errno;
        if (failure == EINTR) continue;
        ::close(fd);
        if (failure == EWOULDBLOCK) return nullptr;
        raise_errno(failure);
    }
    return std::unique_ptr<FileLock>(new FileLock(fd, {}));
}

std::unique_ptr<FileLock> FileLock::try_lock_transient(const std::string& lock_path) {
    for (;;) {
        auto lock = try_lock(lock_path);
        if (!lock) return nullptr;
        // The file may have been removed by its last holder between our open
        // and our lock: a lock on a removed file guards nothing, so try again.
        struct stat held {
        }, named{};
        if (::fstat(lock->fd_, &held) != 0) raise_errno(errno);
        if (::stat(lock_path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            lock->removed_on_release_ = lock_path;
            return lock;
        }
    }
}

int FileLock::open_lock_file(const std::string& lock_path) {
    // Read-only is enough for flock, so a lock file that another node's user
    // made under its own umask still serves every user of the group; the umask
    // alone decides its mode, as for the other files the door makes. Only a
    // regular file of that name will do: a FIFO would hold the open for good,
    // and a link could make the door create a file elsewhere.
    int fd;
    do fd = ::open(lock_path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && (errno == ELOOP || errno == ENXIO)) throw DoorError{err::path_file_access_error, lock_path, errno};
    if (fd < 0) raise_errno(errno, lock_path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw DoorError{err::path_file_access_error, lock_path, 0, "not a regular file"};
    }
    if (!give_to_folder_owner(fd, lock_path)) {
        int error = errno;
        ::close(fd);
        raise_errno(error, lock_path);
    }
    return fd;
}

FileLock::~FileLock() {
    // Removed while still held, so nobody can lock the old file after us.
    if (!removed_on_release_.empty()) ::unlink(removed_on_release_.c_str());
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace orv::platform
