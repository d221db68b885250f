#pragma once
// "orvdata league hall": the league's Great Hall, computed from the accepted
// snapshots alone (this board's realm as it last exported it) in a fixed
// order, so that every board holding the same snapshots prints the same
// bytes.

#include <string>

#include "league/league_state.hpp"

namespace orv::orvdata {

enum class HallStyle { text, ansi, html };

std::string league_hall(const league::LeagueState& state, HallStyle style);

}  // namespace orv::orvdata
