#pragma once
// One player's state and its 180-byte record in Herodb.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::player {

inline constexpr std::size_t record_size = 180;
inline constexpr std::size_t roster_records = 10;
inline constexpr std::size_t name_width = 40;
inline constexpr std::size_t owner_width = 40;
inline constexpr std::size_t date_width = 8;
inline constexpr std::size_t integer_count = 35;

// The turns of a day, given at a character's first entry of the day and to a
// new character.
inline constexpr int daily_turns = 50;
// Rows and columns 10 to 20 of the wilderness, where new characters appear.
inline constexpr int start_area_first = 10, start_area_last = 20;

// What slain_by holds for a character a champion of another realm slew (a
// board in a league): one past the roster.
inline constexpr int slain_by_champion = static_cast<int>(roster_records) + 1;

// A record whose name opens with these six letters is a free slot.
inline bool reads_as_free(std::string_view name) { return name.substr(0, 6) == "UNUSED"; }

struct PlayerState {
    std::string name, owner_name, last_date;
    std::int16_t home_y = 0, home_x = 0, slain_by = 0, turns = 0, constitution = 0, hit_points = 0;
    std::int16_t gold = 0, bank_gold = 0, experience = 0, level = 0, fight_flee = 0, food = 0, water = 0;
    std::int16_t reserved1 = 0, reserved2 = 0, weapon = 0, map_y = 0, map_x = 0, calls_today = 0;
    std::int16_t hidden = 0, dexterity = 0, strength = 0, intelligence = 0;
    // Grade worn at body locations 1 to 7 (Right Leg .. Abdomen), index location - 1.
    std::array<std::int16_t, 7> armour{};
    std::int16_t in_dungeon = 0, spell_points = 0, reserved3 = 0, reserved4 = 0, reserved5 = 0;

    bool is_free() const { return reads_as_free(name); }
    bool operator==(const PlayerState&) const = default;
};

// How a save merges a field that this call and another node both changed:
// this call's value, or both changes added (what one side paid the other
// must not be lost to the other's save).
enum class Merge { this_calls, added };

// One 16-bit field of the record: where it lies, which member holds it, and
// how a save merges it. The encoder, the decoder, the save's merge and the
// meeting's write all read this one table.
struct IntegerField {
    std::size_t offset;
    std::int16_t& (*of)(PlayerState& player);
    Merge merge;
};

// The 35 integers in record order (home_y at byte 88 first, reserved5 last).
extern const std::array<IntegerField, integer_count> integer_fields;

inline std::int16_t& field_of(const IntegerField& field, PlayerState& player) { return field.of(player); }
// Reading goes through the same accessor; nothing is written.
inline std::int16_t field_of(const IntegerField& field, const PlayerState& player) {
    return field.of(const_cast<PlayerState&>(player));
}

// A text cut or padded with blanks to a field's width.
std::string fitted(std::string_view text, std::size_t width);

// Encodes a player as a record; the 22 unused bytes are zero.
std::string encode_record(const PlayerState& player);
// Decodes a record of at least record_size bytes; texts keep their blanks.
PlayerState decode_record(std::string_view bytes);

// A free record as the initialiser writes it.
PlayerState free_player();

}  // namespace orv::player
