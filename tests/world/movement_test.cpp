/*
 * Moves a character by typed directions and checks its position, the turns and provisions used,
 * and the text sent. The fixture fills the grid directly, without a map file, and switches the
 * automatic map off so that replies can be compared whole. A case normally runs place(), then
 * move(), then where(). The food and water clocks belong to the call and not to the character, so
 * place() does not reset them. The last test holds the game's tiles against the data tool's rules.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.hpp"
#include "game/command_loop.hpp"
#include "tools/orvdata/map_source.hpp"
#include "world/movement.hpp"
#include "world/tiles.hpp"

namespace orv::test {
namespace {

struct Movement : ::testing::Test {
    Harness h;
    combat::Call* call = nullptr;
    void SetUp() override {
        call = &h.ready_call();
        call->auto_map = 0;
        place(50, 50, map_with({}));
    }
    void place(int row, int column, const std::string& map) {
        call->player() = character("ME", "JOHN SMITH", row, column);
        // Rows count from 1 but the string from 0, so row 49 starts at byte 4800.
        for (int r = 1; r <= 100; ++r) call->grid.set_row(r, map.substr(static_cast<std::size_t>(r - 1) * 100, 100));
    }
    std::string move(const std::string& replies) {
        h.devices.line.received.clear();
        h.type(replies);
        world::move_character(*call);
        return h.received();
    }
    std::pair<int, int> where() { return {call->player().map_y, call->player().map_x}; }
};

TEST_F(Movement, EachDirection) {
    struct Case {
        const char* reply;
        // Letters after a complete direction are ignored: seq goes south-east and "n s" goes
        // north.
        int row, column;
    } cases[] = {{"n", 49, 50},  {"s", 51, 50},  {"w", 50, 49},  {"e", 50, 51},   {"nw", 49, 49},
                 {"ne", 49, 51}, {"sw", 51, 49}, {"se", 51, 51}, {"seq", 51, 51}, {"n s", 49, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        place(50, 50, map_with({}));
        move(std::string(c.reply) + "\r");
        EXPECT_EQ(where(), std::make_pair(c.row, c.column)) << c.reply;
        // Open ground costs one of the 50 turns that place() gives.
        EXPECT_EQ(call->player().turns, 49) << c.reply;
    }
}

// Leaving the map is refused with "Impassable", a blocking tile with "Impassible". The two
// spellings tell the refusals apart, and other tests search for the second, so they must not be
// made alike. Neither refusal costs a turn.
TEST_F(Movement, EdgesRefuseTheirDirections) {
    struct Case {
        int row, column;
        std::vector<const char*> refused;
    } cases[] = {{1, 50, {"n", "nw", "ne"}},
                 {50, 100, {"e", "ne", "se"}},
                 {100, 50, {"s", "sw", "se"}},
                 {50, 1, {"w", "nw", "sw"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        for (const char* direction : c.refused) {
            place(c.row, c.column, map_with({}));
            EXPECT_EQ(move(std::string(direction) + "\r"),
                      "\r\nEnter direction, please. - " + std::string(direction) + "\r\nTerrain Impassable\r\n");
            EXPECT_EQ(where(), std::make_pair(c.row, c.column));
            EXPECT_EQ(call->player().turns, 50);
        }
    }
}

TEST_F(Movement, OddPositionsAndHelp) {
    // The pair wn is refused as terrain, without the list of valid directions. An unknown letter
    // or an empty reply prints that list and asks again, so the second call needs its q to finish.
    EXPECT_EQ(move("wn\r"), "\r\nEnter direction, please. - wn\r\nTerrain Impassable\r\n");
    EXPECT_EQ(move("x\r\rq\r"),
              "\r\nEnter direction, please. - x\r\nValid directions are N S E W NW NE SW SE or Q\r\n\r\n"
              "\r\nEnter direction, please. - \r\nValid directions are N S E W NW NE SW SE or Q\r\n\r\n"
              "\r\nEnter direction, please. - q\r\nMove Cancelled\r\n");
    EXPECT_EQ(where(), std::make_pair(50, 50));
    EXPECT_EQ(call->player().turns, 50);
}

TEST_F(Movement, ImpassableTilesPutTheCharacterBack) {
    // The escape \x01 ends at the tilde, which is not a hex digit, so these are two separate
    // tiles.
    for (char tile : std::string("^):-*\x01~")) {
        place(50, 50, map_with({{49, 50, tile}}));
        EXPECT_EQ(move("n\r"), "\r\nEnter direction, please. - n\r\nTerrain Impassible\r\n") << tile;
        EXPECT_EQ(where(), std::make_pair(50, 50));
        EXPECT_EQ(call->player().turns, 50);
        // A refused step must not bring hunger nearer. As the clock is never reset in this loop,
        // an advance on one tile would still show on the next.
        EXPECT_DOUBLE_EQ(call->food_clock, 0);
    }
}

TEST_F(Movement, TileCosts) {
    struct Case {
        char tile;
        int in_dungeon, turns, food;
        double food_clock, water_clock;
    } cases[] = {
        {' ', 0, 49, 34, 1, 0}, {' ', 1, 49, 35, 1, 0}, {'?', 0, 48, 34, 1, 2},
        {'W', 0, 50, 35, 0, 0}, {'s', 1, 49, 35, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        place(50, 50, map_with({{50, 51, c.tile}}));
        call->player().in_dungeon = static_cast<std::int16_t>(c.in_dungeon);
        // Without this, the clocks would keep what the case before had added.
        call->food_clock = call->water_clock = 0;
        move("e\r");
        EXPECT_EQ(where(), std::make_pair(50, 51)) << c.tile;
        EXPECT_EQ(call->player().turns, c.turns) << c.tile;
        EXPECT_EQ(call->player().food, c.food) << c.tile;
        EXPECT_DOUBLE_EQ(call->food_clock, c.food_clock) << c.tile;
        EXPECT_DOUBLE_EQ(call->water_clock, c.water_clock) << c.tile;
    }
    place(50, 50, map_with({{50, 51, 's'}}));
    EXPECT_NE(move("e\r").find("You have discovered a secret passage!\r\n"), std::string::npos);
}

// The check before a step asks whether a turn is left, not whether enough are left. One turn
// therefore still allows the ?, which costs 2, and 1 - 2 gives -1. The next move is refused before
// any direction is asked for, so it needs no typed reply.
TEST_F(Movement, HeavyGroundWithOneTurnLeftGoesBelowZero) {
    place(50, 50, map_with({{49, 50, '?'}}));
    call->player().turns = 1;
    move("n\r");
    EXPECT_EQ(call->player().turns, -1);
    EXPECT_EQ(move(""), "Thou hast travelled far enough this day.\r\n");
}

TEST_F(Movement, KeypadDigitsAtThePrompt) {
    struct Case {
        const char* key;
        int row, column;
    } cases[] = {{"8", 49, 50}, {"2", 51, 50}, {"4", 50, 49}, {"6", 50, 51}, {"7", 49, 49},
                 {"9", 49, 51}, {"1", 51, 49}, {"3", 51, 51}, {"5", 50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - &cases[0]));
        place(50, 50, map_with({}));
        h.devices.line.received.clear();
        h.type(std::string(c.key) + "\r");
        game::command_prompt(*call);
        EXPECT_EQ(where(), std::make_pair(c.row, c.column)) << c.key;
        // Compares two truths: the cancel text must appear for 5 and be absent for the other keys.
        // A digit also goes straight to its step, without the direction question.
        EXPECT_EQ(h.received().find("Move Cancelled") != std::string::npos, std::string(c.key) == "5") << c.key;
        EXPECT_EQ(h.received().find("Enter direction"), std::string::npos);
    }
    // The limit on turns holds for a keypad step as well as for a typed direction.
    call->player().turns = 0;
    h.devices.line.received.clear();
    h.type("8\r");
    game::command_prompt(*call);
    EXPECT_NE(h.received().find("Thou hast travelled far enough this day.\r\n"), std::string::npos);
    EXPECT_EQ(where(), std::make_pair(50, 50));
}

TEST_F(Movement, MapWindowAfterAMoveOnlyWithAutomaticDisplay) {
    call->auto_map = 1;
    // The row of 13 signs is the window's border, which stands for the whole window here.
    EXPECT_NE(move("n\r").find("#############"), std::string::npos);
    call->auto_map = 0;
    EXPECT_EQ(move("n\r").find("#############"), std::string::npos);
}

// The game moves by the same alphabet that orvdata checks maps against:
// every byte the data tool calls impassable is refused by a step, and no
// other; and it warns of exactly the codes the game does not know.
TEST_F(Movement, TheGameAndTheDataToolAgreeOnEveryCode) {
    for (int byte = 0; byte < 256; ++byte) {
        const char code = static_cast<char>(byte);
        place(50, 50, map_with({{49, 50, code}}));
        // The water and food clocks run on through all 256 rounds, so each round starts with
        // plenty of both.
        call->player().food = call->player().water = 100;
        std::string got = move("n\r");
        // This spelling is the one for a blocking tile. The step from row 50 to 49 stays on the
        // map, so the edge refusal does not come into it.
        bool refused = got.find("Terrain Impassible") != std::string::npos;
        EXPECT_EQ(refused, orvdata::impassable(code)) << byte;
        // The map source is text with one row to a line, so only printable codes are tried in it;
        // a line feed, for one, would split its row.
        if (byte >= 32 && byte < 127) {
            orvdata::CheckResult result;
            auto rows = std::vector<std::string>(100, std::string(100, ' '));
            // The other 9999 cells are blank, so a warning can only come from this one code.
            rows[0][0] = code;
            std::string text;
            for (const auto& row : rows) text += row + "\n";
            orvdata::read_map_source("world.txt", text, result);
            EXPECT_EQ(result.warnings.empty(), world::tile_for(code) != nullptr) << byte;
        }
    }
}

}  // namespace
}  // namespace orv::test
