#pragma once

#include <string>

namespace orv::door {

struct Link;

// Reads one reply from the caller or the local keyboard, echoed to both, with
// erase, the inactivity limit and ";" stacking; returned upper-cased.
std::string get_reply(Link& link);

}  // namespace orv::door
