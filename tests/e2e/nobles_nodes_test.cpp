// Several nodes of the built door on one folder, meeting, killing, paying and
// saving the same characters: no gold, bank gold or experience is made from
// nothing, and no call's changes land on a record that holds someone else.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

using player::PlayerState;
using player::Roster;

const std::string prompt = "Command <?CEFHLMQSTV> ";
// The noble's cell, on open ground of the sample world, and the keypad digit
// that steps onto it from each of its neighbours.
constexpr int noble_row = 18, noble_column = 25;
struct Neighbour {
    int row, column;
    const char* step;
    const char* back;
};
constexpr Neighbour neighbours[] = {{19, 25, "8", "2"}, {17, 25, "2", "8"}, {18, 24, "6", "4"}, {18, 26, "4", "6"},
                                    {19, 26, "7", "3"}, {19, 24, "9", "1"}, {17, 26, "1", "9"}, {17, 24, "3", "7"}};

std::string caller_of(int slot) { return "CALLER " + std::to_string(slot); }

// A hero of `slot` beside the noble, strong enough to end a fight in a round.
PlayerState hero(int slot, int neighbour) {
    auto p = test::character("HERO" + std::to_string(slot), caller_of(slot), neighbours[neighbour].row,
                             neighbours[neighbour].column);
    p.strength = p.dexterity = 200;
    p.constitution = p.hit_points = 30000;
    p.gold = 100;
    return p;
}

PlayerState noble(const std::string& name, int owner_slot, int fight_flee) {
    auto p = test::character(name, caller_of(owner_slot), noble_row, noble_column);
    p.fight_flee = static_cast<std::int16_t>(fight_flee);
    p.gold = p.bank_gold = p.experience = 1000;
    p.hit_points = 1;
    return p;
}

long total(const Roster& roster, std::int16_t PlayerState::*field) {
    long sum = 0;
    for (std::size_t r = 1; r <= 10; ++r) sum += roster[r].*field;
    return sum;
}

struct Nodes : ::testing::Test {
    test::TempFolder folder;
    std::vector<std::unique_ptr<DoorProcess>> doors;
    std::set<int> drops_written;

    void SetUp() override { prepare_remote_folder(folder.path()); }
    void write(const std::vector<std::pair<int, PlayerState>>& players) {
        folder.write("Herodb", test::roster_bytes(players));
    }
    Roster roster() const { return player::read_roster_file(folder.file("Herodb")).slots; }
    // Writes the file as another node's save would, under the save lock.
    void save_as_another_node(const Roster& slots) {
        platform::FileLock lock(player::roster_lock_path(folder.file("Herodb")));
        player::write_roster_file(folder.file("Herodb"), slots);
    }
    // A node for the caller who owns `slot`, with a drop file of his own.
    DoorProcess& node(int slot) {
        std::string drop = "DORINFO" + std::to_string(slot) + ".DEF";
        // Written once: a door of this caller may be reading it already.
        if (drops_written.insert(slot).second)
            folder.write(drop, "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\nCALLER\r\n" +
                                   std::to_string(slot) + "\r\nTown\r\n1\r\n30\r\n60\r\n");
        doors.push_back(std::make_unique<DoorProcess>(folder.path(), std::vector<std::string>{"1", "/D=" + drop}));
        return *doors.back();
    }
    DoorProcess& entered(int slot) {
        auto& door = node(slot);
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("n\r");
        door.read_until(prompt);
        return door;
    }
    // What the next command brings, up to the prompt after it.
    static std::string command(DoorProcess& door, const std::string& keys) {
        std::size_t from = door.received().size();
        door.send(keys + "\r");
        door.read_until_after(from, prompt);
        return door.received().substr(from);
    }
    // Camp is refused on a cell that still shows a marker: back first.
    static void camp_at_start(DoorProcess& door, int neighbour) {
        command(door, neighbours[neighbour].back);
        camp(door);
    }
    static void camp(DoorProcess& door) {
        door.send("c\ry\r");
        door.read_until("Returning to Test BBS");
        EXPECT_EQ(door.wait_exit(), 0) << door.received().substr(
                                              door.received().size() > 600 ? door.received().size() - 600 : 0)
                                       << door.standard_error();
    }
};

TEST_F(Nodes, ANobleKilledOnceIsNotThereForTheNextKiller) {
    write({{1, hero(1, 0)}, {2, noble("BOBBY", 2, 1)}, {3, hero(3, 1)}});
    auto& first = entered(1);
    auto& second = entered(3);
    first.send("8\r");
    first.read_until("Do you wish to <A>ttack, or <P>ay Tribute,");
    std::string fight = command(first, "a");
    EXPECT_NE(fight.find("1000 gold pieces."), std::string::npos);
    std::string step = command(second, "2");
    EXPECT_EQ(step.find("You meet"), std::string::npos) << step;
    camp(first);
    camp_at_start(second, 1);
    auto saved = roster();
    EXPECT_EQ(saved[1].gold, 1100);
    EXPECT_EQ(saved[3].gold, 100);
    EXPECT_EQ(saved[2].slain_by, 1);
    EXPECT_EQ(saved[2].gold, 1000);  // a slain noble keeps his purse, and is met no more
}

TEST_F(Nodes, ManyCallersAtOnceArePaidOnlyWhatThePurseHolds) {
    std::vector<std::pair<int, PlayerState>> players{{2, noble("COWARD", 2, 0)}};
    for (int s : {1, 3, 4, 5, 6, 7}) {
        players.push_back({s, hero(s, static_cast<int>(players.size()) - 1)});
        players.back().second.gold = 0;
        players.back().second.experience = 0;
    }
    write(players);
    const auto before = roster();
    std::vector<DoorProcess*> callers;
    for (int s : {1, 3, 4, 5, 6, 7}) callers.push_back(&entered(s));
    for (std::size_t n = 0; n < callers.size(); ++n) callers[n]->send(std::string(neighbours[n].step) + "\r");
    for (auto* door : callers) door->read_until_after(door->received().find(prompt) + 1, prompt);
    for (std::size_t n = 0; n < callers.size(); ++n) camp_at_start(*callers[n], static_cast<int>(n));
    auto saved = roster();
    EXPECT_LE(total(saved, &PlayerState::gold) + total(saved, &PlayerState::bank_gold),
              total(before, &PlayerState::gold) + total(before, &PlayerState::bank_gold));
    EXPECT_LE(total(saved, &PlayerState::experience), total(before, &PlayerState::experience));
    EXPECT_GE(saved[2].gold, 0);
    EXPECT_LT(saved[2].gold, 1000);  // he did pay, to whoever held him first
    EXPECT_EQ(total(saved, &PlayerState::gold) + total(saved, &PlayerState::bank_gold),
              total(before, &PlayerState::gold) + total(before, &PlayerState::bank_gold));
}

TEST_F(Nodes, TributeComesFromThePurseAsTheFileHoldsIt) {
    write({{1, hero(1, 0)}, {2, noble("COWARD", 2, 0)}});
    auto& door = entered(1);
    auto banked = roster();  // his own node banks the whole purse and camps
    banked[2].bank_gold = static_cast<std::int16_t>(banked[2].bank_gold + banked[2].gold);
    banked[2].gold = 0;
    save_as_another_node(banked);
    EXPECT_NE(command(door, "8").find("Adding to your purse  200\r\n"), std::string::npos);
    camp(door);
    auto saved = roster();
    EXPECT_EQ(saved[2].gold, 0);
    EXPECT_EQ(saved[2].bank_gold, 1800);
    EXPECT_EQ(saved[1].gold, 300);
}

// Two nodes meet at once, one taking tribute, one paying it, and both hang
// up at the prompt after: each meeting saved both its sides, and the file's
// sums are what tribute moves, nothing made and nothing lost.
TEST_F(Nodes, MeetingsThenHangUpsOnTwoNodesKeepEverySide) {
    auto coward = noble("COWARD", 2, 0);
    auto bully = noble("BULLY", 4, 1);
    bully.map_y = 17;
    bully.map_x = 26;  // east of the second hero
    write({{1, hero(1, 0)}, {2, coward}, {3, hero(3, 1)}, {4, bully}});
    const auto before = roster();
    auto& taker = entered(1);
    auto& payer = entered(3);
    taker.send("8\r");
    payer.send("6\r");
    payer.read_until("Do you wish to <A>ttack, or <P>ay Tribute,");
    payer.send("p\r");
    taker.read_until_after(taker.received().find(prompt) + 1, prompt);
    payer.read_until("He smiles and moves aside.");
    payer.read_until_after(payer.received().find("He smiles"), prompt);
    taker.hang_up();
    payer.hang_up();
    EXPECT_EQ(taker.wait_exit(), 3);
    EXPECT_EQ(payer.wait_exit(), 3);
    auto saved = roster();
    EXPECT_EQ(saved[1].gold, 100 + 200 + 100);  // a fifth of 1000 and a tenth of 1000
    EXPECT_EQ(saved[2].gold, 800);
    EXPECT_EQ(saved[3].gold, 80);
    EXPECT_EQ(saved[4].gold, 1020);
    EXPECT_EQ(total(saved, &PlayerState::gold) + total(saved, &PlayerState::bank_gold),
              total(before, &PlayerState::gold) + total(before, &PlayerState::bank_gold));
    EXPECT_EQ(total(saved, &PlayerState::experience), total(before, &PlayerState::experience));
}

TEST_F(Nodes, TheNextCharacterInADeadNoblesSlotIsNeverMet) {
    write({{1, hero(1, 0)}, {2, noble("BOBBY", 2, 1)}});
    auto& door = entered(1);
    auto changed = roster();  // BOBBY starved; his owner made NEWBOB, who camped far away
    changed[2] = test::character("NEWBOB", caller_of(2), 80, 80);
    changed[2].gold = 14;
    changed[2].experience = 1000;
    save_as_another_node(changed);
    std::string step = command(door, "8");
    EXPECT_EQ(step.find("You meet"), std::string::npos) << step;
    camp_at_start(door, 0);
    auto saved = roster();
    EXPECT_EQ(player::encode_record(saved[2]), player::encode_record(changed[2]));
}

TEST_F(Nodes, ACharacterPlayedElsewhereIsNotThereToBeMet) {
    write({{1, hero(1, 0)}, {2, noble("BOBBY", 2, 1)}});
    auto& owner = entered(2);
    auto& door = entered(1);
    EXPECT_EQ(command(door, "8").find("You meet"), std::string::npos);
    camp_at_start(door, 0);
    camp(owner);
    EXPECT_EQ(roster()[2].slain_by, 0);
}

TEST_F(Nodes, TheOwnerWhoEntersDuringAMeetingWaitsItOut) {
    write({{1, hero(1, 0)}, {2, noble("BOBBY", 2, 1)}});
    auto& door = entered(1);
    door.send("8\r");
    door.read_until("Do you wish to <A>ttack, or <P>ay Tribute,");
    auto& owner = node(2);
    owner.read_until("Do you want color graphics? <Y/N>");
    owner.send("n\r");
    owner.read_until("Thy crest is already abroad in Orvanth. Return when thy other self has rested.");
    EXPECT_EQ(owner.wait_exit(), 0);
    command(door, "p");  // the noble's gain is written at once
    EXPECT_EQ(roster()[2].gold, 1020);
    EXPECT_EQ(roster()[1].gold, 80);  // and what the caller paid with it
    door.hang_up();
    door.wait_exit();
    auto& again = entered(2);
    EXPECT_NE(command(again, "s").find("1020"), std::string::npos);
    // The caller was saved where the meeting left him, on the noble's cell.
    EXPECT_EQ(roster()[1].map_y, noble_row);
    camp_at_start(again, 1);
    auto saved = roster();
    EXPECT_EQ(saved[2].gold, 1020);
    EXPECT_EQ(saved[1].gold, 80);
}

TEST_F(Nodes, OneCallerOnTwoNodesMakesOneCharacter) {
    write({});
    auto& first = node(1);
    auto& second = node(1);
    first.read_until("Do you want color graphics? <Y/N>");
    second.read_until("Do you want color graphics? <Y/N>");
    first.send("n\r");
    first.read_until("By what shalt thou be known? ");
    second.send("n\r");
    second.read_until("Thy crest is already abroad in Orvanth. Return when thy other self has rested.");
    EXPECT_EQ(second.wait_exit(), 0);
    first.send("firstself\re\ra\rd\rq\r");
    first.read_until(prompt);
    camp(first);
    auto saved = roster();
    EXPECT_EQ(saved[1].name.substr(0, 9), "FIRSTSELF");
    for (std::size_t r = 2; r <= 10; ++r) EXPECT_TRUE(saved[r].is_free()) << r;
}

TEST_F(Nodes, ASlotClearedDuringTheCallStaysClear) {
    write({{1, hero(1, 0)}});
    auto& door = entered(1);
    command(door, "8");
    ASSERT_EQ(run_command("cd '" + folder.path() + "' && '" + installation.rosterinit + "'"), 0);
    const std::string cleared = folder.read("Herodb");
    door.send("c\ry\r");
    door.read_until("Thy crest is gone from the Great Hall; this journey could not be recorded.");
    door.read_until("Returning to Test BBS");
    EXPECT_EQ(door.wait_exit(), 0);
    EXPECT_EQ(folder.read("Herodb"), cleared);
}

// Every read of the file during a soak of nodes that enter, step onto the
// nobles and back, and camp or are killed at a random moment.
void expect_invariants(const Roster& roster, long gold_and_bank, long experience) {
    EXPECT_LE(total(roster, &PlayerState::gold) + total(roster, &PlayerState::bank_gold), gold_and_bank);
    EXPECT_LE(total(roster, &PlayerState::experience), experience);
    for (std::size_t r = 1; r <= 10; ++r) {
        EXPECT_GE(roster[r].gold, 0) << r;
        EXPECT_GE(roster[r].bank_gold, 0) << r;
        EXPECT_GE(roster[r].experience, 0) << r;
        EXPECT_EQ(roster[r].slain_by, 0) << r;  // nobody fights: every noble flees
        EXPECT_EQ(roster[r].owner_name.substr(0, 8), caller_of(static_cast<int>(r)).substr(0, 8)) << r;
    }
}

TEST_F(Nodes, ASoakOfMeetingsNeverMakesMoney) {
    std::vector<std::pair<int, PlayerState>> players;
    for (int s = 1; s <= 10; ++s) {
        auto p = s <= 6 ? hero(s, s - 1) : noble("NOBLE" + std::to_string(s), s, 0);
        p.fight_flee = 0;
        p.last_date = "01-01-19";
        players.push_back({s, p});
    }
    write(players);
    const auto start = roster();
    const long gold_and_bank = total(start, &PlayerState::gold) + total(start, &PlayerState::bank_gold);
    const long experience = total(start, &PlayerState::experience);
    std::mt19937 random(20261221);
    for (int round = 0; round < 6; ++round) {
        // A meeting saves the hero where it met him: each round starts him
        // beside the nobles again, as a sysop's move would (no gold moves).
        auto placed = roster();
        for (int s = 1; s <= 6; ++s) {
            placed[static_cast<std::size_t>(s)].map_y = static_cast<std::int16_t>(neighbours[s - 1].row);
            placed[static_cast<std::size_t>(s)].map_x = static_cast<std::int16_t>(neighbours[s - 1].column);
        }
        save_as_another_node(placed);
        std::vector<DoorProcess*> round_doors;
        for (int s = 1; s <= 6; ++s) round_doors.push_back(&entered(s));
        for (int step = 0; step < 6; ++step) {
            for (std::size_t n = 0; n < round_doors.size(); ++n)
                round_doors[n]->send(std::string(step % 2 == 0 ? neighbours[n].step : neighbours[n].back) + "\r");
            expect_invariants(roster(), gold_and_bank, experience);
        }
        for (auto* door : round_doors) {
            if (random() % 3 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
                ::kill(door->pid(), SIGKILL);
                door->wait_exit();
            } else {
                camp(*door);
            }
            expect_invariants(roster(), gold_and_bank, experience);
        }
    }
    auto end = roster();
    expect_invariants(end, gold_and_bank, experience);
    EXPECT_LT(end[7].gold + end[8].gold + end[9].gold + end[10].gold, 4000);  // meetings did happen
}

}  // namespace
}  // namespace orv::e2e
