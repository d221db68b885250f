/*
 * Types replies at the command prompt and checks the text sent back, the character, the grid and
 * the saved roster. The fixture puts a character in slot 3 at 50,50 on open ground. A prompt that
 * returns goes through command(), and one that may end the call goes through ending(), which hands
 * back the exit status. Both clear the received text first, so a comparison sees that prompt's
 * output alone. Changes to the character carry over between prompts of one test until SetUp() is
 * called again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "tests/support/harness.hpp"
#include "game/command_loop.hpp"
#include "world/movement.hpp"

namespace orv::test {
namespace {

struct Commands : ::testing::Test {
    Harness h;
    combat::Call* call = nullptr;
    // The roster is written before load_roster, which takes the character from it. Row 50 alone is
    // blanked here, so a test that steps north or south must blank the neighbouring rows itself.
    void SetUp() override {
        h.write_roster({{3, character("ME", "JOHN SMITH", 50, 50)}});
        call = &h.ready_call();
        player::load_roster(*call);
        call->slot = 3;
        call->grid.set_row(50, std::string(100, ' '));
    }
    std::string command(const std::string& replies) {
        h.devices.line.received.clear();
        h.type(replies);
        game::command_prompt(*call);
        return h.received();
    }
    // Gives std::nullopt when the prompt returns and the call goes on, and the exit status when
    // the command ends the call.
    std::optional<door::ExitStatus> ending(const std::string& replies) {
        h.devices.line.received.clear();
        h.type(replies);
        return h.run_step([&] { game::command_prompt(*call); });
    }
};

const std::string prompt = "\r\nCommand <?CEFHLMQSTV> ";

TEST_F(Commands, HelpForEmptyAndUnknownReplies) {
    const std::string help =
        "Pardon, sire?\r\n\r\n"
        "<M>ove           <?>Help\r\n"
        "<T>oggle map     <Q>uit\r\n"
        "<S>tatus         <F>ight\r\n"
        "<C>amp           <H>ide \r\n"
        "<L>ook at map    <E>stablish \r\n"
        "<V>iew armor                 \r\n\r\n";
    EXPECT_EQ(command("\r"), prompt + "\r\n" + help);
    EXPECT_EQ(command("x\r"), prompt + "x\r\n" + help);
    EXPECT_EQ(command("?\r"), prompt + "?\r\n" + help);
}

// The keys the prompt shows and those the help lists are the table's own
// letters (with Q, Camp's other key): a row added or dropped shows here.
TEST_F(Commands, ThePromptAndTheHelpOfferTheTablesKeys) {
    // Q is added by hand because commands() has no row for it. The digits are skipped because
    // neither the prompt nor the help shows the keypad keys.
    std::set<char> table{'Q'};
    for (const auto& row : game::commands())
        if (!std::isdigit(static_cast<unsigned char>(row.key))) table.insert(row.key);
    const std::string shown = command("?\r");
    // The first pair of angle brackets in the output belongs to the prompt, so this cuts out
    // ?CEFHLMQSTV. Comparing as sets leaves the order of the keys free.
    const std::string keys = shown.substr(shown.find('<') + 1, shown.find('>') - shown.find('<') - 1);
    EXPECT_EQ(std::set<char>(keys.begin(), keys.end()), table) << keys;
    std::set<char> helped;
    // The search starts at "Pardon" so that the bracket in the prompt is not counted as a help
    // entry. Adding 2 moves past the bracket and its key, and the loop ends when find gives npos.
    for (std::size_t at = shown.find("Pardon"); (at = shown.find('<', at)) != std::string::npos; at += 2)
        helped.insert(shown[at + 1]);
    EXPECT_EQ(helped, table);
}

TEST_F(Commands, TogglesReportTheirState) {
    // The first t reports OFF because the display starts switched on. The second depends on the
    // first, as both act on the same call.
    EXPECT_EQ(command("t\r"), prompt + "t\r\nAutomatic Map Display OFF\r\n");
    EXPECT_EQ(command("t\r"), prompt + "t\r\nAutomatic Map Display ON\r\n");
    EXPECT_EQ(call->auto_map, 1);
    EXPECT_EQ(command("f\r"), prompt + "f\r\nAutomatic Studlyness OFF\r\n");
    EXPECT_EQ(call->player().fight_flee, 0);
    EXPECT_EQ(command("f\r"), prompt + "f\r\nAutomatic Studlyness ON\r\n");
}

TEST_F(Commands, ScreensAndLook) {
    EXPECT_NE(command("s\r").find("Spells       :  2\r\n"), std::string::npos);
    EXPECT_NE(command("v\r").find("        Armor Worn\r\n"), std::string::npos);
    EXPECT_NE(command("l\r").find("World Co-ords\r\n X: 50 Y: 50\r\n"), std::string::npos);
    EXPECT_NE(command("mt\rq\r").find("Enter direction"), std::string::npos);  // M followed by T acts as M
}

// The price is 350. With 349 the purse is refused before the question is asked; with 350 the
// answer n changes nothing, while y leaves 0 gold, records 50,50 as home and puts @ on the grid.
TEST_F(Commands, Establish) {
    auto& p = call->player();
    p.gold = 349;
    EXPECT_EQ(command("e\r"), prompt + "e\r\nAlas, your purse doth not contain enough.\r\n");
    p.gold = 350;
    EXPECT_EQ(command("e\rn\r"), prompt + "e\r\nConfirm. Establish in this place? <Y/N>n\r\n");
    EXPECT_EQ(p.home_y, 0);
    command("e\ry\r");
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.home_y, 50);
    EXPECT_EQ(p.home_x, 50);
    EXPECT_EQ(call->grid.tile_at(50, 50), '@');
    // With 1000 gold the refusal cannot come from the purse: the character now stands on the @
    // just placed. The gold must stay untouched.
    p.gold = 1000;
    EXPECT_EQ(command("e\r"), prompt + "e\r\nYou may not establish here.\r\n");
    EXPECT_EQ(p.gold, 1000);
}

TEST_F(Commands, EstablishInTheDungeon) {
    auto& p = call->player();
    p.in_dungeon = 1;
    p.gold = 400;
    // The same price holds in the dungeon: 400 - 350 leaves 50.
    command("e\ry\r");
    EXPECT_EQ(p.home_y, 50);
    EXPECT_EQ(p.gold, 50);
}

TEST_F(Commands, CampAndHideRestAndSave) {
    struct Case {
        const char* keys;
        const char* question;
        int hit_points, spell_points, hidden;
    } cases[] = {{"c\ry\r", "Confirm <C>amp (dematerialization) request (Y/N)", 15, 6, 0},
                 {"h\ry\r", "Confirm <H>ide (dematerialization) request <Y/N>", 12, 5, 1},
                 {"q\ry\r", "Confirm <C>amp (dematerialization) request (Y/N)", 15, 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        // The case before ended its call and saved its character, so each case starts from a new
        // roster and a new call.
        SetUp();
        auto& p = call->player();
        p.hit_points = 10;
        p.constitution = 21;
        p.spell_points = 4;
        p.intelligence = 12;
        // The flag starts at the opposite of the expected value, so a command that leaves it alone
        // fails the check. For Camp it goes from 1 to 0, for Hide from 0 to 1.
        p.hidden = 1 - c.hidden;
        EXPECT_EQ(ending(c.keys), door::ExitStatus::normal);
        std::string typed = std::string(c.keys).substr(0, 1);
        EXPECT_EQ(h.received(), prompt + typed + "\r\n" + c.question + "y\r\nReturning to Test BBS\r\n");
        // The values are read back from the roster file, which proves that the call saved on its
        // way out. From 10 hit points and 4 spell points, Camp and Q give 15 and 6, while Hide
        // gives 12 and 5.
        auto saved = h.read_roster()[3];
        EXPECT_EQ(saved.hit_points, c.hit_points) << c.keys;
        EXPECT_EQ(saved.spell_points, c.spell_points) << c.keys;
        EXPECT_EQ(saved.hidden, c.hidden) << c.keys;
    }
}

TEST_F(Commands, CampInTheDungeonGivesNoRest) {
    auto& p = call->player();
    p.in_dungeon = 1;
    p.hit_points = 10;
    // On open ground this constitution brings 5 hit points back, so an unchanged 10 shows that the
    // dungeon withholds the rest.
    p.constitution = 21;
    EXPECT_EQ(ending("c\ry\r"), door::ExitStatus::normal);
    EXPECT_EQ(h.read_roster()[3].hit_points, 10);
}

TEST_F(Commands, UnconfirmedHideStillMarksTheCharacterHidden) {
    EXPECT_EQ(ending("h\rn\r"), std::nullopt);
    EXPECT_EQ(call->player().hidden, 1);
    EXPECT_EQ(h.read_roster()[3].hidden, 0);
}

TEST_F(Commands, NoDematerialisingOffOpenGround) {
    call->grid.set_tile(50, 50, 'T');
    // The y is typed, yet the call goes on: the tile underfoot decides, not the answer.
    EXPECT_EQ(ending("c\ry\r"), std::nullopt);
    EXPECT_TRUE(h.received().ends_with("You may not dematerialize here.\r\n"));
}

// Every key of the prompt and what it gives; the keypad's digits step as the
// typed directions do.
TEST_F(Commands, EveryKeyAndDigit) {
    // The order matters as well as the letters, since a key's position in this string serves as
    // its row number in commands() at the end of this test.
    EXPECT_EQ(game::command_keys(), "?MTSFCHLE824679135V");
    struct Case {
        const char* reply;
        const char* first_line;  // after the echo
        int row, column;         // where the character stands after it
    } cases[] = {
        {"?", "Pardon, sire?", 50, 50},
        {"m", "", 50, 50},  // asks for the direction: "Enter direction, please. - "
        {"t", "Automatic Map Display OFF", 50, 50},
        {"s", "", 50, 50},
        {"f", "Automatic Studlyness OFF", 50, 50},
        {"l", "", 50, 50},
        {"v", "", 50, 50},
        {"8", "", 49, 50},
        {"2", "", 51, 50},
        {"4", "", 50, 49},
        {"6", "", 50, 51},
        {"7", "", 49, 49},
        {"9", "", 49, 51},
        {"1", "", 51, 49},
        {"3", "", 51, 51},
        {"5", "Move Cancelled", 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        SetUp();
        // The diagonal and vertical steps leave row 50, so the rows on both sides of it must be
        // open ground too.
        for (int r = 49; r <= 51; ++r) call->grid.set_row(r, std::string(100, ' '));
        call->auto_map = 1;
        // M goes on to ask for a direction, and the q answers it. The reply is compared as a
        // std::string because comparing two char pointers would compare addresses.
        std::string got = command(std::string(c.reply) + "\r" + (c.reply == std::string("m") ? "q\r" : ""));
        // Skips the prompt, the echoed key and its line end, 2 characters long. An empty
        // first_line in the table means that only the position is checked.
        std::string after = got.substr(prompt.size() + std::string(c.reply).size() + 2);
        if (*c.first_line) {
            EXPECT_TRUE(after.starts_with(c.first_line)) << c.reply << ": " << after;
        }
        EXPECT_EQ(call->player().map_y, c.row) << c.reply;
        EXPECT_EQ(call->player().map_x, c.column) << c.reply;
    }
    // A digit's step is the typed direction's, row for row.
    for (const auto& direction : world::directions) {
        // Compares addresses: the command row must point at the entry in world::directions itself,
        // not at an equal copy. The key 8, for example, is at position 9 of command_keys(), so row
        // 9 is looked up.
        EXPECT_EQ(game::commands()[game::command_keys().find(direction.keypad)].keypad, &direction);
    }
}

}  // namespace
}  // namespace orv::test
