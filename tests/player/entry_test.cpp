/*
 * Checks what happens between the colour question and play: finding the caller's record, the daily
 * limits, death, and the choice of a slot for a newcomer. Most tests write a roster file, run a
 * call with typed replies, then compare the start of the received text, the slot chosen and
 * sometimes the file as saved. Slots 1 to 10 are the stored ones, and slot 0 is the spare for a
 * caller who finds no room. Rows of a table get a harness of their own, so no roster or output
 * carries over.
 */
#include <gtest/gtest.h>

#include <utility>

#include "player/game_entry.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

// Shown to a known, living caller; a new or slain one gets creation_start instead. Tests compare
// these as prefixes, since more text follows.
const std::string teleport =
    "Teleporting to Orvanth. \r\nContact made.\r\nPlease wait while we align the transmitter.\r\n\r\n"
    "Establishing beam trajectory...........Locked on, sending NOW.\r\n";
const std::string creation_start =
    "Your crest is not in the Great Hall.\r\nWe'll enter it now and issue you a small tribute.\r\n";

struct Entry : ::testing::Test {
    Harness h;
    // No roster is written here, because each test needs its own.
    void SetUp() override {
        h.folder.write("map.dat", map_with({}));
        h.folder.write("dun1.dat", map_with({}));
    }
    std::string after_colour() const {
        // Cuts off the colour question with its echoed answer by length alone, so it fits only
        // calls whose first reply is n.
        return h.received().substr(std::string("Do you want color graphics? <Y/N>n\r\n").size());
    }
};

// A known caller's entry on the same day, on a new day, and on the same
// month and day a year later (today is 12-20-2019).
TEST_F(Entry, DailyRules) {
    struct Case {
        const char* last_date;
        // Values before entry come first, then those expected in the saved record. A new day
        // leaves calls_today at 0, not 1, while an entry on the same day adds one to it.
        int turns, calls_today, slot;
        int turns_after, calls_after;
        const char* date_after;
    } cases[] = {
        {"12-20-19", 50, 4, 4, 50, 5, "12-20-19"},  // resumes the same day
        {"12-19-19", 3, 20, 2, 50, 0, "12-20-19"},  // a new day resets turns and calls
        {"12-20-18", 3, 0, 1, 3, 1, "12-20-18"},    // the year plays no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness fresh;
        fresh.folder.write("map.dat", map_with({}));
        fresh.folder.write("dun1.dat", map_with({}));
        auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
        john.last_date = c.last_date;
        john.turns = static_cast<std::int16_t>(c.turns);
        john.calls_today = static_cast<std::int16_t>(c.calls_today);
        fresh.write_roster({{c.slot, john}});
        fresh.type("n\rc\ry\r");
        // The call has to end normally before the file is read back, as the expected values are
        // those saved in the roster.
        EXPECT_EQ(fresh.run(), door::ExitStatus::normal) << c.last_date;
        const std::string received =
            fresh.received().substr(std::string("Do you want color graphics? <Y/N>n\r\n").size());
        EXPECT_EQ(received.substr(0, teleport.size()), teleport) << c.last_date;
        EXPECT_EQ(fresh.call->slot, c.slot);
        auto saved = fresh.read_roster()[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(saved.turns, c.turns_after) << c.last_date;
        EXPECT_EQ(saved.calls_today, c.calls_after) << c.last_date;
        EXPECT_EQ(saved.last_date, c.date_after) << c.last_date;
    }
}

TEST_F(Entry, TheTwentySecondEntryOfADayIsRefusedAndCounted) {
    auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
    // The first entry of a new day stores 0, so a stored 20 means 21 entries were made and this is
    // the twenty-second.
    john.calls_today = 20;
    h.write_roster({{1, john}});
    h.type("n\r");
    EXPECT_EQ(h.run(), door::ExitStatus::normal);
    EXPECT_EQ(after_colour(), "Thou hast journeyed far enough this day.\r\nReturning to Test BBS\r\n");
    // The refused entry is counted and saved as well.
    EXPECT_EQ(h.read_roster()[1].calls_today, 21);
}

TEST_F(Entry, SlainCharacterHearsWhoSlewItAndStartsAgainInItsSlot) {
    auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
    john.slain_by = 2;
    john.bank_gold = 500;
    auto brutus = character("BRUTUS", "BOB", 40, 40);
    brutus.level = 3;
    h.write_roster({{5, john}, {2, brutus}});
    h.type("n\r");
    h.run();
    // The slayer's name is printed at its full stored width of 40: BRUTUS is 6 letters, so 34
    // blanks follow. Squire is the title for level 3.
    const std::string told = "Thou hast been slain by  Squire BRUTUS" + std::string(34, ' ') + "\r\nYour cr";
    EXPECT_EQ(after_colour().substr(0, told.size()), told);
    EXPECT_EQ(h.call->slot, 5);
    // Bank gold outlives the death; at this point the call has ended before a new name was given.
    EXPECT_EQ(h.call->player().bank_gold, 500);
}

// Another node acts between entry's read and its lock: entry decides from
// the record as it is once the lock is held.
TEST_F(Entry, DecidesFromTheRecordAsItIsOnceItsLockIsHeld) {
    auto noble = character("NOBLE", "JOHN SMITH", 12, 13);
    auto hero = character("HERO1", "BOB", 40, 40);
    hero.level = 3;
    auto slain = noble;
    slain.slain_by = 1;
    struct Case {
        const char* meanwhile;
        std::vector<std::pair<int, player::PlayerState>> file_then;
        std::string told;
        // In the first case the caller keeps slot 3, since the record there is still his. In the
        // second slot 3 belongs to NEW CALLER, so he must take 2, the first free one; keeping 3
        // would overwrite NEWBIE.
        int slot;
    } cases[] = {
        {"HERO1 slays NOBLE and camps",
         {{1, hero}, {3, slain}},
         "Thou hast been slain by  Squire HERO1" + std::string(35, ' ') + "\r\n" + creation_start,
         3},
        {"NOBLE is removed and NEWBIE made in his slot",
         {{1, hero}, {3, character("NEWBIE", "NEW CALLER", 5, 5)}},
         creation_start,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Harness fresh;
        fresh.write_roster({{1, hero}, {3, noble}});
        auto& call = fresh.ready_call();
        bool acted = false;
        call.between_read_and_lock = [&] {
            // The exchange lets the other node act only once, however often entry passes this
            // point, so a later pass can't put the file back to this state.
            if (!std::exchange(acted, true)) fresh.write_roster(c.file_then);
        };
        fresh.type("n\r");
        // Only the entry step is run, on a call made ready beforehand, so that the hook can be set
        // first.
        fresh.run_step([&] { player::game_entry(call); });
        const std::string received =
            fresh.received().substr(std::string("Do you want color graphics? <Y/N>n\r\n").size());
        EXPECT_EQ(received.substr(0, c.told.size()), c.told);
        EXPECT_EQ(call.slot, c.slot);
    }
}

TEST_F(Entry, ANewCallerFindingTheHallFullIsToldAtOnce) {
    std::vector<std::pair<int, player::PlayerState>> full;
    // The owners all differ from JOHN SMITH, so the caller matches none of the ten and no slot is
    // free.
    for (int r = 1; r <= 10; ++r) full.push_back({r, character("HERO", "OWNER" + std::to_string(r), 30, 30)});
    h.write_roster(full);
    h.type("n\r");
    h.run();
    const std::string told = "The Great Hall is full; this journey will not be recorded.\r\n" + creation_start;
    EXPECT_EQ(after_colour().substr(0, told.size()), told);
    // An ASSERT, because the next check reads the first entry and must not run on an empty log.
    ASSERT_EQ(h.devices.system_log.size(), 1u);
    EXPECT_NE(h.devices.system_log[0].find("Herodb: all 10 slots are taken"), std::string::npos)
        << h.devices.system_log[0];
}

TEST_F(Entry, SlainByADamagedSlotNumberCountsAsItsOwnDeath) {
    auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
    // No slot 99 exists, so no slayer can be looked up and the victim's own title and name are
    // printed instead.
    john.slain_by = 99;
    h.write_roster({{5, john}});
    h.type("n\r");
    h.run();
    // The first 35 characters end within the name, which leaves its padding out of the comparison.
    EXPECT_EQ(after_colour().substr(0, 35), "Thou hast been slain by  Serf SIR J");
}

// A board without a league reads a death by a champion of another realm
// (one past the roster) in neutral words, and creation follows.
TEST_F(Entry, SlainByAChampionOnABoardWithoutALeague) {
    auto john = character("SIR JOHN", "JOHN SMITH", 12, 13);
    // This number lies outside the roster too, but unlike 99 above it has words of its own and
    // doesn't count as the victim's own death.
    john.slain_by = player::slain_by_champion;
    h.write_roster({{5, john}});
    h.type("n\r");
    h.run();
    const std::string told = "Thou hast been slain by  a champion of another realm\r\nYour cr";
    EXPECT_EQ(after_colour().substr(0, told.size()), told);
    EXPECT_EQ(h.call->slot, 5);
}

TEST_F(Entry, NewCallerTakesTheFirstFreeSlot) {
    h.write_roster({{1, character("OTHER", "JANE DOE", 30, 30)}});
    auto before = h.read_roster()[2];
    before.bank_gold = 77;
    h.type("n\r");
    h.run();
    EXPECT_EQ(after_colour().substr(0, creation_start.size()), creation_start);
    // JANE DOE holds slot 1, so 2 is the first free one, and it now carries the caller's name.
    EXPECT_EQ(h.call->slot, 2);
    EXPECT_EQ(h.call->player().owner_name, "JOHN SMITH");
    EXPECT_EQ(h.call->player().bank_gold, 0);
}

TEST_F(Entry, WholeNameMatchOnly) {
    struct Case {
        const char* stored;
        int slot;
    } cases[] = {{"JOHN SMITHSON", 2}, {"JOHN SMITH", 1}, {"john smith", 2}, {"JOHN SMIT", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness fresh;
        fresh.write_roster({{1, character("HERO", c.stored, 30, 30)}});
        auto& call = fresh.ready_call();
        player::load_roster(call);
        // The record is always in slot 1; a 2 in the table marks a caller who counts as new, for
        // whom find_caller_slot returns 0. A longer name, a shorter one and one in other case all
        // fail to match.
        EXPECT_EQ(player::find_caller_slot(call), c.slot == 1 ? 1 : 0) << c.stored;
    }
}

TEST_F(Entry, LongCallerNameMatchesItsStoredFortyCharacters) {
    h.files.drop[6] = std::string(30, 'A');
    h.files.drop[7] = std::string(30, 'B');
    h.write_door_files();
    // The caller's full name is 30 + 1 + 30 = 61 characters, but a record holds 40: the A's, the
    // blank and nine B's. Comparing the uncut name would make this caller new at every entry.
    h.write_roster({{6, character("HERO", std::string(30, 'A') + " " + std::string(9, 'B'), 30, 30)}});
    h.type("n\r");
    h.run();
    EXPECT_EQ(h.call->slot, 6);
}

TEST_F(Entry, FullRosterPlaysInTheSpareSlotUnsaved) {
    std::vector<std::pair<int, player::PlayerState>> full;
    for (int r = 1; r <= 10; ++r) full.push_back({r, character("HERO", "OWNER" + std::to_string(r), 30, 30)});
    h.write_roster(full);
    std::string before = h.folder.read("Herodb");
    h.type("n\rNEWBIE\rh\rq\rc\ry\r");
    EXPECT_EQ(h.run(), door::ExitStatus::normal);
    EXPECT_EQ(h.call->slot, 0);
    // The whole file is compared, so a newcomer playing in slot 0 may not change a byte of any
    // owner's record.
    EXPECT_EQ(h.folder.read("Herodb"), before);
}

TEST_F(Entry, ColourAnswer) {
    struct Case {
        const char* reply;
        // Only a single y, in either case, turns colour on; yes does not.
        bool colour;
    } cases[] = {{"y", true}, {"Y", true}, {"yes", false}, {"", false}, {"n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness fresh;
        fresh.write_roster();
        fresh.type(std::string(c.reply) + "\r");
        fresh.run();
        EXPECT_EQ(fresh.call->output.colour_on, c.colour) << c.reply;
    }
}

}  // namespace
}  // namespace orv::test
