#pragma once
// The system calls by which the file layer reads and writes, in one table
// that a test may change to make a call fail as a full or failing disk does
// (EIO, ENOSPC), the way SQLite's os_unix.c keeps its aSyscall[]. Nothing
// but tests changes it.

#include <sys/types.h>

#include <cstddef>

namespace orv::platform {

struct FileCalls {
    ssize_t (*read)(int fd, void* buffer, std::size_t count);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
};

// The table in use; the system's own calls unless a test changed them.
FileCalls& file_calls();
// The system's own calls, to put back or to call through.
const FileCalls& system_file_calls();

}  // namespace orv::platform
