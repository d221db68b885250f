// Champions of other realms on the wilderness of a board in a league: where
// a day lays them, meeting one as a noble, and the claims the meetings leave
// in league/journal while every Herodb keeps its own characters.

#include <filesystem>

#include "combat/meet_noble.hpp"
#include "league/journal.hpp"
#include "league/league_files.hpp"
#include "league/member_list.hpp"
#include "league/snapshot.hpp"
#include "platform/file_calls.hpp"
#include "platform/file_lock.hpp"
#include "player/roster.hpp"
#include "tests/support/call_fixture.hpp"
#include "world/champions_on_map.hpp"

namespace orv::test {
namespace {

const std::string fake_signature = "signature " + std::string(128, '0') + "\n";

league::RealmCharacter champion(const std::string& id, const std::string& name, bool fights) {
    league::RealmCharacter c;
    c.id = id;
    c.name = name;
    c.level = 1;
    c.experience = 1000;
    c.gold = 100;
    c.bank_gold = 50;
    c.strength = c.dexterity = c.constitution = 30;
    c.hit_points = 30;
    c.weapon = 2;
    c.fights = fights;
    return c;
}

// Board 101 in a league with two realms accepted: Board B (a fighter and
// one who flees) and Board C (a fallen one, never laid).
struct Champions : CallFixture {
    std::string herodb_before;

    void SetUp() override {
        CallFixture::SetUp();
        h.clock.now = {2026, 12, 21, 12, 0, 0};
        league::MemberList list{"Test League",
                                "S1",
                                "101",
                                3,
                                {{"101", "2:5020/101", "Board A", std::string(64, 'a'), true},
                                 {"102", "2:5020/102", "Board B", std::string(64, 'b'), true},
                                 {"103", "2:5020/103", "Board C", std::string(64, 'c'), true}},
                                {},
                                {}};
        league::LeagueState state;
        state.board = "101";
        state.coordinator_key = std::string(64, 'a');
        state.members = league::member_list_text(list) + fake_signature;
        league::Snapshot b{"Test League",
                           "S1",
                           "102",
                           "2026-12-21T10:00:00Z",
                           4,
                           {champion("102.1.1", "GAWAIN", true), champion("102.2.1", "LANCELOT", false)},
                           {},
                           {}};
        league::Snapshot c{
            "Test League", "S1", "103", "2026-12-21T10:00:00Z", 2, {champion("103.1.1", "KAY", true)}, {}, {}};
        c.characters[0].slain = true;
        state.realms["102"] = league::snapshot_text(b) + fake_signature;
        state.realms["103"] = league::snapshot_text(c) + fake_signature;
        std::filesystem::create_directories(h.folder.file("league"));
        h.folder.write("league/state", league::state_text(state));
        herodb_before = h.folder.read("Herodb");
    }
    // The wilderness as the map file holds it, with a rock on every cell of
    // row 5: the champions never stand on it.
    void load_wilderness() {
        std::string map(100 * 100, ' ');
        for (int column = 1; column <= 100; ++column) map[4 * 100 + static_cast<std::size_t>(column - 1)] = '^';
        hero().in_dungeon = 0;
        load_level(map, std::string(100 * 100, ' '));
    }
    const league::Champion& named(const std::string& name) {
        for (const auto& c : call->champions)
            if (c.character.name == name) return c;
        ADD_FAILURE() << name << " is not on the map";
        static league::Champion none;
        return none;
    }
    // The caller steps onto a champion's cell and meets what stands there.
    std::string meet_at(const league::Champion& c, const std::string& replies) {
        hero().map_y = static_cast<std::int16_t>(c.row);
        hero().map_x = static_cast<std::int16_t>(c.column);
        player::write_roster_file(h.folder.file("Herodb"), call->roster);
        call->roster_as_loaded = call->roster;
        return run(replies, combat::meet_noble);
    }
    std::vector<league::Claim> claims() {
        std::vector<league::Claim> got;
        std::string problem;
        if (h.folder.exists("league/journal")) {
            EXPECT_TRUE(league::read_journal(h.folder.read("league/journal"), got, problem)) << problem;
        }
        return got;
    }
};

TEST_F(Champions, ADayLaysTheLivingOnBlankWildernessOutsideTheStartArea) {
    load_wilderness();
    ASSERT_EQ(call->champions.size(), 2u);  // the fallen KAY is not laid
    std::vector<std::pair<int, int>> cells;
    for (const auto& c : call->champions) {
        EXPECT_NE(c.row, 5) << c.character.name;
        EXPECT_FALSE(c.row >= 10 && c.row <= 20 && c.column >= 10 && c.column <= 20) << c.character.name;
        EXPECT_EQ(call->grid.tile_at(c.row, c.column), 'A');
        cells.push_back({c.row, c.column});
    }
    // Every call of the day finds them where this one did; another day elsewhere.
    load_wilderness();
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(std::pair(call->champions[i].row, call->champions[i].column), cells[i]);
    h.clock.now.day = 22;
    load_wilderness();
    EXPECT_NE(std::pair(call->champions[0].row, call->champions[0].column), cells[0]);
    // The dungeon has none.
    hero().in_dungeon = 1;
    load_level(std::string(100 * 100, ' '), std::string(100 * 100, ' '));
    EXPECT_EQ(call->grid.tile_at(cells[0].first, cells[0].second), ' ');
}

TEST_F(Champions, AFleeingChampionPaysFromHisEchoAndIsGoneForTheDay) {
    load_wilderness();
    hero().gold = 10;
    hero().experience = 7;
    const league::Champion lancelot = named("LANCELOT");
    EXPECT_EQ(meet_at(lancelot, ""), "You meet Serf LANCELOT" + std::string(32, ' ') +
                                         "\r\nHe is a champion of the realm of Board B.\r\n"
                                         "He humbly offers tribute to you.\r\nAdding to your purse  25\r\n");
    EXPECT_EQ(hero().gold, 35);         // a fifth of 100, a tenth of 50
    EXPECT_EQ(hero().experience, 107);  // a tenth of 1000
    auto got = claims();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].outcome, league::Outcome::tribute_taken);
    EXPECT_EQ(got[0].champion_id, "102.2.1");
    EXPECT_EQ(got[0].caller_id, "101.1.1");
    EXPECT_EQ(got[0].gold, 25);
    EXPECT_EQ(got[0].date, "12-21-2026");
    // His marker is gone, and a second step there meets nobody.
    EXPECT_EQ(call->grid.tile_at(lancelot.row, lancelot.column), ' ');
    EXPECT_EQ(meet_at(lancelot, ""), "");
    // A later call the same day finds him gone; the next day he is back.
    load_wilderness();
    EXPECT_EQ(call->champions.size(), 1u);
    EXPECT_EQ(call->grid.tile_at(lancelot.row, lancelot.column), ' ');
    h.clock.now.day = 22;
    load_wilderness();
    EXPECT_EQ(call->champions.size(), 2u);
    // No Herodb record but the caller's own was touched.
    auto saved = player::decode_roster(h.folder.read("Herodb")).slots;
    auto before = player::decode_roster(herodb_before).slots;
    for (int s = 2; s <= 10; ++s) EXPECT_EQ(saved[static_cast<std::size_t>(s)], before[static_cast<std::size_t>(s)]);
}

TEST_F(Champions, AFightingChampionSlainIsClaimed) {
    load_wilderness();
    auto& gawain = const_cast<league::Champion&>(named("GAWAIN"));
    gawain.character.hit_points = 1;
    gawain.character.strength = gawain.character.dexterity = 15;
    gawain.character.constitution = 40;
    gawain.character.weapon = 3;
    blow(1, 50);
    h.dice.will_roll(0, 3, 1);
    h.dice.will_roll(0, 3, 2);
    std::string got = meet_at(gawain, "a\r");
    EXPECT_NE(got.find("He boldly blocks your path!"), std::string::npos) << got;
    EXPECT_NE(got.find("You have slain the beast."), std::string::npos) << got;
    EXPECT_NE(got.find("100 gold pieces."), std::string::npos) << got;  // from his echo
    auto claimed = claims();
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].outcome, league::Outcome::champion_slain);
    EXPECT_EQ(claimed[0].gold, 100);
    EXPECT_EQ(claimed[0].experience, 130);  // 30 x weapon 3 + constitution 40
}

TEST_F(Champions, ACallerSlainByAChampionIsToldWhoAtHisNextEntry) {
    load_wilderness();
    const league::Champion gawain = named("GAWAIN");
    hero().hit_points = 2;
    blow(1, 20);  // the caller misses
    blow(1, 50);  // the champion strikes him down
    std::string got = meet_at(gawain, "a\r");
    EXPECT_TRUE(got.ends_with("Alas, you have been terminated.\r\nReturn again tomorrow and try again.\r\n")) << got;
    EXPECT_EQ(hero().slain_by, player::slain_by_champion);
    auto claimed = claims();
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].outcome, league::Outcome::caller_slain);
    EXPECT_EQ(world::champion_who_slew(*call), "Serf GAWAIN of the realm of Board B");
}

// Two callers of one board step onto one champion at once: the one whose
// meeting holds him meets him, the other passes; once claimed, he is gone.
TEST_F(Champions, TwoCallersAtOnceMeetHimOnce) {
    load_wilderness();
    const league::Champion lancelot = named("LANCELOT");
    {
        auto other_node =
            platform::FileLock::try_lock_transient(league::champion_lock_path(h.folder.path(), "102.2.1"));
        ASSERT_TRUE(other_node);
        EXPECT_EQ(meet_at(lancelot, ""), "");
        EXPECT_EQ(call->grid.tile_at(lancelot.row, lancelot.column), 'A');
        EXPECT_TRUE(claims().empty());
        league::Claim theirs{0,         "S1",       "12-21-2026",
                             "102.2.1", "LANCELOT", "102",
                             "101.3.1", "OTHER",    league::Outcome::tribute_taken,
                             25,        100,        {}};
        std::string problem;
        ASSERT_TRUE(league::add_claim(h.folder.path(), theirs, problem)) << problem;
    }
    EXPECT_EQ(meet_at(lancelot, ""), "");
    EXPECT_EQ(call->grid.tile_at(lancelot.row, lancelot.column), ' ');
    EXPECT_EQ(claims().size(), 1u);
    EXPECT_EQ(hero().gold, character("HERO", "JOHN SMITH", 50, 50).gold);
}

TEST_F(Champions, TheBoardsOwnCharacterOnTheCellIsMetFirst) {
    load_wilderness();
    const league::Champion lancelot = named("LANCELOT");
    auto& noble = call->roster[2];
    noble = character("PERCIVAL", "OWNER 2", lancelot.row, lancelot.column);
    noble.fight_flee = 0;
    std::string got = meet_at(lancelot, "");
    EXPECT_TRUE(got.starts_with("You meet Serf PERCIVAL")) << got;
    EXPECT_TRUE(claims().empty());
    // The champion was not met: he keeps his cell for the day.
    EXPECT_EQ(call->champions.size(), 2u);
    noble.map_y = 90;  // she moves on
    player::write_roster_file(h.folder.file("Herodb"), call->roster);
    load_wilderness();
    EXPECT_EQ(call->grid.tile_at(lancelot.row, lancelot.column), 'A');
}

// The journal cannot be replaced (a full disk): the claim comes before the
// payout, so nothing is paid or saved, the caller hears one line, and the
// champion stays for the next meeting, which pays once.
struct FullDisk {
    static inline int renames = 0;
    static int rename(const char* from, const char* to) {
        if (renames > 0 && std::string(to).ends_with("/journal")) return --renames, errno = ENOSPC, -1;
        return platform::system_file_calls().rename(from, to);
    }
    FullDisk() {
        renames = 1;
        platform::file_calls().rename = rename;
    }
    ~FullDisk() { platform::file_calls() = platform::system_file_calls(); }
};

TEST_F(Champions, AClaimThatCannotBeWrittenPaysNothing) {
    struct Case {
        const char* name;
        const char* replies;
        const char* when_claimed;
    } cases[] = {
        {"LANCELOT", "", "Adding to your purse  25"},
        {"GAWAIN", "p\r", "He smiles and moves aside."},
        {"GAWAIN", "a\r", "You have slain the beast."},
    };
    const std::string slipped = "He slips away into the wilds ere aught is won or lost.\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.replies);
        std::filesystem::remove(h.folder.file("league/journal"));
        SetUp();
        load_wilderness();
        auto& met = const_cast<league::Champion&>(named(c.name));
        met.character.hit_points = 1;
        met.character.strength = met.character.dexterity = 15;
        const auto hero_before = hero();
        std::string got;
        {
            FullDisk disk;
            blow(1, 50);
            got = meet_at(met, c.replies);
        }
        EXPECT_NE(got.find(slipped), std::string::npos) << got;
        EXPECT_EQ(got.find(c.when_claimed), std::string::npos) << got;
        EXPECT_EQ(hero().gold, hero_before.gold);
        EXPECT_EQ(hero().experience, hero_before.experience);
        const auto saved = player::decode_roster(h.folder.read("Herodb")).slots[1];
        EXPECT_EQ(saved.gold, hero_before.gold);
        EXPECT_EQ(saved.experience, hero_before.experience);
        EXPECT_TRUE(claims().empty());
        EXPECT_EQ(call->grid.tile_at(met.row, met.column), 'A');
        EXPECT_NE(h.devices.system_log.back().find("nothing was paid"), std::string::npos);

        blow(1, 50);
        h.dice.will_roll(0, 3, 1);
        h.dice.will_roll(0, 3, 2);
        got = meet_at(named(c.name), c.replies);
        EXPECT_EQ(got.find(slipped), std::string::npos) << got;
        EXPECT_NE(got.find(c.when_claimed), std::string::npos) << got;
        EXPECT_EQ(claims().size(), 1u);
    }
}

// Laid on the 21st, met after midnight: he is claimed for the 21st, the day
// whose map held him.
TEST_F(Champions, ACallPastMidnightClaimsTheDayHeWasLaidFor) {
    load_wilderness();
    h.clock.now = {2026, 12, 22, 0, 0, 5};
    meet_at(named("LANCELOT"), "");
    auto got = claims();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].date, "12-21-2026");
}

TEST_F(Champions, ALeagueThatCannotBeReadLeavesThemOutAndTheCallGoesOn) {
    for (const char* damage : {"state", "journal"}) {
        // A state cut short, and a journal with a damaged whole line (an
        // unfinished last line is what a crashed append leaves, passed over).
        h.folder.write(std::string("league/") + damage,
                       "orvanth-league-" + std::string(damage) + " 1\n" + (damage[0] == 's' ? "cut sh" : "no claim\n"));
        load_wilderness();
        EXPECT_TRUE(call->champions.empty()) << damage;
        EXPECT_NE(h.devices.system_log.back().find("champions of other realms are left out"), std::string::npos)
            << damage;
        EXPECT_EQ(h.folder.read("Herodb"), herodb_before);
        SetUp();
    }
}

}  // namespace
}  // namespace orv::test
