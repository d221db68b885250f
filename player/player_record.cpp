#include "player/player_record.hpp"

namespace orv::player {
namespace {

constexpr std::size_t owner_offset = 40;
constexpr std::size_t date_offset = 80;

}  // namespace

const std::array<IntegerField, integer_count> integer_fields = {{
    {88, [](PlayerState& p) -> std::int16_t& { return p.home_y; }, Merge::this_calls},
    {90, [](PlayerState& p) -> std::int16_t& { return p.home_x; }, Merge::this_calls},
    {92, [](PlayerState& p) -> std::int16_t& { return p.slain_by; }, Merge::this_calls},
    {94, [](PlayerState& p) -> std::int16_t& { return p.turns; }, Merge::this_calls},
    {96, [](PlayerState& p) -> std::int16_t& { return p.constitution; }, Merge::this_calls},
    {98, [](PlayerState& p) -> std::int16_t& { return p.hit_points; }, Merge::this_calls},
    {100, [](PlayerState& p) -> std::int16_t& { return p.gold; }, Merge::added},
    {102, [](PlayerState& p) -> std::int16_t& { return p.bank_gold; }, Merge::added},
    {104, [](PlayerState& p) -> std::int16_t& { return p.experience; }, Merge::added},
    {106, [](PlayerState& p) -> std::int16_t& { return p.level; }, Merge::this_calls},
    {108, [](PlayerState& p) -> std::int16_t& { return p.fight_flee; }, Merge::this_calls},
    {110, [](PlayerState& p) -> std::int16_t& { return p.food; }, Merge::this_calls},
    {112, [](PlayerState& p) -> std::int16_t& { return p.water; }, Merge::this_calls},
    {114, [](PlayerState& p) -> std::int16_t& { return p.reserved1; }, Merge::this_calls},
    {116, [](PlayerState& p) -> std::int16_t& { return p.reserved2; }, Merge::this_calls},
    {118, [](PlayerState& p) -> std::int16_t& { return p.weapon; }, Merge::this_calls},
    {120, [](PlayerState& p) -> std::int16_t& { return p.map_y; }, Merge::this_calls},
    {122, [](PlayerState& p) -> std::int16_t& { return p.map_x; }, Merge::this_calls},
    {124, [](PlayerState& p) -> std::int16_t& { return p.calls_today; }, Merge::this_calls},
    {126, [](PlayerState& p) -> std::int16_t& { return p.hidden; }, Merge::this_calls},
    {128, [](PlayerState& p) -> std::int16_t& { return p.dexterity; }, Merge::this_calls},
    {130, [](PlayerState& p) -> std::int16_t& { return p.strength; }, Merge::this_calls},
    {132, [](PlayerState& p) -> std::int16_t& { return p.intelligence; }, Merge::this_calls},
    {134, [](PlayerState& p) -> std::int16_t& { return p.armour[0]; }, Merge::this_calls},
    {136, [](PlayerState& p) -> std::int16_t& { return p.armour[1]; }, Merge::this_calls},
    {138, [](PlayerState& p) -> std::int16_t& { return p.armour[2]; }, Merge::this_calls},
    {140, [](PlayerState& p) -> std::int16_t& { return p.armour[3]; }, Merge::this_calls},
    {142, [](PlayerState& p) -> std::int16_t& { return p.armour[4]; }, Merge::this_calls},
    {144, [](PlayerState& p) -> std::int16_t& { return p.armour[5]; }, Merge::this_calls},
    {146, [](PlayerState& p) -> std::int16_t& { return p.armour[6]; }, Merge::this_calls},
    {148, [](PlayerState& p) -> std::int16_t& { return p.in_dungeon; }, Merge::this_calls},
    {150, [](PlayerState& p) -> std::int16_t& { return p.spell_points; }, Merge::this_calls},
    {152, [](PlayerState& p) -> std::int16_t& { return p.reserved3; }, Merge::this_calls},
    {154, [](PlayerState& p) -> std::int16_t& { return p.reserved4; }, Merge::this_calls},
    {156, [](PlayerState& p) -> std::int16_t& { return p.reserved5; }, Merge::this_calls},
}};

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
    for (const auto& field : integer_fields) {
        auto value = static_cast<std::uint16_t>(field_of(field, player));
        bytes[field.offset] = static_cast<char>(value & 0xff);
        bytes[field.offset + 1] = static_cast<char>(value >> 8);
    }
    return bytes;
}

PlayerState decode_record(std::string_view bytes) {
    PlayerState player;
    player.name = std::string(bytes.substr(0, name_width));
    player.owner_name = std::string(bytes.substr(owner_offset, owner_width));
    player.last_date = std::string(bytes.substr(date_offset, date_width));
    for (const auto& field : integer_fields) {
        auto low = static_cast<unsigned char>(bytes[field.offset]);
        auto high = static_cast<unsigned char>(bytes[field.offset + 1]);
        field_of(field, player) = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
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
