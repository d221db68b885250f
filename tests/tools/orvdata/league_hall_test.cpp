// The league's Great Hall: one ranking from the snapshots alone, and each
// character's victories and defeats in other realms from every board's
// claims, counted once and only while both sides are still who they were.

#include <gtest/gtest.h>

#include "league/member_list.hpp"
#include "league/snapshot.hpp"
#include "tools/orvdata/league_hall.hpp"

namespace orv::orvdata {
namespace {

const std::string fake_signature = "signature " + std::string(128, '0') + "\n";

league::RealmCharacter knight(const std::string& id, const std::string& name, int experience) {
    league::RealmCharacter c;
    c.id = id;
    c.name = name;
    c.experience = experience;
    c.strength = c.dexterity = c.constitution = c.hit_points = 15;
    return c;
}

std::string line_of(const std::string& hall, const std::string& name) {
    auto at = hall.find("\n" + name);
    return at == std::string::npos ? "" : hall.substr(at + 1, hall.find('\r', at) - at - 1);
}

TEST(LeagueHall, CountsEachClaimOnceForCharactersStillInTheirRealms) {
    league::MemberList list{"L",
                            "S1",
                            "101",
                            2,
                            {{"101", "2:5020/101", "Board A", std::string(64, 'a'), true},
                             {"102", "2:5020/102", "Board B", std::string(64, 'b'), true}},
                            {},
                            {}};
    league::LeagueState state;
    state.board = "101";
    state.coordinator_key = std::string(64, 'a');
    state.members = league::member_list_text(list) + fake_signature;
    league::Snapshot a{"L", "S1", "101", "2026-12-21T10:00:00Z", 3, {knight("101.1.2", "ARTHUR", 500)}, {}, {}};
    league::Snapshot b{"L", "S1", "102", "2026-12-21T11:00:00Z", 5, {knight("102.1.1", "GAWAIN", 900)}, {}, {}};
    state.realms["101"] = league::snapshot_text(a) + fake_signature;
    state.realms["102"] = league::snapshot_text(b) + fake_signature;
    auto claim = [](std::uint64_t n, const std::string& champion, const std::string& caller, league::Outcome how) {
        return league::Claim{n, "S1", "12-21-2026", champion, "X", champion.substr(0, 3), caller, "Y", how, 0, 0, {}};
    };
    // On Board B, GAWAIN slew ARTHUR's echo and later paid him tribute; on
    // Board A, GAWAIN's echo paid ARTHUR.
    state.claims["102"][1] = claim(1, "101.1.2", "102.1.1", league::Outcome::champion_slain);
    state.claims["102"][2] = claim(2, "101.1.2", "102.1.1", league::Outcome::tribute_paid);
    state.claims["101"][1] = claim(1, "102.1.1", "101.1.2", league::Outcome::tribute_taken);
    // About ARTHUR's earlier life in slot 1: counts for nobody.
    state.claims["102"][3] = claim(3, "101.1.1", "102.1.1", league::Outcome::champion_slain);

    const std::string hall = league_hall(state, HallStyle::text);
    EXPECT_TRUE(line_of(hall, "GAWAIN").ends_with(" Fight   1    2 Board B")) << hall;
    EXPECT_TRUE(line_of(hall, "ARTHUR").ends_with(" Fight   2    1 Board A")) << hall;
    // Ranked by experience, the same bytes however the claims were heard.
    EXPECT_LT(hall.find("GAWAIN"), hall.find("ARTHUR"));
    league::LeagueState reordered = state;
    reordered.claims.clear();
    reordered.claims["102"][3] = state.claims["102"][3];
    reordered.claims["101"][1] = state.claims["101"][1];
    reordered.claims["102"][2] = state.claims["102"][2];
    reordered.claims["102"][1] = state.claims["102"][1];
    EXPECT_EQ(league_hall(reordered, HallStyle::text), hall);
    // The page says the same, as text.
    const std::string page = league_hall(state, HallStyle::html);
    EXPECT_NE(page.find("<td>GAWAIN</td>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace orv::orvdata
