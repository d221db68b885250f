#pragma once
// How the chronicle tells each event: to the realm, and to the caller whose
// character it happened to.

#include <string>

#include "player/chronicle.hpp"

namespace orv::player {

// "Sir Bob paid Lord Ann 24 gold in tribute." Names stand as the event holds
// them; the caller's screen and each bulletin make them safe to show.
std::string realm_line(const Event& event);

// True for the events a character's owner is told at his next entry: those
// another did to him while he was away.
bool told_to_object(const Event& event);
// "Sir Bob met thee, and thou didst pay 24 gold in tribute."
std::string away_line(const Event& event);

}  // namespace orv::player
