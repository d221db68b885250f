#pragma once
// Every command orvdata has, one row each.

#include <vector>

#include "tools/orvdata/command_table.hpp"

namespace orv::orvdata {

const std::vector<CommandRow>& orvdata_commands();

}  // namespace orv::orvdata
