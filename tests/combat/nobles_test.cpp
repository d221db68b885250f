// Nobles: the other characters of the roster met on the map, the tribute
// either way, the fight and its outcome in the noble's record.

#include "combat/meet_noble.hpp"
#include "platform/file_lock.hpp"
#include "player/roster.hpp"
#include "world/field_commands.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

using combat::meet_noble;

struct Nobles : CallFixture {
    void SetUp() override {
        CallFixture::SetUp();
        call->grid.set_tile(50, 50, 'A');
    }
    player::PlayerState& slot(int s) { return call->roster[static_cast<std::size_t>(s)]; }
    player::PlayerState& add_noble(int s, const std::string& name, int fight_flee) {
        slot(s) = character(name, "OWNER " + std::to_string(s), 50, 50);
        slot(s).fight_flee = static_cast<std::int16_t>(fight_flee);
        return slot(s);
    }
    // The meeting reads the other characters from the file: they are there
    // as this test set them, as if their owners had saved them so.
    std::string meet(const std::string& replies) {
        auto file = h.read_roster();
        for (int s = 1; s <= 10; ++s)
            if (s != call->slot) file[static_cast<std::size_t>(s)] = slot(s);
        player::write_roster_file(h.folder.file("Herodb"), file);
        return run(replies, meet_noble);
    }
};

const std::string pad36(36, ' ');
const std::string menu = "\r\nDo you wish to <A>ttack, or <P>ay Tribute,";

TEST_F(Nobles, AFleeingNobleOffersTribute) {
    auto& noble = add_noble(2, "COWARD", 0);
    noble.gold = 100;
    noble.bank_gold = 50;
    noble.experience = 205;
    hero().gold = 10;
    hero().experience = 7;
    EXPECT_EQ(meet(""), "You meet Serf COWARD" + std::string(34, ' ') +
                            "\r\nHe humbly offers tribute to you.\r\nAdding to your purse  25\r\n");
    EXPECT_EQ(noble.gold, 80);
    EXPECT_EQ(noble.bank_gold, 45);
    EXPECT_EQ(noble.experience, 184);  // floor(184.5)
    EXPECT_EQ(hero().gold, 35);
    EXPECT_EQ(hero().experience, 27);
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');

    player::save_roster(*call);
    auto saved = h.read_roster();
    EXPECT_EQ(saved[2].gold, 80);
    EXPECT_EQ(saved[2].bank_gold, 45);
    EXPECT_EQ(saved[1].gold, 35);
}

TEST_F(Nobles, PayingTribute) {
    auto& noble = add_noble(2, "BULLY", 1);
    noble.gold = 10;
    noble.experience = 50;
    hero().gold = 100;
    hero().bank_gold = 200;
    hero().experience = 1000;
    EXPECT_EQ(meet("\rp\r"), "You meet Serf BULLY" + std::string(35, ' ') + "\r\nHe boldly blocks your path!\r\n" +
                                 menu + "\r\nPardon, sire?\r\n\r\n" + menu + "p\r\nHe smiles and moves aside.\r\n");
    EXPECT_EQ(noble.gold, 50);
    EXPECT_EQ(noble.experience, 150);
    EXPECT_EQ(hero().gold, 80);
    EXPECT_EQ(hero().bank_gold, 180);
    EXPECT_EQ(hero().experience, 900);
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
}

// A new caller not in the file yet pays a fighting noble and hangs up: the
// meeting saved him whole, with what he paid, beside the noble's gain.
TEST_F(Nobles, ACallerNotYetSavedIsSavedWithTheMeeting) {
    auto file = h.read_roster();
    file[1] = player::free_player();
    player::write_roster_file(h.folder.file("Herodb"), file);
    call->roster_as_loaded[1] = player::free_player();
    auto& noble = add_noble(2, "BULLY", 1);
    noble.gold = 10;
    hero().gold = 20;
    hero().experience = 1000;
    meet("p\r");
    auto saved = h.read_roster();
    EXPECT_EQ(saved[1].name, hero().name);
    EXPECT_EQ(saved[1].gold, 16);
    EXPECT_EQ(saved[1].experience, 900);
    EXPECT_EQ(saved[2].gold, 14);
    EXPECT_EQ(hero().gold, 16);
}

TEST_F(Nobles, SharesAreRoundedDownEachOnItsOwn) {
    auto& noble = add_noble(2, "BULLY", 1);
    noble.gold = 0;
    hero().gold = 7;
    hero().bank_gold = 0;
    meet("p\r");
    EXPECT_EQ(noble.gold, 1);
    EXPECT_EQ(hero().gold, 5);
}

TEST_F(Nobles, ABrokenOffFightReturnsToTheMenu) {
    auto& noble = add_noble(2, "BULLY", 1);
    noble.hit_points = 100;
    call->combat.cast_points = 50;  // an earlier shield does not carry over
    blow(1, 20);
    blow(1, 50);
    std::string got = meet("a\rn\rp\r");
    EXPECT_NE(got.find("He hits your Right Leg\r\nHis blow does 3 pts of damage."), std::string::npos);
    EXPECT_NE(got.find("Continue the melee? <Y/N>n\r\n" + menu + "p\r\nHe smiles and moves aside.\r\n"),
              std::string::npos);
}

TEST_F(Nobles, TheNobleFalls) {
    auto& noble = add_noble(2, "BULLY", 1);
    noble.hit_points = 1;
    noble.weapon = 3;
    noble.constitution = 40;
    noble.gold = 25;
    blow(1, 50);
    h.dice.will_roll(0, 3, 1);
    h.dice.will_roll(0, 3, 2);
    std::string got = meet("a\r");
    EXPECT_NE(got.find("130 experience.\r\n25 gold pieces.\r\n1 pieces of food.\r\n2 tankards of water.\r\n"),
              std::string::npos);
    EXPECT_EQ(noble.slain_by, 1);
    EXPECT_EQ(noble.gold, 25);
    EXPECT_EQ(hero().gold, 25);
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
    // Not met again, and no marker at the next load.
    EXPECT_EQ(meet(""), "");
    load_level(map_with({}), map_with({}));
    EXPECT_EQ(call->grid.tile_at(50, 50), ' ');
    player::save_roster(*call);
    EXPECT_EQ(h.read_roster()[2].slain_by, 1);
}

TEST_F(Nobles, TheCallerFalls) {
    auto& noble = add_noble(2, "BULLY", 1);
    noble.hit_points = 30;
    noble.gold = 10;
    noble.experience = 5;
    noble.weapon = 5;
    hero().hit_points = 2;
    hero().gold = 45;
    hero().constitution = 400;
    hero().level = 3;
    blow(1, 20);  // the caller misses
    blow(1, 50);  // 15 - 0 + 0: the caller falls
    std::string got = meet("a\r");
    EXPECT_TRUE(got.ends_with("Alas, you have been terminated.\r\nReturn again tomorrow and try again.\r\n"));
    EXPECT_EQ(hero().slain_by, 1);
    EXPECT_EQ(noble.slain_by, 0);
    EXPECT_EQ(noble.hit_points, 30);
    EXPECT_EQ(noble.gold, 64);           // 1.2 x 45 + 10
    EXPECT_EQ(noble.experience, 32767);  // 40150 does not fit
    EXPECT_EQ(hero().gold, 45);
    EXPECT_EQ(call->grid.tile_at(50, 50), 'A');
}

TEST_F(Nobles, WhoIsMet) {
    // Free and slain characters are passed by; of two on one cell the lower
    // slot is met, and only once.
    slot(2) = player::free_player();
    slot(2).map_y = slot(2).map_x = 50;
    add_noble(3, "DEAD", 0).slain_by = 3;
    add_noble(5, "FIRST", 0).hidden = 1;
    add_noble(7, "SECOND", 0);
    std::string got = meet("");
    EXPECT_TRUE(got.starts_with("You meet Serf FIRST"));
    EXPECT_EQ(got.find("SECOND"), std::string::npos);

    // The caller never meets himself, whatever his slot.
    call->slot = 7;
    hero() = character("HERO", "JOHN SMITH", 50, 50);
    for (int s : {2, 3, 5}) slot(s) = player::free_player();
    slot(1).map_y = 10;
    EXPECT_EQ(meet(""), "");
}

// A marker laid for a character whom the fresh read finds gone is cleared,
// and Camp is taken there; one whose character is at play on another node
// stays, and so does one the map file itself holds.
TEST_F(Nobles, AStaleMarkerGoesAndAHeldOneStays) {
    struct Case {
        const char* what;
        int slain_by, map_y;
        bool held;
        char tile_after;
    } cases[] = {
        {"slain meanwhile", 1, 50, false, ' '},
        {"moved on meanwhile", 0, 60, false, ' '},
        {"at play on another node", 0, 50, true, 'A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        call->grid.lay_marker(50, 50, 'A');
        auto& noble = add_noble(2, "GONE", 0);
        noble.slain_by = static_cast<std::int16_t>(c.slain_by);
        noble.map_y = static_cast<std::int16_t>(c.map_y);
        std::unique_ptr<platform::FileLock> playing;
        if (c.held) playing = platform::FileLock::try_lock(player::slot_lock_path(h.folder.file("Herodb"), 2));
        EXPECT_EQ(meet(""), "");
        EXPECT_EQ(call->grid.tile_at(50, 50), c.tile_after);
        slot(2) = player::free_player();
    }
    call->grid.set_tile(50, 50, 'A');  // as the map file holds it
    EXPECT_EQ(meet(""), "");
    EXPECT_EQ(call->grid.tile_at(50, 50), 'A');
    // Camp on the cleared cell is taken.
    call->grid.set_tile(50, 50, ' ');
    EXPECT_EQ(run("y\r", [](combat::Call& c) { world::camp_or_hide(c, world::Departure::camp); }),
              "Confirm <C>amp (dematerialization) request (Y/N)y\r\nReturning to Test BBS\r\n");
}

TEST_F(Nobles, OddRecordsOfOtherCharacters) {
    auto& noble = add_noble(2, "BAD\x01NAME", 0);
    noble.level = 15;
    noble.gold = -100;
    noble.bank_gold = 32767;
    noble.experience = -32768;
    std::string got = meet("");
    EXPECT_TRUE(got.starts_with("You meet Supreme Ruler BAD?NAME"));
    // Nothing is taken from a debt: the purse and the experience below zero
    // give nothing and stay as they were.
    EXPECT_NE(got.find("Adding to your purse  3276\r\n"), std::string::npos);
    EXPECT_EQ(noble.gold, -100);
    EXPECT_EQ(noble.bank_gold, 29490);
    EXPECT_EQ(noble.experience, -32768);
    EXPECT_EQ(hero().experience, 0);
    EXPECT_EQ(hero().gold, 3276);

    add_noble(2, "LOW", 0).level = -3;
    EXPECT_TRUE(meet("").starts_with("You meet Serf LOW"));
    player::save_roster(*call);
    EXPECT_EQ(h.read_roster()[2].name.substr(0, 3), "LOW");
}

TEST_F(Nobles, AKillByAnUnrecordedCallerStillCounts) {
    auto& noble = add_noble(2, "BULLY", 1);
    call->roster[0] = hero();
    call->slot = 0;
    slot(1) = player::free_player();
    noble.hit_points = 1;
    blow(1, 50);
    meet("a\r");
    EXPECT_EQ(noble.slain_by, 2);
}

}  // namespace
}  // namespace orv::test
