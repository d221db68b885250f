#pragma once
// The game's fixed names: armour and weapon grades, titles by level, body
// locations. A grade or level outside a table shows the nearest entry.

#include <string>

namespace orv::player {

struct NameTables {
    static const std::string& armour_name(int grade);
    static const std::string& weapon_name(int grade);
    static const std::string& title(int level);
    static const std::string& location_name(int location);
};

}  // namespace orv::player
