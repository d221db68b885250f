#pragma once
// A ready remote call with a hero in slot 1 on open ground, an opponent to
// fight and dice to replay, for the tests of what a caller meets on the map.

#include <gtest/gtest.h>

#include <functional>

#include "combat/call.hpp"
#include "world/map_view.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {

// A mon.dat of `count` records "BEAST 1" .. padded to 20 bytes.
inline std::string monster_file(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) {
        std::string name = "BEAST " + std::to_string(n);
        name.resize(20, ' ');
        bytes += name;
    }
    return bytes;
}

struct CallFixture : ::testing::Test {
    Harness h;
    combat::Call* call = nullptr;
    std::optional<door::ExitStatus> ended;

    void SetUp() override {
        h.write_roster({{1, character("HERO", "JOHN SMITH", 50, 50)}});
        h.folder.write("mon.dat", monster_file(100));
        call = &h.ready_call();
        player::load_roster(*call);
        call->slot = 1;
        call->auto_map = 0;
        for (int r = 1; r <= 100; ++r) call->grid.set_row(r, std::string(100, ' '));
        foe() = combat::Opponent{"BEAST", 15, 100, 100, 15, 1, 10};
    }
    player::PlayerState& hero() { return call->player(); }
    // Loads the level the hero is on from the map files in the folder.
    void load_level(const std::string& wilderness, const std::string& dungeon) {
        h.folder.write("map.dat", wilderness);
        h.folder.write("dun1.dat", dungeon);
        run("", world::load_map);
    }
    combat::Opponent& foe() { return call->opponent; }

    // The caller types `replies`, then the operation runs until it returns or
    // the call ends; the bytes the caller received meanwhile.
    std::string run(const std::string& replies, const std::function<void(combat::Call&)>& operation) {
        h.devices.line = {};              // a fresh line: the last run may have hung up
        call->input.line_unread.clear();  // and nothing typed ahead on the old one
        h.type(replies);
        ended = h.run_step([&] { operation(*call); });
        return h.received();
    }
    // One attack roll: the location, then the percentile.
    void blow(int location, int percentile) {
        h.dice.will_roll(1, 7, location);
        h.dice.will_roll(1, 100, percentile);
    }
    // The rolls of choose_monster at the given level and weapon grade.
    void monster(int record_in_level, int strength, int constitution, int dexterity, int weapon, int gold,
                 int level = 1, int weapon_grade = 1) {
        h.dice.will_roll(1, 10, record_in_level);
        for (int value : {strength, constitution, dexterity}) h.dice.will_roll(10, 15 * level, value);
        if (weapon_grade >= 1) h.dice.will_roll(1, weapon_grade, weapon);  // an empty range draws nothing
        h.dice.will_roll(1, 50 * level, gold);
    }
};

// The first line a blow sent, after its leading blank line.
inline std::string first_line(const std::string& received) {
    std::size_t start = received.rfind("\r\n", 0) == 0 ? 2 : 0;
    return received.substr(start, received.find("\r\n", start) - start);
}

}  // namespace orv::test
