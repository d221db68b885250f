/*
 * Compares the status screen and the armour diagram with the exact text that reaches the caller's
 * line. The first test takes its character through the roster file, so it also sees what loading
 * does to a name; the others put a character straight into a ready call. Together they fix the
 * layout, the signs of numbers and the names shown for values outside the tables.
 */
#include <gtest/gtest.h>

#include "player/screens.hpp"
#include "tests/support/harness.hpp"

namespace orv::test {
namespace {

TEST(Screens, StatusOfALoadedCharacter) {
    Harness h;
    h.write_roster({{1, character("ALICE", "JOHN SMITH", 12, 12)}});
    auto& call = h.ready_call();
    player::load_roster(call);
    call.slot = 1;
    auto& p = call.player();
    p.level = 2;
    p.gold = -3;
    p.bank_gold = 120;
    p.experience = 400;
    p.spell_points = 7;
    player::show_status(call);
    // ALICE comes back from the file padded to the 40 characters of the name field, hence the 35
    // spaces. A number that is not negative has a space where the minus sign would stand, so 120
    // follows two spaces and -3 follows one.
    EXPECT_EQ(h.received(), "Name         : ALICE" + std::string(35, ' ') +
                                "\r\n"
                                "Level        : Steward\r\n"
                                "Strength     :  15\r\n"
                                "Dexterity    :  15\r\n"
                                "Constitution :  15\r\n"
                                "Intellegence :  15\r\n"
                                "Hit Points   :  15\r\n"
                                "Experience   :  400\r\n"
                                "Turns        :  50\r\n"
                                "Food         :  35\r\n"
                                "Water        :  4\r\n"
                                "Fight/Flee   : Fight\r\n"
                                "Weapon       : Dagger\r\n"
                                "Gold held    : -3\r\n"
                                "Gold in bank :  120\r\n"
                                "Spell Points :  7\r\n"
                                "Spells       :  2\r\n");
}

TEST(Screens, NamesOutsideTheTablesShowTheNearestEntry) {
    struct Case {
        int level, weapon, fight_flee;
        const char* title;
        const char* weapon_name;
        const char* stance;
    } cases[] = {{0, 0, 0, "Serf", "Dagger", "Flee"},
                 {12, 11, 2, "Supreme Ruler", "Great sword", "Flee"},
                 {-5, 10, 1, "Serf", "Great sword", "Fight"},
                 {10, 5, 1, "Supreme Ruler", "Broadsword", "Fight"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        Harness h;
        auto& call = h.ready_call();
        call.player() = character("X", "X", 1, 1);
        call.player().level = static_cast<std::int16_t>(c.level);
        call.player().weapon = static_cast<std::int16_t>(c.weapon);
        call.player().fight_flee = static_cast<std::int16_t>(c.fight_flee);
        player::show_status(call);
        EXPECT_NE(h.received().find(std::string("Level        : ") + c.title + "\r\n"), std::string::npos);
        EXPECT_NE(h.received().find(std::string("Weapon       : ") + c.weapon_name + "\r\n"), std::string::npos);
        EXPECT_NE(h.received().find(std::string("Fight/Flee   : ") + c.stance + "\r\n"), std::string::npos);
    }
}

TEST(Screens, ArmourDiagram) {
    Harness h;
    auto& call = h.ready_call();
    call.player() = character("X", "X", 1, 1);
    player::show_armour(call);
    const std::string fresh =
        "\r\n        Armor Worn\r\n\r\n           Head\r\n            0\r\n\r\n"
        "Left Arm   Chest   Right Arm\r\n    0       1         0\r\n\r\n"
        "          Abdomen\r\n            1\r\n\r\n"
        "Left leg           Right Leg\r\n    0                 0\r\n\r\n";
    EXPECT_EQ(h.received(), fresh);
    // Emptied so that the searches below see the second diagram alone.
    h.devices.line.received.clear();
    // The order of the array is not that of the screen: the values from the first on belong to
    // right leg, left leg, right arm, left arm, head and chest. They differ from one another so
    // that a swapped pair would show.
    call.player().armour = {2, 3, 4, 10, 5, -1, 7};
    player::show_armour(call);
    // The gaps between numbers are fixed, not the columns: 10 and -1 each push the rest of the
    // line one place to the right.
    EXPECT_NE(h.received().find("\r\n    10       -1         4\r\n"), std::string::npos);
    EXPECT_NE(h.received().find("\r\n    3                 2\r\n"), std::string::npos);
    EXPECT_NE(h.received().find("\r\n            5\r\n\r\nLeft Arm"), std::string::npos);
}

}  // namespace
}  // namespace orv::test
