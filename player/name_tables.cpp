#include "player/name_tables.hpp"

#include <algorithm>
#include <array>

namespace orv::player {
namespace {

const std::array<std::string, 10> armour_names = {"Cloak",         "Leather",     "Brigandine", "Scale mail",
                                                  "Ring mail",     "Chain mail",  "Plate mail", "+1 Leather",
                                                  "+1 Chain mail", "+1 Platemail"};
const std::array<std::string, 10> weapon_names = {"Dagger",  "Staff", "Shortsword", "Hand axe",  "Broadsword",
                                                  "Javelin", "Spear", "Pole axe",   "Great axe", "Great sword"};
const std::array<std::string, 10> titles = {"Serf",  "Steward", "Squire", "Knight", "Protector",
                                            "Baron", "Duke",    "Prince", "King",   "Supreme Ruler"};
const std::array<std::string, 7> location_names = {"Right Leg", "Left Leg", "Right Arm", "Left Arm",
                                                   "Head",      "Chest",    "Abdomen"};

template <std::size_t N>
const std::string& entry(const std::array<std::string, N>& table, int index) {
    return table[static_cast<std::size_t>(std::clamp(index, 1, static_cast<int>(N)) - 1)];
}

}  // namespace

const std::string& NameTables::armour_name(int grade) { return entry(armour_names, grade); }
const std::string& NameTables::weapon_name(int grade) { return entry(weapon_names, grade); }
const std::string& NameTables::title(int level) { return entry(titles, level); }
const std::string& NameTables::location_name(int location) { return entry(location_names, location); }

}  // namespace orv::player
