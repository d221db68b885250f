#pragma once
// The tile alphabet: every code a map cell may hold, what a step onto it
// costs, whether it blocks, how the map window shows it and which place it
// is. The movement, the step, the places, the window, the finds, the fights
// and orvdata's map check all read this one table; a code that is not in it
// blocks, as a damaged map's byte must.

#include <string_view>

namespace orv::world {

// What a step onto a tile leads to.
enum class TileKind {
    open,       // open ground: one turn, and hunger on the wilderness
    forest,     // forest or marsh: two turns, more thirst
    road,       // free
    secret,     // a secret passage, announced
    blocking,   // the step is refused
    monster,    // a wandering monster
    character,  // another player's character, met as a noble
    chest,
    potion,
    place,
};

enum class PlaceKind { none, healer, town, city, fortress, dungeon, bridge, bank, exit, door };

// Which steps run the hunger and thirst of provisions.
enum class Provisions { never, wilderness, always };

struct Tile {
    char code;
    TileKind kind;
    int turns;              // turns the step costs
    int food, water;        // added to the call's hunger and thirst counters
    Provisions provisions;  // whether the step uses up food and water
    char shown;             // how the map window shows it
    bool seen_by_sharp;     // shown only to a character sharp-witted enough
    PlaceKind place;
    const char* place_name;  // "You have arrived at a " and this
    int place_colour;        // of that line; -1 keeps the colour as it is
};

inline constexpr char open_ground = ' ';
inline constexpr char character_marker = 'A';
inline constexpr char hidden_character_marker = 'a';
inline constexpr char others_homestead = '*';
inline constexpr char own_homestead = '@';

namespace tile_table {
using K = TileKind;
using P = PlaceKind;
inline constexpr Provisions never = Provisions::never, wilderness = Provisions::wilderness, always = Provisions::always;

// clang-format off
inline constexpr Tile tiles[] = {
    // code  kind          turns food water provisions  shown sharp place          name               colour
    {' ',    K::open,      1,    1,   0,    wilderness, ' ',  false, P::none,     nullptr,           -1},
    {'?',    K::forest,    2,    1,   2,    always,     '?',  false, P::none,     nullptr,           -1},
    {'W',    K::road,      0,    0,   0,    never,      'W',  false, P::none,     nullptr,           -1},
    {'s',    K::secret,    1,    0,   0,    never,      ':',  false, P::none,     nullptr,           -1},
    {'^',    K::blocking,  0,    0,   0,    never,      '^',  false, P::none,     nullptr,           -1},
    {')',    K::blocking,  0,    0,   0,    never,      ')',  false, P::none,     nullptr,           -1},
    {':',    K::blocking,  0,    0,   0,    never,      ':',  false, P::none,     nullptr,           -1},
    {'-',    K::blocking,  0,    0,   0,    never,      '-',  false, P::none,     nullptr,           -1},
    {'*',    K::blocking,  0,    0,   0,    never,      '*',  false, P::none,     nullptr,           -1},
    {'M',    K::monster,   1,    1,   1,    always,     'M',  true,  P::none,     nullptr,           -1},
    {'m',    K::monster,   1,    1,   1,    always,     'm',  false, P::none,     nullptr,           -1},
    {'A',    K::character, 1,    1,   1,    always,     'A',  false, P::none,     nullptr,           -1},
    {'a',    K::character, 1,    1,   1,    always,     'a',  false, P::none,     nullptr,           -1},
    {'t',    K::chest,     0,    0,   0,    never,      't',  false, P::none,     nullptr,           -1},
    {'p',    K::potion,    0,    0,   0,    never,      'p',  false, P::none,     nullptr,           -1},
    {'H',    K::place,     0,    0,   0,    never,      'H',  false, P::healer,   "Homestead.",      5},
    {'T',    K::place,     0,    0,   0,    never,      'T',  false, P::town,     "Town.",           3},
    {'C',    K::place,     0,    0,   0,    never,      'C',  false, P::city,     "City.",           8},
    {'@',    K::place,     0,    0,   0,    never,      '@',  false, P::fortress, "Fortress.",       6},
    {'D',    K::place,     0,    0,   0,    never,      'D',  false, P::dungeon,  "Dungeon.",        1},
    {'B',    K::place,     0,    0,   0,    never,      'B',  false, P::bridge,   "Covered Bridge.", -1},
    {'$',    K::place,     0,    0,   0,    never,      '$',  false, P::bank,     "Bank.",           2},
    {'e',    K::place,     0,    0,   0,    never,      'e',  false, P::exit,     "Exit.",           -1},
    {'d',    K::place,     0,    0,   0,    never,      'd',  false, P::door,     "Door.",           -1},
};
// clang-format on
}  // namespace tile_table

using tile_table::tiles;

// The tile of a code; none for a code outside the alphabet.
constexpr const Tile* tile_for(char code) {
    for (const auto& tile : tiles)
        if (tile.code == code) return &tile;
    return nullptr;
}

constexpr bool blocks(char code) {
    const Tile* tile = tile_for(code);
    return !tile || tile->kind == TileKind::blocking;
}

}  // namespace orv::world
