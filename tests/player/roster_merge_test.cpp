/*
 * Checks the three-way merge that lets several nodes share one roster: base is what a call loaded,
 * mine is what it holds now, and theirs is what the file holds by then. merge_player settles one
 * character field by field. merge_roster also decides whose a slot is, where a new character goes
 * and which slot numbers must follow him; its result carries the merged roster, the caller's slot
 * (0 when he has none) and the moved and gone marks. The last test goes through load_roster and
 * save_roster, to show the outcome in the file and on the caller's screen.
 */
#include <gtest/gtest.h>

#include "player/player_call.hpp"
#include "player/roster_merge.hpp"
#include "tests/support/harness.hpp"

namespace orv::player {
namespace {

TEST(Merge, FieldByField) {
    PlayerState base = test::character("ALICE", "ALICE", 10, 10);
    PlayerState mine = base, theirs = base;
    mine.map_y = 11;    // only mine
    theirs.map_x = 12;  // only theirs
    mine.gold = 100;    // both: changes add
    theirs.gold = 30;
    mine.experience = 50;
    theirs.experience = 5;
    mine.hit_points = 3;  // both: mine wins
    theirs.hit_points = 9;
    theirs.name = "ALICE THE BRAVE";
    auto merged = merge_player(base, mine, theirs);
    EXPECT_EQ(merged.map_y, 11);
    EXPECT_EQ(merged.map_x, 12);
    // A field that adds up becomes mine + theirs - base, which counts the shared starting value
    // once. Subtracting base here keeps the test right whatever gold the helper gives a character.
    EXPECT_EQ(merged.gold, 100 + 30 - base.gold);
    EXPECT_EQ(merged.experience, 50 + 5 - base.experience);
    EXPECT_EQ(merged.hit_points, 3);
    EXPECT_EQ(merged.name, "ALICE THE BRAVE");
}

TEST(Merge, AddedChangesAreClamped) {
    PlayerState base = test::character("A", "A", 10, 10);
    base.gold = 30000;
    PlayerState mine = base, theirs = base;
    mine.gold = 32000;
    theirs.gold = 32000;
    // 32000 + 32000 - 30000 is 34000, too much for 16 bits, so the sum stops at 32767 rather than
    // wrapping to a negative number.
    EXPECT_EQ(merge_player(base, mine, theirs).gold, 32767);
}

TEST(Merge, TheLongDateInMemoryCountsAsUnchangedWhenItsCutFormIs) {
    PlayerState base = test::character("A", "A", 10, 10);
    base.last_date = "12-20-19";
    PlayerState mine = base, theirs = base;
    // Cut to eight characters this is 12-20-19, the same as base, so mine has no change to defend
    // and the file's newer date wins.
    mine.last_date = "12-20-1991";
    theirs.last_date = "12-21-19";
    EXPECT_EQ(merge_player(base, mine, theirs).last_date, "12-21-19");
}

Roster free_roster() {
    Roster roster;
    for (auto& slot : roster) slot = free_player();
    return roster;
}

TEST(Merge, ANewCharacterMovesWhenItsSlotWasTaken) {
    Roster base = free_roster(), mine = base, theirs = base;
    mine[1] = test::character("NEWBIE", "JOHN SMITH", 12, 12);
    theirs[1] = test::character("OTHER", "JANE DOE", 15, 15);
    theirs[2] = test::character("THIRD", "BOB", 15, 15);
    // The file has slots 1 and 2 taken by now, so the first free one is 3.
    auto merged = merge_roster(base, mine, theirs, 1);
    EXPECT_EQ(merged.slot, 3);
    EXPECT_TRUE(merged.moved);
    EXPECT_EQ(merged.roster[1], theirs[1]);
    EXPECT_EQ(merged.roster[3], mine[1]);
}

// The new character moves from slot 1 to slot 3: his own death and the
// noble he slew name slot 3, not the stranger who has slot 1 now.
TEST(Merge, SlotNumbersFollowAMovedRecord) {
    Roster base = free_roster();
    base[4] = test::character("NOBLE", "ANN", 15, 15);
    base[5] = test::character("EARLIER", "EVE", 15, 15);
    base[5].slain_by = 1;  // slain long ago by whoever held slot 1 then
    Roster mine = base, theirs = base;
    mine[1] = test::character("NEWBIE", "JOHN SMITH", 12, 12);
    mine[1].slain_by = 1;
    mine[4].slain_by = 1;
    theirs[1] = test::character("OTHER", "JANE DOE", 15, 15);
    theirs[2] = test::character("THIRD", "BOB", 15, 15);
    auto merged = merge_roster(base, mine, theirs, 1);
    ASSERT_EQ(merged.slot, 3);
    EXPECT_EQ(merged.roster[3].slain_by, 3);
    EXPECT_EQ(merged.roster[4].slain_by, 3);
    // Unchanged since base, so this number is not about the newcomer and must not be rewritten
    // with the others.
    EXPECT_EQ(merged.roster[5].slain_by, 1);
    EXPECT_EQ(merged.roster[1].slain_by, 0);

    // With no room left, the noble counts as slain by himself, not by slot 1.
    for (int r : {2, 3, 6, 7, 8, 9, 10})
        theirs[static_cast<std::size_t>(r)] = test::character("X", "OWNER" + std::to_string(r), 1, 1);
    // Slot 1 went to OTHER, and 4 and 5 are held since base, so these seven records leave no slot
    // free.
    merged = merge_roster(base, mine, theirs, 1);
    ASSERT_EQ(merged.slot, 0);
    EXPECT_EQ(merged.roster[4].slain_by, 4);
}

TEST(Merge, ANewCharacterWithNoRoomLeftIsNotSaved) {
    Roster base = free_roster(), mine = base, theirs = base;
    mine[1] = test::character("NEWBIE", "JOHN SMITH", 12, 12);
    for (int r = 1; r <= 10; ++r)
        theirs[static_cast<std::size_t>(r)] = test::character("X", "OWNER" + std::to_string(r), 1, 1);
    auto merged = merge_roster(base, mine, theirs, 1);
    EXPECT_EQ(merged.slot, 0);
    EXPECT_EQ(merged.roster[1], theirs[1]);
    // Index 0 is none of the ten file records; the unsaved character is kept there, under the slot
    // number 0 that the merge returns.
    EXPECT_EQ(merged.roster[0], mine[1]);
}

TEST(Merge, ASlotThatHoldsSomeoneElseByNowKeepsTheFilesRecord) {
    Roster base = free_roster();
    base[1] = test::character("HERO", "JOHN SMITH", 12, 12);
    base[2] = test::character("BOBBY", "JANE DOE", 15, 15);
    Roster mine = base, theirs = base;
    mine[1].gold = 500;
    mine[2].slain_by = 1;
    theirs[1] = free_player();                                  // cleared by the sysop
    theirs[2] = test::character("NEWBOB", "JANE DOE", 80, 80);  // a new character of the same owner
    auto merged = merge_roster(base, mine, theirs, 1);
    EXPECT_EQ(merged.roster[1], theirs[1]);
    // The same owner is not enough to be the same character: the death recorded for BOBBY must not
    // fall on NEWBOB.
    EXPECT_EQ(merged.roster[2], theirs[2]);
    EXPECT_TRUE(merged.gone);
    EXPECT_EQ(merged.slot, 0);
}

TEST(Merge, CallerIsToldWhenTheNewCharacterCannotBeRecorded) {
    test::Harness h;
    h.write_roster();
    auto& call = h.ready_call();
    // The load comes before the file is filled, so the ten strangers are news to this call and
    // first met in the merge that save_roster makes.
    load_roster(call);
    call.slot = 1;
    call.roster[1] = test::character("NEWBIE", "JOHN SMITH", 12, 12);
    std::vector<std::pair<int, PlayerState>> full;
    for (int r = 1; r <= 10; ++r) full.push_back({r, test::character("X", "OWNER" + std::to_string(r), 1, 1)});
    h.write_roster(full);
    std::string before = h.folder.read("Herodb");
    save_roster(call);
    EXPECT_EQ(h.received(), "The Great Hall is full; thy crest could not be recorded.\r\n");
    EXPECT_EQ(h.folder.read("Herodb"), before);
    EXPECT_EQ(call.slot, 0);
}

}  // namespace
}  // namespace orv::player
