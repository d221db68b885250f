// The sysop's care of the player file while nodes play: removing one
// character, pruning those nobody has played for long, and the Great Hall as a
// web page; none of it loses a node's save or frees a character being played.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/file_lock.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

const std::string prompt = "Command <?CEFHLMQSTV> ";

// Today's month and day as the player file keeps them, "mm-dd-yy".
// A last entry as the player file keeps it, `days` before today: month and
// day, and no year.
std::string days_ago(int days) {
    std::time_t then = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
    std::tm local{};
    ::localtime_r(&then, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-20", (local.tm_mon + 1) % 100, local.tm_mday % 100);
    return text;
}

std::string today() { return days_ago(0); }

// Long enough ago to be idle past 30 days in any month of the year.
const std::string long_ago = days_ago(60);

struct RosterCare : ::testing::Test {
    test::TempFolder folder;
    void SetUp() override {
        prepare_remote_folder(folder.path());  // the drop file's caller is JOHN SMITH
        auto mine = test::character("HERO", "JOHN SMITH", 16, 25);
        mine.last_date = today();
        auto other = test::character("IDLER", "JANE DOE", 30, 30);
        other.last_date = today();
        folder.write("Herodb", test::roster_bytes({{1, mine}, {2, other}}));
    }
    player::Roster roster() const { return player::read_roster_file(folder.file("Herodb")).slots; }
    // Runs once: what it said and its exit status.
    int orvdata(const std::string& words, std::string* said = nullptr) {
        std::string got =
            output_of("cd '" + folder.path() + "' && '" ORVDATA_PATH "' " + words + " 2>&1; echo \"#$?\"");
        auto mark = got.rfind('#');
        if (said) *said = got.substr(0, mark);
        return std::stoi(got.substr(mark + 1));
    }
    static void enter(DoorProcess& door) {
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("n\r");
        door.read_until(prompt);
    }
};

TEST_F(RosterCare, RemoveFreesOneSlotAndNeverOneBeingPlayed) {
    DoorProcess door(folder.path(), {"1"});
    enter(door);
    const std::string before = folder.read("Herodb");
    std::string said;
    EXPECT_EQ(orvdata("remove Herodb HERO", &said), 1);
    EXPECT_NE(said.find("HERO (slot 1) is being played on a node"), std::string::npos) << said;
    EXPECT_EQ(folder.read("Herodb"), before);

    // Another character goes while the node plays, and stays gone after its save.
    EXPECT_EQ(orvdata("remove Herodb idler", &said), 0);
    EXPECT_NE(said.find("freed slot 2, IDLER"), std::string::npos) << said;
    door.send("8\r");
    door.read_until(prompt);
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    auto saved = roster();
    EXPECT_TRUE(saved[2].is_free());
    EXPECT_EQ(saved[1].turns, 49);  // the node's own save landed
    EXPECT_EQ(player::encode_record(saved[2]), player::encode_record(player::free_player()));

    struct Refusal {
        const char* words;
        const char* says;
    } refusals[] = {
        {"remove Herodb NOBODY", "no character named NOBODY"},
        {"remove Herodb 11", "slot 11 is not a slot of the player file (1 to 10)"},
        {"remove Herodb 2", "slot 2 is free already"},
        {"remove DOOR.DEF 1", "is not a player file"},
        {"prune Herodb --idle -3", "--idle -3: give a whole number of days"},
        {"prune Herodb --idle soon", "--idle soon: give a whole number of days"},
        {"prune Herodb --idle 400", "at most 365 days"},
    };
    const std::string kept = folder.read("Herodb");
    for (const auto& refusal : refusals) {
        SCOPED_TRACE("case " + std::to_string(&refusal - &refusals[0]));
        EXPECT_EQ(orvdata(refusal.words, &said), 1) << refusal.words;
        EXPECT_NE(said.find(refusal.says), std::string::npos) << refusal.words << ": " << said;
    }
    EXPECT_EQ(folder.read("Herodb"), kept);
}

TEST_F(RosterCare, PruneFreesTheLongIdleButNotOneBeingPlayed) {
    auto players = roster();
    players[1].last_date = long_ago;  // but being played below
    players[3] = test::character("OLD", "OLD TIMER", 40, 40);
    players[3].last_date = long_ago;
    player::write_roster_file(folder.file("Herodb"), players);
    std::string said;
    EXPECT_EQ(orvdata("prune Herodb --idle 30 --dry-run", &said), 0);
    EXPECT_NE(said.find("would free slot 3, OLD (last entry " + long_ago.substr(0, 5) + ")"), std::string::npos)
        << said;
    EXPECT_FALSE(roster()[3].is_free());

    DoorProcess door(folder.path(), {"1"});
    enter(door);
    EXPECT_EQ(orvdata("prune Herodb --idle 30", &said), 1);  // HERO is played: left, and said so
    EXPECT_NE(said.find("freed slot 3, OLD"), std::string::npos) << said;
    EXPECT_NE(said.find("HERO (slot 1) is being played on a node"), std::string::npos) << said;
    EXPECT_TRUE(roster()[3].is_free());
    EXPECT_FALSE(roster()[1].is_free());
    EXPECT_FALSE(roster()[2].is_free());  // played today
    door.send("c\ry\r");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_TRUE(roster()[3].is_free());
}

TEST_F(RosterCare, ARemoveRacingASaveLosesNeither) {
    for (int round = 0; round < 10; ++round) {
        SetUp();
        DoorProcess door(folder.path(), {"1"});
        enter(door);
        door.send("8\rc\ry\r");  // the save comes while orvdata works
        std::string said;
        EXPECT_EQ(orvdata("remove Herodb 2", &said), 0) << said;
        door.read_until("Returning to Test BBS");
        EXPECT_EQ(door.wait_exit(), 0);
        auto saved = roster();
        EXPECT_TRUE(saved[2].is_free()) << round;
        EXPECT_EQ(saved[1].turns, 49) << round;
    }
}

// orvdata started while the test holds the save lock; once it waits for the
// lock (blocked in flock), `meanwhile` plays another node's part, then the
// lock is let go. What orvdata said and its exit status.
int behind_the_lock(const test::TempFolder& folder, const std::string& words, const std::function<void()>& meanwhile,
                    std::string& said) {
    auto lock = std::make_unique<platform::FileLock>(player::roster_lock_path(folder.file("Herodb")));
    const std::string out = folder.file("said.txt");
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string command = "cd '" + folder.path() + "' && exec '" ORVDATA_PATH "' " + words + " >'" + out + "' 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string waiting = std::to_string(SYS_flock) + " ";
    bool blocked = false;
    for (int tries = 0; tries < 2000 && !blocked; ++tries) {
        std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
        std::string now;
        std::getline(syscall, now);
        blocked = now.starts_with(waiting);
        if (!blocked) ::usleep(5000);
    }
    EXPECT_TRUE(blocked) << "orvdata never waited for the save lock";
    meanwhile();
    lock.reset();
    int status = 0;
    ::waitpid(pid, &status, 0);
    said = folder.read("said.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RosterCare, RemoveDecidesFromTheFileAsItIsUnderTheLock) {
    std::string said;
    // Slot 2 is freed and NEWBIE made there while remove waits for the lock.
    auto replace_idler = [&] {
        auto players = roster();
        players[2] = test::character("NEWBIE", "NEW CALLER", 12, 12);
        player::write_roster_file(folder.file("Herodb"), players);
    };
    EXPECT_EQ(behind_the_lock(folder, "remove Herodb IDLER", replace_idler, said), 1);
    EXPECT_NE(said.find("slot 2 no longer holds IDLER (it holds NEWBIE now); nothing was freed"), std::string::npos)
        << said;
    EXPECT_EQ(roster()[2].name.substr(0, 6), "NEWBIE");

    // By its number, the slot is freed with whoever holds it then, and named.
    auto replace_newbie = [&] {
        auto players = roster();
        players[2] = test::character("LATEST", "LATE CALLER", 12, 12);
        player::write_roster_file(folder.file("Herodb"), players);
    };
    EXPECT_EQ(behind_the_lock(folder, "remove Herodb 2", replace_newbie, said), 0);
    EXPECT_NE(said.find("freed slot 2, LATEST"), std::string::npos) << said;
    EXPECT_TRUE(roster()[2].is_free());
}

TEST_F(RosterCare, PruneKeepsOneWhoPlayedWhileItWaited) {
    auto players = roster();
    players[1].last_date = long_ago;
    players[2].last_date = long_ago;
    player::write_roster_file(folder.file("Herodb"), players);
    auto hero_plays = [&] {
        auto now = roster();
        now[1].last_date = today();
        player::write_roster_file(folder.file("Herodb"), now);
    };
    std::string said;
    EXPECT_EQ(behind_the_lock(folder, "prune Herodb --idle 30", hero_plays, said), 0);
    EXPECT_EQ(said.find("HERO"), std::string::npos) << said;
    EXPECT_NE(said.find("freed slot 2, IDLER (last entry " + long_ago.substr(0, 5) + ")"), std::string::npos) << said;
    EXPECT_FALSE(roster()[1].is_free());
    EXPECT_TRUE(roster()[2].is_free());
}

// Names that would be markup are text on the page, in a real browser.
TEST_F(RosterCare, RestorePutsABackupInPlaceButNotWhileOneIsPlayed) {
    const std::string backup = folder.read("Herodb");
    auto changed = roster();
    changed[2] = player::free_player();
    player::write_roster_file(folder.file("Herodb"), changed);
    folder.write("backup", backup);
    folder.write("junk", "not a player file");
    std::string said;
    EXPECT_EQ(orvdata("restore Herodb junk", &said), 1);
    EXPECT_TRUE(roster()[2].is_free());
    {
        DoorProcess door(folder.path(), {"1"});
        enter(door);
        EXPECT_EQ(orvdata("restore Herodb backup", &said), 1);
        EXPECT_NE(said.find("slot 1 is being played; nothing was restored"), std::string::npos) << said;
        EXPECT_TRUE(roster()[2].is_free());
        door.hang_up();
        door.wait_exit();
    }
    EXPECT_EQ(orvdata("restore Herodb backup", &said), 0) << said;
    EXPECT_EQ(folder.read("Herodb"), backup);
}

// Root's commands on a board another user owns (the packaged service's):
// every file they write or make stays that user's, so the service can go on.
// A user who could not keep the owner is refused before anything is written.
TEST_F(RosterCare, TheSysopsCommandsKeepTheBoardsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    const uid_t service = 61234;
    ASSERT_EQ(run_command("chown -R 61234:61234 '" + folder.path() + "' && chmod 0700 '" + folder.path() +
                          "' && chmod 0600 '" + folder.file("Herodb") + "'"),
              0);
    folder.write("backup", folder.read("Herodb"));
    ASSERT_EQ(orvdata("remove Herodb IDLER"), 0);
    ASSERT_EQ(orvdata("restore Herodb backup"), 0);
    for (const char* name : {"Herodb", "Herodb.lock", "Herodb.slot1"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.file(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_uid, service) << name;
        EXPECT_EQ(info.st_gid, service) << name;
    }
    struct stat herodb {};
    ::stat(folder.file("Herodb").c_str(), &herodb);
    EXPECT_EQ(herodb.st_mode & 0777, 0600u);

    // Another user who may write the file (a group member) is refused.
    ASSERT_EQ(run_command("chmod 0777 '" + folder.path() + "' && chmod 0666 '" + folder.file("Herodb") + "'"), 0);
    const std::string before = folder.read("Herodb");
    std::string said = output_of("cd '" + folder.path() + "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                 ORVDATA_PATH "' remove Herodb HERO 2>&1");
    EXPECT_NE(said.find("run the command as its owner (orvdata-as-service remove Herodb HERO"), std::string::npos)
        << said;
    EXPECT_EQ(folder.read("Herodb"), before);
}

TEST(GreatHallPage, HostileNamesAreShownAsText) {
    test::TempFolder folder;
    auto script = test::character("<script>alert(1)</script>", "A", 10, 10);
    auto quotes = test::character("A&B \"Q\" 'S'", "B", 10, 10);
    quotes.experience = 5;
    auto control = test::character(std::string("BELL\x07<b>"), "C", 10, 10);
    folder.write("Herodb", test::roster_bytes({{1, script}, {2, quotes}, {3, control}}));
    const std::string page = folder.file("hall.html");
    ASSERT_EQ(run_command("'" ORVDATA_PATH "' roster --html '" + folder.file("Herodb") + "' > '" + page + "'"), 0);
    const std::string html = folder.read("hall.html");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);  // nothing from outside
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>A&amp;B &quot;Q&quot; &#39;S&#39;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>BELL?&lt;b&gt;</td>"), std::string::npos);

    std::string chromium = output_of("command -v chromium || command -v chromium-browser");
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed: the page was checked as text only";
    chromium.pop_back();
    std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
    std::string dom = output_of("'" + chromium +
                                "' --headless --disable-gpu --no-first-run "
                                "--disable-background-networking --disable-component-update --disable-sync" +
                                sandbox + " --user-data-dir='" + folder.file("profile") + "' --dump-dom 'file://" +
                                page + "' 2>/dev/null");
    // As the browser built it: no element came from a name, every name is text.
    EXPECT_NE(dom.find("The Great Hall of Orvanth"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<script"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<b>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << dom;
    EXPECT_NE(dom.find("A&amp;B \"Q\" 'S'"), std::string::npos) << dom;
}

}  // namespace
}  // namespace orv::e2e
