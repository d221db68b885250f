#pragma once
// What a day's chronicle holds: this realm's events, and in a league every
// realm's in one order, the same on every board.

#include <string>

#include "tools/orvdata/chronicle_bulletin.hpp"

namespace orv::orvdata {

// False, with `problem` set, when the chronicle or the league cannot be read.
bool chronicle_day(const std::string& door_folder, const std::string& date, ChronicleDay& day, std::string& problem);

}  // namespace orv::orvdata
