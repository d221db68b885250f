#pragma once
// "orvdata league status": what the sysop looks at when a board goes quiet.

#include <string>

namespace orv::orvdata {

int league_status(const std::string& door_folder);

}  // namespace orv::orvdata
