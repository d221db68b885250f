#pragma once
// The call's fighting layer: the one opponent and the state carried between
// blows, both kept for the whole call.

#include <functional>
#include <string>

#include "world/call.hpp"

namespace orv::combat {

// The other side of a fight, overwritten by each encounter.
struct Opponent {
    std::string name;
    int strength = 0, constitution = 0, hit_points = 0, dexterity = 0, weapon = 0, gold = 0;
};

enum class PendingSpell { none, failed, shield, heal };

// Never reset when a fight begins: a stumble's bonus carries into the next
// attack roll anywhere in the call.
struct CombatState {
    int next_roll_bonus = 0;
    bool full_fury = false;
    double cast_points = 0;
    PendingSpell pending_spell = PendingSpell::none;
    // Asked as a fight is won, before the award; false when the fallen foe
    // could not be claimed, so that nothing is paid. Set for one fight only.
    std::function<bool()> claim_victory;
};

struct Call : world::Call {
    using world::Call::Call;

    Opponent opponent;
    CombatState combat;
};

}  // namespace orv::combat
