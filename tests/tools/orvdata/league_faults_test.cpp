// The league's commands in-process, at a time the test sets, on a disk
// whose calls fail one at a time (a full disk, an I/O error): whatever call
// fails, the state is the old one or the new one, whole, the run says so
// with status 1 when its work was not saved, and the next run finishes it,
// to the same state and hall.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "league/league_state.hpp"
#include "platform/file_calls.hpp"
#include "tests/support/harness.hpp"
#include "tools/orvdata/door_folder.hpp"
#include "tools/orvdata/league_run.hpp"
#include "tools/orvdata/league_setup.hpp"
#include "tools/orvdata/league_status.hpp"
#include "tools/orvdata/tool_clock.hpp"

namespace orv::orvdata {
namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one call of a kind that fails: the `at`-th from when it was armed.
struct Fault {
    enum class Call { write, fsync, rename, close, unlink, mkdir } call = Call::write;
    int error = EIO;
    int at = 0;
    static inline int seen = 0;
    static inline Fault* armed = nullptr;

    static bool strikes(Call call) {
        if (!armed || armed->call != call) return false;
        return ++seen == armed->at;
    }
    static ssize_t write(int fd, const void* bytes, std::size_t count) {
        if (strikes(Call::write)) return errno = armed->error, -1;
        return platform::system_file_calls().write(fd, bytes, count);
    }
    static int fsync(int fd) {
        if (strikes(Call::fsync)) return errno = armed->error, -1;
        return platform::system_file_calls().fsync(fd);
    }
    static int rename(const char* from, const char* to) {
        if (strikes(Call::rename)) return errno = armed->error, -1;
        return platform::system_file_calls().rename(from, to);
    }
    static int close(int fd) {
        const int result = platform::system_file_calls().close(fd);
        if (strikes(Call::close)) return errno = armed->error, -1;
        return result;
    }
    static int unlink(const char* path) {
        if (strikes(Call::unlink)) return errno = armed->error, -1;
        return platform::system_file_calls().unlink(path);
    }
    static int mkdir(const char* path, mode_t mode) {
        if (strikes(Call::mkdir)) return errno = armed->error, -1;
        return platform::system_file_calls().mkdir(path, mode);
    }
    void arm() {
        seen = 0;
        armed = this;
    }
    static void disarm() { armed = nullptr; }
};

struct LeagueFaults : ::testing::Test {
    test::TempFolder top;
    test::SettableClock clock;
    std::string a, b, spool_a, spool_b;

    void SetUp() override {
        auto& calls = platform::file_calls();
        calls.write = Fault::write;
        calls.fsync = Fault::fsync;
        calls.rename = Fault::rename;
        calls.close = Fault::close;
        calls.unlink = Fault::unlink;
        calls.mkdir = Fault::mkdir;
        clock.now = {2027, 1, 3, 12, 0, 0};
        set_tool_clock(&clock);
        a = top.file("a"), b = top.file("b"), spool_a = top.file("spool-a"), spool_b = top.file("spool-b");
        for (const auto& folder : {a, b, spool_a, spool_b}) fs::create_directories(folder);
        top.write("a/Herodb", test::roster_bytes({{1, test::character("ARTHUR", "JOHN SMITH", 20, 20)}}));
        top.write("b/Herodb", test::roster_bytes({{1, test::character("BEDIVERE", "ANN LEE", 30, 30)}}));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_EQ(league_keygen(a), 0);
        ASSERT_EQ(league_keygen(b), 0);
        ASSERT_EQ(league_new({a, "Test League", "S1", "101", "2:5020/101", "Board A"}), 0);
        ASSERT_EQ(league_admit(a, "102", "2:5020/102", "Board B", key(b)), 0);
        ASSERT_EQ(league_join(b, a + "/league/league.lst", key(a), "102"), 0);
        link(a, spool_a, "102", "2:5020/102");
        link(b, spool_b, "101", "2:5020/101");
        ASSERT_EQ(run_league(a), 0);
        deliver();
        testing::internal::GetCapturedStdout();
        said = testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        Fault::disarm();
        platform::file_calls() = platform::system_file_calls();
        set_tool_clock(nullptr);
    }

    std::string said;
    std::string key(const std::string& folder) {
        std::string text = read_text(folder + "/league/board.pub");
        return text.substr(0, text.find('\n'));
    }
    void link(const std::string& folder, const std::string& spool, const std::string& code,
              const std::string& address) {
        const std::string passwords = spool + "/passwords";
        std::ofstream(passwords) << address << " secret\n";
        ::chmod(passwords.c_str(), 0640);
        ASSERT_EQ(league_link({folder, code, address, "127.0.0.1:24554", passwords, spool}), 0);
    }
    // What binkd does: A's outbox for B into B's inbox from A.
    void deliver() {
        for (const auto& entry : fs::directory_iterator(spool_a + "/102/out"))
            fs::rename(entry.path(), spool_b + "/101/in/" + entry.path().filename().string());
    }
    // Everything both boards and their spools hold, to put back before each try.
    void keep(const std::string& where) { fs::copy(top.path() + "/.", where, fs::copy_options::recursive); }
    void put_back(const std::string& from) {
        for (const auto& entry : fs::directory_iterator(top.path()))
            if (entry.path().filename() != ".kept") fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy(entry.path(), top.path() + "/" + entry.path().filename().string(), fs::copy_options::recursive);
    }
    int run_b() {
        testing::internal::CaptureStderr();
        int status = run_league(b);
        said = testing::internal::GetCapturedStderr();
        return status;
    }
};

TEST_F(LeagueFaults, ARunLeavesTheOldOrTheNewStateWhateverCallFails) {
    const std::string kept = top.file(".kept");
    fs::create_directories(kept);
    for (const auto& entry : fs::directory_iterator(top.path()))
        if (entry.path().filename() != ".kept")
            fs::copy(entry.path(), kept + "/" + entry.path().filename().string(), fs::copy_options::recursive);
    const std::string state = b + "/league/state";
    const std::string before = read_text(state);
    ASSERT_EQ(run_b(), 0) << said;
    const std::string after = read_text(state), hall = read_text(b + "/league/hall.txt");
    ASSERT_NE(after, before);
    ASSERT_NE(hall.find("ARTHUR"), std::string::npos) << hall;

    using Call = Fault::Call;
    struct Kind {
        Call call;
        int error;
        const char* what;
    } kinds[] = {
        {Call::write, ENOSPC, "write ENOSPC"}, {Call::write, EIO, "write EIO"}, {Call::fsync, EIO, "fsync EIO"},
        {Call::rename, EIO, "rename EIO"},     {Call::close, EIO, "close EIO"}, {Call::unlink, EIO, "unlink EIO"},
        {Call::mkdir, ENOSPC, "mkdir ENOSPC"},
    };
    int struck = 0;
    for (const auto& kind : kinds) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(std::string(kind.what) + " at call " + std::to_string(at));
            put_back(kept);
            Fault fault{kind.call, kind.error, at};
            fault.arm();
            const int status = run_b();
            const bool hit = Fault::seen >= at;
            Fault::disarm();
            // The state is whole: the old one or the new one, which the run
            // saves once, at its end.
            const std::string now = read_text(state);
            EXPECT_TRUE(now == before || now == after) << said;
            league::LeagueState read;
            std::string problem;
            EXPECT_TRUE(league::read_state(now, read, problem)) << problem;
            if (now == before && hit && kind.call != Call::unlink) {
                EXPECT_EQ(status, 1) << said;
            }
            // The next run finishes what this one left.
            EXPECT_EQ(run_b(), 0) << said;
            EXPECT_EQ(read_text(state), after);
            EXPECT_EQ(read_text(b + "/league/hall.txt"), hall);
            if (!hit) break;
            ++struck;
        }
    }
    EXPECT_GT(struck, 10);
}

// Status tells ages by the clock it is given, not the machine's.
TEST_F(LeagueFaults, StatusTellsAgesByTheClockItIsGiven) {
    ASSERT_EQ(run_b(), 0) << said;
    clock.now = {2027, 1, 3, 15, 0, 0};
    testing::internal::CaptureStdout();
    EXPECT_EQ(league_status(b), 0);
    const std::string status = testing::internal::GetCapturedStdout();
    EXPECT_NE(status.find("3 hours ago"), std::string::npos) << status;
}

// A set-up that cannot write says so and leaves no DOOR.DEF and nothing
// half-written behind; one that can makes the whole folder.
TEST_F(LeagueFaults, SetupLeavesNothingOrAWholeFolder) {
    const std::string folder = top.file("door");
    for (int at = 1;; ++at) {
        SCOPED_TRACE("write ENOSPC at call " + std::to_string(at));
        fs::remove_all(folder);
        SetupRequest request;
        request.folder = folder;
        request.data_folder = SAMPLE_BUILT;
        Fault fault{Fault::Call::write, ENOSPC, at};
        fault.arm();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = set_up_door_folder(request);
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        const bool hit = Fault::seen >= at;
        Fault::disarm();
        if (!hit) {
            EXPECT_EQ(status, 0) << err;
            break;
        }
        EXPECT_EQ(status, 1) << err;
        EXPECT_FALSE(fs::exists(folder + "/DOOR.DEF")) << err;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_EQ(entry.path().filename().string().find(".setup-new."), std::string::npos) << entry.path();
            }
        }
    }
    EXPECT_EQ(read_text(folder + "/DOOR.DEF").substr(0, 7), "Local\r\n");
}

}  // namespace
}  // namespace orv::orvdata
