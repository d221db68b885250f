// Herodb on a real system: links, read-only files, modes and groups, a lock
// held by another node, files that are not regular files, and one character
// on one node at a time.

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/error.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/player_call.hpp"
#include "player/roster.hpp"
#include "rosterinit/rosterinit.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

namespace fs = std::filesystem;

// A call that has loaded the roster of `folder` and plays slot 1.
struct Loaded {
    test::ScriptedDevices devices;
    test::SettableClock clock;
    test::ReplayDice dice;
    PlayerCall call;
    explicit Loaded(const std::string& folder) : call(devices, clock, dice, folder, {}) {
        call.console = devices.open_console();
        call.line = devices.open_line("COM1", 2400, false);
        load_roster(call);
        call.slot = 1;
    }
    // Saves with a change of gold; the error number, or 0.
    int save(int gold = 77) {
        call.player().gold = static_cast<std::int16_t>(gold);
        try {
            save_roster(call);
        } catch (const platform::DoorError& failure) {
            return failure.number;
        } catch (const door::CallEnded&) {
            return -1;
        }
        return 0;
    }
};

void one_hero(test::Harness& h) { h.write_roster({{1, test::character("HERO", "JOHN SMITH", 10, 10)}}); }

TEST(RosterFiles, ALinkedTemporaryNameIsNeverFollowed) {
    test::Harness h;
    one_hero(h);
    h.folder.write("victim", "precious");
    fs::create_symlink(h.folder.file("victim"), h.folder.file("Herodb.new"));
    Loaded loaded(h.folder.path());
    EXPECT_EQ(loaded.save(), 0);
    EXPECT_EQ(h.folder.read("victim"), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(h.folder.file("Herodb"))));
    EXPECT_EQ(h.read_roster()[1].gold, 77);
    for (const auto& entry : fs::directory_iterator(h.folder.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Herodb.orvanth-")) << entry.path();
}

TEST(RosterFiles, ASaveRemovesWhatAKilledSaveLeftBehind) {
    test::Harness h;
    one_hero(h);
    h.folder.write(".Herodb.orvanth-Ab3xYz", std::string(1800, 'x'));  // a save killed before its rename
    h.folder.write(".map.dat.orvanth-Ab3xYz", "another file's");
    h.folder.write(".Herodb.orvanth-notours", "not a temporary name");
    Loaded loaded(h.folder.path());
    EXPECT_EQ(loaded.save(), 0);
    EXPECT_FALSE(h.folder.exists(".Herodb.orvanth-Ab3xYz"));
    EXPECT_TRUE(h.folder.exists(".map.dat.orvanth-Ab3xYz"));
    EXPECT_TRUE(h.folder.exists(".Herodb.orvanth-notours"));
    EXPECT_EQ(h.read_roster()[1].gold, 77);
}

// The sweep runs before the save lock is taken, so it must pass by a
// temporary that another process is writing: its writer holds it locked.
TEST(RosterFiles, TheSweepPassesByATemporaryBeingWritten) {
    test::Harness h;
    one_hero(h);
    h.folder.write(".Herodb.orvanth-Wr1t3s", "being written");
    auto writing = platform::FileLock::try_lock(h.folder.file(".Herodb.orvanth-Wr1t3s"));
    ASSERT_TRUE(writing);
    Loaded loaded(h.folder.path());
    EXPECT_EQ(loaded.save(), 0);
    EXPECT_TRUE(h.folder.exists(".Herodb.orvanth-Wr1t3s"));
    writing.reset();  // its writer was killed
    Loaded again(h.folder.path());
    EXPECT_EQ(again.save(), 0);
    EXPECT_FALSE(h.folder.exists(".Herodb.orvanth-Wr1t3s"));
}

TEST(RosterFiles, ALinkedHerodbStaysSharedWithItsLockBesideTheFile) {
    test::Harness h;  // its folder is node 1's and holds the real file
    one_hero(h);
    test::TempFolder node2;
    fs::create_symlink(h.folder.file("Herodb"), node2.file("Herodb"));
    Loaded loaded(node2.path());
    EXPECT_EQ(loaded.save(), 0);
    EXPECT_TRUE(fs::is_symlink(node2.file("Herodb")));
    EXPECT_EQ(h.read_roster()[1].gold, 77);
    EXPECT_TRUE(h.folder.exists("Herodb.lock"));
    EXPECT_FALSE(node2.exists("Herodb.lock"));
    rosterinit::initialise_roster(node2.file("Herodb"));
    EXPECT_TRUE(fs::is_symlink(node2.file("Herodb")));
    EXPECT_TRUE(h.read_roster()[1].is_free());
}

TEST(RosterFiles, ModeAndGroupAreKept) {
    test::Harness h;
    one_hero(h);
    ::chmod(h.folder.file("Herodb").c_str(), 0660);
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        group = 100;  // any group other than root's own
        ASSERT_EQ(::chown(h.folder.file("Herodb").c_str(), 0, group), 0);
    }
    Loaded loaded(h.folder.path());
    EXPECT_EQ(loaded.save(), 0);
    struct stat info {};
    ASSERT_EQ(::stat(h.folder.file("Herodb").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(info.st_gid, group);
}

// Runs `check` as an ordinary user (root writes any file), in a child process
// when the test runs as root; the child's result.
bool as_ordinary_user(const std::string& folder, const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    pid_t child = ::fork();
    if (child == 0) {
        bool ok = ::chmod(folder.c_str(), 0777) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(RosterFiles, AFileTheDoorMayNotWriteIsRefusedWithError70) {
    test::Harness h;
    one_hero(h);
    ::chmod(h.folder.file("Herodb").c_str(), 0444);
    std::string before = h.folder.read("Herodb");
    EXPECT_TRUE(as_ordinary_user(h.folder.path(), [&] {
        Loaded loaded(h.folder.path());
        if (loaded.save() != platform::err::permission_denied) return false;
        try {
            rosterinit::initialise_roster(h.folder.file("Herodb"));
        } catch (const platform::DoorError& failure) {
            return failure.number == platform::err::permission_denied;
        }
        return false;
    }));
    EXPECT_EQ(h.folder.read("Herodb"), before);
}

// The files the door makes (the error log, the lock files) take their mode
// from the umask alone, so a group's umask of 002 lets every node write the log.
TEST(RosterFiles, FilesTheDoorMakesFollowTheUmask) {
    test::TempFolder folder;
    mode_t before = ::umask(002);
    platform::append_line(folder.file("ERRORS.DOR"), "entry");
    { platform::FileLock lock(folder.file("Herodb.lock")); }
    ::umask(before);
    for (const char* name : {"ERRORS.DOR", "Herodb.lock"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.file(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0664u) << name;
    }
}

// Nodes that run as different users of one group: the lock files another
// node made under its own umask (0644) still serve, since a lock needs no
// write access to its file.
TEST(RosterFiles, LockFilesAnotherUserMadeStillServe) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    test::Harness h;
    one_hero(h);
    const gid_t group = 100;
    ASSERT_EQ(::chown(h.folder.path().c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(h.folder.path().c_str(), 0770), 0);
    ASSERT_EQ(::chown(h.folder.file("Herodb").c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(h.folder.file("Herodb").c_str(), 0660), 0);
    for (const char* name : {"Herodb.lock", "Herodb.slot1"}) {
        h.folder.write(name, "");
        ASSERT_EQ(::chmod(h.folder.file(name).c_str(), 0644), 0);
    }
    pid_t child = ::fork();
    if (child == 0) {
        bool ok = ::setgid(group) == 0 && ::setuid(65534) == 0;
        ok = ok && platform::FileLock::try_lock(h.folder.file("Herodb.slot1")) != nullptr;
        ok = ok && Loaded(h.folder.path()).save(55) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(h.read_roster()[1].gold, 55);
}

TEST(RosterFiles, AHeldLockEndsTheCallOnAHangUpAndGivesUpAfterItsLimit) {
    test::Harness h;
    one_hero(h);
    std::string before = h.folder.read("Herodb");
    platform::FileLock other_node(h.folder.file("Herodb.lock"));
    Loaded loaded(h.folder.path());
    loaded.devices.line.carrier = false;
    EXPECT_EQ(loaded.save(), -1);  // carrier lost: the call ends, nothing saved
    EXPECT_EQ(h.folder.read("Herodb"), before);

    try {
        platform::FileLock waited(h.folder.file("Herodb.lock"), {}, 0.05);
        ADD_FAILURE() << "the lock was taken";
    } catch (const platform::DoorError& failure) {
        EXPECT_EQ(failure.number, platform::err::path_file_access_error);
    }
}

TEST(RosterFiles, OnlyRegularFilesAreRead) {
    test::Harness h;
    ASSERT_EQ(::mkfifo(h.folder.file("fifo").c_str(), 0644), 0);
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { platform::read_prefix(h.folder.file("fifo"), 10); },
             [&] { platform::read_lines(h.folder.file("fifo"), 1); },
             [&] { platform::read_record(h.folder.file("fifo"), 1, 20); },
             [&] { platform::read_prefix("/dev/zero", 10); },
         }) {
        try {
            read();
            ADD_FAILURE() << "read a file that is not a regular file";
        } catch (const platform::DoorError& failure) {
            EXPECT_EQ(failure.number, platform::err::path_file_access_error);
        }
    }
    // A FIFO as DOOR.DEF: the call ends at once through the error handler.
    ::unlink(h.folder.file("DOOR.DEF").c_str());
    ASSERT_EQ(::mkfifo(h.folder.file("DOOR.DEF").c_str(), 0644), 0);
    EXPECT_EQ(h.start(), door::ExitStatus::logged_failure);
    EXPECT_NE(h.folder.read("ERRORS.DOR").find("Error > 75"), std::string::npos);
}

TEST(RosterFiles, TheTailIsCopiedOverNotRead) {
    test::Harness h;
    one_hero(h);
    std::string tail(3 << 20, 'T');  // more than any buffer of the save
    tail[12345] = 'x';
    h.folder.write("Herodb", h.folder.read("Herodb") + tail);
    Loaded loaded(h.folder.path());
    EXPECT_EQ(loaded.save(), 0);
    EXPECT_EQ(h.folder.read("Herodb").substr(1800), tail);
}

}  // namespace
}  // namespace orv::player
