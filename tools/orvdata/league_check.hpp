#pragma once
// "orvdata league check": every problem of the league on this board at once,
// one line each, so that a sysop learns of mail that stopped from a failed
// unit rather than by reading the status by hand.

#include <string>

namespace orv::orvdata {

struct LeagueCheck {
    std::string door_folder;
    // A board is silent when nothing came from it for longer than this.
    std::string silent_days = "7";
    // binkd's log, read for its refusals of the links; none when empty.
    std::string binkd_log;
};

// Prints each problem on a line of its own (or "no problems"); returns 0
// when all is well and 1 otherwise.
int league_check(const LeagueCheck& check);

}  // namespace orv::orvdata
