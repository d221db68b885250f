// A meeting saves both sides whole: whatever the caller gained before it and
// kept only in memory, and however the call ends after it (a hang-up,
// inactivity, the time limit), the file holds what the game gave, nothing
// below zero and nothing lost.

#include <gtest/gtest.h>

#include "player/roster.hpp"
#include "tests/support/call_fixture.hpp"

namespace orv::test {
namespace {

using player::PlayerState;

// HERO at (50,50); what he gains first lies west of him, BOB north of that.
enum class Gain { bank_withdrawal, chest, tribute_taken };
enum class Meeting { caller_pays, noble_pays, noble_slain, caller_slain };
enum class End { hang_up, inactivity, time_limit };

struct Case {
    Gain gain;
    Meeting meeting;
};

PlayerState hero(Meeting meeting) {
    auto p = character("HERO", "JOHN SMITH", 50, 50);
    p.gold = 0;
    p.bank_gold = 1000;
    p.experience = 100;
    if (meeting == Meeting::noble_slain) p.strength = p.dexterity = 200, p.constitution = p.hit_points = 30000;
    if (meeting == Meeting::caller_slain) p.hit_points = 1;
    return p;
}

PlayerState bob(Meeting meeting) {
    auto p = character("BOB", "BOB OWNER", 49, 49);
    p.gold = p.bank_gold = p.experience = 100;
    p.fight_flee = meeting == Meeting::noble_pays ? 0 : 1;
    if (meeting == Meeting::noble_slain) p.hit_points = 1;
    if (meeting == Meeting::caller_slain) p.strength = p.dexterity = p.hit_points = p.constitution = 200;
    return p;
}

// The keys of the gain, then of the meeting; extra Ys after a fight read as
// commands at the prompt, which only answer "Pardon, sire?".
std::string keys(const Case& c) {
    std::string typed = "n\r4\r";
    if (c.gain == Gain::bank_withdrawal) typed += "y\rw\r1000\r";
    if (c.gain == Gain::chest) typed += "y\r";
    typed += "8\r";
    if (c.meeting == Meeting::caller_pays) typed += "p\r";
    if (c.meeting == Meeting::noble_slain || c.meeting == Meeting::caller_slain) {
        typed += "a\r";
        for (int n = 0; n < 30; ++n) typed += "y\r";
    }
    return typed;
}

long gold_and_bank(const PlayerState& p) { return p.gold + p.bank_gold; }

TEST(MeetingSaves, BothSidesAreWholeWhateverEndsTheCall) {
    const Gain gains[] = {Gain::bank_withdrawal, Gain::chest, Gain::tribute_taken};
    const Meeting meetings[] = {Meeting::caller_pays, Meeting::noble_pays, Meeting::noble_slain, Meeting::caller_slain};
    const std::pair<End, door::ExitStatus> ends[] = {{End::hang_up, door::ExitStatus::carrier_lost},
                                                     {End::inactivity, door::ExitStatus::inactivity},
                                                     {End::time_limit, door::ExitStatus::time_limit}};
    for (Gain gain : gains)
        for (Meeting meeting : meetings)
            for (auto [end, status] : ends) {
                SCOPED_TRACE(testing::Message()
                             << "gain " << int(gain) << ", meeting " << int(meeting) << ", end " << int(end));
                Harness h;
                const char gain_tile = gain == Gain::bank_withdrawal ? '$' : gain == Gain::chest ? 't' : ' ';
                h.folder.write("map.dat", map_with({{50, 49, gain_tile}}));
                h.folder.write("dun1.dat", map_with({}));
                h.folder.write("mon.dat", monster_file(100));
                auto carol = character("CAROL", "CAROL OWNER", 50, 49);
                carol.fight_flee = 0;
                carol.gold = 500;
                std::vector<std::pair<int, PlayerState>> players{{1, hero(meeting)}, {2, bob(meeting)}};
                if (gain == Gain::tribute_taken) players.push_back({3, carol});
                h.write_roster(players);
                const auto before = h.read_roster();
                h.dice.will_roll(1, 200, 100);  // the first map's sight
                h.dice.will_roll(1, 200, 5);    // the chest opens: 50 gold
                h.type(keys({gain, meeting}));
                if (end == End::inactivity) h.devices.on_wait.push_back([&] { h.clock.advance(6 * 60); });
                if (end == End::time_limit) h.devices.on_wait.push_back([&] { h.clock.advance(61 * 60); });

                const auto got = h.run();
                const bool caller_fell = meeting == Meeting::caller_slain;
                // A fallen caller's call ends at his death, saved as any death is.
                if (!caller_fell) {
                    EXPECT_EQ(got, status);
                }
                const auto file = h.read_roster();
                const auto& played = h.call->roster;
                for (int s : {1, 2, 3}) {
                    const auto r = static_cast<std::size_t>(s);
                    EXPECT_GE(file[r].gold, 0) << s;
                    EXPECT_GE(file[r].bank_gold, 0) << s;
                    EXPECT_GE(file[r].experience, 0) << s;
                    if (s == 3 && gain != Gain::tribute_taken) continue;
                    // What the game made of each side is in the file.
                    EXPECT_EQ(file[r].gold, played[r].gold) << s;
                    EXPECT_EQ(file[r].bank_gold, played[r].bank_gold) << s;
                    EXPECT_EQ(file[r].experience, played[r].experience) << s;
                    EXPECT_EQ(file[r].slain_by, played[r].slain_by) << s;
                }
                EXPECT_EQ(file[2].slain_by, meeting == Meeting::noble_slain ? 1 : 0);
                EXPECT_EQ(file[1].slain_by, caller_fell ? 1 : 0);
                // Tribute moves gold and experience between the two and makes none.
                if (meeting == Meeting::caller_pays || meeting == Meeting::noble_pays) {
                    long found = gain == Gain::chest ? 50 : 0;
                    long moved = 0;
                    for (int s : {1, 2, 3}) {
                        const auto r = static_cast<std::size_t>(s);
                        moved += gold_and_bank(file[r]) - gold_and_bank(before[r]);
                    }
                    EXPECT_EQ(moved, found);
                    EXPECT_EQ(file[1].experience + file[2].experience + file[3].experience,
                              before[1].experience + before[2].experience + before[3].experience);
                }
            }
}

// The fault as a caller met it: HERO withdraws his 1000 and pays BOB, then
// hangs up; the file once held his purse at -200.
TEST(MeetingSaves, AWithdrawalThenTributeThenAHangUp) {
    Harness h;
    h.folder.write("map.dat", map_with({{50, 49, '$'}}));
    h.folder.write("dun1.dat", map_with({}));
    h.folder.write("mon.dat", monster_file(100));
    auto b = bob(Meeting::caller_pays);
    b.gold = 0;
    h.write_roster({{1, hero(Meeting::caller_pays)}, {2, b}});
    h.type(keys({Gain::bank_withdrawal, Meeting::caller_pays}));
    EXPECT_EQ(h.run(), door::ExitStatus::carrier_lost);
    const auto file = h.read_roster();
    EXPECT_EQ(file[1].gold, 800);
    EXPECT_EQ(file[1].bank_gold, 0);
    EXPECT_EQ(file[1].experience, 90);
    EXPECT_EQ(file[2].gold, 200);
    EXPECT_EQ(file[2].experience, 110);
}

}  // namespace
}  // namespace orv::test
