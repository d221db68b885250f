// A noble met on one node while its owner plays on another: both nodes save
// into one Herodb, and nothing of either is lost, in either order.

#include <sys/wait.h>
#include <unistd.h>

#include "combat/meet_noble.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

// The noble's own node, in a child process: loads at once, then waits for
// the word to change its own character and save.
pid_t owners_node(const std::string& folder, int ready_pipe, int go_pipe) {
    // The child never returns from here: every path of it ends in ::_exit, so it runs neither the
    // rest of the parent's tests nor the destructors of the fixture it was copied with.
    pid_t child = ::fork();
    if (child != 0) return child;
    int status = 1;
    try {
        ScriptedDevices devices;
        SettableClock clock;
        ReplayDice dice;
        player::PlayerCall call(devices, clock, dice, folder, {});
        call.console = devices.open_console();
        call.line = devices.open_line("COM1", 2400, false);
        player::load_roster(call);
        call.slot = 2;
        char byte = 1;
        // The byte goes out only after the load, so the parent knows this copy of the roster is
        // older than any change it makes. The read then blocks until owner_saves writes; a failed
        // pipe gives status 1, which owner_saves reports.
        if (::write(ready_pipe, &byte, 1) != 1 || ::read(go_pipe, &byte, 1) != 1) ::_exit(1);
        // Added to what was loaded: 100 becomes 107 and 200 becomes 211.
        call.player().gold = static_cast<std::int16_t>(call.player().gold + 7);
        call.player().experience = static_cast<std::int16_t>(call.player().experience + 11);
        call.player().turns = 30;
        call.player().map_x = 60;
        player::save_roster(call);
        status = 0;
    } catch (...) {
    }
    ::_exit(status);
}

struct AcrossNodes : CallFixture {
    int ready[2], go[2];
    pid_t owner = -1;
    void SetUp() override {
        CallFixture::SetUp();
        auto noble = character("NOBLE", "JANE DOE", 50, 50);
        noble.gold = 100;
        noble.bank_gold = 50;
        noble.experience = 200;
        noble.hit_points = 1;
        h.write_roster({{1, character("HERO", "JOHN SMITH", 50, 50)}, {2, noble}});
        player::load_roster(*call);
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        // Forked last, since the child needs the roster file written and inherits both pipes.
        owner = owners_node(h.folder.path(), ready[1], go[0]);
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // both nodes have loaded
    }
    void owner_saves() {
        char byte = 1;
        ASSERT_EQ(::write(go[1], &byte, 1), 1);
        int status = 0;
        // Waits for the child's exit, not just for the byte to be sent: only then is its save
        // known to be in the file. The child is then gone, so this works once for each SetUp.
        ASSERT_EQ(::waitpid(owner, &status, 0), owner);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    void TearDown() override {
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    }
};

TEST_F(AcrossNodes, TributeAndTheOwnersOwnChangesBothStay) {
    for (bool owner_first : {true, false}) {
        if (!owner_first) {
            // The first child has exited and the file has changed, so the other order needs a new
            // roster, new pipes and a new child.
            TearDown();
            SetUp();
        }
        // With 0 the noble offers tribute without a question, so run needs no replies.
        call->roster[2].fight_flee = 0;
        if (owner_first) owner_saves();
        run("", combat::meet_noble);
        player::save_roster(*call);
        if (!owner_first) owner_saves();
        auto saved = h.read_roster();
        EXPECT_EQ(saved[2].gold, 87) << owner_first;        // 107, less the 20 paid
        EXPECT_EQ(saved[2].bank_gold, 45) << owner_first;
        EXPECT_EQ(saved[2].experience, 191) << owner_first;  // 211, less the 20 paid
        EXPECT_EQ(saved[2].turns, 30) << owner_first;
        EXPECT_EQ(saved[2].map_x, 60) << owner_first;
        // 20 from the noble's purse and 5 from his bank.
        EXPECT_EQ(saved[1].gold, 25) << owner_first;
    }
}

TEST_F(AcrossNodes, TheNoblesDeathIsNeverLost) {
    for (bool owner_first : {true, false}) {
        if (!owner_first) {
            TearDown();
            SetUp();
        }
        if (owner_first) owner_saves();
        // The noble has 1 hit point, so this one hit kills him.
        blow(1, 50);
        run("a\r", combat::meet_noble);
        player::save_roster(*call);
        if (!owner_first) owner_saves();
        auto saved = h.read_roster();
        EXPECT_EQ(saved[2].slain_by, 1) << owner_first;
        // The owner's 7 stays, and the victor's spoils are not taken off the dead noble's record.
        EXPECT_EQ(saved[2].gold, 107) << owner_first;
        EXPECT_EQ(saved[2].map_x, 60) << owner_first;
    }
}

}  // namespace
}  // namespace orv::test
