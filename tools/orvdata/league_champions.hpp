#pragma once
// "orvdata league champions": the champions of other realms a day lays on
// this board's wilderness, by the rule the door uses.

#include <string>

namespace orv::orvdata {

// `date` is "mm-dd-yyyy"; empty for today.
int league_champions(const std::string& door_folder, const std::string& date);

}  // namespace orv::orvdata
