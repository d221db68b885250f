#pragma once
// "orvdata league run": one exchange. It imports every link's inbox,
// forwards what it accepted from one link to the others, exports this
// board's snapshot when its realm changed or a day has passed, queues what
// each link still lacks, and rewrites the league's hall files. Safe at any
// moment: it holds the league's lock, and every step leaves the old or the
// new state.

#include <string>

#include "league/snapshot.hpp"

namespace orv::orvdata {

int run_league(const std::string& door_folder);

// A realm is exported again when it changed, or when a day has passed since
// its last snapshot, so that the other boards hear that it lives.
bool needs_export(const league::Snapshot* previous, const league::Snapshot& now_realm, const std::string& last_exported,
                  const std::string& now);

}  // namespace orv::orvdata
