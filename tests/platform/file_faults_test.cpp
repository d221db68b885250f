// The file layer when the disk fails under it, through its table of system
// calls: a read that fails with EIO is tried again, then is error 57; a save
// whose writes fail (EIO, a full disk) leaves Herodb as it was, whole, with
// no temporary file behind, and the caller hears the error line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>

#include "door/exits.hpp"
#include "platform/error.hpp"
#include "platform/file_calls.hpp"
#include "platform/files.hpp"
#include "player/player_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// Failures a test arms: the next `count` calls of one kind fail with `error`.
struct Faults {
    static inline int reads = 0, writes = 0, fsyncs = 0, error = 0, calls = 0;
    static ssize_t read(int fd, void* buffer, std::size_t count) {
        ++calls;
        if (reads > 0) return --reads, errno = error, -1;
        return platform::system_file_calls().read(fd, buffer, count);
    }
    static ssize_t write(int fd, const void* bytes, std::size_t count) {
        ++calls;
        if (writes > 0) {
            // A disk filling up takes part of a write, then nothing.
            if (--writes > 0 && error == ENOSPC && count > 1)
                return platform::system_file_calls().write(fd, bytes, count / 2);
            return errno = error, -1;
        }
        return platform::system_file_calls().write(fd, bytes, count);
    }
    static int fsync(int fd) {
        if (fsyncs > 0) return --fsyncs, errno = error, -1;
        return platform::system_file_calls().fsync(fd);
    }
    // A network file system reports a failed write at close, after it.
    static inline int closes = 0;
    static int close(int fd) {
        int result = platform::system_file_calls().close(fd);
        if (closes > 0) return --closes, errno = error, -1;
        return result;
    }
};

struct FileFaults : ::testing::Test {
    void SetUp() override {
        Faults::reads = Faults::writes = Faults::fsyncs = Faults::calls = 0;
        auto& calls = platform::file_calls();
        calls.read = Faults::read;
        calls.write = Faults::write;
        calls.fsync = Faults::fsync;
        calls.close = Faults::close;
        Faults::closes = 0;
    }
    void TearDown() override { platform::file_calls() = platform::system_file_calls(); }
};

bool leftovers_in(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    bool found = false;
    while (dirent* entry = ::readdir(dir)) found = found || std::string(entry->d_name).starts_with(".Herodb");
    ::closedir(dir);
    return found;
}

TEST_F(FileFaults, AReadFailingWithEioIsTriedFiveTimesThenIsError57) {
    TempFolder folder;
    folder.write("map.dat", "some cells");
    Faults::error = EIO;
    Faults::reads = 4;  // the fifth attempt reads
    EXPECT_EQ(platform::read_prefix(folder.file("map.dat"), 100), "some cells");

    Faults::reads = 5;
    Faults::calls = 0;
    try {
        platform::read_prefix(folder.file("map.dat"), 100);
        ADD_FAILURE() << "five failed reads were taken";
    } catch (const platform::DoorError& failure) {
        EXPECT_EQ(failure.number, platform::err::device_io_error);
        EXPECT_EQ(failure.system_error, EIO);
    }
    EXPECT_EQ(Faults::calls, 5);
}

// A save that fails midway, on a line: the old file whole, nothing left
// behind, the error line to the caller and in ERRORS.DOR.
TEST_F(FileFaults, ASaveThatFailsLeavesHerodbWhole) {
    struct Case {
        const char* what;
        int error, writes, fsyncs, number;
    } cases[] = {
        {"a disk that fills in the middle of the write", ENOSPC, 2, 0, 61},
        {"EIO on every write of every attempt", EIO, 5, 0, 57},
        {"EIO at the flush of every attempt", EIO, 0, 5, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.write_roster({{1, character("HERO", "JOHN SMITH", 12, 12)}});
        const std::string before = h.folder.read("Herodb");
        auto& call = h.ready_call();
        player::load_roster(call);
        call.slot = 1;
        call.player().gold = 999;
        Faults::error = c.error;
        Faults::writes = c.writes;
        Faults::fsyncs = c.fsyncs;
        std::optional<door::ExitStatus> ended;
        try {
            player::save_roster(call);
        } catch (const platform::DoorError& failure) {
            EXPECT_EQ(failure.number, c.number);
            EXPECT_EQ(failure.path, h.folder.file("Herodb"));
            ended = door::handle_error(call, failure);
        }
        EXPECT_EQ(ended, door::ExitStatus::logged_failure);
        EXPECT_EQ(h.folder.read("Herodb"), before);
        EXPECT_FALSE(leftovers_in(h.folder.path()));
        const std::string line = "Error > " + std::to_string(c.number) + " File >Orvanth";
        EXPECT_NE(h.received().find(line), std::string::npos) << h.received();
        EXPECT_TRUE(h.folder.read("ERRORS.DOR").starts_with(line));
        Faults::writes = Faults::fsyncs = 0;
    }
}

// The error line reached ERRORS.DOR, then its close failed: one line, not a
// copy for every retry of error 57.
TEST_F(FileFaults, AnErrorLineIsWrittenOnceWhenItsCloseFails) {
    Harness h;
    auto& call = h.ready_call();
    Faults::error = EIO;
    Faults::closes = 1;
    EXPECT_EQ(door::handle_error(call, platform::DoorError{platform::err::file_not_found, h.folder.file("map.dat")}),
              door::ExitStatus::logged_failure);
    const std::string log = h.folder.read("ERRORS.DOR");
    EXPECT_TRUE(log.starts_with("Error > 53 File >Orvanth")) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

}  // namespace
}  // namespace orv::test
