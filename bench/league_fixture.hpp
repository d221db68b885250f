#pragma once
// A board in a league at a season's end, for the benchmarks that measure
// what the league costs a call: 100 realms of ten characters each, and a
// journal and a state of 20,000 claims.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "league/journal.hpp"
#include "league/league_state.hpp"
#include "league/member_list.hpp"
#include "league/snapshot.hpp"
#include "tests/support/harness.hpp"

namespace orv::bench {

inline const std::string fake_signature = "signature " + std::string(128, '0') + "\n";

inline league::Claim claim_of(std::uint64_t number, int day) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-2026", day / 28 % 12 + 1, day % 28 + 1);
    return {number,
            "S1",
            date,
            "102." + std::to_string(number % 10 + 1) + ".1",
            "KNIGHT",
            "102",
            "101.1.1",
            "BENCH",
            league::Outcome::tribute_taken,
            5,
            10,
            {}};
}

// The league folder of a board at a season's end.
inline void add_league(const test::TempFolder& folder) {
    std::filesystem::create_directories(folder.file("league"));
    league::MemberList list{"Bench League", "S1", "101", 1, {}, {}, {}};
    for (int i = 0; i < 100; ++i)
        list.boards.push_back(
            {std::to_string(101 + i), "2:5020/" + std::to_string(101 + i), "Board", std::string(64, 'a'), true});
    league::LeagueState s;
    s.board = "101";
    s.coordinator_key = std::string(64, 'a');
    s.members = league::member_list_text(list) + fake_signature;
    for (int i = 1; i < 100; ++i) {
        league::Snapshot realm;
        realm.league = list.league;
        realm.season = list.season;
        realm.origin = std::to_string(101 + i);
        realm.made = "2026-12-21T12:00:00Z";
        realm.sequence = 1;
        for (int slot = 1; slot <= 10; ++slot) {
            league::RealmCharacter c;
            c.id = realm.origin + "." + std::to_string(slot) + ".1";
            c.name = "KNIGHT" + std::to_string(slot);
            c.level = 1;
            c.strength = c.dexterity = c.constitution = 20;
            c.hit_points = 20;
            realm.characters.push_back(c);
        }
        s.realms[realm.origin] = league::snapshot_text(realm) + fake_signature;
    }
    std::vector<league::Claim> journal;
    for (std::uint64_t n = 1; n <= 20000; ++n) {
        journal.push_back(claim_of(n, static_cast<int>(n / 10)));
        s.claims["102"][n] = claim_of(n, static_cast<int>(n / 10));
    }
    folder.write("league/state", league::state_text(s));
    folder.write("league/journal", league::journal_text(journal));
}

}  // namespace orv::bench
