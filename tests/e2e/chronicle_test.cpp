// The realm's chronicle as callers meet it: a character robbed, then slain,
// on other nodes; his owner told of each at his next entry, once; a folder
// that keeps no chronicle playing the same bytes without the telling.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>

#include "platform/files.hpp"
#include "player/chronicle.hpp"
#include "player/roster.hpp"
#include "tests/e2e/door_call.hpp"
#include "tests/support/harness.hpp"

namespace orv::e2e {
namespace {

using player::PlayerState;

const std::string prompt = "Command <?CEFHLMQSTV> ";
constexpr int noble_row = 18, noble_column = 25;

std::string caller_of(int slot) { return "CALLER " + std::to_string(slot); }

// Hero 1 south of the noble's cell ("8" steps onto it), hero 3 north ("2").
PlayerState hero(int slot) {
    auto p =
        test::character("HERO" + std::to_string(slot), caller_of(slot), noble_row + (slot == 1 ? 1 : -1), noble_column);
    p.strength = p.dexterity = 200;
    p.constitution = p.hit_points = 30000;
    return p;
}

struct Chronicle : ::testing::Test {
    test::TempFolder folder;
    std::vector<std::unique_ptr<DoorProcess>> doors;

    void prepare(bool kept) {
        prepare_remote_folder(folder.path());
        if (kept) folder.write("chronicle", "");
        auto noble = test::character("BOBBY", caller_of(2), noble_row, noble_column);
        noble.fight_flee = 0;
        noble.gold = noble.bank_gold = noble.experience = 1000;
        noble.hit_points = 1;
        // Sharp enough to see every monster whatever the sight roll: his
        // entry's window is the same in every run.
        noble.intelligence = 32000;
        folder.write("Herodb", test::roster_bytes({{1, hero(1)}, {2, noble}, {3, hero(3)}}));
    }
    DoorProcess& node(int slot) {
        std::string drop = "DORINFO" + std::to_string(slot) + ".DEF";
        folder.write(drop, "Test BBS\r\nAda\r\nLovelace\r\nCOM1\r\n2400 BAUD,N,8,1\r\n 0\r\nCALLER\r\n" +
                               std::to_string(slot) + "\r\nTown\r\n1\r\n30\r\n60\r\n");
        doors.push_back(std::make_unique<DoorProcess>(folder.path(), std::vector<std::string>{"1", "/D=" + drop}));
        auto& door = *doors.back();
        door.read_until("Do you want color graphics? <Y/N>");
        door.send("n\r");
        return door;
    }
    // Waits for `text`, then for the prompt that follows it.
    static void through(DoorProcess& door, const std::string& text) {
        door.read_until(text);
        door.read_until_after(door.received().rfind(text), prompt);
    }
    static void camp(DoorProcess& door, const std::string& keys = "c\ry\r") {
        door.send(keys);
        door.read_until("Returning to Test BBS");
        EXPECT_EQ(door.wait_exit(), 0) << door.received().substr(
                                              door.received().size() > 400 ? door.received().size() - 400 : 0)
                                       << door.standard_error();
    }
    // The owner of slot 2 enters; what he receives up to his first prompt.
    std::string owners_entry(const std::string& keys_to_enter = "") {
        auto& owner = node(2);
        if (!keys_to_enter.empty()) owner.send(keys_to_enter);
        std::string entry = owner.read_until(prompt);
        // He set himself to fight before his first entry ended.
        owner.send("f\r");
        through(owner, "Automatic Studlyness ON");
        camp(owner);
        return entry;
    }
    // Hero 1 takes the fleeing noble's tribute; hero 3 later slays him.
    void rob() {
        auto& robber = node(1);
        robber.read_until(prompt);
        robber.send("8\r");
        through(robber, "Adding to your purse");
        camp(robber, "2\rc\ry\r");
    }
    void slay() {
        auto& slayer = node(3);
        slayer.read_until(prompt);
        slayer.send("2\r");
        slayer.read_until("Do you wish to <A>ttack, or <P>ay Tribute,");
        slayer.send("a\r");
        through(slayer, "You have slain the beast.");
        camp(slayer, "8\rc\ry\r");
    }
};

// "  01-03 14:05  " before each line: the day and time vary with the run.
std::string without_times(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(  \d\d-\d\d \d\d:\d\d  )"), "  DATE  ");
}

const std::string new_character = "By what shalt thou be known? ";

TEST_F(Chronicle, TheOwnerIsToldOnceWhatOthersDidToHisCharacter) {
    prepare(true);
    rob();
    std::string first = owners_entry();
    EXPECT_NE(without_times(first).find("\r\nWhile thou wert away:\r\n"
                                        "  DATE  Serf HERO1 met thee, and thou didst pay 300 gold in tribute.\r\n"
                                        "\r\n"),
              std::string::npos)
        << first;

    slay();
    // Slain: the slayer named, a new character made, then what happened.
    auto& owner = node(2);
    owner.read_until(new_character);
    owner.send("ANEW\rh\rq\r");
    std::string entry = owner.read_until(prompt);
    std::string told = without_times(entry.substr(entry.find("Thou hast been slain by  Serf HERO3")));
    EXPECT_NE(told.find("<A>dd, <S>ubtract, or <Q>uit ? q\r\nWhile thou wert away:\r\n"
                        "  DATE  Serf HERO3 fell upon thee, and thou wert slain.\r\n\r\n"),
              std::string::npos)
        << told;
    // The robbery was told at the entry before and is not told again.
    EXPECT_EQ(told.find("met thee"), std::string::npos) << told;
    camp(owner);

    // The realm's story as the chronicle keeps it, in the order it happened.
    std::vector<std::string> kinds;
    for (const auto& e : player::read_chronicle(folder.path()))
        kinds.push_back(player::event_line(e).substr(17, player::event_line(e).find(' ', 17) - 17));
    EXPECT_EQ(kinds, (std::vector<std::string>{"tribute-taken", "seen", "slew", "entered", "seen"}));
}

TEST_F(Chronicle, AFolderWithoutOnePlaysTheSameBytesUntold) {
    std::string with, without;
    for (bool kept : {true, false}) {
        prepare(kept);
        rob();
        (kept ? with : without) = owners_entry();
        doors.clear();
        std::remove(folder.file("chronicle").c_str());
    }
    EXPECT_EQ(without.find("While thou wert away"), std::string::npos);
    std::string told = without_times(with);
    std::size_t at = told.find("While thou wert away:\r\n");
    ASSERT_NE(at, std::string::npos);
    told.erase(at, told.find("\r\n\r\n", at) + 4 - at);
    EXPECT_EQ(told, without);
    // Nor does the door begin one.
    EXPECT_FALSE(platform::file_exists(folder.file("chronicle")));
}

}  // namespace
}  // namespace orv::e2e
