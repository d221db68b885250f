#include "player/player_record.hpp"

namespace orv::player {
namespace {

constexpr std::size_t owner_offset = 40;
constexpr std::size_t date_offset = 80;
constexpr std::size_t integers_offset = 88;

template <typename Player, typename Field>
Field& integer_of(Player& p, std::size_t index) {
    switch (index) {
    case 0: return p.home_y;
    case 1: return p.home_x;
    case 2: return p.slain_by;
    case 3: return p.turns;
    case 4: return p.constitution;
    case 5: return p.hit_points;
    case 6: return p.gold;
    case 7: return p.bank_gold;
    case 8: return p.experience;
    case 9: return p.level;
    case 10: return p.fight_flee;
    case 11: return p.food;
    case 12: return p.water;
    case 13: return p.reserved1;
    case 14: return p.reserved2;
    case 15: return p.weapon;
    case 16: return p.map_y;
    case 17: return p.map_x;
    case 18: return p.calls_today;
    case 19: return p.hidden;
    case 20: return p.dexterity;
    case 21: return p.strength;
    case 22: return p.intelligence;
    case 23: case 24: case 25: case 26: case 27: case 28: case 29: return p.armour[index - 23];
    case 30: return p.in_dungeon;
    case 31: return p.spell_points;
    case 32: return p.reserved3;
    case 33: return p.reserved4;
    default: return p.reserved5;
    }
}

}  // namespace

std::int16_t& integer_field(PlayerState& player, std::size_t index) {
    return integer_of<PlayerState, std::int16_t>(player, index);
}

std::int16_t integer_field(const PlayerState& player, std::size_t index) {
    return integer_of<const PlayerState, const std::int16_t>(player, index);
}

std::string fitted(std::string_view text, std::size_t width) {
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string encode_record(const PlayerState& player) {
    std::string bytes(record_size, '\0');
    bytes.replace(0, name_width, fitted(player.name, name_width));
    bytes.replace(owner_offset, owner_width, fitted(player.owner_name, owner_width));
    bytes.replace(date_offset, date_width, fitted(player.last_date, date_width));
    for (std::size_t i = 0; i < integer_count; ++i) {
        auto value = static_cast<std::uint16_t>(integer_field(player, i));
        bytes[integers_offset + 2 * i] = static_cast<char>(value & 0xff);
        bytes[integers_offset + 2 * i + 1] = static_cast<char>(value >> 8);
    }
    return bytes;
}

PlayerState decode_record(std::string_view bytes) {
    PlayerState player;
    player.name = std::string(bytes.substr(0, name_width));
    player.owner_name = std::string(bytes.substr(owner_offset, owner_width));
    player.last_date = std::string(bytes.substr(date_offset, date_width));
    for (std::size_t i = 0; i < integer_count; ++i) {
        auto low = static_cast<unsigned char>(bytes[integers_offset + 2 * i]);
        auto high = static_cast<unsigned char>(bytes[integers_offset + 2 * i + 1]);
        integer_field(player, i) = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return player;
}

PlayerState free_player() {
    PlayerState player;
    player.name = fitted("UNUSED", name_width);
    player.owner_name = fitted("UNUSED", owner_width);
    player.last_date = "  /  /  ";
    return player;
}

}  // namespace orv::player
