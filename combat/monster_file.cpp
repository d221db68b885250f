// mon.dat: ten 20-byte names a level. Only the name comes from the file;
// every fighting value is rolled afresh from the caller's level and weapon.

#include "combat/monster_file.hpp"

#include <algorithm>

#include "combat/call.hpp"
#include "combat/monster_record.hpp"
#include "door/text.hpp"
#include "platform/files.hpp"

namespace orv::combat {

bool choose_monster(Call& call) {
    const auto& p = call.player();
    // Past the last level the file holds, the last level's names are met; the
    // values still grow with the character's own level.
    int block = std::clamp<int>(p.level, 1, monster_levels);
    int level = std::max<int>(p.level, 1);
    int r = player::roll(call, 1, monsters_a_level);
    long record = static_cast<long>(monsters_a_level) * block - monsters_a_level + r;
    const std::string path = call.path(monster_file);
    if (!platform::file_exists(path)) return false;
    std::string name = platform::read_record(path, record, monster_name_width);
    if (name.size() < monster_name_width) return false;
    name.erase(name.find_last_not_of(' ') + 1);

    auto& monster = call.opponent;
    monster.name = door::shown_text(name);
    monster.strength = player::roll(call, 10, 15 * level);
    monster.constitution = player::roll(call, 10, 15 * level);
    monster.hit_points = monster.constitution;
    monster.dexterity = player::roll(call, 10, 15 * level);
    monster.weapon = player::roll(call, 1, p.weapon);
    monster.gold = player::roll(call, 1, 50 * level);
    return true;
}

}  // namespace orv::combat
