#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/error.hpp"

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
    Fd(const std::string& path, int flags, mode_t mode = 0644) {
        do fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) raise_errno(errno);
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
        if (::close(fd) != 0 && errno != EINTR) raise_errno(errno);
    }

private:
    int fd_;
};

// Byte reader over a file descriptor; a DOS end-of-file mark ends the text.
class Reader {
public:
    explicit Reader(const std::string& path) : fd_(path, O_RDONLY) {}
    int next() {
        if (pos_ == len_) {
            if (done_) return -1;
            ssize_t got;
            do got = ::read(fd_.get(), buffer_, sizeof buffer_);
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
        if (c < 0) throw DoorError{err::input_past_end};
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
        if (c < 0) throw DoorError{err::input_past_end};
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
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

std::string folder_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::vector<std::string> read_fields(const std::string& path, std::size_t count) {
    return retrying([&] { return read_fields_once(path, count); });
}

std::vector<std::string> read_lines(const std::string& path, std::size_t count) {
    return retrying([&] { return read_lines_once(path, count); });
}

void append_line(const std::string& path, const std::string& text) {
    retrying([&] {
        Fd file(path, O_WRONLY | O_APPEND | O_CREAT);
        write_all(file.get(), text + "\r\n");
        file.close_checked();
        return 0;
    });
}

std::string read_prefix(const std::string& path, std::size_t limit) {
    return retrying([&] {
        Fd file(path, O_RDONLY);
        std::string bytes;
        char buffer[8192];
        while (bytes.size() < limit) {
            std::size_t want = std::min(sizeof buffer, limit - bytes.size());
            ssize_t got = ::read(file.get(), buffer, want);
            if (got < 0) {
                if (errno == EINTR) continue;
                raise_errno(errno);
            }
            if (got == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    });
}

std::string read_record(const std::string& path, long number, std::size_t length) {
    if (number < 1) throw DoorError{err::bad_record_number};
    return retrying([&] {
        Fd file(path, O_RDONLY);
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

void replace_file(const std::string& path, const std::string& bytes) {
    retrying([&] {
        const std::string temporary = path + ".new";
        {
            struct stat old {};
            mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
            Fd file(temporary, O_WRONLY | O_CREAT | O_TRUNC, mode);
            write_all(file.get(), bytes);
            if (::fsync(file.get()) != 0) raise_errno(errno);
            file.close_checked();
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) raise_errno(errno);
        // Make the rename itself durable; a folder that cannot be synced is no failure.
        int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return 0;
    });
}

bool file_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

FileLock::FileLock(const std::string& lock_path) {
    do fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) raise_errno(errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int failure = errno;
        ::close(fd_);
        raise_errno(failure);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace orv::platform
