#include "platform/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "platform/error.hpp"
#include "platform/file_calls.hpp"
#include "platform/ownership.hpp"

namespace orv::platform {
namespace {

constexpr int io_retries = 5;
constexpr auto io_retry_pause = std::chrono::milliseconds(50);
constexpr unsigned char dos_end_of_file = 26;

// Runs a file operation, starting it again on a device I/O error.
template <typename Operation>
auto retrying(Operation operation) {
    for (int attempt = 1;; ++attempt) {
        try {
            return operation();
        } catch (const DoorError& failure) {
            if (failure.number != err::device_io_error || attempt >= io_retries) throw;
            std::this_thread::sleep_for(io_retry_pause);
        }
    }
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const std::string& path, int flags, mode_t mode = 0666) {  // the umask decides, as for any program
        do fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) raise_errno(errno, path);
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void close_checked() {
        int fd = fd_;
        fd_ = -1;
        if (file_calls().close(fd) != 0 && errno != EINTR) raise_errno(errno);
    }

private:
    int fd_;
};

// A file opened to be read must be a regular file: a FIFO would block, a
// device never end. Opened non-blocking, it is made blocking again here.
void require_regular(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) raise_errno(errno, path);
    if (!S_ISREG(info.st_mode)) throw DoorError{err::path_file_access_error, path, 0, "not a regular file"};
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Byte reader over a file descriptor; a DOS end-of-file mark ends the text.
class Reader {
public:
    explicit Reader(const std::string& path) : fd_(path, O_RDONLY | O_NONBLOCK) { require_regular(fd_.get(), path); }
    int next() {
        if (pos_ == len_) {
            if (done_) return -1;
            ssize_t got;
            do got = file_calls().read(fd_.get(), buffer_, sizeof buffer_);
            while (got < 0 && errno == EINTR);
            if (got < 0) raise_errno(errno);
            if (got == 0) {
                done_ = true;
                return -1;
            }
            pos_ = 0;
            len_ = static_cast<std::size_t>(got);
        }
        unsigned char c = buffer_[pos_++];
        if (c == dos_end_of_file) {
            done_ = true;
            pos_ = len_;
            return -1;
        }
        return c;
    }
    int peek() {
        int c = next();
        if (c >= 0) --pos_;
        return c;
    }

private:
    Fd fd_;
    unsigned char buffer_[4096];
    std::size_t pos_ = 0, len_ = 0;
    bool done_ = false;
};

std::string too_few(std::size_t got, std::size_t wanted, const char* what) {
    return "it ends after " + std::to_string(got) + " of the " + std::to_string(wanted) + " " + what + " read from it";
}

void append_checked(std::string& text, int c) {
    if (text.size() >= max_text_length) throw DoorError{err::out_of_string_space};
    text.push_back(static_cast<char>(c));
}

// After a CR, a following LF belongs to the same line end.
void finish_line_end(Reader& in, int c) {
    if (c == '\r' && in.peek() == '\n') in.next();
}

std::vector<std::string> read_fields_once(const std::string& path, std::size_t count) {
    Reader in(path);
    std::vector<std::string> fields;
    while (fields.size() < count) {
        int c = in.next();
        while (c == ' ') c = in.next();
        if (c < 0) throw DoorError{err::input_past_end, path, 0, too_few(fields.size(), count, "fields")};
        std::string field;
        if (c == '"') {
            for (c = in.next(); c >= 0 && c != '"'; c = in.next()) append_checked(field, c);
            // Whatever stands between the closing quote and the separator is dropped.
            while (c >= 0 && c != ',' && c != '\r' && c != '\n') c = in.next();
        } else {
            for (; c >= 0 && c != ',' && c != '\r' && c != '\n'; c = in.next()) append_checked(field, c);
        }
        finish_line_end(in, c);
        fields.push_back(std::move(field));
    }
    return fields;
}

std::vector<std::string> read_lines_once(const std::string& path, std::size_t count) {
    Reader in(path);
    std::vector<std::string> lines;
    while (lines.size() < count) {
        int c = in.next();
        if (c < 0) throw DoorError{err::input_past_end, path, 0, too_few(lines.size(), count, "lines")};
        std::string line;
        for (; c >= 0 && c != '\r' && c != '\n'; c = in.next()) append_checked(line, c);
        finish_line_end(in, c);
        lines.push_back(std::move(line));
    }
    return lines;
}

void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = file_calls().write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

constexpr std::size_t read_piece = 64 * 1024;

// Adds at most `wanted` bytes from where a descriptor stands to the end of
// `bytes`, straight into the string; how many, 0 at the file's end.
std::size_t read_more(int fd, std::string& bytes, std::size_t wanted) {
    const std::size_t had = bytes.size();
    for (;;) {
        bytes.resize(had + wanted);
        ssize_t got = file_calls().read(fd, bytes.data() + had, wanted);
        bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) raise_errno(errno);
    }
}

// At most `limit` bytes from where a descriptor stands, to its end, a large
// piece at a time: a call's read of the league's state is a few system
// calls, not one per 8 KB. `enough`, when given, is asked each time what is
// read has doubled from the first piece, and stops the reading early.
std::string read_from(int fd, std::size_t limit, const std::function<bool(std::string_view)>& enough = {}) {
    std::string bytes;
    std::size_t ask_at = read_piece;
    while (bytes.size() < limit) {
        if (enough && bytes.size() >= ask_at) {
            if (enough(bytes)) return bytes;
            ask_at = 2 * bytes.size();
        }
        if (read_more(fd, bytes, std::min(read_piece, limit - bytes.size())) == 0) break;
    }
    return bytes;
}

}  // namespace

std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::vector<std::string> read_fields(const std::string& path, std::size_t count) {
    return retrying([&] { return read_fields_once(path, count); });
}

std::vector<std::string> read_lines(const std::string& path, std::size_t count) {
    return retrying([&] { return read_lines_once(path, count); });
}

void append_line(const std::string& path, const std::string& text) {
    // Once the line is in the file, a failure after it (a network file
    // system reports at close) is raised, not tried again into a second copy.
    std::optional<DoorError> after_the_line;
    retrying([&] {
        // A FIFO in its place would hold the door for good: without a reader
        // it is refused at once, with one it is no regular file.
        Fd file(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK);
        require_regular(file.get(), path);
        if (!give_to_folder_owner(file.get(), path)) raise_errno(errno, path);
        write_all(file.get(), text + "\r\n");
        try {
            file.close_checked();
        } catch (const DoorError& failure) {
            after_the_line = failure;
        }
        return 0;
    });
    if (after_the_line) throw *after_the_line;
}

std::string read_prefix(const std::string& path, std::size_t limit) {
    return retrying([&] {
        Fd file(path, O_RDONLY | O_NONBLOCK);
        require_regular(file.get(), path);
        return read_from(file.get(), limit);
    });
}

std::string read_prefix_until(const std::string& path, std::size_t limit,
                              const std::function<bool(std::string_view)>& enough) {
    return retrying([&] {
        Fd file(path, O_RDONLY | O_NONBLOCK);
        require_regular(file.get(), path);
        return read_from(file.get(), limit, enough);
    });
}

void read_whole_lines(const std::string& path, std::size_t limit,
                      const std::function<void(std::string_view lines)>& take) {
    // Not tried again on a device error: lines were handed already.
    Fd file(path, O_RDONLY | O_NONBLOCK);
    require_regular(file.get(), path);
    std::string bytes;
    for (std::size_t total = 0; total < limit;) {
        const std::size_t got = read_more(file.get(), bytes, std::min(read_piece, limit - total));
        if (got == 0) break;
        total += got;
        // The line the piece cut waits for the next.
        const std::size_t end = bytes.rfind('\n');
        if (end == std::string::npos) continue;
        take(std::string_view(bytes).substr(0, end + 1));
        bytes.erase(0, end + 1);
    }
}

std::string read_suffix(const std::string& path, std::size_t limit, long long& offset) {
    return retrying([&] {
        Fd file(path, O_RDONLY | O_NONBLOCK);
        require_regular(file.get(), path);
        struct stat info {};
        if (::fstat(file.get(), &info) != 0) raise_errno(errno, path);
        offset = std::max<long long>(0, static_cast<long long>(info.st_size) - static_cast<long long>(limit));
        if (::lseek(file.get(), static_cast<off_t>(offset), SEEK_SET) < 0) raise_errno(errno, path);
        return read_from(file.get(), limit);
    });
}

void append_bytes(const std::string& path, const std::string& bytes) {
    Fd file(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK);
    require_regular(file.get(), path);
    write_all(file.get(), bytes);
    if (file_calls().fsync(file.get()) != 0) raise_errno(errno, path);
}

std::string read_standard_input(std::size_t limit) {
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < limit) {
        ssize_t got = file_calls().read(STDIN_FILENO, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno, "standard input");
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string read_record(const std::string& path, long number, std::size_t length) {
    if (number < 1) throw DoorError{err::bad_record_number};
    return retrying([&] {
        Fd file(path, O_RDONLY | O_NONBLOCK);
        require_regular(file.get(), path);
        std::string bytes(length, '\0');
        std::size_t have = 0;
        auto offset = static_cast<off_t>(number - 1) * static_cast<off_t>(length);
        while (have < length) {
            ssize_t got = ::pread(file.get(), bytes.data() + have, length - have, offset + static_cast<off_t>(have));
            if (got < 0) {
                if (errno == EINTR) continue;
                raise_errno(errno);
            }
            if (got == 0) break;
            have += static_cast<std::size_t>(got);
        }
        bytes.resize(have);
        return bytes;
    });
}

namespace {

// Copies everything from `offset` of one file to the end of another.
void copy_from(int from, off_t offset, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno);
        }
        if (got == 0) return;
        write_all(to, std::string(buffer, static_cast<std::size_t>(got)));
        offset += got;
    }
}

// The temporary files of one target are named after it, so that the next
// replacement can tell its own leftovers from anything else in the folder.
std::string temporary_prefix(const std::string& target) {
    auto slash = target.rfind('/');
    return "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".orvanth-";
}

// A temporary file made exclusively beside the target, removed again unless
// it was renamed into place. It is locked (flock) from its making until the
// rename, so a sweep for leftovers, which may run while another process
// writes, passes it by.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& beside) {
        for (;;) {
            std::string pattern = folder_of(beside) + "/" + temporary_prefix(beside) + "XXXXXX";
            std::vector<char> name(pattern.begin(), pattern.end());
            name.push_back('\0');
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ < 0) raise_errno(errno, folder_of(beside));
            path_ = name.data();
            // Locked on a duplicate, so the lock outlives the checked close
            // of the file and holds until the rename.
            ::flock(fd_, LOCK_EX);
            lock_fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
            // A sweep that came between the making and the lock took it: again.
            struct stat locked {};
            struct stat named {};
            if (::fstat(fd_, &locked) == 0 && ::lstat(path_.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
                locked.st_dev == named.st_dev)
                return;
            path_.clear();  // the name is gone, or another file's now
            discard();
        }
    }
    ~TemporaryFile() { discard(); }
    void discard() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        if (lock_fd_ >= 0) ::close(lock_fd_);
        fd_ = lock_fd_ = -1;
        path_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    int fd() const { return fd_; }
    void close_checked() {
        int fd = fd_;
        fd_ = -1;
        if (file_calls().close(fd) != 0 && errno != EINTR) raise_errno(errno);
    }
    void rename_to(const std::string& target) {
        if (file_calls().rename(path_.c_str(), target.c_str()) != 0) raise_errno(errno, target);
        path_.clear();
        if (lock_fd_ >= 0) ::close(lock_fd_);
        lock_fd_ = -1;
    }

private:
    int fd_ = -1, lock_fd_ = -1;
    std::string path_;
};

}  // namespace

namespace {

void replace(const std::string& path, const std::string& head, bool keep_tail, bool sweep) {
    retrying([&] {
        int old = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (old < 0 && errno != ENOENT) raise_errno(errno, path);
        struct OldFile {
            int fd;
            ~OldFile() {
                if (fd >= 0) ::close(fd);
            }
        } guard{old};
        struct stat info {};
        if (old >= 0) {
            require_regular(old, path);
            if (::fstat(old, &info) != 0) raise_errno(errno);
            // Replacing by rename would get round a file the door may not write.
            if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) raise_errno(errno, path);
            check_owner_kept(info, path);
        }
        if (sweep) remove_leftover_temporaries(path);
        TemporaryFile temporary(path);
        write_all(temporary.fd(), head);
        if (old >= 0) {
            if (keep_tail) copy_from(old, static_cast<off_t>(head.size()), temporary.fd());
            if (::fchmod(temporary.fd(), info.st_mode & 07777) != 0) raise_errno(errno);
            // The group is kept where the process may set it; the mode already
            // is. No call when it is right already: a service's system-call
            // filter may refuse chown altogether.
            struct stat made {};
            if (::fstat(temporary.fd(), &made) != 0) raise_errno(errno);
            if (made.st_gid != info.st_gid && ::fchown(temporary.fd(), static_cast<uid_t>(-1), info.st_gid) != 0 &&
                errno != EPERM)
                raise_errno(errno);
            // Root (a sysop's command) gives the file back to its owner.
            keep_owner(temporary.fd(), info);
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            if (::fchmod(temporary.fd(), 0666 & ~mask) != 0) raise_errno(errno);
            if (!give_to_folder_owner(temporary.fd(), path)) raise_errno(errno, path);
        }
        if (file_calls().fsync(temporary.fd()) != 0) raise_errno(errno);
        temporary.close_checked();
        temporary.rename_to(path);
        return 0;
    });
}

// A failure while the new contents were written names the file they were for.
void replace_naming_the_file(const std::string& path, const std::string& head, bool keep_tail, bool sweep) {
    try {
        replace(path, head, keep_tail, sweep);
    } catch (DoorError& failure) {
        if (failure.path.empty()) failure.path = path;
        throw;
    }
}

}  // namespace

void replace_file_head(const std::string& path, const std::string& head) {
    replace_naming_the_file(path, head, true, false);
}

void replace_file(const std::string& path, const std::string& bytes) {
    replace_naming_the_file(path, bytes, false, true);
}

void remove_leftover_temporaries(const std::string& target) {
    const std::string folder = folder_of(target), prefix = temporary_prefix(target);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        // One being written is locked by its writer; one nobody holds was
        // left by a replacement killed before its rename.
        int fd = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(::dirfd(listing), name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(listing);
}

void sync_folder_of(const std::string& path) {
    // Makes a rename durable; a folder that cannot be synced is no failure.
    int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::string resolved_path(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

std::string absolute_path(const std::string& path) {
    if (path.empty()) return path;
    std::string whole = path;
    if (path[0] != '/') {
        char here[4096];
        if (!::getcwd(here, sizeof here)) return path;
        whole = std::string(here) + "/" + path;
    }
    // "." parts and doubled slashes name nothing: dropped, so the path reads
    // as the sysop would write it. ".." stays, since a link may sit before it.
    std::string clean;
    for (std::size_t at = 0; at < whole.size();) {
        std::size_t next = whole.find('/', at + 1);
        std::string part = whole.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (part != "/" && part != "/.") clean += part;
        at = next == std::string::npos ? whole.size() : next;
    }
    return clean.empty() ? "/" : clean;
}

bool file_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string find_any_case(const std::string& path) {
    if (file_exists(path)) return path;
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : folder_of(path);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return path;
    std::string found = path;
    while (dirent* entry = ::readdir(dir)) {
        if (lower(entry->d_name) == lower(name)) {
            found = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

}  // namespace orv::platform
